// Texts that several sections of the VC2 print list print alike (the
// drive groups and the fieldbus sections): declared once here.
#pragma once
#include "core/Messaggi.h"

namespace vc2print {

extern const LangText4 kTxtGearBox;
extern const LangText4 kTxtEngaging;
extern const LangText4 kTxtVelocityEngagement;
extern const LangText4 kTxtPositionEngagement;
extern const LangText4 kTxtDisengaging;
extern const LangText4 kTxtVelocityDisengagement;
extern const LangText4 kTxtPositionDisengagement;
extern const LangText4 kTxtPositionType;
extern const LangText4 kAbsRel[2];
extern const LangText4 kRoundingModes[2];
extern const LangText4 kTxtModeRounding;
extern const LangText4 kTxtEnablePosTorque;
extern const LangText4 kTxtControlSetting;
extern const LangText4 kTxtPolarity;
extern const LangText4 kTxtInput;
extern const LangText4 kFaultReactions[3];
extern const LangText4 kTxtControlInOut;

}  // namespace vc2print

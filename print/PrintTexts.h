// Texts that several sections of the parameter lists print alike (the
// drive groups, the fieldbus sections, the electric axis blocks), in the
// VC2's, the VC1's and the AFE's lists: declared once here.
#pragma once
#include "core/Messaggi.h"

namespace printtext {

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

}  // namespace printtext

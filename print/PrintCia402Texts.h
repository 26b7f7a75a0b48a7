// Texts of the CiA 402 block of the print lists (the CANopen choice of the
// VC2 and VC1 lists): group titles and value lists in the four UI languages,
// read with PrintPick, which bounds the index. Static constant data.
#pragma once
#include "core/Messaggi.h"

namespace cia402print {

extern const LangText4 kAbortConnection[4];  // "[0] No action" .. "[3] Quick stop"
extern const LangText4 kQuickStop[7];        // by option code 0..6 (3, 4 out of list)
extern const LangText4 kFaultReaction[4];    // "[0] Disable drive" .. "[3] Torque limit"
extern const LangText4 kProfileType[3];      // by ProfileTypeToIndex
extern const LangText4 kTorqueProfile[2];    // by OptionCodeToIndex2
extern const LangText4 kEngagement[3];       // "[0] Immediate", "[1] Velocity", "[2] Position"
extern const LangText4 kTxtFactors;          // "CiA402 Factors"
extern const LangText4 kTxtPosition;         // "Position"
extern const LangText4 kTxtPositionWord;     // "Position" (polarity row)
extern const LangText4 kTxtVelocityWord;     // "Velocity" (polarity row)
extern const LangText4 kTxtPosSetting;       // "Position Setting"
extern const LangText4 kTxtEnableLimits;     // "Enable position limits"
extern const LangText4 kTxtProfileVelocity;  // "Profile Velocity"
extern const LangText4 kTxtEnableErrorSpeed; // "Enable error speed"
extern const LangText4 kTxtVelocityMode;     // "Velocity Mode"
extern const LangText4 kTxtHome;             // "Home Position"
extern const LangText4 kTxtMechStop;         // "Mechanic stop data"
extern const LangText4 kTxtInterpolation;    // "Interpolation"
extern const LangText4 kTxtTorqueMode;       // "Torque Mode"

}  // namespace cia402print

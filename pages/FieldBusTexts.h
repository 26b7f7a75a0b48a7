// The texts that fieldbus pages of two lines (and pages of
// different buses on one line) word alike, letter for letter in every
// language: defined once here. A page that words a text its own way keeps
// it; the option lists the parameter lists print alike are in
// pages/BusOptionTexts.h (constants only, for the print lists too), the
// field-bus settings page's in pages/FieldBusParts.h.
#pragma once
#include "core/Messaggi.h"

namespace fieldbustext {

// Control setting pages (Modbus, Profibus/Profinet, CiA 402; the other line's Modbus).
extern const LangText4 kControlSetting;  // "Control Setting"
extern const LangText4 kEmergencyRampProfile;  // "Emergency ramp profile"
extern const LangText4 kCommunicationTimeout;  // "Communication timeout"
extern const LangText4 kHalt;  // "Halt"
extern const LangText4 kVerificationSpeed;  // "Verification speed"
extern const LangText4 kComModeTimeout;  // "com. mode timeout"
extern const LangText4 kFaultReactions[3];  // "[0] Disable power", "[1] Deceleration ramp", "[2] Torque limit"

// CiA 402 positioner pages (both lines) and the Modbus positioner page.
extern const LangText4 kPositioner;  // "Position" (the group's title)
extern const LangText4 kTabPosition;  // "Position"
extern const LangText4 kTabData;  // "Data"
extern const LangText4 kMotionProfiles[3];  // "[-1] Linear ramp(limit)", "[ 0] Linear ramp", "[ 3] Jerk-limited ramp"

// Position settings pages of one line (Modbus, Profibus, Profinet and
// CiA 402); the target-reached group also on the Modbus positioner
// parameters page.
extern const LangText4 kPosSetting;  // "Position Setting" (the group's title)
extern const LangText4 kTargetReached;  // "Target reached"
extern const LangText4 kEnablePosLimits;  // "Enable position limits"
extern const LangText4 kEnablePosTorqueLimit;  // "Enable Pos-Torque limit"
extern const LangText4 kResetEncoder2;  // "Reset" (the second encoder's count)

// Modbus torque reference pages (both lines).
extern const LangText4 kTorqueReference;  // "Torque Reference"
extern const LangText4 kTorqueSources[2];  // "[0]Analog Torque", "[1]Inside Torque"

// Map pages (Profinet telegrams, EtherNet/IP assemblies).
extern const LangText4 kMapReferences;  // "References" (the set-point list)
extern const LangText4 kMapActualValues;  // "Actual value" (the measured list)
extern const LangText4 kMapReferenceCount;  // "References Number"
extern const LangText4 kMapActualValueCount;  // "Number actual value"

}  // namespace fieldbustext

// The texts that the parameter lists of the three lines (VC2, AFE, VC1)
// print alike, letter for letter in every language: defined once here.
// A text a line words differently stays with that line's list.
#pragma once
#include "core/Messaggi.h"
#include "pages/BusOptionTexts.h"

namespace printline {

// The lists and captions the field-bus pages show as the lists print them.
using busoption::kHaltModes;
using busoption::kPowerOffCodes;
using busoption::kPowerOffModes;
using busoption::kTxtEnableLimitsPos;
using busoption::kTxtRamps;

extern const LangText4 kEncoderInputs[2];  // "0 - Line driver/TTL" ...
extern const LangText4 kI2tModes[2];  // "Limit - Nom. Curr." ...
extern const LangText4 kMeasuringModes[2];  // "Rising edge", "Level input"
extern const LangText4 kPhasingModes[3];  // "At the first start" ...
extern const LangText4 kProfileTypes[2];  // "[0] Profile \"S\"", "[1] Profile Trap."
extern const LangText4 kSpeedSources[3];  // "Analog" ...
extern const LangText4 kStoredAuto[2];  // "stored" ...
extern const LangText4 kTorqueSources[2];  // "[0]Analog Torque" ...
extern const LangText4 kTxtAdvancedSetup;  // "Advanced Setup"
extern const LangText4 kTxtAlarmMemory;  // "Alarm Memory"
extern const LangText4 kTxtAlarmMode;  // "Alarm Mode"
extern const LangText4 kTxtAuxSpeed;  // "Aux Speed"
extern const LangText4 kTxtBrakingResistor;  // "Braking resistor"
extern const LangText4 kTxtControlSet;  // "Control Set"
extern const LangText4 kTxtCurrentRegulator;  // "Current Regulator"
extern const LangText4 kTxtDcBusThresholds;  // "DCBUS Voltage Threshold"
extern const LangText4 kTxtDeviceName;  // "Device name"
extern const LangText4 kTxtDivisorCount;  // "Divisor count encoder"
extern const LangText4 kTxtDriveSize;  // "Drive Size"
extern const LangText4 kTxtEnable;  // "Enable"
extern const LangText4 kTxtEnableI2t;  // "Enable alarm I2t"
extern const LangText4 kTxtEnableNotch;  // "Enable Notch"
extern const LangText4 kTxtEnableRamp;  // "Enable ramp"
extern const LangText4 kTxtEncoderInput;  // "Encoder input"
extern const LangText4 kTxtEncoderType;  // "Encoder type"
extern const LangText4 kTxtFactors;  // "Factors"
extern const LangText4 kTxtFeedback;  // "Feedback"
extern const LangText4 kTxtFieldBus;  // "Field Bus"
extern const LangText4 kTxtFilters;  // "Filters"
extern const LangText4 kTxtI2tTest;  // "I2t Test"
extern const LangText4 kTxtInputColon;  // "Input: "
extern const LangText4 kTxtInputFilter;  // "Filter digital inputs"
extern const LangText4 kTxtIpAddress;  // "IP address"
extern const LangText4 kTxtLimit;  // "Limit"
extern const LangText4 kTxtMainSpeed;  // "Main Speed"
extern const LangText4 kTxtMeasuringMode;  // "Measuring position mode"
extern const LangText4 kTxtMeasuringPosition;  // "Measuring position"
extern const LangText4 kTxtModbusControl;  // "ModBus Control"
extern const LangText4 kTxtMotorBrake;  // "Motor Brake"
extern const LangText4 kTxtMotorData;  // "Motor Data"
extern const LangText4 kTxtNominalSpeed;  // "Nominal Speed"
extern const LangText4 kTxtOutOfRange;  // "Out of range!"
extern const LangText4 kTxtOutput;  // "Output"
extern const LangText4 kTxtOverVoltage;  // "Over voltage"
extern const LangText4 kTxtPhasingMode;  // "Mode encoder phasing"
extern const LangText4 kTxtPositionData;  // "Position data"
extern const LangText4 kTxtPulsesPitch;  // "Pulses/magnet pitch"
extern const LangText4 kTxtPulsesRev;  // "Pulses/revolution"
extern const LangText4 kTxtRadiatorFan;  // "Radiator fan"
extern const LangText4 kTxtRelay;  // "(Relay)"
extern const LangText4 kTxtReservedSetup;  // "Reserved Setup"
extern const LangText4 kTxtResolutionPitch;  // "Resolution/magnet pitch"
extern const LangText4 kTxtResolutionRev;  // "Resolution/revolution"
extern const LangText4 kTxtReversePosition;  // "Reverse position"
extern const LangText4 kTxtReverseSpeed;  // "Reverse Speed"
extern const LangText4 kTxtSetting;  // "Setting"
extern const LangText4 kTxtSettingOut;  // "Setting out"
extern const LangText4 kTxtSizesData;  // "Currents sizes data"
extern const LangText4 kTxtSpeedRegulator;  // "Speed Regulator"
extern const LangText4 kTxtTorque;  // "Torque"
extern const LangText4 kTxtType;  // "Type"
extern const LangText4 kTxtUnderVoltage;  // "Undervoltage"
extern const LangText4 kTxtVersion;  // "Version"
extern const LangText4 kTxtVoltageSize;  // "Voltage size"
extern const LangText4 kTxtZeroCrossing;  // "Zero crossing"
extern const LangText4 kZeroCrossing[2];  // "[0] Stop/Start" ...

}  // namespace printline

// The description of the driven mechanics and user units from which the
// position, velocity and acceleration factors are computed. Stored twice in
// the settings file and alone in factor files, so its layout is fixed.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct FactorAppRecord {
  uint32_t DiscDiameter;       // type 1
  uint32_t BeltPulleyDiameter; // type 2
  uint32_t ToothPitch;         // type 3
  uint32_t PulleyD1;           // type 4
  uint32_t PulleyD2;           // type 4
  uint32_t ScrewPitch;         // type 6
  uint32_t HollowScrewPitch;   // type 7
  uint16_t GearMotor;
  uint16_t GearLoad;
  uint16_t TeethCount;         // type 3
  uint16_t TeethN1;            // type 5
  uint16_t TeethN2;            // type 5
  // Custom label: this many label units are CustomMotorRevs motor
  // revolutions (pole pitches on a linear motor).
  uint16_t CustomLabelUnits;
  uint16_t CustomMotorRevs;
  uint8_t PositionChoice;
  uint8_t VelocityChoice;
  uint8_t AccelerationChoice;
  uint8_t LinearPositionChoice;
  uint8_t LinearVelocityChoice;
  uint8_t LinearAccelerationChoice;
  uint8_t AppType;
  uint8_t LinearUnitIndex;
  uint8_t RotaryPositionUnit;
  uint8_t RotaryVelocityUnit;
  uint8_t RotaryAccelerationUnit;
  char Label[6];               // custom unit label, always "label"
  uint8_t Unused59[21];
};
static_assert(sizeof(FactorAppRecord) == 80);
static_assert(offsetof(FactorAppRecord, CustomLabelUnits) == 38);
static_assert(offsetof(FactorAppRecord, CustomMotorRevs) == 40);
#pragma pack(pop)

/*
 * Fills sections of a VC2 drive image with defaults. Tables of field and value go through one
 * shared writer; direct writes then add what a table of whole integers cannot hold: single flag
 * bits, a float, a name, packed lists and a sensor record worked out from the image itself. The
 * CANopen and CiA 402 builders also write to the shared live block, so they affect more than the
 * image passed in. The vendor id depends on the current view index and the station name on the
 * drive model. The sensor record reads the motor and feedback fields, which must be filled in
 * first.
 */
#include "vc2/main/logic/Vc2BusDefaults.h"

#include <cstring>

#include "core/Brand.h"
#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/DevEds.h"
#include "core/Globvar.h"
#include "core/Vc2LiveValues.h"
#include "dict/Vc2Fields.h"
#include "vc2/main/logic/Vc2Logic.h"

using namespace Vc2Fields;

namespace {

void ClearImage(uint8_t* image, uint32_t offset, uint32_t length) { ClearImageBytes(image, offset, length); }

// ---- Modbus control options ----------------------------------------------------------

const Vc2FieldDefault kMdbCtrlOptions[] = {
    Vc2Default(kDecelOperat_6384, 1000),
    Vc2Default(kDecelHalt, 1000),
    Vc2Default(kDeceleration_6392, 1000),
    Vc2Default(kDeceleration_6396, 1000),
    Vc2Default(kFaultTorqueLimit_6400, 1000),
    Vc2Default(kFaultReactionOptions_6402, 0),
    Vc2Default(kModBusControl, 0),
    Vc2Default(kComModeTimeout_6410, 1),
    Vc2Default(kHaltOptionCode_6412, 1),
    // Bus functions of inputs 0..7: limit switches on 2 and 3, home switch on 4.
    Vc2Default(kInputSettings_6414, 0),
    Vc2Default(kInputSettings_6416, 0),
    Vc2Default(kInputSettings_6418, 7),
    Vc2Default(kInputSettings_6420, 8),
    Vc2Default(kInputSettings_6422, 9),
    Vc2Default(kInputSettings_6424, 0),
    Vc2Default(kInputSettings_6426, 0),
    Vc2Default(kInputSettings_6428, 0),
    Vc2Default(kBusInputPolarity, 0xFFFF),
    Vc2Default(kInputSettings_6432, 0),
    Vc2Default(kInputSettings_6434, 0),
    Vc2Default(kInputSettings_6436, 0),
};

// ---- CANopen communication objects ------------------------------------------------------

constexpr uint32_t kCanSectionBase = kErrorRegister.offset;

// Each map ends with the number of entries in use. The lengths of a map must add up to no more
// than 64 bits, the eight data bytes of a CAN frame: the first has 16 + 16 + 32 = 64 and is full,
// while the last uses 32. In an entry the index takes the upper 16 bits, so 0x6040, 0, 16 packs to
// 0x60400010.
const PdoMapDefault kRpdoMaps[4] = {
    {{Vc2PdoMapEntry(0x6040, 0, 16), Vc2PdoMapEntry(0x6042, 0, 16), Vc2PdoMapEntry(0x607C, 0, 32)}, 3},
    {{Vc2PdoMapEntry(0x607A, 0, 32), Vc2PdoMapEntry(0x6081, 0, 32)}, 2},
    {{Vc2PdoMapEntry(0x6083, 0, 32), Vc2PdoMapEntry(0x6084, 0, 32)}, 2},
    {{Vc2PdoMapEntry(0x60C1, 1, 32)}, 1},
};
const PdoMapDefault kTpdoMaps[4] = {
    {{Vc2PdoMapEntry(0x6041, 0, 16), Vc2PdoMapEntry(0x6061, 0, 8), Vc2PdoMapEntry(0x1001, 0, 8)}, 3},
    {{Vc2PdoMapEntry(0x6062, 0, 32), Vc2PdoMapEntry(0x6064, 0, 32)}, 2},
    {{Vc2PdoMapEntry(0x6043, 0, 16), Vc2PdoMapEntry(0x6044, 0, 16)}, 2},
    {{Vc2PdoMapEntry(0x60FD, 0, 32)}, 1},
};

// The assignment lists and their counts belong together: one of the four slots is filled in each
// direction, 0x1600 and 0x1A00, so both counts are 1. Filling another slot needs a higher count as
// well.
const Vc2FieldDefault kCanSection[] = {
    Vc2Default(kErrorRegister, 0),
    Vc2Default(kGuardTime, 0),
    Vc2Default(kLifeTimeFactor, 0),
    Vc2Default(kSyncManagerType_6896, 1),
    Vc2Default(kSyncManagerType_6897, 2),
    Vc2Default(kSyncManagerType_6898, 3),
    Vc2Default(kSyncManagerType_6899, 4),
    Vc2Default(kAssignedRPDO_6900, 0x1600),
    Vc2Default(kAssignedRPDO_6902, 0),
    Vc2Default(kAssignedRPDO_6904, 0),
    Vc2Default(kAssignedRPDO_6906, 0),
    Vc2Default(kNumberOfAssignedRPDOs, 1),
    Vc2Default(kAssignedTPDO_6910, 0x1A00),
    Vc2Default(kAssignedTPDO_6912, 0),
    Vc2Default(kAssignedTPDO_6914, 0),
    Vc2Default(kAssignedTPDO_6916, 0),
    Vc2Default(kNumberOfAssignedTPDOs, 1),
    Vc2Default(kSynchronizationType_6920, 0),
    Vc2Default(kCycleTime_6924, 1000000),
    Vc2Default(kSynchronizationTypesSupported_6928, 7),
    Vc2Default(kMinimumCycleTime_6932, 500000),
    Vc2Default(kCalcAndCopyTime_6936, 180000),
    Vc2Default(kDelayTime_6940, 20000),
    // Two words of the sync-manager record without a dictionary entry.
    {6944, 4, 1000000},
    {6948, 2, 0},
};

// ---- CiA 402 record -------------------------------------------------------------------------

const Vc2FieldDefault kCiA402[] = {
    Vc2Default(kAbortConOptionCode, 1),
    Vc2Default(kVelocityMaxAmount, 5000),
    Vc2Default(kAccDeltaSpeed, 1000),
    Vc2Default(kAccDeltaTime, 1),
    Vc2Default(kDecDeltaSpeed, 1000),
    Vc2Default(kDecDeltaTime, 1),
    Vc2Default(kSlowDownTime, 1000),
    Vc2Default(kQuickDownTime, 1000),
    Vc2Default(kQuickStopOptionCode, 0),
    Vc2Default(kHaltOptionCode_7126, 0),
    Vc2Default(kModesOfOperation, 2),
    Vc2Default(kVelocityWindow_7130, 20),
    Vc2Default(kVelWindowTime_7132, 500),
    Vc2Default(kVelocityThreshold_7134, 20),
    Vc2Default(kVelThresholdTime_7136, 500),
    Vc2Default(kProfileType_7138, 3),
    Vc2Default(kTorqueSlope, 1000),
    Vc2Default(kTorqueProfileType, 0),
    Vc2Default(kPosNotationIndex, 0),
    Vc2Default(kPosDimIndex, 0xAC),
    Vc2Default(kVelNotationIndex, 0),
    Vc2Default(kVelDimIndex, 0xA4),
    Vc2Default(kAccNotationIndex, 0),
    Vc2Default(kAccDimIndex, 0xA3),
    Vc2Default(kHomingMethod_7152, 0),
    Vc2Default(kPolarity, 0),
    Vc2Default(kInterpolModeSelect, 0),
    Vc2Default(kInterpolPosition, 0),
    Vc2Default(kInterpolationData2, 0),
    Vc2Default(kInterpolTimeUnits, 20),
    Vc2Default(kInterpolationTimeIndex, -3),
    Vc2Default(kDimFactorNum, 1),
    Vc2Default(kDimFactorDen, 1),
    Vc2Default(kVelocityReference, 3000),
    Vc2Default(kInputSettings_7186, 0x5A),
    Vc2Default(kFaultReactionOptions_7188, 0),
    Vc2Default(kFaultTorqueLimit_7190, 1000),
    Vc2Default(kVelocityError_7196, 20),
    Vc2Default(kTimeVelError_7200, 200),
    Vc2Default(kSettingFlags1, 0x000F),
    Vc2Default(kSettingI0_7204, 0),
    Vc2Default(kSettingI1_7205, 1),
    Vc2Default(kSettingI5_7206, 2),
    Vc2Default(kSettingI6_7207, 0),
    Vc2Default(kSettingI7_7208, 0),
    Vc2Default(kMaxCurrent, 2000),
    Vc2Default(kModuloMin, 0),
    Vc2Default(kModuloMax, 0x10000),
    Vc2Default(kModuloType, 0),
    // Words the drive keeps behind the modulo type; no dictionary entry.
    {7228, 2, 0},
    {7230, 2, 1000},
    {7232, 2, 3000},
    {7234, 2, 1000},
    {7236, 2, 500},
    {7238, 2, 500},
    {7240, 4, 0},
    {7244, 2, 2},
    Vc2Default(kMaxSpeed, 0xFFFFFFFF),
};

// ---- Profinet section ---------------------------------------------------------------------------

constexpr uint32_t kStationName = 7740, kStationNameSize = 32, kPnSlots = 24;

// The telegram counts 9 and 7 are written here as plain numbers and must equal the lengths of
// PnSetPointDefault and PnActualDefault. PrfNetSectionDefaults writes the lists themselves,
// together with the velocity reference and the station name.
const Vc2FieldDefault kPrfNet[] = {
    Vc2Default(kOperatingMode, 1),
    Vc2Default(kSelectionIndex_7330, 0x8000),
    Vc2Default(kMovingAverage, 7),
    Vc2Default(kActiveTelegramNum, 1),
    Vc2Default(kComModeTimeout_7336, 0),
    Vc2Default(kModeCtrlPLC, 0),
    Vc2Default(kComTimeoutDecel, 100000),
    Vc2Default(kPLCRampDecel, 100000),
    Vc2Default(kOffRampDecel, 100000),
    Vc2Default(kQuickStopDecel, 100000),
    Vc2Default(kDecelOperat_7356, 100000),
    Vc2Default(kPositioningDecel, 100000),
    Vc2Default(kDigitalTorque, 0),
    Vc2Default(kMaxAnalogTorqueValue, 100),
    Vc2Default(kMaximumAnalogSpeed_7368, 3000),
    Vc2Default(kSpeedReference_7370, 0),
    Vc2Default(kInhibitSpaceInput, 0),
    Vc2Default(kInputPolarity_7378, 3),
    Vc2Default(kSettingInputs_7380, 0x5A),
    Vc2Default(kSettingI0_7381, 0),
    Vc2Default(kSettingI1_7382, 1),
    Vc2Default(kSettingI5_7383, 2),
    Vc2Default(kReferencesNumber_7868, 9),
    Vc2Default(kNumberActualValue_7870, 7),
    Vc2Default(kVelocityThreshold_7874, 1000),
    Vc2Default(kVelThresholdTime_7876, 200),
    Vc2Default(kSettingI6_7878, 0),
    Vc2Default(kSettingI7_7879, 0),
    Vc2Default(kSpeedThreshold_7880, 20),
    Vc2Default(kTime_7882, 50),
    Vc2Default(kVelocityWindow_7884, 20),
    Vc2Default(kVelWindowTime_7886, 50),
    Vc2Default(kProfileType_7888, 1),
    Vc2Default(kPrfCurrentLimit, 250),
    Vc2Default(kSettingInputs_7892, 0x001C),
    Vc2Default(kPositioningFlags, 0),
    Vc2Default(kEnablePositioningInputX, 0),
    Vc2Default(kFlag, 3),
    Vc2Default(kNumberOfLifeSignFailures, 5),
};

// Packs the words back to back, two bytes each. It neither clears the slots behind them nor writes
// a count; the callers do both.
void PutWords(uint8_t* image, uint32_t offset, std::span<const uint16_t> words) {
  for (uint16_t w : words) {
    Vc2PutImageValue(image, offset, 2, w);
    offset += 2;
  }
}

// ---- EtherNet/IP assembly map ------------------------------------------------------------

constexpr uint32_t kEipSlots = 24;
// Eight words take 16 bytes and end right before the output list at 5880, so a ninth would run
// into that list.
constexpr uint16_t kEipInputSettingWords[8] = {0, 0, 6, 7, 8, 0, 0, 0};

}  // namespace

// The order here is the slot order in the image. Both lists must stay within kPnSlots, and a
// change of length also needs the matching count in kPrfNet.
const uint16_t PnSetPointDefault[9] = {967, 802, 800, 80, 81, 82, 83, 804, 127};
const uint16_t PnActualDefault[7] = {968, 803, 801, 88, 230, 231, 12};

// Control word, Selection index, Target Position, Velocity, Acceleration,
// Deceleration, Jog Speed, Output, Target velocity (pv), Accel. CW, Decel. CW,
// Accel. CCW, Decel. CCW.
const uint16_t EipDefaultOutputMap[13] = {0x6664, 0x6984, 0x6965, 0x696C, 0x6966, 0x6967, 0x696E,
                                          0x6675, 0x686A, 0x6871, 0x6872, 0x6873, 0x6874};
// Status word, Selection index-chk, Pos. actual value, Measured speed.,
// Alarms-[Bits], Digital Input, ADC1 [16bits], ADC2 [12bits], ADC3 [12bits].
const uint16_t EipDefaultInputMap[9] = {0x6665, 0x6985, 0x6668, 0x6669, 0x6667, 0x666C, 0x6676, 0x6677, 0x6678};

void SetDefaultMdbCtrlOptions(uint8_t* image) {
  Vc2ApplyDefaults(image, kMdbCtrlOptions);
  // Two flag bytes: only their own bits change.
  image[kReverseSpeed_6406.offset] &= static_cast<uint8_t>(~0x01);
  // The result depends on what the byte held before: 0x03 becomes 0x23.
  image[kMeasuringPosition.offset] |= 0x20;
}

uint32_t Vc2CanOpenVendorIdFor(uint16_t controlSource) {
  return controlSource == kBusCanOpen ? kEdsVendorId : kBrandEtherCatVendorId;
}

// The bus type comes from the slot of CurrentViewIndex, not from an argument, so that index must
// already point to the image being built when this runs.
void SetDefaultCiA301Identity() {
  // The serial number follows the revision number (no dictionary entry).
  const CiA301IdentityPlaces at{kDeviceType_Live836.offset,      kCobIDSync.offset,
                                kVendorID_Live996.offset,        kProductCode_Live1000.offset,
                                kRevisionNumber_Live1004.offset, kVc2LiveCanIdentity + 12};
  // The values are matched by position with the places above: device type, COB-ID SYNC, vendor id,
  // product code, revision and serial number. Reordering one list without the other would put
  // values into the wrong objects.
  PutCiA301Identity(
      _VC2.Live.Bytes, sizeof(_VC2.Live.Bytes), at,
      {kCanOpenDeviceType, 0x80, Vc2CanOpenVendorIdFor(DevBusTypeOfSlot(_VxCm.CurrentViewIndex)), 0, 0, 0});
}

// The first two steps change the live block whichever image is passed; only the last one writes to
// the image, and only that one uses the node id.
void SetDefaultCanOpenImage(uint8_t* image, uint8_t node) {
  // Store-parameters record: value, progress and its maximum.
  std::memset(_VC2.Live.Bytes + kStoreParameters.offset, 0, 8);
  SetDefaultCiA301Identity();
  SetDefaultCanOpenSection(image, {kCanSectionBase, kCanSection, kRpdoMaps, kTpdoMaps}, node);
}

void SetDefaultCiA402Image(uint8_t* image) {
  Vc2ApplyDefaults(image, kCiA402);
  // Clears the low three bits and keeps the other five: 0xFF becomes 0xF8.
  image[kCanOpenSettingFlags2.offset] &= static_cast<uint8_t>(~0x07);
  // This byte lies outside the image, out of the table's reach. It repeats the table's default for
  // kModesOfOperation, so the two must be changed together for the display to agree with the mode.
  _VC2.Live.Bytes[kModesOfOperationDisplay.offset] = 2;
}

const char* PrfNetDefaultStationName(unsigned driveModel) {
  // Only the two low bits count: model 4 gets the same name as 0, model 5 the same as 1, and 2 and
  // 3 share the last one. A name must fit in the kStationNameSize bytes of the field.
  switch (driveModel & 3) {
    case 0: return "kelvoevo";
    case 1: return "braskyevo";
    default: return "zeb";
  }
}

void PrfNetSectionDefaults(uint8_t* image) {
  Vc2ApplyDefaults(image, kPrfNet);
  // Written apart from the table, whose values are integers.
  Vc2PutImageFloat(image, kVelocityReferenceValue.offset, 3000.0f);
  // The clear must come before the copy. The copy brings no terminator, so the zeros behind the
  // name come from here, and without them the tail of a longer earlier name would remain.
  ClearImage(image, kStationName, kStationNameSize);
  const char* name = PrfNetDefaultStationName(Vc2DriveModel());
  std::memcpy(image + kStationName, name, std::strlen(name));
  // The lists are packed from their first slot; the slots behind stay empty.
  ClearImage(image, kReferences_7772.offset, 2 * kPnSlots);
  // 24 slots of two bytes take 48 bytes per list, so the first covers 7772..7819 and this one
  // starts right behind it at 7820. After the writes below, slots 9..23 of the first and 7..23 of
  // this one are 0.
  ClearImage(image, kActualValue_7820.offset, 2 * kPnSlots);
  PutWords(image, kReferences_7772.offset, PnSetPointDefault);
  PutWords(image, kActualValue_7820.offset, PnActualDefault);
}

void Vc2SetDefaultEipMap(uint8_t* image) {
  PutWords(image, kInputSettings_5864.offset, kEipInputSettingWords);
  ClearImage(image, kReferences_5880.offset, 2 * kEipSlots);
  ClearImage(image, kActualValue_5928.offset, 2 * kEipSlots);
  PutWords(image, kReferences_5880.offset, EipDefaultOutputMap);
  PutWords(image, kActualValue_5928.offset, EipDefaultInputMap);
  // Both counts are taken from the arrays, here 13 and 9, and so follow a change of the lists. The
  // lists themselves must stay within the 24 slots cleared above.
  Vc2PutImageValue(image, kReferencesNumber_5976.offset, 2, std::size(EipDefaultOutputMap));
  Vc2PutImageValue(image, kNumberActualValue_5978.offset, 2, std::size(EipDefaultInputMap));
  // Custom control type 3 (positioner).
  Vc2PutImageValue(image, kCustomControl.offset, 2, 3);
}

void SetDefaultPrfDrvSensorFormat(uint8_t* image) {
  if (!image) return;
  // Bytes 0x12, 0x51, 0, 0.
  byteorder::PutLe32(image + kSensorFormatHeader.offset, 0x00005112u);
  uint32_t type = byteorder::Le32(image + kSensorType_7912.offset);
  // Motor type 1 alone counts as linear; any other value is treated as rotary.
  const bool linear = byteorder::Le16(image + kTypeMotor.offset) == 1;
  // Bits 0..2 and 29 are cleared first, then bit 0 is set for a linear motor, and bits 30 and 31
  // in either case. Bits 3..28 keep their value: 0x20000006 becomes 0xC0000000 for a rotary motor
  // and 0xC0000001 for a linear one.
  type = (type & ~(0x00000007u | (1u << 29))) | (linear ? 1u : 0u) | (3u << 30);
  byteorder::PutLe32(image + kSensorType_7912.offset, type);
  byteorder::PutLe32(image + kSensorResolution_7916.offset, 65536u);
  // The resolution is the one element of sensor 2 that is written here.
  byteorder::PutLe32(image + kSensorResolution_7956.offset, 65536u);
  byteorder::PutLe32(image + kShiftFactorGxXIST1_7920.offset, 0);
  byteorder::PutLe32(image + kShiftFactorGxXIST3_7924.offset, 0);
  // With feedback type 3 and 12 multi-turn bits the result is 1 << 12 = 4096 revolutions. Another
  // feedback type, or 0 bits, gives 0 and not 1 << 0 = 1. A bit count of 33 wraps to 1 and gives
  // 2.
  const uint16_t feedback = byteorder::Le16(image + kFeedbackType.offset);
  const uint16_t turnsBits = byteorder::Le16(image + kBitMultiTurn_210.offset);
  // The shift count is taken modulo 32, so that no drive value shifts
  // past the word.
  const uint32_t revolutions = feedback == 3 && turnsBits != 0 ? (1u << (turnsBits % 32u)) : 0u;
  byteorder::PutLe32(image + kDeterminableAbsoluteRevolutions_7928.offset, revolutions);
}

/*
 * Builds a complete default parameter image for an AFE of a given size code and voltage class.
 * Constant tables hold the values that need neither, and AfeSetDefaultDriveData applies them in
 * sequence with the class-dependent values in between. Later writes replace earlier ones, which is
 * how a known size row overrides the general temperature threshold, PWM and I2t time at the end.
 * The CANopen step also writes identity objects to _AFE.Live, so building an image changes shared
 * live data even when the image itself is a private buffer.
 */
#include "afe/model/AfeDefaultData.h"

#include <cstring>

#include "afe/model/AfeIdentity.h"
#include "afe/model/AfeSizeTable.h"
#include "core/AfeLiveValues.h"
#include "core/Brand.h"
#include "core/DevEds.h"
#include "core/Globvar.h"
#include "core/ImageDefaults.h"
#include "dict/AfeFields.h"

using namespace AfeFields;

namespace {

constexpr char kDefaultName[] = "Afe 1";        // AFE name, 12 bytes at 212
constexpr char kDefaultStationName[] = "Afe1";  // Profinet name of device, 32 bytes at 3292

// Default process-data lists: Profinet parameter numbers and EtherNet/IP
// keys of "Control word" (reference), "Status word" and "Measured voltage"
// (actual values).
constexpr uint16_t kPnReferences[] = {0x0064};
// 0x65 and 0x6D are 101 and 109, the Profinet defaults of AfeTelegramMap.cpp. Keep the lists
// equal: the telegram map replaces a list whose first id differs from its own default.
constexpr uint16_t kPnActualValues[] = {0x0065, 0x006D};
constexpr uint16_t kEipReferences[] = {0x6464};
constexpr uint16_t kEipActualValues[] = {0x6465, 0x646D};

// kFrequencyPWM and kI2tTime_46 are fallbacks here, replaced later when the size code is known.
// The version word has the major number in its low byte and the minor in the high one: 2 and 5
// would give 0x0502.
const FieldDefault kHeaderAndLimits[] = {
    DefaultOf(kAlarmMemoryIndex, 0),
    DefaultOf(kDataVersion, kAfeDataVersionMajor | (kAfeDataVersionMinor << 8)),
    DefaultOf(kHighCurrent, 1000),
    DefaultOf(kLowCurrent, 500),
    DefaultOf(kHighCurrentTime, 1),
    DefaultOf(kLowCurrentTime, 8),
    DefaultOf(kI2tFrequencyLimit, 20),
    DefaultOf(kOverVoltageHysteresis, 10),
    DefaultOf(kUnderVoltageHysteresis, 10),
    DefaultOf(kI2tTime_46, kAfeDefaultI2tTime),
    DefaultOf(kTemperatureEnablesFan, 600),
    DefaultOf(kTemperatureFanHysteresis, 100),
    DefaultOf(kFrequencyPWM, kAfeDefaultPwm),
    DefaultOf(kDCHalfDeltaThreshold, 50),
};

// The last three rows name a place directly, as offset, width in bytes and value, instead of going
// through a field. The IP address is written to two places, so a new default has to be changed in
// both.
const FieldDefault kFieldbus[] = {
    DefaultOf(kFieldbusFlags, 0x20),  // bit 5 set, bits 1..4 clear
    DefaultOf(kControlSource, 0),     // I/O terminals
    DefaultOf(kAddress_96, 1),
    DefaultOf(kParityBit, 1),
    DefaultOf(kBitRate_100, 4),
    DefaultOf(kTimeout_102, 100),
    DefaultOf(kNodeID, 1),
    DefaultOf(kBitRate_106, 0),
    DefaultOf(kTimeout_108, 100),
    DefaultOf(kConfigStationAlias, 1),
    DefaultOf(kAddress_114, 3),
    // 192.168.1.10 as the fieldbus page keeps it: last octet first.
    DefaultOf(kIPAddress_116, 0xC0A8010A),
    {kAfeIpAddressAt, 4, 0xC0A8010A},
    {kAfeSubnetMaskAt, 4, 0xFFFFFF00},
    {kAfeGatewayAt, 4, 0xC0A80101},
};

const FieldDefault kInputs[] = {
    DefaultOf(kDigitalInputSetting, 0),
    DefaultOf(kInputIN0, 1),
    DefaultOf(kInputIN1, 3),
    DefaultOf(kInputIN2, 0),
    DefaultOf(kInputIN3, 0),
    DefaultOf(kInputIN4, 0),
    DefaultOf(kInputIN5, 0),
    DefaultOf(kInputIN6, 0),
    DefaultOf(kInputIN7, 0),
    DefaultOf(kInputIN8, 0),
    DefaultOf(kInputIN9, 0),
    DefaultOf(kInputIN10, 0),
    DefaultOf(kInputsPolarity, 0xFFFF),
};

// Values here do not depend on the voltage class; those that do are written one by one in
// AfeSetDefaultDriveData. The grid frequency of 500 lies between the limits 475 and 515, so the
// three have to move together. kI2tTime_312 is a separate field from kI2tTime_46 and is not
// replaced by the size row.
const FieldDefault kParameters[] = {
    DefaultOf(kBrakingResistor, 100),
    DefaultOf(kRatedPowerOfBrakingResistor, 90),
    DefaultOf(kBrakingResistorOverloadTime, 1),
    DefaultOf(kAlarmFlags, 0x072A),  // bits 1, 3, 5, 8, 9, 10
    DefaultOf(kDCBusKp, 1200),
    DefaultOf(kDCBusKi, 200),
    DefaultOf(kCurrentKp, 1200),
    DefaultOf(kCurrentKi, 200),
    DefaultOf(kDCReferenceVoltage, 650),
    DefaultOf(kRefReactivePowerQ, 0),
    DefaultOf(kControlPhaseOffset, 0),
    DefaultOf(kSetGridVoltage, 400),
    DefaultOf(kMaximumVoltage, 1100),
    DefaultOf(kMinimumVoltage, 850),
    DefaultOf(kMaxVoltageImbalance, 10),
    DefaultOf(kGridFrequency_258, 500),
    DefaultOf(kMaxFrequency, 515),
    DefaultOf(kMinFrequency, 475),
    DefaultOf(kFRTTime, 150),
    DefaultOf(kNominalCurrent, 100),
    DefaultOf(kCurrentLimit, 2000),
    DefaultOf(kTimeAlarmI2t, 0),
    DefaultOf(kSettingOut0, 0),
    DefaultOf(kSettingOut1, 1),
    DefaultOf(kSettingOut2, 1),
    DefaultOf(kSettingOut3, 1),
    DefaultOf(kSettingOut4, 1),
    DefaultOf(kSettingOut5, 1),
    DefaultOf(kSettingOut6, 1),
    DefaultOf(kInputPolarity, 0xFFFF),
    DefaultOf(kKpGridPhase, 1000),
    DefaultOf(kKiGridPhase, 10),
    DefaultOf(kKpControlPhase, 800),
    DefaultOf(kKiControlPhase, 100),
    DefaultOf(kI2tTime_312, 120),
    DefaultOf(kVoltageRamp, 100),
    DefaultOf(kSettingActiveFilters, 0),
    DefaultOf(kFrequency1, 1500),
    DefaultOf(kFrequency2, 2000),
    DefaultOf(kFrequency3, 3000),
    DefaultOf(kFrequency4, 3500),
    DefaultOf(kGain1, 1000),
    DefaultOf(kGain2, 1000),
    DefaultOf(kGain3, 1000),
    DefaultOf(kGain4, 1000),
};

// The counts are taken from the lists themselves, 1 reference and 2 actual values each, so they
// stay in step when a list grows.
const FieldDefault kProcessData[] = {
    DefaultOf(kActiveTelegramNum, 0),  // below the row's minimum of 1, as the AFE expects
    DefaultOf(kReferencesNumber_3420, std::size(kPnReferences)),
    DefaultOf(kNumberActualValue_3422, std::size(kPnActualValues)),
    {kAfeProfinetWord3424, 2, 5},
    DefaultOf(kReferencesNumber_3632, std::size(kEipReferences)),
    DefaultOf(kNumberActualValue_3634, std::size(kEipActualValues)),
};

// ---- CANopen and EtherCAT section ------------------------------------------------------

const FieldDefault kCanSection[] = {
    DefaultOf(kErrorRegister, 0),
    DefaultOf(kGuardTime, 0),
    DefaultOf(kLifeTimeFactor, 0),
    DefaultOf(kSyncManagerType1, 1),
    DefaultOf(kSyncManagerType2, 2),
    DefaultOf(kSyncManagerType3, 3),
    DefaultOf(kSyncManagerType4, 4),
    DefaultOf(kAssignedRPDO1, 0x1600),
    DefaultOf(kAssignedRPDO2, 0),
    DefaultOf(kAssignedRPDO3, 0),
    DefaultOf(kAssignedRPDO4, 0),
    DefaultOf(kSyncManager2PDOAssignment, 1),
    DefaultOf(kAssignedTPDO1, 0x1A00),
    DefaultOf(kAssignedTPDO2, 0),
    DefaultOf(kAssignedTPDO3, 0),
    DefaultOf(kAssignedTPDO4, 0),
    DefaultOf(kSyncManager3PDOAssignment, 1),
    DefaultOf(kSynchronizationType_2664, 0),
    DefaultOf(kCycleTime_2668, 1000000),
    DefaultOf(kSynchTypesSupported_2672, 7),
    DefaultOf(kMinimumCycleTime_2676, 500000),
    DefaultOf(kCalcAndCopyTime_2680, 100000),
    DefaultOf(kDelayTime_2684, 20000),
    {kAfeSm2SyncWordsAt, 4, 1000000},
    {kAfeSm2SyncWordsAt + 4, 2, 0},
};

// Receive PDO 1: "Control word"; transmit PDO 1: "Status word", "Measured
// voltage" and the error register.
const PdoMapDefault kRpdoMaps[4] = {{{PdoMapEntry(0x2100, 0, 16)}, 1}, {{}, 0}, {{}, 0}, {{}, 0}};
// The number after each entry list is how many entries are in use and has to match it. The first
// map takes 16 + 16 + 8 = 40 bits, 5 of the 8 bytes a CAN frame carries.
const PdoMapDefault kTpdoMaps[4] = {
    {{PdoMapEntry(0x2101, 0, 16), PdoMapEntry(0x2109, 0, 16), PdoMapEntry(0x1001, 0, 8)}, 3},
    {{}, 0},
    {{}, 0},
    {{}, 0},
};

// Nothing here checks the length of the field: a list longer than the room reserved for it would
// run into the next field.
void PutWords(uint8_t* image, uint32_t offset, std::span<const uint16_t> words) {
  for (uint16_t w : words) {
    PutImageValue(image, offset, 2, w);
    offset += 2;
  }
}

// A zero-terminated text into a field of size bytes (the rest zero).
template <std::size_t N>
void PutText(uint8_t* image, uint32_t offset, uint32_t size, const char (&text)[N]) {
  static_assert(N >= 1);
  ClearImageBytes(image, offset, size);
  // N counts the terminating zero, so "Afe 1" needs 6 of its 12 bytes. A text that does not fit is
  // left out whole and the field stays zero. Comparing offset with the image size less the field
  // size avoids an overflow in offset + size.
  if (N <= size && offset <= kDictImageSize - size) std::memcpy(image + offset, text, N);
}

}  // namespace

// The class is reduced to its low two bits, so any value selects one of the classes 0..3.
uint16_t AfeDefaultOverTemperature(uint8_t voltageClass) {
  // The threshold most sizes have: row 0's.
  return AfeSizeRowOverTemperature(AfeSizeTable[0], voltageClass & 3);
}

void AfeSetDefaultCiA301Identity() {
  const CiA301IdentityPlaces at{kDeviceType_Live768.offset,     kCobIDSync.offset,
                                kVendorID_Live776.offset,       kProductCode_Live780.offset,
                                kRevisionNumber_Live784.offset, kAfeLiveCiA301SerialNumber};
  // The values follow the order of the places above: device type 0, SYNC identifier 0x80, vendor,
  // product code, then revision and serial number 0. The offsets count from the start of the live
  // bytes, not of the parameter image.
  PutCiA301Identity(_AFE.Live.Bytes, sizeof(_AFE.Live.Bytes), at,
                    {0, 0x80, kEdsVendorId, kAfeCanOpenProductCode, 0, 0});
}

// Writes to two targets: the identity goes to _AFE.Live, the communication section to image. The
// node ID is passed in, so a caller can keep one already chosen.
void AfeSetDefaultCanOpenImage(uint8_t* image, uint8_t nodeId) {
  AfeSetDefaultCiA301Identity();
  SetDefaultCanOpenSection(image, {kErrorRegister.offset, kCanSection, kRpdoMaps, kTpdoMaps}, nodeId);
}

// image must have room for kDictImageSize bytes, and nothing of its previous content survives. An
// unknown size code is stored as given and gets the general values.
void AfeSetDefaultDriveData(uint8_t* image, uint8_t sizeCode, uint8_t voltageClass) {
  const uint8_t cls = voltageClass & 3;
  const bool high = cls != 0;  // 460 V
  std::memset(image, 0, kDictImageSize);
  PutImageValue(image, kCurrentSize.offset, 1, sizeCode);
  ApplyDefaults(image, kHeaderAndLimits);
  // Only class 0 differs in these limits: it gets 410 and 225, while classes 1..3 share 825 and
  // 450.
  PutImageValue(image, kMaxOverVoltage.offset, 2, high ? 825 : 410);
  PutImageValue(image, kMaxUnderVoltage.offset, 2, high ? 450 : 225);
  // Classes 0, 1, 2 and 3 are stored as 1, 3, 5 and 7.
  PutImageValue(image, kVoltageSize.offset, 2, 1 + 2 * cls);
  // Has to come before the CANopen step, which reads the node ID back from the image; in the other
  // order it would find the zero left by the memset.
  ApplyDefaults(image, kFieldbus);
  ApplyDefaults(image, kInputs);
  PutText(image, kName_212.offset, 12, kDefaultName);
  ApplyDefaults(image, kParameters);
  PutImageValue(image, kMaxBrakingResistanceVoltage.offset, 2, high ? 790 : 380);
  PutImageValue(image, kBrakingResistorVoltageHysteresis.offset, 2, high ? 50 : 30);
  // Filter times of the eleven inputs, the inputs over bus, the Modbus
  // input set-up: cleared above, zero by default.
  AfeSetDefaultCanOpenImage(image, image[kNodeID.offset]);
  PutText(image, kDeviceName_3292.offset, 32, kDefaultStationName);
  // Each list has 24 words, 48 bytes. The Profinet references at 3324 end where the actual values
  // start, at 3372, and those end at 3420, where the counts follow.
  ClearImageBytes(image, kReferences_3324.offset, 2 * 24);
  ClearImageBytes(image, kActualValue_3372.offset, 2 * 24);
  PutWords(image, kReferences_3324.offset, kPnReferences);
  PutWords(image, kActualValue_3372.offset, kPnActualValues);
  ClearImageBytes(image, kReferences_3536.offset, 2 * 24);
  ClearImageBytes(image, kActualValue_3584.offset, 2 * 24);
  PutWords(image, kReferences_3536.offset, kEipReferences);
  PutWords(image, kActualValue_3584.offset, kEipActualValues);
  // Sets the counts that go with the four lists just written; without them both lists would read
  // as empty.
  ApplyDefaults(image, kProcessData);
  // The size row's values for a known size; an unknown code keeps the class
  // defaults written above.
  PutImageValue(image, kOverTemperatureAlarm.offset, 2, AfeDefaultOverTemperature(cls));
  // These three writes have to stay last. Moved ahead of kHeaderAndLimits or the class threshold,
  // they would be overwritten by the general values.
  if (const AfeSizeRow* row = AfeFindSizeRow(sizeCode)) {
    PutImageValue(image, kOverTemperatureAlarm.offset, 2, AfeSizeRowOverTemperature(*row, cls));
    PutImageValue(image, kFrequencyPWM.offset, 2, AfeSizeRowPwm(*row));
    PutImageValue(image, kI2tTime_46.offset, 2, AfeSizeRowI2tTime(*row));
  }
}

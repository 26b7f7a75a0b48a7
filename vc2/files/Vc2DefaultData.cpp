// Default data of the VC2 line: a complete image for a drive size and
// voltage class, and the motor block on its own. Also the repair of fields
// a loaded file may carry as zero.
#include <cstring>
#include <vector>

#include "core/Brand.h"
#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "dict/Vc2Fields.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/main/VC2FrmMain.h"

namespace {

// One default: image offset, width (1, 2, 4 bytes) and raw value.
struct Def {
  uint16_t Off;
  uint8_t Width;
  int64_t Value;
};

void Put(uint8_t* img, uint32_t off, uint8_t width, int64_t v) {
  if (off + width > kVc2ImageSize) return;
  switch (width) {
    case 1: img[off] = static_cast<uint8_t>(v); break;
    case 2: byteorder::PutLe16(img + off, static_cast<uint16_t>(v)); break;
    default: byteorder::PutLe32(img + off, static_cast<uint32_t>(v)); break;
  }
}
void PutF32(uint8_t* img, uint32_t off, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  Put(img, off, 4, u);
}
template <std::size_t N>
void Apply(uint8_t* img, const Def (&t)[N]) {
  for (const Def& d : t) Put(img, d.Off, d.Width, d.Value);
}
// Consecutive u16 words from off.
void Words(uint8_t* img, uint32_t off, std::initializer_list<int64_t> values) {
  for (int64_t v : values) {
    Put(img, off, 2, v);
    off += 2;
  }
}
void Dwords(uint8_t* img, uint32_t off, std::initializer_list<int64_t> values) {
  for (int64_t v : values) {
    Put(img, off, 4, v);
    off += 4;
  }
}

uint8_t ModelBits() { return static_cast<uint8_t>(Vc2DriveModel() & 3); }

// The 16-bit value at byte offset off of a drive-size row; 0 outside it.
uint16_t SizeRowWord(uint8_t sizeCode, uint32_t off) {
  const DriveSizeTableDescriptor& t = Vc2DriveSizeTableOfModel(ModelBits());
  if (!t.Table || sizeCode >= t.Rows || off + 2 > sizeof(DriveSizeRow)) return 0;
  const auto* row = reinterpret_cast<const uint8_t*>(&t.Table[sizeCode]);
  return byteorder::Le16(row + off);
}

// The over-temperature word of a row: the first of its two voltage classes
// for class 0, the second for any other (a row holds only two).
uint16_t OverTemperature(uint8_t sizeCode, uint8_t voltageClass) {
  return SizeRowWord(sizeCode, voltageClass == 0 ? 16 : 18);
}

const Def kLimits[] = {
    {Vc2Fields::kHighCurrent.offset, 2, 1000},
    {Vc2Fields::kLowCurrent.offset, 2, 500},
    {Vc2Fields::kHighCurrentTime.offset, 2, 1},
    {Vc2Fields::kLowCurrentTime.offset, 2, 8},
    {Vc2Fields::kI2tFrequencyLimit.offset, 2, 20},
    {Vc2Fields::kTemperatureEnablesFan.offset, 2, 600},
    {Vc2Fields::kTemperatureFanHysteresis.offset, 2, 100},
    {Vc2Fields::kMaximumCurrentLimit.offset, 2, 1000},
    {Vc2Fields::kTransformationRatio.offset, 2, 50},
    {Vc2Fields::kBalancingSinCos.offset, 2, 50},
    {Vc2Fields::kFrequencyResolver.offset, 2, 75},
    {Vc2Fields::kDCHalfDeltaThreshold.offset, 2, 50},
    {Vc2Fields::kMaximumMotorVoltage.offset, 2, 32},
};

const Def kComm[] = {
    {88, 1, 0x20},
    {Vc2Fields::kControlSource.offset, 2, 0},
    {Vc2Fields::kModbusAddress.offset, 2, 1},
    {Vc2Fields::kParityBit.offset, 2, 1},
    {Vc2Fields::kModbusBitRate.offset, 2, 4},
    {Vc2Fields::kModbusTimeout.offset, 2, 100},
    {Vc2Fields::kCANopenNodeID.offset, 2, 1},
    {Vc2Fields::kCANopenBitRate.offset, 2, 0},
    {Vc2Fields::kCANopenTimeout.offset, 2, 100},
    {Vc2Fields::kConfigStationAlias.offset, 2, 1},
    {Vc2Fields::kProfibusAddress.offset, 2, 3},
    {112, 1, 10},
    {113, 1, 1},
    {114, 1, 168},
    {115, 1, 192},
    {Vc2Fields::kEthIpAddress.offset, 4, 0xC0A8010A},
    {Vc2Fields::kSubnetMask.offset, 4, 0xFFFFFF00},
    {Vc2Fields::kGateway.offset, 4, 0xC0A80101},
    {Vc2Fields::kControlSet.offset, 2, 0},
    {Vc2Fields::kInputIN0.offset, 2, 1},
    {Vc2Fields::kInputIN1.offset, 2, 3},
    {Vc2Fields::kInputIN5.offset, 2, 4},
    {Vc2Fields::kInputPolarity_158.offset, 2, 0xFFFF},
    {Vc2Fields::kMargin.offset, 4, 0x8000},
    {Vc2Fields::kPositioningTestFlags.offset, 2, 5},
};

const Def kAxis[] = {
    {Vc2Fields::kBrakingResistor.offset, 2, 100},
    {Vc2Fields::kNominalPower.offset, 2, 90},
    {Vc2Fields::kOverloadTime.offset, 2, 1},
    {Vc2Fields::kPosFactorNum.offset, 4, 1},
    {Vc2Fields::kPosFactorFeed.offset, 4, 1},
    {Vc2Fields::kVelEncFactorNum.offset, 4, 65536},
    {Vc2Fields::kVelEncFactorDiv.offset, 4, 60},
    {Vc2Fields::kAccelFactorNum.offset, 4, 65536},
    {Vc2Fields::kAccelFactorDiv.offset, 4, 60},
    {Vc2Fields::kJogSpeed_1328.offset, 4, 100},
    {Vc2Fields::kJog2.offset, 4, -100},
    {Vc2Fields::kJogAccel.offset, 4, 10000},
    {Vc2Fields::kJogDecel.offset, 4, 10000},
    {Vc2Fields::kPosErrorWin.offset, 4, 910},
    {Vc2Fields::kVelocityWindow_1348.offset, 4, 100},
    {Vc2Fields::kTimeoutError.offset, 2, 200},
    {Vc2Fields::kVelWindowTime_1354.offset, 2, 200},
    {Vc2Fields::kSpeedThreshold_1356.offset, 2, 10},
    {Vc2Fields::kTime_1358.offset, 2, 200},
    {Vc2Fields::kDriveFlag1.offset, 2, 0},
    {Vc2Fields::kAlarmModeWord.offset, 2, 0x025A},
    {Vc2Fields::kSpeedKp_1364.offset, 2, 1000},
    {Vc2Fields::kSpeedKi_1366.offset, 2, 300},
    {Vc2Fields::kSpeedKd.offset, 2, 20},
    {Vc2Fields::kPositionKp.offset, 2, 200},
    {Vc2Fields::kKPosFeedforward.offset, 2, 100},
    {Vc2Fields::kSpeedLimit.offset, 2, 5000},
    {Vc2Fields::kCurrentLimit.offset, 2, 2000},
    {Vc2Fields::kNotchFrequency.offset, 2, 220},
    {Vc2Fields::kRNotch.offset, 2, 9500},
    {Vc2Fields::kTimeFilterIq.offset, 2, 20},
    {Vc2Fields::kTimeBrakeEnable.offset, 2, 200},
    {Vc2Fields::kTimeBrakeDisable.offset, 2, 200},
    {Vc2Fields::kDeceleration_1388.offset, 2, 1000},
    {Vc2Fields::kSpeedBrakeEnable.offset, 2, 4},
    {Vc2Fields::kSettingOut0.offset, 2, 5},
    {Vc2Fields::kSettingOut1.offset, 2, 0},
    {Vc2Fields::kSettingOut2.offset, 2, 1},
    {Vc2Fields::kSettingOut3.offset, 2, 2},
    {Vc2Fields::kSpeedAt1KHz.offset, 2, 3000},
    {Vc2Fields::kDivisorCountEncoder.offset, 2, 0},
    {Vc2Fields::kCurrentLimit1.offset, 2, 2000},
    {Vc2Fields::kCurrentLimit2.offset, 2, 2000},
    {Vc2Fields::kVelocity_1460.offset, 2, 50},
    {Vc2Fields::kRamp_1462.offset, 2, 100},
    {Vc2Fields::kGearRatioNum1.offset, 4, 1},
    {Vc2Fields::kGearRatioDen1.offset, 4, 1},
    {Vc2Fields::kSettingOut6Relay.offset, 2, 5},
    {Vc2Fields::kGain.offset, 2, 1000},
    {Vc2Fields::kBandwidth.offset, 2, 1000},
    {Vc2Fields::kPulsesRevolution_1512.offset, 4, 1024},
    {Vc2Fields::kCurrentLimit_1518.offset, 2, 1000},
    {Vc2Fields::kRelativePosition.offset, 2, 200},
    {Vc2Fields::kWarningThreshold.offset, 2, 100},
    {Vc2Fields::kMeasuredSpeedFilterTime.offset, 2, 0},
    {Vc2Fields::kInitialExternalSensorValue.offset, 2, 0},
    {Vc2Fields::kFinalExternalSensorValue.offset, 2, 2047},
    {Vc2Fields::kTime_1530.offset, 2, 200},
    {Vc2Fields::kRange.offset, 4, 20000},
    {Vc2Fields::kCurrentMax_1536.offset, 2, 500},
    {Vc2Fields::kVelocity_1538.offset, 2, 500},
};

const Def kSpeedHoming[] = {
    {Vc2Fields::kMaximumSpeed_1544.offset, 4, 3000},
    {Vc2Fields::kMaximumSpeed_1556.offset, 4, 3000},
    {Vc2Fields::kAccelCW.offset, 4, 1000},
    {Vc2Fields::kDecelCW.offset, 4, 1000},
    {Vc2Fields::kAccelCCW.offset, 4, 1000},
    {Vc2Fields::kDecelCCW.offset, 4, 1000},
    {Vc2Fields::kJerk_1584.offset, 4, 100},
    {Vc2Fields::kPulsesRevolution_1588.offset, 2, 1024},
    {Vc2Fields::kMaxTorqueLimit.offset, 2, 1000},
    {Vc2Fields::kJerk_1604.offset, 4, 1000},
    {Vc2Fields::kDecelerationInputX.offset, 4, 1000},
    {Vc2Fields::kSpeedSwitchSearch.offset, 4, 100},
    {Vc2Fields::kSpeedZeroSearch.offset, 4, 10},
    {Vc2Fields::kAcceleration_1636.offset, 4, 1000},
    {Vc2Fields::kCurrentMax_1642.offset, 2, 700},
    {Vc2Fields::kTime_1644.offset, 2, 1000},
    {Vc2Fields::kPositionType.offset, 2, 1},
    {Vc2Fields::kNumeratorRatio_1666.offset, 2, 1},
    {Vc2Fields::kDenominatorRatio_1668.offset, 2, 1},
    {Vc2Fields::kEngagementType_1670.offset, 2, 1},
    {Vc2Fields::kDisengagementType.offset, 2, 1},
    {Vc2Fields::kEncoderImpulses_1676.offset, 4, 1024},
    {Vc2Fields::kAcceleration_1680.offset, 4, 5000},
    {Vc2Fields::kJerk_1684.offset, 4, 30000},
    {Vc2Fields::kPosition_1688.offset, 4, 65536},
    {Vc2Fields::kDeceleration_1692.offset, 4, 5000},
    {Vc2Fields::kJerk_1696.offset, 4, 30000},
    {Vc2Fields::kVelocity_1700.offset, 2, 1000},
    {Vc2Fields::kAccelDecel_1702.offset, 2, 2000},
    {Vc2Fields::kPosition_1704.offset, 4, 65536},
    {Vc2Fields::kPulsePositionReached.offset, 2, 500},
};

const Def kPositioning[] = {
    {Vc2Fields::kVelocity_1732.offset, 4, 1000},
    {Vc2Fields::kAcceleration_1736.offset, 4, 10000},
    {Vc2Fields::kDeceleration_1740.offset, 4, 10000},
    {Vc2Fields::kJerk_1744.offset, 4, 10000},
    {Vc2Fields::kPositionInputX.offset, 4, 65536},
    {Vc2Fields::kMinLimitPos.offset, 4, -2147483648LL},
    {Vc2Fields::kMaxLimitPos.offset, 4, 2147483647},
    {Vc2Fields::kPosAnalogMax.offset, 4, 65536},
    {Vc2Fields::kMaximumSpeed_1772.offset, 4, 3000},
    {Vc2Fields::kThresholdPositionReached.offset, 4, 910},
    {Vc2Fields::kProfileType_1784.offset, 2, 1},
    {Vc2Fields::kRoundingTime_1786.offset, 2, 100},
    {Vc2Fields::kPosManagement_1788.offset, 2, 0},
    {Vc2Fields::kIndex.offset, 2, 2},
    {Vc2Fields::kMaxCycles.offset, 2, 1},
    {Vc2Fields::kRecoveryPosit.offset, 2, 0},
    {Vc2Fields::kModeEndPosition.offset, 2, 0},
    {Vc2Fields::kTimeTargetReached.offset, 2, 0},
    {Vc2Fields::kMovingAverageReferencePos.offset, 2, 0},
    {Vc2Fields::kGearRatioNum2.offset, 4, 1},
    {Vc2Fields::kGearRatioDen2.offset, 4, 1},
    {Vc2Fields::kIncrementLength.offset, 4, 10},
    {Vc2Fields::kBitSingleTurn_3096.offset, 2, 17},
    {Vc2Fields::kBitMultiTurn_3098.offset, 2, 12},
    {Vc2Fields::kEncoderImpulsesSinCos_3100.offset, 2, 2048},
};

const Def kTension[] = {
    {Vc2Fields::kType_5364.offset, 2, 1},
    {Vc2Fields::kMaximumTorqueValue.offset, 2, 1000},
    {Vc2Fields::kTorqueOffset.offset, 2, 0},
    {Vc2Fields::kInsideTorque.offset, 2, 0},
    {Vc2Fields::kTractionReference.offset, 4, 1000},
    {Vc2Fields::kPressureFlags.offset, 2, 15},
};

void SetMotor(uint8_t* img, uint8_t voltageClass) {
  // img is a whole-image view: offsets below are image offsets.
  Dwords(img, 196, {0, 10000, 1024});
  Words(img, 208, {12, 0, 3, 0, 0x0A80, 0, 3000, 100, 200, 100});
  Put(img, 228, 2, ModelBits() == 0 ? 60 : (voltageClass != 0 ? 380 : 230));
  Words(img, 230, {20, 2, 120, 1200, 200, 20, 0, 250});
  std::memset(img + 248, 0, 272);
  Words(img, 520, {1000, 100, 80, 100, 0});
  Words(img, 530, {1000, 400, 500, 100, 20, 1000, 2000, 200, 1});
  Words(img, 548, {530, 850, 850, 100, 200, 400, 600, 0, 0, 0, 0});
  Words(img, 570, {0, 250, 500, 750, 1000, 0, 250, 500, 750, 1000});
  Words(img, 590, {1000, 200, 990, 1000, 10000, 2000, 100, 100});
  Words(img, 606, {1000, 500, 1000, 200, 1200, 100, 0, 1});
  Words(img, 622, {1, 1, 1300, 1322, 2048, 0, 0});
  PutF32(img, 636, 1.0f);
  PutF32(img, 640, 1.0f);
  Words(img, 644, {1000, 100, 1000, 5000});
  Dwords(img, 652, {2000, 200, 30000, 350000, 70000});
  Dwords(img, 804, {2000, 300000, 600000, 40000});
  std::memset(img + 840, 0, 18);
}

void SetCam(uint8_t* img) {
  Dwords(img, 3108, {0, 10000, 0, 0, 65536, 65536, 65536, 500, 10000, 65536, 500, 10000, 10000, 10000});
  img[3166] = 0xFF;
  Words(img, 3168, {0, 2, 0, 1, 1});
  for (unsigned n = 0; n < 8; ++n) {
    Put(img, 3180 + 8 * n, 4, 10000);
    Put(img, 3184 + 8 * n, 4, 10000);
    Put(img, 3244 + 2 * n, 2, 1);
    Put(img, 3260 + 2 * n, 2, 64);
  }
}

void SetMachines(uint8_t* img) {
  Apply(img, kTension);
  PutF32(img, 5372, 100.0f);
  Words(img, 5386, {3000, 0, 180, 30, 400, 0, 180, 3000, 20, 200, 250, 300, 8, 5, 6000, 6000,
                    450, 5, 0, 9, 5, 4, 50, -50, 120, 20, 2500, 1000, 4500, 60000, 0, 0});
  Words(img, 5450, {0, 100, 50, 50, 0});
  Words(img, 5728, {0, 100, 0, 500, 200, 400, 0, 500, 100, 0});
  Words(img, 5772, {0, 0, 1000, 0, 0, 100, 100, 100, 200, 700, 150, 1, 1, 5});
  Dwords(img, 5800, {524288, 65536, 16384});
  Words(img, 5816, {10, 1000, 100, 200, 10000, 100, 500, 1000});
  Put(img, 5832, 4, 65536);
  Words(img, 5836, {900, 1500, 3000, 10000, 100, 1000});
  Put(img, 5848, 4, 0);
  Put(img, 5852, 2, 500);
  Words(img, 5864, {0, 0, 6, 7, 8, 0, 0, 0});
  Put(img, 5996, 4, 10000);
  Words(img, 6000, {200, 200, 0, 0, 0, 500, 100, 100, 10, 10, 10, 10, 0});
}

}  // namespace

uint8_t Vc2ConnectedVoltageClass() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return static_cast<uint8_t>((_VC2.DriveImage[0][Vc2Fields::kSizeOptions.offset] >> 1) & 3);
}

uint8_t Vc2ConnectedSizeCode() { return Vc2FrameState.DriveSizeCode; }

void Vc2SetDefaultMotorData(uint8_t* block, uint8_t voltageClass) {
  // The builders work in image offsets: run them on a whole image around
  // the block.
  std::vector<uint8_t> img(kVc2ImageSize);
  std::memcpy(img.data() + kVc2MotorBlockOffset, block, kVc2MotorBlockSize);
  SetMotor(img.data(), voltageClass);
  std::memcpy(block, img.data() + kVc2MotorBlockOffset, kVc2MotorBlockSize);
}

void Vc2SetDefaultDriveData(uint8_t* img, uint8_t sizeCode, uint8_t voltageClass) {
  std::memset(img, 0, kVc2ImageSize);
  img[Vc2Fields::kDriveSize.offset] = sizeCode;
  img[Vc2Fields::kSizeOptions.offset] = static_cast<uint8_t>((voltageClass & 3) << 1);
  img[2] = kVc2DataVersionMajor;
  img[3] = kVc2DataVersionMinor;
  img[4] = 0;
  Apply(img, kLimits);
  Put(img, Vc2Fields::kOverTemperatureAlarm.offset, 2, OverTemperature(sizeCode, voltageClass));
  if (ModelBits() == 0)
    Words(img, 38, {80, 5, 15, 5});
  else if (voltageClass == 0)
    Words(img, 38, {410, 10, 225, 10});
  else
    Words(img, 38, {825, 10, 450, 10});
  img[Vc2Fields::kSizeOptions.offset] |= 0x09;
  Apply(img, kComm);
  SetMotor(img, voltageClass);
  std::memcpy(img + 1280, "Axis 1", 7);
  Apply(img, kAxis);
  if (voltageClass != 0)
    Words(img, 1298, {790, 50});
  else
    Words(img, 1298, {390, 30});
  for (unsigned i = 0; i < 7; ++i) Put(img, 1490 + 2 * i, 2, 1);
  Apply(img, kSpeedHoming);
  Apply(img, kPositioning);
  for (unsigned n = 0; n < 64; ++n) {
    const uint32_t o = 1800 + 20 * n;
    Dwords(img, o, {0, 1000, 10000, 10000});
    Words(img, o + 16, {0, 0});
  }
  // Position flag 2 is set last.
  Put(img, 1782, 2, 0x20);
  SetCam(img);
  SetMachines(img);
  // PWM frequency and I2t time follow the live drive's size.
  const uint8_t shown = Vc2ConnectedSizeCode();
  Put(img, Vc2Fields::kFrequencyPWM.offset, 2, SizeRowWord(shown, 12));
  Put(img, Vc2Fields::kI2tTimeDrive.offset, 2, SizeRowWord(shown, 14));
}

namespace {
void RepairThermistor(uint8_t* img) {
  if (byteorder::Le16(img + 626) == 0 || byteorder::Le16(img + 628) == 0) Words(img, 622, {1, 1, 1300, 1322});
}
}  // namespace

void Vc2RepairMotorData(uint8_t* block) {
  std::vector<uint8_t> img(kVc2ImageSize);
  std::memcpy(img.data() + kVc2MotorBlockOffset, block, kVc2MotorBlockSize);
  RepairThermistor(img.data());
  std::memcpy(block, img.data() + kVc2MotorBlockOffset, kVc2MotorBlockSize);
}

void Vc2RepairDriveData(uint8_t* img) {
  auto u16 = [&](uint32_t o) { return byteorder::Le16(img + o); };
  auto u32 = [&](uint32_t o) { return byteorder::Le32(img + o); };
  auto zero16 = [&](uint32_t o, uint16_t v) {
    if (u16(o) == 0) Put(img, o, 2, v);
  };
  auto zero32 = [&](uint32_t o, uint32_t v) {
    if (u32(o) == 0) Put(img, o, 4, v);
  };
  if (u16(Vc2Fields::kControlSource.offset) != 0) img[Vc2Fields::kFieldbusFlags.offset] |= 0x08;
  RepairThermistor(img);
  const struct { uint16_t Off; uint16_t Value; } words[] = {
      {548, 530}, {550, 850}, {554, 100}, {556, 200}, {558, 400}, {560, 600}, {598, 10000}, {572, 250},
      {574, 500}, {576, 750}, {578, 1000}, {582, 250}, {584, 500}, {586, 750}, {588, 1000}, {606, 1000},
      {608, 500}, {610, 1000}, {612, 200}, {614, 1200}, {616, 100}, {630, 2048}, {590, 1000}, {592, 200},
      {552, 850}, {594, 990}, {600, 2000}, {602, 100}, {644, 1000}, {646, 100}, {648, 1000}, {650, 5000},
      {604, 100},
  };
  for (const auto& w : words) zero16(w.Off, w.Value);
  for (uint32_t o : {636u, 640u}) {
    float f;
    std::memcpy(&f, img + o, 4);
    if (f == 0.0f) PutF32(img, o, 1.0f);
  }
  const struct { uint16_t Off; uint32_t Value; } dwords[] = {
      {652, 2000}, {656, 200}, {660, 30000}, {664, 350000}, {668, 70000},
      {804, 2000}, {808, 300000}, {812, 600000}, {816, 40000},
  };
  for (const auto& d : dwords) zero32(d.Off, d.Value);
  if (u16(1528) == 0 && u16(1526) == 0) {
    Put(img, 1528, 2, 2047);
    Put(img, 1532, 4, 20000);
  }
  zero32(1532, 20000);
  zero16(1536, 500);
  zero16(1538, 500);
  zero16(1530, 200);
  const uint16_t maxCur = u16(Vc2Fields::kMaximumCurrentLimit.offset);
  if (maxCur == 0 || maxCur > 1000) Put(img, Vc2Fields::kMaximumCurrentLimit.offset, 2, 1000);
  if (u32(3084) == 0 && u32(3088) == 0) Dwords(img, 3084, {1, 1});
  zero32(1604, 1000);
  zero16(3100, 2048);
  zero16(3096, 17);
  zero32(3092, 10);
  zero16(5788, 200);
  zero16(5790, 700);
  zero16(5792, 150);
  zero16(5794, 1);
  zero16(5796, 1);
}

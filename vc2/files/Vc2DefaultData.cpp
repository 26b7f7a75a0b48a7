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
#include "vc2/main/logic/Vc2BusDefaults.h"

namespace {

// Writes go to the image through this one call. The 64-bit value parameter holds both signed
// defaults such as -2147483648 and unsigned 32-bit ones such as 0xFFFFFF00 without a cast at the
// call.
void Put(uint8_t* img, uint32_t off, uint8_t width, int64_t v) { Vc2PutImageValue(img, off, width, v); }
// Consecutive u16 words from off.
void Words(uint8_t* img, uint32_t off, std::initializer_list<int64_t> values) {
  // The offset moves on by 2 after each value, so Words(img, 622, {1, 1, 1300, 1322}) fills 622,
  // 624, 626 and 628.
  for (int64_t v : values) {
    Put(img, off, 2, v);
    off += 2;
  }
}
// As Words, but with a step of 4 bytes: Dwords(img, 3084, {1, 1}) fills 3084 and 3088.
void Dwords(uint8_t* img, uint32_t off, std::initializer_list<int64_t> values) {
  for (int64_t v : values) {
    Put(img, off, 4, v);
    off += 4;
  }
}

// The model comes from the program's current selection, not from the image being built, so the
// same call gives other defaults after a model change. The mask keeps it in 0..3; model 0 has its
// own voltage values further down.
uint8_t ModelBits() { return static_cast<uint8_t>(Vc2DriveModel() & 3); }

// The 16-bit value at byte offset off of a drive-size row; 0 outside it.
uint16_t SizeRowWord(uint8_t sizeCode, uint32_t off) {
  // Each model has its own size table, so one size code can stand for different rows under
  // different models.
  const DriveSizeTableDescriptor& t = Vc2DriveSizeTableOfModel(ModelBits());
  // An unknown size is no error here: the callers write the returned 0 into the image as the
  // field's value. The last test keeps both bytes of the word inside the row.
  if (!t.Table || sizeCode >= t.Rows || off + 2 > sizeof(DriveSizeRow)) return 0;
  // The row is viewed as bytes because the callers name its words by byte offset (12, 14, 16 and
  // 18).
  const auto* row = reinterpret_cast<const uint8_t*>(&t.Table[sizeCode]);
  return byteorder::Le16(row + off);
}

// The over-temperature word of a row: the first of its two voltage classes
// for class 0, the second for any other (a row holds only two).
uint16_t OverTemperature(uint8_t sizeCode, uint8_t voltageClass) {
  // Classes 1, 2 and 3 all read the word at 18.
  return SizeRowWord(sizeCode, voltageClass == 0 ? 16 : 18);
}

// Limits that do not depend on size, model or voltage class. The over-temperature alarm and the
// voltage thresholds do depend on them and are therefore written separately by
// Vc2SetDefaultDriveData.
const Vc2FieldDefault kLimits[] = {
    Vc2Default(Vc2Fields::kHighCurrent, 1000),
    Vc2Default(Vc2Fields::kLowCurrent, 500),
    Vc2Default(Vc2Fields::kHighCurrentTime, 1),
    Vc2Default(Vc2Fields::kLowCurrentTime, 8),
    Vc2Default(Vc2Fields::kI2tFrequencyLimit, 20),
    Vc2Default(Vc2Fields::kTemperatureEnablesFan, 600),
    Vc2Default(Vc2Fields::kTemperatureFanHysteresis, 100),
    Vc2Default(Vc2Fields::kMaximumCurrentLimit, 1000),
    Vc2Default(Vc2Fields::kTransformationRatio, 50),
    Vc2Default(Vc2Fields::kBalancingSinCos, 50),
    Vc2Default(Vc2Fields::kFrequencyResolver, 75),
    Vc2Default(Vc2Fields::kDCHalfDeltaThreshold, 50),
    Vc2Default(Vc2Fields::kMaximumMotorVoltage, 32),
};

const Vc2FieldDefault kComm[] = {
    {88, 1, 0x20},
    Vc2Default(Vc2Fields::kControlSource, 0),
    Vc2Default(Vc2Fields::kModbusAddress, 1),
    Vc2Default(Vc2Fields::kParityBit, 1),
    Vc2Default(Vc2Fields::kModbusBitRate, 4),
    Vc2Default(Vc2Fields::kModbusTimeout, 100),
    Vc2Default(Vc2Fields::kCANopenNodeID, 1),
    Vc2Default(Vc2Fields::kCANopenBitRate, 0),
    Vc2Default(Vc2Fields::kCANopenTimeout, 100),
    Vc2Default(Vc2Fields::kConfigStationAlias, 1),
    Vc2Default(Vc2Fields::kProfibusAddress, 3),
    {112, 1, 10},
    {113, 1, 1},
    {114, 1, 168},
    {115, 1, 192},
    Vc2Default(Vc2Fields::kEthIpAddress, 0xC0A8010A),
    Vc2Default(Vc2Fields::kSubnetMask, 0xFFFFFF00),
    Vc2Default(Vc2Fields::kGateway, 0xC0A80101),
    Vc2Default(Vc2Fields::kControlSet, 0),
    Vc2Default(Vc2Fields::kInputIN0, 1),
    Vc2Default(Vc2Fields::kInputIN1, 3),
    Vc2Default(Vc2Fields::kInputIN5, 4),
    Vc2Default(Vc2Fields::kInputPolarity_158, 0xFFFF),
    Vc2Default(Vc2Fields::kMargin, 0x8000),
    Vc2Default(Vc2Fields::kPositioningTestFlags, 5),
};

// The braking voltage and its hysteresis are missing here because they depend on the voltage
// class. Some values, such as the sensor end value 2047 and the range 20000, are repeated as
// literals in Vc2RepairDriveData; a new default must be entered there too, or repaired files will
// differ from default data.
const Vc2FieldDefault kAxis[] = {
    Vc2Default(Vc2Fields::kBrakingResistor, 100),
    Vc2Default(Vc2Fields::kNominalPower, 90),
    Vc2Default(Vc2Fields::kOverloadTime, 1),
    Vc2Default(Vc2Fields::kPosFactorNum, 1),
    Vc2Default(Vc2Fields::kPosFactorFeed, 1),
    Vc2Default(Vc2Fields::kVelEncFactorNum, 65536),
    Vc2Default(Vc2Fields::kVelEncFactorDiv, 60),
    Vc2Default(Vc2Fields::kAccelFactorNum, 65536),
    Vc2Default(Vc2Fields::kAccelFactorDiv, 60),
    Vc2Default(Vc2Fields::kJogSpeed_1328, 100),
    Vc2Default(Vc2Fields::kJog2, -100),
    Vc2Default(Vc2Fields::kJogAccel, 10000),
    Vc2Default(Vc2Fields::kJogDecel, 10000),
    Vc2Default(Vc2Fields::kPosErrorWin, 910),
    Vc2Default(Vc2Fields::kVelocityWindow_1348, 100),
    Vc2Default(Vc2Fields::kTimeoutError, 200),
    Vc2Default(Vc2Fields::kVelWindowTime_1354, 200),
    Vc2Default(Vc2Fields::kSpeedThreshold_1356, 10),
    Vc2Default(Vc2Fields::kTime_1358, 200),
    Vc2Default(Vc2Fields::kDriveFlag1, 0),
    Vc2Default(Vc2Fields::kAlarmModeWord, 0x025A),
    Vc2Default(Vc2Fields::kSpeedKp_1364, 1000),
    Vc2Default(Vc2Fields::kSpeedKi_1366, 300),
    Vc2Default(Vc2Fields::kSpeedKd, 20),
    Vc2Default(Vc2Fields::kPositionKp, 200),
    Vc2Default(Vc2Fields::kKPosFeedforward, 100),
    Vc2Default(Vc2Fields::kSpeedLimit, 5000),
    Vc2Default(Vc2Fields::kCurrentLimit, 2000),
    Vc2Default(Vc2Fields::kNotchFrequency, 220),
    Vc2Default(Vc2Fields::kRNotch, 9500),
    Vc2Default(Vc2Fields::kTimeFilterIq, 20),
    Vc2Default(Vc2Fields::kTimeBrakeEnable, 200),
    Vc2Default(Vc2Fields::kTimeBrakeDisable, 200),
    Vc2Default(Vc2Fields::kDeceleration_1388, 1000),
    Vc2Default(Vc2Fields::kSpeedBrakeEnable, 4),
    Vc2Default(Vc2Fields::kSettingOut0, 5),
    Vc2Default(Vc2Fields::kSettingOut1, 0),
    Vc2Default(Vc2Fields::kSettingOut2, 1),
    Vc2Default(Vc2Fields::kSettingOut3, 2),
    Vc2Default(Vc2Fields::kSpeedAt1KHz, 3000),
    Vc2Default(Vc2Fields::kDivisorCountEncoder, 0),
    Vc2Default(Vc2Fields::kCurrentLimit1, 2000),
    Vc2Default(Vc2Fields::kCurrentLimit2, 2000),
    Vc2Default(Vc2Fields::kVelocity_1460, 50),
    Vc2Default(Vc2Fields::kRamp_1462, 100),
    Vc2Default(Vc2Fields::kGearRatioNum1, 1),
    Vc2Default(Vc2Fields::kGearRatioDen1, 1),
    Vc2Default(Vc2Fields::kSettingOut6Relay, 5),
    Vc2Default(Vc2Fields::kGain, 1000),
    Vc2Default(Vc2Fields::kBandwidth, 1000),
    Vc2Default(Vc2Fields::kPulsesRevolution_1512, 1024),
    Vc2Default(Vc2Fields::kCurrentLimit_1518, 1000),
    Vc2Default(Vc2Fields::kRelativePosition, 200),
    Vc2Default(Vc2Fields::kWarningThreshold, 100),
    Vc2Default(Vc2Fields::kMeasuredSpeedFilterTime, 0),
    Vc2Default(Vc2Fields::kInitialExternalSensorValue, 0),
    Vc2Default(Vc2Fields::kFinalExternalSensorValue, 2047),
    Vc2Default(Vc2Fields::kTime_1530, 200),
    Vc2Default(Vc2Fields::kRange, 20000),
    Vc2Default(Vc2Fields::kCurrentMax_1536, 500),
    Vc2Default(Vc2Fields::kVelocity_1538, 500),
};

// Only Vc2SetDefaultDriveData applies this table, on an image it has cleared, so a field left out
// here is 0 unless another step writes it.
const Vc2FieldDefault kSpeedHoming[] = {
    Vc2Default(Vc2Fields::kMaximumSpeed_1544, 3000),
    Vc2Default(Vc2Fields::kMaximumSpeed_1556, 3000),
    Vc2Default(Vc2Fields::kAccelCW, 1000),
    Vc2Default(Vc2Fields::kDecelCW, 1000),
    Vc2Default(Vc2Fields::kAccelCCW, 1000),
    Vc2Default(Vc2Fields::kDecelCCW, 1000),
    Vc2Default(Vc2Fields::kJerk_1584, 100),
    Vc2Default(Vc2Fields::kPulsesRevolution_1588, 1024),
    Vc2Default(Vc2Fields::kMaxTorqueLimit, 1000),
    Vc2Default(Vc2Fields::kJerk_1604, 1000),
    Vc2Default(Vc2Fields::kDecelerationInputX, 1000),
    Vc2Default(Vc2Fields::kSpeedSwitchSearch, 100),
    Vc2Default(Vc2Fields::kSpeedZeroSearch, 10),
    Vc2Default(Vc2Fields::kAcceleration_1636, 1000),
    Vc2Default(Vc2Fields::kCurrentMax_1642, 700),
    Vc2Default(Vc2Fields::kTime_1644, 1000),
    Vc2Default(Vc2Fields::kPositionType, 1),
    Vc2Default(Vc2Fields::kNumeratorRatio_1666, 1),
    Vc2Default(Vc2Fields::kDenominatorRatio_1668, 1),
    Vc2Default(Vc2Fields::kEngagementType_1670, 1),
    Vc2Default(Vc2Fields::kDisengagementType, 1),
    Vc2Default(Vc2Fields::kEncoderImpulses_1676, 1024),
    Vc2Default(Vc2Fields::kAcceleration_1680, 5000),
    Vc2Default(Vc2Fields::kJerk_1684, 30000),
    Vc2Default(Vc2Fields::kPosition_1688, 65536),
    Vc2Default(Vc2Fields::kDeceleration_1692, 5000),
    Vc2Default(Vc2Fields::kJerk_1696, 30000),
    Vc2Default(Vc2Fields::kVelocity_1700, 1000),
    Vc2Default(Vc2Fields::kAccelDecel_1702, 2000),
    Vc2Default(Vc2Fields::kPosition_1704, 65536),
    Vc2Default(Vc2Fields::kPulsePositionReached, 500),
};

// The two position limits span the whole signed 32-bit range, so by default they exclude no
// position. The LL suffix is needed because 2147483648 does not fit a 32-bit int before the minus
// sign is applied.
const Vc2FieldDefault kPositioning[] = {
    Vc2Default(Vc2Fields::kVelocity_1732, 1000),
    Vc2Default(Vc2Fields::kAcceleration_1736, 10000),
    Vc2Default(Vc2Fields::kDeceleration_1740, 10000),
    Vc2Default(Vc2Fields::kJerk_1744, 10000),
    Vc2Default(Vc2Fields::kPositionInputX, 65536),
    Vc2Default(Vc2Fields::kMinLimitPos, -2147483648LL),
    Vc2Default(Vc2Fields::kMaxLimitPos, 2147483647),
    Vc2Default(Vc2Fields::kPosAnalogMax, 65536),
    Vc2Default(Vc2Fields::kMaximumSpeed_1772, 3000),
    Vc2Default(Vc2Fields::kThresholdPositionReached, 910),
    Vc2Default(Vc2Fields::kProfileType_1784, 1),
    Vc2Default(Vc2Fields::kRoundingTime_1786, 100),
    Vc2Default(Vc2Fields::kPosManagement_1788, 0),
    Vc2Default(Vc2Fields::kIndex, 2),
    Vc2Default(Vc2Fields::kMaxCycles, 1),
    Vc2Default(Vc2Fields::kRecoveryPosit, 0),
    Vc2Default(Vc2Fields::kModeEndPosition, 0),
    Vc2Default(Vc2Fields::kTimeTargetReached, 0),
    Vc2Default(Vc2Fields::kMovingAverageReferencePos, 0),
    Vc2Default(Vc2Fields::kGearRatioNum2, 1),
    Vc2Default(Vc2Fields::kGearRatioDen2, 1),
    Vc2Default(Vc2Fields::kIncrementLength, 10),
    Vc2Default(Vc2Fields::kBitSingleTurn_3096, 17),
    Vc2Default(Vc2Fields::kBitMultiTurn_3098, 12),
    Vc2Default(Vc2Fields::kEncoderImpulsesSinCos_3100, 2048),
};

// Applied by SetMachines, which adds the one floating-point value of this group itself.
const Vc2FieldDefault kTension[] = {
    Vc2Default(Vc2Fields::kType_5364, 1),
    Vc2Default(Vc2Fields::kMaximumTorqueValue, 1000),
    Vc2Default(Vc2Fields::kTorqueOffset, 0),
    Vc2Default(Vc2Fields::kInsideTorque, 0),
    Vc2Default(Vc2Fields::kTractionReference, 1000),
    Vc2Default(Vc2Fields::kPressureFlags, 15),
};

// The entries with value 0 are not redundant: Vc2SetDefaultMotorData runs on a block that has not
// been cleared, and without them the old values would survive. Entries must lie in image bytes
// 196..1279, since only that range is copied back to a motor block. The nominal voltage is absent
// because it depends on model and class.
const Vc2FieldDefault kMotor[] = {
    Vc2Default(Vc2Fields::kApplicationOffset_196, 0),
    Vc2Default(Vc2Fields::kPolePitch, 10000),
    Vc2Default(Vc2Fields::kEncoderImpulses_204, 1024),
    Vc2Default(Vc2Fields::kBitSingleTurn_208, 12),
    Vc2Default(Vc2Fields::kBitMultiTurn_210, 0),
    Vc2Default(Vc2Fields::kMotorPoles, 3),
    Vc2Default(Vc2Fields::kOffset_214, 0),
    Vc2Default(Vc2Fields::kMotorFlag1, 0x0A80),
    Vc2Default(Vc2Fields::kTypeMotor, 0),
    Vc2Default(Vc2Fields::kNominalSpeed, 3000),
    Vc2Default(Vc2Fields::kNominalCurrent, 100),
    Vc2Default(Vc2Fields::kPeakCurrent, 200),
    Vc2Default(Vc2Fields::kStallCurrent, 100),
    Vc2Default(Vc2Fields::kPhaseResistor_230, 20),
    Vc2Default(Vc2Fields::kSynchronyInductance, 2),
    Vc2Default(Vc2Fields::kI2tTime, 120),
    Vc2Default(Vc2Fields::kCurrentKp, 1200),
    Vc2Default(Vc2Fields::kCurrentKi, 200),
    Vc2Default(Vc2Fields::kCurrentKd, 20),
    Vc2Default(Vc2Fields::kFeedbackType, 0),
    Vc2Default(Vc2Fields::kMagnetFlow_244, 250),
    Vc2Default(Vc2Fields::kCurrentCovariance_520, 1000),
    Vc2Default(Vc2Fields::kSpeedCovariance_522, 100),
    Vc2Default(Vc2Fields::kPhaseCovariance, 80),
    Vc2Default(Vc2Fields::kCurrentNoise_526, 100),
    Vc2Default(Vc2Fields::kZeroCrossing, 0),
    Vc2Default(Vc2Fields::kStartingCurrent, 1000),
    Vc2Default(Vc2Fields::kCurrentRamp, 400),
    Vc2Default(Vc2Fields::kStationingCurrent, 500),
    Vc2Default(Vc2Fields::kInitialSpeedMax, 100),
    Vc2Default(Vc2Fields::kSpeedHysteresis, 20),
    Vc2Default(Vc2Fields::kSpeedRamp, 1000),
    Vc2Default(Vc2Fields::kFaultMeasuredSpeed, 2000),
    Vc2Default(Vc2Fields::kInitialDelay, 200),
    Vc2Default(Vc2Fields::kResolverPoles, 1),
    Vc2Default(Vc2Fields::kNominalFrequency, 530),
    Vc2Default(Vc2Fields::kNominalPowerFactor, 850),
    Vc2Default(Vc2Fields::kKVoltageReference, 850),
    Vc2Default(Vc2Fields::kFreq1_554, 100),
    Vc2Default(Vc2Fields::kFreq2_556, 200),
    Vc2Default(Vc2Fields::kFreq3_558, 400),
    Vc2Default(Vc2Fields::kFreq4_560, 600),
    Vc2Default(Vc2Fields::kDFreq1, 0),
    Vc2Default(Vc2Fields::kDFreq2, 0),
    Vc2Default(Vc2Fields::kDFreq3, 0),
    Vc2Default(Vc2Fields::kDFreq4, 0),
    Vc2Default(Vc2Fields::kFreq1_570, 0),
    Vc2Default(Vc2Fields::kFreq2_572, 250),
    Vc2Default(Vc2Fields::kFreq3_574, 500),
    Vc2Default(Vc2Fields::kFreq4_576, 750),
    Vc2Default(Vc2Fields::kFreq5, 1000),
    Vc2Default(Vc2Fields::kVolt1, 0),
    Vc2Default(Vc2Fields::kVolt2, 250),
    Vc2Default(Vc2Fields::kVolt3, 500),
    Vc2Default(Vc2Fields::kVolt4, 750),
    Vc2Default(Vc2Fields::kVolt5, 1000),
    Vc2Default(Vc2Fields::kKpDesaturationVd, 1000),
    Vc2Default(Vc2Fields::kKiDesaturationVd, 200),
    Vc2Default(Vc2Fields::kKReferenceVd, 990),
    Vc2Default(Vc2Fields::kConstantTorqueKt, 1000),
    Vc2Default(Vc2Fields::kGMix_598, 10000),
    Vc2Default(Vc2Fields::kSpeedKp_600, 2000),
    Vc2Default(Vc2Fields::kSpeedKi_602, 100),
    Vc2Default(Vc2Fields::kGMix_604, 100),
    Vc2Default(Vc2Fields::kFluxKp, 1000),
    Vc2Default(Vc2Fields::kFluxKi, 500),
    Vc2Default(Vc2Fields::kFieldWeakeningKp, 1000),
    Vc2Default(Vc2Fields::kFieldWeakeningKi, 200),
    Vc2Default(Vc2Fields::kCurLimitKp, 1200),
    Vc2Default(Vc2Fields::kCurLimitKi, 100),
    {618, 2, 0},
    Vc2Default(Vc2Fields::kMotorFlag2, 1),
    Vc2Default(Vc2Fields::kTypeThermistor_622, 1),
    Vc2Default(Vc2Fields::kTypeThermistor_624, 1),
    Vc2Default(Vc2Fields::kTemperatureAlarmThreshold, 1300),
    Vc2Default(Vc2Fields::kTemperatureAlarmResistance, 1322),
    Vc2Default(Vc2Fields::kEncoderImpulsesSinCos_630, 2048),
    Vc2Default(Vc2Fields::kSinChannelOffsetADC, 0),
    Vc2Default(Vc2Fields::kCosChannelOffsetADC, 0),
    Vc2Default(Vc2Fields::kCurrentCovariance_644, 1000),
    Vc2Default(Vc2Fields::kFluxCovariance, 100),
    Vc2Default(Vc2Fields::kSpeedCovariance_648, 1000),
    Vc2Default(Vc2Fields::kCurrentNoise_650, 5000),
    Vc2Default(Vc2Fields::kPhaseResistor_652, 2000),
    Vc2Default(Vc2Fields::kMagnetizingCurrent, 200),
    Vc2Default(Vc2Fields::kMagnetizingInductance, 30000),
    Vc2Default(Vc2Fields::kLeakageInductance, 350000),
    Vc2Default(Vc2Fields::kRotorTimeConstant, 70000),
    Vc2Default(Vc2Fields::kPhaseResistor_804, 2000),
    Vc2Default(Vc2Fields::kInductanceLd, 300000),
    Vc2Default(Vc2Fields::kInductanceLq, 600000),
    Vc2Default(Vc2Fields::kMagnetFlow_816, 40000),
};

// Shared by the complete drive image and the motor block on its own, so it may not count on
// cleared memory and must keep its writes inside the motor block.
void SetMotor(uint8_t* img, uint8_t voltageClass) {
  // img is a whole-image view: offsets are image offsets.
  Vc2ApplyDefaults(img, kMotor);
  // Model 0 gets 60 whatever the class. For the other models class 0 gives 230 and classes 1 to 3
  // give 380.
  Put(img, Vc2Fields::kNominalVoltage.offset, 2, ModelBits() == 0 ? 60 : (voltageClass != 0 ? 380 : 230));
  // Clears bytes 248..519, ending just before offset 520. On a freshly cleared drive image this
  // changes nothing; on a motor block passed in by a caller it removes the previous contents.
  std::memset(img + 248, 0, 272);
  // The two gains are stored as floats, so they cannot be entries of the integer table kMotor.
  // Zero is not a usable default for them: Vc2RepairDriveData also turns 0.0 into 1.0 for the
  // floats it checks.
  Vc2PutImageFloat(img, Vc2Fields::kSinChannelGain.offset, 1.0f);
  Vc2PutImageFloat(img, Vc2Fields::kCosChannelGain.offset, 1.0f);
  // Clears bytes 840..857, again for the sake of a block that still holds old data.
  std::memset(img + 840, 0, 18);
}

// Master and slave space are equal and the ratio is 1 to 1. The repeated entries of the cam
// section are not listed here; SetCam writes them in a loop.
const Vc2FieldDefault kCam[] = {
    Vc2Default(Vc2Fields::kPhaseSync, 0),
    Vc2Default(Vc2Fields::kCorrecSync, 10000),
    Vc2Default(Vc2Fields::kStartEngagePhase, 0),
    Vc2Default(Vc2Fields::kStartRampPhase, 0),
    Vc2Default(Vc2Fields::kMasterSpace, 65536),
    Vc2Default(Vc2Fields::kSlaveSpace, 65536),
    Vc2Default(Vc2Fields::kPosition_3132, 65536),
    Vc2Default(Vc2Fields::kVelocity_3136, 500),
    Vc2Default(Vc2Fields::kAccelDecel_3140, 10000),
    Vc2Default(Vc2Fields::kPosition_3144, 65536),
    Vc2Default(Vc2Fields::kVelocity_3148, 500),
    Vc2Default(Vc2Fields::kAccelDecel_3152, 10000),
    Vc2Default(Vc2Fields::kDeceleration_3156, 10000),
    Vc2Default(Vc2Fields::kDeceleration_3160, 10000),
    Vc2Default(Vc2Fields::kEngagementType_3168, 0),
    Vc2Default(Vc2Fields::kDisengType_3170, 2),
    Vc2Default(Vc2Fields::kDisengType_3172, 0),
    Vc2Default(Vc2Fields::kNumerator, 1),
    Vc2Default(Vc2Fields::kDenominator, 1),
    Vc2Default(Vc2Fields::kModeCam, 0xFF),
};

// Works on image offsets and is reached only from Vc2SetDefaultDriveData, after the image has been
// cleared.
void SetCam(uint8_t* img) {
  Vc2ApplyDefaults(img, kCam);
  // Eight entries spread over three adjoining areas: pairs of 32-bit values in 3180..3243, words
  // of value 1 in 3244..3259 and words of value 64 in 3260..3275. For n = 7 the pair lies at 3236
  // and 3240, just before the first word area, so a larger count would make the areas overlap.
  for (unsigned n = 0; n < 8; ++n) {
    Put(img, 3180 + 8 * n, 4, 10000);
    Put(img, 3184 + 8 * n, 4, 10000);
    Put(img, 3244 + 2 * n, 2, 1);
    Put(img, 3260 + 2 * n, 2, 64);
  }
}

// The radius and ratio defaults (200, 700, 150, 1, 1) appear again as literals at the end of
// Vc2RepairDriveData and have to be kept equal to these.
const Vc2FieldDefault kMachines[] = {
    Vc2Default(Vc2Fields::kMaximumAnalogSpeed_5386, 3000),
    Vc2Default(Vc2Fields::kSpeedOffset_5388, 0),
    Vc2Default(Vc2Fields::kMaximumPressure_5390, 180),
    Vc2Default(Vc2Fields::kPressureOffset, 30),
    Vc2Default(Vc2Fields::kMaximumMeasuredPressure_5394, 400),
    Vc2Default(Vc2Fields::kOffsetMeasuredPressure_5396, 0),
    Vc2Default(Vc2Fields::kFSPressureOut, 180),
    Vc2Default(Vc2Fields::kFSSpeedOut, 3000),
    Vc2Default(Vc2Fields::kMaxPressureError, 20),
    Vc2Default(Vc2Fields::kMaxTimeError, 200),
    Vc2Default(Vc2Fields::kMaximumPressure_5406, 250),
    Vc2Default(Vc2Fields::kTimePressureMax, 300),
    Vc2Default(Vc2Fields::kMinimumPressure, 8),
    Vc2Default(Vc2Fields::kTimePressureMin, 5),
    Vc2Default(Vc2Fields::kAcceleration_5414, 6000),
    Vc2Default(Vc2Fields::kDeceleration_5416, 6000),
    Vc2Default(Vc2Fields::kGainKp, 450),
    Vc2Default(Vc2Fields::kGainKi, 5),
    Vc2Default(Vc2Fields::kGainKd, 0),
    Vc2Default(Vc2Fields::kExponentOfKp, 9),
    Vc2Default(Vc2Fields::kExponentOfKi, 5),
    Vc2Default(Vc2Fields::kExponentOfKd, 4),
    Vc2Default(Vc2Fields::kRoundingTime_5430, 50),
    Vc2Default(Vc2Fields::kMinimumSpeed_5432, -50),
    Vc2Default(Vc2Fields::kPressureThreshold, 120),
    Vc2Default(Vc2Fields::kPressureHysteresis, 20),
    Vc2Default(Vc2Fields::kSpeedThreshold_5438, 2500),
    Vc2Default(Vc2Fields::kAccelDecel_5440, 1000),
    Vc2Default(Vc2Fields::kAcceleration_5442, 4500),
    Vc2Default(Vc2Fields::kDeceleration_5444, 60000),
    Vc2Default(Vc2Fields::kSpeedReference_5446, 0),
    Vc2Default(Vc2Fields::kPressureReference, 0),
    Vc2Default(Vc2Fields::kServoPressManagement, 0),
    Vc2Default(Vc2Fields::kUpperPressure, 100),
    Vc2Default(Vc2Fields::kLowerPressure, 50),
    Vc2Default(Vc2Fields::kPressureRange, 50),
    Vc2Default(Vc2Fields::kShutdownTime, 0),
    Vc2Default(Vc2Fields::kServoCylinderFlags, 0),
    Vc2Default(Vc2Fields::kMaxPressureReference, 100),
    Vc2Default(Vc2Fields::kPosManagement_5732, 0),
    Vc2Default(Vc2Fields::kResistor, 500),
    Vc2Default(Vc2Fields::kSwitchingTime, 200),
    Vc2Default(Vc2Fields::kMaximumMeasuredPressure_5738, 400),
    Vc2Default(Vc2Fields::kOffsetMeasuredPressure_5740, 0),
    Vc2Default(Vc2Fields::kPressKp, 500),
    Vc2Default(Vc2Fields::kPressKi, 100),
    {5746, 2, 0},
    Vc2Default(Vc2Fields::kWinderFlags, 0),
    Vc2Default(Vc2Fields::kMode, 0),
    Vc2Default(Vc2Fields::kMaximumSpeed_5776, 1000),
    Vc2Default(Vc2Fields::kSpeedOffset_5778, 0),
    Vc2Default(Vc2Fields::kVelocity_5780, 0),
    Vc2Default(Vc2Fields::kAcceleration_5782, 100),
    Vc2Default(Vc2Fields::kDeceleration_5784, 100),
    Vc2Default(Vc2Fields::kReferenceDancer, 100),
    Vc2Default(Vc2Fields::kLineEncoderRadius, 200),
    Vc2Default(Vc2Fields::kMaximumRadius, 700),
    Vc2Default(Vc2Fields::kMinimumRadius, 150),
    Vc2Default(Vc2Fields::kNumeratorRatio_5794, 1),
    Vc2Default(Vc2Fields::kDenominatorRatio_5796, 1),
    Vc2Default(Vc2Fields::kRadiusEstimateFilter, 5),
    Vc2Default(Vc2Fields::kWinderPosVariation_5800, 524288),
    Vc2Default(Vc2Fields::kMaxPosition_5804, 65536),
    Vc2Default(Vc2Fields::kPositionVariation_5808, 16384),
    Vc2Default(Vc2Fields::kVelocity_5816, 10),
    Vc2Default(Vc2Fields::kRamp_5818, 1000),
    Vc2Default(Vc2Fields::kVelocityError_5820, 100),
    Vc2Default(Vc2Fields::kTimeVelError_5822, 200),
    Vc2Default(Vc2Fields::kDeceleration_5824, 10000),
    Vc2Default(Vc2Fields::kRoundingTime_5826, 100),
    Vc2Default(Vc2Fields::kSpeedReference_5828, 500),
    Vc2Default(Vc2Fields::kRamp_5830, 1000),
    Vc2Default(Vc2Fields::kThresholdDancer, 900),
    Vc2Default(Vc2Fields::kDancerThresholdTime, 1500),
    Vc2Default(Vc2Fields::kStoppingDistance, 3000),
    Vc2Default(Vc2Fields::kDeceleration_5842, 10000),
    Vc2Default(Vc2Fields::kCurrentLimitRef0, 100),
    Vc2Default(Vc2Fields::kRamp_5846, 1000),

    Vc2Default(Vc2Fields::kPosition_5832, 65536),
    Vc2Default(Vc2Fields::kMinPosition_5848, 0),
    Vc2Default(Vc2Fields::kSpeedReference_5852, 500),
};
// Applied as the last step of SetMachines, after the EIP map defaults, so these values win at any
// offset written by both.
const Vc2FieldDefault kWireGuide[] = {
    Vc2Default(Vc2Fields::kReferenceDistance, 10000),
    Vc2Default(Vc2Fields::kWireGuideSpeed, 200),
    Vc2Default(Vc2Fields::kMaxPosition_6002, 200),
    Vc2Default(Vc2Fields::kMinPosition_6004, 0),
    Vc2Default(Vc2Fields::kSizeReduction, 0),
    Vc2Default(Vc2Fields::kTaperingFactor, 0),
    Vc2Default(Vc2Fields::kMmRevConversion, 500),
    Vc2Default(Vc2Fields::kTimeT1, 100),
    Vc2Default(Vc2Fields::kTimeT2, 100),
    Vc2Default(Vc2Fields::kDeltaT1Rand, 10),
    Vc2Default(Vc2Fields::kAmplitude, 10),
    Vc2Default(Vc2Fields::kBeatsN1, 10),
    Vc2Default(Vc2Fields::kBeatsN2, 10),
    Vc2Default(Vc2Fields::kRandomVariation, 0),
};

void SetMachines(uint8_t* img) {
  Vc2ApplyDefaults(img, kTension);
  // Written by the float writer because the default tables carry integers.
  Vc2PutImageFloat(img, Vc2Fields::kMaxAdcTractionReference.offset, 100.0f);
  Vc2ApplyDefaults(img, kMachines);
  Vc2SetDefaultEipMap(img);
  Vc2ApplyDefaults(img, kWireGuide);
}

}  // namespace

uint8_t Vc2ConnectedVoltageClass() {
  // The live image is shared, so the byte is read under its lock. ImageLock is a plain std::mutex,
  // which one thread may not lock twice: a caller must not hold it already.
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  // Reverses the packing done by Vc2SetDefaultDriveData. Class 1 is stored there as 0x02 and
  // becomes 0x0B with the fixed bits; (0x0B >> 1) & 3 gives 1 again.
  return static_cast<uint8_t>((_VC2.DriveImage[0][Vc2Fields::kSizeOptions.offset] >> 1) & 3);
}

// Taken from the frame state rather than from the live image, so no image lock is involved.
uint8_t Vc2ConnectedSizeCode() { return Vc2FrameState.DriveSizeCode; }

void Vc2SetDefaultMotorData(uint8_t* block, uint8_t voltageClass) {
  // The builders work in image offsets: run them on a whole image around
  // the block.
  std::vector<uint8_t> img(kDriveImageSize);
  // The caller's block is copied in first, so bytes that SetMotor does not write come back
  // unchanged instead of as zeros from the scratch image.
  std::memcpy(img.data() + kVc2MotorBlockOffset, block, kVc2MotorBlockSize);
  SetMotor(img.data(), voltageClass);
  // Only the 1084 motor bytes go back; the rest of the scratch image is dropped.
  std::memcpy(block, img.data() + kVc2MotorBlockOffset, kVc2MotorBlockSize);
}

// Needs a buffer of kDriveImageSize bytes, whose old contents are lost. The result depends on more
// than the arguments: the current model selects tables and voltages, and the connected drive
// supplies the PWM frequency and I2t time. The order of the steps matters where a later one reads
// or adds to what an earlier one wrote.
void Vc2SetDefaultDriveData(uint8_t* img, uint8_t sizeCode, uint8_t voltageClass) {
  // The tables name only part of the image; the rest relies on this clear to be 0.
  std::memset(img, 0, kDriveImageSize);
  img[Vc2Fields::kDriveSize.offset] = sizeCode;
  // The class occupies bits 1 and 2, so class 3 is stored as 0x06. The remaining bits of this byte
  // are added further down.
  img[Vc2Fields::kSizeOptions.offset] = static_cast<uint8_t>((voltageClass & 3) << 1);
  // The drive loader takes a 0 in byte 2 as data that name no version, so default data carry the
  // version from the start.
  img[2] = kVc2DataVersionMajor;
  img[3] = kVc2DataVersionMinor;
  img[4] = 0;
  Vc2ApplyDefaults(img, kLimits);
  // Follows the sizeCode argument and becomes 0 when the current model's table has no such row.
  Put(img, Vc2Fields::kOverTemperatureAlarm.offset, 2, OverTemperature(sizeCode, voltageClass));
  // Over and under voltage thresholds with their hystereses.
  struct Thresholds {
    // The initialisers below are positional, so the order of these members must not change without
    // them.
    uint16_t MaxOver, OverHyst, MaxUnder, UnderHyst;
  };
  // Model 0 ignores the class and uses 80 and 15 as its over and under voltage thresholds. Other
  // models use 410 and 225 for class 0, and 825 and 450 for classes 1 to 3.
  const Thresholds th = ModelBits() == 0 ? Thresholds{80, 5, 15, 5}
                        : voltageClass == 0 ? Thresholds{410, 10, 225, 10}
                                            : Thresholds{825, 10, 450, 10};
  // Built on each call, unlike the constant tables above, because its values have only just been
  // chosen.
  const Vc2FieldDefault voltage[] = {
      Vc2Default(Vc2Fields::kMaxOverVoltage, th.MaxOver),
      Vc2Default(Vc2Fields::kOverVoltageHysteresis, th.OverHyst),
      Vc2Default(Vc2Fields::kMaxUnderVoltage, th.MaxUnder),
      Vc2Default(Vc2Fields::kUnderVoltageHysteresis, th.UnderHyst),
  };
  Vc2ApplyDefaults(img, voltage);
  // OR instead of assignment, so that the voltage class in bits 1 and 2 is kept: class 1 turns
  // from 0x02 into 0x0B.
  img[Vc2Fields::kSizeOptions.offset] |= 0x09;
  // Must run before the CANopen defaults below, which take the node id from the image.
  Vc2ApplyDefaults(img, kComm);
  SetMotor(img, voltageClass);
  // Seven bytes include the terminating zero. Offset 1280 is the first byte after the motor block
  // (196 + 1084), so SetMotor does not touch the name.
  std::memcpy(img + 1280, "Axis 1", 7);
  Vc2ApplyDefaults(img, kAxis);
  // The class alone decides here. For models other than 0 the value stays below the over-voltage
  // threshold of the same class: 390 against 410, and 790 against 825.
  Put(img, Vc2Fields::kMaxBrakingVoltage.offset, 2, voltageClass != 0 ? 790 : 390);
  Put(img, Vc2Fields::kBrakingVoltageHysteresis.offset, 2, voltageClass != 0 ? 50 : 30);
  // Seven consecutive words, at 1490 to 1502.
  for (unsigned i = 0; i < 7; ++i) Put(img, 1490 + 2 * i, 2, 1);
  Vc2ApplyDefaults(img, kSpeedHoming);
  Vc2ApplyDefaults(img, kPositioning);
  // 64 records of 20 bytes each, four 32-bit values followed by two words. The first starts at
  // 1800, the last at 1800 + 20 * 63 = 3060, so the area ends at byte 3079.
  for (unsigned n = 0; n < 64; ++n) {
    const uint32_t o = 1800 + 20 * n;
    Dwords(img, o, {0, 1000, 10000, 10000});
    Words(img, o + 16, {0, 0});
  }
  // Position flag 2 is set last.
  Put(img, 1782, 2, 0x20);
  SetCam(img);
  SetMachines(img);
  // The fieldbus sections; the CANopen objects follow the node id set above.
  SetDefaultMdbCtrlOptions(img);
  // The id is read back from the image, so a changed default in kComm reaches the CANopen objects
  // without a second constant.
  SetDefaultCanOpenImage(img, img[Vc2Fields::kCANopenNodeID.offset]);
  SetDefaultCiA402Image(img);
  PrfNetSectionDefaults(img);
  SetDefaultPrfDrvSensorFormat(img);
  // PWM frequency and I2t time follow the live drive's size.
  const uint8_t shown = Vc2ConnectedSizeCode();
  // The row is that of the connected drive, not of the sizeCode argument. With sizeCode 3 and a
  // connected drive of size 5, the over-temperature alarm comes from row 3 but these two fields
  // from row 5. Without such a row both become 0.
  Put(img, Vc2Fields::kFrequencyPWM.offset, 2, SizeRowWord(shown, 12));
  Put(img, Vc2Fields::kI2tTimeDrive.offset, 2, SizeRowWord(shown, 14));
}

namespace {
void RepairThermistor(uint8_t* img) {
  // One missing word is enough to reset all four, so the two thermistor types at 622 and 624 are
  // overwritten as well, even when the file had set them. That keeps types, threshold and
  // resistance a matching set, equal to the kMotor defaults.
  if (byteorder::Le16(img + 626) == 0 || byteorder::Le16(img + 628) == 0) Words(img, 622, {1, 1, 1300, 1322});
}
}  // namespace

// A motor file gets only the thermistor repair; the other motor fields checked by
// Vc2RepairDriveData stay as they were read. The scratch image lets RepairThermistor use the same
// image offsets for both file kinds.
void Vc2RepairMotorData(uint8_t* block) {
  std::vector<uint8_t> img(kDriveImageSize);
  std::memcpy(img.data() + kVc2MotorBlockOffset, block, kVc2MotorBlockSize);
  RepairThermistor(img.data());
  std::memcpy(block, img.data() + kVc2MotorBlockOffset, kVc2MotorBlockSize);
}

// Zero is read as "not carried by the file", so a listed field cannot keep a stored 0. Non-zero
// values pass unchanged, apart from the current limit cap and fields that are reset as a group.
// The replacement values are literals and have to follow changes in the default tables.
void Vc2RepairDriveData(uint8_t* img) {
  // The readers look at the image at the moment of the call, so later checks see what earlier
  // repairs wrote.
  auto u16 = [&](uint32_t o) { return byteorder::Le16(img + o); };
  auto u32 = [&](uint32_t o) { return byteorder::Le32(img + o); };
  auto zero16 = [&](uint32_t o, uint16_t v) {
    if (u16(o) == 0) Put(img, o, 2, v);
  };
  auto zero32 = [&](uint32_t o, uint32_t v) {
    if (u32(o) == 0) Put(img, o, 4, v);
  };
  // A control source other than 0 sets bit 3 of the fieldbus flags. The other flags are kept, and
  // a source of 0 does not clear the bit.
  if (u16(Vc2Fields::kControlSource.offset) != 0) img[Vc2Fields::kFieldbusFlags.offset] |= 0x08;
  RepairThermistor(img);
  // Only fields with a non-zero default belong in this list. Offset 570, for example, is left out
  // because 0 is its regular default in kMotor.
  const struct { uint16_t Off; uint16_t Value; } words[] = {
      {548, 530}, {550, 850}, {554, 100}, {556, 200}, {558, 400}, {560, 600}, {598, 10000}, {572, 250},
      {574, 500}, {576, 750}, {578, 1000}, {582, 250}, {584, 500}, {586, 750}, {588, 1000}, {606, 1000},
      {608, 500}, {610, 1000}, {612, 200}, {614, 1200}, {616, 100}, {630, 2048}, {590, 1000}, {592, 200},
      {552, 850}, {594, 990}, {600, 2000}, {602, 100}, {644, 1000}, {646, 100}, {648, 1000}, {650, 5000},
      {604, 100},
  };
  for (const auto& w : words) zero16(w.Off, w.Value);
  // The bytes are copied into a float because img + o need not be aligned for one. The comparison
  // also catches negative zero.
  for (uint32_t o : {636u, 640u}) {
    float f;
    std::memcpy(&f, img + o, 4);
    if (f == 0.0f) Vc2PutImageFloat(img, o, 1.0f);
  }
  // These need the 32-bit test: a value such as 65536 has a zero low word and would be taken for
  // missing by zero16.
  const struct { uint16_t Off; uint32_t Value; } dwords[] = {
      {652, 2000}, {656, 200}, {660, 30000}, {664, 350000}, {668, 70000},
      {804, 2000}, {808, 300000}, {812, 600000}, {816, 40000},
  };
  for (const auto& d : dwords) zero32(d.Off, d.Value);
  // A sensor range that starts and ends at 0 counts as missing. Its end value and the value at
  // 1532 are then set together, replacing whatever 1532 held. If only one end is 0, the range is
  // kept, since 0 is a normal start value.
  if (u16(1528) == 0 && u16(1526) == 0) {
    Put(img, 1528, 2, 2047);
    Put(img, 1532, 4, 20000);
  }
  // Still needed after the block above, for files that carry the sensor range but a 0 at 1532.
  zero32(1532, 20000);
  zero16(1536, 500);
  zero16(1538, 500);
  zero16(1530, 200);
  const uint16_t maxCur = u16(Vc2Fields::kMaximumCurrentLimit.offset);
  // The only check here with an upper bound: 0 and 1500 both become 1000, while 800 stays.
  if (maxCur == 0 || maxCur > 1000) Put(img, Vc2Fields::kMaximumCurrentLimit.offset, 2, 1000);
  // The pair counts as missing only when both values are 0, and is then replaced as a whole by 1
  // and 1.
  if (u32(3084) == 0 && u32(3088) == 0) Dwords(img, 3084, {1, 1});
  zero32(1604, 1000);
  zero16(3100, 2048);
  zero16(3096, 17);
  zero32(3092, 10);
  // The radii and the ratio are repaired one by one, so a file that carries only some of them
  // keeps those and gets the kMachines defaults for the rest.
  zero16(5788, 200);
  zero16(5790, 700);
  zero16(5792, 150);
  zero16(5794, 1);
  zero16(5796, 1);
}

// Default data of the AFE line: the whole default image against the
// defaults the AFE documents, the voltage classes, the CANopen section for
// a node id, the identity objects, the size table and the data version.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "afe/model/AfeDefaultData.h"
#include "afe/model/AfeIdentity.h"
#include "afe/model/AfeSizeTable.h"
#include "core/AfeLiveValues.h"
#include "core/ByteOrder.h"
#include "core/DevEds.h"
#include "core/Globvar.h"
#include "dict/AfeFields.h"
#include "tests/support/MarkedImage.h"

using namespace AfeFields;

namespace {

// Checks the default data of the AFE by writing it and comparing it with figures held in the tests
// themselves. DefaultImage lists the expected non-zero values, and the first test spreads them
// over a zeroed buffer and compares it byte by byte with what AfeSetDefaultDriveData wrote into
// img. The tests after it read single fields back for chosen voltage classes, size codes and node
// ids. The default setter also writes to the global _AFE.Live, which the identity test reads
// through Live32. The last tests look at the size table, its sorted copy and the stamped data
// version.
class AfeDefaultDataTest : public ::testing::Test, protected MarkedImage {
 protected:
  void SetUp() override { GlobvarInit(); }
  void TearDown() override { GlobvarDone(); }
  // Reads four bytes with the lowest first, so 80 00 00 00 gives 0x80. The offset counts bytes,
  // and off + 3 must still lie inside Live.Bytes.
  static uint32_t Live32(uint32_t off) { return byteorder::Le32(_AFE.Live.Bytes + off); }
};

using Value = PlacedValue;
// Offset and width come from the dictionary field, so an expected value moves along when the
// dictionary places the field elsewhere.
Value At(const DictImageField& f, uint32_t v) { return {f.offset, f.size, v}; }
// For a part of a field: plus counts bytes from the field's start, and width replaces the field's
// own size. At(kActualValue_3372, 2, 2, 0x006D) is thus the second 16-bit word of that field.
Value At(const DictImageField& f, uint32_t plus, unsigned width, uint32_t v) { return {f.offset + plus, width, v}; }

// The non-zero values of a default image for a size code and voltage class;
// the size-dependent ones are passed in, everything else is the same for
// every AFE.
std::vector<Value> DefaultImage(uint8_t size, uint8_t cls, uint16_t pwm, uint16_t tMax) {
  // Two bits of the class decide, so class 4 counts as class 0 and class 5 as class 1.
  const bool high = (cls & 3) != 0;
  // A byte that no entry covers is expected to be zero, so a new non-zero default needs an entry
  // here. Numbers are stored lowest byte first: 0x20656641 lands as 41 66 65 20, the text "Afe ".
  // For the same reason the four address bytes 10, 1, 168, 192 at rising offsets form 0xC0A8010A,
  // the number expected at kAfeIpAddressAt.
  std::vector<Value> v = {
      At(kCurrentSize, size),
      {kDataVersion.offset, 1, 4},
      {kDataVersion.offset + 1, 1, 39},
      At(kHighCurrent, 1000),
      At(kLowCurrent, 500),
      At(kHighCurrentTime, 1),
      At(kLowCurrentTime, 8),
      At(kI2tFrequencyLimit, 20),
      At(kMaxOverVoltage, high ? 825 : 410),
      At(kOverVoltageHysteresis, 10),
      At(kMaxUnderVoltage, high ? 450 : 225),
      At(kUnderVoltageHysteresis, 10),
      At(kI2tTime_46, 10),
      At(kOverTemperatureAlarm, tMax),
      At(kTemperatureEnablesFan, 600),
      At(kTemperatureFanHysteresis, 100),
      At(kFrequencyPWM, pwm),
      At(kVoltageSize, 1 + 2 * (cls & 3)),
      At(kDCHalfDeltaThreshold, 50),
      // Fieldbus settings.
      {kFieldbusFlags.offset, 1, 0x20},
      At(kAddress_96, 1),
      At(kParityBit, 1),
      At(kBitRate_100, 4),
      At(kTimeout_102, 100),
      At(kNodeID, 1),
      At(kTimeout_108, 100),
      At(kConfigStationAlias, 1),
      At(kAddress_114, 3),
      At(kIPAddress_116, 0, 1, 10),
      At(kIPAddress_116, 1, 1, 1),
      At(kIPAddress_116, 2, 1, 168),
      At(kIPAddress_116, 3, 1, 192),
      {kAfeIpAddressAt, 4, 0xC0A8010A},
      {kAfeSubnetMaskAt, 4, 0xFFFFFF00},
      {kAfeGatewayAt, 4, 0xC0A80101},
      // Digital input set-up.
      At(kInputIN0, 1),
      At(kInputIN1, 3),
      At(kInputsPolarity, 0xFFFF),
      // AFE parameters.
      {kName_212.offset, 4, 0x20656641},  // "Afe "
      {kName_212.offset + 4, 1, '1'},
      At(kAlarmFlags, 0x072A),
      At(kDCBusKp, 1200),
      At(kDCBusKi, 200),
      At(kCurrentKp, 1200),
      At(kCurrentKi, 200),
      At(kKpGridPhase, 1000),
      At(kKiGridPhase, 10),
      At(kKpControlPhase, 800),
      At(kKiControlPhase, 100),
      At(kDCReferenceVoltage, 650),
      At(kSetGridVoltage, 400),
      At(kMaximumVoltage, 1100),
      At(kMinimumVoltage, 850),
      At(kMaxVoltageImbalance, 10),
      At(kGridFrequency_258, 500),
      At(kMaxFrequency, 515),
      At(kMinFrequency, 475),
      At(kFRTTime, 150),
      At(kNominalCurrent, 100),
      At(kCurrentLimit, 2000),
      At(kSettingOut1, 1),
      At(kSettingOut2, 1),
      At(kSettingOut3, 1),
      At(kSettingOut4, 1),
      At(kSettingOut5, 1),
      At(kSettingOut6, 1),
      At(kI2tTime_312, 120),
      At(kVoltageRamp, 100),
      At(kInputPolarity, 0xFFFF),
      At(kBrakingResistor, 100),
      At(kRatedPowerOfBrakingResistor, 90),
      At(kBrakingResistorOverloadTime, 1),
      At(kMaxBrakingResistanceVoltage, high ? 790 : 380),
      At(kBrakingResistorVoltageHysteresis, high ? 50 : 30),
      At(kFrequency1, 1500),
      At(kGain1, 1000),
      At(kFrequency2, 2000),
      At(kGain2, 1000),
      At(kFrequency3, 3000),
      At(kGain3, 1000),
      At(kFrequency4, 3500),
      At(kGain4, 1000),
      // CANopen and EtherCAT section, node id 1.
      At(kCOBIDEmergency, 0x81),
      At(kCobIDSDOClient, 0x601),
      At(kCobIDSDOServer, 0x581),
      At(kCobID_2272, 0x201),
      At(kCobID_2280, 0x301),
      At(kCobID_2288, 0x401),
      At(kCobID_2296, 0x501),
      At(kPDOMappingEntry1_2304, 0x21000010),
      At(k1stReceivePDOMapping, 1),
      At(kCobID_2448, 0x181),
      At(kCobID_2460, 0x281),
      At(kCobID_2472, 0x381),
      At(kCobID_2484, 0x481),
      At(kPDOMappingEntry1_2496, 0x21010010),
      At(kPDOMappingEntry2_2500, 0x21090010),
      At(kPDOMappingEntry3_2504, 0x10010008),
      At(k1stTransmitPDOMapping, 3),
      At(kSyncManagerType1, 1),
      At(kSyncManagerType2, 2),
      At(kSyncManagerType3, 3),
      At(kSyncManagerType4, 4),
      At(kAssignedRPDO1, 0x1600),
      At(kSyncManager2PDOAssignment, 1),
      At(kAssignedTPDO1, 0x1A00),
      At(kSyncManager3PDOAssignment, 1),
      At(kCycleTime_2668, 1000000),
      At(kSynchTypesSupported_2672, 7),
      At(kMinimumCycleTime_2676, 500000),
      At(kCalcAndCopyTime_2680, 100000),
      At(kDelayTime_2684, 20000),
      {kAfeSm2SyncWordsAt, 4, 1000000},
      At(kCycleTime_2700, 1000000),
      At(kSynchTypesSupported_2704, 7),
      At(kMinimumCycleTime_2708, 500000),
      At(kCalcAndCopyTime_2712, 100000),
      At(kDelayTime_2716, 20000),
      {kAfeSm2SyncWordsAt + (kSynchronizationType_2696.offset - kSynchronizationType_2664.offset), 4, 1000000},
      // Profinet and EtherNet/IP process data.
      {kDeviceName_3292.offset, 4, 0x31656641},  // "Afe1"
      At(kReferences_3324, 0x0064),
      At(kActualValue_3372, 0x0065),
      At(kActualValue_3372, 2, 2, 0x006D),
      At(kReferencesNumber_3420, 1),
      At(kNumberActualValue_3422, 2),
      {kAfeProfinetWord3424, 2, 5},
      At(kReferences_3536, 0x6464),
      At(kActualValue_3584, 0x6465),
      At(kActualValue_3584, 2, 2, 0x646D),
      At(kReferencesNumber_3632, 1),
      At(kNumberActualValue_3634, 2),
  };
  return v;
}

// Comparing whole images also catches a default written to the wrong place, which a check of
// single fields would miss.
TEST_F(AfeDefaultDataTest, DefaultImageHoldsTheDocumentedValuesAndNothingElse) {
  // The PWM frequency and temperature threshold are written out here instead of being read from
  // AfeSizeTable, so a wrong table row cannot confirm itself.
  struct Case {
    uint8_t size, cls;
    uint16_t pwm, tMax;
  } cases[] = {{0, 0, 100, 700}, {11, 1, 25, 850}, {5, 3, 100, 750}};
  // img is not cleared between the cases, so the setter has to write the zero bytes too. A value
  // left over from the case before would show up as a difference.
  for (const Case& c : cases) {
    std::vector<uint8_t> want(kDriveImageSize, 0);
    // Splits each value into its bytes, lowest first. With width 2, 0x006D becomes 6D at the
    // offset and 00 after it.
    for (const Value& v : DefaultImage(c.size, c.cls, c.pwm, c.tMax))
      for (unsigned i = 0; i < v.Width; ++i) want[v.Offset + i] = static_cast<uint8_t>(v.Value >> (8 * i));
    AfeSetDefaultDriveData(img.data(), c.size, c.cls);
    // ASSERT ends the test at the first differing byte, so one shifted field does not print
    // thousands of failures. The remaining cases are then not run.
    for (uint32_t o = 0; o < kDriveImageSize; ++o)
      ASSERT_EQ(img[o], want[o]) << "size " << int(c.size) << " class " << int(c.cls) << ": byte " << o;
  }
}

TEST_F(AfeDefaultDataTest, VoltageClassChoosesTheThresholds) {
  // Classes 4 and 5 have to repeat the rows of 0 and 1, which shows that the higher bits of the
  // class are ignored. word56 follows 1 + 2 * (class & 3): class 2 gives 5, and class 5 gives 3
  // again.
  struct Case {
    uint8_t cls;
    uint16_t over, under, brake, brakeHyst, word56;
  } cases[] = {{0, 410, 225, 380, 30, 1}, {1, 825, 450, 790, 50, 3}, {2, 825, 450, 790, 50, 5},
               {3, 825, 450, 790, 50, 7}, {4, 410, 225, 380, 30, 1}, {5, 825, 450, 790, 50, 3}};
  // The size code stays 0 throughout, so differences between the rows come from the class alone.
  for (const Case& c : cases) {
    AfeSetDefaultDriveData(img.data(), 0, c.cls);
    EXPECT_EQ(U(kMaxOverVoltage.offset, 2), c.over) << int(c.cls);
    EXPECT_EQ(U(kMaxUnderVoltage.offset, 2), c.under) << int(c.cls);
    EXPECT_EQ(U(kMaxBrakingResistanceVoltage.offset, 2), c.brake) << int(c.cls);
    EXPECT_EQ(U(kBrakingResistorVoltageHysteresis.offset, 2), c.brakeHyst) << int(c.cls);
    EXPECT_EQ(U(kVoltageSize.offset, 2), c.word56) << int(c.cls);
  }
}

TEST_F(AfeDefaultDataTest, SizeCodeOutsideTheTableKeepsTheClassDefaults) {
  // Codes 12 and 255 have no table row and fall back to a PWM of 100 and a threshold of 700 for
  // class 0 or 750 for the others. Codes 9 and 10 do have rows, and their 850 with a PWM of 50 or
  // 40 shows the table taking over from those class defaults.
  struct Case {
    uint8_t size, cls;
    uint16_t tMax, pwm;
  } cases[] = {{12, 0, 700, 100}, {12, 1, 750, 100}, {255, 3, 750, 100}, {9, 0, 850, 50}, {10, 2, 850, 40}};
  for (const Case& c : cases) {
    AfeSetDefaultDriveData(img.data(), c.size, c.cls);
    // The code is stored as given, even without a table row: 255 is neither clamped nor replaced
    // by a valid size.
    EXPECT_EQ(img[kCurrentSize.offset], c.size);
    EXPECT_EQ(U(kOverTemperatureAlarm.offset, 2), c.tMax) << int(c.size) << "/" << int(c.cls);
    EXPECT_EQ(U(kFrequencyPWM.offset, 2), c.pwm) << int(c.size) << "/" << int(c.cls);
    // The table rows and the fallback both give 10 here, so this value does not tell which of the
    // two was used.
    EXPECT_EQ(U(kI2tTime_46.offset, 2), 10u) << int(c.size) << "/" << int(c.cls);
  }
}

TEST_F(AfeDefaultDataTest, CanOpenSectionFollowsTheNodeIdAndStaysInItsBytes) {
  // Each identifier is a fixed base plus the node id. For node 127, which is 0x7F and the highest
  // CANopen node id, 0x80 gives 0xFF and 0x600 gives 0x67F. The bases of neighbouring PDOs lie
  // 0x100 apart, so the receive PDOs run from 0x27F to 0x57F.
  struct Case {
    uint8_t node;
    uint32_t emcy, sdoClient, sdoServer, rpdo[4], tpdo[4];
  } cases[] = {
      {1, 0x81, 0x601, 0x581, {0x201, 0x301, 0x401, 0x501}, {0x181, 0x281, 0x381, 0x481}},
      {127, 0xFF, 0x67F, 0x5FF, {0x27F, 0x37F, 0x47F, 0x57F}, {0x1FF, 0x2FF, 0x3FF, 0x4FF}},
  };
  // The fields stand in PDO order, because index k also picks the expected identifier from the
  // case.
  const DictImageField rpdo[4] = {kCobID_2272, kCobID_2280, kCobID_2288, kCobID_2296};
  const DictImageField tpdo[4] = {kCobID_2448, kCobID_2460, kCobID_2472, kCobID_2484};
  const DictImageField rpdoCounts[4] = {k1stReceivePDOMapping, k2ndReceivePDOMapping, k3rdReceivePDOMapping,
                                        k4rdReceivePDOMapping};
  for (const Case& c : cases) {
    // Refilled for each case so that bytes the writer leaves alone can be told from zeros it
    // wrote, and so that results of the first node id cannot satisfy the second.
    std::fill(img.begin(), img.end(), 0xEE);
    AfeSetDefaultCanOpenImage(img.data(), c.node);
    EXPECT_EQ(U(kCOBIDEmergency.offset, 4), c.emcy);
    EXPECT_EQ(U(kCobIDSDOClient.offset, 4), c.sdoClient);
    EXPECT_EQ(U(kCobIDSDOServer.offset, 4), c.sdoServer);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(U(rpdo[k].offset, 4), c.rpdo[k]) << k;
      EXPECT_EQ(U(tpdo[k].offset, 4), c.tpdo[k]) << k;
      // Just the first receive PDO has a mapped entry by default. The other counts must be written
      // as 0, since the fill would otherwise leave 0xEE there.
      EXPECT_EQ(img[rpdoCounts[k].offset], k == 0 ? 1 : 0) << k;
    }
    // The error history and its count are cleared.
    for (uint32_t o = kStoredError1.offset; o <= kPreDefinedErrorField.offset; ++o) ASSERT_EQ(img[o], 0) << o;
    // Sync manager 3 repeats sync manager 2.
    EXPECT_TRUE(std::equal(img.begin() + kSynchronizationType_2664.offset,
                           img.begin() + kSynchronizationType_2696.offset,
                           img.begin() + kSynchronizationType_2696.offset));
    // Nothing outside the section.
    EXPECT_EQ(img[kErrorRegister.offset - 1], 0xEE);
    // Guard byte behind the section. The writer may go past the start of this delay field, but has
    // to stop before the twelfth byte after it.
    EXPECT_EQ(img[kDelayTime_2716.offset + 12], 0xEE);
  }
}

TEST_F(AfeDefaultDataTest, IdentityObjectsAreSetAndTheReceivedCopiesLeftToTheLink) {
  // The pattern separates a field set to zero from one never written: the device type must read 0
  // afterwards, while an untouched field still reads 0x55555555.
  std::memset(_AFE.Live.Bytes, 0x55, sizeof(_AFE.Live.Bytes));
  // The identity objects change as a side effect. Even a caller that fills a private image buffer
  // overwrites these fields in the global _AFE.Live.
  AfeSetDefaultDriveData(img.data(), 0, 0);
  EXPECT_EQ(Live32(kDeviceType_Live768.offset), 0u);
  // 0x80 is the usual CANopen identifier of the SYNC message and does not depend on the node id.
  EXPECT_EQ(Live32(kCobIDSync.offset), 0x80u);
  EXPECT_EQ(Live32(kVendorID_Live776.offset), kEdsVendorId);
  EXPECT_EQ(Live32(kProductCode_Live780.offset), 0xAFEC0490u);
  EXPECT_EQ(Live32(kRevisionNumber_Live784.offset), 0u);
  EXPECT_EQ(Live32(kAfeLiveCiA301SerialNumber), 0u);
  EXPECT_EQ(Live32(kAfeLiveCiA301DeviceTypeReceived), 0x55555555u);
  EXPECT_EQ(Live32(kAfeLiveCiA301ProductCodeReceived), 0x55555555u);
  EXPECT_EQ(Live32(kAfeLiveCiA301Store), 0x55555555u);
}

TEST_F(AfeDefaultDataTest, SizeTableRowsAndTheirSortedCopy) {
  // The figures are repeated by hand, so a changed table row has to be changed here as well. t0
  // and t1 are the over-temperature thresholds for class 0 and class 1, which differ up to code 8
  // and are both 850 from code 9 on.
  struct Row {
    uint32_t code;
    const char* name;
    int32_t probe, nom, peak;
    uint16_t pwm, i2t, t0, t1;
  } rows[] = {{0, "1.5-3.0A", 489, 212, 424, 100, 10, 700, 750},
              {1, "3.0-6.0A", 985, 424, 849, 100, 10, 700, 750},
              {2, "5.0-10A", 1642, 707, 1414, 100, 10, 700, 750},
              {3, "6.0-12A", 1833, 849, 1697, 100, 10, 700, 750},
              {4, "10-20A", 3667, 1414, 2828, 100, 10, 700, 750},
              {5, "20-40A", 6111, 2828, 5657, 100, 10, 700, 750},
              {6, "35-70A", 10890, 4950, 9899, 50, 10, 700, 750},
              {7, "45-90A", 14559, 6364, 12728, 50, 10, 700, 750},
              {8, "75-150A", 23016, 10607, 21213, 50, 10, 700, 750},
              {9, "100-200A", 38985, 14142, 35355, 50, 10, 850, 850},
              {10, "150-300A", 59975, 21213, 53033, 40, 10, 850, 850},
              {11, "200-400A", 78955, 28284, 70710, 25, 10, 850, 850}};
  for (const Row& r : rows) {
    // The defaults of each size take its PWM frequency, I2t time and the
    // threshold of the class.
    for (uint8_t cls : {uint8_t{0}, uint8_t{1}}) {
      // Goes through the image first, then the accessors below are asked for the same figures.
      // This ties the row to the value that really reaches the drive data.
      AfeSetDefaultDriveData(img.data(), static_cast<uint8_t>(r.code), cls);
      EXPECT_EQ(U(kOverTemperatureAlarm.offset, 2), cls == 0 ? r.t0 : r.t1) << r.code << "/" << int(cls);
      EXPECT_EQ(U(kFrequencyPWM.offset, 2), r.pwm) << r.code << "/" << int(cls);
      EXPECT_EQ(U(kI2tTime_46.offset, 2), r.i2t) << r.code << "/" << int(cls);
    }
    // The lookup gives a null pointer for a code without a row, so the ASSERT must come before the
    // row is used.
    const AfeSizeRow* row = AfeFindSizeRow(r.code);
    ASSERT_NE(row, nullptr) << r.code;
    EXPECT_EQ(std::string(row->Name), r.name);
    EXPECT_EQ(row->A, r.probe);
    EXPECT_EQ(row->K, r.nom);
    EXPECT_EQ(row->P, r.peak);
    EXPECT_EQ(AfeSizeRowPwm(*row), r.pwm);
    EXPECT_EQ(AfeSizeRowI2tTime(*row), r.i2t);
    EXPECT_EQ(AfeSizeRowOverTemperature(*row, 0), r.t0);
    EXPECT_EQ(AfeSizeRowOverTemperature(*row, 1), r.t1);
  }
  // Rated currents rise with the size code, so the sorted copy keeps the
  // table order.
  const DriveSizeTableDescriptor& t = AfeSizeTableDescriptor();
  // Stops the test on a wrong row count, because the loop below uses Rows to index AfeSizeTable
  // too.
  ASSERT_EQ(t.Rows, 12u);
  // Here p is size code, table index and sorted position at once, which holds only while the table
  // is in ascending order. A new row rated below the one before it would make this loop fail. The
  // memcmp needs the sorted entry to be an exact byte copy of the table row.
  for (uint32_t p = 0; p < t.Rows; ++p) {
    EXPECT_EQ(t.Sorted[p].RowIndex, p);
    EXPECT_EQ(std::memcmp(&t.Sorted[p].Row, &AfeSizeTable[p], sizeof(AfeSizeRow)), 0) << p;
    EXPECT_EQ(AfeSizeRowPosition(p), static_cast<int32_t>(p));
  }
}

TEST_F(AfeDefaultDataTest, SizeCodeOutsideTheTableHasNoRow) {
  // 12 is the first code after the last row, 11. 0xFFFFFFFF would become -1 in a signed comparison
  // and could slip under an upper limit, so the lookup has to reject it as an unsigned number.
  for (uint32_t code : {12u, 13u, 255u, 0xFFFFFFFFu}) {
    EXPECT_EQ(AfeFindSizeRow(code), nullptr) << code;
    // The position is signed so that -1 can mean no row. It has to be tested before it is used as
    // an index.
    EXPECT_EQ(AfeSizeRowPosition(code), -1) << code;
  }
}

TEST_F(AfeDefaultDataTest, DataVersionIsStampedIntoTheIdentity) {
  // The stamp fills both the version block and AfeIdentity, so the two have to agree afterwards.
  AfeStampDataVersion();
  // 4 and 39 are also the two bytes DefaultImage expects at kDataVersion, so a new data version
  // means changing both tests.
  EXPECT_EQ(AfeDataVersionBlock[0], 4);
  EXPECT_EQ(AfeDataVersionBlock[1], 39);
  EXPECT_EQ(AfeDataVersionBlock[2], 2);
  EXPECT_EQ(AfeIdentity.FamilyCode, 8);
  EXPECT_STREQ(AfeIdentity.ModelName, "AFE");
  EXPECT_EQ(AfeIdentity.Kind, FILE_KIND_AFE_DRIVE);
  EXPECT_EQ(AfeIdentity.VersionMajor, 4);
  EXPECT_EQ(AfeIdentity.VersionMinor, 39);
}

}  // namespace

/*
 * Checks how unit choices become numerator and denominator pairs, how a record is repaired, which
 * unit texts it shows and how it is stored in a file. The tests fill a view's record in
 * Settings.FactorApp, and the compute functions read it from there; their last two arguments
 * select the linear choices and the view. Results are whole, reduced numbers below a limit, so
 * some ratios are only approximate. File tests work on records passed in directly, and read
 * refusals through the message log.
 */
#include <cmath>
#include <cstring>

#include "CoreFixture.h"
#include "core/Factor.h"
#include "core/FileRecords.h"
#include "core/Messaggi.h"

namespace {

class FactorTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    Settings.DeviceType = kDeviceVc2Usb;
    Settings.UiLanguage = 0;
    // Must follow CoreTest::SetUp, which zeroes Settings: a record of zero dimensions gives no
    // factor.
    FactorAppDefaults(Settings.FactorApp[0]);
    FactorAppDefaults(Settings.FactorApp[1]);
  }
  FactorAppRecord& Rec(unsigned view = 0) { return Settings.FactorApp[view]; }
  void TearDown() override {
    // The source is a global function pointer; without this a pole pitch set here would reach
    // later tests.
    g_FactorValueSource = &DefaultFactorValue;
    CoreTest::TearDown();
  }
  // The pole pitch of each view as the line's image gives it (where each
  // line keeps it: tests/core/forms/lines/FactorFileLinesTest.cpp).
  static inline int32_t pitch_[2] = {};
  // The source is a plain function pointer, so the lambda cannot capture anything and reads the
  // values from the static array. A view beyond the two answers 0.
  void SetPolePitch(unsigned view, int32_t v) {
    pitch_[view] = v;
    g_FactorValueSource = [](unsigned view) { return view < 2 ? pitch_[view] : 0; };
  }
};

TEST_F(FactorTest, DegreesOnARotaryDiscGiveTheUnitRatio) {
  double n = 8192, d = 45;
  // Both members are multiplied by 2^17, which brings 8192 to 2^30 and 45 to 5898240. The ratio
  // stays the same.
  FactorScale(n, d);
  EXPECT_EQ(n, 1073741824.0);
  EXPECT_EQ(d, 5898240.0);

  Rec().PositionChoice = 0;
  Rec().AppType = 0;
  Rec().RotaryPositionUnit = 4;  // Deg
  double num = 0, den = 0;
  // A turn is 65536 counts, so a degree is 65536 / 360, reduced by 8 to 8192 / 45.
  ASSERT_TRUE(ComputePositionFactor(num, den, 0, 0));
  EXPECT_EQ(num, 8192);
  EXPECT_EQ(den, 45);
}

TEST_F(FactorTest, UnitChoicesGiveTheirPairs) {
  // The pairs are reduced fractions of 65536 counts per turn: rpm is 65536 / 60 = 16384 / 15, and
  // position choice 10 is 65536 / 360000 = 1024 / 5625.
  struct Case {
    unsigned quantity;
    uint8_t choice;
    double num, den;
  } cases[] = {
      {0, 2, 1, 1},           // position: internal units
      {1, 15, 65536, 1},      // velocity rps
      {2, 15, 65536, 1},      // acceleration rps/s
      {1, 11, 16384, 15},     // rpm
      {0, 10, 1024, 5625},    // last fixed position choice
      {1, 18, 8192, 125},
      {0, 7, 8192, 45},
  };
  for (const auto& c : cases) {
    FactorAppDefaults(Rec());
    (c.quantity == 0 ? Rec().PositionChoice : c.quantity == 1 ? Rec().VelocityChoice : Rec().AccelerationChoice) =
        c.choice;
    // No factor is negative, so a pair left unwritten cannot pass for a result.
    double num = -1, den = -1;
    bool ok = c.quantity == 0   ? ComputePositionFactor(num, den, 0, 0)
              : c.quantity == 1 ? ComputeVelocityFactor(num, den, 0, 0)
                                : ComputeAccelerationFactor(num, den, 0, 0);
    ASSERT_TRUE(ok) << int(c.choice);
    EXPECT_EQ(num, c.num) << int(c.choice);
    EXPECT_EQ(den, c.den) << int(c.choice);
  }
}

TEST_F(FactorTest, ChoicesOutsideTheTablesWriteNothing) {
  struct Case {
    // 11 is the first position choice past the last fixed one, 10; for velocity 18 still has a
    // pair and 19 does not.
    unsigned quantity;
    uint8_t choice;
  } cases[] = {{0, 11}, {0, 15}, {1, 19}, {2, 19}};
  for (const auto& c : cases) {
    FactorAppDefaults(Rec());
    (c.quantity == 0 ? Rec().PositionChoice : c.quantity == 1 ? Rec().VelocityChoice : Rec().AccelerationChoice) =
        c.choice;
    // The marker pair 7 / 3 must survive. The return value is not checked here, only that the
    // outputs are left alone.
    double num = 7, den = 3;
    if (c.quantity == 0) ComputePositionFactor(num, den, 0, 0);
    else if (c.quantity == 1) ComputeVelocityFactor(num, den, 0, 0);
    else ComputeAccelerationFactor(num, den, 0, 0);
    EXPECT_EQ(num, 7) << int(c.choice);
    EXPECT_EQ(den, 3) << int(c.choice);
  }
}

TEST_F(FactorTest, RadiansOverflowIntoTheQuotientBranch) {
  // 65536 / (2 pi) is about 10430.378 and has no exact whole pair, so the ratio is compared with a
  // tolerance.
  Rec().VelocityChoice = 3;  // Rad/s: 2^31 / (65536 pi)
  double num = 0, den = 0;
  ASSERT_TRUE(ComputeVelocityFactor(num, den, 0, 0));
  EXPECT_LT(num, kFactorLimit);
  EXPECT_LT(den, kFactorLimit);
  EXPECT_EQ(num, std::floor(num));
  EXPECT_NEAR(num / den, 2147483648.0 / 205887.41614566068, 1e-5);
}

TEST_F(FactorTest, ApplicationTypesUseTheirDimensions) {
  // The dimensions are the record's defaults. The extra 1000 in 65536000 offsets their scale: a
  // screw pitch of 1000 gives 65536. The two rpm types multiply 16384 / 15 by the ratio of their
  // wheels, here 2 in both cases.
  struct Case {
    uint8_t type;
    double ratio;  // expected numerator / denominator
  } cases[] = {
      {1, 65536000.0 / (1000 * 3.141592653589793)},  // disc diameter 1000
      {2, 65536000.0 / (1000 * 3.141592653589793)},  // pulley diameter
      {3, 65536000.0 / (10 * 1000.0)},               // 10 teeth x pitch 1000
      {4, 16384.0 * 2000 / (15 * 1000.0)},           // rpm, D2 / D1
      {5, 16384.0 * 20 / (15 * 10.0)},               // rpm, N2 / N1
      {6, 65536000.0 / 1000},                        // screw pitch
  };
  for (const auto& c : cases) {
    FactorAppDefaults(Rec());
    // Choice 0 takes the factor from the application type instead of a fixed pair.
    Rec().VelocityChoice = 0;
    Rec().AppType = c.type;
    double num = 0, den = 0;
    ASSERT_TRUE(ComputeVelocityFactor(num, den, 0, 0)) << int(c.type);
    // Members are whole numbers after scaling, so the ratio is kept to
    // the rounding of a member in [2^30, 2^31) or of the smaller one.
    EXPECT_NEAR(num / den, c.ratio, c.ratio * 2e-5) << int(c.type);
    EXPECT_EQ(den, std::floor(den));
  }
  // Gear ratio: motor side in the numerator, load side in the denominator.
  FactorAppDefaults(Rec());
  // Position is used here, so its own choice must be 0 as well; the velocity choice has no effect
  // on it.
  Rec().PositionChoice = 0;
  Rec().AppType = 6;
  Rec().GearMotor = 3;
  Rec().GearLoad = 2;
  double num = 0, den = 0;
  ASSERT_TRUE(ComputePositionFactor(num, den, 0, 0));
  EXPECT_EQ(num, 98304);  // 65536000 x 3 / (2 x 1000)
  EXPECT_EQ(den, 1);
}

TEST_F(FactorTest, LinearMotorUsesThePolePitchOfTheView) {
  SetPolePitch(0, 5000);
  SetPolePitch(1, 0);
  Rec(0).LinearPositionChoice = 2;
  double num = 0, den = 0;
  ASSERT_TRUE(ComputePositionFactor(num, den, 1, 0));
  // 65536000 / 5000 is 13107.2, which reduces to 65536 / 5.
  EXPECT_EQ(num, 65536);
  EXPECT_EQ(den, 5);

  // Custom label: 4 label units are 3 pole pitches.
  Rec(0).LinearVelocityChoice = 1;
  Rec(0).CustomLabelUnits = 4;
  Rec(0).CustomMotorRevs = 3;
  ASSERT_TRUE(ComputeVelocityFactor(num, den, 1, 0));
  // 65536 x 3 / 4 = 49152. The pole pitch of 5000 does not enter a custom label.
  EXPECT_EQ(num, 49152);
  EXPECT_EQ(den, 1);

  // A pole pitch of 0 in the offline view is no factor.
  Rec(1).LinearPositionChoice = 2;
  EXPECT_FALSE(ComputePositionFactor(num, den, 1, 1));
}

// Doubling a zero never brings it into range, so a pair with a zero member has to be refused
// before any scaling that waits for one.
TEST_F(FactorTest, ZeroDimensionsFailInsteadOfLooping) {
  struct Case {
    const char* name;
    void (*apply)(FactorAppRecord&);
  } cases[] = {
      {"disc diameter", [](FactorAppRecord& r) { r.AppType = 1; r.DiscDiameter = 0; }},
      {"both pulleys", [](FactorAppRecord& r) { r.AppType = 4; r.PulleyD1 = 0; r.PulleyD2 = 0; }},
      {"both teeth", [](FactorAppRecord& r) { r.AppType = 5; r.TeethN1 = 0; r.TeethN2 = 0; }},
      {"gear", [](FactorAppRecord& r) { r.AppType = 6; r.GearMotor = 0; r.GearLoad = 0; }},
      {"hollow screw", [](FactorAppRecord& r) { r.AppType = 7; r.HollowScrewPitch = 0; }},
      {"custom", [](FactorAppRecord& r) { r.PositionChoice = 1; r.CustomLabelUnits = 0; r.CustomMotorRevs = 0; }},
  };
  for (const auto& c : cases) {
    FactorAppDefaults(Rec());
    // Must come before apply: the dimension cases need choice 0 to reach their application type,
    // while the custom case replaces it with 1.
    Rec().PositionChoice = 0;
    c.apply(Rec());
    double num = 0, den = 0;
    EXPECT_FALSE(ComputePositionFactor(num, den, 0, 0)) << c.name;
  }
  double n = 0, d = 0;
  // With no shift that could help, the count is 0 and the reduction reports failure.
  EXPECT_EQ(FactorShiftCount(0, 0), 0);
  EXPECT_FALSE(FactorReduce(n, d));
}

TEST_F(FactorTest, ComputeFactorsStopsAtTheFirstOverflowWithItsMessage) {
  // Choice 2 gives position the pair 1 / 1 whatever the pulleys are, so velocity is the first
  // quantity that can fail.
  Rec().PositionChoice = 2;
  Rec().VelocityChoice = 0;
  Rec().AppType = 4;
  Rec().PulleyD1 = 0;
  Rec().PulleyD2 = 0;
  // Numerators of position, velocity and acceleration come first, then their denominators in the
  // same order: position is at 0 and 3, velocity at 1 and 4.
  double result[6] = {};
  EXPECT_FALSE(ComputeFactors(result, 0, 0));
  EXPECT_EQ(result[0], 1);  // position done
  EXPECT_EQ(result[3], 1);
  // Exactly one message shows that the calculation stopped at the velocity. It is in Italian
  // because UiLanguage is 0.
  ASSERT_EQ(CoreMessages().size(), 1u);
  EXPECT_EQ(CoreMessages()[0].Text, L"Overflow calcolo fattori di velocità!");
  EXPECT_EQ(CoreMessages()[0].Caption, L"Attenzione");
  EXPECT_EQ(CoreMessages()[0].Flags, kMbIconWarning);

  CoreMessages().clear();
  FactorAppDefaults(Rec());
  Settings.UiLanguage = 1;
  double ok[6] = {};
  EXPECT_TRUE(ComputeFactors(ok, 0, 0));
  EXPECT_TRUE(CoreMessages().empty());
  EXPECT_EQ(ok[1], 16384);  // rpm
  EXPECT_EQ(ok[4], 15);
}

TEST_F(FactorTest, ValidateResetsEveryFieldOutsideItsRange) {
  // Each case spoils a single field of a default record, so the repair seen can only come from
  // that field's own check. Limits are probed closely: 1000001 is one above the largest accepted
  // dimension. The label case fills six bytes without a terminator, and the six bytes compared
  // afterwards include the one that ends "label".
  struct Case {
    const char* name;
    void (*spoil)(FactorAppRecord&);
    bool (*repaired)(const FactorAppRecord&);
  } cases[] = {
      {"disc 0", [](FactorAppRecord& r) { r.DiscDiameter = 0; }, [](const FactorAppRecord& r) { return r.DiscDiameter == 1000; }},
      {"D2 too big", [](FactorAppRecord& r) { r.PulleyD2 = 1000001; }, [](const FactorAppRecord& r) { return r.PulleyD2 == 2000; }},
      {"teeth N2 0", [](FactorAppRecord& r) { r.TeethN2 = 0; }, [](const FactorAppRecord& r) { return r.TeethN2 == 20; }},
      {"position choice 12", [](FactorAppRecord& r) { r.PositionChoice = 12; }, [](const FactorAppRecord& r) { return r.PositionChoice == 2; }},
      {"linear choice 9", [](FactorAppRecord& r) { r.LinearAccelerationChoice = 9; }, [](const FactorAppRecord& r) { return r.LinearAccelerationChoice == 2; }},
      {"app type 7", [](FactorAppRecord& r) { r.AppType = 7; }, [](const FactorAppRecord& r) { return r.AppType == 0; }},
      {"linear unit 6", [](FactorAppRecord& r) { r.LinearUnitIndex = 6; }, [](const FactorAppRecord& r) { return r.LinearUnitIndex == 0; }},
      {"rotary position 8", [](FactorAppRecord& r) { r.RotaryPositionUnit = 8; }, [](const FactorAppRecord& r) { return r.RotaryPositionUnit == 0; }},
      {"rotary accel 16", [](FactorAppRecord& r) { r.RotaryAccelerationUnit = 16; }, [](const FactorAppRecord& r) { return r.RotaryAccelerationUnit == 8; }},
      {"label", [](FactorAppRecord& r) { std::memcpy(r.Label, "abcdef", 6); }, [](const FactorAppRecord& r) { return std::memcmp(r.Label, "label", 6) == 0; }},
  };
  for (const auto& c : cases) {
    FactorAppRecord r{};
    FactorAppDefaults(r);
    c.spoil(r);
    FactorAppValidate(r);
    EXPECT_TRUE(c.repaired(r)) << c.name;
  }
  // Values at the edges of their ranges are kept.
  FactorAppRecord r{};
  FactorAppDefaults(r);
  r.ScrewPitch = 1000000;
  // Choice 19 is accepted here although it has no pair; computing with it leaves the outputs as
  // they were.
  r.VelocityChoice = 19;
  r.LinearUnitIndex = 5;
  r.RotaryPositionUnit = 7;
  r.RotaryVelocityUnit = 15;
  r.AppType = 6;
  FactorAppRecord before = r;
  FactorAppValidate(r);
  // Comparing the whole record also shows that no neighbouring field is altered.
  EXPECT_EQ(std::memcmp(&r, &before, sizeof(r)), 0);
}

TEST_F(FactorTest, UnitTextsFollowTheApplicationType) {
  FactorAppRecord r{};
  FactorAppDefaults(r);
  // Type 0 takes each quantity's text from its own rotary index, so 4, 9 and 2 are independent.
  r.AppType = 0;
  r.RotaryPositionUnit = 4;
  r.RotaryVelocityUnit = 9;
  r.RotaryAccelerationUnit = 2;
  EXPECT_STREQ(FactorUnitText(r, 0), L"Deg");
  EXPECT_STREQ(FactorUnitText(r, 1), L"rpm/10");
  EXPECT_STREQ(FactorUnitText(r, 2), L"Rad/(10²s²)");
  EXPECT_EQ(FactorUnitIndex(r), 4u);
  EXPECT_EQ(FactorUnitComboItems(r).size(), 8u);

  // For type 6 a single linear index serves all three quantities; only the suffix changes.
  r.AppType = 6;
  r.LinearUnitIndex = 2;
  EXPECT_STREQ(FactorUnitText(r, 0), L"µm");
  EXPECT_STREQ(FactorUnitText(r, 1), L"µm/s");
  EXPECT_STREQ(FactorUnitText(r, 2), L"µm/s²");
  EXPECT_EQ(FactorUnitIndex(r), 2u);
  auto items = FactorUnitComboItems(r);
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[4], L"inches");

  // Indices read unchecked from a factor file stay inside the lists.
  r.LinearUnitIndex = 200;
  EXPECT_STREQ(FactorUnitText(r, 0), L"-----");
  // Type 5 reads the rotary indices again. 8 is the first index past the eight position units, and
  // the last call asks for a quantity that does not exist.
  r.AppType = 5;
  r.RotaryPositionUnit = 8;
  r.RotaryVelocityUnit = 255;
  EXPECT_STREQ(FactorUnitText(r, 0), L"-----");
  EXPECT_STREQ(FactorUnitText(r, 1), L"-----");
  EXPECT_STREQ(FactorUnitText(r, 3), L"-----");
  EXPECT_EQ(FactorAppUsesUnitLists(4), 1);
  EXPECT_EQ(FactorAppUsesUnitLists(7), 0);
}

// The folder lies under the private home, so no factor files of the user are touched.
class FactorFileTest : public FactorTest {
 protected:
  UnicodeString Path(const wchar_t* name) { return home_ + L"/ftl/" + name; }
};

// The identity each line stamps is pinned per line in
// tests/core/forms/lines/FactorFileLinesTest.cpp; without a line none is.
TEST_F(FactorFileTest, RoundTripKeepsTheRecordAndTheCheckByte) {

  FactorAppRecord r{};
  FactorAppDefaults(r);
  r.AppType = 3;
  r.ToothPitch = 508;
  r.TeethCount = 24;
  r.GearMotor = 7;
  r.LinearUnitIndex = 1;
  const UnicodeString p = Path(L"belt.ftl");
  ASSERT_TRUE(SaveFactorFile(p, r));
  const auto f = ReadFile(p);
  // A 28-byte header followed by the 80-byte record.
  ASSERT_EQ(f.size(), 108u);
  // The XOR over the entire file, check byte included, must be 0.
  uint8_t x = 0;
  for (uint8_t b : f) x ^= b;
  EXPECT_EQ(x, 0);
  // Without a line there is no identity, so these bytes stay 0. Byte 0 is left out, as are bytes
  // 20 to 25.
  for (int i = 1; i < 19; ++i) EXPECT_EQ(f[i], 0) << i;
  EXPECT_EQ(f[19], FILE_KIND_FACTOR);
  EXPECT_EQ(f[26], 0);
  EXPECT_EQ(f[27], 0);
  EXPECT_EQ(std::memcmp(&f[28], &r, 80), 0);

  FactorAppRecord back{};
  ASSERT_TRUE(LoadFactorFile(p, back));
  EXPECT_EQ(std::memcmp(&back, &r, sizeof(r)), 0);
  EXPECT_TRUE(CoreMessages().empty());
}

// Each damaged file breaks one rule and keeps the others where it can, so no check can hide behind
// another. The empty file also XORs to 0, so only its size gives it away.
TEST_F(FactorFileTest, DamagedFilesAreRefusedWithTheMessage) {
  FactorAppRecord r{};
  FactorAppDefaults(r);
  const UnicodeString p = Path(L"f.ftl");
  ASSERT_TRUE(SaveFactorFile(p, r));
  const auto good = ReadFile(p);

  auto badXor = good;
  badXor[50] ^= 0x10;
  auto longer = good;
  longer.resize(109, 0);  // still XORs to zero
  std::vector<uint8_t> shorter(good.begin(), good.end() - 1);
  // Dropping the last byte changes the XOR by that byte; folding it into byte 0 brings the sum
  // back to 0.
  shorter[0] ^= good.back();  // XOR 0, but one byte short
  auto otherKind = good;     // a drive data file's kind, XOR kept 0
  // The same bit is flipped in the kind and in byte 0, so the two changes cancel and only the kind
  // is wrong.
  otherKind[19] = FILE_KIND_FACTOR ^ 2;
  otherKind[0] ^= 2;
  const std::vector<uint8_t> cases[] = {badXor, longer, shorter, {}, otherKind};
  Settings.UiLanguage = 1;
  for (const auto& content : cases) {
    WriteFile(p, content);
    FactorAppRecord target{};
    // A marker that shows a refused load leaves the caller's record alone.
    target.GearMotor = 99;
    CoreMessages().clear();
    EXPECT_FALSE(LoadFactorFile(p, target)) << content.size();
    EXPECT_EQ(target.GearMotor, 99);
    ASSERT_EQ(CoreMessages().size(), 1u) << content.size();
    EXPECT_EQ(CoreMessages()[0].Text, L"Corrupted Data or Invalid File !");
    EXPECT_EQ(CoreMessages()[0].Caption, L"Attention");
  }
}

// A file that is not there is no damaged file: the load fails, but no message appears.
TEST_F(FactorFileTest, MissingFileOrEmptyPathIsQuiet) {
  FactorAppRecord r{};
  EXPECT_FALSE(LoadFactorFile(L"", r));
  EXPECT_FALSE(LoadFactorFile(Path(L"none.ftl"), r));
  EXPECT_TRUE(CoreMessages().empty());
}

TEST_F(FactorFileTest, FailedWriteIsReported) {
  FactorAppRecord r{};
  FactorAppDefaults(r);
  // A folder of the same name makes the write fail without depending on file permissions.
  ASSERT_TRUE(ForceDirectories(Path(L"dir.ftl")));
  EXPECT_FALSE(SaveFactorFile(Path(L"dir.ftl"), r));
}

TEST_F(FactorFileTest, CheckFactorFileAcceptsUpToTheMaximum) {
  uint8_t buf[108];
  uint32_t size = 0;
  // 12 xor 34 is 26, so the three bytes XOR to 0. CheckFactorFile looks at neither the kind nor an
  // exact size, which LoadFactorFile adds.
  WriteFile(Path(L"small.bin"), {0x12, 0x34, 0x26});
  EXPECT_TRUE(CheckFactorFile(Path(L"small.bin"), buf, 108, &size));
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(buf[1], 0x34);
  // buf starts uninitialised, so a 0 past the third byte shows that the rest was cleared.
  EXPECT_EQ(buf[3], 0);
  // The same file is refused once the maximum, 2, is below its size of 3.
  EXPECT_FALSE(CheckFactorFile(Path(L"small.bin"), buf, 2, &size));
}

TEST_F(FactorFileTest, EmptyFileReadsAsNoBytes) {
  // Nothing is copied from an empty file: the buffer is only cleared.
  uint8_t buf[108];
  std::memset(buf, 0xEE, sizeof buf);
  uint32_t size = 99;
  WriteFile(Path(L"empty.ftl"), {});
  EXPECT_TRUE(CheckFactorFile(Path(L"empty.ftl"), buf, 108, &size));
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(buf[107], 0);
  FactorAppRecord r{};
  r.GearMotor = 5;
  // What CheckFactorFile accepts as zero bytes is still too short to be a factor file, and the
  // record keeps its 5.
  EXPECT_FALSE(LoadFactorFile(Path(L"empty.ftl"), r));
  EXPECT_EQ(r.GearMotor, 5);
}

}  // namespace

TEST_F(FactorTest, CustomUnitsGiveWholeReducedFactors) {
  // 7 label units per 65535 revolutions: the division leaves fractions
  // that the reduction must round away before it looks for common primes.
  FactorAppDefaults(Rec());
  // The exact ratio is 65536 x 65535 / 7, whose numerator of 4294901760 is above 2^31 and shares
  // no factor with 7. It can only be approximated, so the test asks for whole, reduced members and
  // not for a fixed pair.
  Rec().PositionChoice = 1;
  Rec().CustomLabelUnits = 7;
  Rec().CustomMotorRevs = 65535;
  double num = 0, den = 0;
  ASSERT_TRUE(ComputePositionFactor(num, den, 0, 0));
  EXPECT_EQ(num, std::floor(num));
  EXPECT_EQ(den, std::floor(den));
  EXPECT_GE(num, 1.0);
  EXPECT_GE(den, 1.0);
  // Reduced: no common prime factor is left.
  for (unsigned p : {2u, 3u, 5u, 7u, 11u, 13u}) {
    EXPECT_FALSE(std::fmod(num, p) == 0 && std::fmod(den, p) == 0) << p;
  }
  // A pair a hair off whole numbers reduces like the whole pair.
  double n = 65535.0 * 3 + 1e-7, d = 7.0 * 3 - 1e-7;
  ASSERT_TRUE(FactorReduce(n, d));
  EXPECT_EQ(n, 65535.0);
  EXPECT_EQ(d, 7.0);
}

// The unit lists of the factor pages: the texts offered and the unit text
// shown beside each combo box for a record's choices, and the rule that
// decides whether computed factors may be written to 32-bit fields.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/Factor.h"
#include "core/FactorUnits.h"
#include "core/Globvar.h"
#include "core/Settings.h"

namespace {

class FactorUnitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Settings.UiLanguage;
    FactorAppDefaults(r);
  }
  void TearDown() override { Settings.UiLanguage = saved_; }
  void Label(const char* s) {
    std::memset(r.Label, 0, sizeof r.Label);
    std::memcpy(r.Label, s, std::strlen(s));
  }
  FactorAppRecord r{};

 private:
  uint16_t saved_ = 0;
};

TEST_F(FactorUnitsTest, ListsHaveTheirLengthsAndNoGaps) {
  const std::size_t rotary[3] = {11, 19, 19};
  for (unsigned q = 0; q < 3; ++q) {
    EXPECT_EQ(FactorUserUnitCount(false, q), rotary[q]);
    EXPECT_EQ(FactorUserUnitCount(true, q), 8u);
    for (bool linear : {false, true}) {
      for (std::size_t i = 0; i < FactorUserUnitCount(linear, q); ++i) {
        ASSERT_NE(FactorUserUnitItem(linear, q, i), nullptr);
        // Every item starts with its own index in brackets.
        wchar_t tag[8];
        std::swprintf(tag, 8, L"[%02u]", static_cast<unsigned>(i));
        EXPECT_EQ(std::wstring(FactorUserUnitItem(linear, q, i)).substr(0, 4), tag);
      }
      EXPECT_EQ(FactorUserUnitItem(linear, q, FactorUserUnitCount(linear, q)), nullptr);
      EXPECT_EQ(FactorUserUnitShort(linear, q, FactorUserUnitCount(linear, q)), nullptr);
    }
  }
  EXPECT_EQ(FactorUserUnitCount(false, 3), 0u);
  EXPECT_EQ(FactorAppTypeName(kFactorAppTypeCount), nullptr);
  EXPECT_EQ(FactorAppVelocityUnit(16), nullptr);
  EXPECT_STREQ(FactorLengthUnit(6), L"-----");
}

TEST_F(FactorUnitsTest, TextsAreTheGivenOnesPerLanguage) {
  struct Case {
    uint16_t lang;
    bool linear;
    unsigned q;
    std::size_t i;
    const wchar_t* item;
    const wchar_t* unit;
  };
  const Case cases[] = {
      {1, true, 0, 0, L"[00] Counts 16bits(pole pitch)", L"Step"},
      {0, true, 0, 0, L"[00] Counts 16bits(passo polare)", L"Counts"},
      {1, false, 1, 2, L"[02] Counts/s 16bits(motor shaft)", L"Counts/s"},
      {0, false, 1, 2, L"[02] Counts/s (asse motore)", L"Counts/s"},
      // The English acceleration items 13, 14, 17 and 18 stay as given.
      {1, false, 2, 13, L"[13] RPM/(10s²) (motor shaft)", L"rpm/(10s²)"},
      {1, false, 2, 14, L"[14] RPM/(10s³) (motor shaft)", L"rpm/(10s³)"},
      {1, false, 2, 17, L"[17] RPS/(10s²) (motor shaft)", L"rps/(10s²)"},
      {1, false, 2, 18, L"[18] RPS/(10s³) (motor shaft)", L"rps/(10s³)"},
      {0, false, 2, 13, L"[13] RPM/(10²s) (asse motore)", L"rpm/(10²s)"},
      {1, false, 2, 4, L"[04] Radian/(10 s²) (motor shaft)", L"Rad/(10 s²)"},
      {0, false, 2, 4, L"[04] Radianti/(10s²) (asse motore)", L"Rad/(10s²)"},
      {0, false, 2, 15, L"[15] RPS/s(asse motore)", L"rps/s"},
      {1, true, 2, 7, L"[07] micron/(10²s²)", L"µm/(10²s²)"},
      {0, false, 0, 10, L"[10] Gradi/10³ (asse motore)", L"Deg/10³"},
  };
  for (const Case& c : cases) {
    Settings.UiLanguage = c.lang;
    EXPECT_STREQ(FactorUserUnitItem(c.linear, c.q, c.i), c.item) << c.i;
    EXPECT_STREQ(FactorUserUnitShort(c.linear, c.q, c.i), c.unit) << c.i;
  }
  Settings.UiLanguage = 1;
  EXPECT_STREQ(FactorAppTypeName(4), L"4 - Transmission axis  (flat belts)");
  EXPECT_STREQ(FactorAppTypeName(7), L"7 - Axis motor with hollow shaft");
  Settings.UiLanguage = 0;
  EXPECT_STREQ(FactorAppTypeName(0), L"0 - Asse disco (misura angolare)");
  EXPECT_STREQ(FactorAppVelocityUnit(8), L"rpm");
  EXPECT_STREQ(FactorAppAccelerationUnit(15), L"rps/(10³s)");
}

TEST_F(FactorUnitsTest, UnitTextFollowsChoiceApplicationAndLabel) {
  Settings.UiLanguage = 1;
  // Choice 0 with a length application: the chosen length unit.
  r.PositionChoice = r.VelocityChoice = r.AccelerationChoice = 0;
  r.AppType = 2;
  r.LinearUnitIndex = 1;
  EXPECT_EQ(FactorUserUnitText(r, false, 0), L"mm");
  EXPECT_EQ(FactorUserUnitText(r, false, 1), L"mm/s");
  EXPECT_EQ(FactorUserUnitText(r, false, 2), L"mm/s²");
  // Choice 0 with an angle application: the application unit lists.
  r.AppType = 0;
  r.RotaryPositionUnit = 4;
  r.RotaryVelocityUnit = 8;
  r.RotaryAccelerationUnit = 8;
  EXPECT_EQ(FactorUserUnitText(r, false, 0), L"Deg");
  EXPECT_EQ(FactorUserUnitText(r, false, 1), L"rpm");
  EXPECT_EQ(FactorUserUnitText(r, false, 2), L"rpm/s");
  // Choice 1: the custom label, rotary and linear alike.
  Label("abc");
  r.PositionChoice = r.VelocityChoice = r.AccelerationChoice = 1;
  r.LinearPositionChoice = r.LinearVelocityChoice = r.LinearAccelerationChoice = 1;
  for (bool linear : {false, true}) {
    EXPECT_EQ(FactorUserUnitText(r, linear, 0), L"abc");
    EXPECT_EQ(FactorUserUnitText(r, linear, 1), L"abc/s");
    EXPECT_EQ(FactorUserUnitText(r, linear, 2), L"abc/s²");
  }
  // A linear motor's choice 0 is a count, never the application unit.
  r.LinearPositionChoice = 0;
  EXPECT_EQ(FactorUserUnitText(r, true, 0), L"Step");
  // A choice outside its list (a damaged factor file) shows no unit.
  r.VelocityChoice = 19;
  r.LinearAccelerationChoice = 8;
  EXPECT_EQ(FactorUserUnitText(r, false, 1), L"-----");
  EXPECT_EQ(FactorUserUnitText(r, true, 2), L"-----");
}

TEST_F(FactorUnitsTest, LabelKeepsAtMostFiveLetters) {
  ASSERT_TRUE(StoreFactorLabel(r, L"abcde"));
  EXPECT_EQ(FactorLabelText(r), L"abcde");
  EXPECT_EQ(r.Label[5], 0);
  EXPECT_FALSE(StoreFactorLabel(r, L"abcdef"));
  EXPECT_EQ(FactorLabelText(r), L"abcde");
  ASSERT_TRUE(StoreFactorLabel(r, L"xy"));
  EXPECT_EQ(FactorLabelText(r), L"xy");
  EXPECT_EQ(r.Label[2], 0);  // the rest cleared
  EXPECT_EQ(r.Label[4], 0);
}

TEST(FactorWritableTest, EachPairMustComputeAndFitItsFields) {
  struct Case {
    bool computed;
    double num, den;
    bool writable;
  };
  const Case cases[] = {
      {true, 65536, 360, true},
      {true, 4294967295.0, 1, true},
      {true, 4294967296.0, 1, false},  // 2^32: its low 32 bits would be 0
      {true, 1, 5e12, false},
      {true, 0, 1, false},
      {true, 0.9, 1, false},  // shown as 0
      {true, std::nan(""), 1, false},
      {true, INFINITY, 1, false},
      {true, -3, 1, false},
      {false, 1, 1, false},  // the computation itself reported no result
  };
  for (const Case& c : cases) EXPECT_EQ(FactorPairWritable(c.computed, c.num, c.den), c.writable) << c.num;
  double v[6] = {1, 2, 3, 4, 5, 6};
  bool ok[3] = {true, true, true};
  EXPECT_TRUE(FactorsWritable(v, ok));
  v[5] = 4294967296.0;
  EXPECT_FALSE(FactorsWritable(v, ok));
  v[5] = 6;
  ok[1] = false;
  EXPECT_FALSE(FactorsWritable(v, ok));
}

}  // namespace

// The fieldbus value mappings: mode lists and emergency codes.
#include <string>

#include "Vc2LogicFixture.h"
#include "vc2/main/logic/Vc2BusModes.h"

// Mode numbers and list indices are mapped in both directions, and index 0 does double duty as
// mode 1 and as the answer for unknown modes. The cases therefore include the neighbours of the
// valid ranges, such as 11, -6 and -29, and the limits of int16_t.
TEST_F(Vc2LogicTest, CiA402ModeToIndexAndBack) {
  const struct {
    int16_t mode;
    uint16_t index;
  } cases[] = {
      {1, 0},  {2, 1},    {3, 2},  {4, 3},   {5, 0},   {6, 4},    {7, 5},      {8, 6},
      {9, 7},  {10, 8},   {11, 0}, {-1, 9},  {-2, 10}, {-3, 11},  {-4, 12},    {-5, 13},
      {-6, 0}, {-30, 14}, {0, 0},  {-29, 0}, {127, 0}, {-128, 0}, {0x7FFF, 0}, {-0x8000, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CiA402ModeToIndex(c.mode), c.index) << "mode " << c.mode;
  // The round trip starts from the index because the other way is not reversible: modes 1 and 5
  // both give index 0, which leads back to mode 1.
  for (uint16_t i = 0; i <= kCiA402CustomerAxisIndex; ++i) EXPECT_EQ(CiA402ModeToIndex(CiA402IndexToMode(i)), i);
  EXPECT_EQ(CiA402IndexToMode(15), 1);
  EXPECT_EQ(CiA402IndexToMode(0xFFFF), 1);
}

TEST_F(Vc2LogicTest, CiA402ModeNamesAreBoundedAndTheCustomerAxisHasNone) {
  const struct {
    int16_t mode;
    const wchar_t* name;
  } cases[] = {
      {1, L"[1]Position Mode"},  {6, L"[6]Homing Mode"},    {10, L"[10]Cyclic Sync Torque Mode"},
      {-1, L"[-1]GearBox Mode"}, {-5, L"[-5]Yarn winding"}, {99, L"[1]Position Mode"},
      {-30, L"-----"},
  };
  // An unknown mode such as 99 has already become index 0 here and so reads as Position Mode. An
  // index outside the list gets dashes instead, as the checks below show.
  for (const auto& c : cases) EXPECT_STREQ(CiA402ModeName(CiA402ModeToIndex(c.mode)), c.name) << c.mode;
  EXPECT_STREQ(CiA402ModeName(14), L"-----");
  EXPECT_STREQ(CiA402ModeName(0xFFFFFFFFu), L"-----");
  for (unsigned lang = 0; lang < 4; ++lang) EXPECT_STREQ(CiA402ModeNameLang(9, lang), L"[-1]GearBox Mode");
  EXPECT_STREQ(CiA402ModeNameLang(9, 7), L"[-1]GearBox Mode");  // a language out of range reads English
}

// Valid modes are 1 to 3 and -4 to -8, so -1 and 4 fall into the gaps and must give index 0, like
// -9 past the end.
TEST_F(Vc2LogicTest, PrfNetModeToIndexAndNames) {
  const struct {
    int16_t mode;
    uint16_t index;
    const wchar_t* en;
  } cases[] = {
      {1, 0, L"[1]Velocity mode 1"},  {2, 1, L"[2]Positioner"},      {3, 2, L"[3]Velocity mode 3"},
      {-4, 3, L"[-4]ServoPress"},     {-5, 4, L"[-5]ServoCylinder"}, {-6, 5, L"[-6]GearBox Mode"},
      {-7, 6, L"[-7]Win/Unw/W.guid"}, {-8, 7, L"[-8]Yarn winding"},  {-9, 0, L"[1]Velocity mode 1"},
      {4, 0, L"[1]Velocity mode 1"},  {0, 0, L"[1]Velocity mode 1"}, {-1, 0, L"[1]Velocity mode 1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PrfNetModeToIndex(c.mode), c.index) << c.mode;
    EXPECT_STREQ(PrfNetModeNameLang(PrfNetModeToIndex(c.mode), 1), c.en) << c.mode;
  }
  for (uint16_t i = 0; i < kPrfNetModeCount; ++i) EXPECT_EQ(PrfNetModeToIndex(PrfNetIndexToMode(i)), i);
  // Index 8 is one past the last mode: converting it falls back to mode 1, but its name is dashes.
  EXPECT_EQ(PrfNetIndexToMode(8), 1);
  EXPECT_STREQ(PrfNetModeName(8), L"-----");
  EXPECT_STREQ(PrfNetModeNameLang(5, 0), L"[-6]Asse Elettrico");
  EXPECT_STREQ(PrfNetModeNameLang(0, 0), L"[1]Velocità modo 1");
}

TEST_F(Vc2LogicTest, EmcyCodeFindsTheAlarmOfTheWholeField) {
  // The whole 32-bit value has to match. 0x8130 is alarm 19, yet 0x00018130 finds nothing, because
  // the upper half is not masked off. Code 0 must give -1 although alarms without a code hold 0 in
  // the table.
  const struct {
    uint32_t code;
    int alarm;
  } cases[] = {
      {0x7600, 0},      {0xFF01, 1},  {0x3210, 3}, {0xFF0B, 6},      {0x8130, 19},
      {0xFF14, 31},     {0x1234, -1}, {0, -1},     {0x00018130, -1},  // additional information set
      {0xFFFFFFFF, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(EmcyCodeToAlarmIndex(c.code), c.alarm) << std::hex << c.code;
  // Every code the table holds leads back to its own alarm, for every drive model.
  for (uint8_t model : {0x00, 0x08, 0x10, 0x18}) {
    // The codes are read again under each option value, since the table may answer differently per
    // model.
    Settings.DriveOptions = model;
    for (unsigned a = 0; a < kEmcyAlarmCount; ++a)
      if (EmcyAlarmCode(a) != 0) {
        // Holds only while no two alarms of a model share a code; with a duplicate, one of them
        // would lead back to the other's index.
        EXPECT_EQ(EmcyCodeToAlarmIndex(EmcyAlarmCode(a)), static_cast<int>(a));
      }
  }
  // One past the highest alarm in the cases above; it reads as having no code.
  EXPECT_EQ(EmcyAlarmCode(32), 0);
}

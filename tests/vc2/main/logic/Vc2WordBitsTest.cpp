// Bit names of the control and status words by CiA 402 mode and by
// operating class, the bounds of every table, the class that has no names
// (a control type past 8) and the control-type names.
#include <cwchar>
#include <string>

#include "Vc2LogicFixture.h"
#include "vc2/main/logic/Vc2BusModes.h"
#include "vc2/main/logic/Vc2WordBits.h"

namespace {

using WT = Vc2WordTable;
constexpr unsigned kIt = 0, kEn = 1, kFr = 2, kZh = 3;

// The std::wstring makes EXPECT_EQ compare the text; two const wchar_t pointers would be compared
// by address. Calls without a language check the English names.
std::wstring Name(WT t, std::size_t set, unsigned bit, unsigned lang = kEn) {
  return Vc2WordBitName(t, set, bit, lang);
}

}  // namespace

// Each row checks the name and the defined flag together, because a bit without a function still
// has a name to show: mode 3, bit 4 reads "Reserved" with the flag false. A lookup that took any
// non-empty name as defined would fail on these rows.
TEST(Vc2WordBitsTest, NamesFollowTheModeOrTheClassAndTheTableOfThePage) {
  const struct {
    WT table;
    std::size_t set;
    unsigned bit;
    const wchar_t* name;
    bool defined;
  } cases[] = {
      // CiA 402 by mode index: mode 7 is index 5.
      {WT::CiA402Control, CiA402ModeToIndex(7), 4, L"Enable ip mode", true},
      {WT::CiA402Status, CiA402ModeToIndex(7), 12, L"Ip mode active", true},
      {WT::CiA402Control, CiA402ModeToIndex(-1), 4, L"Enable axis", true},
      {WT::CiA402Control, CiA402ModeToIndex(-1), 9, L"Shift", true},
      {WT::CiA402Control, CiA402ModeToIndex(3), 4, L"Reserved", false},
      {WT::CiA402Control, CiA402ModeToIndex(3), 12, L"Manufac. specific", false},
      {WT::CiA402Status, CiA402ModeToIndex(1), 14, L"Pos-Input1 reached", true},
      {WT::CiA402Status, CiA402ModeToIndex(2), 14, L"Manufac. specific", false},
      {WT::CiA402Status, CiA402ModeToIndex(-5), 11, L"Homing traverse guide", true},
      // Operating classes: electronic cam (8), speed (0), electric axis (2),
      // positioner (3).
      {WT::ClassControlMdb, 8, 4, L"Start Cam", true},
      {WT::ClassStatus, 8, 5, L"Cam execution", true},
      {WT::ClassControlMdb, 0, 4, L"Reserved", false},
      {WT::ClassControlMdb, 0, 10, L"Reverse speed", true},
      {WT::ClassControlEip, 2, 4, L"Enable axis", true},
      {WT::ClassControlEip, 3, 4, L"Start Position", true},
      {WT::ClassControlEip, 3, 8, L"Position abs / rel", true},
      // The Modbus profile names selection bits where EtherNet/IP has none.
      {WT::ClassControlMdb, 5, 8, L"Bit0 - Selection", true},
      {WT::ClassControlEip, 5, 8, L"Reserved", false},
      {WT::ClassControlMdb, 9, 9, L"Bit5 - Selection", true},
      {WT::ClassControlEip, 9, 9, L"Reserved", false},
      {WT::ClassStatus, 7, 6, L"Reserved", false},
      {WT::ClassStatus, 7, 5, L"Target reached", true},
      {WT::ClassAux, 3, 3, L"Pos-Input1 reached", true},
      {WT::ClassAux, 12, 3, L"Reserved", false},
      {WT::ClassAux, 10, 4, L"Reserved", false},
      {WT::ClassAux, 16, 4, L"Measuring position", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.table) << " set " << c.set << " bit " << c.bit);
    EXPECT_EQ(Name(c.table, c.set, c.bit), c.name);
    EXPECT_EQ(Vc2WordBitDefined(c.table, c.set, c.bit), c.defined);
  }
  // The same cells in other languages: class 8, bit 4 is "Start Cam" in the table above and "Start
  // Camma" here, so the language must pick the text without moving the set or the bit.
  EXPECT_EQ(Name(WT::ClassControlMdb, 8, 4, kIt), L"Start Camma");
  EXPECT_EQ(Name(WT::ClassStatus, 8, 5, kIt), L"Esecuzione Camma");
  EXPECT_EQ(Name(WT::ClassStatus, 0, 15, kIt), L"Velocità raggiunta");
  EXPECT_EQ(Name(WT::ClassControlMdb, 0, 3, kFr), L"Arrêt");
}

TEST(Vc2WordBitsTest, ASetOutsideItsTableNamesEveryBitWithHyphensAndNeverReadsPastIt) {
  // The counts are literals, so adding or removing a set fails here until the number is changed
  // too.
  const struct {
    WT table;
    std::size_t count;
  } tables[] = {{WT::CiA402Control, 14},   {WT::CiA402Status, 14}, {WT::ClassControlMdb, 17},
                {WT::ClassControlEip, 17}, {WT::ClassStatus, 17},  {WT::ClassAux, 17}};
  for (const auto& t : tables) {
    EXPECT_EQ(Vc2WordSetCount(t.table), t.count);
    // Sets run from 0 to count - 1. The count itself is therefore the first index outside, 14 for
    // the CiA 402 tables and 17 for the class tables; 1000 lies far beyond.
    for (std::size_t set : {t.count, t.count + 1, std::size_t{1000}}) {
      for (unsigned bit = 0; bit < 16; ++bit) {
        EXPECT_EQ(Name(t.table, set, bit), L"-----");
        EXPECT_FALSE(Vc2WordBitDefined(t.table, set, bit));
      }
    }
    // Set 0 is valid, so this checks the bit bound alone: 16 is the first bit past a 16-bit word.
    EXPECT_EQ(Name(t.table, 0, 16), L"-----");
  }
  // The customer axis mode (-30) has no set of its own.
  EXPECT_EQ(CiA402ModeToIndex(-30), Vc2WordSetCount(WT::CiA402Control));
}

TEST(Vc2WordBitsTest, EveryBitOfEverySetHasANameInEachLanguageThatFitsTheBitTable) {
  for (WT t :
       {WT::CiA402Control, WT::CiA402Status, WT::ClassControlMdb, WT::ClassControlEip, WT::ClassStatus, WT::ClassAux}) {
    for (std::size_t s = 0; s < Vc2WordSetCount(t); ++s) {
      for (unsigned bit = 0; bit < 16; ++bit) {
        for (unsigned lang : {kIt, kEn, kFr, kZh}) {
          const wchar_t* n = Vc2WordBitName(t, s, bit, lang);
          // This has to stop the test, since wcslen on a null pointer is undefined.
          ASSERT_NE(n, nullptr);
          const std::size_t len = std::wcslen(n);
          EXPECT_GT(len, 0u) << static_cast<int>(t) << " " << s << " " << bit << " " << lang;
          // At most 39 characters, so a name and its terminator fit in 40 wchar_t.
          EXPECT_LT(len, 40u) << static_cast<int>(t) << " " << s << " " << bit << " " << lang;
        }
      }
    }
  }
}

// Source 0 takes the type from the I/O field at 140, sources 1 and 6 from the field at 6404. The
// third case proves the choice: type 4 at 140 gives class 8, although the 12 at 6404 would give no
// class. Type and class numbers differ in places (4 gives 8, 2 gives 2), so one can't stand in for
// the other.
TEST_F(Vc2LogicTest, AControlTypeWithoutNamesHasNoClassOfWords) {
  const struct {
    uint16_t source, ioType, modbusType;
    std::size_t want;
  } cases[] = {
      {1, 0, 4, 8},
      {6, 0, 2, 2},
      {0, 4, 12, 8},  // the I/O field under I/O control
      {1, 0, 12, kVc2ClassCount},
      {6, 0, 9, kVc2ClassCount},
      {0, 0xFFFF, 0, kVc2ClassCount},
  };
  for (const auto& c : cases) {
    // Clearing the image leaves the three fields below as the sole difference between cases.
    std::memset(Img(1), 0, kDriveImageSize);
    Put16(1, 90, c.source);
    Put16(1, 140, c.ioType);
    Put16(1, 6404, c.modbusType);
    EXPECT_EQ(Vc2WordClass(Img(1)), c.want) << c.source << " " << c.ioType << " " << c.modbusType;
  }
}

TEST(Vc2WordBitsTest, ControlTypeNamesAreBoundedPastEight) {
  EXPECT_STREQ(DriveControlTypeNameLang(4, kEn), L"[4]Electr. Cam");
  EXPECT_STREQ(DriveControlTypeNameLang(7, kIt), L"[7]Avv/Svol/Guida");
  EXPECT_STREQ(DriveControlTypeNameLang(9, kEn), L"-----");
  EXPECT_STREQ(DriveControlTypeNameLang(0xFFFF, kZh), L"-----");
  // With a start position of 0, rfind can match at index 0 or not at all, so this tests a prefix:
  // the name of type 4 must begin with "[4]" in all four languages.
  for (unsigned t = 0; t < kDriveControlTypeCount; ++t)
    for (unsigned lang : {kIt, kEn, kFr, kZh})
      EXPECT_EQ(std::wstring(DriveControlTypeNameLang(t, lang)).rfind(L"[" + std::to_wstring(t) + L"]", 0), 0u);
}

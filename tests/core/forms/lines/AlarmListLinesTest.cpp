// The system-state window's list for each line: which bits of the alarm
// word it lists, how each row reads, and the codes of the code column.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "afe/main/AfeFormxAllarmi.h"
#include "tests/core/forms/lines/LinesFixture.h"
#include "vc1/main/Vc1AlarmList.h"
#include "vc2/files/Vc2AlarmList.h"

namespace {

// Checks the path from an alarm word to the grid of the system-state window: BuildAlarmList turns
// the word into list entries, and AlarmCell turns an entry into the text and lamp of one cell. The
// line's description supplies the number of bits, the fault mask and the texts, while
// Settings.UiLanguage picks the language when a cell is read. The record remembers the last word
// it took, so the same word is taken again only after ClearAlarmList. The two colours are TColor
// values, which hold red in the lowest byte.
constexpr TColor kRed = static_cast<TColor>(0x0000FF);
constexpr TColor kYellow = static_cast<TColor>(0x00FFFF);

using AlarmListLinesTest = lines::LinesTest;

struct Row {
  // Null leaves the name unchecked for that row; its code, type and lamp are still compared.
  const wchar_t* name;
  const wchar_t* code;
  const wchar_t* type;
  TColor lamp;
};

struct LineCase {
  const char* what;
  const AlarmListLine* line;
  unsigned language;
  uint32_t word;
  std::optional<uint32_t> faults;  // none: the line's own mask
  std::vector<Row> rows;
};

}  // namespace

TEST_F(AlarmListLinesTest, RowsNameEachListedBitAsAlarmOrWarning) {
  // The word says which bits are listed, the fault mask which of them are alarms. In the first
  // case word 5 has bits 0 and 2 and the mask only bit 0, so bit 0 reads FA with a red lamp and
  // bit 2 reads F with a yellow one. Bits beyond a line's range give no row: the VC1 word sets
  // bits 0, 14, 26, 27 and 30, yet four rows are expected, the last for bit 27.
  const LineCase cases[] = {
      {"VC2 English",
       &kVc2AlarmListLine,
       1,
       0x00000005,
       0x00000001,
       {{L"E2prom", L"FA - [01]", L"Alarm", kRed}, {L"Overcurrent", L"F  - [03]", L"Warning", kYellow}}},
      {"VC2 bit 31 is listed",
       &kVc2AlarmListLine,
       1,
       0x80000000,
       0x80000000,
       {{nullptr, L"FA - [32]", L"Alarm", kRed}}},
      {"AFE Italian, its fault mask",
       &kAfeAlarmListLine,
       0,
       (1u << 0) | (1u << 14) | (1u << 21),
       std::nullopt,
       {{L"E2prom", L"FA - [01]", L"Allarme", kRed},
        {L"WR-I2t Drive", L"F  - [15]", L"Warning", kYellow},
        {L"Res. Frenatura", L"FA - [22]", L"Allarme", kRed}}},
      {"AFE bits above 21 never list", &kAfeAlarmListLine, 0, 0xFFC00000u | (1u << 19), std::nullopt,
       {{nullptr, L"F  - [20]", L"Warning", kYellow}}},
      {"VC1 Italian, its fault mask",
       &kVc1AlarmListLine,
       0,
       (1u << 0) | (1u << 14) | (1u << 26) | (1u << 27) | (1u << 30),
       std::nullopt,
       {{L"E2prom", L"FA - [01]", L"Allarme", kRed},
        {L"WR-I2t Drive", L"F  - [15]", L"Warning", kYellow},
        {L"AL-I2t Drive", L"FA - [27]", L"Allarme", kRed},
        {nullptr, L"FA - [28]", L"Allarme", kRed}}},
      {"VC1 Chinese warning", &kVc1AlarmListLine, 3, 1u << 15, std::nullopt,
       {{nullptr, L"F  - [16]", L"警告", kYellow}}},
      {"AFE Chinese warning", &kAfeAlarmListLine, 3, 1u << 15, std::nullopt,
       {{nullptr, L"F  - [16]", L"Warning", kYellow}}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    Settings.UiLanguage = c.language;
    // A new record for each case, so the word left by the case before cannot make the build return
    // false.
    AlarmListRecord list;
    const uint32_t faults = c.faults ? *c.faults : c.line->FaultMask(c.word);
    ASSERT_TRUE(BuildAlarmList(list, c.word, c.line->Bits, faults));
    ASSERT_EQ(list.Count, c.rows.size());
    EXPECT_EQ(AlarmGridRows(list), static_cast<int>(c.rows.size()) + 1);
    // Grid row 0 is the header, so entry r is read at row r + 1, and column 0 numbers the entries
    // from 1.
    for (int r = 0; r < static_cast<int>(c.rows.size()); ++r) {
      const Row& row = c.rows[r];
      EXPECT_EQ(AlarmCell(*c.line, list, 0, r + 1).Text, std::to_wstring(r + 1));
      if (row.name) {
        EXPECT_EQ(AlarmCell(*c.line, list, 1, r + 1).Text, row.name);
      }
      EXPECT_EQ(AlarmCell(*c.line, list, 2, r + 1).Text, row.code);
      const AlarmGridCell type = AlarmCell(*c.line, list, 3, r + 1);
      EXPECT_EQ(type.Text, row.type);
      EXPECT_TRUE(type.Lamp);
      EXPECT_EQ(type.LampColour, row.lamp);
    }
    // Rows past the list are empty.
    EXPECT_EQ(AlarmCell(*c.line, list, 1, list.Count + 1).Text, L"");
    // The same word again builds nothing.
    EXPECT_FALSE(BuildAlarmList(list, c.word, c.line->Bits, faults));
  }
}

TEST_F(AlarmListLinesTest, HeaderAndWindowTextsInEachLanguage) {
  struct Case {
    const AlarmListLine* line;
    unsigned language;
    const wchar_t* state;
    const wchar_t* alarm;
    const wchar_t* code;
    const wchar_t* type;
  };
  const Case cases[] = {
      {&kVc2AlarmListLine, 1, L"SYSTEM STATE", L"Alarm", L"Code", L"Type"},
      {&kVc2AlarmListLine, 3, L"系统 状态", L"报警", L"代码", L"类型"},
      {&kAfeAlarmListLine, 0, L"STATO SISTEMA", L"Allarme", L"Codice", L"Tipo"},
      {&kAfeAlarmListLine, 3, L"系统状态", L"报警", L"代码", L"类型"},
      {&kVc1AlarmListLine, 2, L"ÉTAT SYSTÈME", L"Alarme", L"Code", L"Type"},
      {&kVc1AlarmListLine, 3, L"系统状态", L"报警", L"代码", L"类型"},
  };
  // Never built: the header cells in row 0 must read the same with no entries in the list.
  AlarmListRecord empty;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line->FormName);
    Settings.UiLanguage = c.language;
    EXPECT_EQ(AlarmCell(*c.line, empty, 0, 0).Text, L"N°");
    EXPECT_EQ(AlarmCell(*c.line, empty, 1, 0).Text, c.alarm);
    EXPECT_EQ(AlarmCell(*c.line, empty, 2, 0).Text, c.code);
    EXPECT_EQ(AlarmCell(*c.line, empty, 3, 0).Text, c.type);
    EXPECT_EQ(Tx(c.line->SystemState), std::wstring(c.state));
  }
}

TEST_F(AlarmListLinesTest, CodesCountBitsFromOneWithTwoDigits) {
  const struct {
    // The top bit marks a fault and the low bits hold the bit number. 0x89 is a fault at bit 9,
    // shown as FA and 10; 0x0B is bit 11 without the mark, shown as F and 12.
    uint8_t entry;
    const wchar_t* code;
  } cases[] = {{0x0B, L"F  - [12]"}, {0x89, L"FA - [10]"}, {0x80, L"FA - [01]"}, {0x9F, L"FA - [32]"}, {0x00, L"F  - [01]"}};
  for (const auto& c : cases) EXPECT_EQ(AlarmCodeText(c.entry), c.code);
}

TEST_F(AlarmListLinesTest, AClearedListTakesOverTheSameWordAgain) {
  AlarmListRecord list;
  // Word 4 has only bit 2 set, and the zero fault mask makes it a warning, so the list gets one
  // entry.
  ASSERT_TRUE(BuildAlarmList(list, 0x4, 32, 0));
  ClearAlarmList(list);
  EXPECT_EQ(list.Count, 0);
  // Clearing has to reset the remembered word as well as the count. If 4 stayed there, the build
  // below would see no change, return false and leave the list empty.
  EXPECT_EQ(list.LastWord, 0xFFFFFFFFu);
  // Elsewhere the grid has one row more than the list, which would give 1 here; an empty list
  // still gets 2.
  EXPECT_EQ(AlarmGridRows(list), 2) << "the header and one empty data row";
  EXPECT_TRUE(BuildAlarmList(list, 0x4, 32, 0));
  EXPECT_EQ(list.Count, 1);
}

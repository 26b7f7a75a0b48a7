// The position table's rules alone: records, the setting word, the row
// groups, the column sets of every grid variant, the cell texts, the
// start-input count and the look of a row.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/ByteOrder.h"
#include "vc2/main/logic/PosTable.h"

namespace {

// A zeroed table image in which a test sets only the words it needs. Records lie 20 bytes apart
// and k counts from 0. SetEnd puts the end action in bits 2 and 3 and clears the record's other
// setting fields: e = 2 stores 0x0008.
struct Table {
  uint8_t bytes[kPosTableBytes] = {};
  void SetSetting(unsigned k, uint16_t w) { byteorder::PutLe16(bytes + 20 * k + kPosRecSetting, w); }
  void SetEnd(unsigned k, unsigned e) { SetSetting(k, static_cast<uint16_t>(e << 2)); }
};

// Record 63 is the last of 64. The position must come back signed, while a dwell of 60000 would
// turn negative in a signed 16-bit field.
TEST(PosTableTest, RecordFieldsAreLittleEndianAndAnIndexOutsideTheTableReadsNothing) {
  Table t;
  uint8_t* r = t.bytes + 20 * 63;
  byteorder::PutLe32(r, static_cast<uint32_t>(-123456));
  byteorder::PutLe32(r + 4, 2147483647u);
  byteorder::PutLe32(r + 8, 7);
  byteorder::PutLe32(r + 12, 9);
  byteorder::PutLe16(r + 16, 60000);
  byteorder::PutLe16(r + 18, 0xABCD);
  PosTableRecord rec;
  ASSERT_TRUE(PosTableRead(t.bytes, 63, rec));
  EXPECT_EQ(rec.Position, -123456);
  EXPECT_EQ(rec.Speed, 2147483647u);
  EXPECT_EQ(rec.Accel, 7u);
  EXPECT_EQ(rec.Decel, 9u);
  EXPECT_EQ(rec.Dwell, 60000);
  EXPECT_EQ(rec.Setting, 0xABCD);
  EXPECT_EQ(PosTableFieldOffset(9, kPosRecSpeed), 1800u + 20 * 9 + 4);
  // rec still holds record 63 here, so a Setting of 0 proves that a refused read also clears the
  // record. 0xFFFFFFFF catches a range check made after adding 1, where 32-bit arithmetic wraps to
  // 0.
  for (unsigned k : {64u, 65u, 255u, 0xFFFFFFFFu}) {
    EXPECT_FALSE(PosTableRead(t.bytes, k, rec)) << k;
    EXPECT_EQ(rec.Setting, 0);
  }
}

// AbsRel is bit 0, SpeedSource bit 1, EndAction bits 2 and 3, Output bits 4 to 6. EndAction 2 in
// 0xFFFF clears only bit 2 and gives 0xFFFB; Output 3 in 0x8001 adds 0x30 and leaves bits 15 and 0
// alone.
TEST(PosTableTest, SettingFieldsChangeOnlyTheirBits) {
  struct Case {
    PosSettingField field;
    unsigned value;
    uint16_t before, after;
  } cases[] = {
      {PosSettingField::AbsRel, 1, 0xFF80, 0xFF81},    {PosSettingField::SpeedSource, 1, 0x0001, 0x0003},
      {PosSettingField::EndAction, 2, 0xFFFF, 0xFFFB}, {PosSettingField::Output, 3, 0x8001, 0x8031},
      {PosSettingField::Output, 9, 0x0000, 0x0010},  // cut to three bits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PosSettingWith(c.before, c.field, c.value), c.after) << static_cast<int>(c.field);
    // Reading back gives the value cut to the field's width: Output 9 returns as 9 & 7 = 1.
    EXPECT_EQ(PosSettingGet(c.after, c.field), c.value & ((1u << PosSettingWidth(c.field)) - 1));
  }
}

TEST(PosTableTest, GroupsFollowTheEndActionOfTheRecordAbove) {
  Table t;
  // Rows 1 and 2 carry 1 and pull in the rows below them, so rows 1 to 3 are one group. Rows 3, 4
  // and 5 carry 0, 2 and 0, so rows 4, 5 and 6 each start a new one.
  const unsigned ends[] = {1, 1, 0, 2, 0};
  for (unsigned k = 0; k < 5; ++k) t.SetEnd(k, ends[k]);
  for (unsigned k = 5; k < 64; ++k) t.SetEnd(k, 0);
  uint8_t g[kPosTableGroupBytes];
  PosTableBuildGroups(t.bytes, g);
  // Badges: 0 on row 1, 1 on row 4, 2 on row 5, 3 on row 6; none on 2, 3.
  EXPECT_TRUE(PosGroupStarts(g, 0));
  EXPECT_FALSE(PosGroupStarts(g, 1));
  EXPECT_FALSE(PosGroupStarts(g, 2));
  const unsigned startRows[] = {1, 4, 5, 6};
  for (unsigned i = 0; i < 4; ++i) {
    EXPECT_TRUE(PosGroupStarts(g, startRows[i] - 1)) << startRows[i];
    EXPECT_EQ(PosGroupNumber(g, startRows[i] - 1), i) << startRows[i];
  }
  // Rows 1..3 one band, 4, 5, 6 alternate.
  EXPECT_EQ(PosGroupParity(g, 0), PosGroupParity(g, 1));
  EXPECT_EQ(PosGroupParity(g, 1), PosGroupParity(g, 2));
  EXPECT_NE(PosGroupParity(g, 2), PosGroupParity(g, 3));
  EXPECT_NE(PosGroupParity(g, 3), PosGroupParity(g, 4));
  EXPECT_NE(PosGroupParity(g, 4), PosGroupParity(g, 5));
  // Rows 6..64 each start a group: 3 + 58 starts after row 1.
  EXPECT_EQ(g[128], 61);
}

TEST(PosTableTest, TheLastRecordsEndActionIsNeverExaminedAndBlendJoinsRow64) {
  Table t;
  for (unsigned k = 0; k < 64; ++k) t.SetEnd(k, 0);
  t.SetEnd(63, 1);  // nothing follows it
  uint8_t g[kPosTableGroupBytes];
  PosTableBuildGroups(t.bytes, g);
  EXPECT_EQ(g[128], 63);
  EXPECT_EQ(PosGroupNumber(g, 63), 63);
  t.SetEnd(62, 1);  // row 63 blends into row 64
  // The groups are a snapshot: a changed end action shows only after they are built again. Row 64
  // now shares number 62 with row 63.
  PosTableBuildGroups(t.bytes, g);
  EXPECT_FALSE(PosGroupStarts(g, 63));
  EXPECT_EQ(PosGroupNumber(g, 63), PosGroupNumber(g, 62));
  EXPECT_EQ(g[128], 62);
  // End action 3 (never written by the pages) continues the group.
  t.SetEnd(0, 3);
  // 3 sets both end action bits, so a plain test for 1 would miss this case; only 0 and 2 let the
  // next row start a group.
  PosTableBuildGroups(t.bytes, g);
  EXPECT_FALSE(PosGroupStarts(g, 1));
}

TEST(PosTableTest, ColumnSetsOfEveryVariant) {
  using C = PosGridColumn;
  struct Case {
    PosGridVariant v;
    std::vector<C> cols;
  } cases[] = {
      {PosGridVariant::ModbusSelect,
       {C::Index, C::Position, C::Speed, C::Accel, C::Decel, C::Dwell, C::AbsRel, C::SpeedSource, C::EndAction}},
      {PosGridVariant::ModbusCyclicAuto,
       {C::Index, C::Position, C::Speed, C::Accel, C::Decel, C::Dwell, C::AbsRel, C::SpeedSource}},
      {PosGridVariant::ModbusCyclicManual,
       {C::Index, C::Position, C::Speed, C::Accel, C::Decel, C::AbsRel, C::SpeedSource}},
      {PosGridVariant::ModbusInputStart,
       {C::Index, C::Position, C::Speed, C::Accel, C::Decel, C::Dwell, C::AbsRel, C::SpeedSource, C::EndAction,
        C::Output}},
      {PosGridVariant::Profinet,
       {C::Index, C::Position, C::Speed, C::Accel, C::Decel, C::Dwell, C::AbsRel, C::EndAction}},
      {PosGridVariant::EtherNetIp,
       {C::Index, C::Position, C::Speed, C::Accel, C::Decel, C::Dwell, C::AbsRel, C::EndAction}},
      {PosGridVariant::SpeedTable, {C::Index, C::TableSpeed, C::Accel, C::Decel, C::SpeedSource}},
      {PosGridVariant::CylinderSelect,
       {C::Index, C::Position, C::Speed, C::Accel, C::Decel, C::Dwell, C::AbsRel, C::EndAction}},
      {PosGridVariant::CylinderStart,
       {C::Index, C::Position, C::Speed, C::Accel, C::Decel, C::Dwell, C::AbsRel, C::EndAction, C::Output}},
  };
  for (const Case& c : cases) {
    const PosGridColumnSet& s = PosGridColumns(c.v);
    // This must be an ASSERT: the loop below indexes cols up to s.Count, and a set longer than
    // expected would read past the vector.
    ASSERT_EQ(s.Count, c.cols.size()) << static_cast<int>(c.v);
    for (int i = 0; i < s.Count; ++i)
      EXPECT_EQ(PosGridColumnAt(c.v, i), c.cols[i]) << static_cast<int>(c.v) << " " << i;
    // One place past the end gives Index, the same value as the real first column, so callers must
    // stop at Count and cannot take the result as an end mark.
    EXPECT_EQ(PosGridColumnAt(c.v, s.Count), C::Index);
  }
  // The manual cycle's setting columns keep the design widths of the
  // automatic cycle's.
  EXPECT_EQ(PosGridColumns(PosGridVariant::ModbusCyclicManual).DesignWidthIndex[5], 6);
  // The manual cycle has no dwell column, so its AbsRel and SpeedSource stand at 5 and 6 but take
  // widths 6 and 7. Using the place itself would give AbsRel the dwell width.
  EXPECT_EQ(PosGridColumns(PosGridVariant::ModbusCyclicManual).DesignWidthIndex[6], 7);
  EXPECT_EQ(PosGridRowLabel(PosGridVariant::SpeedTable, 1), 0);
  EXPECT_EQ(PosGridRowLabel(PosGridVariant::ModbusSelect, 1), 1);
}

// In mode 3 the second argument chooses: 1 is the automatic cycle, 0 the manual one. 0xFFFE ends
// up manual too, so being non-zero is not enough for automatic.
TEST(PosTableTest, TheModbusModeAndCycleModeChooseTheVariant) {
  EXPECT_EQ(MdbPosTableVariant(2, 1), PosGridVariant::ModbusSelect);
  EXPECT_EQ(MdbPosTableVariant(4, 0), PosGridVariant::ModbusInputStart);
  EXPECT_EQ(MdbPosTableVariant(3, 1), PosGridVariant::ModbusCyclicAuto);
  EXPECT_EQ(MdbPosTableVariant(3, 0), PosGridVariant::ModbusCyclicManual);
  EXPECT_EQ(MdbPosTableVariant(9, 0xFFFE), PosGridVariant::ModbusCyclicManual);  // unknown mode: cyclic set
}

TEST(PosTableTest, CellTextsAndTitles) {
  PosTableRecord rec;
  // Written as a difference because 2147483648 alone does not fit a 32-bit int.
  rec.Position = -2147483647 - 1;
  rec.Dwell = 60000;
  struct Case {
    uint16_t setting;
    PosGridColumn c;
    const wchar_t* it;
    const wchar_t* en;
  } cases[] = {
      {0x0030, PosGridColumn::Output, L"Out2", L"Out2"},
      {0x0000, PosGridColumn::Output, L"Null", L"Null"},
      {0x0070, PosGridColumn::Output, L"Out6", L"Out6"},
      {0x000C, PosGridColumn::EndAction, L"-----", L"-----"},
      {0x0004, PosGridColumn::EndAction, L"Unione pos succ.", L"Blend next pos."},
      {0x0008, PosGridColumn::EndAction, L"Ritorna pos. iniziale", L"Return start pos."},
      {0x0001, PosGridColumn::AbsRel, L"Relativa", L"Relative"},
      {0x0002, PosGridColumn::SpeedSource, L"Da analogico 1", L"From analog 1"},
      {0x0000, PosGridColumn::Position, L"-2147483648", L"-2147483648"},
      {0x0000, PosGridColumn::Dwell, L"60000", L"60000"},
  };
  // Language 0 is Italian, 1 English. An Output setting of 0x0030 holds 3 and shows Out2, because
  // 0 is Null and a higher value n is Out(n - 1).
  for (const Case& c : cases) {
    rec.Setting = c.setting;
    EXPECT_EQ(PosGridCellText(c.c, rec, 0), c.it);
    EXPECT_EQ(PosGridCellText(c.c, rec, 1), c.en);
  }
  EXPECT_EQ(PosGridComboItem(PosGridColumn::Output, 3, 1), L"Out2");
  EXPECT_EQ(PosGridComboItemCount(PosGridColumn::Output, 0), 3u);
  EXPECT_EQ(PosGridComboItemCount(PosGridColumn::Output, 1), 4u);
  EXPECT_EQ(PosGridComboItemCount(PosGridColumn::Output, 3), 8u);
  EXPECT_EQ(PosGridTitle(PosGridVariant::ModbusSelect, 0, 1), L"Index/N°");
  EXPECT_EQ(PosGridTitle(PosGridVariant::ModbusCyclicAuto, 0, 0), L"N°");
  EXPECT_EQ(PosGridTitle(PosGridVariant::ModbusCyclicManual, 5, 1), L"Abso./Rela.");
  EXPECT_EQ(PosGridTitle(PosGridVariant::ModbusInputStart, 9, 0), L"Output");
  EXPECT_EQ(PosGridTitle(PosGridVariant::SpeedTable, 4, 1), L"Setting speed");
  EXPECT_EQ(PosGridTitle(PosGridVariant::SpeedTable, 5, 1), L"");
}

TEST(PosTableTest, StartInputsCountedByControlSourceTypeAndModel) {
  static uint8_t img[8192];
  auto put = [](uint32_t off, uint16_t v) { byteorder::PutLe16(img + off, v); };
  // The static image keeps its bytes when the test is repeated in one process; without this the
  // second run would start with the first one's settings.
  std::memset(img, 0, sizeof img);
  put(140, 3);   // I/O control type: positioner
  put(142, 14);  // I.0 Selez./Start
  put(146, 14);  // I.2
  // This word counts only under Modbus, so with source 0 the result stays 2, from the words at 142
  // and 146.
  put(6414, 32);
  EXPECT_EQ(PosTableStartInputCount(img, 0, 2, 3), 2u);
  EXPECT_EQ(PosTableStartInputCount(img, 0, 2, 6), 0u);  // another control type: none
  // Under Modbus the Modbus control type and functions count.
  EXPECT_EQ(PosTableStartInputCount(img, 1, 2, 3), 0u);
  // 6414 already held 32, yet the count was 0 until the Modbus control type matched as well.
  put(6404, 3);
  EXPECT_EQ(PosTableStartInputCount(img, 1, 2, 3), 1u);
  // I.9 exists only on models 2 and 3.
  put(6434, 32);
  EXPECT_EQ(PosTableStartInputCount(img, 1, 2, 3), 2u);
  EXPECT_EQ(PosTableStartInputCount(img, 1, 0, 3), 1u);
  EXPECT_EQ(PosTableStartInputCount(nullptr, 1, 2, 3), 0u);
}

TEST(PosTableTest, RowLookByMarking) {
  Table t;
  for (unsigned k = 0; k < 64; ++k) t.SetEnd(k, 0);
  t.SetEnd(0, 1);  // rows 1, 2 group 0; row 3 group 1; row 4 group 2 ...
  uint8_t g[kPosTableGroupBytes];
  PosTableBuildGroups(t.bytes, g);

  PosGridState cycle;
  cycle.Marking = PosGridMarking::Cycle;
  cycle.CycleLength = 5;
  // Cycle marking goes by row number alone, and even rows that start a group show no badge.
  for (int r = 1; r <= 64; ++r) {
    const PosGridRowLook l = PosGridRow(cycle, g, r);
    EXPECT_EQ(l.Yellow, r <= 5) << r;
    EXPECT_EQ(l.GreyText, r > 5) << r;
    EXPECT_FALSE(l.Badge);
  }

  PosGridState start;
  start.Marking = PosGridMarking::StartGroups;
  // Groups 0 and 1 stay live. From row 3 on, row r is in group r - 2, so row 3 is the last live
  // row and row 64, in group 62, is grey.
  start.StartCount = 2;
  EXPECT_FALSE(PosGridRow(start, g, 1).GreyText);
  EXPECT_FALSE(PosGridRow(start, g, 2).GreyText);
  EXPECT_FALSE(PosGridRow(start, g, 3).GreyText);  // group 1
  EXPECT_TRUE(PosGridRow(start, g, 4).GreyText);   // group 2
  EXPECT_TRUE(PosGridRow(start, g, 4).GreyBadge);
  EXPECT_TRUE(PosGridRow(start, g, 64).GreyText);
  EXPECT_TRUE(PosGridRow(start, g, 1).Badge);
  EXPECT_FALSE(PosGridRow(start, g, 2).Badge);

  PosGridState groups;
  groups.Online = false;
  EXPECT_TRUE(PosGridRow(groups, g, 1).GreyText);
  groups.Online = true;
  groups.ActiveRow = 7;
  EXPECT_TRUE(PosGridRow(groups, g, 7).Active);
  EXPECT_FALSE(PosGridRow(groups, g, 6).Active);
  // Rows outside the grid have no look.
  EXPECT_FALSE(PosGridRow(groups, g, 0).Badge);
  // Row 65 would look up index 64, one past the last row's group entry.
  EXPECT_FALSE(PosGridRow(groups, g, 65).Badge);
}

// An index counts from 0 and gets 1 added; a number counts from 1 and is kept. 0 means no row,
// which PosGridRow gives no look, so index 64 and number 65 both become 0.
TEST(PosTableTest, RowIndexesFromTheDriveAboveTheTableMarkNothing) {
  EXPECT_EQ(PosGridRowOfIndex(0), 1);
  EXPECT_EQ(PosGridRowOfIndex(63), 64);
  EXPECT_EQ(PosGridRowOfIndex(64), 0);
  EXPECT_EQ(PosGridRowOfIndex(0xFFFF), 0);
  EXPECT_EQ(PosGridRowOfNumber(0), 0);
  EXPECT_EQ(PosGridRowOfNumber(1), 1);
  EXPECT_EQ(PosGridRowOfNumber(64), 64);
  EXPECT_EQ(PosGridRowOfNumber(65), 0);
  EXPECT_EQ(PosGridRowOfNumber(255), 0);
}

}  // namespace

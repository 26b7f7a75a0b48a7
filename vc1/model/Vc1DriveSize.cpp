// The VC1 drive-size tables and their sorted copies.
#include "vc1/model/Vc1DriveSize.h"

#include "core/Globvar.h"
#include "core/DriveSizeTable.h"


namespace {
// Number of leading constant rows the first table puts to use. The sorted array, the sort and the
// descriptor all take this count, so it must stay at or below kVc1DriveSizeRowsFirst.
constexpr uint16_t kUsedFirst = 6;
constexpr uint16_t kUsedSecond = 5;

#define VC1_FIRST_FURTHER \
  { 1000, 500, 100, 200, 100 }
#define VC1_SECOND_FURTHER \
  { 200, 500, 100, 200, 100 }
}  // namespace

// A row's index is its size code: Vc1DefaultOverTemperature reads Rows[code] directly, so
// reordering rows changes what a stored code means. Row 0 is the only one here whose two
// temperatures differ, 650 for voltage class 0 and 700 for the others.
const vc1::DriveSizeRow kVc1DriveSizeFirst[kVc1DriveSizeRowsFirst] = {
    {1007, 352, 705, VC1_FIRST_FURTHER, {650, 700}, "2,5-5,0"},
    {2013, 707, 1414, VC1_FIRST_FURTHER, {750, 750}, "5,0-10,0"},
    {2605, 1130, 2260, VC1_FIRST_FURTHER, {750, 750}, "8,0-16,0"},
    {2987, 1414, 2828, VC1_FIRST_FURTHER, {850, 850}, "10,0-20,0"},
    {4247, 1830, 3666, VC1_FIRST_FURTHER, {850, 850}, "13,0-26,0"},
    {5900, 2828, 5650, VC1_FIRST_FURTHER, {650, 650}, "20,0-40,0"},
    {5900, 2828, 5650, VC1_FIRST_FURTHER, {650, 650}, "20,0-40,0"},
    {5900, 2828, 5650, VC1_FIRST_FURTHER, {650, 650}, "20,0-40,0"},
    {5900, 2828, 5650, VC1_FIRST_FURTHER, {650, 650}, "20,0-40,0"},
    {5900, 2828, 5650, VC1_FIRST_FURTHER, {650, 650}, "20,0-40,0"},
    {5900, 2828, 5650, VC1_FIRST_FURTHER, {650, 650}, "20,0-40,0"},
};

const vc1::DriveSizeRow kVc1DriveSizeSecond[kVc1DriveSizeRowsSecond] = {
    {459, 212, 424, VC1_SECOND_FURTHER, {700, 700}, "1,5-3,0"},
    {612, 282, 564, VC1_SECOND_FURTHER, {800, 800}, "2,0-4,0"},
    {918, 424, 848, VC1_SECOND_FURTHER, {750, 750}, "3,0-6,0"},
    {1225, 564, 1128, VC1_SECOND_FURTHER, {800, 800}, "4,0-8,0"},
    {1838, 846, 1692, VC1_SECOND_FURTHER, {850, 850}, "6,0-12,0"},
    {1838, 846, 1692, VC1_SECOND_FURTHER, {850, 850}, "6,0-12,0"},
    {1838, 846, 1692, VC1_SECOND_FURTHER, {850, 850}, "6,0-12,0"},
    {1838, 846, 1692, VC1_SECOND_FURTHER, {850, 850}, "6,0-12,0"},
    {1838, 846, 1692, VC1_SECOND_FURTHER, {850, 850}, "6,0-12,0"},
    {1838, 846, 1692, VC1_SECOND_FURTHER, {850, 850}, "6,0-12,0"},
};

namespace {
// All zero until Vc1BuildDriveSizeTables runs, so a look-up by code before that finds no real
// rows.
vc1::SortedDriveSizeRow g_sortedFirst[kUsedFirst];
vc1::SortedDriveSizeRow g_sortedSecond[kUsedSecond];

// Stable by sensor current.
void BuildSorted(vc1::SortedDriveSizeRow* sorted, const vc1::DriveSizeRow* rows, uint16_t count) {
  drivesize::SortRows(rows, sorted, count, &vc1::DriveSizeRow::SensorCurrent, &vc1::SortedDriveSizeRow::Row,
                      &vc1::SortedDriveSizeRow::Code);
}
}  // namespace

// The descriptor holds pointers, so a copy such as _VC1.SizeTable shares these arrays and sees a
// later build without being assigned again.
const vc1::DriveSizeTable Vc1DriveSizeTableFirst = {kVc1DriveSizeFirst, g_sortedFirst, kUsedFirst};
const vc1::DriveSizeTable Vc1DriveSizeTableSecond = {kVc1DriveSizeSecond, g_sortedSecond, kUsedSecond};

void Vc1BuildDriveSizeTables() {
  BuildSorted(g_sortedFirst, kVc1DriveSizeFirst, kUsedFirst);
  BuildSorted(g_sortedSecond, kVc1DriveSizeSecond, kUsedSecond);
}

const vc1::DriveSizeTable& Vc1DriveSizeTableOfModel(uint8_t driveModelBits) {
  // Both results have static storage, so a caller may keep the reference.
  return driveModelBits == 0 ? Vc1DriveSizeTableFirst : Vc1DriveSizeTableSecond;
}

void Vc1PutDriveSizeTableInForce(const vc1::DriveSizeTable& table) { _VC1.SizeTable = table; }

uint16_t Vc1FindDriveSizeRow(const vc1::DriveSizeTable& table, uint16_t code) {
  const int32_t p = drivesize::Position(table.Sorted, table.Count, &vc1::SortedDriveSizeRow::Code, code);
  // The result is a position in the sorted order, not a size code, so it must not index Rows or go
  // to Vc1DriveSizeRowOf. Compare it with 0xFFFF before using it as an index.
  return p < 0 ? 0xFFFF : static_cast<uint16_t>(p);
}

const vc1::DriveSizeRow* Vc1DriveSizeRowOf(const vc1::DriveSizeTable& table, uint16_t code) {
  return drivesize::RowOf(table.Rows, table.Count, code);
}

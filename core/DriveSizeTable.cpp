/*
 * Binds the generic sort and look-ups of drivesize to the row shared by two lines, with K as the
 * key and RowIndex as the size code. RowIndex is one byte, so codes stay distinct up to 256 rows.
 */
#include "core/DriveSizeTable.h"

void MergeSortRecords(DriveSizeRecord* records, uint32_t count) {
  SortRecordsStable(records, count,
                    [](const DriveSizeRecord& a, const DriveSizeRecord& b) { return a.Row.K < b.Row.K; });
}

void SortDriveSizeRows(const DriveSizeRow* table, DriveSizeRecord* sorted, uint32_t rows) {
  drivesize::SortRows(table, sorted, rows, &DriveSizeRow::K, &DriveSizeRecord::Row, &DriveSizeRecord::RowIndex);
}

const DriveSizeRow* DriveSizeRowOf(const DriveSizeTableDescriptor& desc, uint32_t code) {
  return drivesize::RowOf(desc.Table, desc.Rows, code);
}

int32_t DriveSizeRowPosition(const DriveSizeTableDescriptor& desc, uint32_t code) {
  return drivesize::Position(desc.Sorted, desc.Rows, &DriveSizeRecord::RowIndex, code);
}

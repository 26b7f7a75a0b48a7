#include "core/DriveSizeTable.h"

#include "core/SortRecords.h"

void MergeSortRecords(DriveSizeRecord* records, uint32_t count) {
  SortRecordsStable(records, count,
                    [](const DriveSizeRecord& a, const DriveSizeRecord& b) { return a.Row.K < b.Row.K; });
}

void SortDriveSizeRows(const DriveSizeRow* table, DriveSizeRecord* sorted, uint32_t rows) {
  if (!table || !sorted) return;
  for (uint32_t r = 0; r < rows; ++r) {
    sorted[r].Row = table[r];
    sorted[r].RowIndex = static_cast<uint8_t>(r);
  }
  MergeSortRecords(sorted, rows);
}

const DriveSizeRow* DriveSizeRowOf(const DriveSizeTableDescriptor& desc, uint32_t code) {
  return desc.Table && code < desc.Rows ? &desc.Table[code] : nullptr;
}

int32_t DriveSizeRowPosition(const DriveSizeTableDescriptor& desc, uint32_t code) {
  if (!desc.Sorted) return -1;
  for (uint32_t p = 0; p < desc.Rows && p < 0x7FFFFFFF; ++p)
    if (desc.Sorted[p].RowIndex == code) return static_cast<int32_t>(p);
  return -1;
}

// Drive-size tables of the lines: constant rows indexed by the size code a
// drive keeps in its image, and a copy sorted by a current that the size
// pages list. Each line keeps its rows, its sorted copy and their layout
// (the key a row sorts by, where a sorted record keeps its row and code);
// this unit holds the sort and the look-ups, so that a size code never
// indexes past a table and both lines list their sizes in the same order.
// The VC2 and AFE lines share the 32-byte row below; the VC1 line has its
// own (core/Vc1Records.h).
// The sorted copies are built once at start-up and only read afterwards.
#pragma once
#include <cstdint>

#include "core/SortRecords.h"

// Voltage class of a drive image: bits 1..2 of byte 56.
inline uint8_t DriveImageVoltageClass(const uint8_t* image) { return static_cast<uint8_t>((image[56] >> 1) & 3); }

#pragma pack(push, 1)
struct DriveSizeRow {
  int32_t A;
  int32_t K;         // sort key: first current of the name as amplitude, 0.01 A
  int32_t P;         // second current as amplitude, 0.01 A
  uint16_t W[4];
  char Name[12];     // ASCII, zero-padded
};
static_assert(sizeof(DriveSizeRow) == 32);

// A row and its index in the static table (the drive size code).
struct DriveSizeRecord {
  DriveSizeRow Row;
  uint8_t RowIndex;
};
static_assert(sizeof(DriveSizeRecord) == 33);
#pragma pack(pop)

// One table: static rows, their copy sorted by K, rows in use.
struct DriveSizeTableDescriptor {
  const DriveSizeRow* Table;
  const DriveSizeRecord* Sorted;
  uint32_t Rows;
};

// Stable in-place merge sort by K.
void MergeSortRecords(DriveSizeRecord* records, uint32_t count);
// Fills sorted (rows records) with the table's rows and their indices and
// sorts it by K, equal keys in table order.
void SortDriveSizeRows(const DriveSizeRow* table, DriveSizeRecord* sorted, uint32_t rows);
// The static row of a size code; null when the code is outside the table.
const DriveSizeRow* DriveSizeRowOf(const DriveSizeTableDescriptor& desc, uint32_t code);
// Position in the sorted copy of the row whose index is the code; -1 when
// none.
int32_t DriveSizeRowPosition(const DriveSizeTableDescriptor& desc, uint32_t code);

// The generic forms, for a line's own row and sorted record: `key` the
// row's sort key, `row` and `code` the sorted record's row and size code.
namespace drivesize {

// Fills sorted (count records) with the rows and their codes, sorted by
// key, equal keys in table order.
template <class Row, class Record, class Key, class Code>
void SortRows(const Row* table, Record* sorted, uint32_t count, Key Row::*key, Row Record::*row,
              Code Record::*code) {
  if (!table || !sorted) return;
  for (uint32_t r = 0; r < count; ++r) {
    sorted[r].*row = table[r];
    sorted[r].*code = static_cast<Code>(r);
  }
  SortRecordsStable(sorted, count,
                    [key, row](const Record& a, const Record& b) { return (a.*row).*key < (b.*row).*key; });
}

// Position in the sorted copy (count records) of the record of a size
// code; -1 when none.
template <class Record, class Code>
int32_t Position(const Record* sorted, uint32_t count, Code Record::*code, uint32_t sizeCode) {
  if (!sorted) return -1;
  for (uint32_t p = 0; p < count && p < 0x7FFFFFFF; ++p)
    if (sorted[p].*code == sizeCode) return static_cast<int32_t>(p);
  return -1;
}

// The constant row of a size code; null when the code is past the rows.
template <class Row>
const Row* RowOf(const Row* table, uint32_t count, uint32_t sizeCode) {
  return table && sizeCode < count ? &table[sizeCode] : nullptr;
}

}  // namespace drivesize

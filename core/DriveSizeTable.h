// Drive-size tables of the VC2 and AFE lines: 32-byte rows (currents,
// default PWM frequency, I2t time and over-temperature thresholds, name),
// indexed by the size code a drive keeps in image byte 1, and a copy sorted
// by rated current that the size pages list. The static tables and their
// sorted copies belong to each line; this unit holds the row layout, the
// sort and the look-ups, so that a size code never indexes past a table.
// The sorted copies are built once at start-up and only read afterwards.
#pragma once
#include <cstdint>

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

// The AFE drive-size table: one 32-byte row per AFE power size, indexed by
// the size code in image byte 1, and its copy sorted by rated current for
// the size page. A size code outside the table has no row: the look-ups
// answer none instead of reading past it. The sorted copy is built once
// (AfeSortSizeTable at frame start, or on first use) and only read then.
#pragma once
#include <cstdint>

#include "core/DriveSizeTable.h"

// Row layout (core/DriveSizeTable.h): A probe current, K rated current
// I(Nom), P peak current I(pk) (u32, 0.01 A); W[0] default PWM frequency
// (0.1 kHz), W[1] default I2t time (0.1 s), W[2] and W[3] over-temperature
// alarm threshold for voltage class 0 (230 V) and 1 (460 V) (0.1 degree);
// the name, 12 bytes zero-terminated.
using AfeSizeRow = DriveSizeRow;

constexpr uint32_t kAfeSizeRows = 12;
extern const AfeSizeRow AfeSizeTable[kAfeSizeRows];

// Builds the sorted copy (safe to repeat).
void AfeSortSizeTable();
// The table, its sorted copy and the row count (sorted copy built).
const DriveSizeTableDescriptor& AfeSizeTableDescriptor();
// The row of a size code; null (none) outside the table.
const AfeSizeRow* AfeFindSizeRow(uint32_t sizeCode);
// Position of the row of a size code in the sorted copy; -1 when none.
int32_t AfeSizeRowPosition(uint32_t sizeCode);

// Fields of a row by name.
inline uint16_t AfeSizeRowPwm(const AfeSizeRow& r) { return r.W[0]; }
inline uint16_t AfeSizeRowI2tTime(const AfeSizeRow& r) { return r.W[1]; }
// Over-temperature threshold for a voltage class: the first column for
// class 0, the second for any other (a row holds two).
inline uint16_t AfeSizeRowOverTemperature(const AfeSizeRow& r, uint8_t voltageClass) {
  return voltageClass == 0 ? r.W[2] : r.W[3];
}

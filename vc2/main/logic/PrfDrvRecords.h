// Decoders of two PROFIdrive records the drive sends as bytes: the fault
// buffer (260 bytes: the fault message counter, 64 fault codes, 64 fault
// numbers, two bytes unused; read as one object) and the sensor-format
// record (84 bytes, 21 elements of 32 bits: a header and ten elements per
// sensor, of which the last five are reserved). Both take the bytes as the
// drive gave them and read nothing past them; a block of another length
// decodes to nothing and leaves the record alone. The texts are those of
// the fault-buffer grid and the sensor-format page. No window code.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// ---- fault buffer -------------------------------------------------------------------

constexpr std::size_t kPrfFaultBufferBytes = 260;
constexpr int kPrfFaultEntries = 64;     // 8 fault situations of 8 faults
constexpr uint32_t kPrfFaultCodesAt = 2;      // entry i at 2 + 2i
constexpr uint32_t kPrfFaultNumbersAt = 130;  // entry i at 130 + 2i

struct PrfFaultBuffer {
  uint16_t Counter = 0;
  uint16_t Code[kPrfFaultEntries] = {};
  uint16_t Number[kPrfFaultEntries] = {};
};

// True and `out` filled for exactly kPrfFaultBufferBytes bytes; false and
// `out` untouched otherwise.
bool DecodePrfFaultBuffer(std::span<const uint8_t> bytes, PrfFaultBuffer& out);

// Entry i (0..63): fault situation i / 8 + 1, fault i mod 8 + 1 within it;
// the situations alternate in bands of eight rows (bit 3 of i).
inline int PrfFaultSituation(int entry) { return entry / 8 + 1; }
inline int PrfFaultInSituation(int entry) { return entry % 8 + 1; }
inline bool PrfFaultBand(int entry) { return (entry & 8) != 0; }

// The grid's columns: situation, fault in it, fault number, fault code,
// sub-index.
constexpr int kPrfFaultColumns = 5;
// Text of an entry row's cell (row 1..64 is entry row - 1; column 0..4):
// the two fixed columns, the fault number in decimal, the code as four
// upper-case hex digits and "h", the sub-index. Without a buffer (the
// offline view) the number and the code are "---". Empty outside the grid
// and for the header row.
std::wstring PrfFaultCellText(const PrfFaultBuffer* buffer, int column, int row);

// ---- sensor format ------------------------------------------------------------------

constexpr std::size_t kPrfSensorFormatBytes = 84;
constexpr int kPrfSensorFormatElements = 21;
constexpr int kPrfSensorElements = 10;  // per sensor, from element 1

struct PrfSensorDescription {
  uint32_t Type = 0;
  uint32_t Resolution = 0;
  uint32_t ShiftXist1 = 0;
  uint32_t ShiftXist2 = 0;
  uint32_t Revolutions = 0;
};

struct PrfSensorFormat {
  uint32_t Header = 0;
  // Header bits 0..3, 4..7, 8..11 and 12..15.
  uint8_t VersionLeast = 0;
  uint8_t VersionMost = 0;
  uint8_t Sensors = 0;
  uint8_t Indices = 0;
  PrfSensorDescription Sensor[2];
};

// True and `out` filled for exactly kPrfSensorFormatBytes bytes
// (little-endian elements); false and `out` untouched otherwise.
bool DecodePrfSensorFormat(std::span<const uint8_t> bytes, PrfSensorFormat& out);

// The sensor-type bits the page shows, in its order.
constexpr unsigned kPrfSensorTypeBits[6] = {0, 1, 2, 29, 30, 31};
inline bool PrfSensorTypeBit(uint32_t type, unsigned bit) { return bit < 32 && ((type >> bit) & 1u) != 0; }

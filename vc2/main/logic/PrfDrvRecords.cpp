/*
 * Decodes little-endian fault-buffer and sensor-format records into structs and turns fault
 * entries into grid cell text. Each decoder accepts only a block of its exact size and leaves the
 * output untouched otherwise.
 */
#include "vc2/main/logic/PrfDrvRecords.h"

#include <cstdio>

#include "core/ByteOrder.h"
#include "core/Utx.h"

bool DecodePrfFaultBuffer(std::span<const uint8_t> bytes, PrfFaultBuffer& out) {
  if (bytes.size() != kPrfFaultBufferBytes) return false;
  const uint8_t* b = bytes.data();
  out.Counter = byteorder::Le16(b);
  // Codes and numbers lie in two parallel arrays of 16-bit words, so one index pairs them.
  for (int i = 0; i < kPrfFaultEntries; ++i) {
    out.Code[i] = byteorder::Le16(b + kPrfFaultCodesAt + 2 * i);
    out.Number[i] = byteorder::Le16(b + kPrfFaultNumbersAt + 2 * i);
  }
  return true;
}

// Row 0 and outside cells give empty text. Without a buffer, the number and code columns show
// dashes, while the columns derived from the row alone still fill in.
std::wstring PrfFaultCellText(const PrfFaultBuffer* buffer, int column, int row) {
  if (row < 1 || row > kPrfFaultEntries || column < 0 || column >= kPrfFaultColumns) return {};
  const int entry = row - 1;
  switch (column) {
    case 0: return std::to_wstring(PrfFaultSituation(entry));
    case 1: return std::to_wstring(PrfFaultInSituation(entry));
    case 2: return buffer ? std::to_wstring(buffer->Number[entry]) : L"---";
    case 3: {
      if (!buffer) return L"---";
      return HexCaption(buffer->Code[entry], 4);
    }
    default: return std::to_wstring(entry);
  }
}

bool DecodePrfSensorFormat(std::span<const uint8_t> bytes, PrfSensorFormat& out) {
  if (bytes.size() != kPrfSensorFormatBytes) return false;
  const uint8_t* b = bytes.data();
  // Takes an index of 32-bit elements, not a byte offset.
  auto element = [b](int e) { return byteorder::Le32(b + 4 * e); };
  out.Header = element(0);
  // The low four nibbles are unpacked from the bottom up: 0x5211 gives VersionLeast 1, VersionMost
  // 1, Sensors 2, Indices 5. Higher bits survive only in Header.
  out.VersionLeast = static_cast<uint8_t>(out.Header & 0xF);
  out.VersionMost = static_cast<uint8_t>((out.Header >> 4) & 0xF);
  out.Sensors = static_cast<uint8_t>((out.Header >> 8) & 0xF);
  out.Indices = static_cast<uint8_t>((out.Header >> 12) & 0xF);
  // Both descriptions are filled whatever Sensors says, so a reader must consult that count
  // itself.
  for (int s = 0; s < 2; ++s) {
    const int first = 1 + s * kPrfSensorElements;
    PrfSensorDescription& d = out.Sensor[s];
    d.Type = element(first);
    d.Resolution = element(first + 1);
    d.ShiftXist1 = element(first + 2);
    d.ShiftXist2 = element(first + 3);
    d.Revolutions = element(first + 4);
  }
  return true;
}

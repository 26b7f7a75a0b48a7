/*
 * Decodes the I&M object into terminated texts and formats numbers, addresses and 8-bit texts as
 * wide strings for the cells. ReadPnImObject reads the fields in block order through a cursor and
 * fills the record only once all reads have succeeded. The formatters work on their arguments and
 * local buffers alone.
 */
#include "links/msg/PrfIdent.h"

#include <cstdio>
#include <cstring>
#include <span>

#include "core/ByteCursor.h"
#include "core/Utx.h"

// 124 + 54 + 178 = 356.
static_assert(kPnImSignature.at + kPnImSignature.length + 178 == kPnImObjectBytes, "the fields lie in the object");

namespace {

// Relies on `out` being zeroed and one byte longer than the field, since it writes no terminator.
void TakeText(std::span<const uint8_t> field, char* out) {
  for (std::size_t i = 0; i < field.size() && field[i] != 0; ++i) out[i] = static_cast<char>(field[i]);
}

std::wstring Widen(const char* s) {
  std::wstring w;
  // The step through uint8_t stops sign extension where char is signed: byte 0xE9 becomes 0x00E9,
  // not a value with its high bits set.
  for (; *s; ++s) w += static_cast<wchar_t>(static_cast<uint8_t>(*s));
  return w;
}

// The largest value, 65535, gives "655.35", well within the 16 places.
std::wstring Split100(uint16_t value, wchar_t separator) {
  wchar_t buf[16];
  std::swprintf(buf, 16, L"%u%lc%02u", static_cast<unsigned>(value / 100), static_cast<wint_t>(separator),
                static_cast<unsigned>(value % 100));
  return buf;
}

}  // namespace

bool ReadPnImObject(const uint8_t* block, std::size_t length, PnImRecord& out) {
  out = PnImRecord{};
  if (!block || length != kPnImObjectBytes) return false;
  ByteCursor c(block, length);
  const std::span<const uint8_t> function = c.bytes(kPnImFunction.length);
  const std::span<const uint8_t> location = c.bytes(kPnImLocation.length);
  const std::span<const uint8_t> date = c.bytes(kPnImDate.length);
  const std::span<const uint8_t> descriptor = c.bytes(kPnImDescriptor.length);
  const std::span<const uint8_t> signature = c.bytes(kPnImSignature.length);
  if (c.failed()) return false;
  TakeText(function, out.Function);
  TakeText(location, out.Location);
  TakeText(date, out.Date);
  TakeText(descriptor, out.Descriptor);
  TakeText(signature, out.Signature);
  return true;
}

std::wstring PrfVersionText(uint16_t value) { return Split100(value, L'.'); }

std::wstring PrfDayMonthText(uint16_t value) { return Split100(value, L'-'); }

std::wstring CipRevisionText(uint16_t value) {
  wchar_t buf[16];
  // Two digits are a minimum, not a limit: 0x0164 gives "1.100".
  std::swprintf(buf, 16, L"%u.%02u", static_cast<unsigned>(value >> 8), static_cast<unsigned>(value & 0xFF));
  return buf;
}

std::wstring PnAddressText(const uint8_t field[4]) {
  // The text lays the bytes out in memory order: byte 3 goes first.
  const uint8_t firstGroupFirst[4] = {field[3], field[2], field[1], field[0]};
  uint32_t value;
  // Copying the bytes keeps their memory order on any host, which building the value by shifts
  // would not: {1, 0, 168, 192} lies in `value` as 192, 168, 0, 1.
  std::memcpy(&value, firstGroupFirst, 4);
  char text[20] = {};
  FormatIpAddressPadded(value, text, sizeof text);
  return Widen(text);
}

std::wstring PnMacText(const uint8_t mac[6]) {
  char text[20] = {};
  FormatMacAddress(mac, text, sizeof text, '.');
  return Widen(text);
}

std::wstring IdentText(const char* text) { return text ? Widen(text) : std::wstring(); }

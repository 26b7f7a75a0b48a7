// The VC1 packed-sample decoder and the ones-complement sum of the old
// capture files.
#include "scope/core/Fz_cmp.h"

#include <bit>
#include <cstring>
#include <mutex>

#include "core/Globvar.h"

const uint8_t OscWidthBits[4] = {4, 7, 10, 32};

namespace {

// n (1..32) bits from bit position pos, least significant first. Reads
// only bytes below length: eight at once where that many are there.
inline uint32_t ReadBits(const uint8_t* d, uint32_t pos, unsigned n, uint32_t length) {
  const uint32_t at = pos >> 3;
  const unsigned shift = pos & 7;
  uint64_t acc = 0;
  if (std::endian::native == std::endian::little && at + 8 <= length) {
    std::memcpy(&acc, d + at, 8);
  } else {
    const unsigned bytes = (shift + n + 7) >> 3;  // 1..5
    for (unsigned k = 0; k < bytes; ++k) acc |= static_cast<uint64_t>(d[at + k]) << (8 * k);
  }
  acc >>= shift;
  return n >= 32 ? static_cast<uint32_t>(acc) : static_cast<uint32_t>(acc & ((1u << n) - 1u));
}

}  // namespace

bool OscUnpackSamples(const uint8_t* data, uint16_t& byteIndex, uint8_t& bitIndex, int32_t values[4],
                      uint16_t length) {
  const uint32_t B = byteIndex;
  const uint32_t b = bitIndex;
  if (!data || b > 7 || static_cast<int32_t>(B) >= static_cast<int32_t>(length) - 1) return false;
  const uint32_t codes = ReadBits(data, B * 8 + b, 8, length);
  uint32_t width = 0;
  for (int ch = 0; ch < 4; ++ch) width += OscWidthBits[(codes >> (2 * ch)) & 3];
  // The drive sends a sample only once the next byte has begun, so a
  // sample ending on a byte boundary waits for one more byte.
  if (B + (b + width + 8) / 8 >= length) return false;
  uint32_t pos = B * 8 + b + 8;
  for (int ch = 0; ch < 4; ++ch) {
    const unsigned w = OscWidthBits[(codes >> (2 * ch)) & 3];
    uint32_t v = ReadBits(data, pos, w, length);
    if (w < 32 && (v >> (w - 1)) & 1u) v |= ~((1u << w) - 1u);
    values[ch] = static_cast<int32_t>(v);
    pos += w;
  }
  byteIndex = static_cast<uint16_t>(pos >> 3);
  bitIndex = static_cast<uint8_t>(pos & 7);
  return true;
}

void OscOnesComplementSum(const uint8_t* data, uint16_t& sum, uint32_t length) {
  uint32_t s = sum;
  uint32_t i = 0;
  for (; i + 1 < length; i += 2) {
    s += static_cast<uint32_t>(data[i]) | (static_cast<uint32_t>(data[i + 1]) << 8);
    s = (s & 0xFFFF) + (s >> 16);
  }
  if (i < length) {
    s += data[i];
    s = (s & 0xFFFF) + (s >> 16);
  }
  while (s > 0xFFFF) s = (s & 0xFFFF) + (s >> 16);
  sum = static_cast<uint16_t>(s);
}

// Fuzz target: the VC1 packed oscilloscope stream decoder (bytes of the
// drive's CMD_SCOPE_DATA replies). Input: byte 0 gives the starting bit
// index (low 3 bits), the rest is the stream. Every sample decoded must
// have moved the cursor by its codes' widths and stay inside the data, its
// narrow values inside their widths; a refused sample leaves cursor and
// values untouched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "scope/core/Fz_cmp.h"

namespace {

uint32_t Bits(const std::vector<uint8_t>& d, uint32_t pos, unsigned n) {
  uint32_t v = 0;
  for (unsigned i = 0; i < n; ++i, ++pos)
    if ((d[pos / 8] >> (pos % 8)) & 1u) v |= 1u << i;
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The reply handler's stream buffer holds at most 512 bytes.
  const std::size_t n = std::min<std::size_t>(size - 1, 512);
  std::vector<uint8_t> buf(data + 1, data + 1 + n);  // exact size: reads beyond it show
  uint16_t byte = 0;
  uint8_t bit = data[0] & 7;
  int32_t history[4][3] = {};
  for (;;) {
    const uint16_t b0 = byte;
    const uint8_t bit0 = bit;
    int32_t v[4] = {11, 22, 33, 44};
    if (!OscUnpackSamples(buf.data(), byte, bit, v, static_cast<uint16_t>(n))) {
      if (byte != b0 || bit != bit0 || v[0] != 11 || v[1] != 22 || v[2] != 33 || v[3] != 44) std::abort();
      break;
    }
    const uint32_t before = b0 * 8u + bit0, after = byte * 8u + bit;
    if (bit > 7 || after <= before || byte >= n) std::abort();
    const uint32_t codes = Bits(buf, before, 8);
    uint32_t widths = 0;
    for (int c = 0; c < 4; ++c) {
      const unsigned w = OscWidthBits[(codes >> (2 * c)) & 3];
      widths += w;
      if (w < 32) {
        const int32_t lim = 1 << (w - 1);
        if (v[c] < -lim || v[c] >= lim) std::abort();
      }
    }
    if (after - before != 8 + widths) std::abort();
    for (int c = 0; c < 4; ++c) OscPredict(v[c], history[c]);
  }
  return 0;
}

// S-record text for the firmware benchmarks: one S3 line (4-byte address)
// with its count and checksum, the hexadecimal digits the program itself
// writes (tests/support/HexText.h).
#pragma once
#include <cstdint>
#include <string>

#include "tests/support/HexText.h"

namespace benchsrec {

// "S3", count, address, data, checksum and CR LF; at most 250 data bytes.
inline std::string S3Line(uint32_t address, const uint8_t* data, unsigned n) {
  uint8_t b[260];
  unsigned k = 0;
  b[k++] = static_cast<uint8_t>(n + 5);
  for (int i = 3; i >= 0; --i) b[k++] = static_cast<uint8_t>(address >> (8 * i));
  for (unsigned i = 0; i < n; ++i) b[k++] = data[i];
  unsigned sum = 0;
  for (unsigned i = 0; i < k; ++i) sum += b[i];
  b[k++] = static_cast<uint8_t>(~sum);
  return "S3" + BytesToHex(b, k) + "\r\n";
}

}  // namespace benchsrec

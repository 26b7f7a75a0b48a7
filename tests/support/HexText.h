// Bytes as hexadecimal text the way the program's key-file reader takes
// them: two upper-case digits a byte (the program's ByteToHexChars), no
// separator ("003CFF"). For the tests and benchmarks that write key files
// and S-record lines; the program itself only reads such text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Utx.h"

inline std::string BytesToHex(const uint8_t* bytes, std::size_t n) {
  std::string s(2 * n, '0');
  for (std::size_t i = 0; i < n; ++i) ByteToHexChars(bytes[i], &s[2 * i]);
  return s;
}

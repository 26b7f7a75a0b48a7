// What the data-file targets share: a private home, fresh records, message
// boxes answered without a window (a yes/no question with FuzzAnswer(),
// any other box OK), and the input's file after its control byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Globvar.h"
#include "core/UiHooks.h"
#include "fuzz/support/FuzzSupport.h"

inline int& FuzzAnswer() {
  static int answer = kIdYes;
  return answer;
}

inline void FuzzDataFileInit() {
  FuzzHome();
  GlobvarInit();
  g_MessageBoxHook = [](const UnicodeString&, const UnicodeString&, unsigned flags) {
    return (flags & 0x0F) == kMbYesNo ? FuzzAnswer() : kIdOk;
  };
}

// The bytes after the control byte; with `seal` the last byte is changed so
// that the XOR of the whole file is 0. xorOfFile receives the file's XOR.
inline std::vector<uint8_t> FuzzInputFile(const uint8_t* data, std::size_t size, bool seal, uint8_t& xorOfFile) {
  std::vector<uint8_t> file(data + 1, data + size);
  uint8_t x = 0;
  for (uint8_t b : file) x ^= b;
  if (seal && !file.empty()) {
    file.back() ^= x;
    x = 0;
  }
  xorOfFile = x;
  return file;
}

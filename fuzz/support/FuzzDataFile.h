// What the data-file targets share: a private home, fresh records, message
// boxes answered without a window (a yes/no question with FuzzAnswer(),
// any other box OK; or every box OK), the input's file after its control
// byte, and the drive-or-motor file of the VC1 and VC2 data-file targets.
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

inline int FuzzBoxOk(const UnicodeString&, const UnicodeString&, unsigned) { return kIdOk; }

// A private home, fresh records, every message box answered OK.
inline void FuzzQuietInit() {
  FuzzHome();
  GlobvarInit();
  g_MessageBoxHook = FuzzBoxOk;
}

// The same, a yes/no question answered with FuzzAnswer().
inline void FuzzDataFileInit() {
  FuzzQuietInit();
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

// A drive (.ivt) or motor (.mot) data file from the input, written to the
// home folder. Control byte 0: bit 0 seals the XOR (see FuzzInputFile),
// bit 3 offers the file as motor file, bit 4 answers the conversion
// question with No (FuzzAnswer()).
struct FuzzDriveOrMotorFile {
  std::vector<uint8_t> file;
  uint8_t x;  // the file's XOR
  bool motor;
  UnicodeString path;
};

inline FuzzDriveOrMotorFile FuzzDriveOrMotorFileOf(const uint8_t* data, std::size_t size) {
  FuzzDriveOrMotorFile f;
  f.file = FuzzInputFile(data, size, (data[0] & 1) != 0, f.x);
  FuzzAnswer() = (data[0] & 0x10) ? kIdNo : kIdYes;
  f.motor = (data[0] & 0x08) != 0;
  f.path = Utf8ToWide(FuzzWriteFile(f.motor ? "fuzz.mot" : "fuzz.ivt", f.file.data(), f.file.size()));
  return f;
}

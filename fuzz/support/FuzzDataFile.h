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

// What a target fills a record with before a load: a file the loader
// refuses must leave every byte so.
constexpr uint8_t kFuzzUntouched = 0xC3;

inline void FuzzCheckUntouched(const void* target, std::size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(target);
  for (std::size_t i = 0; i < size; ++i) FUZZ_CHECK(bytes[i] == kFuzzUntouched);
}

// A raw read given room for `capacity` bytes (and 8 more to watch): it
// writes nothing past its room, and takes a file only when the file fits
// and its XOR is 0. `read(buffer)` says whether it took the file.
template <class Read>
void FuzzCheckRoomyRead(std::size_t capacity, std::size_t fileSize, uint8_t xorOfFile, Read read) {
  std::vector<uint8_t> buffer(capacity + 8, 0xEE);
  const bool taken = read(buffer.data());
  for (std::size_t i = capacity; i < buffer.size(); ++i) FUZZ_CHECK(buffer[i] == 0xEE);
  if (taken) FUZZ_CHECK(fileSize <= capacity && xorOfFile == 0);
}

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

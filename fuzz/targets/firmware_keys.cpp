// firmware_keys.cfg as LoadFirmwareKeys reads it. The input is the file,
// private to its owner. A file is taken only when it holds exactly two
// lines of 32 hexadecimal digits (blanks around them allowed) besides
// blank lines and '#' comments; then the keys are those lines' bytes, the
// container key first. A refused file leaves both keys zero.
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/Globvar.h"
#include "flash/FirmwareKeys.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/sys/Str.h"

namespace {

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// What the file should give: the key lines' bytes, or nothing.
bool Expected(const uint8_t* data, size_t size, std::vector<std::vector<uint8_t>>& keys) {
  keys.clear();
  size_t pos = 0;
  while (pos < size) {
    size_t end = pos;
    while (end < size && data[end] != '\n') ++end;
    std::string line(reinterpret_cast<const char*>(data) + pos, end - pos);
    pos = end + 1;
    const size_t b = line.find_first_not_of(" \t\r");
    if (b == std::string::npos || line[b] == '#') continue;
    const size_t e = line.find_last_not_of(" \t\r");
    if (e - b + 1 != 32 || keys.size() == 2) return false;
    std::vector<uint8_t> key;
    for (size_t i = b; i < b + 32; i += 2) {
      const int hi = Hex(line[i]), lo = Hex(line[i + 1]);
      if (hi < 0 || lo < 0) return false;
      key.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    keys.push_back(key);
  }
  return keys.size() == 2;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzHome();
  GlobvarInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FuzzWriteFile("firmware_keys.cfg", data, size);
  FUZZ_CHECK(::chmod(path.c_str(), 0600) == 0);
  FirmwareKeys keys;
  std::memset(static_cast<void*>(&keys), 0xA5, sizeof keys);  // what an earlier load left
  const KeyFileStatus status = LoadFirmwareKeys(Utf8ToWide(path), keys);
  std::vector<std::vector<uint8_t>> expected;
  const bool ok = Expected(data, size, expected);
  FUZZ_CHECK((status == KeyFileStatus::Ok) == ok);
  if (ok) {
    FUZZ_CHECK(std::memcmp(keys.Container, expected[0].data(), 16) == 0);
    FUZZ_CHECK(std::memcmp(keys.Firmware, expected[1].data(), 16) == 0);
  } else {
    FUZZ_CHECK(status == KeyFileStatus::Malformed);
    const uint8_t zero[sizeof keys] = {};
    FUZZ_CHECK(std::memcmp(&keys, zero, sizeof keys) == 0);
  }
  return 0;
}

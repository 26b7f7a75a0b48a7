// The settings files set_dat.dat and AfeListStr.dat as LoadSettings reads
// them from the home folder. Input byte 0: bit 0 picks the file (0
// set_dat.dat, 1 AfeListStr.dat), bit 1 sets the check byte so that the
// XOR of the file is 0 (otherwise the content decides), bit 2 leaves the
// file out. The rest is the file.
//
// After every load: both files on disk have their sizes and a zero XOR
// (refused content was replaced by the defaults), an accepted set_dat.dat
// is the record as read with only its factor descriptions reset field by
// field, and the values that index tables (language, unit choices, port
// name) stay inside them.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/Factor.h"
#include "core/FileRecords.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "fuzz/support/FuzzDataFile.h"
#include "fuzz/support/FuzzSupport.h"
#include "links/serial/sercom.h"
#include "platform/sys/Files.h"

namespace {


uint8_t XorOf(const std::vector<uint8_t>& v) {
  uint8_t x = 0;
  for (uint8_t b : v) x ^= b;
  return x;
}

void CheckFileOnDisk(const std::string& path, std::size_t size) {
  std::vector<uint8_t> disk;
  FUZZ_CHECK(ReadWholeFile(Utf8ToWide(path), disk));
  FUZZ_CHECK(disk.size() == size);
  FUZZ_CHECK(XorOf(disk) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzQuietInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  const bool afeList = mode & 1;
  std::vector<uint8_t> file(data + 1, data + size);
  if ((mode & 2) && !file.empty()) file[0] ^= XorOf(file);

  const std::string settingsPath = FuzzHome() + "/set_dat.dat";
  const std::string afePath = FuzzHome() + "/AfeListStr.dat";
  std::remove(settingsPath.c_str());
  std::remove(afePath.c_str());
  if (!(mode & 4)) FuzzWriteFile(afeList ? afePath : settingsPath, file.data(), file.size());

  std::memset(&Settings, 0x5A, sizeof(Settings));
  LoadSettings();

  CheckFileOnDisk(settingsPath, kSettingsFileSize);
  CheckFileOnDisk(afePath, kAfeListFileSize);

  const bool accepted = !(mode & 4) && file.size() == (afeList ? kAfeListFileSize : kSettingsFileSize) &&
                        XorOf(file) == 0;
  if (!afeList && accepted) {
    SettingsRecord read;
    std::memcpy(&read, file.data() + 1, sizeof(read));
    FactorAppValidate(read.FactorApp[0]);
    FactorAppValidate(read.FactorApp[1]);
    FUZZ_CHECK(std::memcmp(&read, &Settings, sizeof(read)) == 0);
  }
  if (afeList && accepted) {
    FUZZ_CHECK(std::memcmp(_VxCm.AfeListNames, file.data() + 1, sizeof(_VxCm.AfeListNames)) == 0);
  }
  // Validation is a fixed point.
  for (auto& f : Settings.FactorApp) {
    FactorAppRecord again = f;
    FactorAppValidate(again);
    FUZZ_CHECK(std::memcmp(&again, &f, sizeof(f)) == 0);
    for (unsigned q = 0; q < 3; ++q) FUZZ_CHECK(FactorUnitText(f, q) != nullptr);
    FUZZ_CHECK(!FactorUnitComboItems(f).empty());
  }
  FUZZ_CHECK(UiLang() < 4);
  const std::string port = SerialSettingsPortName();
  FUZZ_CHECK(port.size() <= 10);
  FUZZ_CHECK(port.find('/') == std::string::npos);
  FUZZ_CHECK(port.find("..") == std::string::npos);
  return 0;
}

// VC2 drive (.ivt) and motor (.mot) data files: Vc2LoadDriveDataFile,
// Vc2LoadMotorDataFile, the raw readers and the converters of older
// layouts, on a file of the input's bytes; the same file also goes to the
// AFE drive-file loader (AfeLoadDriveDataFile). Input byte 0: bit 0 makes the
// XOR of the file 0, bits 1..2 the drive model, bit 3 offers the file as
// motor file, bit 4 answers the conversion question with No, bits 5..7
// the capacity of the raw read (x 64). The rest is the file.
//
// Invariants: a refused file leaves the target untouched; an accepted one
// (no save dialog, so no conversion) is exactly the file size of its kind,
// XORs to 0, carries the current identity and the program's major version.
// The raw reader never writes past its capacity. The AFE loader takes a
// file only at exactly 8212 bytes with XOR 0 and the AFE identity, and
// its image then has a data version. The converters read only
// inside the bytes they are given and always stamp the program version.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "fuzz/support/FuzzDataFile.h"
#include "fuzz/support/FuzzSupport.h"
#include "afe/files/AfeDataFiles.h"
#include "afe/model/AfeIdentity.h"
#include "vc2/files/Vc2DataFiles.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzDataFileInit();
  Vc2StampDataVersion();
  AfeStampDataVersion();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t ctl = data[0];
  const unsigned model = (ctl >> 1) & 3;
  Settings.Vc2Options = static_cast<uint8_t>((Settings.Vc2Options & ~0x18) | (model << 3));
  Vc2SetModelIdentity(model);
  const auto [file, x, motor, wpath] = FuzzDriveOrMotorFileOf(data, size);
  const IdentityRecord& current = Vc2CurrentIdentity();

  if (!motor) {
    std::vector<uint8_t> img(kVc2ImageSize, 0xC3);
    const bool ok = Vc2LoadDriveDataFile(wpath, img.data(), nullptr);
    if (ok) {
      FUZZ_CHECK(file.size() == kVc2DriveFileBytes && x == 0);
      FUZZ_CHECK(std::memcmp(file.data() + 1, &current, 16) == 0);
      FUZZ_CHECK(file[17] == current.VersionMajor);
      FUZZ_CHECK(img[2] != 0);
    } else {
      for (uint8_t b : img) FUZZ_CHECK(b == 0xC3);
    }
  } else {
    std::vector<uint8_t> block(kVc2MotorBlockSize, 0xC3);
    const bool ok = Vc2LoadMotorDataFile(wpath, block.data(), nullptr);
    if (ok) {
      FUZZ_CHECK(file.size() == kVc2MotorFileBytes && x == 0);
      FUZZ_CHECK(std::memcmp(file.data() + 1, &current, 16) == 0);
      FUZZ_CHECK(file[17] == current.VersionMajor);
    } else {
      for (uint8_t b : block) FUZZ_CHECK(b == 0xC3);
    }
  }

  {
    std::vector<uint8_t> img(kVc2ImageSize, 0xC3);
    if (AfeLoadDriveDataFile(wpath, img.data())) {
      FUZZ_CHECK(file.size() == kAfeDriveFileBytes && x == 0);
      FUZZ_CHECK(std::memcmp(file.data() + 1, &AfeIdentity, 16) == 0);
      FUZZ_CHECK(std::memcmp(img.data() + 4, file.data() + 32, kVc2ImageSize - 4) == 0);
      FUZZ_CHECK(img[2] != 0);
    } else {
      for (uint8_t b : img) FUZZ_CHECK(b == 0xC3);
    }
  }

  const uint32_t capacity = static_cast<uint32_t>(ctl >> 5) * 64;
  std::vector<uint8_t> buffer(capacity + 8, 0xEE);
  uint8_t version[2] = {0xEE, 0xEE};
  uint32_t got = 0;
  const bool read = Vc2ReadDriveFile(wpath, buffer.data(), capacity, version, &got);
  for (std::size_t i = capacity; i < buffer.size(); ++i) FUZZ_CHECK(buffer[i] == 0xEE);
  if (read) FUZZ_CHECK(file.size() <= capacity && x == 0);

  // The converters on whatever the file holds, at its own length.
  for (uint8_t major : {2, 3}) {
    std::vector<uint8_t> img(kVc2ImageSize);
    const std::size_t n = file.size() > 28 ? file.size() - 28 : 0;
    FUZZ_CHECK(Vc2ConvertDriveDataLayout(major, img.data(), n ? file.data() + 28 : nullptr, n));
    FUZZ_CHECK(img[2] == 4 && img[3] == 39 && (img[1466] & 0x08));
    std::vector<uint8_t> block(kVc2MotorBlockSize);
    Vc2ConvertMotorDataLayout(major, block.data(), file.empty() ? nullptr : file.data(), file.size());
  }
  return 0;
}

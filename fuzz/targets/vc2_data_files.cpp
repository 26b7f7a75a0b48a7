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

namespace {

// An accepted VC2 file is exactly its kind's size, XORs to 0 and carries
// the current identity and the program's major version.
void CheckAcceptedVc2File(const FuzzDriveOrMotorFile& in, std::size_t kindBytes) {
  const IdentityRecord& current = Vc2CurrentIdentity();
  FUZZ_CHECK(in.file.size() == kindBytes && in.x == 0);
  FUZZ_CHECK(std::memcmp(in.file.data() + 1, &current, 16) == 0);
  FUZZ_CHECK(in.file[17] == current.VersionMajor);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t ctl = data[0];
  const unsigned model = (ctl >> 1) & 3;
  Settings.DriveOptions = static_cast<uint8_t>((Settings.DriveOptions & ~0x18) | (model << 3));
  Vc2SetModelIdentity(model);
  const FuzzDriveOrMotorFile in = FuzzDriveOrMotorFileOf(data, size);
  const std::vector<uint8_t>& file = in.file;

  if (!in.motor) {
    std::vector<uint8_t> img(kDriveImageSize, kFuzzUntouched);
    if (Vc2LoadDriveDataFile(in.path, img.data(), nullptr)) {
      CheckAcceptedVc2File(in, kVc2DriveFileBytes);
      FUZZ_CHECK(img[2] != 0);
    } else {
      FuzzCheckUntouched(img.data(), img.size());
    }
  } else {
    std::vector<uint8_t> block(kVc2MotorBlockSize, kFuzzUntouched);
    if (Vc2LoadMotorDataFile(in.path, block.data(), nullptr))
      CheckAcceptedVc2File(in, kVc2MotorFileBytes);
    else
      FuzzCheckUntouched(block.data(), block.size());
  }

  {
    std::vector<uint8_t> img(kDriveImageSize, kFuzzUntouched);
    if (AfeLoadDriveDataFile(in.path, img.data())) {
      FUZZ_CHECK(file.size() == kAfeDriveFileBytes && in.x == 0);
      FUZZ_CHECK(std::memcmp(file.data() + 1, &AfeIdentity, 16) == 0);
      FUZZ_CHECK(std::memcmp(img.data() + 4, file.data() + 32, kDriveImageSize - 4) == 0);
      FUZZ_CHECK(img[2] != 0);
    } else {
      FuzzCheckUntouched(img.data(), img.size());
    }
  }

  const uint32_t capacity = static_cast<uint32_t>(ctl >> 5) * 64;
  FuzzCheckRoomyRead(capacity, file.size(), in.x, [&](uint8_t* buffer) {
    uint8_t version[2] = {0xEE, 0xEE};
    uint32_t got = 0;
    return Vc2ReadDriveFile(in.path, buffer, capacity, version, &got);
  });

  // The converters on whatever the file holds, at its own length.
  for (uint8_t major : {2, 3}) {
    std::vector<uint8_t> img(kDriveImageSize);
    const std::size_t n = file.size() > 28 ? file.size() - 28 : 0;
    FUZZ_CHECK(Vc2ConvertDriveDataLayout(major, img.data(), n ? file.data() + 28 : nullptr, n));
    FUZZ_CHECK(img[2] == 4 && img[3] == 39 && (img[1466] & 0x08));
    std::vector<uint8_t> block(kVc2MotorBlockSize);
    Vc2ConvertMotorDataLayout(major, block.data(), file.empty() ? nullptr : file.data(), file.size());
  }
  return 0;
}

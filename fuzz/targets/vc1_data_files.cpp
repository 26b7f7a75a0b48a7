// VC1 drive (.ivt) and motor (.mot) data files: ReadDataFile,
// Vc1LoadDriveDataFile, Vc1LoadMotorDataFile and the version-2 converters,
// on a file of the input's bytes. Input byte 0: bit 0 makes the XOR of the
// file 0, bit 1 the model (KELVO or BRASKY), bit 3 offers the file as motor
// file, bit 4 answers the conversion question with No, bits 5..7 the
// capacity of the raw read (x 512). The rest is the file.
//
// Invariants: a refused file leaves the target untouched; an accepted one
// (no save dialog, so no conversion) is exactly the length of its kind,
// XORs to 0, carries the identity in force and the program's major
// version. The raw reader never writes past its capacity. The converters
// read only the file buffer and the drive converter always stamps 3.22.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/Brand.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "fuzz/support/FuzzDataFile.h"
#include "fuzz/support/FuzzSupport.h"
#include "vc1/model/Vc1DataFiles.h"
#include "vc1/model/Vc1DriveSize.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzDataFileInit();
  Vc1StampDataVersion();
  Vc1BuildDriveSizeTables();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t ctl = data[0];
  Vc1SetModelIdentity((ctl >> 1) & 1);
  FuzzDriveOrMotorFile in = FuzzDriveOrMotorFileOf(data, size);
  const std::vector<uint8_t>& file = in.file;
  const uint8_t x = in.x;
  const IdentityRecord& current = Vc1CurrentIdentity();

  if (!in.motor) {
    std::vector<uint8_t> img(kVc1ImageSize, kFuzzUntouched);
    if (Vc1LoadDriveDataFile(in.path, img.data(), nullptr)) {
      FUZZ_CHECK(file.size() == kVc1DriveFileBytes && x == 0);
      FUZZ_CHECK(file[1] == current.FamilyCode && std::memcmp(&file[2], current.ModelName, 15) == 0);
      FUZZ_CHECK(file[17] == kVc1DataVersionMajor);
      FUZZ_CHECK(img[vc1off::DataVersionMajor] != 0);
    } else {
      FuzzCheckUntouched(img.data(), img.size());
    }
  } else {
    Vc1MotorRecord rec;
    std::memset(&rec, kFuzzUntouched, sizeof rec);
    if (Vc1LoadMotorDataFile(in.path, rec, nullptr)) {
      FUZZ_CHECK(file.size() == kVc1MotorFileBytes && x == 0);
      FUZZ_CHECK(file[1] == current.FamilyCode && file[17] == kVc1DataVersionMajor);
      FUZZ_CHECK(std::memcmp(&rec, &file[28], sizeof rec) == 0);
    } else {
      FuzzCheckUntouched(&rec, sizeof rec);
    }
  }

  const uint32_t capacity = static_cast<uint32_t>(ctl >> 5) * 512;
  FuzzCheckRoomyRead(capacity, file.size(), x, [&](uint8_t* buffer) {
    uint8_t version[2] = {0xEE, 0xEE};
    return ReadDataFile(in.path, buffer, capacity, version);
  });

  // The converters on the file's bytes in a buffer of their kind's length.
  std::vector<uint8_t> fb(kVc1DriveFileBytes, 0);
  if (!file.empty()) std::memcpy(fb.data(), file.data(), file.size() < fb.size() ? file.size() : fb.size());
  for (uint8_t major : {0, 1, 2, 3}) {
    std::vector<uint8_t> img(kVc1ImageSize);
    Vc1ConvertDriveData(major, img.data(), fb.data());
    FUZZ_CHECK(img[20] == 3 && img[21] == 22);
    Vc1MotorRecord rec{};
    Vc1ConvertMotorData(major, rec, fb.data());
    if (major == 2) FUZZ_CHECK(rec.SsiSingleTurnBits != 0 && rec.SsiMultiTurnBits <= 30);
  }
  return 0;
}

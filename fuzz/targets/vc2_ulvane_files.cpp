// Drive and motor files of the older configuration program: the three
// converters and the loaders' older-program route, on the input's bytes.
// Input byte 0: bits 0..1 choose the reader (0 the general drive converter,
// 1 the version-1 drive converter, 2 the motor converter, 3 both loaders
// without a save dialog); bit 2 makes the loader's file XOR to 0. The rest
// is the whole older file (check byte, identity, version at 17, record from
// byte 26 or 28).
//
// Invariants: the drive converters fill the whole image from defaults and
// the file alone (two images that held different bytes come out equal);
// the cam count written is at most the older table's 256 and no cam value
// lands past the pool; the motor converter marks a resolver motor; a loader
// without a save dialog converts nothing and leaves its target untouched.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "fuzz/support/FuzzSupport.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/files/Vc2UlvaneConvert.h"

namespace {
int Box(const UnicodeString&, const UnicodeString&, unsigned flags) {
  return (flags & 0x0F) == kMbYesNo ? kIdYes : kIdOk;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzHome();
  GlobvarInit();
  g_MessageBoxHook = Box;
  Vc2StampDataVersion();
  Settings.DriveOptions = static_cast<uint8_t>((Settings.DriveOptions & ~0x18) | (2 << 3));
  Vc2SetModelIdentity(2);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t ctl = data[0];
  std::vector<uint8_t> file(data + 1, data + size);
  const uint8_t version = file.size() > 17 ? file[17] : 0;
  switch (ctl & 3) {
    case 0:
    case 1: {
      std::vector<uint8_t> a(kDriveImageSize, 0x00), b(kDriveImageSize, 0xFF);
      for (std::vector<uint8_t>* img : {&a, &b}) {
        if ((ctl & 3) == 0)
          Vc2ConvertUlvaneDriveData(version, img->data(), file.data(), file.size());
        else
          Vc2ConvertUlvaneV1DriveData(version, img->data(), file.data(), file.size());
      }
      FUZZ_CHECK(a == b);
      FUZZ_CHECK(byteorder::Le16(&a[3260]) <= 256);
      FUZZ_CHECK(byteorder::Le16(&a[242]) == 5);
      break;
    }
    case 2: {
      std::vector<uint8_t> block(kVc2MotorBlockSize, 0);
      const std::size_t n = file.size() > 26 ? file.size() - 26 : 0;
      Vc2ConvertUlvaneMotorData(block.data(), n ? file.data() + 26 : nullptr,
                                n < kUlvaneMotorRecordSize ? n : kUlvaneMotorRecordSize);
      FUZZ_CHECK(byteorder::Le16(&block[242 - kVc2MotorBlockOffset]) == 5);
      break;
    }
    default: {
      if ((ctl & 4) && !file.empty()) {
        uint8_t x = 0;
        for (uint8_t v : file) x ^= v;
        file[0] ^= x;
      }
      const std::string path = FuzzWriteFile("older.ivt", file.data(), file.size());
      std::vector<uint8_t> img(kDriveImageSize, 0xC3);
      FUZZ_CHECK(!Vc2LoadDriveDataFile(Utf8ToWide(path), img.data(), nullptr) ||
                 std::memcmp(file.data() + 1, &Vc2CurrentIdentity(), 16) == 0);
      std::vector<uint8_t> block(kVc2MotorBlockSize, 0xC3);
      const std::string mpath = FuzzWriteFile("older.mot", file.data(), file.size());
      const bool motorOk = Vc2LoadMotorDataFile(Utf8ToWide(mpath), block.data(), nullptr);
      if (file.size() > 16 && std::memcmp(file.data() + 1, &Vc2IdentityTable[0], 16) == 0) {
        // The older program's files need a new name: none without a dialog.
        FUZZ_CHECK(!motorOk);
        for (uint8_t v : block) FUZZ_CHECK(v == 0xC3);
        for (uint8_t v : img) FUZZ_CHECK(v == 0xC3);
      }
      break;
    }
  }
  return 0;
}

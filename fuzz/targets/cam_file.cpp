// Cam files (.cam): LoadCamFile on a file of the input's bytes. Input byte
// 0: bit 0 makes the XOR of the file 0, bit 1 writes the cam kind at byte
// 19, bits 2..3 the current drive model. The rest is the file.
//
// Invariants: an accepted file is exactly 2090 bytes, XORs to 0, has kind 4
// and counts that fit the pool; a refused one leaves the buffer cleared.
// Selecting and storing any cam of accepted data stays inside the pool.
#include <cstdint>
#include <cstring>
#include <vector>

#include "cam/CamData.h"
#include "cam/CamFile.h"
#include "core/Globvar.h"
#include "core/UiHooks.h"
#include "fuzz/support/FuzzDataFile.h"
#include "fuzz/support/FuzzSupport.h"
#include "vc2/files/Vc2DataFiles.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzDataFileInit();
  Vc2StampDataVersion();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t ctl = data[0];
  std::vector<uint8_t> file(data + 1, data + size);
  if ((ctl & 2) && file.size() > 19) file[19] = 4;
  if ((ctl & 1) && !file.empty()) {
    file[0] = 0;
    file[0] = XorBytes(file.data() + 1, file.size() - 1);
  }
  Vc2SetModelIdentity((ctl >> 2) & 3);
  const std::string path = FuzzWriteFile("fuzz.cam", file.data(), file.size());
  std::vector<uint8_t> buffer(kCamFileBytes, 0xC3);
  if (!LoadCamFile(Utf8ToWide(path), buffer.data())) {
    for (uint8_t b : buffer) FUZZ_CHECK(b == 0);
    return 0;
  }
  FUZZ_CHECK(file.size() == kCamFileBytes && XorBytes(file.data(), file.size()) == 0 && file[19] == 4);
  FUZZ_CHECK(std::memcmp(buffer.data(), file.data(), kCamFileBytes) == 0);
  AppCamRecord& cam = _VC2._DrvApp._AppCam;
  std::memcpy(&cam.WorkCamData, buffer.data() + kCamFileDataOffset, sizeof(CamData));
  FUZZ_CHECK(CamDataValid(cam.WorkCamData));
  for (unsigned k = 0; k < kCamCount; ++k) {
    SelectCamPoints(cam, k);
    FUZZ_CHECK(cam.CurrentCamStart + cam.PointCount <= kCamPoolPoints);
    FUZZ_CHECK(StoreCamEdits(cam, k));
  }
  return 0;
}

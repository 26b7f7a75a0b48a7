// Cam tables from text files: ParseCamText over the input's bytes.
//
// Invariants: an accepted text gives at most 800 points in cam 1, 16 in
// each other cam, data that fit the pool and every point after cam 1 zero;
// a refused one names a row of 1..800 and leaves the buffer untouched.
#include <cstdint>
#include <cstring>
#include <vector>

#include "cam/CamData.h"
#include "cam/CamFile.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> buffer(kCamFileBytes, 0x5A);
  const CamImportResult r = ParseCamText(data, size, buffer.data());
  if (r.Error != CamImportError::None) {
    FUZZ_CHECK(r.Row >= 1 && r.Row <= kCamImportMaxPoints);
    for (uint8_t b : buffer) FUZZ_CHECK(b == 0x5A);
    return 0;
  }
  CamData cams;
  std::memcpy(&cams, buffer.data() + kCamFileDataOffset, sizeof cams);
  FUZZ_CHECK(cams.PointCounts[0] <= kCamImportMaxPoints);
  for (unsigned k = 1; k < kCamCount; ++k) FUZZ_CHECK(cams.PointCounts[k] == kCamMinPoints);
  FUZZ_CHECK(CamDataValid(cams));
  for (unsigned i = cams.PointCounts[0]; i < kCamPoolPoints; ++i) FUZZ_CHECK(cams.PointPool[i] == 0);
  for (unsigned i = 0; i < kCamFileDataOffset; ++i) FUZZ_CHECK(buffer[i] == 0x5A);
  return 0;
}

// Cam data as a drive or a file may hold them: any eight counts, then the
// edits the editor makes. Input: the 16 bytes of the counts, then pairs of
// (cam, new count) as bytes and 16-bit words.
//
// Invariants: the free points never exceed the pool and are 0 whenever the
// counts claim it all or more; a selected cam lies inside the pool; a
// store either keeps the pool contiguous with the new count or changes
// nothing, and never changes the edit buffer; clamped data are valid.
#include <cstdint>
#include <cstring>

#include "cam/CamData.h"
#include "core/Globvar.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  static AppCamRecord cam;
  cam = AppCamRecord{};
  uint32_t sum = 0;
  for (unsigned k = 0; k < kCamCount; ++k) {
    cam.WorkCamData.PointCounts[k] = in.Le16();
    sum += cam.WorkCamData.PointCounts[k];
  }
  for (unsigned i = 0; i < kCamPoolPoints; ++i) cam.WorkCamData.PointPool[i] = static_cast<uint16_t>(i);
  const uint16_t free = CamFreePoints(cam.WorkCamData);
  FUZZ_CHECK(free <= kCamPoolPoints);
  FUZZ_CHECK(sum >= kCamPoolPoints ? free == 0 : free == kCamPoolPoints - sum);
  FUZZ_CHECK(CamDataValid(cam.WorkCamData) == (sum <= kCamPoolPoints));
  while (in.Left() >= 3) {
    const unsigned k = in.Byte() % 9;
    const uint16_t count = in.Le16();
    SelectCamPoints(cam, k);
    FUZZ_CHECK(cam.CurrentCamStart + cam.PointCount <= kCamPoolPoints);
    cam.PointCount = count;
    const CamData before = cam.WorkCamData;
    uint16_t edits[kCamPoolPoints];
    std::memcpy(edits, cam.EditPoints, sizeof edits);
    const bool stored = StoreCamEdits(cam, k);
    FUZZ_CHECK(std::memcmp(edits, cam.EditPoints, sizeof edits) == 0);
    if (stored) {
      FUZZ_CHECK(cam.WorkCamData.PointCounts[k] == count);
      FUZZ_CHECK(CamDataValid(cam.WorkCamData));
    } else {
      FUZZ_CHECK(std::memcmp(&before, &cam.WorkCamData, sizeof before) == 0);
    }
  }
  ClampCamData(cam.WorkCamData);
  FUZZ_CHECK(CamDataValid(cam.WorkCamData));
  return 0;
}

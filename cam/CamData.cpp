#include "cam/CamData.h"

#include <algorithm>
#include <cstring>

namespace {

// Sum of the counts of cams [from, to), in a width that cannot wrap.
uint32_t CountSum(const CamData& cams, unsigned from, unsigned to) {
  uint32_t sum = 0;
  for (unsigned i = from; i < to && i < kCamCount; ++i) sum += cams.PointCounts[i];
  return sum;
}

}  // namespace

uint16_t CamFirstPoint(const CamData& cams, unsigned k) {
  if (k >= kCamCount) k = kCamCount - 1;
  return static_cast<uint16_t>(std::min<uint32_t>(CountSum(cams, 0, k), kCamPoolPoints));
}

uint16_t CamFreePoints(const CamData& cams) {
  const uint32_t used = CountSum(cams, 0, kCamCount);
  return used >= kCamPoolPoints ? 0 : static_cast<uint16_t>(kCamPoolPoints - used);
}

bool CamDataValid(const CamData& cams) { return CountSum(cams, 0, kCamCount) <= kCamPoolPoints; }

bool ClampCamData(CamData& cams) {
  bool cut = false;
  uint32_t room = kCamPoolPoints;
  for (unsigned k = 0; k < kCamCount; ++k) {
    if (cams.PointCounts[k] > room) {
      cams.PointCounts[k] = static_cast<uint16_t>(room);
      cut = true;
    }
    room -= cams.PointCounts[k];
  }
  return cut;
}

void SelectCamPoints(AppCamRecord& cam, unsigned k) {
  if (k >= kCamCount) k = kCamCount - 1;
  const CamData& w = cam.WorkCamData;
  cam.CurrentCamStart = CamFirstPoint(w, k);
  cam.PointCount = static_cast<uint16_t>(std::min<uint32_t>(w.PointCounts[k], kCamPoolPoints - cam.CurrentCamStart));
  std::memset(cam.EditPoints, 0, sizeof cam.EditPoints);
  std::memcpy(cam.EditPoints, w.PointPool + cam.CurrentCamStart, cam.PointCount * sizeof(uint16_t));
}

bool StoreCamEdits(AppCamRecord& cam, unsigned k) {
  CamData& w = cam.WorkCamData;
  if (k >= kCamCount || !CamDataValid(w)) return false;
  const uint32_t start = cam.CurrentCamStart;
  const uint32_t stored = w.PointCounts[k];
  const uint32_t rest = CountSum(w, k + 1, kCamCount);
  // The edited cam must start where the data say it does and leave the
  // later cams their room.
  if (start != CamFirstPoint(w, k) || start + cam.PointCount + rest > kCamPoolPoints) return false;
  // The later cams move through a copy: the edit buffer beyond the count
  // keeps what it held, so a cam grown after a save or a send gets zero
  // rows (or its own earlier points), never the next cam's.
  uint16_t later[kCamPoolPoints];
  std::memcpy(later, w.PointPool + start + stored, rest * sizeof(uint16_t));
  std::memcpy(w.PointPool + start, cam.EditPoints, cam.PointCount * sizeof(uint16_t));
  std::memcpy(w.PointPool + start + cam.PointCount, later, rest * sizeof(uint16_t));
  w.PointCounts[k] = cam.PointCount;
  return true;
}

#include "scope/core/OscLine.h"

namespace {

// Without a line: the 100 us time base, nothing sent, no identity; the
// scales read zeros; every catalogue fits its checks and a model-tag
// capture of any version opens (its reader holds its bounds whatever the
// version says).
const IdentityRecord* const kNoIdentity = nullptr;
std::mutex g_noImageLock;
const uint8_t kNoImage[256] = {};
const OscLine kNoLine{.LineCode = kDeviceNone, .TimeBaseLine = 1, .TimeBaseByIndex = false, .Start = nullptr,
                      .Stop = nullptr, .StopsOnTimeBase = true, .ConfigSlot = 1, .PresetKeepsSlot = true,
                      .ReplyMax = 1023, .Tuning = nullptr, .Positioning = nullptr, .Terminal = nullptr,
                      .Identity = &kNoIdentity, .ScfIdentity = &kNoIdentity, .ScaleImageLock = &g_noImageLock,
                      .ScaleImage = kNoImage, .ModelCatalogues = {1, 2, 3, 4}, .ModelTagVersionMax = 255};

}  // namespace

LineRecordTable<OscLine>& OscLines() {
  static LineRecordTable<OscLine> lines;
  return lines;
}

const OscLine& OscCurrentLine() {
  const OscLine* l = OscLines().InUse();
  return l ? *l : kNoLine;
}

const OscLine& OscLineOf(uint8_t deviceType) {
  const OscLine* l = OscLines().Of(deviceType);
  return l ? *l : kNoLine;
}

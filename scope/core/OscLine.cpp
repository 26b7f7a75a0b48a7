#include "scope/core/OscLine.h"

#include "scope/OscxPid/OscTuningLine.h"

OscTuningLine g_OscTuningVc1;
OscTuningLine g_OscTuningVc2;
void (*g_OscOpenPositioningTest)() = nullptr;
void (*g_OscShowTerminal)() = nullptr;
void (*g_OscOpenVc1PositioningTest)() = nullptr;
void (*g_OscShowVc1Terminal)() = nullptr;

namespace {

// Without a line: the 100 us time base, nothing sent, no identity; the
// scales read zeros.
const IdentityRecord* const kNoIdentity = nullptr;
std::mutex g_noImageLock;
const uint8_t kNoImage[256] = {};
const OscLine kNoLine{.LineCode = kDeviceNone, .TimeBaseLine = 1, .TimeBaseByIndex = false, .Start = nullptr,
                      .Stop = nullptr, .StopsOnTimeBase = true, .ConfigSlot = 1, .PresetKeepsSlot = true,
                      .ReplyMax = 1023, .Tuning = nullptr, .Positioning = nullptr, .Terminal = nullptr,
                      .Identity = &kNoIdentity, .ScfIdentity = &kNoIdentity, .ScaleImageLock = &g_noImageLock,
                      .ScaleImage = kNoImage};

}  // namespace

LineRecordTable<OscLine>& OscLines() {
  static LineRecordTable<OscLine> lines;
  return lines;
}

const OscLine& OscCurrentLine() {
  const OscLine* l = OscLines().InUse();
  return l ? *l : kNoLine;
}

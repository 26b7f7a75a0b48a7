// Blocks of live values that the VC2 and AFE lines keep in their global
// records, outside the images. The tables address their fields as
// places kPlaceLive + offset (written "live+N" in data/dict); a field
// resolves only when its line's block is known to the dictionary
// (DevGlobalLineImages / DevSetLineImages).
#pragma once
#include <cstdint>

#include "core/AfeLiveValues.h"
#include "core/Vc2LiveValues.h"

// VC2: the block of live values (layout in core/Vc2LiveValues.h; the drive's
// actual IPv4 settings, EthActualIpRecord, open it). Only its first
// kVc2LiveExtraBytes (532) form the seventh extra range; the values behind
// them have fieldbus addresses and are found in the main table.
struct Vc2LiveValues {
  uint8_t Bytes[kVc2LiveBytes];
};
static_assert(sizeof(Vc2LiveValues) == kVc2LiveBytes);
static_assert(kVc2LiveExtraBytes == 532);

// AFE: the live monitor block (layout in core/AfeLiveValues.h). Only its
// first kAfeLiveExtraBytes (456, up to the alarm word) form the seventh extra
// range; the values behind them have fieldbus addresses and are found in the
// main table.
struct AfeLiveValues {
  uint8_t Bytes[kAfeLiveBytes];
};
static_assert(sizeof(AfeLiveValues) == kAfeLiveBytes);
static_assert(kAfeLiveExtraBytes == 456);

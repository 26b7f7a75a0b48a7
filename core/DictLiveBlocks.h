// Blocks of live values that the VC2 and AFE lines keep in their global
// records, outside the images. The tables address their fields as
// places kPlaceLive + offset (written "live+N" in data/dict); a field
// resolves only when its line's block is known to the dictionary
// (DevGlobalLineImages / DevSetLineImages).
#pragma once
#include <cstdint>

#include "core/AfeLiveValues.h"

// VC2: the drive's actual IPv4 settings (EthActualIpRecord, 24 bytes, the
// copy the Ethernet pages edit and poll) open the block.
constexpr uint32_t kVc2LiveEthActualIp = 0;

struct Vc2LiveValues {
  uint8_t Bytes[532];
};
static_assert(sizeof(Vc2LiveValues) == 532);

// AFE: the live monitor block (layout in core/AfeLiveValues.h). Only its
// first kAfeLiveExtraBytes (456, up to the alarm word) form the seventh extra
// range; the values behind them have fieldbus addresses and are found in the
// main table.
struct AfeLiveValues {
  uint8_t Bytes[kAfeLiveBytes];
};
static_assert(sizeof(AfeLiveValues) == kAfeLiveBytes);
static_assert(kAfeLiveExtraBytes == 456);

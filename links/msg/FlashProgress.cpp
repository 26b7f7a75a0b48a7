/*
 * Gives access to the firmware record count and the progress record, both kept in the one global
 * UsbFlshDat.
 */
#include "links/msg/FlashProgress.h"

#include <algorithm>

#include "core/Globvar.h"

namespace {
_UsbFlshDat& Image() { return _VxCm._DrvAfeCm._Comx._ComCtrl.UsbFlshDat; }
}  // namespace

// Capped so that a loop over the count stays inside the table.
uint32_t DrvFlashRecordCount() { return std::min<uint32_t>(Image().RecordCount.load(), _UsbFlshDat::kRecords); }

void DrvSetFlashProgress(uint32_t colour, uint32_t maximum, uint32_t position, int32_t drawn) {
  FlashProgressRecord& p = Image().FlashProgress;
  p.Colour = colour;
  p.Total = maximum;
  p.Position = position;
  p.LastDrawn = drawn;
}

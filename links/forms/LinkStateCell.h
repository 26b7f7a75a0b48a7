// The link cell of the status bars of the USB and Ethernet links (the
// main frames and the firmware window of the lines on those links): the
// medium's icon, "USB-On", "USB-Er" (in the frame's blink phase) or
// "USB-Off", or "IP:" and the drive's or the adapter's address, and the
// lamp. The painter only reads the link's records; user-interface thread
// only, as the bars (core/forms/Stbar.h).
#pragma once
#include <cstdint>

#include "core/forms/Stbar.h"

class TImage;

// The bit of LinkFlags[0] in which a main frame blinks its "COM-Er" phase
// while the link runs unanswered; the link cell shows "USB-Er" with it.
constexpr uint8_t LF0_COM_ER_PHASE = 0x10;

void PaintLinkCell(TImage* image, StbarCell** cells, uint16_t index);

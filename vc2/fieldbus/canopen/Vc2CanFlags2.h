// The byte "CanOpen setting flags 2" (201Ah) holds bits of several CiA 402
// pages: bit 0 the software position limits and bit 1 the position-
// dependent torque limit (position settings), bit 2 the rounding mode
// (profile position), bit 3 the positioning on input x, bits 4 and 5 the
// control settings. The drive takes the byte only whole, so a page that
// changes its bit writes all eight.
//
// Vc2CanFlags2Bit is the flag-bit control (pages/FlagBit.h) on one
// bit of it, following the drive's byte whole.
#pragma once
#include <cstdint>

#include "pages/FlagBit.h"
#include "vc2/pages/Vc2PagePattern.h"

class Vc2CanFlags2Bit : public PageFlagBit {
 public:
  // combo: item index = bit; or check with its on/off panel. caption: the
  // combo's caption panel (rights). hexDigits: 2 or 4.
  Vc2CanFlags2Bit(TPageFrame* frame, unsigned bit, TComboBox* combo, TCheckBox* check, TControl* onOff,
                  TPanel* flag, int hexDigits, TControl* caption = nullptr);
  // The byte of the frame's view now.
  uint8_t Byte() const { return static_cast<uint8_t>(Value()); }
};

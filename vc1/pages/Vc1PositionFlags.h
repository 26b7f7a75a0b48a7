// The two flag fields the VC1 positioning pages share, and the one writer of
// their bits.
//
//   MdbPositionFlags (word at 670, Modbus and I/O control):
//     bit 0 position direction reversed (factor page), 1 position limits,
//     2 position-torque limit (position parameters page), 3 rounding mode
//     0 jerk / 1 time (positioner), 4 positioning on input 1;
//   Cia402PositionFlags (byte at 2265, object 201Ah):
//     bit 0 position limits, 1 position-torque limit (position settings),
//     2 rounding mode (positioner), 3 positioning on input 1.
//
// The drive takes a field only whole, and several pages edit bits of it:
// every writer changes only its own bit of the field as the view's image
// holds it at that moment (never a copy kept from before) and sends the
// whole field, so two pages never undo each other's edits.
// User-interface thread only.
#pragma once
#include <cstdint>

#include "pages/FlagBit.h"
#include "vc1/pages/Vc1PagePattern.h"

enum class Vc1PositionFlag : uint8_t {
  MdbReversed,
  MdbLimits,
  MdbPositionTorqueLimit,
  MdbRounding,
  MdbInput1,
  Cia402Limits,
  Cia402PositionTorqueLimit,
  Cia402Rounding,
  Cia402Input1,
};

struct Vc1PositionFlagBit {
  const Vc1ImageField* field;  // Vc1Fields::kMdbPositionFlags or kCia402PositionFlags
  unsigned bit;
  int hexDigits;  // of its flag panel: 4 for the word, 2 for the byte
};

// The field and bit of a flag.
Vc1PositionFlagBit Vc1PositionFlagOf(Vc1PositionFlag flag);

// The configuration of a flag control (combo or check box) on a flag,
// followed from the drive whole or for its own bit only.
PageFlagBit::Config Vc1PositionFlagConfig(Vc1PositionFlag flag,
                                         PageFlagBit::Follow follow = PageFlagBit::Follow::WholeField);

// The writer: sets the flag's bit in the field of the frame's view to `on`,
// keeps the other bits, shows the field again on every flag control of the
// frame and sends the field when the view is the live one (view 0).
// Returns the field's new value.
uint16_t Vc1SetPositionFlag(TPageFrame* frame, Vc1PositionFlag flag, bool on);

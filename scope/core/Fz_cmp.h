// Capture ring helpers and the packed sample stream of the VC1 line.
//
// The ring (_OscxVar.CaptureRing, 41,002 slots) has one writer, the link
// thread, and readers on the user-interface thread. Slots are written and
// copied under _OscxVar.CaptureLock; the indices are atomics. When the
// writer reaches a read index, the oldest unread sample is dropped by
// moving that read index to writer + 1, so at most 41,001 samples stay
// readable.
//
// Packed VC1 stream: bits least significant first within a byte, bytes in
// order, no alignment. A sample is four 2-bit width codes (channels 0..3)
// followed by the four values with 4, 7, 10 or 32 bits (codes 0..3); the
// narrow values are two's complement. The values are prediction residuals;
// the VC1 reply handler rebuilds them with OscPredict (core/CaptureRing.h,
// where the ring's writer and reader sides live too, below the links).
#pragma once
#include <atomic>
#include <cstdint>

#include "core/CaptureRing.h"
#include "core/OscRecords.h"

// Bits of the value for width codes 0..3.
extern const uint8_t OscWidthBits[4];

// One packed sample at (byteIndex, bitIndex) of data[0..length). True and
// the cursor past the sample when it is all there (and one byte more, as
// the drive expects); false with cursor and values untouched otherwise.
bool OscUnpackSamples(const uint8_t* data, uint16_t& byteIndex, uint8_t& bitIndex, int32_t values[4], uint16_t length);

// Running 16-bit ones-complement sum of little-endian words (an odd last
// byte as a low byte).
void OscOnesComplementSum(const uint8_t* data, uint16_t& sum, uint32_t length);

// Enables (normal fonts, controls on) or disables (grey, off) both editors
// of a max/min pair (MemoUpDwx editors, possibly of two field types).
template <typename First, typename Second>
void EnableEditorPair(bool enable, First& first, Second& second) {
  if (enable) {
    first.Enable();
    second.Enable();
  } else {
    first.Disable();
    second.Disable();
  }
}

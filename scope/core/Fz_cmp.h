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
// the VC1 reply handler rebuilds them with OscPredict.
#pragma once
#include <atomic>
#include <cstdint>

#include "core/OscRecords.h"

constexpr uint32_t kOscRingSlots = 41002;

// a + b, wrapped once at size (a and b below size).
uint32_t RingIndexAdd(uint32_t a, uint32_t b, uint32_t size);
// Steps from b forward to a in a ring of size slots; the two forms agree.
uint32_t RingIndexDistance(uint32_t a, uint32_t b, uint32_t size);
uint32_t RingIndexDistanceAlt(uint32_t a, uint32_t b, uint32_t size);

// Moves RingWriteIndex on by n; returns the new index.
uint32_t CaptureRingAdvance(uint32_t n);
// Write and read indices to 0 (samples and VC1 stream state untouched).
void CaptureRingReset();
// The writer's side for one sample: stores it at RingWriteIndex, advances,
// and pushes the chart's (and, when pushFft, the FFT's) read index on when
// the writer reached it. The caller holds CaptureLock.
void CaptureRingPush(const OscSample& sample, bool pushFft);
// The reader's side: copies up to max samples from readIndex (ChartReadIndex
// or FftReadIndex) up to the write index taken once at the start, and moves
// that read index past them. Returns the number copied.
uint32_t CaptureRingRead(std::atomic<uint32_t>& readIndex, OscSample* out, uint32_t max);
// Unread samples behind a read index.
uint32_t CaptureRingPending(const std::atomic<uint32_t>& readIndex);

// Bits of the value for width codes 0..3.
extern const uint8_t OscWidthBits[4];

// One packed sample at (byteIndex, bitIndex) of data[0..length). True and
// the cursor past the sample when it is all there (and one byte more, as
// the drive expects); false with cursor and values untouched otherwise.
bool OscUnpackSamples(const uint8_t* data, uint16_t& byteIndex, uint8_t& bitIndex, int32_t values[4], uint16_t length);

// The VC1 predictor: value = residual + h1 + ((h1 - h3) >> 1) in 32-bit
// two's complement; history[0] newest, [2] third newest, updated.
int32_t OscPredict(int32_t residual, int32_t history[3]);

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

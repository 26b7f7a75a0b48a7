/*
 * Passes samples from one writer to separate chart and FFT readers through atomic indices shared
 * in _OscxVar. A push stores its sample before it moves the write index, then moves on a read
 * index it has run into. Equal indices mean empty, which is why one slot stays unused.
 * CaptureRingRead takes CaptureLock itself, so a thread that already holds it for pushing must not
 * call it.
 */
#include "core/CaptureRing.h"

#include <mutex>

#include "core/Globvar.h"

static_assert(kOscRingSlots == kCaptureRingSize);

uint32_t RingIndexAdd(uint32_t a, uint32_t b, uint32_t size) {
  const uint32_t s = a + b;
  // One subtraction is enough because both operands are below size: 41001 + 1 gives 41002, which
  // wraps to 0.
  return s < size ? s : s - size;
}

uint32_t RingIndexDistance(uint32_t a, uint32_t b, uint32_t size) { return a >= b ? a - b : size - (b - a); }

uint32_t RingIndexDistanceAlt(uint32_t a, uint32_t b, uint32_t size) { return a >= b ? a - b : size + a - b; }

uint32_t CaptureRingAdvance(uint32_t n) {
  const uint32_t w = RingIndexAdd(_OscxVar.RingWriteIndex.load() % kOscRingSlots, n % kOscRingSlots, kOscRingSlots);
  _OscxVar.RingWriteIndex.store(w);
  return w;
}

void CaptureRingReset() {
  _OscxVar.RingWriteIndex.store(0);
  _OscxVar.ChartReadIndex.store(0);
  _OscxVar.FftReadIndex.store(0);
  _OscxVar.RingCount.store(0);
}

void CaptureRingPush(const OscSample& sample, bool pushFft) {
  const uint32_t w = _OscxVar.RingWriteIndex.load() % kOscRingSlots;
  _OscxVar.CaptureRing[w] = sample;
  const uint32_t next = CaptureRingAdvance(1);
  const uint32_t beyond = RingIndexAdd(next, 1, kOscRingSlots);
  if (_OscxVar.ChartReadIndex.load() % kOscRingSlots == next) {
    _OscxVar.ChartReadIndex.store(beyond);
    if (pushFft) _OscxVar.FftReadIndex.store(beyond);
  }
  if (pushFft && _OscxVar.FftReadIndex.load() % kOscRingSlots == next) _OscxVar.FftReadIndex.store(beyond);
  // Counts samples stored since the reset and stops at the ring size; reading does not lower it.
  if (_OscxVar.RingCount.load() < kOscRingSlots) _OscxVar.RingCount.fetch_add(1);
}

uint32_t CaptureRingRead(std::atomic<uint32_t>& readIndex, OscSample* out, uint32_t max) {
  std::lock_guard<std::mutex> lk(_OscxVar.CaptureLock);
  const uint32_t w = _OscxVar.RingWriteIndex.load() % kOscRingSlots;
  uint32_t r = readIndex.load() % kOscRingSlots;
  uint32_t n = 0;
  while (r != w && n < max) {
    out[n++] = _OscxVar.CaptureRing[r];
    r = RingIndexAdd(r, 1, kOscRingSlots);
  }
  readIndex.store(r);
  return n;
}

uint32_t CaptureRingPending(const std::atomic<uint32_t>& readIndex) {
  return RingIndexDistance(_OscxVar.RingWriteIndex.load() % kOscRingSlots, readIndex.load() % kOscRingSlots,
                           kOscRingSlots);
}

int32_t OscPredict(int32_t residual, int32_t history[3]) {
  const int32_t h1 = history[0], h3 = history[2];
  const int32_t diff = static_cast<int32_t>(static_cast<uint32_t>(h1) - static_cast<uint32_t>(h3));
  // Sums run unsigned because signed overflow is undefined, while the shift stays signed to keep a
  // negative slope. Residual 5 with history 10, 8, 4 gives 5 + 10 + 3 = 18 and leaves 18, 10, 8.
  const int32_t value = static_cast<int32_t>(static_cast<uint32_t>(residual) + static_cast<uint32_t>(h1) +
                                             static_cast<uint32_t>(diff >> 1));
  history[2] = history[1];
  history[1] = history[0];
  history[0] = value;
  return value;
}

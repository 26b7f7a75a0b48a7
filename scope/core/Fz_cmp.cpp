// Capture ring index arithmetic, the ring's writer and reader sides, the
// VC1 packed-sample decoder with its predictor and the ones-complement sum
// of the old capture files.
#include "scope/core/Fz_cmp.h"

#include <bit>
#include <cstring>
#include <mutex>

#include "core/Globvar.h"

static_assert(kOscRingSlots == kCaptureRingSize);

const uint8_t OscWidthBits[4] = {4, 7, 10, 32};

uint32_t RingIndexAdd(uint32_t a, uint32_t b, uint32_t size) {
  const uint32_t s = a + b;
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

namespace {

// n (1..32) bits from bit position pos, least significant first. Reads
// only bytes below length: eight at once where that many are there.
inline uint32_t ReadBits(const uint8_t* d, uint32_t pos, unsigned n, uint32_t length) {
  const uint32_t at = pos >> 3;
  const unsigned shift = pos & 7;
  uint64_t acc = 0;
  if (std::endian::native == std::endian::little && at + 8 <= length) {
    std::memcpy(&acc, d + at, 8);
  } else {
    const unsigned bytes = (shift + n + 7) >> 3;  // 1..5
    for (unsigned k = 0; k < bytes; ++k) acc |= static_cast<uint64_t>(d[at + k]) << (8 * k);
  }
  acc >>= shift;
  return n >= 32 ? static_cast<uint32_t>(acc) : static_cast<uint32_t>(acc & ((1u << n) - 1u));
}

}  // namespace

bool OscUnpackSamples(const uint8_t* data, uint16_t& byteIndex, uint8_t& bitIndex, int32_t values[4],
                      uint16_t length) {
  const uint32_t B = byteIndex;
  const uint32_t b = bitIndex;
  if (!data || b > 7 || static_cast<int32_t>(B) >= static_cast<int32_t>(length) - 1) return false;
  const uint32_t codes = ReadBits(data, B * 8 + b, 8, length);
  uint32_t width = 0;
  for (int ch = 0; ch < 4; ++ch) width += OscWidthBits[(codes >> (2 * ch)) & 3];
  // The drive sends a sample only once the next byte has begun, so a
  // sample ending on a byte boundary waits for one more byte.
  if (B + (b + width + 8) / 8 >= length) return false;
  uint32_t pos = B * 8 + b + 8;
  for (int ch = 0; ch < 4; ++ch) {
    const unsigned w = OscWidthBits[(codes >> (2 * ch)) & 3];
    uint32_t v = ReadBits(data, pos, w, length);
    if (w < 32 && (v >> (w - 1)) & 1u) v |= ~((1u << w) - 1u);
    values[ch] = static_cast<int32_t>(v);
    pos += w;
  }
  byteIndex = static_cast<uint16_t>(pos >> 3);
  bitIndex = static_cast<uint8_t>(pos & 7);
  return true;
}

int32_t OscPredict(int32_t residual, int32_t history[3]) {
  const int32_t h1 = history[0], h3 = history[2];
  const int32_t diff = static_cast<int32_t>(static_cast<uint32_t>(h1) - static_cast<uint32_t>(h3));
  const int32_t value = static_cast<int32_t>(static_cast<uint32_t>(residual) + static_cast<uint32_t>(h1) +
                                             static_cast<uint32_t>(diff >> 1));
  history[2] = history[1];
  history[1] = history[0];
  history[0] = value;
  return value;
}

void OscOnesComplementSum(const uint8_t* data, uint16_t& sum, uint32_t length) {
  uint32_t s = sum;
  uint32_t i = 0;
  for (; i + 1 < length; i += 2) {
    s += static_cast<uint32_t>(data[i]) | (static_cast<uint32_t>(data[i + 1]) << 8);
    s = (s & 0xFFFF) + (s >> 16);
  }
  if (i < length) {
    s += data[i];
    s = (s & 0xFFFF) + (s >> 16);
  }
  while (s > 0xFFFF) s = (s & 0xFFFF) + (s >> 16);
  sum = static_cast<uint16_t>(s);
}

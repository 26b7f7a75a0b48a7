// The VC1 drive's packed oscilloscope stream, as the simulated drive sends
// it: each channel's value is predicted from its own last three values
// (newest + half the difference between newest and third newest), and the
// residual goes out in the narrowest of 4, 7 or 10 bits (two's complement),
// or in 32 bits. A sample is four 2-bit width codes (channel 0 first) then
// the four residuals; bits least significant first, bytes in order, no
// alignment between samples. Whole bytes leave the encoder; a byte still
// being filled waits for the next sample.
#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace simvc1 {

class TPackedEncoder {
 public:
  // History cleared and nothing pending (a capture starts).
  void Reset();
  void Add(const int32_t values[4]);
  // Whole bytes ready to leave.
  std::size_t Available() const { return bits_ / 8 - taken_; }
  // Up to max of the whole bytes ready.
  std::vector<uint8_t> Take(std::size_t max);
  // Width code (0..3) of the last sample's channels.
  const uint8_t* LastCodes() const { return codes_; }

 private:
  void PutBits(uint32_t value, unsigned n);

  int32_t hist_[4][3] = {};
  std::vector<uint8_t> bytes_;
  std::size_t bits_ = 0;   // bits written since Reset
  std::size_t taken_ = 0;  // bytes handed out since Reset
  uint8_t codes_[4] = {};
};

// A capture of the simulated drive: sample n of channel c comes from the
// function; each CMD_SCOPE_DATA reply carries a control byte (no status
// slice, not stopped) and the next bytesPerReply packed bytes.
class TPackedScope {
 public:
  using SampleFn = std::function<void(uint32_t n, int32_t out[4])>;
  explicit TPackedScope(SampleFn fn, std::size_t bytesPerReply = 64);
  void Start();
  std::vector<uint8_t> NextPayload();
  uint32_t SamplesEncoded() const;

 private:
  mutable std::mutex m_;
  SampleFn fn_;
  std::size_t perReply_;
  TPackedEncoder enc_;
  uint32_t next_ = 0;
};

}  // namespace simvc1

// Packed oscilloscope stream of the simulated VC1 drive.
#include "sim/vc1/SimVc1Packed.h"

#include <algorithm>

#include "tests/sim/SimLocked.h"

namespace simvc1 {

void TPackedEncoder::Reset() {
  for (auto& h : hist_) h[0] = h[1] = h[2] = 0;
  bytes_.clear();
  bits_ = 0;
  taken_ = 0;
}

// Fills each byte from its lowest bit. bits_ counts from Reset while bytes_ starts at the first
// byte not yet taken, hence the taken_ offset.
void TPackedEncoder::PutBits(uint32_t value, unsigned n) {
  for (unsigned i = 0; i < n; ++i, ++bits_) {
    if (bits_ / 8 >= taken_ + bytes_.size()) bytes_.push_back(0);
    if ((value >> i) & 1u) bytes_[bits_ / 8 - taken_] |= static_cast<uint8_t>(1u << (bits_ % 8));
  }
}

void TPackedEncoder::Add(const int32_t values[4]) {
  static const unsigned kWidth[4] = {4, 7, 10, 32};
  uint32_t residual[4];
  for (int c = 0; c < 4; ++c) {
    int32_t* h = hist_[c];
    // Unsigned sums wrap instead of overflowing; the difference is signed again for the shift.
    // History 10, 8, 5 predicts 10 + (5 >> 1) = 12, so a value of 15 leaves residual 3, code 0.
    const uint32_t guess = static_cast<uint32_t>(h[0]) +
                           static_cast<uint32_t>(static_cast<int32_t>(static_cast<uint32_t>(h[0]) -
                                                                      static_cast<uint32_t>(h[2])) >> 1);
    residual[c] = static_cast<uint32_t>(values[c]) - guess;
    const int64_t r = static_cast<int32_t>(residual[c]);
    codes_[c] = r >= -8 && r < 8 ? 0 : r >= -64 && r < 64 ? 1 : r >= -512 && r < 512 ? 2 : 3;
    h[2] = h[1];
    h[1] = h[0];
    h[0] = values[c];
  }
  for (int c = 0; c < 4; ++c) PutBits(codes_[c], 2);
  // Only the low bits are sent, so -3 in 4 bits goes out as 1101.
  for (int c = 0; c < 4; ++c) PutBits(residual[c], kWidth[codes_[c]]);
}

std::vector<uint8_t> TPackedEncoder::Take(std::size_t max) {
  // Available leaves out the byte still being filled, which PutBits goes on writing after the
  // erase.
  const std::size_t n = std::min(max, Available());
  std::vector<uint8_t> out(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(n));
  bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(n));
  taken_ += n;
  return out;
}

TPackedScope::TPackedScope(SampleFn fn, std::size_t bytesPerReply)
    : fn_(std::move(fn)), perReply_(std::clamp<std::size_t>(bytesPerReply, 1, 250)) {}

void TPackedScope::Start() {
  std::lock_guard<std::mutex> lk(m_);
  // Prediction restarts from zeros, so a decoder must clear its history here too.
  enc_.Reset();
  next_ = 0;
}

std::vector<uint8_t> TPackedScope::NextPayload() {
  std::lock_guard<std::mutex> lk(m_);
  // A sample adds at least 24 bits, so the loop ends; surplus bytes open the next payload.
  while (enc_.Available() < perReply_) {
    int32_t v[4];
    fn_(next_++, v);
    enc_.Add(v);
  }
  std::vector<uint8_t> out{0x07};  // slice 7: no status bytes; running
  const auto bytes = enc_.Take(perReply_);
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

uint32_t TPackedScope::SamplesEncoded() const { return SimLocked(m_, next_); }

}  // namespace simvc1

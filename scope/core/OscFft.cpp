// Radix-2 decimation-in-time FFT of the oscilloscope's spectra.
#include "scope/core/OscFft.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Turns time-view samples into two magnitude spectra, computed side by side over one bit-reversal
// table and one twiddle table. Samples reach the inputs through SetPoint, either as a fixed set
// from ComputeFft or as a sliding window, where ShiftInput(n) must precede the n AppendSample
// calls because it makes the room and sets the skip count. Run transforms copies of the inputs, so
// the window survives for the next pass. Buffers are allocated at kMaxSize here, so FftInit
// changes size without reallocating.
OscFft::OscFft()
    : bitReverse_(kMaxSize, 0),
      twiddle_(kMaxSize / 2),
      inA_(kMaxSize),
      inB_(kMaxSize),
      outA_(kMaxSize),
      outB_(kMaxSize),
      magA_(kMaxSize, 0.0),
      magB_(kMaxSize, 0.0) {
  FftInit(kMaxSize, kMaxLog2);
}

void OscFft::FftInit(int32_t n, int32_t log2n) {
  if (n > kMaxSize || n < 2 || n == size_ || log2n < 1 || log2n > kMaxLog2 || (1 << log2n) != n) return;
  size_ = n;
  log2_ = log2n;
  scale_ = 1.0 / n;
  for (int32_t i = 0; i < n; ++i) {
    int32_t r = 0;
    // Mirrors the low log2n bits: with log2n = 15, i = 1 gives 16384 and i = 3 gives 24576.
    for (int32_t k = 0; k < log2n; ++k)
      if (i & (1 << k)) r |= 1 << (log2n - 1 - k);
    bitReverse_[static_cast<std::size_t>(i)] = r;
  }
  for (int32_t k = 0; k < n / 2; ++k) {
    const double a = -2.0 * std::numbers::pi * k / n;
    twiddle_[static_cast<std::size_t>(k)] = {std::cos(a), std::sin(a)};
  }
  // Keeps fill_ within the new size, which the unsigned arithmetic of ShiftInput and the full test
  // of AppendSample rely on.
  fill_ = std::min<uint32_t>(fill_, static_cast<uint32_t>(n));
}

void OscFft::SetSources(int t, uint32_t realSource, uint32_t imagSource) {
  if (t < 0 || t > 1) return;
  // Out of range reads as no source.
  real_[t] = realSource <= 4 ? realSource : 0;
  imag_[t] = imagSource <= 4 ? imagSource : 0;
}

void OscFft::SetSources(const OscFftConfig& config) {
  for (int t = 0; t < 2; ++t) SetSources(t, config.Trace[t].RealChannel, config.Trace[t].ImagChannel);
}

std::complex<double> OscFft::Source(const OscSample& s, int t) const {
  const double re = real_[t] ? s.Value[real_[t] - 1] : 0.0;
  const double im = imag_[t] ? s.Value[imag_[t] - 1] : 0.0;
  return {re, im};
}

void OscFft::SetPoint(uint32_t i, const OscSample& s) {
  inA_[i] = Source(s, 0);
  inB_[i] = Source(s, 1);
}

void OscFft::FftExecute() {
  const std::size_t N = static_cast<std::size_t>(size_);
  for (std::size_t i = 0; i < N; ++i) {
    const std::size_t r = static_cast<std::size_t>(bitReverse_[i]);
    outA_[i] = inA_[r];
    outB_[i] = inB_[r];
  }
  for (int32_t s = 0; s < log2_; ++s) {
    const std::size_t h = std::size_t{1} << s;
    // For N = 32768 the first stage has stride 16384 and uses twiddle 0 alone; the last has stride
    // 1 and uses all 16384.
    const std::size_t stride = N >> (s + 1);  // twiddle step of this stage
    for (std::size_t base = 0; base < N; base += 2 * h) {
      for (std::size_t k = 0; k < h; ++k) {
        // Products written out: the library's complex product checks for
        // infinities and is several times slower.
        const double wr = twiddle_[k * stride].real(), wi = twiddle_[k * stride].imag();
        const std::size_t j = base + k, p = j + h;
        const double ar = outA_[p].real(), ai = outA_[p].imag();
        const double br = outB_[p].real(), bi = outB_[p].imag();
        const std::complex<double> ta(wr * ar - wi * ai, wr * ai + ar * wi);
        const std::complex<double> tb(wr * br - wi * bi, wr * bi + br * wi);
        // The lower half is written first because it needs outA_[j] before ta is added to it.
        outA_[p] = outA_[j] - ta;
        outA_[j] += ta;
        outB_[p] = outB_[j] - tb;
        outB_[j] += tb;
      }
    }
  }
  for (std::size_t i = 0; i < N; ++i) {
    outA_[i] *= scale_;
    outB_[i] *= scale_;
  }
}

void OscFft::Run() {
  FftExecute();
  const std::size_t N = static_cast<std::size_t>(size_);
  // Position 0 shows bin N/2 and position N/2 shows bin 0; the mask wraps k because N is a power
  // of two.
  std::size_t k = N / 2;
  for (std::size_t j = 0; j < N; ++j) {
    magA_[j] = std::sqrt(outA_[k].real() * outA_[k].real() + outA_[k].imag() * outA_[k].imag());
    magB_[j] = std::sqrt(outB_[k].real() * outB_[k].real() + outB_[k].imag() * outB_[k].imag());
    k = (k + 1) & (N - 1);
  }
}

void OscFft::ShiftInput(uint32_t n) {
  const uint32_t N = static_cast<uint32_t>(size_);
  if (n == 0) return;
  if (n >= N) {
    // Nothing old survives, and only the newest N of the batch will.
    fill_ = 0;
    skip_ = n - N;
    return;
  }
  skip_ = 0;
  if (fill_ + n < N) return;
  // A full window of 32768 with n = 1000 keeps 31768 points, moved down from index 1000.
  const uint32_t keep = N - n;
  const uint32_t from = fill_ + n - N;
  std::copy(inA_.begin() + from, inA_.begin() + from + keep, inA_.begin());
  std::copy(inB_.begin() + from, inB_.begin() + from + keep, inB_.begin());
  fill_ = keep;
}

void OscFft::AppendSample(const OscSample& sample) {
  // A batch of 40000 for N = 32768 drops its first 7232 samples here, so the newest 32768 fill the
  // window.
  if (skip_ > 0) {
    --skip_;
    return;
  }
  if (fill_ >= static_cast<uint32_t>(size_)) return;
  SetPoint(fill_, sample);
  ++fill_;
}

void OscFft::AppendBatch(const OscSample* samples, uint32_t n) {
  ShiftInput(n);
  for (uint32_t i = 0; i < n; ++i) AppendSample(samples[i]);
}

// The oscilloscope's two spectra: two complex radix-2 FFTs of N = 32768
// points computed together (bit reversal and twiddles computed once per
// size), scaled by 1/N, shown as magnitudes with 0 Hz in the middle
// (Magnitude[j] is bin j - N/2).
//
// Each transform takes its real part from one time-view channel and its
// imaginary part from another (sources 1..4 = channels 0..3, 0 = zero).
// Input either once from the newest samples of a time view (ComputeFft)
// or as a sliding window (ShiftInput, AppendSample, Run), which always
// keeps the newest N points, also for a batch of more than N samples.
// All tables are allocated once, at construction.
#pragma once
#include <complex>
#include <cstdint>
#include <vector>

#include "core/OscRecords.h"

class OscFft {
 public:
  static constexpr int32_t kMaxSize = 32768;
  static constexpr int32_t kMaxLog2 = 15;

  OscFft();

  // Nothing when n is above 32768, not a power of two matching log2n, or
  // the current size.
  void FftInit(int32_t n, int32_t log2n);
  int32_t Size() const { return size_; }

  // Sources of transform A (t = 0) and B (t = 1): 0 none, 1..4 channel 0..3.
  void SetSources(int t, uint32_t realSource, uint32_t imagSource);
  void SetSources(const OscFftConfig& config);

  // Both transforms over the inputs as they stand (no magnitudes).
  void FftExecute();
  // FftExecute, then the magnitudes (0 Hz at N/2).
  void Run();

  // One spectrum from the newest n samples of a time view: sampleAt(i)
  // gives sample i of them, oldest first (i < n). Points n..N-1 keep what
  // they held (zero until a longer view or the streaming inputs wrote
  // them). Nothing happens when n is 0. Returns whether a spectrum was made.
  template <typename SampleAt>
  bool ComputeFft(uint32_t n, SampleAt sampleAt) {
    if (n == 0) return false;
    const uint32_t N = static_cast<uint32_t>(size_);
    const uint32_t m = n < N ? n : N;
    for (uint32_t i = 0; i < m; ++i) SetPoint(i, sampleAt(n - m + i));
    Run();
    return true;
  }

  // Sliding window: room for n new points (only the newest N - n kept; a
  // batch of n >= N empties the window and only its newest N samples are
  // then appended), one sample, or a whole batch.
  void ShiftInput(uint32_t n);
  void AppendSample(const OscSample& sample);
  void AppendBatch(const OscSample* samples, uint32_t n);
  uint32_t Fill() const { return fill_; }

  // Bin width in hertz for a time-view sample period in seconds.
  double BinWidth(double samplePeriod) const { return samplePeriod > 0 ? 1.0 / (samplePeriod * size_) : 0.0; }

  const std::complex<double>* InputA() const { return inA_.data(); }
  const std::complex<double>* InputB() const { return inB_.data(); }
  const std::complex<double>* OutputA() const { return outA_.data(); }
  const std::complex<double>* OutputB() const { return outB_.data(); }
  // Magnitude of transform A / B at display position j (bin j - N/2).
  const double* MagnitudeA() const { return magA_.data(); }
  const double* MagnitudeB() const { return magB_.data(); }

 private:
  void SetPoint(uint32_t i, const OscSample& s);
  std::complex<double> Source(const OscSample& s, int t) const;

  int32_t size_ = 0;
  int32_t log2_ = 0;
  double scale_ = 0.0;
  uint32_t fill_ = 0;
  uint32_t skip_ = 0;  // samples of an oversized batch still to drop
  uint32_t real_[2] = {1, 3};
  uint32_t imag_[2] = {2, 4};
  std::vector<int32_t> bitReverse_;
  std::vector<std::complex<double>> twiddle_;
  std::vector<std::complex<double>> inA_, inB_, outA_, outB_;
  std::vector<double> magA_, magB_;
};

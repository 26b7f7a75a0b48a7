// The two spectra: known transforms, the bin width, one spectrum from a
// time view, and the sliding window of the streaming input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "scope/core/OscFft.h"

namespace {

constexpr uint32_t N = 32768;

// Largest magnitude of transform A away from the given display positions.
double LargestElsewhere(const OscFft& f, std::initializer_list<uint32_t> skip, bool b = false) {
  double m = 0;
  const double* mag = b ? f.MagnitudeB() : f.MagnitudeA();
  for (uint32_t j = 0; j < N; ++j)
    if (std::find(skip.begin(), skip.end(), j) == skip.end()) m = std::max(m, mag[j]);
  return m;
}

OscSample Wave(uint32_t n, uint32_t k) {
  const double a = 2 * std::numbers::pi * k * n / N;
  return OscSample{{std::cos(a), std::sin(a), 1.0, 0.0}};
}

}  // namespace

TEST(Fft, ConstantGivesOneAtZeroHertzInTheMiddle) {
  auto f = std::make_unique<OscFft>();
  f->SetSources(0, 3, 0);  // channel 2 holds 1.0
  f->SetSources(1, 0, 3);  // the same on the imaginary side of B
  ASSERT_TRUE(f->ComputeFft(N, [](uint32_t i) { return Wave(i, 1); }));
  EXPECT_NEAR(f->MagnitudeA()[N / 2], 1.0, 1e-12);
  EXPECT_LT(LargestElsewhere(*f, {N / 2}), 1e-9);
  EXPECT_NEAR(f->MagnitudeB()[N / 2], 1.0, 1e-12);
  EXPECT_LT(LargestElsewhere(*f, {N / 2}, true), 1e-9);
}

TEST(Fft, CosineSplitsIntoTwoHalvesAndTheComplexExponentialDoesNot) {
  auto f = std::make_unique<OscFft>();
  const uint32_t k = 37;
  f->SetSources(0, 1, 0);  // cosine only
  f->SetSources(1, 1, 2);  // cosine + j sine
  f->ComputeFft(N, [&](uint32_t i) { return Wave(i, k); });
  EXPECT_NEAR(f->MagnitudeA()[N / 2 + k], 0.5, 1e-9);
  EXPECT_NEAR(f->MagnitudeA()[N / 2 - k], 0.5, 1e-9);
  EXPECT_LT(LargestElsewhere(*f, {N / 2 + k, N / 2 - k}), 1e-9);
  EXPECT_NEAR(f->MagnitudeB()[N / 2 + k], 1.0, 1e-9);
  EXPECT_LT(LargestElsewhere(*f, {N / 2 + k}, true), 1e-9);
  // Against the transform's definition at one bin.
  double re = 0, im = 0;
  for (uint32_t n = 0; n < N; ++n) {
    const double x = Wave(n, k).Value[0] + 0.25 * std::sin(0.001 * n * n);
    const double a = -2 * std::numbers::pi * 5.0 * n / N;
    re += x * std::cos(a);
    im += x * std::sin(a);
  }
  f->ComputeFft(N, [&](uint32_t n) {
    OscSample s = Wave(n, k);
    s.Value[0] += 0.25 * std::sin(0.001 * n * n);
    return s;
  });
  EXPECT_NEAR(f->OutputA()[5].real(), re / N, 1e-9);
  EXPECT_NEAR(f->OutputA()[5].imag(), im / N, 1e-9);
}

TEST(Fft, BinWidthOfAOneMillisecondTimeBase) {
  OscFft f;
  EXPECT_DOUBLE_EQ(f.BinWidth(0.001), 1.0 / 32.768);
  // The axis spans about -500 Hz to +500 Hz.
  EXPECT_NEAR(-(N / 2.0) * f.BinWidth(0.001), -500.0, 1e-9);
  EXPECT_EQ(f.BinWidth(0.0), 0.0);
}

TEST(Fft, InitRefusesOtherSizes) {
  OscFft f;
  EXPECT_EQ(f.Size(), 32768);
  f.FftInit(65536, 16);
  f.FftInit(1000, 10);
  EXPECT_EQ(f.Size(), 32768);
  f.FftInit(1024, 10);
  EXPECT_EQ(f.Size(), 1024);
}

// A short view writes its own points only: the rest keep what an earlier,
// longer view left there.
TEST(Fft, ShortTimeViewKeepsTheEarlierPointsBehindIt) {
  auto f = std::make_unique<OscFft>();
  f->SetSources(0, 3, 0);
  f->ComputeFft(N, [](uint32_t i) { return Wave(i, 1); });
  EXPECT_FALSE(f->ComputeFft(0, [](uint32_t i) { return Wave(i, 1); }));
  EXPECT_NEAR(f->MagnitudeA()[N / 2], 1.0, 1e-12);  // an empty view changes nothing
  f->ComputeFft(1000, [](uint32_t) { return OscSample{{0, 0, 0, 0}}; });
  for (uint32_t i = 0; i < 1000; ++i) ASSERT_EQ(f->InputA()[i].real(), 0.0);
  for (uint32_t i = 1000; i < N; ++i) ASSERT_EQ(f->InputA()[i].real(), 1.0) << i;
  EXPECT_NEAR(f->MagnitudeA()[N / 2], (N - 1000.0) / N, 1e-12);  // 0.9695
  // A fresh transform holds zeros behind a short view.
  auto g = std::make_unique<OscFft>();
  g->SetSources(0, 3, 0);
  g->ComputeFft(1000, [](uint32_t i) { return Wave(i, 1); });
  EXPECT_NEAR(g->MagnitudeA()[N / 2], 1000.0 / N, 1e-12);
}

TEST(Fft, LongTimeViewTakesItsNewestPoints) {
  auto f = std::make_unique<OscFft>();
  f->SetSources(0, 1, 0);
  f->ComputeFft(40000, [](uint32_t i) { return OscSample{{static_cast<double>(i), 0, 0, 0}}; });
  EXPECT_EQ(f->InputA()[0].real(), 40000.0 - N);
  EXPECT_EQ(f->InputA()[N - 1].real(), 39999.0);
}

TEST(Fft, StreamingKeepsTheNewestSamplesOldestFirst) {
  auto f = std::make_unique<OscFft>();
  f->SetSources(0, 1, 2);
  f->SetSources(1, 4, 0);
  uint32_t next = 0;
  std::vector<OscSample> batch(100);
  for (int b = 0; b < 328; ++b) {
    for (auto& s : batch) {
      s = OscSample{{static_cast<double>(next), -static_cast<double>(next), 0, 2.0 * next}};
      ++next;
    }
    f->ShiftInput(100);
    for (const auto& s : batch) f->AppendSample(s);
    f->Run();
  }
  ASSERT_EQ(next, 32800u);
  EXPECT_EQ(f->Fill(), N);
  for (uint32_t i = 0; i < N; ++i) {
    ASSERT_EQ(f->InputA()[i], std::complex<double>(32.0 + i, -(32.0 + i))) << i;
    ASSERT_EQ(f->InputB()[i], std::complex<double>(2 * (32.0 + i), 0.0)) << i;
  }
}

// A batch larger than the window (after a long pause) keeps its newest N
// samples, and the window slides on normally afterwards.
TEST(Fft, BatchLargerThanTheWindowKeepsItsNewestSamples) {
  auto f = std::make_unique<OscFft>();
  f->SetSources(0, 1, 0);
  std::vector<OscSample> big(40000);
  for (uint32_t i = 0; i < big.size(); ++i) big[i] = OscSample{{static_cast<double>(i), 0, 0, 0}};
  f->AppendBatch(big.data(), 1000);
  f->AppendBatch(big.data(), static_cast<uint32_t>(big.size()));
  EXPECT_EQ(f->Fill(), N);
  EXPECT_EQ(f->InputA()[0].real(), 40000.0 - N);
  EXPECT_EQ(f->InputA()[N - 1].real(), 39999.0);
  std::vector<OscSample> more(10);
  for (uint32_t i = 0; i < 10; ++i) more[i] = OscSample{{40000.0 + i, 0, 0, 0}};
  f->AppendBatch(more.data(), 10);
  EXPECT_EQ(f->InputA()[0].real(), 40010.0 - N);
  EXPECT_EQ(f->InputA()[N - 1].real(), 40009.0);
  // Appending beyond the window without room is refused, not written past it.
  f->AppendSample(more[0]);
  EXPECT_EQ(f->Fill(), N);
  EXPECT_EQ(f->InputA()[N - 1].real(), 40009.0);
}

// Oscilloscope capture data: both 32768-point transforms together (goal:
// under 5 ms) and decoding 40,000 packed VC1 samples through the predictor
// (goal: under 2 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "scope/core/Fz_cmp.h"
#include "scope/core/OscFft.h"

namespace {

void BM_FftBothTransforms(benchmark::State& state) {
  auto fft = std::make_unique<OscFft>();
  fft->SetSources(0, 1, 2);
  fft->SetSources(1, 3, 4);
  fft->ComputeFft(32768, [](uint32_t i) {
    return OscSample{{std::sin(i * 0.01), std::cos(i * 0.02), i % 100 * 0.1, std::sin(i * 0.3) * 5}};
  });
  for (auto _ : state) {
    fft->Run();
    benchmark::DoNotOptimize(fft->MagnitudeA()[16384]);
  }
  state.SetLabel("goal < 5 ms");
}
BENCHMARK(BM_FftBothTransforms)->Unit(benchmark::kMillisecond);

// A stream like a capture's: slow signals (narrow residuals) with steps
// and noise now and then, written in the drive's format.
std::vector<uint8_t> PackedStream(int samples) {
  std::vector<uint8_t> out;
  std::size_t bits = 0;
  auto put = [&](uint32_t v, unsigned n) {
    for (unsigned i = 0; i < n; ++i, ++bits) {
      if (bits / 8 >= out.size()) out.push_back(0);
      if ((v >> i) & 1u) out[bits / 8] |= static_cast<uint8_t>(1u << (bits % 8));
    }
  };
  std::mt19937 rng(3);
  static const unsigned w[4] = {4, 7, 10, 32};
  for (int s = 0; s < samples; ++s) {
    uint8_t codes[4];
    uint32_t r[4];
    for (int c = 0; c < 4; ++c) {
      const unsigned k = rng() % 100;
      codes[c] = k < 60 ? 0 : k < 85 ? 1 : k < 97 ? 2 : 3;
      r[c] = rng();
    }
    for (int c = 0; c < 4; ++c) put(codes[c], 2);
    for (int c = 0; c < 4; ++c) put(r[c], w[codes[c]]);
  }
  put(0, 8);
  return out;
}

void BM_UnpackVc1Samples(benchmark::State& state) {
  const std::vector<uint8_t> data = PackedStream(40000);
  for (auto _ : state) {
    int32_t history[4][3] = {};
    int64_t sum = 0;
    // The reply handler decodes at most 512 bytes at a time.
    std::size_t base = 0;
    uint8_t bit = 0;
    int decoded = 0;
    while (base + 1 < data.size()) {
      const uint16_t len = static_cast<uint16_t>(std::min<std::size_t>(512, data.size() - base));
      uint16_t byte = 0;
      int32_t v[4];
      while (OscUnpackSamples(data.data() + base, byte, bit, v, len)) {
        for (int c = 0; c < 4; ++c) sum += OscPredict(v[c], history[c]);
        ++decoded;
      }
      if (byte == 0 && len < 512) break;
      base += byte;
    }
    benchmark::DoNotOptimize(sum);
    if (decoded != 40000) state.SkipWithError("not every sample decoded");
  }
  state.SetLabel("40000 samples, goal < 2 ms");
}
BENCHMARK(BM_UnpackVc1Samples)->Unit(benchmark::kMillisecond);

}  // namespace

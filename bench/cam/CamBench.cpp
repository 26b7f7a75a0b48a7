// Cam editor data: storing an edited cam back into a full pool (goal under
// 50 us), and recomputing the cubic curve of a 1000-key chart (goal under
// 5 ms), the work behind a cam change and a curve law.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "cam/CamData.h"
#include "cam/CamSampleStore.h"

namespace {

void BM_StoreCamEditsFullPool(benchmark::State& state) {
  auto cam = std::make_unique<AppCamRecord>();
  for (unsigned k = 0; k < kCamCount; ++k) cam->WorkCamData.PointCounts[k] = 128;
  for (unsigned i = 0; i < kCamPoolPoints; ++i) cam->WorkCamData.PointPool[i] = static_cast<uint16_t>(i);
  for (auto _ : state) {
    // Cam 1 edited: every later cam moves.
    SelectCamPoints(*cam, 0);
    cam->EditPoints[0] ^= 1;
    benchmark::DoNotOptimize(StoreCamEdits(*cam, 0));
    benchmark::ClobberMemory();
  }
  state.SetLabel("goal: under 50 us");
}
BENCHMARK(BM_StoreCamEditsFullPool)->Unit(benchmark::kMicrosecond);

void BM_CubicSamplesOf1000Keys(benchmark::State& state) {
  CamSampleStore store;
  for (int32_t i = 0; i < 1000; ++i)
    store.AppendKey(static_cast<int32_t>(30000 + 30000 * std::sin(i * 0.05)), i, i == 999);
  for (auto _ : state) {
    store.InterpolateCubicAll();
    benchmark::ClobberMemory();
  }
  state.SetLabel("goal: under 5 ms");
}
BENCHMARK(BM_CubicSamplesOf1000Keys)->Unit(benchmark::kMicrosecond);

}  // namespace

// Cam editor: storing an edited cam back into a full pool (goal under
// 50 us), recomputing the cubic curve of a 1000-key chart (goal under
// 5 ms), a full chart redraw of 1000 keys on a 1200 x 600 picture (goal
// under 20 ms) and one drag step on a key (goal under 2 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cam/CMxGraph.h"
#include "cam/CamData.h"
#include "cam/CamSampleStore.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiTest.h"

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

// A chart of 1000 keys on a 1200 x 600 picture.
struct BenchChart {
  std::unique_ptr<TForm> form;
  std::unique_ptr<CMxGraph> chart;
  BenchChart() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    UiTest::EnsureApplication();
    form = std::make_unique<TForm>(Application);
    auto* panel = new TPanel(form.get());
    panel->Parent = form.get();
    panel->SetBounds(0, 0, 1200, 680);
    chart = std::make_unique<CMxGraph>(panel, 2, 20002);
    chart->ChartImage()->Picture->GetBitmap()->SetSize(1200, 600);
    chart->showMarkers = 1;
    for (int32_t i = 0; i < 1000; ++i)
      chart->AppendKey(static_cast<int32_t>(30000 + 30000 * std::sin(i * 0.05)), i, i == 999);
    chart->InterpolateLinearAll();
    chart->InterpolateCubicAll();
    chart->Redraw();
  }
};

void BM_ChartRedraw1000Keys(benchmark::State& state) {
  BenchChart b;
  for (auto _ : state) {
    b.chart->Redraw();
    benchmark::ClobberMemory();
  }
  state.SetLabel("goal: under 20 ms");
}
BENCHMARK(BM_ChartRedraw1000Keys)->Unit(benchmark::kMillisecond);

void BM_DragStepOnAKey(benchmark::State& state) {
  BenchChart b;
  const CamPointMarker m = b.chart->Marker(500);
  TShiftState held;
  held << ssLeft;
  b.chart->OnChartMouseDown(nullptr, mbLeft, held, m.x, m.y);
  int dy = 1;
  for (auto _ : state) {
    b.chart->OnChartMouseMove(nullptr, held, m.x, m.y + dy);
    b.chart->OnDragTimer(nullptr);
    dy = dy == 1 ? -1 : 1;
  }
  state.SetLabel("goal: under 2 ms (redraw included)");
}
BENCHMARK(BM_DragStepOnAKey)->Unit(benchmark::kMillisecond);

}  // namespace

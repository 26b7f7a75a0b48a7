// Light chart: one full redraw of an 8-channel chart of 800 points on a
// real 800 x 400 image. Goal: redrawn at 50 Hz it takes under 5 % of one
// core, so one redraw stays under 1 ms (the counter shows the share).
// The argument is the number of visible channels: 0 measures the axes,
// grid and labels alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiTest.h"
#include "scope/Diagramxlt/Diagramxlt.h"

namespace {

void BM_LightChartRedraw8x800(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  UiTest::EnsureApplication();
  auto form = std::make_unique<TForm>(Application);
  auto* panel = new TPanel(form.get());
  panel->Parent = form.get();
  panel->SetBounds(0, 0, 800, 400);
  auto chart = std::make_unique<DiagramxLt>(panel, 8, 801);
  for (int i = 0; i < 800; ++i) {
    double v[8];
    for (int k = 0; k < 8; ++k) v[k] = std::sin(i * 0.02 * (k + 1)) * (k + 1) + 0.01 * (i % 7);
    chart->AddSample(v, 8);
  }
  chart->SamplePeriod = 0.001;
  for (int k = static_cast<int>(state.range(0)); k < 8; ++k) chart->ChannelVisible[k] = 0;
  for (auto _ : state) {
    chart->Redraw();
    benchmark::ClobberMemory();
  }
  chart.reset();
  form.reset();
  state.SetLabel("goal: 50 redraws/s under 5 % of a core (< 1 ms each)");
  state.counters["core_share_at_50Hz"] =
      benchmark::Counter(1.0 / 50, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LightChartRedraw8x800)->Arg(8)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

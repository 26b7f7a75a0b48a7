// Oscilloscope chart drawing on real images (offscreen platform).
// - One frame: the time view with 4 channels x 40,001 samples and the FFT
//   view with both traces of 32768 points, on a 1920 x 1080 panel split
//   in halves. Goal: under 5 ms per frame.
// - A live trace: 4 channels, 20 redraws per second with 50 new samples
//   each, for 10 s; process CPU time (getrusage) over wall time. Goal:
//   under 10 % of one core.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UiTest.h"
#include "scope/Diagramx/Diagramx.h"

namespace {

struct Bench {
  explicit Bench(int w, int h) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    UiTest::EnsureApplication();
    form = std::make_unique<TForm>(Application);
    panel = new TPanel(form.get());
    panel->Parent = form.get();
    panel->SetBounds(0, 0, w, h);
    chart = std::make_unique<Diagramx>(panel, 4, 40002);
  }
  ~Bench() {
    chart.reset();
    form.reset();
  }
  std::unique_ptr<TForm> form;
  TPanel* panel = nullptr;
  std::unique_ptr<Diagramx> chart;
};

OscSample Signal(long i) {
  return OscSample{{1500 * std::sin(i * 0.002), 3 * std::sin(i * 0.05) + 0.5 * std::sin(i * 1.3),
                    0.2 * std::cos(i * 0.01) + 0.01 * (i % 7), (i % 2000) * 0.5}};
}

// CPU time of this thread: on a shared machine the wall time of a frame
// also holds the time other processes had the core.
double ThreadCpuNs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e9 + ts.tv_nsec;
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// 4 x 40,001 samples in the time view and two spectra in the FFT view.
void FillFrame(Diagramx& d) {
  for (long i = 0; i < 40001; ++i) d.TimeView->AddSample(Signal(i));
  d.FftView->Channels[0].FftRealSource = 2;
  d.FftView->Channels[0].FftImagSource = 3;
  d.FftView->Channels[1].FftRealSource = 1;
  d.ShowFft(true);
}

void BM_ChartFrame4x40001WithFft(benchmark::State& state) {
  Bench b(1920, 1080);
  Diagramx& d = *b.chart;
  FillFrame(d);
  d.TimeView->ShowTimeCursors = d.TimeView->ShowRms = 1;
  for (auto _ : state) {
    d.TimeView->Redraw();
    d.FftView->Redraw();
    benchmark::ClobberMemory();
  }
  state.SetLabel("goal: < 5 ms per frame");
}
BENCHMARK(BM_ChartFrame4x40001WithFft)->Unit(benchmark::kMillisecond);

// The same frame beside the floor of drawing its points at all: one bare
// polyline per trace (4 x 40,001 time points and 2 x 32,768 spectrum
// points) on a bitmap of the same size, timed in the same run. The ratio
// says what the chart's grid, axes, labels and point reduction cost on top.
// chart_ms is a redraw that reuses the cached background (the running
// capture's case); background_drawn_ms the same frame after a size change,
// which draws the background again.
void BM_ChartFrameBesideBarePolyline(benchmark::State& state) {
  Bench b(1920, 1080);
  Diagramx& d = *b.chart;
  FillFrame(d);
  std::vector<std::vector<TPoint>> lines;
  for (int ch = 0; ch < 4; ++ch) {
    std::vector<TPoint> pts;
    pts.reserve(40001);
    for (long i = 0; i < 40001; ++i)
      pts.emplace_back(static_cast<int>(i * 1900 / 40001), 270 + static_cast<int>(Signal(i).Value[ch]) % 250);
    lines.push_back(std::move(pts));
  }
  for (int t = 0; t < 2; ++t) {
    std::vector<TPoint> pts;
    pts.reserve(32768);
    for (long i = 0; i < 32768; ++i) pts.emplace_back(static_cast<int>(i * 1900 / 32768), 800 + (i * 7919 % 250));
    lines.push_back(std::move(pts));
  }
  TBitmap bare;
  bare.SetSize(1920, 1080);
  double chartNs = 0, bareNs = 0, rebuildNs = 0, chartCpuNs = 0, bareCpuNs = 0;
  int64_t frames = 0;
  const uint32_t builds0 = d.TimeView->BackgroundBuilds() + d.FftView->BackgroundBuilds();
  for (auto _ : state) {
    const double c0 = ThreadCpuNs();
    auto t0 = std::chrono::steady_clock::now();
    d.TimeView->Redraw();
    d.FftView->Redraw();
    auto t1 = std::chrono::steady_clock::now();
    const double c1 = ThreadCpuNs();
    TCanvas* c = bare.Canvas();
    c->Brush->Color = clWhite;
    c->FillRect(TRect(0, 0, 1920, 1080));
    for (const auto& l : lines) c->Polyline(l);
    auto t2 = std::chrono::steady_clock::now();
    chartCpuNs += c1 - c0;
    bareCpuNs += ThreadCpuNs() - c1;
    // The same frame after a size change: the background is drawn again.
    d.TimeView->Resize();
    d.FftView->Resize();
    auto t3 = std::chrono::steady_clock::now();
    chartNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    bareNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    rebuildNs += std::chrono::duration<double, std::nano>(t3 - t2).count();
    ++frames;
    benchmark::ClobberMemory();
  }
  if (frames > 0) {
    state.counters["chart_ms"] = chartNs / frames * 1e-6;
    state.counters["bare_polyline_ms"] = bareNs / frames * 1e-6;
    state.counters["ratio"] = bareNs > 0 ? chartNs / bareNs : 0;
    state.counters["chart_cpu_ms"] = chartCpuNs / frames * 1e-6;
    state.counters["bare_polyline_cpu_ms"] = bareCpuNs / frames * 1e-6;
    state.counters["background_drawn_ms"] = rebuildNs / frames * 1e-6;
    // Two per iteration come from the size changes; a plain redraw adds none.
    state.counters["background_builds_per_frame"] =
        static_cast<double>(d.TimeView->BackgroundBuilds() + d.FftView->BackgroundBuilds() - builds0) / frames;
  }
  state.SetLabel("goal: chart_ms < 5 (on a shared machine read chart_cpu_ms)");
}
BENCHMARK(BM_ChartFrameBesideBarePolyline)->Unit(benchmark::kMillisecond);

void BM_ChartLiveTrace20Hz(benchmark::State& state) {
  Bench b(1280, 600);
  Diagramx& d = *b.chart;
  d.TimeView->FullScaleSamples = 10000;
  long next = 0;
  double share = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpu0 = CpuSeconds();
    auto tick = start;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
      for (int k = 0; k < 50; ++k) d.TimeView->AddSample(Signal(next++));
      d.TimeView->Redraw();
      Application->ProcessMessages();
      tick += std::chrono::milliseconds(50);
      std::this_thread::sleep_until(tick);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    share = (CpuSeconds() - cpu0) / wall;
  }
  state.counters["core_share"] = share;
  state.SetLabel("goal: core_share < 0.10");
}
BENCHMARK(BM_ChartLiveTrace20Hz)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

// The oscilloscope window during a live capture (offscreen platform): a
// writer thread stores 4-channel samples into the capture ring at 100 us
// (10,000 samples/s) the way the link thread does, and the window's own UI
// tick drains them into the chart at the pace the program runs it (one
// tick each 20 ms), rolling and automatic trigger, with the FFT view off
// and on. The chart's time view is filled first (40,001 samples), so that
// the time axis stands, as in a running capture.
//
// Counters, over five seconds:
//   ui_core_share     the UI thread's CPU time over wall time. Goal: at most
//                     10 % of one core (rolling, FFT off).
//   frames_per_s      chart frames drawn: no more than the screen shows.
//   paints_per_frame  paint events the window system delivered, a frame.
//                     Goal: one (the chart; an indicator that changed adds
//                     its own paint, never its parents').
//   frame_ms          the UI thread's CPU time a frame.
//   bare_redraw_ms    the same picture redrawn in a loop (no window events,
//                     no feed): what drawing a frame costs.
//   frame_vs_bare     frame_ms over bare_redraw_ms. Goal: at most 1.5.
#include <benchmark/benchmark.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/PaintCounter.h"
#include "platform/ui/UiTest.h"
#include "scope/Diagramx/Diagramx.h"
#include "scope/Oscx/Oscx.h"
#include "scope/core/Fz_cmp.h"
#include "scope/core/OscCapture.h"
#include "scope/core/OscSignals.h"

namespace {

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

void LiveCapture(benchmark::State& state, uint8_t triggerType, bool fft) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  GlobvarInit();
  std::memset(&Settings, 0, sizeof Settings);
  Settings.DeviceType = kDeviceVc2Usb;
  UiTest::EnsureApplication();
  OscSortCatalogues();
  OscDefaultChannelConfig(&_OscxVar.LiveConfig);
  OscDefaultFftConfig(&_OscxVar.LiveFft);
  _OscxVar.LiveConfig.SampleTimeIndex = 0;  // 100 us
  _OscxVar.LiveConfig.DisplayedBuffer = 40000;
  _OscxVar.LiveConfig.TriggerType = triggerType;
  OscxShowWindow();
  TForm_Oscx* w = Form_Oscx;
  w->SetBounds(0, 0, 1280, 900);
  w->SpeedButton_FFTx->Down = fft;
  w->SpeedButton_FFTxClick(nullptr);
  w->StartCapture();
  _OscxVar.CaptureRunning.store(1);

  std::atomic<bool> stop{false};
  std::thread writer([&] {
    long n = 0;
    auto next = std::chrono::steady_clock::now();
    while (!stop.load()) {
      next += std::chrono::milliseconds(10);
      std::this_thread::sleep_until(next);
      std::lock_guard<std::mutex> g(_OscxVar.CaptureLock);
      for (int k = 0; k < 100; ++k, ++n) {
        const OscSample s{{1000 * std::sin(n * 0.003), 200 * std::sin(n * 0.05), double(n % 4000) - 2000,
                           double(n % 7)}};
        CaptureRingPush(s, true);
      }
    }
  });
  Dgrmx& view = *w->Chart->TimeView;
  // Four seconds fill the view; the axes stand from then on.
  const auto fill0 = std::chrono::steady_clock::now();
  while (view.SampleCount() < view.Capacity - 1 && triggerType == kTrigRolling &&
         std::chrono::steady_clock::now() - fill0 < std::chrono::seconds(20))
    UiTest::ProcessMessagesFor(50);

  for (auto _ : state) {
    UiTest::PaintCounter paints;
    const uint32_t frames0 = view.FramesDrawn();
    const double cpu0 = ThreadCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    UiTest::ProcessMessagesFor(5000);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = ThreadCpuSeconds() - cpu0;
    const double frames = view.FramesDrawn() - frames0;
    state.counters["ui_core_share"] = cpu / wall;
    state.counters["frames_per_s"] = frames / wall;
    if (frames > 0) {
      state.counters["paints_per_frame"] = paints.Paints() / frames;
      state.counters["frame_ms"] = cpu * 1000 / frames;
    }
  }
  stop.store(true);
  writer.join();
  // The bare redraw of the same picture.
  constexpr int kBare = 100;
  const double b0 = ThreadCpuSeconds();
  for (int k = 0; k < kBare; ++k) view.Redraw();
  const double bareMs = (ThreadCpuSeconds() - b0) * 1000 / kBare;
  state.counters["bare_redraw_ms"] = bareMs;
  if (state.counters.count("frame_ms")) state.counters["frame_vs_bare"] = state.counters["frame_ms"] / bareMs;
  _OscxVar.CaptureRunning.store(0);
  OscxCloseWindow();
  GlobvarDone();
}

void BM_LiveCaptureRolling(benchmark::State& state) { LiveCapture(state, kTrigRolling, false); }
void BM_LiveCaptureRollingFft(benchmark::State& state) { LiveCapture(state, kTrigRolling, true); }
void BM_LiveCaptureAutomaticFft(benchmark::State& state) { LiveCapture(state, kTrigAutomatic, true); }

}  // namespace

BENCHMARK(BM_LiveCaptureRolling)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LiveCaptureRollingFft)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LiveCaptureAutomaticFft)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

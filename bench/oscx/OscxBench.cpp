// The oscilloscope window during a live capture (offscreen platform): a
// writer thread stores 4-channel samples into the capture ring at 100 us
// (10,000 samples/s) the way the link thread does, the window's UI tick
// drains them into the chart at 20 frames/s with the FFT view on, rolling
// and then automatic trigger. Reported: CPU time of the UI thread over wall
// time. Goal: under 10 % of one core. NOFFT=1 in the environment runs it
// with the FFT view off, to see the share of the transforms.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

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
#include "platform/ui/UiTest.h"
#include "scope/Oscx/Oscx.h"
#include "scope/core/Fz_cmp.h"
#include "scope/core/OscCapture.h"
#include "scope/core/OscSignals.h"

namespace {

double ThreadCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void LiveCapture(benchmark::State& state, uint8_t triggerType) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  GlobvarInit();
  std::memset(&Settings, 0, sizeof Settings);
  Settings.DeviceType = 1;
  UiTest::EnsureApplication();
  OscSortCatalogues();
  OscDefaultChannelConfig(&_OscxVar.LiveConfig);
  OscDefaultFftConfig(&_OscxVar.LiveFft);
  _OscxVar.LiveConfig.SampleTimeIndex = 0;  // 100 us
  _OscxVar.LiveConfig.DisplayedBuffer = 10000;
  _OscxVar.LiveConfig.TriggerType = triggerType;
  OscxShowWindow();
  TForm_Oscx* w = Form_Oscx;
  w->SetBounds(0, 0, 1280, 900);
  w->Timer_diagramx->Interval = 50;  // 20 frames/s
  w->SpeedButton_FFTx->Down = getenv("NOFFT") == nullptr;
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
  for (auto _ : state) {
    const double cpu0 = ThreadCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    UiTest::ProcessMessagesFor(5000);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["ui_core_share"] = (ThreadCpuSeconds() - cpu0) / wall;
  }
  stop.store(true);
  writer.join();
  _OscxVar.CaptureRunning.store(0);
  OscxCloseWindow();
  GlobvarDone();
}

void BM_LiveCaptureRollingFft(benchmark::State& state) { LiveCapture(state, kTrigRolling); }
void BM_LiveCaptureAutomaticFft(benchmark::State& state) { LiveCapture(state, kTrigAutomatic); }

}  // namespace

BENCHMARK(BM_LiveCaptureRollingFft)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LiveCaptureAutomaticFft)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

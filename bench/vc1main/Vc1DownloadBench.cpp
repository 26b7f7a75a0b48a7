// The VC1 download of the live drive data (bytes 28..2407, 2380 bytes in
// ten CMD_WRITE_BLOCK chunks, progress asked with result block 1): the
// frame's send button, its window's send button, to the window's
// "complete", against the simulated VC1 drive at 57600 baud whose replies
// leave after the line time of the request and the reply. Counter
// "vs_line_time" is that time over the line time of every byte exchanged
// meanwhile, the chunks and the progress polls (goal: at most 1.2, i.e.
// within 20 %; about 1.1 here, the connect benchmark's figure on the same
// link).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/vc1main/Vc1BenchFrame.h"
#include "platform/io/SerialPort.h"
#include "platform/sys/Tick.h"
#include "platform/ui/UiTest.h"
#include "sim/vc1/SimVc1.h"
#include "vc1/files/Vc1FileCommands.h"
#include "vc1/files/Vc1SendData.h"

namespace {

using vc1bench::ImageValid;

void PumpUntil(const std::function<bool()>& cond, uint32_t ms) {
  const uint64_t start = MonotonicMs();
  while (!cond() && MonotonicMs() - start < ms) UiTest::ProcessMessagesFor(1);
}

void Vc1DownloadDriveData(benchmark::State& state) {
  vc1bench::SetUp();

  double ratio = 0, ms = 0, lineMs = 0;
  for (auto _ : state) {
    auto sim = std::make_unique<simvc1::TSimVc1>();
    sim->Start("ttyVC1DL");
    // The drive's own storing time is not line time.
    sim->SetStoreTime(0);
    TFormMain* form = vc1bench::OpenMainForm(L"ttyVC1DL");
    TVC1FrameMain* f = VC1FrameMain;
    sim->SetLineTime(57600);
    UiTest::Click(f->BitBtn_connect);
    PumpUntil(ImageValid, 20000);
    uint64_t elapsed = 0;
    bool finished = false;
    UiTest::ModalAnswerer modal([&](TForm& form) {
      auto* w = dynamic_cast<TVC1Form_send_drive*>(&form);
      if (!w) return;
      sim->SetLineTime(57600);  // counts the download's bytes only
      const uint64_t start = MonotonicMs();
      UiTest::Click(w->BitBtn_send_all);
      PumpUntil([w] { return w->Finished; }, 20000);
      elapsed = MonotonicMs() - start;
      finished = w->Finished;
      w->ModalResult = mrOk;
    });
    UiTest::Click(f->BitBtn_invia);
    lineMs = static_cast<double>(sim->LineBytes()) * 10 * 1000.0 / 57600;
    ratio = finished && lineMs > 0 ? elapsed / lineMs : 0;
    ms = static_cast<double>(elapsed);
    vc1bench::CloseMainForm(form);
    sim.reset();
    SerialClearTestPorts();
  }
  state.counters["ms"] = ms;
  state.counters["line_ms"] = lineMs;
  state.counters["vs_line_time"] = ratio;
  vc1bench::TearDown();
}
BENCHMARK(Vc1DownloadDriveData)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

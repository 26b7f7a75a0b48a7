// The VC1 main frame's connect: from the connect button to the drive's
// image taken into view 0 (the frame's image-valid state), against the
// simulated VC1 drive at 57600 baud whose replies leave after the line time
// of the request and the reply. Counter "vs_line_time" is that time over
// the line time of every byte exchanged meanwhile (goal: at most 1.2, i.e.
// within 20 %).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "bench/vc1main/Vc1BenchFrame.h"
#include "platform/io/SerialPort.h"
#include "platform/sys/Tick.h"
#include "platform/ui/UiTest.h"
#include "sim/vc1/SimVc1.h"

namespace {

using vc1bench::ImageValid;

void Vc1ConnectToImage(benchmark::State& state) {
  vc1bench::SetUp();

  double ratio = 0, ms = 0, linkMs = 0;
  for (auto _ : state) {
    auto sim = std::make_unique<simvc1::TSimVc1>();
    sim->Start("ttyVC1CB");
    TFormMain* form = vc1bench::OpenMainForm(L"ttyVC1CB");
    TVC1FrameMain* f = VC1FrameMain;
    sim->SetLineTime(57600);
    const uint64_t start = MonotonicMs();
    UiTest::Click(f->BitBtn_connect);
    uint64_t linkDone = 0;
    while (!ImageValid() && MonotonicMs() - start < 20000) {
      if (!linkDone && (_VC1.Link.LinkFlags[1].load() & VC1_LF1_IMAGE_READ)) linkDone = MonotonicMs() - start;
      UiTest::ProcessMessagesFor(1);
    }
    if (!linkDone) linkDone = MonotonicMs() - start;
    const uint64_t elapsed = MonotonicMs() - start;
    const double lineMs = static_cast<double>(sim->LineBytes()) * 10 * 1000.0 / 57600;
    ratio = ImageValid() && lineMs > 0 ? elapsed / lineMs : 0;
    ms = static_cast<double>(elapsed);
    linkMs = static_cast<double>(linkDone);
    vc1bench::CloseMainForm(form);
    sim.reset();
    SerialClearTestPorts();
  }
  // ms: click to view 0 taken by the frame; link_ms: click to the link's
  // image-received flag (the frame's own share is the difference).
  state.counters["ms"] = ms;
  state.counters["link_ms"] = linkMs;
  state.counters["vs_line_time"] = ratio;
  vc1bench::TearDown();
}
BENCHMARK(Vc1ConnectToImage)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

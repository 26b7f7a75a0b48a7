// The VC1 main frame's connect: from the connect button to the drive's
// image taken into view 0 (the frame's image-valid state), against the
// simulated VC1 drive at 57600 baud whose replies leave after the line time
// of the request and the reply. Counter "vs_line_time" is that time over
// the line time of every byte exchanged meanwhile (goal: at most 1.2, i.e.
// within 20 %).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/forms/FormxMain.h"
#include "links/sercom.h"
#include "platform/io/SerialPort.h"
#include "platform/sys/Files.h"
#include "platform/sys/Tick.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "sim/vc1/SimVc1.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/model/Vc1Dict.h"
#include "vc1/model/Vc1Image.h"

namespace {

int BenchBox(const UnicodeString&, const UnicodeString&, unsigned) { return IDOK; }

bool ImageValid() { return (_VC1.Link.LinkFlags[1].load() & VC1_LF1_READ_LISTS) != 0; }

void Vc1ConnectToImage(benchmark::State& state) {
  UiTest::EnsureApplication();
  GlobvarInit();
  g_MessageBoxHook = &BenchBox;
  char tmpl[] = "/tmp/fvs-bench-XXXXXX";
  _VxCm.HomeFolder = Utf8ToWide(mkdtemp(tmpl));
  RegisterMainFrame(LINE_VC1, &NewVC1FrameMain);
  Vc1InstallDriveImage();
  Vc1InstallDictionaries();

  double ratio = 0, ms = 0, linkMs = 0;
  for (auto _ : state) {
    auto sim = std::make_unique<simvc1::TSimVc1>();
    sim->Start("ttyVC1CB");
    LoadSettings();
    Settings.DeviceType = 0;
    SaveSettings();
    _VxCm.CommandLine = L"-W";  // no splash
    auto* form = new TFormMain(Application);
    form->DoCreate();
    form->Show();
    TVC1FrameMain* f = VC1FrameMain;
    for (int i = 0; i < f->ComboBox_porta_com->Items->Count(); ++i)
      if (f->ComboBox_porta_com->Items->Strings[i]() == L"ttyVC1CB") UiTest::SelectComboItem(f->ComboBox_porta_com, i);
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
    delete form;
    UiTest::ProcessMessages();
    SerialClose();
    sim.reset();
    SerialClearTestPorts();
  }
  // ms: click to view 0 taken by the frame; link_ms: click to the link's
  // image-received flag (the frame's own share is the difference).
  state.counters["ms"] = ms;
  state.counters["link_ms"] = linkMs;
  state.counters["vs_line_time"] = ratio;
  RegisterMainFrame(LINE_VC1, nullptr);
  g_MessageBoxHook = nullptr;
  GlobvarDone();
}
BENCHMARK(Vc1ConnectToImage)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

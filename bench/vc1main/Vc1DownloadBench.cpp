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
#include "vc1/files/Vc1FileCommands.h"
#include "vc1/files/Vc1SendData.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/model/Vc1Dict.h"
#include "vc1/model/Vc1Image.h"

namespace {

int BenchBox(const UnicodeString&, const UnicodeString&, unsigned) { return IDOK; }

bool ImageValid() { return (_VC1.Link.LinkFlags[1].load() & VC1_LF1_READ_LISTS) != 0; }

void PumpUntil(const std::function<bool()>& cond, uint32_t ms) {
  const uint64_t start = MonotonicMs();
  while (!cond() && MonotonicMs() - start < ms) UiTest::ProcessMessagesFor(1);
}

void Vc1DownloadDriveData(benchmark::State& state) {
  UiTest::EnsureApplication();
  GlobvarInit();
  g_MessageBoxHook = &BenchBox;
  char tmpl[] = "/tmp/fvs-bench-XXXXXX";
  _VxCm.HomeFolder = Utf8ToWide(mkdtemp(tmpl));
  RegisterMainFrame(LINE_VC1, &NewVC1FrameMain);
  Vc1InstallDriveImage();
  Vc1InstallDictionaries();
  Vc1InstallFileServices();

  double ratio = 0, ms = 0, lineMs = 0;
  for (auto _ : state) {
    auto sim = std::make_unique<simvc1::TSimVc1>();
    sim->Start("ttyVC1DL");
    // The drive's own storing time is not line time.
    sim->SetStoreTime(0);
    LoadSettings();
    Settings.DeviceType = 0;
    SaveSettings();
    _VxCm.CommandLine = L"-W";  // no splash
    auto* form = new TFormMain(Application);
    form->DoCreate();
    form->Show();
    TVC1FrameMain* f = VC1FrameMain;
    for (int i = 0; i < f->ComboBox_porta_com->Items->Count(); ++i)
      if (f->ComboBox_porta_com->Items->Strings[i]() == L"ttyVC1DL") UiTest::SelectComboItem(f->ComboBox_porta_com, i);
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
    delete form;
    UiTest::ProcessMessages();
    SerialClose();
    sim.reset();
    SerialClearTestPorts();
  }
  state.counters["ms"] = ms;
  state.counters["line_ms"] = lineMs;
  state.counters["vs_line_time"] = ratio;
  RegisterMainFrame(LINE_VC1, nullptr);
  g_MessageBoxHook = nullptr;
  GlobvarDone();
}
BENCHMARK(Vc1DownloadDriveData)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

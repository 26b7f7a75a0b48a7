// What the VC1 main-frame benchmarks share: the program's set-up, the main
// form started on the VC1 line with its port combo on a simulated drive's
// port, and the tear-down. Header only; each benchmark owns its simulated
// drive and its figures.
#pragma once
#include <cstdlib>

#include "app/wiring/ProgramWiring.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/forms/FormxMain.h"
#include "links/serial/sercom.h"
#include "platform/io/SerialPort.h"
#include "platform/sys/Files.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/model/Vc1Dict.h"
#include "vc1/model/Vc1Image.h"

namespace vc1bench {

inline int BenchBox(const UnicodeString&, const UnicodeString&, unsigned) { return IDOK; }

// The frame's image-valid state: the drive's image taken into view 0.
inline bool ImageValid() { return (_VC1.Link.LinkFlags[1].load() & VC1_LF1_READ_LISTS) != 0; }

// Records, a fresh home folder, the program's wiring (frames, images,
// dictionaries, windows) and message boxes answered.
inline void SetUp() {
  UiTest::EnsureApplication();
  GlobvarInit();
  char tmpl[] = "/tmp/fvs-bench-XXXXXX";
  _VxCm.HomeFolder = Utf8ToWide(mkdtemp(tmpl));
  // The program's own start-up wiring; then the message boxes answer themselves.
  InstallProgramServices();
  g_MessageBoxHook = &BenchBox;
}

// The main form on the VC1 line, shown, its port combo on port.
inline TFormMain* OpenMainForm(const wchar_t* port) {
  LoadSettings();
  Settings.DeviceType = kDeviceVc1;
  SaveSettings();
  _VxCm.CommandLine = L"-W";  // no splash
  auto* form = new TFormMain(Application);
  form->DoCreate();
  form->Show();
  TVC1FrameMain* f = VC1FrameMain;
  for (int i = 0; i < f->ComboBox_porta_com->Items->Count(); ++i)
    if (f->ComboBox_porta_com->Items->Strings[i]() == port) UiTest::SelectComboItem(f->ComboBox_porta_com, i);
  return form;
}

// The form gone and the port closed; the caller then drops its drive and
// the test ports.
inline void CloseMainForm(TFormMain* form) {
  delete form;
  UiTest::ProcessMessages();
  SerialClose();
}

inline void TearDown() {
  RegisterMainFrame(LINE_VC1, nullptr);
  g_MessageBoxHook = nullptr;
  GlobvarDone();
}

}  // namespace vc1bench

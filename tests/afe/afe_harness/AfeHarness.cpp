// The AFE line by hand: the main form comes up on the AFE line through its
// own line switch, with a simulated AFE listed on the USB layer. Options:
//   -alarm <hex>   the drive's alarm word (for example 1 for the EEPROM bit)
//   -boot          the drive runs its boot loader
//   -vc2           a VC2 drive is listed as well (the AFE line refuses it)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "afe/main/AfeFrmMain.h"
#include "app/wiring/ProgramWiring.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/forms/FormxMain.h"
#include "platform/ui/Vcl.h"
#include "tests/sim/vc2/SimVc2Drive.h"

int main(int argc, char** argv) {
  uint32_t alarm = 0;
  bool boot = false, vc2 = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "-alarm") && i + 1 < argc)
      alarm = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 16));
    else if (!std::strcmp(argv[i], "-boot"))
      boot = true;
    else if (!std::strcmp(argv[i], "-vc2"))
      vc2 = true;
  }
  GlobvarInit();
  int rc = 0;
  {
    TSimVc2Drive afe(SimLine::Afe);
    afe.SetAlarmWord(alarm);
    afe.SetBootLoader(boot);
    if (!afe.StartUsb()) {
      std::fprintf(stderr, "the simulated AFE did not start\n");
      return 1;
    }
    std::unique_ptr<TSimVc2Drive> other;
    if (vc2) {
      other = std::make_unique<TSimVc2Drive>();
      other->StartUsb();
    }
    Application->Initialize(argc, argv);
    Application->Title = L"AFE harness";
    // The program's own start-up wiring.
    InstallProgramServices();
    Application->CreateForm(FormMain);
    // The line switch, as the selector does it.
    Settings.DeviceType = kDeviceAfe;
    FormMain->Timer_check->Enabled = true;
    rc = Application->Run();
    Application->DestroyComponents();
    g_MessageBoxHook = nullptr;
  }
  GlobvarDone();
  return rc;
}

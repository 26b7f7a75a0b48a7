#include "vc1/tools/Vc1ToolWindows.h"
#include "vc1/tools/Vc1ToolBars.h"

#include "core/forms/DevSet_Print.h"
#include "core/forms/Oscx_print_preview.h"
#include "core/forms/Oscx_set_print.h"
#include "core/forms/Password.h"
#include "core/forms/Printer_Data.h"
#include "core/forms/print_preview.h"
#include "scope/Oscx/Oscx.h"
#include "scope/OscxPid/Oscx_pid_set.h"
#include "scope/Oscx_load_dat/Oscx_load_dat.h"
#include "vc1/files/Vc1SendData.h"
#include "vc1/files/Vc1load_data_drive.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/tools/Vc1pos_quote_test.h"
#include "vc1/tools/Vc1tar_pos_sensor.h"
#include "vc1/tools/Vc1tar_pos_sensor_ck.h"
#include "vc1/tools/Vc1terminal.h"

namespace {

// The terminal's and the positioning test's bars, redrawn with the frame's.
void RedrawToolBars() {
  if (VC1Form_terminal && VC1Form_terminal->Stbar) VC1Form_terminal->Stbar->Redraw();
  if (VC1Form_pos_quote_test && VC1Form_pos_quote_test->Stbar) VC1Form_pos_quote_test->Stbar->Redraw();
}

// The windows that would stand in front of the incompatible-firmware
// dialog. Each is shown modally by its opener, which frees it when the
// modal run ends; closing one ends that run once this tick has returned.
TForm* WindowInTheWay(int n) {
  switch (n) {
    case 0: return VC1Form_load_data_drive;
    case 1: return Form_Oscx_load_dat;
    case 2: return Form_Oscx_print_preview;
    case 3: return Form_Oscx_Set_Print;
    case 4: return Form_Password;
    case 5: return Form_printer_data;
    case 6: return DevForm_Set_Print;
    case 7: return Form_print_preview;
    case 8: return VC1Form_send_drive;
    case 9: return VC1Form_send_motor;
    case 10: return VC1Form_tar_pos_sensor_ck;
    case 11: return VC1Form_tar_pos_sensor;
    default: return nullptr;
  }
}
constexpr int kWindowsInTheWay = 12;

bool CloseWindowsInTheWay() {
  OscPidCloseWindow();
  bool open = false;
  for (int n = 0; n < kWindowsInTheWay; ++n) {
    TForm* f = WindowInTheWay(n);
    if (!f || !f->Visible()) continue;
    f->Close();
    open = true;
  }
  // The oscilloscope goes once no modal window of its own (its print
  // dialogs, the capture viewer) still runs above it.
  if (!open && Form_Oscx) {
    OscxCloseWindow();
    open = true;
  }
  return open;
}

}  // namespace

void Vc1InstallToolWindows() {
  g_Vc1FrameServices.Tools.CreateTerminal = &Vc1CreateTerminal;
  g_Vc1FrameServices.Tools.FreeTerminal = &Vc1FreeTerminal;
  g_Vc1FrameServices.Tools.ShowTerminal = &Vc1ShowTerminal;
  g_Vc1FrameServices.Tools.TerminalTick = &Vc1TerminalTick;
  g_Vc1FrameServices.ShowPositioningTest = &Vc1ShowPositioningTest;
  g_Vc1FrameServices.HidePositioningTest = &Vc1HidePositioningTest;
  g_Vc1FrameServices.ClosePositioningTest = &Vc1ClosePosQuoteTest;
  g_Vc1FrameServices.CloseWindowsInTheWay = &CloseWindowsInTheWay;
  g_OscToolWindows.CloseVc1PositioningTest = &Vc1ClosePosQuoteTest;
  Vc1JoinStatusBarRedraw(&RedrawToolBars);
}

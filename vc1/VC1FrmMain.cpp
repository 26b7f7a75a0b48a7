/*
 * Fits the shared main-frame shell to the VC1 line: the constructor hands it the line code, the
 * status bar, a cell table and the option word, then starts a timer. The factory publishes the new
 * frame in a global, which the destructor clears. Firmware actions go out through optional hooks
 * in g_MainFormServices, so the frame also runs while these are unset.
 */
#include "vc1/VC1FrmMain.h"

#include "core/Brand.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/forms/FormxMain.h"

TVC1FrameMain* VC1FrameMain = nullptr;

namespace {

StbarCell g_cells[6] = {
    {0, 0, 0, 150, &TMainFrameShell::PaintLinkState}, {0, 0, 0, 220, &TMainFrameShell::PaintProductLine},
    {0, 0, 0, 85, &TMainFrameShell::PaintAutoSaveVc1}, {0, 0, 0, 100, &TMainFrameShell::PaintEmpty},
    {0, 0, 0, 105, &TMainFrameShell::PaintEmpty},      {0, 0, 0, 20, nullptr},
};
StbarCell* g_cellTable[] = {&g_cells[0], &g_cells[1], &g_cells[2], &g_cells[3], &g_cells[4], &g_cells[5], nullptr};

}  // namespace

TMainFrame* NewVC1FrameMain(TComponent* owner) {
  VC1FrameMain = new TVC1FrameMain(owner);
  return VC1FrameMain;
}

TVC1FrameMain::TVC1FrameMain(TComponent* AOwner)
    : TMainFrameShell(AOwner, LINE_VC1, _VC1.Stbar, g_cellTable, Settings.Vc1Options) {
  Name = L"VC1FrameMain";
  Settings.SerialBaudRate = 57600;
  _VC1.Vc1FlashData.FirstCheck = 0;
  _VC1.Vc1FlashData.ImageLoaded = 0;
  Timer_ctrl = new TTimer(this, 30, true, Bind(this, &TVC1FrameMain::Timer_ctrlTimer));
}

void TVC1FrameMain::MenuFlashWrite() {
  if (g_MainFormServices.ShowVc1Flash)
    g_MainFormServices.ShowVc1Flash();
  else
    ShowFunctionNotAvailable();
}

void TVC1FrameMain::Timer_ctrlTimer(TObject*) {
  if (!g_MainFormServices.Vc1FlashAutoOpen) return;
  // Off during the call, so that a hook which pumps messages cannot be entered again by the next
  // tick.
  Timer_ctrl->Enabled = false;
  g_MainFormServices.Vc1FlashAutoOpen();
  Timer_ctrl->Enabled = true;
}

TVC1FrameMain::~TVC1FrameMain() {
  // The global is cleared only if it still points here; a frame created later stays reachable.
  if (VC1FrameMain == this) VC1FrameMain = nullptr;
}

void TVC1FrameMain::StartLine(bool) {
  TFormMain* m = FormMain;
  m->Menu_ZEB->Visible = false;
  // Only the masked model bits decide: 0x00 or 0x08 checks its item, and other values leave both
  // check marks as they were.
  switch (Settings.Vc1Options & OPT_MODEL_MASK) {
    case 0x00:
      m->Menu_KELVO->Checked = true;
      break;
    case 0x08:
      m->Menu_BRASKY->Checked = true;
      break;
    default:
      break;
  }
}

void TVC1FrameMain::ShowProgramTitle() {
  FormMain->Caption = BrandText(BRAND_PROGRAM_TITLE);
  FormMain->Menu_Ver_Drive->Caption = BrandText(BRAND_PROGRAM_TITLE);
}

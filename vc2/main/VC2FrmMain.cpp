#include "vc2/main/VC2FrmMain.h"

#include "core/Brand.h"
#include "core/Globvar.h"
#include "core/Settings.h"

TVC2FrameMain* VC2FrameMain = nullptr;

namespace {

// Link, product line, auto-save, four cells for the drive's state, grip.
StbarCell g_cells[7] = {
    {0, 0, 0, 170, &TMainFrameShell::PaintLinkState}, {0, 0, 0, 210, &TMainFrameShell::PaintProductLine},
    {0, 0, 0, 85, &TMainFrameShell::PaintAutoSaveVc2}, {0, 0, 0, 100, &TMainFrameShell::PaintEmpty},
    {0, 0, 0, 100, &TMainFrameShell::PaintEmpty},      {0, 0, 0, 60, &TMainFrameShell::PaintEmpty},
    {0, 0, 0, 20, nullptr},
};
StbarCell* g_cellTable[] = {&g_cells[0], &g_cells[1], &g_cells[2], &g_cells[3],
                            &g_cells[4], &g_cells[5], &g_cells[6], nullptr};

unsigned ModelIndex() { return (Settings.Vc2Options & OPT_MODEL_MASK) >> 3; }

}  // namespace

TMainFrame* NewVC2FrameMain(TComponent* owner) {
  VC2FrameMain = new TVC2FrameMain(owner);
  return VC2FrameMain;
}

TVC2FrameMain::TVC2FrameMain(TComponent* AOwner)
    : TMainFrameShell(AOwner, LINE_VC2, _VC2.Stbar, g_cellTable, Settings.Vc2Options) {
  Name = L"VC2FrameMain";
  _VxCm._DrvAfeCm.ControlSource[0] = 0;  // ActiveControlSource
}

TVC2FrameMain::~TVC2FrameMain() {
  if (VC2FrameMain == this) VC2FrameMain = nullptr;
}

void TVC2FrameMain::StartLine(bool developerSwitch) {
  TFormMain* m = FormMain;
  if (Settings.DeviceType == 2) {
    m->SelectModelZeb();
    m->Menu_TipoDrive1->Enabled = false;
  } else {
    m->Menu_TipoDrive1->Enabled = true;
  }
  m->Menu_ZEB->Visible = true;
  switch (Settings.Vc2Options & OPT_MODEL_MASK) {
    case 0x00:
      m->Menu_KELVO->Checked = true;
      break;
    case 0x08:
      m->Menu_BRASKY->Checked = true;
      break;
    case 0x10:
      m->Menu_ZEB->Checked = true;
      break;
    default:
      break;
  }
  m->Menu_Parametridafile->Visible = developerSwitch;
  _VxCm.BootDeviceFlag = developerSwitch ? 1 : 0;
}

bool TVC2FrameMain::SwitchInPlace(unsigned newType) {
  const bool vc2Now = Settings.DeviceType == 1 || Settings.DeviceType == 2;
  if (!vc2Now || (newType != 1 && newType != 2)) return false;
  if (newType == 2) {
    FormMain->SelectModelZeb();
    FormMain->Menu_TipoDrive1->Enabled = false;
  } else {
    FormMain->Menu_TipoDrive1->Enabled = true;
  }
  Settings.DeviceType = static_cast<uint8_t>(newType);
  RefreshLineLabel();
  if (bar_) bar_->Redraw();
  return true;
}

void TVC2FrameMain::ShowProgramTitle() {
  const unsigned model = ModelIndex();
  FormMain->Caption = UnicodeString(BrandText(BRAND_MODEL_TAG_0 + model)) + BrandText(BRAND_PROGRAM_TITLE);
  FormMain->Menu_Ver_Drive->Caption = BrandText(BRAND_VER_DRIVE_0 + model);
}

#include "afe/AfeFrmMain.h"

#include "core/Brand.h"
#include "core/Globvar.h"
#include "core/Settings.h"

TAfeFrameMain* AfeFrameMain = nullptr;

namespace {

StbarCell g_cells[7] = {
    {0, 0, 0, 150, &TMainFrameShell::PaintLinkState}, {0, 0, 0, 198, &TMainFrameShell::PaintProductLine},
    {0, 0, 0, 85, &TMainFrameShell::PaintAutoSaveVc2}, {0, 0, 0, 100, &TMainFrameShell::PaintEmpty},
    {0, 0, 0, 100, &TMainFrameShell::PaintEmpty},      {0, 0, 0, 60, &TMainFrameShell::PaintEmpty},
    {0, 0, 0, 20, nullptr},
};
StbarCell* g_cellTable[] = {&g_cells[0], &g_cells[1], &g_cells[2], &g_cells[3],
                            &g_cells[4], &g_cells[5], &g_cells[6], nullptr};

}  // namespace

TMainFrame* NewAfeFrameMain(TComponent* owner) {
  AfeFrameMain = new TAfeFrameMain(owner);
  return AfeFrameMain;
}

TAfeFrameMain::TAfeFrameMain(TComponent* AOwner)
    : TMainFrameShell(AOwner, LINE_AFE, _AFE.Stbar, g_cellTable, Settings.Vc2Options) {
  Name = L"AfeFrameMain";
}

TAfeFrameMain::~TAfeFrameMain() {
  if (AfeFrameMain == this) AfeFrameMain = nullptr;
}

void TAfeFrameMain::StartLine(bool developerSwitch) {
  FormMain->Menu_ZEB->Visible = true;
  _VxCm.BootDeviceFlag = developerSwitch ? 1 : 0;
}

void TAfeFrameMain::ShowProgramTitle() {
  FormMain->Caption = UnicodeString(BrandText(BRAND_AFE_TAG)) + L" " + BrandText(BRAND_PROGRAM_TITLE);
  FormMain->Menu_Ver_Drive->Caption = BrandText(BRAND_PROGRAM_TITLE);
}

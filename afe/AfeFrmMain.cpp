/*
 * Builds and runs the main window of the AFE line: status bar cells, menu tree, state button and
 * alarm window. The constructor selects the dictionary and sets default drive images; FrameStart
 * then registers the menu tree, fills it and calls SwitchPage. Later tree events take the same
 * SwitchPage path, with _AFE.CurrentPageNode[0] holding the open page of view 0, which
 * FrameLanguage retexts and FrameShutdown destroys.
 */
#include "afe/AfeFrmMain.h"

#include <mutex>

#include "afe/main/AfeFormxAllarmi.h"
#include "afe/main/Afestbarcmx.h"
#include "afe/model/AfeDefaultData.h"
#include "afe/tree/AfePageTree.h"
#include "core/Brand.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/forms/PageSwitch.h"
#include "platform/ui/ComCtrls.h"

TAfeFrameMain* AfeFrameMain = nullptr;

namespace {

StbarCell g_cells[7] = {
    {0, 0, 0, 150, &AfeDrawLinkCell},
    {0, 0, 0, 198, &AfeDrawStateCell},
    {0, 0, 0, 85, &AfeStbarStateCell},
    {0, 0, 0, 100, &AfeDrawDcBusCell},
    {0, 0, 0, 100, &AfeDrawFirmwareCell},
    {0, 0, 0, 60, &AfeDrawHardwareCell},
    {0, 0, 0, 20, nullptr},
};
// The constructor passes this table without a cell count, so keep the null last when adding a
// cell.
StbarCell* g_cellTable[] = {&g_cells[0], &g_cells[1], &g_cells[2], &g_cells[3],
                            &g_cells[4], &g_cells[5], &g_cells[6], nullptr};

const LangText4 kTxtState = {{L"Stato", L"State", L"État", L"状态"}};

}  // namespace

TMainFrame* NewAfeFrameMain(TComponent* owner) {
  AfeFrameMain = new TAfeFrameMain(owner);
  return AfeFrameMain;
}

TAfeFrameMain::TAfeFrameMain(TComponent* AOwner)
    : TMainFrameShell(AOwner, LINE_AFE, _AFE.Stbar, g_cellTable, Settings.Vc2Options) {
  Name = L"AfeFrameMain";
  // Pages resolve their lists and editors against the AFE dictionary.
  DevSelectAfeDictionary();
  // No subtree is built in either view yet.
  _VxCm._DrvAfeCm.ControlSource[2] = 0xFFFF;
  _VxCm._DrvAfeCm.ControlSource[3] = 0xFFFF;
  {
    // The drive images are shared data, so all four are filled under one hold of the lock.
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    for (int i : {0, 1, 2, 3}) AfeSetDefaultDriveData(_AFE.DriveImage[i], 0, 0);
  }
  // The system-state window lives with the frame, hidden until its button.
  if (!AfeForm_allarmi) AfeForm_allarmi = new TAfeForm_allarmi(Application);
  BitBtn_stato = new TBitBtn(this);
  BitBtn_stato->Parent = Panel_top;
  // The button starts 40 from the right edge and is 36 wide, leaving a gap of 4: on a panel 800
  // wide it spans 760 to 796. The right anchor keeps that gap when the panel is resized.
  BitBtn_stato->SetBounds(Panel_top->GetWidth() - 40, 2, 36, 36);
  BitBtn_stato->Anchors = TAnchors() << akTop << akRight;
  BitBtn_stato->ShowHint = true;
  BitBtn_stato->Hint = Tx(kTxtState);
  BitBtn_stato->OnClick = Bind(this, &TAfeFrameMain::BitBtn_statoClick);
  TreeView_menu->OnChange = Bind(this, &TAfeFrameMain::TreeView_menuChange);
  TreeView_menu->OnClick = Bind(this, &TAfeFrameMain::TreeView_menuClick);
}

TAfeFrameMain::~TAfeFrameMain() {
  FreeAlarmWindow();
  // The registration is withdrawn only if it still names this frame's tree, so a tree registered
  // by a newer frame stays in place. The global frame pointer below follows the same rule.
  if (AfePageTreeView(0) == TreeView_menu) AfeSetPageTreeView(0, nullptr);
  if (AfeFrameMain == this) AfeFrameMain = nullptr;
}

void TAfeFrameMain::FrameStart() {
  TMainFrameShell::FrameStart();
  // FrameLanguage takes this registration as the sign that the frame has started, so it comes
  // before the tree is filled.
  AfeSetPageTreeView(0, TreeView_menu);
  _VxCm._DrvAfeCm.ControlSource[2] = 0xFFFF;
  AfeFillPageTree(TreeView_menu, AfeRootPageList(), nullptr, 0);
  SwitchPage(TreeView_menu, 0, _AFE.CurrentPageNode[0], ScrollBox_Menu);
}

void TAfeFrameMain::FrameShutdown() {
  if (!shutDown_) {
    // The page is destroyed before the base frame shuts down. Clearing the node afterwards keeps a
    // later call from destroying the same page twice.
    if (const PageNode* p = _AFE.CurrentPageNode[0]; p && p->PageDestroy) p->PageDestroy(0);
    _AFE.CurrentPageNode[0] = nullptr;
  }
  FreeAlarmWindow();
  TMainFrameShell::FrameShutdown();
}

void TAfeFrameMain::FreeAlarmWindow() {
  // The global is cleared before the delete, so code that runs during destruction sees no window.
  // Shutdown and the destructor both call this; the second call deletes a null pointer, which does
  // nothing.
  TAfeForm_allarmi* f = AfeForm_allarmi;
  AfeForm_allarmi = nullptr;
  delete f;
}

void TAfeFrameMain::BitBtn_statoClick(TObject*) {
  if (AfeForm_allarmi) AfeForm_allarmi->Show();
}

void TAfeFrameMain::FrameLanguage(unsigned lang) {
  TMainFrameShell::FrameLanguage(lang);
  BitBtn_stato->Hint = Tx(kTxtState);
  AfeAlarmSetTexts();
  if (AfePageTreeView(0) != TreeView_menu) return;  // not started yet
  AfeRetextPageTree(0, lang);
  const int view = _VxCm.CurrentViewIndex == 1 ? 1 : 0;
  if (const PageNode* p = _AFE.CurrentPageNode[view]; p && p->PageTexts) p->PageTexts(static_cast<uint8_t>(view));
  if (view == 0)
    if (const PageNode* p = _AFE.CurrentPageNode[0]; p && p->PageLoad) p->PageLoad(0);
}

void TAfeFrameMain::TreeView_menuChange(TObject*, TTreeNode*) {
  SwitchPage(TreeView_menu, 0, _AFE.CurrentPageNode[0], ScrollBox_Menu);
}

void TAfeFrameMain::TreeView_menuClick(TObject*) {
  // A click on the node already selected raises no change event, so clicks are routed to
  // SwitchPage as well.
  SwitchPage(TreeView_menu, 0, _AFE.CurrentPageNode[0], ScrollBox_Menu);
}

void TAfeFrameMain::StartLine(bool developerSwitch) {
  FormMain->Menu_ZEB->Visible = true;
  _VxCm.BootDeviceFlag = developerSwitch ? 1 : 0;
}

void TAfeFrameMain::ShowProgramTitle() {
  FormMain->Caption = UnicodeString(BrandText(BRAND_AFE_TAG)) + L" " + BrandText(BRAND_PROGRAM_TITLE);
  FormMain->Menu_Ver_Drive->Caption = BrandText(BRAND_PROGRAM_TITLE);
}

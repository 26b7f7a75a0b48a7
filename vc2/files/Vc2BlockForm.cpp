// Block page window of the VC2 control diagrams.
#include "vc2/files/Vc2BlockForm.h"

#include <cstring>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/BlockWindowParts.h"
#include "core/forms/WindowParts.h"
#include "vc2/files/Vc2LoadData.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2ShownPage.h"

TVC2Form_block_dat* VC2Form_block_dat = nullptr;

namespace {

uint8_t View() { return _VxCm.CurrentViewIndex == 1 ? 1 : 0; }

const PageNode* Hosted() { return Vc2FrameState.BlockDialogPage; }

// Border styles a page may ask for; anything else keeps the dialog border
// (a window without a border would have no close box).
bool KnownBorder(int32_t kind) { return kind >= bsSingle && kind <= bsDialog; }

void SizeTo(TVC2Form_block_dat* f, const PageSizeInfo& r) {
  f->Width = r.Width + 6;
  f->Height = r.Height + f->GridPanel_close->Height() + 28;
}

// The page area the view's page lives in outside the block window.
TWinControl* PageHost(uint8_t view) {
  if (view == 0) return VC2FrameMain ? VC2FrameMain->ScrollBox_Menu : nullptr;
  return Vc2OfflineDataWindow ? Vc2OfflineDataWindow->ScrollBox_Menu : nullptr;
}

}  // namespace

TVC2Form_block_dat::TVC2Form_block_dat(TComponent* AOwner) : TForm(AOwner) {
  Name = L"VC2Form_block_dat";
  BorderStyle = bsDialog;
  Position = poScreenCenter;
  GridPanel_close = NewAlignedPanel(this, this, alBottom, 78);
  const BlockWindowControls controls = NewBlockWindowControls(this, GridPanel_close, 8, 24, 113, 30);
  BitBtn_close = controls.Close;
  Panel_block_dat = controls.Page;
  Timer_chk = new TTimer(this, 100, false, Bind(this, &TVC2Form_block_dat::Timer_chkTimer));
  OnShow = Bind(this, &TVC2Form_block_dat::FormShow);
  OnClose = Bind(this, &TVC2Form_block_dat::FormClose);
}

TVC2Form_block_dat::~TVC2Form_block_dat() {
  Timer_chk->Enabled = false;
  if (VC2Form_block_dat == this) VC2Form_block_dat = nullptr;
}

void TVC2Form_block_dat::FormShow(TObject*) {
  if (const PageNode* p = Hosted(); p && p->PageLoad) p->PageLoad(View());
  BitBtn_close->Caption = Tx(kBlockWindowClose);
  Timer_chk->Enabled = true;
}

void TVC2Form_block_dat::Timer_chkTimer(TObject*) {
  const PageNode* p = Hosted();
  if (!p || !p->PageSize) return;
  PageSizeInfo r{};
  p->PageSize(View(), &r);
  if (std::memcmp(&r, &SizeRecord, sizeof r) == 0) return;
  SizeRecord = r;
  if (p->PageLoad) p->PageLoad(View());
  if (r.Mode == bsDialog) {
    SizeTo(this, r);
    BorderStyle = bsDialog;
  } else if (r.Mode == bsSizeable && BorderStyle() == bsDialog) {
    SizeTo(this, r);
    BorderStyle = bsSizeable;
  }
}

void TVC2Form_block_dat::FormClose(TObject*, TCloseAction&) {
  Timer_chk->Enabled = false;
  if (const PageNode* p = Hosted(); p && p->PageDestroy) p->PageDestroy(View());
  Vc2FrameState.BlockDialogPage = nullptr;
}

void Vc2OpenBlockPage(const PageNode* page, uint8_t view) {
  if (!page || VC2Form_block_dat) return;
  Vc2FrameState.BlockDialogPage = page;
  auto* f = new TVC2Form_block_dat(Application);
  VC2Form_block_dat = f;
  TitleBlockWindow(f, *page);
  f->SizeRecord = PageSizeInfo{321, 314, 0};
  f->BorderStyle = bsDialog;
  if (page->PageCreate) page->PageCreate(view, f->Panel_block_dat);
  if (page->PageLoad) page->PageLoad(view);
  if (page->PageSize) page->PageSize(view, &f->SizeRecord);
  if (KnownBorder(f->SizeRecord.Mode)) f->BorderStyle = static_cast<TFormBorderStyle>(f->SizeRecord.Mode);
  SizeTo(f, f->SizeRecord);
  f->ShowModal();
  // A close that did not pass through the window's close handling still
  // ends the page's stay in it.
  if (Vc2FrameState.BlockDialogPage) {
    if (page->PageDestroy) page->PageDestroy(view);
    Vc2FrameState.BlockDialogPage = nullptr;
  }
  delete f;
  VC2Form_block_dat = nullptr;
  // The page has one instance per view: when the page area showed this
  // same page, build it there again.
  if (Vc2CurrentPage(view) == page && page->PageCreate) {
    if (TWinControl* host = PageHost(view)) {
      page->PageCreate(view, host);
      if (page->PageLoad) page->PageLoad(view);
      if (page->PageState && view == 0) page->PageState(static_cast<uint16_t>(_VxCm.EditRightsWord & 0xFF));
    }
  }
}

void Vc2InstallBlockWindow() { g_Vc2FrameServices.ShowBlockDialog = &Vc2OpenBlockPage; }

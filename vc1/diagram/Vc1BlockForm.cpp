// Block detail window of the VC1 control diagrams.
#include "vc1/diagram/Vc1BlockForm.h"

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/BlockWindowParts.h"
#include "core/forms/WindowParts.h"
#include "vc1/diagram/Vc1BlockEngine.h"

// Hosts a block's parameter page in a modal window, one window at a time. Vc1OpenBlockPage stores
// the page in Vc1BlockPage, builds the form and the page inside it, then waits in ShowModal;
// meanwhile FormShow loads the page and fits the window round it, and FormClose destroys the page.
// A non-null Vc1BlockPage means the page still has to be destroyed, so it is cleared right after
// PageDestroy.
TVC1Form_block_dat* VC1Form_block_dat = nullptr;

namespace {

// The load, size and destroy calls of the form take their view from here while PageCreate gets the
// caller's, so the caller must pass the current view.
uint8_t View() { return _VxCm.CurrentViewIndex == 1 ? 1 : 0; }

}  // namespace

TVC1Form_block_dat::TVC1Form_block_dat(TComponent* AOwner) : TForm(AOwner) {
  Name = L"VC1Form_block_dat";
  BorderStyle = bsDialog;
  Position = poScreenCenter;
  ClientWidth = 314;
  ClientHeight = 388;
  Font->Name = L"MS Sans Serif";
  Panel1 = NewAlignedPanel(this, this, alBottom, 64, bvNone);
  GroupBox_block_dat = new TGroupBox(this);
  GroupBox_block_dat->Parent = Panel1;
  GroupBox_block_dat->Align = alClient;
  const BlockWindowControls controls = NewBlockWindowControls(this, GroupBox_block_dat, 114, 18, 97, 35);
  BitBtn_close = controls.Close;
  Panel_block_dat = controls.Page;
  OnShow = Bind(this, &TVC1Form_block_dat::FormShow);
  OnClose = Bind(this, &TVC1Form_block_dat::FormClose);
}

TVC1Form_block_dat::~TVC1Form_block_dat() {
  if (VC1Form_block_dat == this) VC1Form_block_dat = nullptr;
}

void TVC1Form_block_dat::FormShow(TObject*) {
  SizeRecord = PageSizeInfo{321, 314, 0};
  if (const PageNode* p = Vc1BlockPage) {
    // Loaded before it is asked for its size; a page without PageSize keeps the default set above,
    // which gives a width of 314 + 7 = 321.
    if (p->PageLoad) p->PageLoad(View());
    if (p->PageSize) p->PageSize(View(), &SizeRecord);
  }
  BitBtn_close->Caption = Tx(kBlockWindowClose);
  Width = SizeRecord.Width + 7;
  Height = GroupBox_block_dat->Height() + SizeRecord.Height + 28;
  BitBtn_close->Left = (GroupBox_block_dat->Width() - BitBtn_close->Width()) / 2;
}

void TVC1Form_block_dat::FormClose(TObject*, TCloseAction&) {
  if (const PageNode* p = Vc1BlockPage; p && p->PageDestroy) p->PageDestroy(View());
  Vc1BlockPage = nullptr;
}

void Vc1OpenBlockPage(const PageNode* page, uint8_t view) {
  // A second request while a window is open is dropped, since the page pointer and the form
  // pointer exist once.
  if (!page || VC1Form_block_dat) return;
  Vc1BlockPage = page;
  auto* f = new TVC1Form_block_dat(Application);
  VC1Form_block_dat = f;
  TitleBlockWindow(f, *page);
  // Must precede ShowModal, because FormShow already loads the page.
  if (page->PageCreate) page->PageCreate(view, f->Panel_block_dat);
  f->ShowModal();
  // A close that did not pass through the window's close handling still
  // ends the page's stay in it.
  if (Vc1BlockPage) {
    if (page->PageDestroy) page->PageDestroy(view);
    Vc1BlockPage = nullptr;
  }
  delete f;
  VC1Form_block_dat = nullptr;
}

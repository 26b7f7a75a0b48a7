#include "core/forms/MainFrameShell.h"

#include "core/Brand.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/forms/MainFrameParts.h"
#include "core/forms/Password.h"
#include "core/forms/Utxgraph.h"
#include "core/forms/WindowParts.h"

namespace {

// Short enough for the 85-pixel cell in every language (the menu item says
// "Enregistrement auto" in French).
const LangText4 kTxtAutoSave = {{L"Auto salva", L"Auto save", L"Enreg. auto", L"自动保存"}};

// The product line as the selector names it (the AFE line has no entry).
const wchar_t* LineName() {
  return Settings.DeviceType < kDeviceAfe ? BrandText(BRAND_DEVICE_TYPE_0 + Settings.DeviceType)
                                          : BrandText(BRAND_AFE_TAG);
}

TRect InnerRect(StbarCell** cells, uint16_t index) {
  const StbarCell& c = *cells[index];
  return TRect(c.x + 1, c.y + 1, c.x + c.width - 1, c.y + c.height - 2);
}

void PaintText(TImage* image, StbarCell** cells, uint16_t index, TColor colour, const UnicodeString& text) {
  if (!image || !cells) return;
  TCanvas* cv = image->GetCanvas();
  const TRect r = InnerRect(cells, index);
  cv->Brush->Color = clBtnFace;
  cv->FillRect(r);
  cv->Font->Color = colour;
  DrawTextInRect(cv, r, TEXT_ALIGN_LEFT, text);
}

}  // namespace

TMainFrameShell::TMainFrameShell(TComponent* AOwner, MainFrameLine line, Stbarx*& slot, StbarCell** cells,
                                 uint8_t& options)
    : TMainFrame(AOwner), line_(line), bar_(slot), cells_(cells), options_(options) {
  Align = alClient;
  SetBounds(0, 0, 800, 500);

  Panel_top = NewAlignedPanel(this, this, alTop, 32);

  ComboBox_DevType = PlacedControl<TComboBox>(this, Panel_top, 6, 5, 190, 22);
  ComboBox_DevType->Style = csOwnerDrawFixed;
  ComboBox_DevType->OnChange = Bind(this, &TMainFrameShell::ComboBox_DevTypeChange);

  Panel_status = NewAlignedPanel(this, this, alBottom, 20);

  // Named as the shared parts name every line's tree and page host.
  TreeView_menu = AlignControl<TTreeView>(this, this, nullptr, alLeft);
  TreeView_menu->Name = L"TreeView_menu";
  TreeView_menu->Width = 220;
  frameparts::SetUpPageTree(TreeView_menu);

  ScrollBox_Menu = AlignControl<TScrollBox>(this, this, nullptr, alClient);
  ScrollBox_Menu->Name = L"ScrollBox_Menu";

  Label_line = PlacedControl<TLabel>(this, ScrollBox_Menu, 16, 16, 400, 24);
  Label_line->Font->Size = 14;
  Label_line->Font->Style = {fsBold};
}

// A frame destroyed without its shut-down (the window went first) still
// frees its status bar, so the line's record keeps no stale bar.
TMainFrameShell::~TMainFrameShell() {
  if (!shutDown_) DeleteStbarx(bar_);
}

void TMainFrameShell::FrameStart() {
  TFormMain* m = FormMain;
  m->SetupDeviceTypeSelector(ComboBox_DevType);
  m->Menu_Autosalva->Checked = (options_ & OPT_AUTOSAVE) != 0;
  m->Menu_Terminal->Visible = false;
  m->Menu_Monitor->Visible = false;
  m->Menu_FlashWrite->Visible = false;
  const bool dev = ApplyMainFrameAccess();
  if (dev) m->Menu_Monitor->Visible = true;
  StartLine(dev);
  if (_VxCm.ServiceModeFlags & 0x02) m->Menu_FlashWrite->Visible = true;
  DeleteStbarx(bar_);
  bar_ = new Stbarx(Panel_status, cells_, true);
  FrameLanguage(UiLang());
}

void TMainFrameShell::FrameShutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  DeleteStbarx(bar_);
  // As every frame's save on the way: a failure is told once a session, and
  // not while the program closes, whose own last save tells it.
  SaveSettings();
}

int TMainFrameShell::FrameCanClose() {
  FrameShutdown();
  return 2;
}

void TMainFrameShell::FrameLanguage(unsigned lang) {
  FormMain->SetMenuLanguage(lang);
  RefreshLineLabel();
  ShowProgramTitle();
  if (bar_) bar_->Redraw();
}

void TMainFrameShell::RefreshLineLabel() {
  Label_line->Caption = LineName();
}

void TMainFrameShell::ComboBox_DevTypeChange(TObject*) {
  const int index = ComboBox_DevType->ItemIndex;
  if (index < 0 || index == Settings.DeviceType) return;
  if (SwitchInPlace(static_cast<unsigned>(index))) return;
  Settings.DeviceType = static_cast<uint8_t>(index);
  FormMain->Timer_check->Enabled = true;
}

void TMainFrameShell::PaintLinkState(TImage* image, StbarCell** cells, uint16_t index) {
  PaintText(image, cells, index, clRed, L"COM-Off");
}

void TMainFrameShell::PaintProductLine(TImage* image, StbarCell** cells, uint16_t index) {
  PaintText(image, cells, index, clBlack, LineName());
}

void TMainFrameShell::PaintAutoSaveVc1(TImage* image, StbarCell** cells, uint16_t index) {
  PaintText(image, cells, index, (Settings.Vc1Options & OPT_AUTOSAVE) ? clGreen : clGray, Tx(kTxtAutoSave));
}

void TMainFrameShell::PaintAutoSaveVc2(TImage* image, StbarCell** cells, uint16_t index) {
  PaintText(image, cells, index, (Settings.Vc2Options & OPT_AUTOSAVE) ? clGreen : clGray, Tx(kTxtAutoSave));
}

void TMainFrameShell::PaintEmpty(TImage* image, StbarCell** cells, uint16_t index) {
  PaintText(image, cells, index, clBlack, L"");
}

/*
 * Edits a frequency through an editor, a coefficient through a scroll bar and one bit of a shared
 * flags word through a check box. A user's change is stored in the image, shown, and then offered
 * to the drive; PageRefresh brings drive values into the image and the controls. The handlers tell
 * the two apart by Ready(). StatePage decides whether the scroll bar may be used, and TimerPage
 * holds the bar to that decision.
 */
#include "vc2/pages/Vc2frm_filtro_notch.h"

#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"
#include "vc2/main/Vc2ControlDiagrams.h"

namespace {

const LangText4 kTitle = {{L"Filtro Notch", L"Notch Filter", L"Filtre Notch", L"陷波滤波器"}};
const LangText4 kEnable = {{L"Abilita Notch", L"Enable Notch", L"Activer Notch", L"始能陷波"}};

Vc2WatchList g_watch{Vc2Img(Vc2Fields::kNotchFrequency), Vc2Img(Vc2Fields::kRNotch), Vc2Img(Vc2Fields::kDriveFlag1)};
Vc2PageUnit g_unit{"Vc2frm_filtro_notch", Vc2MakeFrame<TVC2Frame_filtro_notch>, {&g_watch}};

// A bit number, not a mask: flags 0x0006 with the notch switched on become 0x0007.
constexpr unsigned kBit = 0;
// The coefficient in steps of 0.0001, so 8000 is 0.8000 and 9900 is 0.9900; a large change of 10
// moves it by 0.0010.
constexpr int kRMin = 8000, kRMax = 9900;

}  // namespace

TVC2Frame_filtro_notch::TVC2Frame_filtro_notch(TComponent* owner, uint8_t view)
    : TVC2PageFrame(owner, view, 389, 289) {
  GroupBox_filtro_notch = NewTitleGroup(Panel_frm, 16);
  FlowPanel_freq_notch = NewFieldPanel(GroupBox_filtro_notch, 34);
  GroupBox_r_notch = NewTitleGroup(GroupBox_filtro_notch, 16, alTop, 90);
  GroupBox_r_notch->Font->Color = clBlack;
  Panel3 = NewBlankPanel(this, GroupBox_r_notch, alTop, 300, 28);
  Panel6 = NewBlankPanel(this, Panel3, alRight, 30, 28);
  Panel_r_notch = NewBlankPanel(this, Panel3, alRight, 74, 28);
  Panel_r_notch->Alignment = taRightJustify;
  Panel_r_notch->Font->Name = L"Arial";
  Panel_r_notch->Font->Height = -15;
  Panel_r_notch->Font->Style = TFontStyles() << fsBold;
  Panel_r_notch->Font->Color = clBlue;
  Panel5 = NewBlankPanel(this, GroupBox_r_notch, alClient, 300, 30);
  ScrollBar_r_notch = new TScrollBar(this);
  ScrollBar_r_notch->Parent = Panel5;
  ScrollBar_r_notch->SetBounds(8, 4, 280, 20);
  ScrollBar_r_notch->Align = alTop;
  ScrollBar_r_notch->LargeChange = 10;
  // The range and position are set before OnChange is bound, so building the bar cannot run the
  // handler.
  ScrollBar_r_notch->SetParams(kRMin, kRMin, kRMax);
  ScrollBar_r_notch->OnChange = Bind(this, &TVC2Frame_filtro_notch::ScrollBar_r_notchChange);
  Panelx1 = NewBlankPanel(this, GroupBox_filtro_notch, alTop, 300, 30);
  // Top-aligned controls stack by their Top, so a value beyond the 34-pixel field and the 90-pixel
  // group puts this row below both.
  Panelx1->SetTop(200);
  CheckBox_enable_filtro_notch = new TCheckBox(this);
  CheckBox_enable_filtro_notch->Parent = Panelx1;
  CheckBox_enable_filtro_notch->SetBounds(6, 6, 230, 18);
  CheckBox_enable_filtro_notch->Font->Name = L"Arial";
  CheckBox_enable_filtro_notch->Font->Height = -13;
  CheckBox_enable_filtro_notch->OnClick = Bind(this, &TVC2Frame_filtro_notch::CheckBox_enable_filtro_notchClick);
  Panel_par_cm_var_flg_dat = NewFlagPanel(Panelx1, 53);
  Panel_par_cm_var_flg_dat->SetBounds(292, 5, 53, 20);
  Panel_dato_filtro_notch = NewBlankPanel(this, Panelx1, alNone, 35, 20);
  Panel_dato_filtro_notch->SetBounds(250, 5, 35, 20);
  Panel_dato_filtro_notch->Font->Name = L"Arial";
  Panel_dato_filtro_notch->Font->Height = -13;
  Panel_dato_filtro_notch->Font->Style = TFontStyles() << fsBold;
}

void TVC2Frame_filtro_notch::CreateEditors() {
  MemoFrequency = AddEditor<uint16_t>(FlowPanel_freq_notch, Vc2Fields::kNotchFrequency, 0);
}

// The value is shown with four decimals: 9500 reads 0.9500.
void TVC2Frame_filtro_notch::ShowR(uint16_t value) { Panel_r_notch->Caption = Vc2FixedText(value, 4); }

void TVC2Frame_filtro_notch::LoadPage() {
  // The bar clamps a value outside its range; the image keeps it until
  // the user moves the bar.
  ScrollBar_r_notch->Max = kRMax;
  ScrollBar_r_notch->Min = kRMin;
  ScrollBar_r_notch->Position = ImageU16(Vc2Fields::kRNotch.offset);
  // Shows the bar's position and not the image's value: with 7500 in the image the text reads
  // 0.8000.
  ShowR(static_cast<uint16_t>(ScrollBar_r_notch->Position));
  const uint16_t flags = ImageU16(Vc2Fields::kDriveFlag1.offset);
  ShowOnOffState(CheckBox_enable_filtro_notch, Panel_dato_filtro_notch, Vc2Bit(flags, kBit));
  Panel_par_cm_var_flg_dat->Caption = Vc2HexWord(flags);
}

void TVC2Frame_filtro_notch::TextsPage() {
  GroupBox_filtro_notch->Caption = Tx(kTitle);
  ShowParamLabel(Field<uint16_t>(Vc2Fields::kRNotch), GroupBox_r_notch, ViewIndex);
  ShowParamCaption(Field<uint16_t>(Vc2Fields::kDriveFlag1), CheckBox_enable_filtro_notch, Tx(kEnable), nullptr,
                   ViewIndex);
}

void TVC2Frame_filtro_notch::StatePage(uint16_t rights) {
  // The result is kept because TimerPage compares the bar with it later.
  scrollEnabled_ = ApplyEditRightsEnable(Field<uint16_t>(Vc2Fields::kRNotch), ScrollBar_r_notch, rights);
  ApplyEditRightsEdit(Field<uint16_t>(Vc2Fields::kDriveFlag1), CheckBox_enable_filtro_notch, rights);
}

void TVC2Frame_filtro_notch::TimerPage() {
  // Puts the bar back if its enabled state has drifted from what the rights allow, and touches it
  // only on a difference.
  if (ScrollBar_r_notch->Enabled != scrollEnabled_) ScrollBar_r_notch->Enabled = scrollEnabled_;
}

void TVC2Frame_filtro_notch::CheckBox_enable_filtro_notchClick(TObject*) {
  // A disabled box is refused too, so while the rights lock the parameter this handler changes
  // neither the image nor the drive.
  if (!Ready() || !CheckBox_enable_filtro_notch->Enabled) return;
  const uint16_t flags = ImageU16(Vc2Fields::kDriveFlag1.offset);
  // Merges the one bit and leaves the Iq filter's bit as it was. It comes before the send, which
  // is given only an offset.
  SetImageU16(Vc2Fields::kDriveFlag1.offset,
              Vc2WithBit(flags, kBit, ReadOnOffState(CheckBox_enable_filtro_notch, Panel_dato_filtro_notch)));
  Panel_par_cm_var_flg_dat->Caption = Vc2HexWord(ImageU16(Vc2Fields::kDriveFlag1.offset));
  RedrawControlBlockDiagram();
  SendIfLive(Vc2Fields::kDriveFlag1.offset);
}

void TVC2Frame_filtro_notch::ScrollBar_r_notchChange(TObject*) {
  // LoadPage and PageRefresh move the bar as well; without this test a clamped position would
  // overwrite the image and be sent.
  if (!Ready()) return;
  SetImageU16(Vc2Fields::kRNotch.offset, static_cast<uint16_t>(ScrollBar_r_notch->Position));
  ShowR(static_cast<uint16_t>(ScrollBar_r_notch->Position));
  // The handler runs at each step of a drag, so the intermediate positions are passed on too, not
  // just the last one.
  SendIfLive(Vc2Fields::kRNotch.offset);
}

void TVC2Frame_filtro_notch::PageRefresh(const Vc2RefreshGate& gate) {
  TVC2PageFrame::PageRefresh(gate);
  if (!gate.params) return;
  // Controls set here run no handler (the page is not ready meanwhile), so
  // a value from the drive is shown and kept, not sent back.
  uint16_t fresh;
  // Nested rather than an early return, because a failed read of the flags must not keep the
  // coefficient below from being refreshed.
  if (ReadBackU16(Vc2Fields::kDriveFlag1.offset, fresh)) {
    const uint16_t flags = ImageU16(Vc2Fields::kDriveFlag1.offset);
    // Differences in other bits are ignored: fresh 0x0003 against 0x0001 in the image changes
    // nothing, fresh 0x0002 clears bit 0 and leaves 0x0000.
    if (Vc2Bit(fresh, kBit) != Vc2Bit(flags, kBit)) {
      SetImageU16(Vc2Fields::kDriveFlag1.offset, Vc2WithBit(flags, kBit, Vc2Bit(fresh, kBit)));
      ShowOnOffState(CheckBox_enable_filtro_notch, Panel_dato_filtro_notch, Vc2Bit(fresh, kBit));
      Panel_par_cm_var_flg_dat->Caption = Vc2HexWord(ImageU16(Vc2Fields::kDriveFlag1.offset));
      RedrawControlBlockDiagram();
    }
  }
  // The read stands first because fresh may still hold the flags word until it succeeds. The field
  // is compared whole, and an equal value leaves the bar and the text untouched.
  if (ReadBackU16(Vc2Fields::kRNotch.offset, fresh) && fresh != ImageU16(Vc2Fields::kRNotch.offset)) {
    SetImageU16(Vc2Fields::kRNotch.offset, fresh);
    ScrollBar_r_notch->Position = fresh;
    ShowR(fresh);
  }
}

VC2_PAGE_CALLBACKS(Vc2frm_filtro_notch, g_unit)

/*
 * Edits a notch filter's enable bit and its r value, the latter through a scroll bar with a
 * numeric label. LoadPage and PageRefresh carry values from the image or the drive to the
 * controls, and the two handlers carry user edits the other way. The Ready() check separates the
 * two directions, so a position set by the program is not taken for an edit. The bar's enabled
 * state takes a detour: StatePage records it and TimerPage applies it.
 */
#include "pages/NotchFilterPage.h"

#include "core/forms/ParamDisplay.h"
#include "pages/FlagBit.h"
#include "pages/PageBlocks.h"

namespace {

const LangText4 kTitle = {{L"Filtro Notch", L"Notch Filter", L"Filtre Notch", L"陷波滤波器"}};
const LangText4 kEnable = {{L"Abilita Notch", L"Enable Notch", L"Activer Notch", L"始能陷波"}};

constexpr unsigned kBit = 0;

}  // namespace

// The enable row is built exactly once, either before the other controls or after them, as
// `enableFirst` says. The remaining methods use its controls without a null check, so neither
// branch may be dropped.
TNotchFilterFrame::TNotchFilterFrame(TComponent* owner, uint8_t view, const PageLine& line,
                                     const NotchFilterLine& notch)
    : TPageFrame(owner, view, 389, 289, line), notch_(notch), scrollEnabled_(notch.barEnabledAtStart) {
  GroupBox_filtro_notch = NewTitleGroup(Panel_frm, 16);
  if (notch.enableFirst) AddEnableRow();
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
  ScrollBar_r_notch->SetParams(kRMin, kRMin, kRMax);
  if (!notch.barEnabledAtStart) ScrollBar_r_notch->Enabled = false;
  // Connected after SetParams, so setting the initial range does not call the handler.
  ScrollBar_r_notch->OnChange = Bind(this, &TNotchFilterFrame::ScrollBar_r_notchChange);
  if (!notch.enableFirst) {
    AddEnableRow();
    // Controls aligned to the top are ordered by their Top, and a new one starts at 0. Moving the
    // row to 200 places it below the frequency panel and the r group instead of above them.
    Panelx1->SetTop(200);
  }
}

void TNotchFilterFrame::AddEnableRow() {
  // The 300 is only a starting width, as top alignment stretches the row to its group. That leaves
  // room for the flag panel, which ends at 292 + 53 = 345.
  Panelx1 = NewBlankPanel(this, GroupBox_filtro_notch, alTop, 300, 30);
  CheckBox_enable_filtro_notch = new TCheckBox(this);
  CheckBox_enable_filtro_notch->Parent = Panelx1;
  CheckBox_enable_filtro_notch->SetBounds(6, 6, 230, 18);
  CheckBox_enable_filtro_notch->Font->Name = L"Arial";
  CheckBox_enable_filtro_notch->Font->Height = -13;
  CheckBox_enable_filtro_notch->OnClick = Bind(this, &TNotchFilterFrame::CheckBox_enable_filtro_notchClick);
  Panel_dato_filtro_notch = NewBlankPanel(this, Panelx1, alNone, 35, 20);
  Panel_dato_filtro_notch->SetBounds(250, 5, 35, 20);
  Panel_dato_filtro_notch->Font->Name = L"Arial";
  Panel_dato_filtro_notch->Font->Height = -13;
  Panel_dato_filtro_notch->Font->Style = TFontStyles() << fsBold;
  Panel_par_cm_var_flg_dat = NewFlagPanel(Panelx1, 53);
  Panel_par_cm_var_flg_dat->SetBounds(292, 5, 53, 20);
}

void TNotchFilterFrame::ShowR(uint16_t value) { Panel_r_notch->Caption = PageFixedText(value, 4); }

void TNotchFilterFrame::LoadPage() {
  // The bar clamps a value outside its range; the image keeps it until the
  // user moves the bar.
  ScrollBar_r_notch->Max = kRMax;
  ScrollBar_r_notch->Min = kRMin;
  // Set after both limits, otherwise the bar would clamp the value to its previous range.
  ScrollBar_r_notch->Position = ImageU16(notch_.r);
  // Reads the position back from the bar, so the label agrees with the bar even when the value was
  // clamped: a word above kRMax is shown as kRMax.
  ShowR(static_cast<uint16_t>(ScrollBar_r_notch->Position));
  const uint16_t flags = ImageU16(notch_.flags);
  ShowOnOffState(CheckBox_enable_filtro_notch, Panel_dato_filtro_notch, PageBit(flags, kBit));
  Panel_par_cm_var_flg_dat->Caption = PageHexWord(flags);
}

void TNotchFilterFrame::TextsPage() {
  GroupBox_filtro_notch->Caption = Tx(kTitle);
  ShowParamLabel(Field<uint16_t>(notch_.r), GroupBox_r_notch, ViewIndex);
  ShowParamCaption(Field<uint16_t>(notch_.flags), CheckBox_enable_filtro_notch, Tx(kEnable), nullptr, ViewIndex);
}

void TNotchFilterFrame::StatePage(uint16_t rights) {
  ApplyEditRightsEdit(Field<uint16_t>(notch_.flags), CheckBox_enable_filtro_notch, rights);
  // The result is also kept for TimerPage, which would otherwise put the bar back to its earlier
  // state.
  scrollEnabled_ = ApplyEditRightsEnable(Field<uint16_t>(notch_.r), ScrollBar_r_notch, rights);
}

// Until StatePage first runs, scrollEnabled_ holds barEnabledAtStart, matching the state the
// constructor gave the bar. The comparison avoids setting the property on each tick.
void TNotchFilterFrame::TimerPage() {
  if (ScrollBar_r_notch->Enabled != scrollEnabled_) ScrollBar_r_notch->Enabled = scrollEnabled_;
}

void TNotchFilterFrame::CheckBox_enable_filtro_notchClick(TObject*) {
  FlagCheckClicked(*this, notch_.flags, CheckBox_enable_filtro_notch, Panel_dato_filtro_notch, kBit, [this] {
    Panel_par_cm_var_flg_dat->Caption = PageHexWord(ImageU16(notch_.flags));
    notch_.redrawDiagram();
  });
}

void TNotchFilterFrame::ScrollBar_r_notchChange(TObject*) {
  // LoadPage and PageRefresh move the bar too; without this check their positions would overwrite
  // the image and be sent to the drive.
  if (!Ready()) return;
  // The image comes first, because SendIfLive receives only the offset and not the new value.
  SetImageU16(notch_.r, static_cast<uint16_t>(ScrollBar_r_notch->Position));
  ShowR(static_cast<uint16_t>(ScrollBar_r_notch->Position));
  SendIfLive(notch_.r);
}

void TNotchFilterFrame::PageRefresh(const PageRefreshGate& gate) {
  TPageFrame::PageRefresh(gate);
  if (!gate.params) return;
  // Controls set here run no handler (the page is not ready meanwhile), so
  // a value from the drive is shown and kept, not sent back.
  if (FlagCheckTakeBit(*this, notch_.flags, CheckBox_enable_filtro_notch, Panel_dato_filtro_notch, kBit)) {
    Panel_par_cm_var_flg_dat->Caption = PageHexWord(ImageU16(notch_.flags));
    if (notch_.redrawFromDrive) notch_.redrawDiagram();
  }
  // Runs whether or not the enable bit changed, since the two values are independent. `fresh` has
  // no initial value, so it may be compared only after ReadBackU16 has returned true. An unchanged
  // word leaves the bar and label alone.
  uint16_t fresh;
  if (ReadBackU16(notch_.r, fresh) && fresh != ImageU16(notch_.r)) {
    SetImageU16(notch_.r, fresh);
    ScrollBar_r_notch->Position = fresh;
    ShowR(fresh);
  }
}

#include "pages/IqFilterPage.h"

#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"

namespace {

const LangText4 kTitle = {{L"Filtro Iq", L"Iq Filter", L"Filtre Iq", L"Iq 滤波器"}};
const LangText4 kEnable = {{L"Abilita Filtro Iq", L"Enable Filter Iq", L"Activer Filtre Iq", L"始能Iq滤波器"}};

constexpr unsigned kBit = 1;

}  // namespace

TIqFilterFrame::TIqFilterFrame(TComponent* owner, uint8_t view, const PageLine& line, const IqFilterLine& iq)
    : TPageFrame(owner, view, 418, iq.height, line), iq_(iq) {
  GroupBox_FPB_iq = NewTitleGroup(Panel_frm, 16);
  Panelx1 = NewBlankPanel(this, GroupBox_FPB_iq, alTop, 400, 34);
  CheckBox_enable_FPB_iq = new TCheckBox(this);
  CheckBox_enable_FPB_iq->Parent = Panelx1;
  CheckBox_enable_FPB_iq->SetBounds(6, 8, 250, 18);
  CheckBox_enable_FPB_iq->Font->Name = L"Arial";
  CheckBox_enable_FPB_iq->Font->Height = -13;
  CheckBox_enable_FPB_iq->OnClick = Bind(this, &TIqFilterFrame::CheckBox_enable_FPB_iqClick);
  Panel_FPB_iq_off = NewBlankPanel(this, Panelx1, alNone, 40, 20);
  Panel_FPB_iq_off->SetBounds(272, 7, 40, 20);
  Panel_FPB_iq_off->Font->Name = L"Arial";
  Panel_FPB_iq_off->Font->Height = -13;
  Panel_FPB_iq_off->Font->Style = TFontStyles() << fsBold;
  Panel_par_cm_var_flg_dat = NewFlagPanel(Panelx1, 53);
  Panel_par_cm_var_flg_dat->SetBounds(320, 7, 53, 20);
  FlowPanel_time_FPB_iq = NewFieldPanel(GroupBox_FPB_iq, 34);
}

void TIqFilterFrame::LoadPage() {
  const uint16_t flags = ImageU16(iq_.flags);
  ShowOnOffState(CheckBox_enable_FPB_iq, Panel_FPB_iq_off, PageBit(flags, kBit));
  Panel_par_cm_var_flg_dat->Caption = PageHexWord(flags);
}

void TIqFilterFrame::TextsPage() {
  GroupBox_FPB_iq->Caption = Tx(kTitle);
  ShowParamCaption(Field<uint16_t>(iq_.flags), CheckBox_enable_FPB_iq, Tx(kEnable), nullptr, ViewIndex);
}

void TIqFilterFrame::StatePage(uint16_t rights) {
  ApplyEditRightsEdit(Field<uint16_t>(iq_.flags), CheckBox_enable_FPB_iq, rights);
}

void TIqFilterFrame::CheckBox_enable_FPB_iqClick(TObject*) {
  if (!Ready() || !CheckBox_enable_FPB_iq->Enabled) return;
  const bool on = ReadOnOffState(CheckBox_enable_FPB_iq, Panel_FPB_iq_off);
  SetImageU16(iq_.flags, PageWithBit(ImageU16(iq_.flags), kBit, on));
  Panel_par_cm_var_flg_dat->Caption = PageHexWord(ImageU16(iq_.flags));
  iq_.redrawDiagram();
  SendIfLive(iq_.flags);
}

void TIqFilterFrame::PageRefresh(const PageRefreshGate& gate) {
  TPageFrame::PageRefresh(gate);
  if (!gate.params) return;
  // Shown and kept, not sent back: the check box runs no handler here.
  uint16_t fresh;
  if (!ReadBackU16(iq_.flags, fresh)) return;
  const uint16_t flags = ImageU16(iq_.flags);
  if (PageBit(fresh, kBit) == PageBit(flags, kBit)) return;
  SetImageU16(iq_.flags, PageWithBit(flags, kBit, PageBit(fresh, kBit)));
  ShowOnOffState(CheckBox_enable_FPB_iq, Panel_FPB_iq_off, PageBit(fresh, kBit));
  Panel_par_cm_var_flg_dat->Caption = PageHexWord(ImageU16(iq_.flags));
  if (iq_.redrawFromDrive) iq_.redrawDiagram();
}

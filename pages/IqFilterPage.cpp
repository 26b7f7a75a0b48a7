/*
 * Shows and edits one enable bit of a flag word, with the whole word beside it in hexadecimal.
 * LoadPage fills the controls from the image, a click passes through FlagCheckClicked, and
 * PageRefresh takes over a bit read from the drive. Both change paths end by updating the
 * hexadecimal text and, where wanted, redrawing the diagram.
 */
#include "pages/IqFilterPage.h"

#include "core/forms/ParamDisplay.h"
#include "pages/FlagBit.h"
#include "pages/SwitchRow.h"

namespace {

const LangText4 kTitle = {{L"Filtro Iq", L"Iq Filter", L"Filtre Iq", L"Iq 滤波器"}};
const LangText4 kEnable = {{L"Abilita Filtro Iq", L"Enable Filter Iq", L"Activer Filtre Iq", L"始能Iq滤波器"}};

constexpr unsigned kBit = 1;

}  // namespace

// Only a reference to `iq` is kept, so the record must outlive the frame.
TIqFilterFrame::TIqFilterFrame(TComponent* owner, uint8_t view, const PageLine& line, const IqFilterLine& iq)
    : TPageFrame(owner, view, 418, iq.height, line), iq_(iq) {
  GroupBox_FPB_iq = NewTitleGroup(Panel_frm, 16);
  Panelx1 = NewSwitchRow(*this, GroupBox_FPB_iq, 0, 400, 272, CheckBox_enable_FPB_iq, Panel_FPB_iq_off,
                         Panel_par_cm_var_flg_dat);
  // Bound after NewSwitchRow, which is what creates the check box.
  CheckBox_enable_FPB_iq->OnClick = Bind(this, &TIqFilterFrame::CheckBox_enable_FPB_iqClick);
  // This panel stays empty here; the derived page puts its time editor in it.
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
  // The callback reads the word from the image again, so the text shows the other bits as well as
  // this one. redrawDiagram is called without a null check and must be set even when
  // redrawFromDrive is false.
  FlagCheckClicked(*this, iq_.flags, CheckBox_enable_FPB_iq, Panel_FPB_iq_off, kBit, [this] {
    Panel_par_cm_var_flg_dat->Caption = PageHexWord(ImageU16(iq_.flags));
    iq_.redrawDiagram();
  });
}

void TIqFilterFrame::PageRefresh(const PageRefreshGate& gate) {
  TPageFrame::PageRefresh(gate);
  if (!gate.params) return;
  // Shown and kept, not sent back: the check box runs no handler here.
  if (!FlagCheckTakeBit(*this, iq_.flags, CheckBox_enable_FPB_iq, Panel_FPB_iq_off, kBit)) return;
  Panel_par_cm_var_flg_dat->Caption = PageHexWord(ImageU16(iq_.flags));
  if (iq_.redrawFromDrive) iq_.redrawDiagram();
}

#include "vc1/pages/VC1Frm_FPB_iq.h"

#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"
#include "vc1/pages/Vc1PageParts.h"

namespace {

const LangText4 kTitle = {{L"Filtro Iq", L"Iq Filter", L"Filtre Iq", L"Iq 滤波器"}};
const LangText4 kEnable = {{L"Abilita Filtro Iq", L"Enable Filter Iq", L"Activer Filtre Iq", L"始能Iq滤波器"}};

Vc1WatchList g_watch{Vc1Img(Vc1Fields::kTimeFilterIq), Vc1Img(Vc1Fields::kRegulatorFlags)};
Vc1PageUnit g_unit{"VC1Frm_FPB_iq", Vc1MakeFrame<TVC1Frame_FPB_iq>, {&g_watch}};

constexpr unsigned kBit = 1;
const uint32_t kFlags = Vc1Fields::kRegulatorFlags.offset;

}  // namespace

TVC1Frame_FPB_iq::TVC1Frame_FPB_iq(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 418, 200) {
  GroupBox_FPB_iq = NewTitleGroup(Panel_frm, 16);
  Panelx1 = NewBlankPanel(this, GroupBox_FPB_iq, alTop, 400, 34);
  CheckBox_enable_FPB_iq = new TCheckBox(this);
  CheckBox_enable_FPB_iq->Parent = Panelx1;
  CheckBox_enable_FPB_iq->SetBounds(6, 8, 250, 18);
  CheckBox_enable_FPB_iq->Font->Name = L"Arial";
  CheckBox_enable_FPB_iq->Font->Height = -13;
  CheckBox_enable_FPB_iq->OnClick = Bind(this, &TVC1Frame_FPB_iq::CheckBox_enable_FPB_iqClick);
  Panel_FPB_iq_off = NewBlankPanel(this, Panelx1, alNone, 40, 20);
  Panel_FPB_iq_off->SetBounds(272, 7, 40, 20);
  Panel_FPB_iq_off->Font->Name = L"Arial";
  Panel_FPB_iq_off->Font->Height = -13;
  Panel_FPB_iq_off->Font->Style = TFontStyles() << fsBold;
  Panel_par_cm_var_flg_dat = NewFlagPanel(Panelx1, 53);
  Panel_par_cm_var_flg_dat->SetBounds(320, 7, 53, 20);
  FlowPanel_time_FPB_iq = NewFieldPanel(GroupBox_FPB_iq, 34);
}

void TVC1Frame_FPB_iq::CreateEditors() {
  MemoTime = AddEditor<uint16_t>(FlowPanel_time_FPB_iq, Vc1Fields::kTimeFilterIq, 2, 1, 3000, 0);
}

void TVC1Frame_FPB_iq::LoadPage() {
  const uint16_t flags = ImageU16(kFlags);
  ShowOnOffState(CheckBox_enable_FPB_iq, Panel_FPB_iq_off, Vc2Bit(flags, kBit));
  Panel_par_cm_var_flg_dat->Caption = Vc2HexWord(flags);
}

void TVC1Frame_FPB_iq::TextsPage() {
  GroupBox_FPB_iq->Caption = Tx(kTitle);
  ShowParamCaption(Field<uint16_t>(Vc1Fields::kRegulatorFlags), CheckBox_enable_FPB_iq, Tx(kEnable), nullptr,
                   ViewIndex);
}

void TVC1Frame_FPB_iq::StatePage(uint16_t rights) {
  ApplyEditRightsEdit(Field<uint16_t>(Vc1Fields::kRegulatorFlags), CheckBox_enable_FPB_iq, rights);
}

void TVC1Frame_FPB_iq::CheckBox_enable_FPB_iqClick(TObject*) {
  if (!Ready() || !CheckBox_enable_FPB_iq->Enabled) return;
  const bool on = ReadOnOffState(CheckBox_enable_FPB_iq, Panel_FPB_iq_off);
  SetImageU16(kFlags, Vc2WithBit(ImageU16(kFlags), kBit, on));
  Panel_par_cm_var_flg_dat->Caption = Vc2HexWord(ImageU16(kFlags));
  Vc1DrawPageDiagram();
  SendIfLive(kFlags);
}

void TVC1Frame_FPB_iq::PageRefresh(const Vc2RefreshGate& gate) {
  TVC1PageFrame::PageRefresh(gate);
  if (!gate.params) return;
  // Shown and kept, not sent back: the check box runs no handler here.
  uint16_t fresh;
  if (!ReadBackU16(kFlags, fresh)) return;
  const uint16_t flags = ImageU16(kFlags);
  if (Vc2Bit(fresh, kBit) == Vc2Bit(flags, kBit)) return;
  SetImageU16(kFlags, Vc2WithBit(flags, kBit, Vc2Bit(fresh, kBit)));
  ShowOnOffState(CheckBox_enable_FPB_iq, Panel_FPB_iq_off, Vc2Bit(fresh, kBit));
  Panel_par_cm_var_flg_dat->Caption = Vc2HexWord(ImageU16(kFlags));
}

VC1_PAGE_CALLBACKS(VC1Frm_FPB_iq, g_unit)

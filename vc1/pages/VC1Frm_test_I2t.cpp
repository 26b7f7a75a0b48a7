#include "vc1/pages/VC1Frm_test_I2t.h"

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/sercom.h"
#include "pages/PageBlocks.h"
#include "vc1/pages/Vc1PageParts.h"

namespace {

const LangText4 kTitle = {{L"Test I2t", L"I2t Test", L"Test I2t", L"I2t 测试"}};
const LangText4 kHigh = {{L"Corrente alta", L"High current", L"Courant haut", L"高电流"}};
const LangText4 kLow = {{L"Corrente bassa", L"Low current", L"Courant bas", L"低电流"}};
const LangText4 kEnable = {{L"Abilita Test I2t", L"Enable I2t Test", L"Activer le test I2t", L"始能 I2t 测试"}};

Vc1PageUnit g_unit{"VC1Frm_test_I2t", MakePageFrame<TVC1Frame_test_I2t>};

}  // namespace

uint8_t Vc1I2tTestEnabled = 0;

TVC1Frame_test_I2t::TVC1Frame_test_I2t(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 420, 300) {
  GroupBox_test_I2t = NewTitleGroup(Panel_frm, 16);
  GroupBox_corrente_alta = NewTitleGroup(GroupBox_test_I2t, 14, alTop, 2 * 34 + 24);
  FlowPanel_I2t_corr_high = NewFieldPanel(GroupBox_corrente_alta, 34);
  FlowPanel_I2t_time_corr_high = NewFieldPanel(GroupBox_corrente_alta, 34);
  GroupBox_corrente_bassa = NewTitleGroup(GroupBox_test_I2t, 14, alTop, 2 * 34 + 24);
  GroupBox_corrente_bassa->Top = 2 * 34 + 40;
  FlowPanel_I2t_corr_low = NewFieldPanel(GroupBox_corrente_bassa, 34);
  FlowPanel_I2t_time_corr_low = NewFieldPanel(GroupBox_corrente_bassa, 34);
  Panel_test_I2t = NewBlankPanel(this, GroupBox_test_I2t, alTop, 400, 34);
  Panel_test_I2t->Top = 250;
  CheckBox_test_I2t = new TCheckBox(this);
  CheckBox_test_I2t->Parent = Panel_test_I2t;
  CheckBox_test_I2t->SetBounds(6, 8, 250, 18);
  CheckBox_test_I2t->Font->Name = L"Arial";
  CheckBox_test_I2t->Font->Height = -13;
  CheckBox_test_I2t->OnClick = Bind(this, &TVC1Frame_test_I2t::CheckBox_test_I2tClick);
  Panel_test_I2t_on_off = NewBlankPanel(this, Panel_test_I2t, alNone, 40, 20);
  Panel_test_I2t_on_off->SetBounds(272, 7, 40, 20);
  Panel_test_I2t_on_off->Font->Name = L"Arial";
  Panel_test_I2t_on_off->Font->Height = -13;
  Panel_test_I2t_on_off->Font->Style = TFontStyles() << fsBold;
}

void TVC1Frame_test_I2t::CreateEditors() {
  MemoHighCurrent = AddEditor<uint16_t>(FlowPanel_I2t_corr_high, Vc1Fields::kHighCurrent, 2, 1, 60000, 0);
  MemoHighTime = AddEditor<uint16_t>(FlowPanel_I2t_time_corr_high, Vc1Fields::kHighCurrentTime, 0, 1, 1000, 0);
  MemoLowCurrent = AddEditor<uint16_t>(FlowPanel_I2t_corr_low, Vc1Fields::kLowCurrent, 2, 1, 60000, 0);
  MemoLowTime = AddEditor<uint16_t>(FlowPanel_I2t_time_corr_low, Vc1Fields::kLowCurrentTime, 0, 1, 1000, 0);
}

void TVC1Frame_test_I2t::LoadPage() {
  // The switch belongs to the live drive only.
  Panel_test_I2t->Visible = ViewIndex == 0;
  if (ViewIndex == 0) ShowOnOffState(CheckBox_test_I2t, Panel_test_I2t_on_off, Vc1I2tTestEnabled != 0);
}

void TVC1Frame_test_I2t::TextsPage() {
  GroupBox_test_I2t->Caption = Tx(kTitle);
  GroupBox_corrente_alta->Caption = Tx(kHigh);
  GroupBox_corrente_bassa->Caption = Tx(kLow);
  CheckBox_test_I2t->Caption = Tx(kEnable);
}

void TVC1Frame_test_I2t::StatePage(uint16_t rights) {
  const Vc1EditState st = Vc1EditStateOf(static_cast<uint8_t>(rights));
  CheckBox_test_I2t->Enabled = st.editable;
  CheckBox_test_I2t->Font->Color = st.editableColour;
}

void TVC1Frame_test_I2t::CheckBox_test_I2tClick(TObject*) {
  if (!Ready()) return;
  const bool on = ReadOnOffState(CheckBox_test_I2t, Panel_test_I2t_on_off);
  Vc1I2tTestEnabled = on ? 1 : 0;
  // Sends nothing while the link is down; the flag is kept all the same.
  Vc1SetProc(kVc1ProcI2tTest, on ? 1 : 0);
}

VC1_PAGE_CALLBACKS(VC1Frm_test_I2t, g_unit)

#include "vc2/pages/Vc2frm_test_I2t.h"

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/Drvcomxtx.h"
#include "vc2/commissioning/DriveProcedure.h"
#include "vc2/main/VC2FrmMain.h"

namespace {

const LangText4 kTitle = {{L"Test I2t", L"I2t Test", L"Test I2t", L"I2t 测试"}};
const LangText4 kHigh = {{L"Corrente alta", L"High current", L"Courant haut", L"高电流"}};
const LangText4 kLow = {{L"Corrente bassa", L"Low current", L"Courant bas", L"低电流"}};
const LangText4 kEnable = {{L"Abilita Test I2t", L"Enable I2t Test", L"Activer le test I2t", L"始能 I2t 测试"}};

const LangText4 kNotSent = {{L"Non inviato", L"Not sent", L"Non envoyé", L"未发送"}};

PageUnit g_unit{"Vc2frm_test_I2t", MakePageFrame<TVC2Frame_test_I2t>};

}  // namespace

const I2tTestSwitch kVc2I2tTestSwitch = {[] { return _VC2.I2tTestEnable; }, [](uint8_t on) { _VC2.I2tTestEnable = on; },
                                         [](uint16_t value) { DrvSetProc(PROC_I2T_TEST, value); }, nullptr};

TVC2Frame_test_I2t::TVC2Frame_test_I2t(TComponent* owner, uint8_t view)
    : TVC2Frame_test_I2t(owner, view, kVc2PageLine, kVc2I2tTestSwitch) {}

TVC2Frame_test_I2t::TVC2Frame_test_I2t(TComponent* owner, uint8_t view, const PageLine& line, const I2tTestSwitch& sw)
    : TPageFrame(owner, view, 420, 321, line), switch_(sw) {
  GroupBox_test_I2t = NewTitleGroup(Panel_frm, 16);
  GroupBox_corrente_alta = NewTitleGroup(GroupBox_test_I2t, 14, alTop, 2 * 34 + 24);
  FlowPanel_I2t_corr_high = NewFieldPanel(GroupBox_corrente_alta, 34);
  FlowPanel_I2t_time_corr_high = NewFieldPanel(GroupBox_corrente_alta, 34);
  GroupBox_corrente_bassa = NewTitleGroup(GroupBox_test_I2t, 14, alTop, 2 * 34 + 24);
  FlowPanel_I2t_corr_low = NewFieldPanel(GroupBox_corrente_bassa, 34);
  FlowPanel_I2t_time_corr_low = NewFieldPanel(GroupBox_corrente_bassa, 34);
  Panel_test_I2t = new TPanel(this);
  Panel_test_I2t->Parent = GroupBox_test_I2t;
  Panel_test_I2t->SetBounds(2, 250, 400, 34);
  Panel_test_I2t->Align = alTop;
  Panel_test_I2t->BevelOuter = bvNone;
  Panel_test_I2t->Caption = L"";
  CheckBox_test_I2t = new TCheckBox(this);
  CheckBox_test_I2t->Parent = Panel_test_I2t;
  CheckBox_test_I2t->SetBounds(6, 8, 250, 18);
  CheckBox_test_I2t->Font->Name = L"Arial";
  CheckBox_test_I2t->Font->Height = -13;
  CheckBox_test_I2t->OnClick = Bind(this, &TVC2Frame_test_I2t::CheckBox_test_I2tClick);
  Panel_test_I2t_on_off = new TPanel(this);
  Panel_test_I2t_on_off->Parent = Panel_test_I2t;
  Panel_test_I2t_on_off->SetBounds(272, 7, 40, 20);
  Panel_test_I2t_on_off->BevelOuter = bvNone;
  Panel_test_I2t_on_off->Font->Name = L"Arial";
  Panel_test_I2t_on_off->Font->Height = -13;
  Panel_test_I2t_on_off->Font->Style = TFontStyles() << fsBold;
  Panel_test_I2t_on_off->Caption = L"";
}

void TVC2Frame_test_I2t::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_I2t_corr_high, Vc2Fields::kHighCurrent, 0);
  AddEditor<uint16_t>(FlowPanel_I2t_time_corr_high, Vc2Fields::kHighCurrentTime, 0);
  AddEditor<uint16_t>(FlowPanel_I2t_corr_low, Vc2Fields::kLowCurrent, 0);
  AddEditor<uint16_t>(FlowPanel_I2t_time_corr_low, Vc2Fields::kLowCurrentTime, 0);
}

void TVC2Frame_test_I2t::LoadPage() {
  // The switch belongs to the live drive only.
  Panel_test_I2t->Visible = ViewIndex == 0;
  if (ViewIndex == 0) ShowOnOffState(CheckBox_test_I2t, Panel_test_I2t_on_off, switch_.flag() != 0);
}

void TVC2Frame_test_I2t::TextsPage() {
  GroupBox_test_I2t->Caption = Tx(kTitle);
  GroupBox_corrente_alta->Caption = Tx(kHigh);
  GroupBox_corrente_bassa->Caption = Tx(kLow);
  CheckBox_test_I2t->Caption = Tx(kEnable);
}

void TVC2Frame_test_I2t::StatePage(uint16_t rights) {
  uint8_t a = 0, b = 0;
  TColor ca = clWindowText, cb = clWindowText;
  EditRightsToStates2(static_cast<uint8_t>(rights), a, b, ca, cb);
  CheckBox_test_I2t->Enabled = a != 0;
  CheckBox_test_I2t->Font->Color = ca;
}

void TVC2Frame_test_I2t::CheckBox_test_I2tClick(TObject*) {
  if (!Ready()) return;
  if (switch_.linkUsable && !switch_.linkUsable()) {
    // Nothing would reach the drive: the switch stays as the drive has it.
    const bool was = switch_.flag() != 0;
    Unit()->PageReady = 0;
    ShowOnOffState(CheckBox_test_I2t, Panel_test_I2t_on_off, was);
    Unit()->PageReady = 1;
    Panel_test_I2t_on_off->Caption = Tx(kNotSent);
    return;
  }
  const bool on = ReadOnOffState(CheckBox_test_I2t, Panel_test_I2t_on_off);
  switch_.setFlag(on ? 1 : 0);
  // Sends nothing while the link is down; on a line without linkUsable the
  // flag is kept all the same.
  switch_.send(on ? 1 : 0);
}

PAGE_UNIT_CALLBACKS(Vc2frm_test_I2t, g_unit)

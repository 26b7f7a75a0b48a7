/*
 * Builds a page with two groups of current and time editors and a switch row, then keeps the
 * switch, its indicator and the line's flag in step. The line supplies editors, flag access,
 * sending and rights as data and function pointers, so the frame holds no drive-specific code.
 * Loading shows the stored flag, and a click is either turned back or stored and then sent.
 */
#include "pages/I2tTestPage.h"

#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"
#include "pages/SwitchRow.h"

namespace {

const LangText4 kTitle = {{L"Test I2t", L"I2t Test", L"Test I2t", L"I2t 测试"}};
const LangText4 kHigh = {{L"Corrente alta", L"High current", L"Courant haut", L"高电流"}};
const LangText4 kLow = {{L"Corrente bassa", L"Low current", L"Courant bas", L"低电流"}};
const LangText4 kEnable = {{L"Abilita Test I2t", L"Enable I2t Test", L"Activer le test I2t", L"始能 I2t 测试"}};

const LangText4 kNotSent = {{L"Non inviato", L"Not sent", L"Non envoyé", L"未发送"}};

}  // namespace

// The result refers to sw instead of copying it, and the frame in turn keeps a reference to the
// line, so both objects must outlive the page.
I2tTestLine I2tTestLineOf(const I2tTestSwitch& sw, const DictField& high, const DictField& highTime,
                          const DictField& low, const DictField& lowTime,
                          void (*switchRights)(uint16_t rights, bool& enabled, TColor& colour)) {
  return {
      .height = 321,
      .editors = {DictFieldRow(0, high, 0), DictFieldRow(1, highTime, 0), DictFieldRow(2, low, 0),
                  DictFieldRow(3, lowTime, 0)},
      .testSwitch = sw,
      .switchRights = switchRights,
  };
}

TI2tTestFrame::TI2tTestFrame(TComponent* owner, uint8_t view, const PageLine& line, const I2tTestLine& i2t)
    : TPageFrame(owner, view, 420, i2t.height, line), i2t_(i2t) {
  GroupBox_test_I2t = NewTitleGroup(Panel_frm, 16);
  // Two rows of 34 plus 24 for the rest of the group give a height of 92.
  GroupBox_corrente_alta = NewTitleGroup(GroupBox_test_I2t, 14, alTop, 2 * 34 + 24);
  FlowPanel_I2t_corr_high = NewFieldPanel(GroupBox_corrente_alta, 34);
  FlowPanel_I2t_time_corr_high = NewFieldPanel(GroupBox_corrente_alta, 34);
  GroupBox_corrente_bassa = NewTitleGroup(GroupBox_test_I2t, 14, alTop, 2 * 34 + 24);
  FlowPanel_I2t_corr_low = NewFieldPanel(GroupBox_corrente_bassa, 34);
  FlowPanel_I2t_time_corr_low = NewFieldPanel(GroupBox_corrente_bassa, 34);
  Panel_test_I2t = NewSwitchRow(*this, GroupBox_test_I2t, 250, 400, 272, CheckBox_test_I2t, Panel_test_I2t_on_off);
  CheckBox_test_I2t->OnClick = Bind(this, &TI2tTestFrame::CheckBox_test_I2tClick);
}

void TI2tTestFrame::CreateEditors() {
  TFlowPanel* const hosts[4] = {FlowPanel_I2t_corr_high, FlowPanel_I2t_time_corr_high, FlowPanel_I2t_corr_low,
                                FlowPanel_I2t_time_corr_low};
  MemoUpDwx<uint16_t>** const memos[4] = {&MemoHighCurrent, &MemoHighTime, &MemoLowCurrent, &MemoLowTime};
  // An editor's row picks both its host panel and the member that receives it, so rows must lie in
  // 0 to 3 and hosts and memos must keep the same order.
  for (const FieldRowEditor& e : i2t_.editors) *memos[e.row] = AddFieldRowEditor(*this, hosts[e.row], e);
}

void TI2tTestFrame::LoadPage() {
  // The switch belongs to the live drive only.
  Panel_test_I2t->Visible = ViewIndex == 0;
  if (ViewIndex == 0) ShowOnOffState(CheckBox_test_I2t, Panel_test_I2t_on_off, i2t_.testSwitch.flag() != 0);
}

void TI2tTestFrame::TextsPage() {
  GroupBox_test_I2t->Caption = Tx(kTitle);
  GroupBox_corrente_alta->Caption = Tx(kHigh);
  GroupBox_corrente_bassa->Caption = Tx(kLow);
  CheckBox_test_I2t->Caption = Tx(kEnable);
}

void TI2tTestFrame::StatePage(uint16_t rights) {
  bool enabled = false;
  TColor colour = clWindowText;
  i2t_.switchRights(rights, enabled, colour);
  CheckBox_test_I2t->Enabled = enabled;
  CheckBox_test_I2t->Font->Color = colour;
}

void TI2tTestFrame::CheckBox_test_I2tClick(TObject*) {
  if (!Ready()) return;
  const I2tTestSwitch& sw = i2t_.testSwitch;
  if (sw.linkUsable && !sw.linkUsable()) {
    // Nothing would reach the drive: the switch stays as the drive has it.
    const bool was = sw.flag() != 0;
    // Setting a VCL check box from code can raise OnClick, so the page is marked not ready while
    // the old state is put back.
    Unit()->PageReady = 0;
    ShowOnOffState(CheckBox_test_I2t, Panel_test_I2t_on_off, was);
    Unit()->PageReady = 1;
    // Written after ShowOnOffState, which is handed the same indicator panel, so that this text is
    // the one left showing.
    Panel_test_I2t_on_off->Caption = Tx(kNotSent);
    return;
  }
  const bool on = ReadOnOffState(CheckBox_test_I2t, Panel_test_I2t_on_off);
  // Stored before sending, so a later LoadPage in view 0 shows the user's choice: the page reads
  // this flag, not an answer to the send.
  sw.setFlag(on ? 1 : 0);
  // Sends nothing while the link is down; on a line without linkUsable the
  // flag is kept all the same.
  sw.send(on ? 1 : 0);
}

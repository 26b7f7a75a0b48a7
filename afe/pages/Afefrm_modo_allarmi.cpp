/*
 * Builds rows of combos and check boxes, each tied to one bit of the alarm flags word, and one
 * numeric editor for the I2t time. The constructor creates the panels and gives each row a bit
 * control; CreateEditors then fills the flow panel made there, and TextsPage captions the same
 * controls, so both need the finished constructor. Positions come from a running top, so groups
 * are made in screen order and a group's height must be final before the next one is placed.
 */
#include "afe/pages/Afefrm_modo_allarmi.h"

#include "core/forms/ParamDisplay.h"
#include "links/msg/MessageRequests.h"
#include "pages/AlarmModeTexts.h"
#include "pages/AlarmTexts.h"
#include "pages/PageBlocks.h"

namespace {

constexpr int kFrameWidth = 560;
constexpr int kGroupLeft = 8;
// Gives 560 - 16 - 14 = 530 for a group and, less 6 on either side, 518 for a row.
constexpr int kGroupWidth = kFrameWidth - 2 * kGroupLeft - 14;
constexpr int kRowLeft = 6;
constexpr int kRowWidth = kGroupWidth - 2 * kRowLeft;
constexpr int kRowHeight = 28;
constexpr int kFlagWidth = 52;
constexpr int kComboWidth = 144;

const LangText4 kStored = {{L"[0] memorizzato", L"[0] stored", L"[0] mémorisée", L"[0] 保持"}};
const LangText4 kNoAction = alarmtext::kNoAction;
const LangText4 kPowerOff = alarmtext::kPowerOff;

const LangText4 kGrpDcBus = {
    {L"Allarme tensione DC-BUS", L"DC-BUS voltage alarm", L"Alarme tension bus CC", L"直流母线电压报警"}};

const LangText4 kUndervolt = {
    {L"Sotto-Tensione DC-BUS", L"DC-BUS Undervoltage", L"Sous-tension bus CC", L"直流母线欠电压"}};
const LangText4 kOvervolt = {
    {L"Sovra-Tensione DC-BUS", L"DC-BUS Overvoltage", L"Surtension bus CC", L"直流母线过电压"}};
const LangText4 kI2tMode = {{L"Modo allarme I2t", L"I2t mode alarm", L"Mode alarme I2t", L"I2t 报警模式"}};
const LangText4 kEnableI2t = alarmtext::kEnableAlarmI2t;
const LangText4 kTimeOut = {{L"Impostazione timeout", L"Timeout setting", L"Réglage du timeout", L"超时设置"}};

// The flags word is listed once although nine rows show it, since each row is just a bit of it.
AfeWatchList g_watch{AfeImg(AfeFields::kAlarmFlags), AfeImg(AfeFields::kTimeAlarmI2t)};
AfePageUnit g_unit{"Afefrm_modo_allarmi", MakePageFrame<TAfeFrame_modo_allarmi>, {&g_watch}};

// The height is 20 for the title, 28 per row and 6 below: two rows give 82. With alNone the bounds
// set here stay in force.
TGroupBox* SubGroup(TPageFrame* f, TWinControl* parent, int top, int rows) {
  TGroupBox* g = f->NewTitleGroup(parent, 13, alNone);
  g->SetBounds(kGroupLeft, top, kGroupWidth, 20 + rows * kRowHeight + 6);
  return g;
}

// Rows start at 20, under the group title: index 2 gives 20 + 56 = 76.
void Place(TControl* row, int index) { row->Top = 20 + index * kRowHeight; }

}  // namespace

TAfeFrame_modo_allarmi::TAfeFrame_modo_allarmi(TComponent* owner, uint8_t view)
    : TAfePageFrame(owner, view, kFrameWidth, 478) {
  GroupBox_modo_alarm = NewTitleGroup(Panel_frm, 16);
  const uint32_t word = AfeFields::kAlarmFlags.offset;
  // The row, combo and flag pointers come in by reference because NewComboRow creates the controls
  // and the members must point to them before later steps move or caption them. The mask holds a
  // single bit (bit 12 gives 0x1000), so two items cover its values, i0 for clear and i1 for set.
  auto combo = [&](TWinControl* g, int index, TPanel*& row, TComboBox*& c, TPanel*& flag, unsigned bit,
                   const LangText4& i0, const LangText4& i1, int width) {
    row = NewComboRow(g, kRowLeft, kRowWidth, kRowHeight, width, kFlagWidth, c, flag);
    Place(row, index);
    auto* b = AddControl(std::make_unique<PageBitsCombo>(this, c, word, static_cast<uint16_t>(1u << bit),
                                                         PageComboItems{&i0, &i1}, nullptr, flag, row));
    b->LinkUsable = &DrvLinkReady;
  };
  // Unlike the combo rows, PageBitCheck takes the bit number itself and not a mask: 8 here, where
  // a combo row would pass 0x0100.
  auto box = [&](TWinControl* g, int index, TPanel*& row, TCheckBox*& c, TPanel*& onOff, TPanel*& flag, unsigned bit) {
    row = NewCheckRow(g, kRowLeft, kRowWidth, kRowHeight, kFlagWidth, c, onOff, flag);
    Place(row, index);
    auto* b = AddControl(std::make_unique<PageBitCheck>(this, c, word, bit, flag, nullptr, onOff));
    b->LinkUsable = &DrvLinkReady;
  };

  // The y position of the next group or row inside the outer group. The first group is 82 high, so
  // the second starts at 24 + 82 + 2 = 108.
  int top = 24;
  GroupBox_alarm_tensioni_DCBUS = SubGroup(this, GroupBox_modo_alarm, top, 2);
  // Undervoltage is bit 1 and overvoltage bit 0, so the rows run against the bit order.
  combo(GroupBox_alarm_tensioni_DCBUS, 0, Panel_DCBUS_Al_Undervolt, ComboBox_DCBUS_Al_Undervolt,
        Panel_par_cm_var_alflg_DCBUS_Al_Undervolt, 1, kStored, kAlarmModeAutoReset, kComboWidth);
  combo(GroupBox_alarm_tensioni_DCBUS, 1, Panel_DCBUS_Al_Overvolt, ComboBox_DCBUS_Al_Overvolt,
        Panel_par_cm_var_alflg_DCBUS_Al_Overvolt, 0, kStored, kAlarmModeAutoReset, kComboWidth);
  top += GroupBox_alarm_tensioni_DCBUS->GetHeight() + 2;

  // The height for four rows is provisional; it is set again below, once the mode row has its
  // final height.
  GroupBox_mancanza_tens_fase_fault = SubGroup(this, GroupBox_modo_alarm, top, 4);
  box(GroupBox_mancanza_tens_fase_fault, 0, Panel_enable_al_mancanza_tensione, CheckBox_enable_al_mancanza_tensione,
      Panel_enable_al_mancanza_tensione_on_off, Panel_par_cm_var_alflg_enable_mancanza_tensione, 8);
  combo(GroupBox_mancanza_tens_fase_fault, 1, Panel_modo_mancanza_tensione, ComboBox_modo_al_mancanza_tensione,
        Panel_par_cm_var_alflg_modo_mancanza_tensione, 6, kStored, kAlarmModeAutoReset, kComboWidth);
  // Always shown beside the mode: nothing on the page ties it to bit 8.
  Panel_modo_mancanza_tensione_disable = new TPanel(this);
  // A child of the mode row, so it moves with it. Its left edge is 518 - 52 - 144 - 100 = 222 and
  // it ends at 310, which leaves 12 before the 322 reckoned for the combo.
  Panel_modo_mancanza_tensione_disable->Parent = Panel_modo_mancanza_tensione;
  Panel_modo_mancanza_tensione_disable->SetBounds(kRowWidth - kFlagWidth - kComboWidth - 100, 4, 88, 20);
  Panel_modo_mancanza_tensione_disable->BevelOuter = bvNone;
  Panel_modo_mancanza_tensione_disable->Font->Name = L"Arial";
  Panel_modo_mancanza_tensione_disable->Font->Height = -13;
  Panel_modo_mancanza_tensione_disable->Font->Color = clGray;
  // The mode's caption above the state and the combo: with a bus address
  // before it, the longer captions would run under the state.
  PutCaptionAbove(Panel_modo_mancanza_tensione);
  box(GroupBox_mancanza_tens_fase_fault, 2, Panel_enable_mancanza_fase, CheckBox_enable_al_mancanza_fase,
      Panel_enable_al_mancanza_fase_on_off, Panel_par_cm_var_alflg_enable_mancanza_fase, 7);
  // The caption line makes the mode row taller than 28, so the top from index 2 would overlap it.
  // The real bottom edge of that row is used instead, which is why this comes after
  // PutCaptionAbove.
  Panel_enable_mancanza_fase->Top = Panel_modo_mancanza_tensione->Top() + Panel_modo_mancanza_tensione->GetHeight();
  // Three rows and one caption line: 110 + kCaptionLine. This must precede the step of top, which
  // reads the height.
  GroupBox_mancanza_tens_fase_fault->Height = 20 + 3 * kRowHeight + kCaptionLine + 6;
  top += GroupBox_mancanza_tens_fase_fault->GetHeight() + 2;

  GroupBox_alarm_I2t = SubGroup(this, GroupBox_modo_alarm, top, 3);
  combo(GroupBox_alarm_I2t, 0, Panel_modo_al_i2t, ComboBox_modo_al_i2t, Panel_par_cm_var_alflg_modo_al_i2t, 2,
        kAlarmModeI2tLimit, kAlarmModeI2tCyclic, 172);
  box(GroupBox_alarm_I2t, 1, Panel27, CheckBox_enable_alarm_i2t, Panel_enable_alarm_i2t_on_off,
      Panel_par_cm_var_alflg_enable_alarm_i2t, 4);
  FlowPanel_time_al_i2t = NewFieldPanel(GroupBox_alarm_I2t, kRowHeight);
  // Alignment goes off first so that the bounds hold; the 0 given as top is replaced by Place with
  // 76.
  FlowPanel_time_al_i2t->Align = alNone;
  FlowPanel_time_al_i2t->SetBounds(kRowLeft, 0, kRowWidth - 2, kRowHeight);
  Place(FlowPanel_time_al_i2t, 2);
  top += GroupBox_alarm_I2t->GetHeight() + 2;

  // This row and the timeout row sit directly in the outer group, so the index 0 is only a filler
  // and SetBounds gives the real position. The left edge 8 + 6 = 14 lines them up with the rows
  // inside the groups.
  box(GroupBox_modo_alarm, 0, Panel_modo_al_mancanza_24V, CheckBox_enable_al_mancanza_24V,
      Panel_enable_al_mancanza_24V_on_off, Panel_par_cm_var_alflg_enable_al_mancanza_24, 5);
  Panel_modo_al_mancanza_24V->SetBounds(kGroupLeft + kRowLeft, top, kRowWidth, kRowHeight);
  top += kRowHeight + 2;
  combo(GroupBox_modo_alarm, 0, Panel_TimeOutSetting, ComboBox_TimeOutSetting, Panel_par_cm_var_alflg_lg_TimeOutSetting,
        12, kNoAction, kPowerOff, kComboWidth);
  Panel_TimeOutSetting->SetBounds(kGroupLeft + kRowLeft, top, kRowWidth, kRowHeight);
}

// Written out by hand: a row added in the constructor appears here only when its flag panel is
// added too.
std::vector<TPanel*> TAfeFrame_modo_allarmi::FlagPanels() const {
  return {Panel_par_cm_var_alflg_DCBUS_Al_Undervolt,       Panel_par_cm_var_alflg_DCBUS_Al_Overvolt,
          Panel_par_cm_var_alflg_enable_mancanza_tensione, Panel_par_cm_var_alflg_modo_mancanza_tensione,
          Panel_par_cm_var_alflg_enable_mancanza_fase,     Panel_par_cm_var_alflg_modo_al_i2t,
          Panel_par_cm_var_alflg_enable_alarm_i2t,         Panel_par_cm_var_alflg_enable_al_mancanza_24,
          Panel_par_cm_var_alflg_lg_TimeOutSetting};
}

void TAfeFrame_modo_allarmi::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_time_al_i2t, AfeFields::kTimeAlarmI2t, 70);
}

void TAfeFrame_modo_allarmi::TextsPage() {
  GroupBox_modo_alarm->Caption = Tx(kAlarmModeTitle);
  GroupBox_alarm_tensioni_DCBUS->Caption = Tx(kGrpDcBus);
  GroupBox_mancanza_tens_fase_fault->Caption = Tx(kAlarmModeFaultGroup);
  GroupBox_alarm_I2t->Caption = Tx(kAlarmModeI2tGroup);
  const void* field = Field<uint16_t>(AfeFields::kAlarmFlags);
  // Combo rows carry the caption on the row panel, check rows on the check box itself. All of them
  // pass the same field, because every row is a bit of the one flags word.
  const std::pair<TControl*, const LangText4*> captions[] = {
      {Panel_DCBUS_Al_Undervolt, &kUndervolt},
      {Panel_DCBUS_Al_Overvolt, &kOvervolt},
      {CheckBox_enable_al_mancanza_tensione, &kAlarmModeVoltageFault},
      {Panel_modo_mancanza_tensione, &kAlarmModeFaultMode},
      {CheckBox_enable_al_mancanza_fase, &kAlarmModePhaseFault},
      {Panel_modo_al_i2t, &kI2tMode},
      {CheckBox_enable_alarm_i2t, &kEnableI2t},
      {CheckBox_enable_al_mancanza_24V, &kAlarmModeEnable24V},
      {Panel_TimeOutSetting, &kTimeOut},
  };
  for (const auto& [control, text] : captions) ShowParamCaption(field, control, Tx(*text), nullptr, ViewIndex);
  Panel_modo_mancanza_tensione_disable->Caption = Tx(kAlarmModeDisabled);
}

AFE_PAGE_CALLBACKS(Afefrm_modo_allarmi, g_unit)

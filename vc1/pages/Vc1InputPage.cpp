/*
 * Lays out the digital input rows and ties each option to one bit of a shared settings field. The
 * constructor only makes the controls; CreateEditors then wraps them in PageFlagBit objects, using
 * the bit numbers of the page's configuration. TextsPage reads those objects, so it must run after
 * CreateEditors. The configuration's modbus flag adds the power-input and reversal controls, whose
 * pointers otherwise stay null. What the function panels show and where the latched positions come
 * from is left to derived pages, through ShowFunctions and AddLatchedPanels.
 */
#include "vc1/pages/Vc1InputPage.h"

#include <memory>

#include "core/Utx.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"

#include "pages/ParameterTexts.h"

namespace {

const LangText4 kTitle = {{L"Ingressi Digitali", L"Digital Input", L"Entrées Numériques", L"数字输入"}};
const LangText4 kContact0 = {{L"Contat. 0 V", L"Contact 0 V", L"Contact 0 V", L"触点 0 V"}};
const LangText4 kContact24 = {{L"Contat. 24 V", L"Contact 24 V", L"Contact 24 V", L"触点 24 V"}};
const LangText4 kModeContinuous = paramtext::kContinuos;
const LangText4 kModeOneShot = paramtext::kOneShot;
const LangText4 kRisingEdge = paramtext::kRisingEdge;
const LangText4 kLevel = {{L"Stato ingresso", L"Level input", L"État entrée", L"输入电平"}};
const LangText4 kMeasureMode = paramtext::kMeasuringPositionMode;
const LangText4 kMeasureData = {
    {L"Dati misura posizione", L"Data measurement position", L"Données mesure position", L"位置测量数据"}};
const LangText4 kReverse = {
    {L"Inverte Riferimento", L"Reverse Reference", L"Inverser référence", L"反转参考"}};

// Columns of an input row.
constexpr int kRowHeight = 30;
// The function text starts just after the row's "I.n" caption: the longest
// setting names ("[201Bh,0] Fin de course CCW") show whole before the
// on/off column.
constexpr int kTextLeft = 28;
// The columns are packed tightly, so widening one means moving those after it: the text ends at 28
// + 194 = 222, the 38-pixel on/off panel at 263, the combo at 370 and the hexadecimal panel at
// 421.
constexpr int kTextWidth = 194;
constexpr int kOnOffLeft = 225;
constexpr int kComboLeft = 264;
constexpr int kComboWidth = 106;
constexpr int kFlagLeft = 371;  // ends 2 pixels before the row's right edge (423), off the group's frame
constexpr int kFlagWidth = 50;

// The names of the settings the page sets (the CANopen-positioner row of
// the CiA 402 page holds all of them).
const Vc1InputFunctionRecord& Named(unsigned input) {
  // The table holds pointers, so the entry asked for has to be filled; TextsPage asks for inputs
  // 2, 3 and 5.
  return *Vc1InputFunctionTable[kVc1InputsCanOpenPositioner].Input[input];
}

}  // namespace

TVC1InputFrame::TVC1InputFrame(TComponent* owner, uint8_t view, int height, const Vc1InputPageConfig& config)
    : TVC1PageFrame(owner, view, 435, height), config_(config) {
  GroupBox_input_digitali = NewTitleGroup(Panel_frm, 16);
  TPanel* row0 = NewInputRow(L"I.0");
  Panel_input_0 = NewFunctionPanel(row0);
  TPanel* row1 = NewInputRow(L"I.1");
  Panel_input_1 = NewFunctionPanel(row1);
  NewSettingRow(L"I.2", Panel_input_2, CheckBox_fine_corsa_CW_enable, Panel_fine_corsa_CW_enable_on_off,
                               ComboBox_fine_corsa_CW_volt, Panel_par_inset_fine_corsa_CW);
  NewSettingRow(L"I.3", Panel_input_3, CheckBox_fine_corsa_CCW_enable,
                               Panel_fine_corsa_CCW_enable_on_off, ComboBox_fine_corsa_CCW_volt,
                               Panel_par_inset_fine_corsa_CCW);
  TPanel* row4 = NewInputRow(L"I.4");
  Panel_input_4 = NewFunctionPanel(row4);
  ComboBox_fine_corsa_home_volt = NewCombo(row4, kComboLeft);
  Panel_par_inset_fine_corsa_home = NewFlag(row4);
  NewSettingRow(L"I.5", Panel_input_5, CheckBox_in5_pos_mis_enable, Panel_in5_pos_mis_enable_on_off,
                ComboBox_in5_pos_mis_volt, Panel_in5_flag);
  Panel_in5_pos_mis_mode_set = NewInputRow(L"");
  Panel_in5_pos_mis_mode = NewFunctionPanel(Panel_in5_pos_mis_mode_set);
  // This row has no "I.n" caption, so its text may start at 4 and run to 260, just short of the
  // combo.
  Panel_in5_pos_mis_mode->SetBounds(4, 4, kComboLeft - 8, 22);
  ComboBox_in5_pos_mis_mode = NewCombo(Panel_in5_pos_mis_mode_set, kComboLeft);
  Panel_in5_pos_mis_mode_dat = NewFlag(Panel_in5_pos_mis_mode_set);
  if (config_.modbus) {
    Panel_modo_input_power = NewFunctionPanel(row0);
    // Spans the on/off and combo columns, 371 - 225 = 146 pixels. The combo's left is relative to
    // this panel, so 264 - 225 = 39 puts it in line with the combos of the other rows; its top of
    // 2 inside a panel at 2 likewise gives their 4.
    Panel_modo_input_power->SetBounds(kOnOffLeft, 2, kFlagLeft - kOnOffLeft, 26);
    ComboBox_modo_input_power = NewCombo(Panel_modo_input_power, kComboLeft - kOnOffLeft);
    ComboBox_modo_input_power->SetTop(2);
    CheckBox_enable_input_reverse = NewCheck(row4);
    Panel_enable_input_reverse_on_off = NewOnOff(row4);
  }
  GroupBox_dati_misura_pos = NewTitleGroup(GroupBox_input_digitali, 13, alTop, 112);
  Panel_pos_cmp_mis1_str = NewLatchedRow(Panel_pos_cmp_mis1_dat);
  Panel_pos_cmp_mis2_str = NewLatchedRow(Panel_pos_cmp_mis2_dat);
  Panel_pos_delta_mis_str = NewLatchedRow(Panel_pos_delta_mis_dat);
}

TPanel* TVC1InputFrame::NewInputRow(const wchar_t* caption) {
  TPanel* row = NewRowPanel(GroupBox_input_digitali, kRowHeight);
  row->Caption = caption;
  return row;
}

// The controls go back through the reference arguments into the page's members. The function panel
// and the check box take the same place (left 28, width 194), so only one of them can be read at a
// time.
TPanel* TVC1InputFrame::NewSettingRow(const wchar_t* caption, TPanel*& text, TCheckBox*& box, TPanel*& onOff,
                                      TComboBox*& combo, TPanel*& flag) {
  TPanel* row = NewInputRow(caption);
  text = NewFunctionPanel(row);
  box = NewCheck(row);
  onOff = NewOnOff(row);
  combo = NewCombo(row, kComboLeft);
  flag = NewFlag(row);
  return row;
}

TPanel* TVC1InputFrame::NewFlag(TPanel* row) {
  TPanel* flag = NewFlagPanel(row, kFlagWidth);
  flag->SetBounds(kFlagLeft, 5, kFlagWidth, 20);
  return flag;
}

TPanel* TVC1InputFrame::NewFunctionPanel(TPanel* row) {
  return NewPlainPanel(this, row, kTextLeft, 4, kTextWidth, 22);
}

TCheckBox* TVC1InputFrame::NewCheck(TPanel* row) {
  auto* box = new TCheckBox(this);
  box->Parent = row;
  box->SetBounds(kTextLeft, 6, kTextWidth, 18);
  box->Font->Name = L"Arial";
  box->Font->Height = -13;
  box->Font->Style = TFontStyles();
  box->Font->Color = clBlack;
  return box;
}

TPanel* TVC1InputFrame::NewOnOff(TPanel* row) {
  auto* p = new TPanel(this);
  p->Parent = row;
  p->SetBounds(kOnOffLeft, 5, 38, 20);
  p->BevelOuter = bvNone;
  p->Font->Name = L"Arial";
  p->Font->Height = -13;
  p->Font->Style = TFontStyles() << fsBold;
  p->Caption = L"";
  return p;
}

TComboBox* TVC1InputFrame::NewCombo(TPanel* row, int left) {
  auto* c = new TComboBox(this);
  c->Parent = row;
  // A pure list: the user can only pick an item, never type one, so the selection stays an index
  // that can stand for a bit.
  c->Style = csDropDownList;
  c->SetBounds(left, 4, kComboWidth, 22);
  c->Font->Name = L"Arial";
  c->Font->Height = -12;
  c->Font->Style = TFontStyles();
  c->Font->Color = clBlack;
  return c;
}

TPanel* TVC1InputFrame::NewLatchedRow(TPanel*& value) {
  TPanel* row = NewRowPanel(GroupBox_dati_misura_pos, 28);
  value = NewValuePanel(this, row, 110);
  return row;
}

// Binds controls to one bit of the settings field. The objects share the field's offset and size
// and differ in the bit; a null argument means the setting has no such control. The frame takes
// ownership through AddControl, and the pointer returned is for use only.
PageFlagBit* TVC1InputFrame::Bit(unsigned bit, TComboBox* combo, TCheckBox* check, TControl* onOff, TPanel* flag,
                                TControl* caption) {
  PageFlagBit::Config c;
  c.offset = config_.settings.offset;
  c.size = config_.settings.size;
  c.bit = bit;
  c.hexDigits = config_.hexDigits;
  // Each setting follows its own bit of the drive's field.
  c.follow = PageFlagBit::Follow::OwnBit;
  return AddControl(std::make_unique<PageFlagBit>(this, c, combo, check, onOff, flag, caption));
}

void TVC1InputFrame::CreateEditors() {
  const Vc1InputPageConfig& k = config_;
  // A limit switch needs two objects, one for its enable bit and one for its contact bit. The
  // hexadecimal panel goes to the first alone, as it shows the whole field and one per row is
  // enough.
  LimitCw = Bit(k.cwEnable, nullptr, CheckBox_fine_corsa_CW_enable, Panel_fine_corsa_CW_enable_on_off,
                Panel_par_inset_fine_corsa_CW);
  LimitCwContact = Bit(k.cwContact, ComboBox_fine_corsa_CW_volt, nullptr, nullptr, nullptr);
  LimitCcw = Bit(k.ccwEnable, nullptr, CheckBox_fine_corsa_CCW_enable, Panel_fine_corsa_CCW_enable_on_off,
                 Panel_par_inset_fine_corsa_CCW);
  LimitCcwContact = Bit(k.ccwContact, ComboBox_fine_corsa_CCW_volt, nullptr, nullptr, nullptr);
  // The home input has no enable bit here, so its contact object takes the hexadecimal panel, with
  // the function panel as its caption.
  HomeContact = Bit(k.homeContact, ComboBox_fine_corsa_home_volt, nullptr, nullptr, Panel_par_inset_fine_corsa_home,
                    Panel_input_4);
  Measure = Bit(k.measureEnable, nullptr, CheckBox_in5_pos_mis_enable, Panel_in5_pos_mis_enable_on_off, Panel_in5_flag);
  MeasureContact = Bit(k.measureContact, ComboBox_in5_pos_mis_volt, nullptr, nullptr, nullptr);
  MeasureMode = Bit(k.measureMode, ComboBox_in5_pos_mis_mode, nullptr, nullptr, Panel_in5_pos_mis_mode_dat,
                    Panel_in5_pos_mis_mode);
  if (k.modbus) {
    // Bits 5 and 6 (masks 20h and 40h) are fixed here, not taken from the configuration, so a
    // Modbus configuration must not give them to another setting.
    PowerMode = Bit(5, ComboBox_modo_input_power, nullptr, nullptr, nullptr, Panel_modo_input_power);
    Reverse = Bit(6, nullptr, CheckBox_enable_input_reverse, Panel_enable_input_reverse_on_off, nullptr);
  }
  AddLatchedPanels();
}

void TVC1InputFrame::ShowFunction(TPanel* panel, const Vc1InputFunctionRecord& record) {
  panel->Caption = Tx(record.Name);
  panel->Font->Color = static_cast<TColor>(Vc1InputColour(record));
}

void TVC1InputFrame::SettingCaption(TControl* control, const wchar_t* text) const {
  ShowParamCaption(SettingsField(), control, text, nullptr, ViewIndex);
}

void TVC1InputFrame::TextsPage() {
  GroupBox_input_digitali->Caption = Tx(kTitle);
  GroupBox_dati_misura_pos->Caption = Tx(kMeasureData);
  SettingCaption(CheckBox_fine_corsa_CW_enable, Tx(Named(2).Name));
  SettingCaption(CheckBox_fine_corsa_CCW_enable, Tx(Named(3).Name));
  SettingCaption(CheckBox_in5_pos_mis_enable, Tx(Named(5).Name));
  SettingCaption(Panel_in5_pos_mis_mode, Tx(kMeasureMode));
  // The items are refilled in the page's language and the bit is passed as the index to select:
  // clear gives item 0, "Contact 0 V", set gives item 1, "Contact 24 V". Swapping the two texts
  // would invert the meaning shown.
  for (PageFlagBit* contact : {LimitCwContact, LimitCcwContact, HomeContact, MeasureContact})
    FillCombo2(contact->Combo, kContact0, kContact24, contact->On() ? 1 : 0);
  FillCombo2(ComboBox_in5_pos_mis_mode, kModeContinuous, kModeOneShot, MeasureMode->On() ? 1 : 0);
  // PowerMode exists only on the Modbus page, hence the test; a clear bit stands for the rising
  // edge, a set one for the input level.
  if (PowerMode) FillCombo2(ComboBox_modo_input_power, kRisingEdge, kLevel, PowerMode->On() ? 1 : 0);
  if (CheckBox_enable_input_reverse) SettingCaption(CheckBox_enable_input_reverse, Tx(kReverse));
}

void TVC1InputFrame::StatePage(uint16_t rights) {
  // The rights are looked up by the field's place in image 0, whatever view is shown, whereas
  // SettingsField starts from Image().
  const void* field = OwnLine().image(0) + config_.settings.offset;
  ApplyEditRightsCtl(field, Panel_input_4, rights);
  if (config_.modbus) ApplyEditRightsCtl(field, Panel_input_5, rights);
  // The rights set the panels' enabling; an unused function stays grey.
  ShowFunctions();
}

/*
 * Builds and runs a drive page for the digital inputs I.0 to I.7: selectable functions, active
 * levels, limit and home switches, position measurement and some live readings. The view's image
 * is the central store. A user's choice goes from the control into the image, then to the hex
 * captions and out through SendIfLive, while PageRefresh brings values read back from the drive
 * into the image and the controls. Layout fills the function combos and stacks the blocks for the
 * current drive model, so it has to run before LoadSettings selects items. The model also decides
 * which of two watch lists is polled.
 */
#include "vc2/pages/position/Vc2ProbeInputPage.h"

#include <cstdio>

#include "core/DevCaption.h"
#include "core/Globvar.h"
#include "core/Utx.h"
#include "core/forms/ParamDisplay.h"
#include "vc2/main/Vc2PageFrame.h"
#include "vc2/main/logic/Vc2InputRules.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/pages/control/Vc2CtrlWordPage.h"

namespace {

using namespace Vc2Fields;

// Codes 0..9 in four languages; the probe list differs in codes 3, 4, 9.
const LangText4 kReserved[10] = {
    {{L"0)Null-Off", L"0)Null-Off", L"0)Null-Off", L"0)Null-Off"}},
    {{L"1)Posiz. su Input x", L"1)Position on Input x", L"1)Position sur entrée x", L"1)输入x定位"}},
    {{L"2)Misura posizione", L"2)Measuring position", L"2)Mesure de position", L"2)位置测量"}},
    {{L"3)Riservato1", L"3)Reserved1", L"3)Réservé1", L"3)保留1"}},
    {{L"4)Riservato2", L"4)Reserved2", L"4)Réservé2", L"4)保留2"}},
    {{L"5)Verifica freno motore", L"5)Check motor brake", L"5)Vérification frein moteur", L"5)检查电机制动器"}},
    {{L"6)Selezione FielBus/IO", L"6)FielBus/IO selection", L"6)Sélection FielBus/IO", L"6)FielBus/IO 选择"}},
    {{L"7)Input quick-stop", L"7)Input quick-stop", L"7)Input quick-stop", L"7)Input quick-stop"}},
    {{L"8)Velocità mis. [rpm]", L"8)Meas. speed [rpm]", L"8)Vitesse mes. [rpm]", L"8)测量速度 [rpm]"}},
    {{L"9)Riservato3", L"9)Reserved3", L"9)Réservé3", L"9)保留3"}}};
const LangText4 kProbe3 = {{L"3)Touch probe 1", L"3)Touch probe 1", L"3)Touch probe 1", L"3)Touch probe 1"}};
const LangText4 kProbe4 = {{L"4)Touch probe 2", L"4)Touch probe 2", L"4)Touch probe 2", L"4)Touch probe 2"}};
const LangText4 kProbe9 = {{L"9)Input zero mark", L"9)Input zero mark", L"9)Input zero mark", L"9)Input zero mark"}};
const LangText4 kTxtHomeSwitch = {{L"Sensore Home", L"Home Switch", L"Capteur Home", L"原点开关"}};
const LangText4 kTxtMeasureEnable = {
    {L"Abilita misura posizione", L"Measuring position Enable", L"Activer mesure de position", L"启用位置测量"}};
const LangText4 kTxtMeasureSettings = {{L"Impostazioni misura posizione", L"Position measurement  settings",
                                        L"Réglages mesure de position", L"位置测量设置"}};
const LangText4 kTxtMeasureData = {
    {L"Dati misura posizione", L"Data measurement position", L"Données mesure de position", L"位置测量数据"}};

// The function code that needs extra work: giving it to an input, taking it away or changing that
// input's level must also go through the FieldBus/IO selection helpers, not just into the input's
// own byte.
constexpr uint8_t kFieldbusIo = BUS_SETTING_FIELDBUS_IO_SELECT;
// This bit lives in the same word as the input levels in bits 0 to 3, so a change of source must
// rewrite one bit and keep the others.
constexpr unsigned kSourceBit = 4;
constexpr int kRowHeight = kInputRowHeight;
constexpr int kWidth = 590;  // room for the longest setting caption (with its bus address) beside its combo
// The function combo and the level combo of an input row.
constexpr int kSetWidth = 366;
// The function panel starts at 40 and is 366 wide, so it ends at 406; the level controls begin 4
// pixels further right. Widening kSetWidth means moving this too.
constexpr int kLevelLeft = 410;
// The bit of the levels word that holds each entry's level (-1: I.5's
// level is bit 6 of the settings byte).
constexpr int kLevelBit[5] = {0, 1, -1, 2, 3};
// The settings byte: limit switches, home level, position measurement.
enum : unsigned { kCwEnable, kCwLevel, kCcwEnable, kCcwLevel, kHomeLevel, kMeasureEnable, kI5Level, kMeasureMode };

// Plain strings rather than LangText4, so the source row reads the same in each language.
const wchar_t* const kTxtCanInputMode = L"Canopen input mode";
const wchar_t* const kCanInputSources[2] = {L"0-Hardware input", L"1-Logic input"};

// From model 2 up the page shows I.6 and I.7 and polls the long list.
bool LargeModel() { return Vc2DriveModel() >= 2; }
uint8_t* LiveBytes(const DictLiveField& f) { return _VC2.Live.Bytes + f.offset; }

}  // namespace

// Gives the item text of a function code, or null for a code of 10 or more. The probe list
// replaces three entries and falls through to the common table for the rest: code 9 reads "9)Input
// zero mark" with probeList and "9)Reserved3" without, while code 5 is the same in both. Layout
// adds the result straight to a combo, so Config.codes must not exceed 10.
const wchar_t* Vc2ProbeInputFunctionText(unsigned code, bool probeList) {
  if (code >= 10) return nullptr;
  if (probeList) {
    if (code == 3) return Tx(kProbe3);
    if (code == 4) return Tx(kProbe4);
    if (code == 9) return Tx(kProbe9);
  }
  return Tx(kReserved[code]);
}

// The config holds the addresses of this object's own two lists. The object must therefore outlive
// the frames that use the config, and a memberwise copy would still point at the lists of the
// original. f.word is dereferenced here and must not be null.
Vc2ProbeInputLists::Vc2ProbeInputLists(const Vc2ProbeInputFields& f)
    : shortList(Vc2ProbeInputList(*f.word, f.functions, f.levels, f.settings, false)),
      longList(Vc2ProbeInputList(*f.word, f.functions, f.levels, f.settings, true)),
      config{{f.functions[0], f.functions[1], f.functions[2], f.functions[3], f.functions[4]},
             f.levels,
             f.settings,
             f.codes,
             f.level,
             f.sourceRow,
             f.wideInputWord,
             &shortList,
             &longList} {}

// Builds the watch list of one model class. The input word must stay the first item in both forms,
// because InputWordByList asks about item 0 and the poll may depend on what stands there.
Vc2WatchList Vc2ProbeInputList(const DictLiveField& word, const DictImageField (&functions)[5],
                               const DictImageField& levels, const DictImageField& settings, bool largeModel) {
  if (largeModel)
    return Vc2WatchList{PageLive(word),           PageImg(kSettingFlags2),    PageImg(settings),
                        PageImg(levels),          PageImg(functions[0]),      PageImg(functions[1]),
                        PageImg(functions[2]),    PageImg(functions[3]),      PageImg(functions[4]),
                        PageLive(kInitialPosition), PageLive(kFinalPosition), PageLive(kDeltaPosition),
                        PageLive(kADC116bits),    PageLive(kADC212bits),      PageLive(kADC312bits),
                        PageLive(kInputSpeedMeasured)};
  // The short form leaves out the functions of I.6 and I.7 and the third ADC, which gives 13 items
  // instead of 16.
  return Vc2WatchList{PageLive(word),           PageImg(kSettingFlags2),    PageImg(settings),
                      PageImg(levels),          PageImg(functions[0]),      PageImg(functions[1]),
                      PageImg(functions[2]),    PageLive(kInitialPosition), PageLive(kFinalPosition),
                      PageLive(kDeltaPosition), PageLive(kADC116bits),      PageLive(kADC212bits),
                      PageLive(kInputSpeedMeasured)};
}

// Tells whether an input offers the touch-probe texts. k is the input number, not the entry index:
// on model 1 the entry with index 2 is I.5, so the caller must pass 5 to get true. On model 2 the
// same input gives false, and I.6 and I.7 take over.
bool Vc2ProbeListInput(unsigned model, unsigned k) {
  if (model >= 2) return k == 6 || k == 7;
  return k == 1 || k == 5;
}

// Creates the controls once, with fixed widths and row offsets. Captions, combo items and the
// final tops of the lower blocks depend on language and drive model and are left to TextsPage and
// Layout, so several blocks start here with a top of 0.
TVC2ProbeInputFrame::TVC2ProbeInputFrame(TComponent* owner, uint8_t view, const Vc2ProbeInputConfig& config)
    : TPageFrame(owner, view, kWidth + 24, 730, kVc2PageLine), Config(config) {
  GroupBox_input_digitali = NewTitleGroup(Panel_frm, 16);
  Panel_mode_input_can = InputRowPanel(this, GroupBox_input_digitali, 8, 24, kWidth, kRowHeight);
  ComboBox_mode_input_can = InputCombo(this, Panel_mode_input_can, 300, 150);
  Panel_flg_mode_input_can = NewFlagPanel(Panel_mode_input_can, 60);
  ComboBox_mode_input_can->OnChange = Bind(this, &TVC2ProbeInputFrame::ComboBox_mode_input_canChange);
  Panel_mode_input_can->Visible = Config.sourceRow;
  // Without the source row the inputs move up into its place, so the hidden panel leaves no gap.
  const int inputsTop = Config.sourceRow ? 24 + kRowHeight + 2 : 24;
  Panel_Inx = InputRowPanel(this, GroupBox_input_digitali, 8, inputsTop, kWidth, 8 * kRowHeight + 5);
  for (int k = 0; k < 8; ++k) {
    Panel_In[k] = InputRowPanel(this, Panel_Inx, 0, k * kRowHeight, kWidth, kRowHeight);
    Panel_In[k]->Caption = L"I." + std::to_wstring(k);
  }
  // e counts the five inputs with a selectable function, while Panel_In is indexed by input
  // number. kInputOf translates between them, so entry 2 lands in the row of I.5.
  for (unsigned e = 0; e < kEntries; ++e) {
    TPanel* row = Panel_In[kInputOf[e]];
    // The pointer is kept for later handlers and refreshes, so it relies on the view's image
    // staying at the same address for the life of the frame.
    InputFieldPtrs[e] = Image() + Config.functions[e].offset;
    Panel_input_set[e] = InputRowPanel(this, row, 40, 0, kSetWidth, kRowHeight);
    InputSetCombos[e] = InputCombo(this, Panel_input_set[e], kSetWidth - 180, 178);
    // e is captured by value because the handler runs long after the loop variable is gone.
    InputSetCombos[e]->OnChange = [this, e](TObject*) { ComboBox_input_setChange(e); };
    Panel_input_polarity_str[e] = InputRowPanel(this, row, kLevelLeft, 0, 110, kRowHeight);
    ComboBox_input_polarity[e] = InputCombo(this, Panel_input_polarity_str[e], 0, 106);
    Panel_input_polarity_dat[e] = NewFlagPanel(row, 60);
    // I.5 is skipped here: its level is in the settings byte, and the handler for the levels word
    // would have no bit to write. It gets its own handler just below.
    if (kLevelBit[e] >= 0)
      ComboBox_input_polarity[e]->OnChange = [this, e](TObject*) { ComboBox_input_polarityChange(e); };
  }
  // These are second names for the controls of entry 2, not new controls. Anything done to
  // ComboBox_input_polarity[2] also happens to the I.5 measurement combo.
  ComboBox_in5_pos_mis_volt = ComboBox_input_polarity[2];
  ComboBox_in5_pos_mis_volt->OnChange = Bind(this, &TVC2ProbeInputFrame::ComboBox_in5_pos_mis_voltChange);
  Panel_in5_pos_mis_enable = Panel_input_polarity_dat[2];
  // Uses the rows of I.2, I.3 and I.4. It has to come before the assignments below, which attach
  // handlers to the limit and home controls.
  MakeLimitRows(*this, Panel_In, 2, 3, 4, 250, kLevelLeft, 110);
  Panel_input_4 = InputRowPanel(this, Panel_In[4], 40, 0, kSetWidth, kRowHeight);
  CheckBox_fine_corsa_CW_enable->OnClick = Bind(this, &TVC2ProbeInputFrame::CheckBox_fine_corsa_CW_enableClick);
  CheckBox_fine_corsa_CCW_enable->OnClick = Bind(this, &TVC2ProbeInputFrame::CheckBox_fine_corsa_CCW_enableClick);
  ComboBox_fine_corsa_CW_volt->OnChange = Bind(this, &TVC2ProbeInputFrame::ComboBox_fine_corsa_CW_voltChange);
  ComboBox_fine_corsa_CCW_volt->OnChange = Bind(this, &TVC2ProbeInputFrame::ComboBox_fine_corsa_CCW_voltChange);
  ComboBox_fine_corsa_home_volt->OnChange = Bind(this, &TVC2ProbeInputFrame::ComboBox_fine_corsa_home_voltChange);

  MakeOut2Row(*this, GroupBox_input_digitali, 0, kWidth, 300, 150);
  ComboBox_set_bsk_out2_analog2->OnChange = Bind(this, &TVC2ProbeInputFrame::ComboBox_set_bsk_out2_analog2Change);

  GroupBox_settings_misura_pos = new TGroupBox(this);
  GroupBox_settings_misura_pos->Parent = GroupBox_input_digitali;
  GroupBox_settings_misura_pos->SetBounds(8, 0, kWidth, 2 * kRowHeight + 24);
  Panel_in5_pos_mis_enable_row = InputRowPanel(this, GroupBox_settings_misura_pos, 6, 18, kWidth - 12, kRowHeight);
  CheckBox_in5_pos_mis_enable = new TCheckBox(this);
  CheckBox_in5_pos_mis_enable->Parent = Panel_in5_pos_mis_enable_row;
  CheckBox_in5_pos_mis_enable->SetBounds(0, 3, 280, 20);
  Panel_in5_pos_mis_enable_on_off = InputRowPanel(this, Panel_in5_pos_mis_enable_row, 288, 0, 40, kRowHeight);
  CheckBox_in5_pos_mis_enable->OnClick = Bind(this, &TVC2ProbeInputFrame::CheckBox_in5_pos_mis_enableClick);
  Panel_inx_pos_mis_mode =
      InputRowPanel(this, GroupBox_settings_misura_pos, 6, 18 + kRowHeight, kWidth - 12, kRowHeight);
  ComboBox_in5_pos_mis_mode = InputCombo(this, Panel_inx_pos_mis_mode, 288, 140);
  Panel_inx_pos_mis_mode_dat = NewFlagPanel(Panel_inx_pos_mis_mode, 60);
  ComboBox_in5_pos_mis_mode->OnChange = Bind(this, &TVC2ProbeInputFrame::ComboBox_in5_pos_mis_modeChange);

  GroupBox_dati_misura_pos = new TGroupBox(this);
  GroupBox_dati_misura_pos->Parent = GroupBox_input_digitali;
  GroupBox_dati_misura_pos->SetBounds(8, 0, kWidth, 3 * kRowHeight + 24);
  Panel_pos_cmp_mis1_str =
      NewInputValueRow(this, GroupBox_dati_misura_pos, 6, 18, kWidth - 12, 120, Panel_pos_cmp_mis1_dat);
  Panel_pos_cmp_mis2_str =
      NewInputValueRow(this, GroupBox_dati_misura_pos, 6, 18 + kRowHeight, kWidth - 12, 120, Panel_pos_cmp_mis2_dat);
  Panel_pos_delta_mis_str = NewInputValueRow(this, GroupBox_dati_misura_pos, 6, 18 + 2 * kRowHeight, kWidth - 12, 120,
                                             Panel_pos_delta_mis_dat);

  MakeLiveRows(this, GroupBox_input_digitali, kWidth);
  // One panel shows the input word, but its source differs: InputWord drives it for the narrow
  // word, and the live display added in CreateEditors drives it for the wide one. Keep the two
  // conditions opposite, or both would write to the same panel.
  if (!Config.wideInputWord) InputWord.Panel = Panel_digital_inputs_dat;
}

void TVC2ProbeInputFrame::CreateEditors() {
  Vc2AddInputLiveDisplays(*this, Panel_pos_cmp_mis1_dat, Panel_pos_cmp_mis2_dat, Panel_pos_delta_mis_dat, Panel_adc_dat,
                          Panel_input_vel_mis_rpm_dat);
  if (Config.wideInputWord) AddLiveDisplay(Panel_digital_inputs_dat, PageLive(kDigitalInput_Live1088), PageShow::Hex, 1, 0, true);
}

// Called from TextsPage and from LoadPage, so it must give the same result when repeated. It
// clears each combo before filling it and works out the tops afresh from Panel_Inx downwards,
// which also lets the page follow a change of drive model.
void TVC2ProbeInputFrame::Layout() {
  const unsigned model = Vc2DriveModel();
  const bool large = model >= 2;
  // Each function combo gets the list its input offers on this model.
  for (unsigned e = 0; e < kEntries; ++e) {
    TComboBox* c = InputSetCombos[e];
    c->Items->Clear();
    // Below model 2 the rows of I.6 and I.7 are hidden and their combos stay empty. LoadSettings
    // and PageRefresh test the item count for this reason before they select anything.
    if (!large && e >= 3) continue;
    const bool probe = Vc2ProbeListInput(model, kInputOf[e]);
    for (unsigned code = 0; code < Config.codes; ++code) c->Items->Add(Vc2ProbeInputFunctionText(code, probe));
    // Items are added in code order from 0, so the stored byte is also the item index. A byte
    // beyond the list shows no selection and stays as it is in the image: with 10 codes, a stored
    // 12 gives -1.
    c->ItemIndex = *InputFieldPtrs[e] < Config.codes ? *InputFieldPtrs[e] : -1;
    Vc2CtrlLabel(_VC2.DriveImage[0] + Config.functions[e].offset, DictNames(Config.functions[e]), Panel_input_set[e],
                 ViewIndex);
  }
  Panel_In[6]->Visible = large;
  Panel_In[7]->Visible = large;
  Panel_Inx->Height = (large ? 8 : 6) * kRowHeight + 5;
  Vc2LayoutAdcRow(Panel_adc_str, large, kWidth, kRowHeight);
  // top is the running position of the next block inside the group. The out2 row takes part on
  // model 1 alone, so on other models the blocks below close up.
  int top = Panel_Inx->GetTop() + Panel_Inx->GetHeight() + 4;
  Panel_set_bsk_out2_analog2->Visible = model == 1;
  if (model == 1) {
    Vc2FillOut2Combo(ComboBox_set_bsk_out2_analog2, ImageU16(kSettingFlags2.offset));
    Vc2CtrlCaption(_VC2.DriveImage[0] + kSettingFlags2.offset, DictNames(kSettingFlags2), Tx(kVc2TxtOut2Option),
                   Panel_set_bsk_out2_analog2, ViewIndex);
    Panel_set_bsk_out2_analog2->Top = top;
    top += kRowHeight + 2;
  }
  GroupBox_settings_misura_pos->Top = top;
  top += GroupBox_settings_misura_pos->GetHeight() + 2;
  top = Vc2StackRows({GroupBox_dati_misura_pos, Panel_adcx, Panel_input_vel_mis_rpm_str, Panel_digital_inputs_str}, top);
  // Comes last because top has by then passed each block. The panel ends 14 pixels below that
  // position, measured from the top of the group.
  Panel_frm->Height = GroupBox_input_digitali->GetTop() + top - 2 + 16;
}

// The whole levels word is shown beside each control that owns one of its bits, so a single
// changed bit makes these captions stale together. Entry 2 is left out because its panel shows the
// settings byte.
void TVC2ProbeInputFrame::ShowLevelFlags() {
  const UnicodeString w = PageHexWord(ImageU16(Levels()));
  Panel_flg_mode_input_can->Caption = w;
  for (unsigned e = 0; e < kEntries; ++e)
    if (kLevelBit[e] >= 0) Panel_input_polarity_dat[e]->Caption = w;
}

// The counterpart for the settings byte, in two hex digits. It must follow each change of that
// byte, and it includes the flag panel of I.5.
void TVC2ProbeInputFrame::ShowInputFlags() {
  const UnicodeString b = HexCaption(Image()[Settings()], 2);
  for (TPanel* p : {Panel_par_inset_fine_corsa_CW, Panel_par_inset_fine_corsa_CCW, Panel_par_inset_fine_corsa_home,
                    Panel_in5_pos_mis_enable, Panel_inx_pos_mis_mode_dat})
    p->Caption = b;
}

// Sets the captions, hints and combo texts in the current language. Refilling a combo loses its
// selection, so each one is given its state from the image again in the same step. Field addresses
// for captions and hints are taken from image 0 whatever view is shown; the view goes along as a
// separate argument.
void TVC2ProbeInputFrame::TextsPage() {
  const uint8_t v = ViewIndex;
  const uint8_t* img0 = _VC2.DriveImage[0];
  GroupBox_input_digitali->Caption = Tx(kTxtDigitalInputs);
  Layout();
  if (Config.sourceRow) {
    Vc2CtrlCaption(img0 + Levels(), DictNames(Config.levels), kTxtCanInputMode, Panel_mode_input_can, v);
    ComboBox_mode_input_can->Items->Clear();
    for (const wchar_t* item : kCanInputSources) ComboBox_mode_input_can->Items->Add(item);
    ComboBox_mode_input_can->ItemIndex = PageBit(ImageU16(Levels()), kSourceBit) ? 1 : 0;
  }
  const uint16_t levels = ImageU16(Levels());
  const wchar_t* const inputs[kEntries] = {L" I.0", L" I.1", L" I.5", L" I.6", L" I.7"};
  for (unsigned e = 0; e < kEntries; ++e) {
    // The combo of I.5 is filled further down, from kI5Level of the settings byte.
    if (kLevelBit[e] < 0) continue;
    FillLevelCombo(ComboBox_input_polarity[e], PageBit(levels, static_cast<unsigned>(kLevelBit[e])));
    Panel_input_polarity_str[e]->Hint = Vc2LevelHint(img0 + Levels(), inputs[e], v);
  }
  const uint8_t s = Image()[Settings()];
  const LangText4& name = DictNames(Config.settings);
  Vc2CtrlCaption(img0 + Settings(), name, Tx(kVc2TxtLimitCW), CheckBox_fine_corsa_CW_enable, v);
  FillLevelCombo(ComboBox_fine_corsa_CW_volt, PageBit(s, kCwLevel));
  Panel_fine_corsa_CW_volt->Hint = Vc2LevelHint(img0 + Settings(), L" I.2", v);
  Vc2CtrlCaption(img0 + Settings(), name, Tx(kVc2TxtLimitCCW), CheckBox_fine_corsa_CCW_enable, v);
  FillLevelCombo(ComboBox_fine_corsa_CCW_volt, PageBit(s, kCcwLevel));
  Panel_fine_corsa_CCW_volt->Hint = Vc2LevelHint(img0 + Settings(), L" I.3", v);
  Vc2CtrlCaption(img0 + Settings(), name, Tx(kTxtHomeSwitch), Panel_input_4, v);
  FillLevelCombo(ComboBox_fine_corsa_home_volt, PageBit(s, kHomeLevel));
  Panel_fine_corsa_home_volt->Hint = Vc2LevelHint(img0 + Settings(), L" I.4", v);
  Vc2CtrlCaption(img0 + Settings(), name, Tx(kTxtMeasureEnable), CheckBox_in5_pos_mis_enable, v);
  FillLevelCombo(ComboBox_in5_pos_mis_volt, PageBit(s, kI5Level));
  Panel_input_polarity_str[2]->Hint = Vc2LevelHint(img0 + Settings(), L" I.5", v);
  GroupBox_settings_misura_pos->Caption = Tx(kTxtMeasureSettings);
  GroupBox_dati_misura_pos->Caption = Tx(kTxtMeasureData);
  Vc2CtrlLabel(LiveBytes(kInitialPosition), DictNames(kInitialPosition), Panel_pos_cmp_mis1_str, v);
  Vc2CtrlLabel(LiveBytes(kFinalPosition), DictNames(kFinalPosition), Panel_pos_cmp_mis2_str, v);
  Vc2CtrlLabel(LiveBytes(kDeltaPosition), DictNames(kDeltaPosition), Panel_pos_delta_mis_str, v);
  Vc2CtrlCaption(img0 + Settings(), name, Tx(kVc2TxtMeasuringMode), Panel_inx_pos_mis_mode, v);
  FillCombo2(ComboBox_in5_pos_mis_mode, kVc2TxtContinuous, kVc2TxtOneShot, PageBit(s, kMeasureMode) ? 1 : 0);
  const DictLiveField adcs[3] = {kADC116bits, kADC212bits, kADC312bits};
  for (int j = 0; j < 3; ++j) Vc2CtrlCaption(LiveBytes(adcs[j]), DictNames(adcs[j]), kAdcNames[j], Panel_adc_str[j], v);
  const DictLiveField& word = Config.wideInputWord ? kDigitalInput_Live1088 : kDigitalInput_Live760;
  Vc2CtrlLabel(LiveBytes(word), DictNames(word), Panel_digital_inputs_str, v);
  Vc2CtrlLabel(LiveBytes(kInputSpeedMeasured), DictNames(kInputSpeedMeasured), Panel_input_vel_mis_rpm_str, v);
}

// Copies the image into the controls without changing the image or sending anything. The item
// counts are tested because a combo may still be empty: the source combo until TextsPage has run
// or when there is no source row, and those of I.6 and I.7 on the smaller models.
void TVC2ProbeInputFrame::LoadSettings() {
  const uint16_t levels = ImageU16(Levels());
  if (ComboBox_mode_input_can->Items->GetCount() > 0) ComboBox_mode_input_can->ItemIndex = PageBit(levels, kSourceBit) ? 1 : 0;
  for (unsigned e = 0; e < kEntries; ++e) {
    if (InputSetCombos[e]->Items->GetCount() > 0)
      InputSetCombos[e]->ItemIndex = *InputFieldPtrs[e] < Config.codes ? *InputFieldPtrs[e] : -1;
    if (kLevelBit[e] >= 0)
      ComboBox_input_polarity[e]->ItemIndex = PageBit(levels, static_cast<unsigned>(kLevelBit[e])) ? 1 : 0;
  }
  ShowLevelFlags();
  ComboBox_set_bsk_out2_analog2->ItemIndex = PageBit(ImageU16(kSettingFlags2.offset), kVc2Out2Bit) ? 1 : 0;
  Panel_var_flg_set_bsk_out2_analog2->Caption = PageHexWord(ImageU16(kSettingFlags2.offset));
  const uint8_t s = Image()[Settings()];
  ShowOnOffState(CheckBox_fine_corsa_CW_enable, Panel_fine_corsa_CW_enable_on_off, PageBit(s, kCwEnable));
  ShowOnOffState(CheckBox_fine_corsa_CCW_enable, Panel_fine_corsa_CCW_enable_on_off, PageBit(s, kCcwEnable));
  ShowOnOffState(CheckBox_in5_pos_mis_enable, Panel_in5_pos_mis_enable_on_off, PageBit(s, kMeasureEnable));
  ComboBox_fine_corsa_CW_volt->ItemIndex = PageBit(s, kCwLevel) ? 1 : 0;
  ComboBox_fine_corsa_CCW_volt->ItemIndex = PageBit(s, kCcwLevel) ? 1 : 0;
  ComboBox_fine_corsa_home_volt->ItemIndex = PageBit(s, kHomeLevel) ? 1 : 0;
  ComboBox_in5_pos_mis_volt->ItemIndex = PageBit(s, kI5Level) ? 1 : 0;
  ComboBox_in5_pos_mis_mode->ItemIndex = PageBit(s, kMeasureMode) ? 1 : 0;
  ShowInputFlags();
}

// Layout goes first because it creates the combo items that LoadSettings then selects by index.
void TVC2ProbeInputFrame::LoadPage() {
  Layout();
  if (!Config.wideInputWord) InputWord.Load(*this, InputWordByList());
  LoadSettings();
}

// True when the polled list carries the input word itself, item 0 in both lists. When the list had
// to leave it out, InputWord is told so on loading and on each refresh.
bool TVC2ProbeInputFrame::InputWordByList() { return !PolledList()->LeftOut(0); }

// Edit rights belong to the field, not to the control, so each control is passed with the address
// of the byte or word it edits. Controls that share the levels word or the settings byte therefore
// ask with the same address. A new control needs its line here to follow the user's rights.
void TVC2ProbeInputFrame::StatePage(uint16_t rights) {
  uint8_t* img = Image();
  if (Config.sourceRow) ApplyEditRightsPair(img + Levels(), ComboBox_mode_input_can, Panel_mode_input_can, rights);
  for (unsigned e = 0; e < kEntries; ++e)
    ApplyEditRightsPair(img + Config.functions[e].offset, InputSetCombos[e], Panel_input_set[e], rights);
  for (unsigned e = 0; e < kEntries; ++e)
    if (kLevelBit[e] >= 0)
      ApplyEditRightsPair(img + Levels(), ComboBox_input_polarity[e], Panel_input_polarity_str[e], rights);
  ApplyEditRightsPair(img + kSettingFlags2.offset, ComboBox_set_bsk_out2_analog2, Panel_set_bsk_out2_analog2, rights);
  ApplyEditRightsEdit(img + Settings(), CheckBox_fine_corsa_CW_enable, rights);
  ApplyEditRightsPair(img + Settings(), ComboBox_fine_corsa_CW_volt, Panel_fine_corsa_CW_volt, rights);
  ApplyEditRightsEdit(img + Settings(), CheckBox_fine_corsa_CCW_enable, rights);
  ApplyEditRightsPair(img + Settings(), ComboBox_fine_corsa_CCW_volt, Panel_fine_corsa_CCW_volt, rights);
  ApplyEditRightsPair(img + Settings(), ComboBox_fine_corsa_home_volt, Panel_fine_corsa_home_volt, rights);
  ApplyEditRightsCtl(img + Settings(), Panel_input_4, rights);
  ApplyEditRightsEdit(img + Settings(), CheckBox_in5_pos_mis_enable, rights);
  ApplyEditRightsPair(img + Settings(), ComboBox_in5_pos_mis_volt, Panel_input_polarity_str[2], rights);
  ApplyEditRightsPair(img + Settings(), ComboBox_in5_pos_mis_mode, Panel_inx_pos_mis_mode, rights);
}

// Shows the pattern of the handlers: leave while the page is not ready or nothing is selected,
// change the image, refresh the captions, then send. The word goes out whole with one bit altered:
// levels of 0x0003 become 0x0013 when "1-Logic input" is picked.
void TVC2ProbeInputFrame::ComboBox_mode_input_canChange(TObject*) {
  if (!Ready() || ComboBox_mode_input_can->ItemIndex < 0) return;
  SetImageU16(Levels(), PageWithBit(ImageU16(Levels()), kSourceBit, (ComboBox_mode_input_can->ItemIndex & 1) != 0));
  ShowLevelFlags();
  SendIfLive(Levels());
}

void TVC2ProbeInputFrame::ComboBox_input_setChange(unsigned e) {
  if (!Ready() || e >= kEntries) return;
  const int index = InputSetCombos[e]->ItemIndex;
  if (index < 0) return;
  const unsigned k = kInputOf[e];
  uint8_t* field = InputFieldPtrs[e];
  // Read before the byte is overwritten, because giving up the FieldBus/IO selection can be
  // noticed only by comparing with the former code.
  const uint8_t old = *field;
  // No comparison with the old code: the duplicates go and the byte is
  // sent whenever the user picks an item.
  *field = static_cast<uint8_t>(index);
  // Runs after the new code is stored, and field marks the entry the user just set. The callback
  // puts the combo of another entry that lost its function on item 0, Null-Off, so the display
  // matches.
  Vc2RemoveDuplicateInputFunctions(
      InputFieldPtrs, field, [this](int other) { InputSetCombos[other]->ItemIndex = 0; }, ViewIndex);
  // The helper takes the input number and that input's present level, fetched through Config.level
  // since I.5 keeps its level elsewhere. Moving from this code to another one, for example to 2,
  // takes the second branch and clears the selection instead.
  if (*field == kFieldbusIo) {
    Vc2AssignFieldbusIoSelectInput(ViewIndex, k, Config.level(ViewIndex, k) != 0);
  } else if (old == kFieldbusIo) {
    Vc2ClearFieldbusIoSelectInputs(ViewIndex);
  }
  // In other views the choice ends in the image: nothing is sent and the toolbars stay as they
  // are.
  if (ViewIndex != 0) return;
  SendIfLive(Config.functions[e].offset);
  vc2frame::LayoutRemoteToolbars();
}

// Writes the level of an entry into its bit of the levels word. For I.6 (entry 3, bit 2) a word of
// 0x0001 becomes 0x0005 when item 1 is picked. Entry 2 is refused because it has no bit here.
void TVC2ProbeInputFrame::ComboBox_input_polarityChange(unsigned e) {
  if (!Ready() || e >= kEntries || kLevelBit[e] < 0) return;
  const int index = ComboBox_input_polarity[e]->ItemIndex;
  if (index < 0) return;
  const bool level = (index & 1) != 0;
  SetImageU16(Levels(), PageWithBit(ImageU16(Levels()), static_cast<unsigned>(kLevelBit[e]), level));
  // An input that carries the FieldBus/IO selection has its level kept there as well, so both must
  // change together.
  if (*InputFieldPtrs[e] == kFieldbusIo) Vc2SetFieldbusIoSelectLevel(ViewIndex, kInputOf[e], level);
  ShowLevelFlags();
  SendIfLive(Levels());
}

// Changes the image alone; the caller still has to refresh the captions and send the byte. With
// bit 5, kMeasureEnable, 0x03 becomes 0x23 when set and returns to 0x03 when cleared.
void TVC2ProbeInputFrame::SetSettingBit(unsigned bit, bool on) {
  uint8_t& s = Image()[Settings()];
  s = on ? static_cast<uint8_t>(s | (1u << bit)) : static_cast<uint8_t>(s & ~(1u << bit));
}

// Serves each two-item combo of the settings byte, including the measuring mode, which is not a
// level. Item 1 sets the bit and item 0 clears it, so the item order in the combos must not be
// swapped.
void TVC2ProbeInputFrame::LevelChanged(unsigned bit, TComboBox* combo) {
  if (!Ready() || combo->ItemIndex < 0) return;
  const bool on = (combo->ItemIndex & 1) != 0;
  SetSettingBit(bit, on);
  // Only I.5 may carry the FieldBus/IO selection among the settings-byte inputs.
  if (bit == kI5Level && *InputFieldPtrs[2] == kFieldbusIo) Vc2SetFieldbusIoSelectLevel(ViewIndex, 5, on);
  ShowInputFlags();
  SendIfLive(Settings());
}

// An enable box of the settings byte: nothing while the page loads or the
// box is disabled; else its bit follows the box and the byte goes out.
void TVC2ProbeInputFrame::EnableClicked(unsigned bit, TCheckBox* box, TControl* onOff) {
  if (!Ready() || !box->Enabled()) return;
  SetSettingBit(bit, ReadOnOffState(box, onOff));
  ShowInputFlags();
  SendIfLive(Settings());
}

void TVC2ProbeInputFrame::CheckBox_fine_corsa_CW_enableClick(TObject*) {
  EnableClicked(kCwEnable, CheckBox_fine_corsa_CW_enable, Panel_fine_corsa_CW_enable_on_off);
}

void TVC2ProbeInputFrame::CheckBox_fine_corsa_CCW_enableClick(TObject*) {
  EnableClicked(kCcwEnable, CheckBox_fine_corsa_CCW_enable, Panel_fine_corsa_CCW_enable_on_off);
}

void TVC2ProbeInputFrame::CheckBox_in5_pos_mis_enableClick(TObject*) {
  EnableClicked(kMeasureEnable, CheckBox_in5_pos_mis_enable, Panel_in5_pos_mis_enable_on_off);
}

void TVC2ProbeInputFrame::ComboBox_fine_corsa_CW_voltChange(TObject*) {
  LevelChanged(kCwLevel, ComboBox_fine_corsa_CW_volt);
}
void TVC2ProbeInputFrame::ComboBox_fine_corsa_CCW_voltChange(TObject*) {
  LevelChanged(kCcwLevel, ComboBox_fine_corsa_CCW_volt);
}
void TVC2ProbeInputFrame::ComboBox_fine_corsa_home_voltChange(TObject*) {
  LevelChanged(kHomeLevel, ComboBox_fine_corsa_home_volt);
}
void TVC2ProbeInputFrame::ComboBox_in5_pos_mis_voltChange(TObject*) {
  LevelChanged(kI5Level, ComboBox_in5_pos_mis_volt);
}
void TVC2ProbeInputFrame::ComboBox_in5_pos_mis_modeChange(TObject*) {
  LevelChanged(kMeasureMode, ComboBox_in5_pos_mis_mode);
}

void TVC2ProbeInputFrame::ComboBox_set_bsk_out2_analog2Change(TObject*) { Out2Chosen(*this); }

// The input word is refreshed before the gate is tested, so it keeps moving when no parameters are
// due. The settings follow only when the gate allows them, and only in view 0; other views keep
// the values in their own image.
void TVC2ProbeInputFrame::PageRefresh(const PageRefreshGate& gate) {
  // The input word is the first item of both lists.
  if (!Config.wideInputWord) InputWord.Refresh(*this, gate, InputWordByList());
  if (!gate.params || ViewIndex != 0) return;
  uint8_t* img = Image();
  // Each value the drive changed is taken alone (a flag bit without its
  // neighbours), in the order the controls stand on the page.
  auto function = [&](unsigned e) {
    const auto* rb = static_cast<const uint8_t*>(ReadBack(InputFieldPtrs[e]));
    // With no read-back, or an equal value, the control is left untouched. A differing byte is
    // taken as the drive holds it, without the duplicate removal that follows a user's choice.
    if (!rb || *rb == *InputFieldPtrs[e]) return;
    *InputFieldPtrs[e] = *rb;
    // The image takes the byte even when the combo has no items, as for I.6 and I.7 on the smaller
    // models; only the selection is skipped.
    if (InputSetCombos[e]->Items->GetCount() > 0) InputSetCombos[e]->ItemIndex = *rb < Config.codes ? *rb : -1;
    vc2frame::LayoutRemoteToolbars();
  };
  uint16_t levelsRb = 0;
  const bool haveLevels = ReadBackU16(Levels(), levelsRb);
  auto levelBit = [&](unsigned bit, TComboBox* combo) {
    // Read again on each call because earlier calls may have changed other bits. With 0x0001 in
    // the image and 0x0012 read back, the source bit gives 0x0011, then I.0 gives 0x0010 and I.1
    // gives 0x0012.
    const uint16_t mine = ImageU16(Levels());
    if (!haveLevels || PageBit(levelsRb, bit) == PageBit(mine, bit)) return;
    SetImageU16(Levels(), PageWithBit(mine, bit, PageBit(levelsRb, bit)));
    combo->ItemIndex = PageBit(levelsRb, bit) ? 1 : 0;
    ShowLevelFlags();
  };
  // Must not be called for entry 2: its bit number is -1, which the cast would turn into a huge
  // shift.
  auto level = [&](unsigned e) { levelBit(static_cast<unsigned>(kLevelBit[e]), ComboBox_input_polarity[e]); };
  const auto* settingsRb = static_cast<const uint8_t*>(ReadBack(img + Settings()));
  // show is the part that differs between controls: it receives the new bit and updates either a
  // combo or a check box with its on/off panel. The image is changed first, so ShowInputFlags
  // prints the new byte.
  auto setting = [&](unsigned bit, auto show) {
    if (!settingsRb || PageBit(*settingsRb, bit) == PageBit(img[Settings()], bit)) return;
    SetSettingBit(bit, PageBit(*settingsRb, bit));
    show(PageBit(*settingsRb, bit));
    ShowInputFlags();
  };
  // These two build the show argument. They capture the control pointers by value, since the
  // returned lambda is used after their parameters are gone.
  auto combo = [](TComboBox* c) { return [c](bool on) { c->ItemIndex = on ? 1 : 0; }; };
  auto check = [](TCheckBox* b, TPanel* p) { return [b, p](bool on) { ShowOnOffState(b, p, on); }; };

  // Without a source row, a difference in bit 4 is not taken over from the drive.
  if (Config.sourceRow) levelBit(kSourceBit, ComboBox_mode_input_can);
  function(0);
  level(0);
  function(1);
  level(1);
  setting(kCwEnable, check(CheckBox_fine_corsa_CW_enable, Panel_fine_corsa_CW_enable_on_off));
  setting(kCwLevel, combo(ComboBox_fine_corsa_CW_volt));
  setting(kCcwEnable, check(CheckBox_fine_corsa_CCW_enable, Panel_fine_corsa_CCW_enable_on_off));
  setting(kCcwLevel, combo(ComboBox_fine_corsa_CCW_volt));
  setting(kHomeLevel, combo(ComboBox_fine_corsa_home_volt));
  function(2);
  setting(kMeasureEnable, check(CheckBox_in5_pos_mis_enable, Panel_in5_pos_mis_enable_on_off));
  function(3);
  level(3);
  function(4);
  level(4);
  if (ReadBackOut2(*this)) vc2frame::LayoutRemoteToolbars();
  setting(kI5Level, combo(ComboBox_in5_pos_mis_volt));
  setting(kMeasureMode, combo(ComboBox_in5_pos_mis_mode));
}

// Both lists are resolved whatever the model, because PolledList may switch to the other one when
// the model changes.
void TVC2ProbeInputFrame::ResolveLists() {
  Config.shortList->Resolve();
  Config.longList->Resolve();
}

// Chosen anew on each call, so the poll and InputWordByList follow the current drive model.
PageWatchList* TVC2ProbeInputFrame::PolledList() { return LargeModel() ? Config.longList : Config.shortList; }


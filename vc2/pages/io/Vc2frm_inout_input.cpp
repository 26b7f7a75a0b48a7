/*
 * Lets the user assign a function and an active level to the digital inputs, choose the role of
 * the analog terminals and see the measured speed. Loading copies the parameter image into the
 * controls. A user change goes the other way: the handler writes the image and, for view 0, sends
 * the field to the drive. A new input function first passes the refusal checks, then displaces
 * conflicting assignments on other inputs, and is stored last. Row visibility and positions depend
 * on the drive model. The periodic refresh touches nothing but the speed.
 */
#include "vc2/pages/io/Vc2frm_inout_input.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/DevCaption.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/msg/LinkMessage.h"
#include "pages/FieldPanelRows.h"
#include "pages/InputTexts.h"
#include "platform/ui/Forms.h"
#include "vc2/main/Vc2PageFrame.h"
#include "vc2/main/logic/Vc2InputRules.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/main/logic/Vc2WordBits.h"
#include "vc2/pages/io/Vc2InputFunctionParts.h"
#include "vc2/pages/io/Vc2InputPageParts.h"

#include "core/texts/ToolWindowTexts.h"
#include "pages/ParameterTexts.h"
#include "pages/TreeCaptionTexts.h"

namespace {

const LangText4 kInputs = treetext::kInputs;
const LangText4 kDigital = treetext::kDigitalInput;
const LangText4 kPowerMode = {{L"Modo power On/Off", L"Mode power On/Off", L"Mode power On/Off", L"上电开/关模式"}};
const LangText4 kControl = {{L"Controllo", L"Control", L"Contrôle", L"控制"}};
const LangText4 kOut2 = {{L"Imposta Out2/(Analog2-In. Digit7)", L"Setting Out2/(Analog2-In. Digit7)",
                          L"Réglage Out2/(Analog2-In. Digit7)", L"设置 Out2/(Analog2-In. Digit7)"}};
const LangText4 kRising = paramtext::kRisingEdge;
const LangText4 kLevel = {{L"Stato ingresso", L"Level input", L"État de l'entrée", L"输入状态"}};
const LangText4 kActiveLow = {{L"Attivo basso", L"Active low", L"Actif bas", L"低电平有效"}};
const LangText4 kActiveHigh = {{L"Attivo alto", L"Active high", L"Actif haut", L"高电平有效"}};
const LangText4 kAttention = tooltext::kAttention;
const LangText4 kOfflineBusOnly = {{L"In modo offline, impostabile solo da bus di campo",
                                    L"Offline, only settable from fieldbus",
                                    L"Hors ligne, réglable uniquement par le bus de terrain", L"离线模式下只能通过现场总线设置"}};
const LangText4 kNotSettable = {
    {L"Opzione non impostabile", L"Option not settable", L"Option non réglable", L"选项不可设置"}};
const LangText4 kOnly01567 = {{L"Opzione impostabile solo su ingressi: 0,1,5,6,7",
                               L"Option settable only on inputs: 0,1,5,6,7",
                               L"Option réglable uniquement sur les entrées : 0,1,5,6,7", L"选项只能在输入上设置: 0,1,5,6,7"}};
const LangText4 kOnly015 = {{L"Opzione impostabile solo su ingressi: 0,1,5", L"Option settable only on inputs: 0,1,5",
                             L"Option réglable uniquement sur les entrées : 0,1,5", L"选项只能在输入上设置: 0,1,5"}};

// These are byte offsets into the parameter image; StatePage adds kPowerModeWord to a uint8_t
// pointer.
constexpr uint32_t kControlType = 140;
constexpr uint32_t kPowerModeWord = 6408;
constexpr unsigned kPowerModeBit = 5;
constexpr unsigned kOut2Bit = 6;
// Bit numbers, not masks, for analog inputs 0, 1 and 2 in the word at kVc2OffDriveFlag1. A set bit
// selects the second combo entry, the digital input.
constexpr unsigned kAnalogBits[3] = {2, 3, 11};
constexpr int kRowHeight = 26;

// The measured speed is the one item of this list, so PageRefresh asks for it as index 0. An item
// placed ahead of it would shift that index.
Vc2WatchList g_speed{PageLive(Vc2Fields::kInputSpeedMeasured)};
// TextsPage creates the combo entries and LoadPage merely selects among them, so the texts have to
// come first: an ItemIndex set on an empty combo selects nothing.
PageUnit g_unit{"Vc2frm_inout_input", MakePageFrame<TVC2Frame_inout_input>, {&g_speed},
                   {/*textsBeforeLoad=*/true}};

// Inputs that can carry the FieldBus/IO selection on the larger models. The smaller models drop 6
// and 7, which ApplyInputFunctionChange decides for itself.
bool BusInput(unsigned n) { return n == 0 || n == 1 || n == 5 || n == 6 || n == 7; }

// The value is in hundredths and is split with integer arithmetic: 12345 gives "123.45" and 7
// gives "0.07", the zero padding keeping the second digit in place.
UnicodeString SpeedText(uint32_t v) {
  wchar_t buf[32];
  std::swprintf(buf, 32, L"%u.%02u", v / 100, v % 100);
  return buf;
}

// memcpy is used because the field is a position in a byte array, which need not be aligned for a
// direct 32-bit read.
uint32_t LiveSpeed() {
  uint32_t v;
  std::memcpy(&v, _VC2.Live.Bytes + Vc2Fields::kInputSpeedMeasured.offset, 4);
  return v;
}

}  // namespace

// A null image yields control type 0 instead of being read here; the null pointer is still handed
// on to the two-argument overload.
UnicodeString Vc2ControlModeText(const uint8_t* image) {
  return Vc2ControlModeText(image, image ? ImgU16(image, kControlType) : 0);
}

// Positions given here are provisional. The rows below the digital inputs are all created at top 0
// and would overlap until LayoutAnalogInputPanels stacks them.
TVC2Frame_inout_input::TVC2Frame_inout_input(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 560, 620, kVc2PageLine) {
  GroupBox_input = NewTitleGroup(Panel_frm, 16);
  Vc2MakeControlModeRow(this, GroupBox_input, kRowHeight);

  GroupBox_input_digitali = new TGroupBox(this);
  GroupBox_input_digitali->Parent = GroupBox_input;
  GroupBox_input_digitali->SetBounds(8, 54, 536, 300);
  GroupBox_input_digitali->Font->Name = L"Arial";
  GroupBox_input_digitali->Font->Height = -13;
  GroupBox_input_digitali->Font->Style = TFontStyles() << fsBold;
  GroupBox_input_digitali->Font->Color = clGreen;
  for (unsigned n = 0; n < kVc2MaxInputs; ++n) {
    // Row n starts at 20 + n * 26, so I.0 is at 20 and I.10 at 280. The group height is later
    // recomputed from the last visible row.
    Panel_In[n] =
        InputRowPanel(this, GroupBox_input_digitali, 6, 20 + static_cast<int>(n) * kRowHeight, 524, kRowHeight);
    Panel_In[n]->Caption = L"I." + std::to_wstring(n);
    Panel_input_set[n] = InputRowPanel(this, Panel_In[n], 40, 0, 200, kRowHeight);
    ComboBox_input[n] = InputCombo(this, Panel_input_set[n], 0, 196);
    // The entries are blank strings, so the owner drawing has to supply both text and colour.
    ComboBox_input[n]->Style = csOwnerDrawFixed;
    // n is captured by value, which gives each combo its own input number after the loop has
    // ended.
    ComboBox_input[n]->OnChange = [this, n](TObject*) { ComboBox_inputChange(n); };
    ComboBox_input[n]->OnDrawItem = [this, n](TWinControl*, int index, const TRect& rect, TOwnerDrawState state) {
      ComboBox_inputDrawItem(n, index, rect, state);
    };
    Panel_input_polarity[n] = InputRowPanel(this, Panel_In[n], 244, 0, 110, kRowHeight);
    ComboBox_input_polarity[n] = InputCombo(this, Panel_input_polarity[n], 0, 106);
    ComboBox_input_polarity[n]->OnChange = [this, n](TObject*) { ComboBox_input_polarityChange(n); };
    Panel_input[n] = InputRowPanel(this, Panel_In[n], 358, 0, 166, kRowHeight);
  }
  // Takes the member pointers by reference, so a call both creates the controls and fills in the
  // members. The handlers below dereference the combos and must therefore follow these calls.
  auto row = [this](TPanel*& p, TComboBox*& c) {
    p = InputRowPanel(this, GroupBox_input, 8, 0, 536, kRowHeight);
    c = InputCombo(this, p, 330, 200);
  };
  row(Panel_set_input_an0, ComboBox_set_input_an0);
  row(Panel_set_input_an1, ComboBox_set_input_an1);
  row(Panel_set_input_an2, ComboBox_set_input_an2);
  row(Panel_set_bsk_out2_analog2, ComboBox_set_bsk_out2_analog2);
  row(Panel_modo_input_power, ComboBox_modo_input_power);
  ComboBox_set_input_an0->OnChange = Bind(this, &TVC2Frame_inout_input::ComboBox_set_input_an0Change);
  ComboBox_set_input_an1->OnChange = Bind(this, &TVC2Frame_inout_input::ComboBox_set_input_an1Change);
  ComboBox_set_input_an2->OnChange = Bind(this, &TVC2Frame_inout_input::ComboBox_set_input_an2Change);
  ComboBox_set_bsk_out2_analog2->OnChange =
      Bind(this, &TVC2Frame_inout_input::ComboBox_set_bsk_out2_analog2Change);
  ComboBox_modo_input_power->OnChange = Bind(this, &TVC2Frame_inout_input::ComboBox_modo_input_powerChange);

  Panel_limit_corx = InputRowPanel(this, GroupBox_input, 8, 0, 536, 64);
  NewFieldPanels(*this, Panel_limit_corx, 30, {&FlowPanel_limit_cor1, &FlowPanel_limit_cor2});
  Panel_input_vel_mis_rpm_str = InputRowPanel(this, GroupBox_input, 8, 0, 536, kRowHeight);
  Panel_input_vel_mis_rpm_dat = InputRowPanel(this, Panel_input_vel_mis_rpm_str, 430, 2, 100, 22);
  Panel_input_vel_mis_rpm_dat->Alignment = taRightJustify;
  Panel_input_vel_mis_rpm_dat->BevelOuter = bvLowered;
  Panel_input_vel_mis_rpm_dat->ParentColor = false;
  Panel_input_vel_mis_rpm_dat->Color = clWhite;
  Panel_input_vel_mis_rpm_dat->Font->Style = TFontStyles() << fsBold;
}

void TVC2Frame_inout_input::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_limit_cor1, Vc2Fields::kCurrentLimit1, 70);
  AddEditor<uint16_t>(FlowPanel_limit_cor2, Vc2Fields::kCurrentLimit2, 70);
}

// Takes no account of ViewIndex. Code that also serves the other views uses ViewControlSource()
// for them.
uint16_t TVC2Frame_inout_input::BusType() const { return DevBusTypeOfBoard(); }

// Shows the rows the drive model has, shrinks the digital group to its last row and stacks the
// rest beneath it. On model 1, at unscaled sizes, I.7 ends at 228, the group is 233 high and the
// stack starts at 54 + 233 + 4 = 291. The rows then fall at 291, 319, 347 and 375, and the limits
// at 403.
void TVC2Frame_inout_input::LayoutAnalogInputPanels() {
  const unsigned model = Vc2DriveModel();
  const bool large = model >= 2;
  for (unsigned n = 8; n < kVc2MaxInputs; ++n) Panel_In[n]->Visible = large;
  Panel_set_input_an2->Visible = large;
  Panel_set_bsk_out2_analog2->Visible = model == 1;
  const TPanel* last = Panel_In[large ? 10 : 7];
  GroupBox_input_digitali->Height = last->GetTop() + last->GetHeight() + 5;
  int top = GroupBox_input_digitali->GetTop() + GroupBox_input_digitali->GetHeight() + 4;
  for (TPanel* p : {Panel_set_input_an0, Panel_set_input_an1, Panel_set_input_an2, Panel_set_bsk_out2_analog2,
                    Panel_modo_input_power}) {
    // Hidden rows take no space, so the following row moves up into their place.
    if (!p->Visible()) continue;
    p->Top = top;
    top += kRowHeight + 2;
  }
  Panel_limit_corx->Top = top;
  top += Panel_limit_corx->GetHeight() + 2;
  Panel_input_vel_mis_rpm_str->Top = top;
}

// Rebuilds the entries in the current language and selects them again from the image. The
// selection must follow the filling, because clearing a combo also drops its selected entry.
void TVC2Frame_inout_input::FillAnalogCombos() {
  const bool large = Vc2DriveModel() >= 2;
  const unsigned lang = UiLang();
  TComboBox* combos[3] = {ComboBox_set_input_an0, ComboBox_set_input_an1, ComboBox_set_input_an2};
  // The number an analog terminal gets as a digital input depends on the model: 8, 9 and 10 on the
  // larger drives, 6 and 7 on the smaller ones. There the third combo is hidden, so its 10 is not
  // seen.
  const unsigned digitalNumber[3] = {large ? 8u : 6u, large ? 9u : 7u, 10u};
  const uint16_t flags = ImageU16(kVc2OffDriveFlag1);
  for (int i = 0; i < 3; ++i) {
    combos[i]->Items->Clear();
    combos[i]->Items->Add(Tx(kTxtAnalog[i]));
    combos[i]->Items->Add(UnicodeString(kDigitalInputPrefix[lang]) + std::to_wstring(digitalNumber[i]));
    combos[i]->ItemIndex = PageBit(flags, kAnalogBits[i]) ? 1 : 0;
  }
  ComboBox_set_bsk_out2_analog2->Items->Clear();
  ComboBox_set_bsk_out2_analog2->Items->Add(L"Analog2-In. Digit7");
  ComboBox_set_bsk_out2_analog2->Items->Add(L"Output2");
  ComboBox_set_bsk_out2_analog2->ItemIndex = PageBit(ImageU16(kVc2OffSettingFlags2), kOut2Bit) ? 1 : 0;
  FillCombo2(ComboBox_modo_input_power, kRising, kLevel, PageBit(ImageU16(kPowerModeWord), kPowerModeBit) ? 1 : 0);
}

// Fills captions and combo entries, then selects the current values again, since refilling loses
// the selection.
void TVC2Frame_inout_input::TextsPage() {
  GroupBox_input->Caption = Tx(kInputs);
  GroupBox_input_digitali->Caption = Tx(kDigital);
  Panel_modo_input_power->Caption = Tx(kPowerMode);
  Panel_ctrl_str->Caption = Tx(kControl);
  Panel_set_bsk_out2_analog2->Caption = Tx(kOut2);
  TPanel* an[3] = {Panel_set_input_an0, Panel_set_input_an1, Panel_set_input_an2};
  for (int i = 0; i < 3; ++i)
    ShowParamCaption(Image() + kVc2OffDriveFlag1, an[i], Tx(kTxtSetAn[i]), nullptr, ViewIndex);
  ShowParamLabel(_VC2.Live.Bytes + Vc2Fields::kInputSpeedMeasured.offset, Panel_input_vel_mis_rpm_str, ViewIndex);
  LayoutAnalogInputPanels();
  FillAnalogCombos();
  ShowControlModeTexts();
  const uint16_t levels = ImageU16(kVc2OffInputLevelMask);
  for (unsigned n = 0; n < kVc2MaxInputs; ++n) {
    ComboBox_input[n]->Items->Clear();
    // One blank entry per function code makes the entry index equal to the code. The rest of the
    // page relies on this when it converts between ItemIndex and code.
    for (uint32_t c = 0; c < InputFunctionCount; ++c) ComboBox_input[n]->Items->Add(L"");
    ComboBox_input[n]->ItemIndex = ImageU16(Vc2InputFields[n].Digital);
    FillCombo2(ComboBox_input_polarity[n], kActiveLow, kActiveHigh, PageBit(levels, n) ? 1 : 0);
  }
}

// Takes the selections from the image without touching the per-input entries. The layout is redone
// here as well, before the page height is derived from the position of the limits panel.
void TVC2Frame_inout_input::LoadPage() {
  LayoutAnalogInputPanels();
  FillAnalogCombos();
  const uint16_t levels = ImageU16(kVc2OffInputLevelMask);
  for (unsigned n = 0; n < kVc2MaxInputs; ++n) {
    const uint16_t code = ImageU16(Vc2InputFields[n].Digital);
    // A code outside the function table leaves the combo without a selection.
    ComboBox_input[n]->ItemIndex = code < InputFunctionCount ? code : -1;
    ComboBox_input_polarity[n]->ItemIndex = PageBit(levels, n) ? 1 : 0;
  }
  ShowInputFunctionLabels();
  ShowControlModeTexts();
  // The added 20 + kRowHeight leaves room for the speed row, which sits directly under the limits
  // panel.
  Panel_frm->Height = Panel_limit_corx->GetTop() + Panel_limit_corx->GetHeight() + 20 + kRowHeight +
                      GroupBox_input->GetTop() + 8;
  // The speed is a live measurement, so the other views show the no-value text and skip the
  // read-back.
  if (ViewIndex != 0) {
    Panel_input_vel_mis_rpm_dat->Caption = kPageNoValue;
    return;
  }
  g_speed.SeedReadBack();
  // Remembering the number that is displayed lets PageRefresh skip the caption while the speed
  // stands still.
  MeasuredSpeedShown = LiveSpeed();
  Panel_input_vel_mis_rpm_dat->Caption = SpeedText(MeasuredSpeedShown);
}

// Redraws the labels of all inputs, because giving a function to one input can take it away from
// others.
void TVC2Frame_inout_input::ShowInputFunctionLabels() {
  Vc2ShowInputFunctionNames(*this, Panel_input, &Vc2FormatInputFunctionName);
}

void TVC2Frame_inout_input::ShowControlModeTexts() {
  Panel_ctrl_dat->Caption = Vc2ControlTypeName(ImageU16(kControlType));
  Panel_tipo_pos_mode->Caption = Vc2ControlModeText(Image());
}

// Rights are applied per image field. The three analog combos share one flag word and the eleven
// polarity combos share one mask word, so controls in a group pass the same address.
void TVC2Frame_inout_input::StatePage(uint16_t rights) {
  uint8_t* img = Image();
  ApplyEditRightsPair(img + kVc2OffDriveFlag1, ComboBox_set_input_an0, Panel_set_input_an0, rights);
  ApplyEditRightsPair(img + kVc2OffDriveFlag1, ComboBox_set_input_an1, Panel_set_input_an1, rights);
  ApplyEditRightsPair(img + kVc2OffDriveFlag1, ComboBox_set_input_an2, Panel_set_input_an2, rights);
  ApplyEditRightsPair(img + kPowerModeWord, ComboBox_modo_input_power, Panel_modo_input_power, rights);
  ApplyEditRightsPair(img + kVc2OffSettingFlags2, ComboBox_set_bsk_out2_analog2, Panel_set_bsk_out2_analog2,
                      rights);
  for (unsigned n = 0; n < kVc2MaxInputs; ++n) {
    ApplyEditRightsPair(img + Vc2InputFields[n].Digital, ComboBox_input[n], Panel_input_set[n], rights);
    ApplyEditRightsPair(img + kVc2OffInputLevelMask, ComboBox_input_polarity[n], Panel_input_polarity[n], rights);
  }
  // The control mode texts have no editor of their own and borrow the state of the first function
  // combo. This must stay after the loop above, which sets that state.
  const bool active = LinkFlagTest(0, LF0_LINK_UP) && ComboBox_input[0]->Enabled();
  Panel_ctrl_str->Font->Color = active ? clBlack : clGray;
  // TColor stores blue in the high byte, so 0xFF0000 is blue, not red.
  Panel_ctrl_dat->Font->Color = active ? static_cast<TColor>(0xFF0000) : clGray;
  Panel_tipo_pos_mode->Font->Color = active ? static_cast<TColor>(0xFF0000) : clGray;
}

// An entry is black when the combo is enabled, the function fits the operating class of the image
// and functions are usable in this view. Code 0 skips the class test, as having no function suits
// any class.
TColor TVC2Frame_inout_input::FunctionItemColour(unsigned n, int code) const {
  if (!ComboBox_input[n]->Enabled()) return static_cast<TColor>(kInputColourGrey);
  const unsigned cls = Vc2OperatingClass(Image());
  const bool valid = code == 0 || Vc2InputFunctionValid(static_cast<uint32_t>(code), cls);
  return valid && Vc2InputFunctionsUsable(ViewIndex) ? clBlack : static_cast<TColor>(kInputColourGrey);
}

void TVC2Frame_inout_input::ComboBox_inputDrawItem(unsigned n, int index, const TRect& rect, TOwnerDrawState state) {
  Vc2DrawFunctionComboItem(ComboBox_input, InputFunctionTable, InputFunctionCount, n, index, rect, state,
                           [this](unsigned i, int code) { return FunctionItemColour(i, code); });
}

void TVC2Frame_inout_input::SetInputCode(unsigned i, uint16_t code) {
  Vc2SetFunctionCode(*this, ComboBox_input[i], Vc2InputFields[i].Digital, code);
}

void TVC2Frame_inout_input::ClearFunctionElsewhere(unsigned n, uint16_t code) {
  Vc2ClearFunctionElsewhere(*this, ComboBox_input, [](unsigned i) { return Vc2InputFields[i].Digital; }, n, code);
}

// Makes room for one more input with this code, keeping the lowest-numbered holders. Input n is
// skipped because the caller stores it afterwards, and kept + 1 reserves its place. With max 3,
// inputs 1, 2 and 4 holding the code and n = 5, inputs 1 and 2 stay, 4 is set to 0, and n brings
// the total back to 3.
void TVC2Frame_inout_input::LimitFunctionCount(unsigned n, uint16_t code, unsigned max) {
  const InputLayout& lay = Vc2InputLayout(Vc2DriveModel());
  unsigned kept = 0;
  for (unsigned i = 0; i < lay.Total && i < kVc2MaxInputs; ++i) {
    if (i == n || ImageU16(Vc2InputFields[i].Digital) != code) continue;
    if (kept + 1 < max) {
      ++kept;
      continue;
    }
    SetInputCode(i, 0);
  }
}

// Removes the FieldBus/IO selection from the settings that belong to bus type t. Types 1 and 2
// clear both the Modbus and the CanOpen fields, 3 the CanOpen fields alone and 4 the Profinet
// fields. Other types change nothing. Fields holding some other function are left as they are.
void TVC2Frame_inout_input::ClearBusFieldbusIoSelect(uint16_t t) {
  uint8_t* img = Image();
  const InputLayout& lay = Vc2InputLayout(Vc2DriveModel());
  // Other views change their image alone; view 0 also transmits. The writer receives the address
  // of the field and not a value, so the image must be updated before the call.
  auto send = [this](const void* field, uint16_t selector) {
    if (ViewIndex == 0) Vc2InputWriter().sendVarSel(field, selector);
  };
  auto clearCanOpen = [&](uint16_t selector) {
    // The CanOpen scan stops at DigitalOnly, while the Modbus and Profinet scans run to Total.
    for (unsigned i = 0; i < lay.DigitalOnly && i < kVc2MaxInputs; ++i) {
      const uint16_t off = Vc2InputFields[i].CanOpen;
      // Offset 0 means the input has no such field. Without this test the first byte of the image
      // would be treated as a setting.
      if (!off || img[off] != BUS_SETTING_FIELDBUS_IO_SELECT) continue;
      img[off] = 0;
      send(img + off, selector);
    }
  };
  if (t == 1 || t == 2) {
    for (unsigned i = 0; i < lay.Total && i < kVc2MaxInputs; ++i) {
      const uint16_t off = Vc2InputFields[i].Modbus;
      // Modbus fields are 16 bits wide, whereas the CanOpen and Profinet fields are handled as
      // single bytes.
      if (!off || ImgU16(img, off) != BUS_FUNC_FIELDBUS_IO_SELECT) continue;
      ImgPutU16(img, off, 0);
      send(img + off, 1);
    }
    clearCanOpen(2);
  } else if (t == 3) {
    clearCanOpen(3);
  } else if (t == 4) {
    for (unsigned i = 0; i < lay.Total && i < kVc2MaxInputs; ++i) {
      const uint16_t off = Vc2InputFields[i].Profinet;
      if (!off || img[off] != BUS_SETTING_FIELDBUS_IO_SELECT) continue;
      img[off] = 0;
      send(img + off, 4);
    }
  }
}

// Clears the old holder first, so the selection moves to input n instead of being added to it. The
// level is read from the mask and passed along, because the bus settings carry the active level
// too.
void TVC2Frame_inout_input::SetBusFieldbusIoSelect(unsigned n, uint16_t t) {
  ClearBusFieldbusIoSelect(t);
  const bool level = PageBit(ImageU16(kVc2OffInputLevelMask), n);
  if (t == 1 || t == 2) {
    Vc2SetModbusFieldbusIoSelect(ViewIndex, n, level);
    Vc2SetCanOpenFieldbusIoSelect(ViewIndex, n, level, 2);
  } else if (t == 3) {
    Vc2SetCanOpenFieldbusIoSelect(ViewIndex, n, level, 3);
  } else if (t == 4) {
    Vc2SetProfinetFieldbusIoSelect(ViewIndex, n, level);
  }
}

// Carries out a new choice in a fixed order: refuse, release the old bus setting, displace
// conflicts, store, relabel. The combo already shows the new entry at this point, so the previous
// code has to come from the image.
void TVC2Frame_inout_input::ApplyInputFunctionChange(unsigned n) {
  const uint16_t old = ImageU16(Vc2InputFields[n].Digital);
  const int index = ComboBox_input[n]->ItemIndex;
  if (index < 0) return;
  const uint16_t code = static_cast<uint16_t>(index);
  const uint16_t b = BusType();
  if (code == FUNC_FIELDBUS_IO_SELECT) {
    const LangText4* refusal = nullptr;
    if (ViewIndex != 0) {
      refusal = &kOfflineBusOnly;
    } else if (b == 0 || b == 5) {
      refusal = &kNotSettable;
    } else if (b >= 1 && b <= 4) {
      const bool large = Vc2DriveModel() >= 2;
      // On the larger models inputs 0, 1, 5, 6 and 7 qualify, on the smaller ones 0, 1 and 5.
      // Input 6 is thus accepted on model 2 but refused on model 1 with the shorter list in the
      // message.
      const bool allowed = large ? BusInput(n) : (n == 0 || n == 1 || n == 5);
      if (!allowed) refusal = large ? &kOnly01567 : &kOnly015;
    }
    if (refusal) {
      // Puts the combo back before the modal message opens, so it does not show a choice that was
      // never stored.
      ComboBox_input[n]->ItemIndex = old < InputFunctionCount ? old : -1;
      Application->MessageBox(Tx(*refusal), Tx(kAttention), MB_OK | MB_ICONWARNING);
      return;
    }
  } else if (old == FUNC_FIELDBUS_IO_SELECT) {
    // The input is leaving FieldBus/IO control, so the matching bus setting must go as well;
    // otherwise the bus side would still select it.
    ClearBusFieldbusIoSelect(ViewIndex == 0 ? b : ViewControlSource());
  }
  // This test comes after the refusals, so choosing FieldBus/IO again in an offline view still
  // brings up the message.
  if (code == old) return;
  // Decides what the other inputs must give up before input n receives the code.
  switch (code) {
    case FUNC_POWER_ON:
      ClearFunctionElsewhere(n, FUNC_POWER_ON);
      ClearFunctionElsewhere(n, FUNC_POWER_ON_RESET);
      break;
    case FUNC_RESET_ALARM:
      ClearFunctionElsewhere(n, FUNC_RESET_ALARM);
      ClearFunctionElsewhere(n, FUNC_POWER_ON_RESET);
      break;
    // This function covers both power-on and alarm reset, so it excludes the two separate ones,
    // and they exclude it in turn. With power-on on I.1 and alarm reset on I.2, choosing the
    // combined function on I.4 takes both away.
    case FUNC_POWER_ON_RESET:
      ClearFunctionElsewhere(n, FUNC_POWER_ON_RESET);
      ClearFunctionElsewhere(n, FUNC_POWER_ON);
      ClearFunctionElsewhere(n, FUNC_RESET_ALARM);
      break;
    // Select-start may be held by six inputs and cam select by three, input n included.
    case FUNC_SELECT_START: LimitFunctionCount(n, FUNC_SELECT_START, 6); break;
    case FUNC_CAM_SELECT: LimitFunctionCount(n, FUNC_CAM_SELECT, 3); break;
    case FUNC_FIELDBUS_IO_SELECT:
      // The digital function and the bus settings both have to name the same single input, so both
      // are cleared elsewhere before n is set.
      ClearFunctionElsewhere(n, FUNC_FIELDBUS_IO_SELECT);
      SetBusFieldbusIoSelect(n, b);
      break;
    default: ClearFunctionElsewhere(n, code); break;
  }
  // Stored after the conflicts are gone, so an exclusive function is not assigned twice in
  // between.
  Vc2StoreChosenFunction(*this, Vc2InputFields[n].Digital, code);
  ShowInputFunctionLabels();
}

void TVC2Frame_inout_input::ComboBox_inputChange(unsigned n) {
  if (!Ready() || n >= kVc2MaxInputs) return;
  ApplyInputFunctionChange(n);
}

void TVC2Frame_inout_input::ComboBox_input_polarityChange(unsigned n) {
  if (!Ready() || n >= kVc2MaxInputs) return;
  const int index = ComboBox_input_polarity[n]->ItemIndex;
  if (index < 0) return;
  // An input under FieldBus/IO control has its level in the bus settings too, so that copy is
  // changed along with the mask.
  if (BusInput(n) && ImageU16(Vc2InputFields[n].Digital) == FUNC_FIELDBUS_IO_SELECT)
    Vc2SetBusInputLevel(ViewIndex, n, index == 1, ViewIndex == 0 ? BusType() : ViewControlSource());
  // Bit n set means active high. With a mask of 0x0003, making I.3 active high gives 0x000B. The
  // word holds the levels of all inputs, so it is read, changed in one bit and sent whole.
  SetImageU16(kVc2OffInputLevelMask, PageWithBit(ImageU16(kVc2OffInputLevelMask), n, index == 1));
  SendIfLive(kVc2OffInputLevelMask);
}

void TVC2Frame_inout_input::ComboBox_modo_input_powerChange(TObject*) {
  if (!Ready() || ComboBox_modo_input_power->ItemIndex < 0) return;
  // Entry 0 is rising edge and clears the bit; entry 1 is level input and sets it. The other bits
  // of the word are kept.
  SetImageU16(kPowerModeWord, PageWithBit(ImageU16(kPowerModeWord), kPowerModeBit,
                                         ComboBox_modo_input_power->ItemIndex == 1));
  SendIfLive(kPowerModeWord);
}

// Shared by the role combos: entry 1 sets the given bit and entry 0 clears it. The labels are
// redrawn in any view, while sending and the toolbar layout concern the live drive alone.
void TVC2Frame_inout_input::AnalogRoleChanged(TComboBox* combo, uint32_t offset, unsigned bit) {
  if (!Ready() || combo->ItemIndex < 0) return;
  SetImageU16(offset, PageWithBit(ImageU16(offset), bit, combo->ItemIndex == 1));
  ShowInputFunctionLabels();
  if (ViewIndex != 0) return;
  SendIfLive(offset);
  vc2frame::LayoutRemoteToolbars();
}

void TVC2Frame_inout_input::ComboBox_set_input_an0Change(TObject*) {
  AnalogRoleChanged(ComboBox_set_input_an0, kVc2OffDriveFlag1, kAnalogBits[0]);
}
void TVC2Frame_inout_input::ComboBox_set_input_an1Change(TObject*) {
  AnalogRoleChanged(ComboBox_set_input_an1, kVc2OffDriveFlag1, kAnalogBits[1]);
}
void TVC2Frame_inout_input::ComboBox_set_input_an2Change(TObject*) {
  AnalogRoleChanged(ComboBox_set_input_an2, kVc2OffDriveFlag1, kAnalogBits[2]);
}
void TVC2Frame_inout_input::ComboBox_set_bsk_out2_analog2Change(TObject*) {
  // AnalogRoleChanged makes the same test, but its early return would not stop the redraw below,
  // so the test is repeated here.
  if (!Ready() || ComboBox_set_bsk_out2_analog2->ItemIndex < 0) return;
  AnalogRoleChanged(ComboBox_set_bsk_out2_analog2, kVc2OffSettingFlags2, kOut2Bit);
  if (ViewIndex != 0) return;
  // The I/O images redraw when their shadow of status word +2 differs.
  vc2frame::Redraw(Vc2FrameRedraw::InputOutputImages);
}

void TVC2Frame_inout_input::PageRefresh(const PageRefreshGate& gate) {
  // Codes, levels and flags stay as loaded; only the measured speed follows.
  if (!gate.linkNormal) return;
  // The item is left out of polling, so a no-key mark replaces the number. The inner test avoids
  // setting the same mark on each pass.
  if (g_speed.LeftOut(0)) {
    if (!PageShowsNoKey(Panel_input_vel_mis_rpm_dat)) PageShowNoKey(Panel_input_vel_mis_rpm_dat);
    return;
  }
  const void* rb = ReadBack(_VC2.Live.Bytes + Vc2Fields::kInputSpeedMeasured.offset);
  // Without a read-back value the last number stays on display.
  if (!rb) return;
  uint32_t v;
  std::memcpy(&v, rb, 4);
  if (v == MeasuredSpeedShown) return;
  MeasuredSpeedShown = v;
  // Copies the new speed into the live image, which is where LoadPage takes its first value from.
  std::memcpy(_VC2.Live.Bytes + Vc2Fields::kInputSpeedMeasured.offset, &v, 4);
  Panel_input_vel_mis_rpm_dat->Caption = SpeedText(v);
}

uint8_t TVC2Frame_inout_input::PollMode(PageWatchList& list) { return PageFirstItemBusKind(list); }

PAGE_UNIT_CALLBACKS(Vc2frm_inout_input, g_unit)

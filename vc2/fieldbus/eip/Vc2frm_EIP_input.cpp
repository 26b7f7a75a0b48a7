/*
 * Edits the function and active level of the digital inputs, held as one image word per input
 * function and one shared word for all levels, and shows live measurements beside them. A user's
 * choice goes from the combo into the view's image and on to the drive when the view is live;
 * values read back travel through PageRefresh into the image and then to the controls. Choosing a
 * function may also change another input, the FieldBus/IO selection and the remote toolbars.
 */
#include "vc2/fieldbus/eip/Vc2frm_EIP_input.h"

#include <string>

#include "core/DevCaption.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/msg/LinkMessage.h"
#include "pages/PageWidgets.h"
#include "vc2/main/Vc2PageFrame.h"
#include "vc2/main/logic/Vc2InputRules.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/control/Vc2CtrlWordPage.h"

#include "core/texts/DriveControlTexts.h"
#include "core/texts/IoFunctionTexts.h"

namespace {

using namespace Vc2Fields;

// The position in this table is the function code stored in the input's word, so entries cannot be
// reordered: index 4 must stay the FieldBus/IO selection that kEipFieldbusIoSelect stands for, and
// index 0 the function that frees an input.
const LangText4 kFunctionNames[kEipInputFunctions] = {
    iotext::kNullOff,
    {{L"Posiz. su Input x", L"Position on Input x", L"Position sur entrée x", L"输入x定位"}},
    drivetext::kMeasuringPosition,
    {{L"Verifica freno motore", L"Check motor brake", L"Vérification frein moteur", L"检查电机制动器"}},
    {{L"Selezione FielBus/IO", L"FielBus/IO selection", L"Sélection FielBus/IO", L"FielBus/IO 选择"}},
    {{L"Input Halt", L"Input Halt", L"Entrée Halt", L"暂停输入"}},
    drivetext::kLimitSwitchCW,
    {{L"Fine Corsa CCW", L"Limit Switch CCW", L"Fin de course CCW", L"CCW 限位开关"}},
    {{L"Sensore Home", L"Home Switch", L"Capteur Home", L"原点开关"}},
    {{L"Input Sync Camma", L"Input Sync Cam", L"Entrée synchro came", L"凸轮同步输入"}},
    {{L"Input Sync Slave", L"Input Sync Slave", L"Entrée synchro esclave", L"从站同步输入"}},
    {{L"Velocità mis. [rpm]", L"Meas. speed [rpm]", L"Vitesse mes. [rpm]", L"测量速度 [rpm]"}}};

constexpr int kWidth = 536;

const DictImageField kFunctionFields[kEipInputs] = {kInputSettings_5864, kInputSettings_5866, kInputSettings_5868,
                                                    kInputSettings_5870, kInputSettings_5872, kInputSettings_5874,
                                                    kInputSettings_5876, kInputSettings_5878};

Vc2WatchList g_list{PageImg(kModBusControl),       PageImg(kDriveFlag1),         PageImg(kSettingFlags2),
                    PageImg(kInputSettings_5864),  PageImg(kInputSettings_5866), PageImg(kInputSettings_5868),
                    PageImg(kInputSettings_5870),  PageImg(kInputSettings_5872), PageImg(kInputSettings_5874),
                    PageImg(kInputSettings_5876),  PageImg(kInputSettings_5878), PageImg(kBusInputPolarity),
                    PageImg(kMeasuringPosition),   PageLive(kInitialPosition),   PageLive(kFinalPosition),
                    PageLive(kDeltaPosition),      PageLive(kADC116bits),        PageLive(kADC212bits),
                    PageLive(kADC312bits),         PageLive(kDigitalInput_Live760), PageLive(kInputSpeedMeasured)};
// Position of the digital input word in g_list, counted from 0. Three words, eight functions, two
// words for levels and measuring, three positions and three converters precede it: 3 + 8 + 2 + 3 +
// 3 = 19. An entry inserted ahead of it shifts this number.
constexpr uint16_t kInputWordItem = 19;

PageUnit g_unit{"Vc2frm_EIP_input", MakePageFrame<TVC2Frame_EIP_input>, {&g_list}, {/*textsBeforeLoad=*/true}};

uint8_t* LiveBytes(const DictLiveField& f) { return _VC2.Live.Bytes + f.offset; }
bool LargeModel() { return Vc2DriveModel() >= 2; }
// Inputs the drive model has: six on models 0 and 1, eight on 2 and 3.
unsigned InputCount() { return LargeModel() ? 8u : 6u; }

// Gives an empty text for a field that is not on the bus in this view, which the callers use as an
// empty hint.
std::wstring AddressHint(const uint8_t* field, uint8_t view) {
  if (!Vc2FieldOnBus(field, view)) return L"";
  return std::wstring(Tx(kVc2TxtAddress)) + L": " + DevBusAddressTextNamed(field, view, L"");
}

}  // namespace

const wchar_t* Vc2EipInputFunctionName(unsigned code) {
  return code < kEipInputFunctions ? Tx(kFunctionNames[code]) : kPageNoValue;
}

UnicodeString Vc2EipInputItemText(unsigned code) {
  return BusInputCodeText(static_cast<int>(code)) + L" - " + Vc2EipInputFunctionName(code);
}

TVC2Frame_EIP_input::TVC2Frame_EIP_input(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, kWidth + 24, 700, kVc2PageLine) {
  GroupBox_input = NewTitleGroup(Panel_frm, 16);
  MakeOut2Row(*this, GroupBox_input, 24, kWidth, 300, 170);
  ComboBox_set_bsk_out2_analog2->OnChange = Bind(this, &TVC2Frame_EIP_input::ComboBox_set_bsk_out2_analog2Change);
  GroupBox_input_digitali = NewDigitalInputsGroup(this, GroupBox_input, 8, 24, kWidth, 8 * kInputRowHeight + 24);
  MakeFunctionInputRows(this, GroupBox_input_digitali, kEipInputs, kWidth - 12, 230);
  MakeMeasureRows(*this, GroupBox_input, kWidth, 280, /*onOff=*/true);
  MakeLiveRows(this, GroupBox_input, kWidth);
  InputWord.Panel = Panel_digital_inputs_dat;
}

// Both editors work on the same measuring word, each on its own bit. A change through either one
// alters the hex text of both rows, hence the same callback on both.
void TVC2Frame_EIP_input::CreateEditors() {
  auto* enable = AddControl(std::make_unique<PageBitCheck>(this, CheckBox_inx_pos_mis_enable, kMeasuringPosition.offset,
                                                           kVc2MeasureEnableBit, Panel_inx_pos_mis_enable, nullptr,
                                                           Panel_inx_pos_mis_enable_on_off));
  auto* mode = AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_inx_pos_mis_mode, kMeasuringPosition.offset,
                                                          static_cast<uint16_t>(1u << kVc2MeasureModeBit),
                                                          PageComboItems{&kVc2TxtContinuous, &kVc2TxtOneShot}, nullptr,
                                                          Panel_inx_pos_mis_mode_dat, Panel_inx_pos_mis_mode));
  // Both rows show the whole word.
  enable->OnUserChange = [this] { ShowMeasureFlags(); };
  mode->OnUserChange = [this] { ShowMeasureFlags(); };
  Vc2AddInputLiveDisplays(*this, Panel_pos_cmp_mis1_dat, Panel_pos_cmp_mis2_dat, Panel_pos_delta_mis_dat, Panel_adc_dat,
                          Panel_input_vel_mis_rpm_dat);
}

uint16_t TVC2Frame_EIP_input::Function(unsigned n) const { return ImageU16(kFunctionFields[n].offset); }

// Fits the page to the drive model. Model 1 moves the input group down by one row plus 2 pixels to
// make room for the output option; models 2 and up show inputs 6 and 7 and need two converter
// rows. The steps run from top to bottom because each block's top follows from the height of the
// one above.
void TVC2Frame_EIP_input::Layout() {
  const unsigned model = Vc2DriveModel();
  const bool large = model >= 2;
  Panel_In[6]->Visible = large;
  Panel_In[7]->Visible = large;
  // Model 1 chooses what its second output terminal is, above the inputs.
  Panel_set_bsk_out2_analog2->Visible = model == 1;
  int top = 24;
  if (model == 1) top += kInputRowHeight + 2;
  GroupBox_input_digitali->Top = top;
  const TPanel* last = Panel_In[large ? 7 : 5];
  GroupBox_input_digitali->Height = last->GetTop() + last->GetHeight() + 4;
  Vc2LayoutAdcRow(Panel_adc_str, large, kWidth, kInputRowHeight);
  // A converter's caption carries its class, instance and attribute: three
  // side by side leave no room for them, so the third goes below the first.
  if (large) {
    // This replaces the bounds set by Vc2LayoutAdcRow, so it has to come after that call. With a
    // width of 536 the first cell is 266 wide and the second starts at 268.
    const int half = kWidth / 2;
    Panel_adc_str[0]->SetBounds(0, 0, half - 2, kInputRowHeight);
    Panel_adc_str[1]->SetBounds(half, 0, kWidth - half, kInputRowHeight);
    Panel_adc_str[2]->SetBounds(0, kInputRowHeight, half - 2, kInputRowHeight);
  }
  Panel_adcx->Height = (large ? 2 : 1) * kInputRowHeight;
  top += GroupBox_input_digitali->GetHeight() + 4;
  top = Vc2StackRows({GroupBox_dati_misura_pos, Panel_adcx, Panel_input_vel_mis_rpm_str, Panel_digital_inputs_str}, top);
  Panel_frm->Height = GroupBox_input->GetTop() + top - 2 + 15;
}

void TVC2Frame_EIP_input::ShowMeasureFlags() {
  const UnicodeString w = PageHexWord(ImageU16(kMeasuringPosition.offset));
  Panel_inx_pos_mis_enable->Caption = w;
  Panel_inx_pos_mis_mode_dat->Caption = w;
}

// Sets the selections from the image without sending anything. Bit n of the level word picks the
// item for input n: 0x0005 puts inputs 0 and 2 on active high and the rest on active low.
void TVC2Frame_EIP_input::LoadCombos() {
  const uint16_t levels = ImageU16(kBusInputPolarity.offset);
  for (unsigned n = 0; n < kEipInputs; ++n) {
    const uint16_t code = Function(n);
    // A code past the list selects nothing: its name panel shows "-----".
    FunctionCombos[n]->ItemIndex = code < kEipInputFunctions ? code : -1;
    ComboBox_input_polarity[n]->ItemIndex = PageBit(levels, n) ? 1 : 0;
  }
  Vc2FillOut2Combo(ComboBox_set_bsk_out2_analog2, ImageU16(kSettingFlags2.offset));
  Panel_var_flg_set_bsk_out2_analog2->Caption = PageHexWord(ImageU16(kSettingFlags2.offset));
}

// Refilling the combos loses their selections, so LoadCombos() has to follow the loop.
void TVC2Frame_EIP_input::TextsPage() {
  const uint8_t v = ViewIndex;
  const uint8_t* img0 = _VC2.DriveImage[0];
  GroupBox_input->Caption = Tx(kTxtInputs);
  GroupBox_input_digitali->Caption = Tx(kTxtDigitalInputs);
  GroupBox_dati_misura_pos->Caption = Tx(kVc2TxtMeasuring);
  Vc2CtrlCaption(img0 + kSettingFlags2.offset, DictNames(kSettingFlags2), Tx(kVc2TxtOut2Option),
                 Panel_set_bsk_out2_analog2, v);
  const std::wstring levelHint = AddressHint(img0 + kBusInputPolarity.offset, v);
  for (unsigned n = 0; n < kEipInputs; ++n) {
    FunctionCombos[n]->Items->Clear();
    // The items stay empty because ComboBox_inputDrawItem paints their text; they are added so
    // that there are twelve indexes to select.
    for (unsigned c = 0; c < kEipInputFunctions; ++c) FunctionCombos[n]->Items->Add(L"");
    FillCombo2(ComboBox_input_polarity[n], kTxtActiveLow, kTxtActiveHigh, 0);
    Panel_input_set[n]->Hint = AddressHint(img0 + kFunctionFields[n].offset, v);
    Panel_input_polarity[n]->Hint =
        levelHint.empty() ? levelHint : levelHint + L" (Bit " + std::to_wstring(n) + L")";
  }
  LoadCombos();
  Vc2CtrlCaption(img0 + kMeasuringPosition.offset, DictNames(kMeasuringPosition), Tx(kVc2TxtMeasuring),
                 CheckBox_inx_pos_mis_enable, v);
  Vc2CtrlCaption(img0 + kMeasuringPosition.offset, DictNames(kMeasuringPosition), Tx(kVc2TxtMeasuringMode),
                 Panel_inx_pos_mis_mode, v);
  Vc2CtrlLabel(LiveBytes(kInitialPosition), DictNames(kInitialPosition), Panel_pos_cmp_mis1_str, v);
  Vc2CtrlLabel(LiveBytes(kFinalPosition), DictNames(kFinalPosition), Panel_pos_cmp_mis2_str, v);
  Vc2CtrlLabel(LiveBytes(kDeltaPosition), DictNames(kDeltaPosition), Panel_pos_delta_mis_str, v);
  const DictLiveField adcs[3] = {kADC116bits, kADC212bits, kADC312bits};
  for (int j = 0; j < 3; ++j) Vc2CtrlCaption(LiveBytes(adcs[j]), DictNames(adcs[j]), kAdcNames[j], Panel_adc_str[j], v);
  Vc2CtrlLabel(LiveBytes(kDigitalInput_Live760), DictNames(kDigitalInput_Live760), Panel_digital_inputs_str, v);
  Vc2CtrlLabel(LiveBytes(kInputSpeedMeasured), DictNames(kInputSpeedMeasured), Panel_input_vel_mis_rpm_str, v);
  Layout();
}

void TVC2Frame_EIP_input::LoadPage() {
  Layout();
  InputWord.Load(*this, !g_list.LeftOut(kInputWordItem));
  LoadCombos();
  ShowMeasureFlags();
  ShowInputFunctionNames();
}

void TVC2Frame_EIP_input::ShowInputFunctionNames() {
  for (unsigned n = 0; n < kEipInputs; ++n) Panel_input[n]->Caption = Vc2EipInputFunctionName(Function(n));
}

// The polarity combos all take their rights from the one level word. Input 0's function combo
// stands for the whole row of inputs when deciding whether the names are active: they turn grey
// without a link or while that combo is disabled.
void TVC2Frame_EIP_input::StatePage(uint16_t rights) {
  uint8_t* img = Image();
  for (unsigned n = 0; n < kEipInputs; ++n) {
    ApplyEditRightsPair(img + kFunctionFields[n].offset, FunctionCombos[n], Panel_input_set[n], rights);
    ApplyEditRightsPair(img + kBusInputPolarity.offset, ComboBox_input_polarity[n], Panel_input_polarity[n], rights);
  }
  ApplyEditRightsPair(img + kSettingFlags2.offset, ComboBox_set_bsk_out2_analog2, Panel_set_bsk_out2_analog2, rights);
  namesActive_ = LinkFlagTest(0, LF0_LINK_UP) && FunctionCombos[0]->Enabled();
  for (TPanel* p : Panel_input) p->Font->Color = namesActive_ ? clBlack : clGray;
  if (namesActive_) ShowInputFunctionNames();
}

// A negative index is ignored, as is one past the list. An enabled combo in view 1 draws its items
// black; in view 0 the firmware must also be compatible and status bit 0x20 clear, otherwise the
// items are grey although the combo is enabled.
void TVC2Frame_EIP_input::ComboBox_inputDrawItem(unsigned n, int index, const TRect& rect, TOwnerDrawState state) {
  if (n >= kEipInputs || index < 0 || static_cast<unsigned>(index) >= kEipInputFunctions) return;
  TColor colour = clGray;
  if (FunctionCombos[n]->Enabled()) {
    const bool usable =
        ViewIndex == 1 || (LinkFlagTest(0, LF0_FW_COMPATIBLE) && (DrvLink().StatusFlags.load() & 0x20) == 0);
    colour = usable ? clBlack : clGray;
  }
  DrawInputFunctionItem(FunctionCombos[n], index, rect, state, colour,
                        Vc2EipInputFunctionName(static_cast<unsigned>(index)));
}

// Used for an input that loses its function to another one. The user did not touch this combo, so
// its selection has to be set here as well.
void TVC2Frame_EIP_input::SetFunction(unsigned n, uint16_t code) {
  SetImageU16(kFunctionFields[n].offset, code);
  FunctionCombos[n]->ItemIndex = code < kEipInputFunctions ? code : -1;
  SendIfLive(kFunctionFields[n].offset);
}

// Gives input n a new function and takes it from the input that held it. Example: input 5 has code
// 4 and the user picks 4 on input 2. Input 5 is set to 0 and sent first, then the selection is
// assigned to input 2, and input 2's own word is stored and sent last. The search covers the
// inputs the model has, so on a six-input model the words of inputs 6 and 7 stay as they are.
void TVC2Frame_EIP_input::ComboBox_inputChange(unsigned n) {
  if (!Ready() || n >= kEipInputs) return;
  const int index = FunctionCombos[n]->ItemIndex;
  if (index < 0) return;
  const auto code = static_cast<uint16_t>(index);
  // The old code is kept to notice below that the input gives up the FieldBus/IO selection.
  // Picking the code already held ends here without a send.
  const uint16_t old = Function(n);
  if (code == old) return;
  // One input per function; "Null-Off" may stand on any number of them.
  if (code != 0)
    for (unsigned i = 0; i < InputCount(); ++i)
      if (i != n && Function(i) == code) SetFunction(i, 0);
  if (code == kEipFieldbusIoSelect) {
    Vc2AssignFieldbusIoSelectInput(ViewIndex, n, PageBit(ImageU16(kBusInputPolarity.offset), n));
  } else if (old == kEipFieldbusIoSelect) {
    Vc2ClearFieldbusIoSelectInputs(ViewIndex);
  }
  SetImageU16(kFunctionFields[n].offset, code);
  if (ViewIndex == 0) {
    SendIfLive(kFunctionFields[n].offset);
    vc2frame::LayoutRemoteToolbars();
  }
  ShowInputFunctionNames();
}

// Changes one bit of the shared level word and sends the whole word: with 0x0005 stored, setting
// input 1 to active high gives 0x0007. If the input holds the FieldBus/IO selection, that
// selection must learn the new level too, or the two would disagree.
void TVC2Frame_EIP_input::ComboBox_input_polarityChange(unsigned n) {
  if (!Ready() || n >= kEipInputs) return;
  const int index = ComboBox_input_polarity[n]->ItemIndex;
  if (index < 0) return;
  const bool level = (index & 1) != 0;
  SetImageU16(kBusInputPolarity.offset, PageWithBit(ImageU16(kBusInputPolarity.offset), n, level));
  if (Function(n) == kEipFieldbusIoSelect) Vc2SetFieldbusIoSelectLevel(ViewIndex, n, level);
  SendIfLive(kBusInputPolarity.offset);
}

void TVC2Frame_EIP_input::ComboBox_set_bsk_out2_analog2Change(TObject*) {
  Out2Chosen(*this, [this] { ShowInputFunctionNames(); });
}

// The input word and the measuring bits are handled on each call, the other parameters only when
// the gate lets them through. A word is taken over when it was read back and differs from the
// image. Names and remote toolbars are refreshed once at the end, however many words changed.
void TVC2Frame_EIP_input::PageRefresh(const PageRefreshGate& gate) {
  InputWord.Refresh(*this, gate, !g_list.LeftOut(kInputWordItem));
  TPageFrame::PageRefresh(gate);  // the measurement bits
  if (!gate.params) return;
  bool changed = false;
  uint16_t v = 0;
  // These two words have no control on this page, but a new value in either one still leads to a
  // new toolbar layout.
  for (const DictImageField& f : {kModBusControl, kDriveFlag1}) {
    if (ReadBackU16(f.offset, v) && v != ImageU16(f.offset)) {
      SetImageU16(f.offset, v);
      changed = true;
    }
  }
  // A failed read leaves image and combo alone. A code past the list is stored as it came and
  // deselects the combo.
  for (unsigned n = 0; n < kEipInputs; ++n) {
    if (!ReadBackU16(kFunctionFields[n].offset, v) || v == Function(n)) continue;
    SetImageU16(kFunctionFields[n].offset, v);
    FunctionCombos[n]->ItemIndex = v < kEipInputFunctions ? v : -1;
    changed = true;
  }
  if (ReadBackOut2(*this)) changed = true;
  Vc2ReadBackBusLevels(*this, ComboBox_input_polarity, kEipInputs);
  ShowMeasureFlags();
  if (changed) {
    ShowInputFunctionNames();
    vc2frame::LayoutRemoteToolbars();
  }
}

namespace Vc2frm_EIP_input {
PageWatchList& List() { return g_list; }
}  // namespace Vc2frm_EIP_input

PAGE_UNIT_CALLBACKS(Vc2frm_EIP_input, g_unit)

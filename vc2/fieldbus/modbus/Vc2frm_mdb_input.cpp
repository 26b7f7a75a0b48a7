/*
 * Shows and edits what each drive input does under Modbus: its function, its active level, the
 * analog or digital use of shared inputs, position measuring and live readings. TextsPage fills
 * the combos, LoadPage selects their items from the parameter image, and the change handlers write
 * the image and pass the changed word on. A function choice first removes conflicting assignments
 * from other inputs. PageRefresh takes over values the drive changed and redraws what depends on
 * them. Apart from plain captions and image values, work that needs a Modbus address is skipped
 * when the view has another control source.
 */
#include "vc2/fieldbus/modbus/Vc2frm_mdb_input.h"

#include <cstdio>

#include "core/DevCaption.h"
#include "core/DictFields.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/msg/LinkMessage.h"
#include "pages/InputTexts.h"
#include "pages/PageWidgets.h"
#include "vc2/main/Vc2PageFrame.h"
#include "vc2/main/logic/Vc2InputRules.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/main/logic/Vc2WordBits.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/io/Vc2InputFunctionParts.h"
#include "vc2/pages/io/Vc2InputPageParts.h"

#include "pages/ParameterTexts.h"

namespace {

using namespace Vc2Fields;

const LangText4 kControl = {{L"Controllo", L"Control", L"Contrôle", L"控制"}};
const LangText4 kTxtModbusAddress = paramtext::kModBusAddress;

// Bit of kDriveFlag1 for each analog input, by row: a set bit selects item 1, the use as a digital
// input, and a clear bit item 0, the analog use.
constexpr unsigned kAnalogBits[3] = {2, 3, 11};
constexpr int kRowHeight = kInputRowHeight;
constexpr unsigned kSelectStartLimit = 6;

// Indexed by input like the combos and the polarity bits. The table cannot be replaced by a step
// of 2 from the first field, because the numbers jump from 6428 to 6432 between inputs 7 and 8.
const DictImageField kFunctionFields[kVc2MaxInputs] = {kInputSettings_6414, kInputSettings_6416, kInputSettings_6418,
                                                       kInputSettings_6420, kInputSettings_6422, kInputSettings_6424,
                                                       kInputSettings_6426, kInputSettings_6428, kInputSettings_6432,
                                                       kInputSettings_6434, kInputSettings_6436};

// List for the models with eight inputs. In both lists kDigitalInput_Live760 has to stay last but
// one, because InputWordReadByList finds it by that position; add new items further up.
Vc2WatchList g_short{PageImg(kModBusControl),         PageImg(kDriveFlag1),         PageImg(kSettingFlags2),
                     PageImg(kInputSettings_6414),    PageImg(kInputSettings_6416), PageImg(kInputSettings_6418),
                     PageImg(kInputSettings_6420),    PageImg(kInputSettings_6422), PageImg(kInputSettings_6424),
                     PageImg(kInputSettings_6426),    PageImg(kInputSettings_6428), PageImg(kBusInputPolarity),
                     PageImg(kMeasuringPosition),     PageLive(kInitialPosition),   PageLive(kFinalPosition),
                     PageLive(kDeltaPosition),        PageLive(kADC116bits),        PageLive(kADC212bits),
                     PageLive(kDigitalInput_Live760), PageLive(kInputSpeedMeasured)};
// Adds the functions of inputs 8 to 10 and the third ADC value, which the smaller models do not
// show.
Vc2WatchList g_long{PageImg(kModBusControl),         PageImg(kDriveFlag1),
                    PageImg(kSettingFlags2),         PageImg(kInputSettings_6414),
                    PageImg(kInputSettings_6416),    PageImg(kInputSettings_6418),
                    PageImg(kInputSettings_6420),    PageImg(kInputSettings_6422),
                    PageImg(kInputSettings_6424),    PageImg(kInputSettings_6426),
                    PageImg(kInputSettings_6428),    PageImg(kInputSettings_6432),
                    PageImg(kInputSettings_6434),    PageImg(kInputSettings_6436),
                    PageImg(kBusInputPolarity),      PageImg(kMeasuringPosition),
                    PageLive(kInitialPosition),      PageLive(kFinalPosition),
                    PageLive(kDeltaPosition),        PageLive(kADC116bits),
                    PageLive(kADC212bits),           PageLive(kADC312bits),
                    PageLive(kDigitalInput_Live760), PageLive(kInputSpeedMeasured)};

// The texts come first because LoadPage selects items by index, and the combos have no items until
// TextsPage has added them.
PageUnit g_unit{
    "Vc2frm_mdb_input", MakePageFrame<TVC2Frame_mdb_input>, {&g_short, &g_long}, {/*textsBeforeLoad=*/true}};

uint8_t* Vc2LiveBytes(const DictLiveField& f) { return _VC2.Live.Bytes + f.offset; }

// The page hangs under the Modbus source only; its fields have addresses
// in the Modbus column alone, so under any other source nothing is looked
// up in the dictionary (no warnings, no reads).
bool ModbusView(uint8_t view) { return PageControlSource(view) == 1; }

// The bit controls give their rights only where the field has an address.
class SourceBitCheck : public PageBitCheck {
 public:
  using PageBitCheck::PageBitCheck;
  // For another source the base class is not called at all, so this control's enabled state is
  // left as it is.
  void ApplyRights(uint16_t rights) override {
    if (ModbusView(frame_->ViewIndex)) PageBitCheck::ApplyRights(rights);
  }
};
class SourceBitsCombo : public PageBitsCombo {
 public:
  using PageBitsCombo::PageBitsCombo;
  void ApplyRights(uint16_t rights) override {
    if (ModbusView(frame_->ViewIndex)) PageBitsCombo::ApplyRights(rights);
  }
};

// The same limit, model 2, that Layout uses to show the additional rows; PolledList relies on it
// to pick the matching list.
bool LargeModel() { return Vc2DriveModel() >= 2; }

}  // namespace

TVC2Frame_mdb_input::TVC2Frame_mdb_input(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 560, 760, kVc2PageLine) {
  GroupBox_input = NewTitleGroup(Panel_frm, 16);
  Vc2MakeControlModeRow(this, GroupBox_input, kRowHeight);

  GroupBox_input_digitali = NewDigitalInputsGroup(this, GroupBox_input, 8, 54, 536, 300);
  // Rows for all the inputs are built whatever the model is; Layout hides the surplus ones, so
  // loops over kVc2MaxInputs can touch every row without a null check.
  MakeFunctionInputRows(this, GroupBox_input_digitali, kVc2MaxInputs, 524, 200);
  for (unsigned j = 0; j < 3; ++j) {
    Panel_set_input_an[j] = InputRowPanel(this, GroupBox_input, 8, 0, 536, kRowHeight);
    ComboBox_set_input_an[j] = InputCombo(this, Panel_set_input_an[j], 300, 170);
    Panel_flgx_set_input_an[j] = NewFlagPanel(Panel_set_input_an[j], 60);
    // The row number is captured by value, since the loop variable is gone by the time the handler
    // runs.
    ComboBox_set_input_an[j]->OnChange = [this, j](TObject*) { ComboBox_set_input_anChange(j); };
  }
  MakeOut2Row(*this, GroupBox_input, 0, 536, 300, 170);
  ComboBox_set_bsk_out2_analog2->OnChange = Bind(this, &TVC2Frame_mdb_input::ComboBox_set_bsk_out2_analog2Change);
  MakeMeasureRows(*this, GroupBox_input, 536, 300, /*onOff=*/false);
  MakeLiveRows(this, GroupBox_input, 536);
  InputWord.Panel = Panel_digital_inputs_dat;
}

void TVC2Frame_mdb_input::CreateEditors() {
  // This check box and the combo below edit different bits of the same word, kMeasuringPosition,
  // so each has to leave the other's bit alone.
  AddControl(std::make_unique<SourceBitCheck>(this, CheckBox_inx_pos_mis_enable, kMeasuringPosition.offset,
                                              kVc2MeasureEnableBit, Panel_inx_pos_mis_enable));
  // The mask holds the mode bit alone, which makes item 0 (continuous) the clear bit and item 1
  // (one shot) the set bit.
  auto* mode = AddControl(std::make_unique<SourceBitsCombo>(
      this, ComboBox_inx_pos_mis_mode, kMeasuringPosition.offset, static_cast<uint16_t>(1u << kVc2MeasureModeBit),
      PageComboItems{&kVc2TxtContinuous, &kVc2TxtOneShot}, nullptr, Panel_inx_pos_mis_mode_dat));
  // Both controls show the whole word.
  mode->OnUserChange = [this] { Panel_inx_pos_mis_enable->Caption = PageHexWord(ImageU16(kMeasuringPosition.offset)); };
  Vc2AddInputLiveDisplays(*this, Panel_pos_cmp_mis1_dat, Panel_pos_cmp_mis2_dat, Panel_pos_delta_mis_dat, Panel_adc_dat,
                          Panel_input_vel_mis_rpm_dat);
}

// Fits the page to the drive model: sets visibility first, then places the rows from top to
// bottom, each position following from the height of what lies above. It can be repeated at will,
// as every position is computed afresh.
void TVC2Frame_mdb_input::Layout() {
  const unsigned model = Vc2DriveModel();
  const bool large = model >= 2;
  for (unsigned k = 8; k < kVc2MaxInputs; ++k) Panel_In[k]->Visible = large;
  Panel_set_input_an[2]->Visible = large;
  Panel_set_bsk_out2_analog2->Visible = model == 1;
  Vc2LayoutAdcRow(Panel_adc_str, large, Panel_adcx->GetWidth(), kRowHeight);
  // The last visible row sets the height of the group: index 10 with eleven inputs, index 7 with
  // eight.
  const TPanel* last = Panel_In[large ? 10 : 7];
  GroupBox_input_digitali->Height = last->GetTop() + last->GetHeight() + 5;
  int top = GroupBox_input_digitali->GetTop() + GroupBox_input_digitali->GetHeight() + 4;
  for (TPanel* p : {Panel_set_input_an[0], Panel_set_input_an[1], Panel_set_input_an[2], Panel_set_bsk_out2_analog2}) {
    // A hidden row takes no space, so the next visible one moves up into its place.
    if (!p->Visible()) continue;
    p->Top = top;
    top += kRowHeight + 2;
  }
  top = Vc2StackRows({GroupBox_dati_misura_pos, Panel_adcx, Panel_input_vel_mis_rpm_str, Panel_digital_inputs_str}, top);
  Panel_frm->Height = GroupBox_input->GetTop() + top - 2 + 15;
}

void TVC2Frame_mdb_input::ShowControlMode() {
  const uint16_t type = ImageU16(kModBusControl.offset);
  Panel_ctrl_dat->Caption = Vc2ControlTypeName(type);
  Panel_tipo_pos_mode->Caption = Vc2ControlModeText(Image(), type);
}

void TVC2Frame_mdb_input::ShowAnalogFlags() {
  const UnicodeString w = PageHexWord(ImageU16(kDriveFlag1.offset));
  for (TPanel* p : Panel_flgx_set_input_an) p->Caption = w;
}

// Selects the combo items from the image without writing to it. The items have to exist already,
// and they are in the order of the codes, so the code itself is the index.
void TVC2Frame_mdb_input::LoadCombos() {
  const uint16_t flags = ImageU16(kDriveFlag1.offset);
  for (unsigned j = 0; j < 3; ++j) ComboBox_set_input_an[j]->ItemIndex = PageBit(flags, kAnalogBits[j]) ? 1 : 0;
  ComboBox_set_bsk_out2_analog2->ItemIndex = PageBit(ImageU16(kSettingFlags2.offset), kVc2Out2Bit) ? 1 : 0;
  Panel_var_flg_set_bsk_out2_analog2->Caption = PageHexWord(ImageU16(kSettingFlags2.offset));
  const uint16_t levels = ImageU16(kBusInputPolarity.offset);
  for (unsigned k = 0; k < kVc2MaxInputs; ++k) {
    const uint16_t code = ImageU16(kFunctionFields[k].offset);
    // A code beyond the function table leaves the combo without a selection; the image keeps the
    // unknown code until the user chooses another function.
    FunctionCombos[k]->ItemIndex = code < BusInputFunctionCount ? code : -1;
    // One word holds the levels of all inputs, bit k for input k: with 0x0005, inputs 0 and 2 show
    // active high and the others active low.
    ComboBox_input_polarity[k]->ItemIndex = PageBit(levels, k) ? 1 : 0;
  }
}

// Under Modbus the caption goes through the parameter lookup with the field's pointer; otherwise
// the plain text is set directly. Panel and check box need separate casts because Caption is set
// through the concrete type, and another kind of control would stay unchanged here.
void TVC2Frame_mdb_input::Caption(const void* field, TControl* control, const wchar_t* text) {
  if (ModbusView(ViewIndex)) {
    ShowParamCaption(field, control, text, nullptr, ViewIndex);
  } else if (auto* p = dynamic_cast<TPanel*>(control)) {
    p->Caption = text;
  } else if (auto* c = dynamic_cast<TCheckBox*>(control)) {
    c->Caption = text;
  }
}

void TVC2Frame_mdb_input::TextsPage() {
  GroupBox_input->Caption = Tx(kTxtInputs);
  GroupBox_input_digitali->Caption = Tx(kTxtDigitalInputs);
  // Needed here as well as in LoadPage, because the texts run first when the page is created.
  Layout();
  const bool large = LargeModel();
  const unsigned lang = UiLang();
  // The digital number an analog input takes depends on the model: the first is number 8 on a
  // large model and 6 on a smaller one. The third number is the same for both, as its row is
  // hidden on the smaller models.
  const unsigned digitalNumber[3] = {large ? 8u : 6u, large ? 9u : 7u, 10u};
  for (unsigned j = 0; j < 3; ++j) {
    ComboBox_set_input_an[j]->Items->Clear();
    ComboBox_set_input_an[j]->Items->Add(Tx(kTxtAnalog[j]));
    ComboBox_set_input_an[j]->Items->Add(UnicodeString(kDigitalInputPrefix[lang]) + std::to_wstring(digitalNumber[j]));
    Caption(Image() + kDriveFlag1.offset, Panel_set_input_an[j], Tx(kTxtSetAn[j]));
  }
  Panel_ctrl_str->Caption = Tx(kControl);
  ShowControlMode();
  ComboBox_set_bsk_out2_analog2->Items->Clear();
  ComboBox_set_bsk_out2_analog2->Items->Add(L"Analog2-In. Digit7");
  ComboBox_set_bsk_out2_analog2->Items->Add(L"Output2");
  Caption(Image() + kSettingFlags2.offset, Panel_set_bsk_out2_analog2, Tx(kVc2TxtOut2Option));
  for (unsigned k = 0; k < kVc2MaxInputs; ++k) {
    FunctionCombos[k]->Items->Clear();
    // Adds one empty item per function code so that index and code agree. The items carry no text
    // of their own; ComboBox_inputDrawItem paints them.
    for (uint32_t c = 0; c < BusInputFunctionCount; ++c) FunctionCombos[k]->Items->Add(L"");
    FillCombo2(ComboBox_input_polarity[k], kTxtActiveLow, kTxtActiveHigh, 0);
  }
  // Clearing the items above also dropped the selections, so a change of language would leave the
  // combos blank without this call.
  LoadCombos();
  Caption(Image() + kMeasuringPosition.offset, CheckBox_inx_pos_mis_enable, Tx(kVc2TxtMeasuring));
  Caption(Image() + kMeasuringPosition.offset, Panel_inx_pos_mis_mode, Tx(kVc2TxtMeasuringMode));
  GroupBox_dati_misura_pos->Caption = Tx(kVc2TxtMeasuring);
  for (unsigned j = 0; j < 3; ++j) Panel_adc_str[j]->Caption = kAdcNames[j];
  // Everything below looks up bus addresses; the plain captions above are enough for another
  // source.
  if (!ModbusView(ViewIndex)) return;
  ShowParamLabel(Vc2LiveBytes(kInitialPosition), Panel_pos_cmp_mis1_str, ViewIndex);
  ShowParamLabel(Vc2LiveBytes(kFinalPosition), Panel_pos_cmp_mis2_str, ViewIndex);
  ShowParamLabel(Vc2LiveBytes(kDeltaPosition), Panel_pos_delta_mis_str, ViewIndex);
  const std::wstring address = Tx(kTxtModbusAddress);
  for (unsigned k = 0; k < kVc2MaxInputs; ++k) {
    Panel_input_set[k]->Hint =
        address + L": " + DevBusAddressTextNamed(Image() + kFunctionFields[k].offset, ViewIndex, L"");
    // All the polarity hints give the address of the same word, and the bit number tells the
    // inputs apart.
    Panel_input_polarity[k]->Hint = address + L": " +
                                    DevBusAddressTextNamed(Image() + kBusInputPolarity.offset, ViewIndex, L"") +
                                    L" (Bit " + std::to_wstring(k) + L")";
  }
  const DictLiveField adcs[3] = {kADC116bits, kADC212bits, kADC312bits};
  for (unsigned j = 0; j < 3; ++j)
    ShowParamCaption(Vc2LiveBytes(adcs[j]), Panel_adc_str[j], kAdcNames[j], nullptr, ViewIndex);
  ShowParamLabel(Vc2LiveBytes(kDigitalInput_Live760), Panel_digital_inputs_str, ViewIndex);
  ShowParamLabel(Vc2LiveBytes(kInputSpeedMeasured), Panel_input_vel_mis_rpm_str, ViewIndex);
}

// Tells the input word's display whether the polled list delivers that word. Without a list, or
// when the list has left the item out, the answer is false.
bool TVC2Frame_mdb_input::InputWordReadByList() {
  // The input word is the last but one item of either list.
  PageWatchList* list = PolledList();
  // The short list has 20 items, so this tests index 18; the long one has 24, so it tests index
  // 22.
  return list && !list->LeftOut(static_cast<uint16_t>(list->Count() - 2));
}

void TVC2Frame_mdb_input::LoadPage() {
  Layout();
  InputWord.Load(*this, InputWordReadByList());
  LoadCombos();
  ShowAnalogFlags();
  Panel_inx_pos_mis_mode_dat->Caption = PageHexWord(ImageU16(kMeasuringPosition.offset));
  ShowControlMode();
  ShowInputFunctionNames();
}

void TVC2Frame_mdb_input::ShowInputFunctionNames() {
  Vc2ShowInputFunctionNames(*this, Panel_input, &Vc2FormatBusInputFunctionName);
}

// The control type page calls this after a new type is chosen. The inputs page need not exist
// then, in which case nothing happens; the names are brought up to date when it loads.
void MdbShowInputFunctionNames(void*, uint8_t view) {
  if (TVC2Frame_mdb_input* f = VC2Frame_mdb_input(view)) f->ShowInputFunctionNames();
}

void TVC2Frame_mdb_input::StatePage(uint16_t rights) {
  if (!ModbusView(ViewIndex)) return;
  uint8_t* img = Image();
  for (unsigned j = 0; j < 3; ++j)
    ApplyEditRightsPair(img + kDriveFlag1.offset, ComboBox_set_input_an[j], Panel_set_input_an[j], rights);
  for (unsigned k = 0; k < kVc2MaxInputs; ++k)
    ApplyEditRightsPair(img + kFunctionFields[k].offset, FunctionCombos[k], Panel_input_set[k], rights);
  ApplyEditRightsPair(img + kSettingFlags2.offset, ComboBox_set_bsk_out2_analog2, Panel_set_bsk_out2_analog2, rights);
  for (unsigned k = 0; k < kVc2MaxInputs; ++k)
    ApplyEditRightsPair(img + kBusInputPolarity.offset, ComboBox_input_polarity[k], Panel_input_polarity[k], rights);
  // The first function combo stands for the whole page: its rights were applied just above, so
  // this line has to come after that loop.
  active_ = LinkFlagTest(0, LF0_LINK_UP) && FunctionCombos[0]->Enabled();
  Panel_ctrl_str->Font->Color = active_ ? clBlack : clGray;
  Panel_ctrl_dat->Font->Color = active_ ? clBlue : clGray;
  Panel_tipo_pos_mode->Font->Color = active_ ? clBlue : clGray;
  // The names are redrawn in the active case because their colours depend on the operating class;
  // without rights or link a plain grey is enough.
  if (active_) {
    ShowInputFunctionNames();
  } else {
    for (TPanel* p : Panel_input) p->Font->Color = clGray;
  }
}

// Black marks a function usable in the present operating class, grey everything else, including
// the index -1 of an unknown code. Bit cls of the validity mask decides: a mask of 0x0008 is valid
// for class 3, as 8 >> 3 is 1, but not for class 2, as 8 >> 2 is 2 and its lowest bit is clear.
TColor TVC2Frame_mdb_input::FunctionItemColour(unsigned k, int code) const {
  if (!FunctionCombos[k]->Enabled()) return clGray;
  const unsigned cls = Vc2OperatingClass(Image());
  const bool valid = code >= 0 && static_cast<uint32_t>(code) < BusInputFunctionCount &&
                     (BusInputFunctionTable[code].ValidityMask >> cls & 1u) != 0;
  return valid && Vc2InputFunctionsUsable(ViewIndex) ? clBlack : clGray;
}

void TVC2Frame_mdb_input::ComboBox_inputDrawItem(unsigned k, int index, const TRect& rect, TOwnerDrawState state) {
  Vc2DrawFunctionComboItem(FunctionCombos, BusInputFunctionTable, BusInputFunctionCount, k, index, rect, state,
                           [this](unsigned i, int code) { return FunctionItemColour(i, code); });
}

void TVC2Frame_mdb_input::SetCode(unsigned i, uint16_t code) {
  Vc2SetFunctionCode(*this, FunctionCombos[i], kFunctionFields[i].offset, code);
}

void TVC2Frame_mdb_input::ClearFunction(unsigned k, uint16_t code) {
  Vc2ClearFunctionElsewhere(*this, FunctionCombos, [](unsigned i) { return kFunctionFields[i].offset; }, k, code);
}

// Makes room for one more input with this code by setting surplus inputs to 0, lowest input
// numbers kept first.
void TVC2Frame_mdb_input::LimitFunction(uint16_t code, unsigned limit) {
  // The changed input still holds its old code: it and the first
  // limit - 1 others keep the function.
  const InputLayout& lay = Vc2InputLayout(Vc2DriveModel());
  unsigned count = 0;
  for (unsigned i = 0; i < lay.Total && i < kVc2MaxInputs; ++i) {
    if (ImageU16(kFunctionFields[i].offset) != code) continue;
    // With a limit of 6, count stops at 5: five inputs keep the code, further ones are cleared,
    // and the input being changed becomes the sixth.
    if (count + 1 < limit) {
      ++count;
      continue;
    }
    SetCode(i, 0);
  }
}

// Resolves conflicts first, stores the new code next and redraws the names last. Calls before the
// page is ready, an empty selection and an unchanged code end early, so that filling the combos or
// choosing the same item again clears nothing.
void TVC2Frame_mdb_input::ComboBox_inputChange(unsigned k) {
  if (!Ready() || k >= kVc2MaxInputs) return;
  const int index = FunctionCombos[k]->ItemIndex;
  if (index < 0) return;
  const auto code = static_cast<uint16_t>(index);
  const uint16_t old = ImageU16(kFunctionFields[k].offset);
  if (code == old) return;
  // Gives up the old assignment before a new one is made; the image still holds the old code at
  // this point.
  if (old == BUS_FUNC_FIELDBUS_IO_SELECT) Vc2ClearFieldbusIoSelectInputs(ViewIndex);
  // Each power function excludes the ones it overlaps, in this order.
  static const std::vector<uint16_t> kPowerRules[6] = {{}, {1, 5, 4}, {2, 5, 4}, {3, 5}, {4, 1, 2, 5}, {5, 1, 2, 4, 3}};
  if (code >= 1 && code <= 5) {
    // Each rule starts with the code itself, so a second input with the same function is cleared
    // too. Choosing 3, for example, clears 3 and then 5, while choosing 5 clears all five codes.
    for (uint16_t c : kPowerRules[code]) ClearFunction(k, c);
  } else if (code == BUS_FUNC_SELECT_START) {
    // Has to run before the new code is stored: otherwise input k would be counted among the
    // others and one input too many could lose the function.
    LimitFunction(code, kSelectStartLimit);
  } else if (code == BUS_FUNC_FIELDBUS_IO_SELECT) {
    // Hands over the level the input already has, since the polarity combo sends it again only
    // when the user changes it.
    Vc2AssignFieldbusIoSelectInput(ViewIndex, k, PageBit(ImageU16(kBusInputPolarity.offset), k));
  } else {
    ClearFunction(k, code);
  }
  Vc2StoreChosenFunction(*this, kFunctionFields[k].offset, code);
  ShowInputFunctionNames();
}

void TVC2Frame_mdb_input::ComboBox_input_polarityChange(unsigned k) {
  if (!Ready() || k >= kVc2MaxInputs) return;
  const int index = ComboBox_input_polarity[k]->ItemIndex;
  if (index < 0) return;
  const bool level = (index & 1) != 0;
  // Changes bit k and keeps the levels of the other inputs: setting input 3 turns 0x0001 into
  // 0x0009.
  SetImageU16(kBusInputPolarity.offset, PageWithBit(ImageU16(kBusInputPolarity.offset), k, level));
  const bool busInput = k == 0 || k == 1 || k == 5 || k == 6 || k == 7;
  // For these inputs the level of the select function is kept in a second place, so it has to be
  // updated along with the polarity word.
  if (busInput && ImageU16(kFunctionFields[k].offset) == BUS_FUNC_FIELDBUS_IO_SELECT)
    Vc2SetFieldbusIoSelectLevel(ViewIndex, k, level);
  SendIfLive(kBusInputPolarity.offset);
}

void TVC2Frame_mdb_input::ComboBox_set_input_anChange(unsigned j) {
  if (!Ready() || j >= 3 || ComboBox_set_input_an[j]->ItemIndex < 0) return;
  // Only the bit of this row changes in the shared flag word; item 1 in the third row sets bit 11,
  // which turns 0x0000 into 0x0800.
  SetImageU16(kDriveFlag1.offset,
              PageWithBit(ImageU16(kDriveFlag1.offset), kAnalogBits[j], (ComboBox_set_input_an[j]->ItemIndex & 1) != 0));
  ShowAnalogFlags();
  ShowInputFunctionNames();
  // Another view changes its image and display alone; sending and the toolbar layout belong to
  // view 0.
  if (ViewIndex != 0) return;
  SendIfLive(kDriveFlag1.offset);
  vc2frame::LayoutRemoteToolbars();
}

void TVC2Frame_mdb_input::ComboBox_set_bsk_out2_analog2Change(TObject*) {
  Out2Chosen(*this, [this] { ShowInputFunctionNames(); });
}

void TVC2Frame_mdb_input::PageRefresh(const PageRefreshGate& gate) {
  // Stands before the gate test, so the input word is refreshed even while parameters are not to
  // be taken from the drive.
  InputWord.Refresh(*this, gate, InputWordReadByList());
  if (!gate.params) return;
  bool changed = false;
  uint16_t v = 0;
  // A failed read leaves the image as it is; a value equal to the image causes no redraw. The same
  // test guards the fields below.
  if (ReadBackU16(kModBusControl.offset, v) && v != ImageU16(kModBusControl.offset)) {
    SetImageU16(kModBusControl.offset, v);
    ShowControlMode();
    changed = true;
  }
  if (ReadBackU16(kDriveFlag1.offset, v) && v != ImageU16(kDriveFlag1.offset)) {
    SetImageU16(kDriveFlag1.offset, v);
    ShowAnalogFlags();
    for (unsigned j = 0; j < 3; ++j) ComboBox_set_input_an[j]->ItemIndex = PageBit(v, kAnalogBits[j]) ? 1 : 0;
    changed = true;
  }
  for (unsigned k = 0; k < kVc2MaxInputs; ++k) {
    // Combo and image are set together, so a later choice by the user is compared with the code
    // the drive really holds.
    if (!ReadBackU16(kFunctionFields[k].offset, v) || v == ImageU16(kFunctionFields[k].offset)) continue;
    SetImageU16(kFunctionFields[k].offset, v);
    FunctionCombos[k]->ItemIndex = v < BusInputFunctionCount ? v : -1;
    changed = true;
  }
  if (ReadBackOut2(*this)) {
    ShowInputFunctionNames();
    vc2frame::LayoutRemoteToolbars();
  }
  // A changed level does not set the flag tested below, as the function names and toolbars are not
  // redrawn for it.
  Vc2ReadBackBusLevels(*this, ComboBox_input_polarity, kVc2MaxInputs);
  if (changed) {
    ShowInputFunctionNames();
    vc2frame::LayoutRemoteToolbars();
  }
}

void TVC2Frame_mdb_input::ResolveLists() {
  if (!ModbusView(ViewIndex)) return;
  g_short.Resolve();
  g_long.Resolve();
}

// Returns null for a source other than Modbus, which callers have to expect, as
// InputWordReadByList does.
PageWatchList* TVC2Frame_mdb_input::PolledList() {
  if (!ModbusView(ViewIndex)) return nullptr;
  return LargeModel() ? &g_long : &g_short;
}

namespace Vc2frm_mdb_input {
// Hands out the page's own lists by reference, so resolving or changing one through this access
// affects what the page polls.
PageWatchList& ShortList() { return g_short; }
PageWatchList& LongList() { return g_long; }
}  // namespace Vc2frm_mdb_input

PAGE_UNIT_CALLBACKS(Vc2frm_mdb_input, g_unit)

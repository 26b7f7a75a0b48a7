/*
 * Assigns a function to each digital output and edits the parameters behind those functions, with
 * the view's drive image as the shared state. A user's choice is written to the image first and
 * then passed on by its offset; a poll runs the other way, from the read-back into the image and
 * on to the control. The function lists depend on the model, so LoadPage fills them before it
 * checks or selects a stored code against their length. The active tab decides which watch list is
 * polled, and a chosen function can switch the tab.
 */
#include "vc1/pages/VC1Frm_output.h"

#include <string>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/ParamDisplay.h"
#include "platform/ui/Dialogs.h"
#include "vc1/main/logic/Vc1RemoteRules.h"
#include "vc1/pages/Vc1PageFrameHooks.h"

#include "pages/ParameterTexts.h"
#include "pages/TreeCaptionTexts.h"

namespace {

namespace F_ = Vc1Fields;

const LangText4 kTitle = treetext::kOutput;
const LangText4 kTabSpeed0 = paramtext::k0Speed;
const LangText4 kTabBrake = {{L"Freno Motore", L"Motor Brake", L"Frein moteur", L"电机抱闸"}};
const LangText4 kTabFreq = {{L"Freq. 1KHz", L"Freq. 1KHz", L"Fréq. 1KHz", L"频率 1KHz"}};
const LangText4 kTabPosFreq = {{L"Pos-Freq", L"Pos-Freq", L"Pos-Fréq", L"位置-频率"}};
const LangText4 kOutCaption[TVC1Frame_output::kOutputs] = {
    {{L"Impostazione Out 0", L"Setting out 0", L"Réglage sortie 0", L"输出 0 设置"}},
    {{L"Impostazione Out 1", L"Setting out 1", L"Réglage sortie 1", L"输出 1 设置"}},
    {{L"Impostazione Out 2", L"Setting out 2", L"Réglage sortie 2", L"输出 2 设置"}},
};
const LangText4 kDivisor = paramtext::kDivisorCountEncoder;
const LangText4 kOutOfRange = paramtext::kParameterOutOfRangeSetDefault;

const Vc1ImageField* const kCode[TVC1Frame_output::kOutputs] = {&F_::kOut0Function, &F_::kOut1Function,
                                                                &F_::kOut2Function};

// The output combos sit above the tabs and stay in view whichever tab is active, so their three
// codes belong in all four lists.
#define VC1_OUT_CODES Vc1Img(F_::kOut0Function), Vc1Img(F_::kOut1Function), Vc1Img(F_::kOut2Function)
Vc1WatchList g_speed0{VC1_OUT_CODES, Vc1Img(F_::kSpeed0Window), Vc1Img(F_::kSpeed0Delay)};
Vc1WatchList g_brake{VC1_OUT_CODES, Vc1Img(F_::kBrakeOnTime), Vc1Img(F_::kBrakeOffTime), Vc1Img(F_::kBrakeDeceleration),
                     Vc1Img(F_::kBrakeOnSpeed)};
Vc1WatchList g_freq{VC1_OUT_CODES, Vc1Img(F_::kFrequencyOutputSpeed)};
Vc1WatchList g_posFreq{VC1_OUT_CODES, Vc1Img(F_::kEncoderOutputDivider)};
#undef VC1_OUT_CODES
// Indexed by the active tab, so the order must match the order in which the constructor creates
// the tab sheets.
Vc1WatchList* const kTabLists[4] = {&g_speed0, &g_brake, &g_freq, &g_posFreq};
// Texts before the load: the range message names the output's panel.
Vc1PageUnit g_unit{"VC1Frm_output", MakePageFrame<TVC1Frame_output>, {&g_speed0, &g_brake, &g_freq, &g_posFreq}, {true}};

// Masked but not shifted: model bits 8 compare as 8, not as 1.
unsigned ModelBits() { return Settings.Vc1Options & OPT_MODEL_MASK; }

// Align is cleared before SetBounds, so the row keeps its fixed place. Rows are set 32 pixels
// apart: tops 8, 40, 72 and 104 on the brake tab.
TFlowPanel* FieldRow(TPageFrame* f, TWinControl* parent, int top) {
  TFlowPanel* p = f->NewFieldPanel(parent, 30);
  p->Align = alNone;
  p->SetBounds(8, top, 400, 30);
  return p;
}

}  // namespace

// Out 1 offers "Secure Disable" on every model but the first; Out 2
// exists for model bits 8 only.
uint16_t Vc1OutputFunctionCount(int output, unsigned modelBits) {
  // Zero functions leave the Out 2 combo empty on the other models.
  if (output == 2 && modelBits != 8) return 0;
  // The function tables know two variants: model bits 0 use variant 0, and 8, 16 and 24 share
  // variant 1.
  const unsigned model = modelBits != 0 ? 1 : 0;
  // The length is found by probing index 0, 1, 2 and on until the lookup returns null, so a
  // function added to the table is counted without a change here.
  uint16_t n = 0;
  while (Vc1OutputFunction(static_cast<unsigned>(output), model, n)) ++n;
  return n;
}

UnicodeString Vc1OutputFunctionItem(int output, unsigned modelBits, uint16_t index) {
  // Also keeps the lookup below from returning null, since the count stops at the first null
  // entry.
  if (index >= Vc1OutputFunctionCount(output, modelBits)) return L"";
  const Vc1IoFunction* f = Vc1OutputFunction(static_cast<unsigned>(output), modelBits != 0 ? 1 : 0, index);
  // The number in brackets equals the code stored in the image, because the combo index is saved
  // unchanged.
  return L"[" + std::to_wstring(index) + L"] " + std::wstring(Tx(f->Name));
}

TVC1Frame_output::TVC1Frame_output(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 440, 330) {
  GroupBox_Output = NewTitleGroup(Panel_frm, 16);
  for (int n = 0; n < kOutputs; ++n) {
    // The row builder also hands back a flag panel, which this page does not need and hides below.
    TPanel* unusedFlag = nullptr;
    Panel_outset[n] = NewComboRow(GroupBox_Output, 8, 420, 30, 200, 0, ComboBox_outset[n], unusedFlag);
    // Tops 24, 56 and 88, which leaves the rows above the tab control at 124.
    Panel_outset[n]->Top = 24 + 32 * n;
    unusedFlag->Visible = false;
    // n is captured by value, so each combo keeps reporting its own output number after the loop
    // has ended.
    ComboBox_outset[n]->OnChange = [this, n](TObject*) { ComboBox_outsetChange(n); };
  }
  PageControl_output = new TPageControl(this);
  PageControl_output->Parent = GroupBox_Output;
  PageControl_output->SetBounds(8, 124, 420, 196);
  TabSheet_speed0 = NewTabSheet(PageControl_output);
  TabSheet_motbrake = NewTabSheet(PageControl_output);
  TabSheet_freq_1kHz = NewTabSheet(PageControl_output);
  TabSheet_pos_freq = NewTabSheet(PageControl_output);
  FlowPanel_vel0set_win = FieldRow(this, TabSheet_speed0, 8);
  FlowPanel_vel0set_dtime = FieldRow(this, TabSheet_speed0, 40);
  FlowPanel_time_brake_on = FieldRow(this, TabSheet_motbrake, 8);
  FlowPanel_time_brake_off = FieldRow(this, TabSheet_motbrake, 40);
  FlowPanel_decel = FieldRow(this, TabSheet_motbrake, 72);
  FlowPanel_vel_brake_on = FieldRow(this, TabSheet_motbrake, 104);
  FlowPanel_speed_1kHz = FieldRow(this, TabSheet_freq_1kHz, 8);
  TPanel* unusedFlag = nullptr;
  Panel_freq_pos_div_out = NewComboRow(TabSheet_pos_freq, 8, 400, 30, 80, 0, ComboBox_freq_pos_div_out, unusedFlag);
  Panel_freq_pos_div_out->Top = 8;
  unusedFlag->Visible = false;
  ComboBox_freq_pos_div_out->OnChange = Bind(this, &TVC1Frame_output::ComboBox_freq_pos_div_outChange);
  // The encoder divider tab is left out: it holds a combo and no editors, so TabSheetShow would
  // find nothing to redraw there.
  for (TTabSheet* s : {TabSheet_speed0, TabSheet_motbrake, TabSheet_freq_1kHz})
    s->OnShow = [this](TObject* sheet) { TabSheetShow(sheet); };
  PageControl_output->ActivePageIndex = 0;
}

void TVC1Frame_output::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_vel0set_win, F_::kSpeed0Window, 0, 1, 1500, 70);
  AddEditor<uint16_t>(FlowPanel_vel0set_dtime, F_::kSpeed0Delay, 0, 10, 10000, 70);
  AddEditor<uint16_t>(FlowPanel_time_brake_on, F_::kBrakeOnTime, 0, 10, 2000, 70);
  AddEditor<uint16_t>(FlowPanel_time_brake_off, F_::kBrakeOffTime, 0, 10, 2000, 70);
  AddEditor<uint16_t>(FlowPanel_decel, F_::kBrakeDeceleration, 0, 1, 60000, 70);
  AddEditor<uint16_t>(FlowPanel_vel_brake_on, F_::kBrakeOnSpeed, 0, 1, 500, 70);
  AddEditor<uint16_t>(FlowPanel_speed_1kHz, F_::kFrequencyOutputSpeed, 0, 100, 4000, 70);
}

uint32_t TVC1Frame_output::CodeOffset(int output) { return kCode[output]->offset; }

// Must agree with the visibility LoadPage gives Out 2. Counting the hidden output would make
// CheckStoredCodes compare its code with an empty list and report any value as out of range.
int TVC1Frame_output::ShownOutputs() const { return ModelBits() == 8 ? 3 : 2; }

// Clearing the items drops the selection too, so the caller has to set ItemIndex again afterwards.
void TVC1Frame_output::FillFunctionLists() {
  for (int n = 0; n < kOutputs; ++n) {
    ComboBox_outset[n]->Items->Clear();
    const uint16_t count = Vc1OutputFunctionCount(n, ModelBits());
    for (uint16_t i = 0; i < count; ++i) ComboBox_outset[n]->Items->Add(Vc1OutputFunctionItem(n, ModelBits(), i));
  }
}

// A code the combo cannot show would leave the output without a visible
// function: reported, then reset to the first function and sent.
void TVC1Frame_output::CheckStoredCodes() {
  for (int n = 0; n < ShownOutputs(); ++n) {
    const uint16_t code = ImageU16(CodeOffset(n));
    // Codes are list indexes: with 5 items, 0 to 4 pass and 5 is reported.
    if (code < ComboBox_outset[n]->Items->Count()) continue;
    const UnicodeString text = Panel_outset[n]->Caption() + L": " + Tx(kOutOfRange);
    if (Application) Application->MessageBox(text, LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
    // The image gets the 0 before the send, which is given an offset and no value.
    SetImageU16(CodeOffset(n), 0);
    SendIfLive(CodeOffset(n));
  }
}

void TVC1Frame_output::LoadPage() {
  Panel_outset[2]->Visible = ModelBits() == 8;
  FillFunctionLists();
  // Each view checks its own image; only the live one sends the reset.
  if (ViewIndex == _VxCm.CurrentViewIndex) CheckStoredCodes();
  for (int n = 0; n < kOutputs; ++n) {
    const uint16_t code = ImageU16(CodeOffset(n));
    // -1 shows an empty combo. This happens for a code beyond the list in a view that was not
    // checked, and for Out 2 where its list is empty.
    ComboBox_outset[n]->ItemIndex = code < ComboBox_outset[n]->Items->Count() ? code : -1;
  }
  // The divider items are filled by TextsPage, so the texts have to come before the load; with an
  // empty list the selection would end at -1.
  const uint16_t div = ImageU16(F_::kEncoderOutputDivider.offset);
  ComboBox_freq_pos_div_out->ItemIndex = div < ComboBox_freq_pos_div_out->Items->Count() ? div : -1;
}

void TVC1Frame_output::TextsPage() {
  GroupBox_Output->Caption = Tx(kTitle);
  TabSheet_speed0->Caption = Tx(kTabSpeed0);
  TabSheet_motbrake->Caption = Tx(kTabBrake);
  TabSheet_freq_1kHz->Caption = Tx(kTabFreq);
  TabSheet_pos_freq->Caption = Tx(kTabPosFreq);
  for (int n = 0; n < kOutputs; ++n)
    ShowParamCaption(Field<uint16_t>(*kCode[n]), Panel_outset[n], Tx(kOutCaption[n]), nullptr, ViewIndex);
  ComboBox_freq_pos_div_out->Items->Clear();
  // The items are the powers of two from 1 to 512 and the image stores the exponent: index 3 shows
  // 8.
  for (int n = 0; n < 10; ++n) ComboBox_freq_pos_div_out->Items->Add(std::to_wstring(1u << n));
  // Refilling the list lost the selection, so it is taken from the image again; a language change
  // therefore keeps the divider shown.
  const uint16_t div = ImageU16(F_::kEncoderOutputDivider.offset);
  ComboBox_freq_pos_div_out->ItemIndex = div < 10 ? div : -1;
  ShowParamCaption(Field<uint16_t>(F_::kEncoderOutputDivider), Panel_freq_pos_div_out, Tx(kDivisor), nullptr,
                   ViewIndex);
}

void TVC1Frame_output::StatePage(uint16_t rights) {
  for (int n = 0; n < kOutputs; ++n)
    ApplyEditRightsPair(Field<uint16_t>(*kCode[n]), ComboBox_outset[n], Panel_outset[n], rights);
  ApplyEditRightsPair(Field<uint16_t>(F_::kEncoderOutputDivider), ComboBox_freq_pos_div_out, Panel_freq_pos_div_out,
                      rights);
}

void TVC1Frame_output::PageRefresh(const PageRefreshGate& gate) {
  if (!gate.params || Unit()->RefreshHeld()) return;
  uint16_t v = 0;
  // The combo is touched only when the polled code differs from the image, so an unchanged value
  // does not disturb a combo in use.
  for (int n = 0; n < kOutputs; ++n)
    if (ReadBackU16(CodeOffset(n), v) && v != ImageU16(CodeOffset(n))) {
      SetImageU16(CodeOffset(n), v);
      ComboBox_outset[n]->ItemIndex = v < ComboBox_outset[n]->Items->Count() ? v : -1;
    }
  // A field without a read-back gives null and its editor is left as it is.
  for (const auto& e : Editors())
    if (const void* rb = ReadBack(e->FieldAddress())) e->SyncValue(rb);
  const uint32_t div = F_::kEncoderOutputDivider.offset;
  if (ReadBackU16(div, v) && v != ImageU16(div)) {
    SetImageU16(div, v);
    ComboBox_freq_pos_div_out->ItemIndex = v < 10 ? v : -1;
  }
}

PageWatchList* TVC1Frame_output::PolledList() {
  const int tab = PageControl_output->ActivePageIndex;
  // An index outside 0..3, such as -1 for no active tab, yields no list to poll.
  return tab >= 0 && tab < 4 ? kTabLists[tab] : nullptr;
}

// Resolves the lists of the hidden tabs too, so that a later tab change finds its list ready.
void TVC1Frame_output::ResolveLists() {
  for (Vc1WatchList* l : kTabLists) l->Resolve();
}

// Brings up the tab with the parameters of the chosen function. The same code can mean different
// things per output: code 5 opens the frequency tab for Out 1 but changes nothing for Out 2, and
// code 1 on Out 0 opens the encoder divider tab.
void TVC1Frame_output::ShowTabOf(int output, uint16_t code) {
  int tab = -1;
  if (output == 0 && code == 1) tab = 3;
  if (output > 0 && code == 2) tab = 0;
  if (output > 0 && code == 4) tab = 1;
  if (output == 1 && code == 5) tab = 2;
  if (tab >= 0) PageControl_output->ActivePageIndex = tab;
}

void TVC1Frame_output::ComboBox_outsetChange(int output) {
  // Changes that arrive while the page is not ready are ignored, so they neither alter the image
  // nor reach the drive.
  if (!Ready()) return;
  const int i = ComboBox_outset[output]->ItemIndex;
  if (i < 0) return;
  SetImageU16(CodeOffset(output), static_cast<uint16_t>(i));
  // Called after the image write, so a listener that reads the image finds the new code. The hook
  // is optional and may be unset.
  if (g_Vc1PageFrame.OutputFunctionsChanged) g_Vc1PageFrame.OutputFunctionsChanged();
  ShowTabOf(output, static_cast<uint16_t>(i));
  SendIfLive(CodeOffset(output));
}

void TVC1Frame_output::ComboBox_freq_pos_div_outChange(TObject*) {
  if (!Ready()) return;
  const int i = ComboBox_freq_pos_div_out->ItemIndex;
  if (i < 0) return;
  // Stores the index, not the number shown: choosing 8 writes 3.
  SetImageU16(F_::kEncoderOutputDivider.offset, static_cast<uint16_t>(i));
  SendIfLive(F_::kEncoderOutputDivider.offset);
}

void TVC1Frame_output::TabSheetShow(TObject* sheet) {
  // Picks the editors by the parent of their host panel, which works because FieldRow places the
  // panels directly on the tab sheet.
  for (const auto& e : Editors())
    if (e->Host()->GetParent() == sheet) e->ShowValue();
}

namespace VC1Frm_output {
// The index is not checked here; the caller must pass 0 to 3.
PageWatchList& TabList(int tab) { return *kTabLists[tab]; }
}  // namespace VC1Frm_output

VC1_PAGE_CALLBACKS(VC1Frm_output, g_unit)

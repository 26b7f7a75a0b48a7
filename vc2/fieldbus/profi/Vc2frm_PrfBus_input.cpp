/*
 * Builds the inputs page from nested panels, binds the editable rows in CreateEditors and lets
 * Layout stack the lower rows according to the drive model. One watch list feeds the setting words
 * and the live values; whether it leaves out its entry 0, the input word, is passed to InputWord
 * at load and at each refresh. The output-2 bit also acts outside the page: a change seen by a
 * refresh, or made by the user in view 0, lays out the remote toolbars again. out2_ keeps the last
 * bit seen, so that one change does not cause two layouts.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_input.h"

#include "core/DevCaption.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "vc2/main/Vc2PageFrame.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/pages/control/Vc2CtrlWordPage.h"

#include "core/texts/DriveControlTexts.h"

namespace {

using namespace Vc2Fields;

const LangText4 kTxtNullOff = drivetext::kNullOff;
const LangText4 kTxtPositionOnInput = {
    {L"Posizione su Input", L"Position on Input", L"Position sur entrée", L"输入定位"}};
// In combo order: the first text stands for a clear option bit, the second for a set one.
const LangText4 kTxtOut2Items[2] = {
    {{L"Analog2-In. Digit7", L"Analog2-In. Digit7", L"Analog2-In. Digit7", L"Analog2-In. Digit7"}},
    {{L"Output2", L"Output2", L"Output2", L"Output2"}}};

// Offset of word 7892 in the image; the editors, the captions and the edit rights all address the
// word through it.
constexpr uint32_t kInputs = kSettingInputs_7892.offset;
constexpr int kRowHeight = kInputRowHeight;
constexpr int kWidth = 520;

// The digital input word has to stay first: LoadPage and PageRefresh ask for it as LeftOut(0).
Vc2WatchList g_list{PageLive(kDigitalInput_Live760), PageImg(kSettingInputs_7892), PageImg(kSettingFlags2),
                    PageLive(kADC116bits),           PageLive(kADC212bits),        PageLive(kADC312bits)};
PageUnit g_unit{"Vc2frm_PrfBus_input", MakePageFrame<TVC2Frame_PrfBus_input>, {&g_list}, {/*textsBeforeLoad=*/true}};

// Address of a live field in the shared live block, which does not depend on the view, unlike
// Image().
uint8_t* LiveBytes(const DictLiveField& f) { return _VC2.Live.Bytes + f.offset; }

}  // namespace

TVC2Frame_PrfBus_input::TVC2Frame_PrfBus_input(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, kWidth + 24, 420, kVc2PageLine) {
  GroupBox_input_digitali = NewTitleGroup(Panel_frm, 16);
  Panel_Inx = InputRowPanel(this, GroupBox_input_digitali, 8, 24, kWidth, 8 * kRowHeight + 5);
  for (int k = 0; k < 8; ++k) {
    // The rows are children of Panel_Inx, so their tops count from that panel: row k starts at k *
    // kRowHeight.
    Panel_In[k] = InputRowPanel(this, Panel_Inx, 0, k * kRowHeight, kWidth, kRowHeight);
    Panel_In[k]->Caption = L"I." + std::to_wstring(k);
  }
  // The text starts at 40 to leave room for the "I.k" caption of the row. I.1 and I.2 get no text
  // panel here, as MakeLimitRows fills their rows.
  auto text = [this](int k) { return InputRowPanel(this, Panel_In[k], 40, 0, 300, kRowHeight); };
  Panel_input_0 = text(0);
  Panel_input_3 = text(3);
  Panel_input_4 = text(4);
  Panel_input_5 = text(5);
  Panel_input_6 = text(6);
  Panel_input_7 = text(7);
  MakeLimitRows(*this, Panel_In, 1, 2, 6, 200, 290, 150);
  // I.6 also carries a level combo. Starting at 40, the narrowed text ends at 280, short of the
  // 290 passed to MakeLimitRows; with the default width of 300 it would reach 340.
  Panel_input_6->Width = 240;
  // The output-2, converter and input word rows get their final tops only in Layout, which
  // LoadPage runs.
  MakeOut2Row(*this, GroupBox_input_digitali, 0, kWidth, 290, 150);
  MakeAdcRow(this, GroupBox_input_digitali, kWidth);
  Panel_digital_inputs_str =
      NewInputValueRow(this, GroupBox_input_digitali, 8, 0, kWidth, 100, Panel_digital_inputs_dat);
  // NewInputValueRow sets Panel_digital_inputs_dat through its last argument, so this assignment
  // must follow it, and it must precede the first InputWord.Load.
  InputWord.Panel = Panel_digital_inputs_dat;
}

void TVC2Frame_PrfBus_input::CreateEditors() {
  // Bits 0..4 of 7892 only: each control replaces its bit, and only its
  // bit follows the drive (bit 5 belongs to the control options page).
  AddControl(std::make_unique<Vc2OnOffCheck>(this, CheckBox_fine_corsa_CW_enable, Panel_fine_corsa_CW_enable_on_off,
                                             kInputs, 0, Panel_par_inset_fine_corsa_CW));
  // Bits 0 and 1 enable the switches on I.1 and I.2; bits 2, 3 and 4 hold the active levels of
  // I.1, I.2 and I.6. For example, 0x05 means I.1 enabled and active high, with I.2 disabled.
  const PageComboItems levels{&kTxtActiveLow, &kTxtActiveHigh};
  AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_fine_corsa_CW_volt, kInputs, 1u << 2, levels, nullptr,
                                             nullptr, Panel_fine_corsa_CW_volt));
  AddControl(std::make_unique<Vc2OnOffCheck>(this, CheckBox_fine_corsa_CCW_enable, Panel_fine_corsa_CCW_enable_on_off,
                                             kInputs, 1, Panel_par_inset_fine_corsa_CCW));
  AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_fine_corsa_CCW_volt, kInputs, 1u << 3, levels, nullptr,
                                             nullptr, Panel_fine_corsa_CCW_volt));
  AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_fine_corsa_home_volt, kInputs, 1u << 4, levels, nullptr,
                                             Panel_par_inset_fine_corsa_home, Panel_fine_corsa_home_volt));
  auto* out2 = AddControl(
      std::make_unique<PageBitsCombo>(this, ComboBox_set_bsk_out2_analog2, kSettingFlags2.offset, 1u << kVc2Out2Bit,
                                      PageComboItems{&kTxtOut2Items[0], &kTxtOut2Items[1]}, nullptr,
                                      Panel_var_flg_set_bsk_out2_analog2, Panel_set_bsk_out2_analog2));
  // Recording the bit here keeps the next PageRefresh from taking the user's own change for a new
  // one and laying out the toolbars a second time.
  out2->OnUserChange = [this] {
    out2_ = PageBit(ImageU16(kSettingFlags2.offset), kVc2Out2Bit);
    if (ViewIndex == 0) vc2frame::LayoutRemoteToolbars();
  };
  AddLiveDisplay(Panel_adc_dat[0], PageLive(kADC116bits), PageShow::Signed, 1, 0, true);
  AddLiveDisplay(Panel_adc_dat[1], PageLive(kADC212bits), PageShow::Signed, 1, 0, true);
  AddLiveDisplay(Panel_adc_dat[2], PageLive(kADC312bits), PageShow::Signed, 1, 0, true);
}

void TVC2Frame_PrfBus_input::Layout() {
  // Models 2 and 3 have no output 2; model 0 neither. Model 1 shows the
  // option row between the inputs and the converters.
  const unsigned model = Vc2DriveModel();
  Panel_set_bsk_out2_analog2->Visible = model == 1;
  Vc2LayoutAdcRow(Panel_adc_str, true, kWidth, kRowHeight);
  // top carries the next free position down the group box. With h as the row height, Panel_Inx
  // ends at 8h + 29, so the first row goes to 8h + 33. On model 1 that is the option row, which
  // pushes the converters to 9h + 35 and the input word to 10h + 37; on the other models these two
  // move up by h + 2.
  int top = Panel_Inx->GetTop() + Panel_Inx->GetHeight() + 4;
  if (model == 1) {
    Panel_set_bsk_out2_analog2->Top = top;
    top += kRowHeight + 2;
  }
  Panel_adcx->Top = top;
  top += kRowHeight + 2;
  Panel_digital_inputs_str->Top = top;
  // top now is the top of the last row within the group box, so the box's own offset, one row
  // height and a margin of 16 complete the frame height.
  Panel_frm->Height = GroupBox_input_digitali->GetTop() + top + kRowHeight + 16;
}

void TVC2Frame_PrfBus_input::TextsPage() {
  const uint8_t v = ViewIndex;
  uint8_t* img = Image();
  GroupBox_input_digitali->Caption = Tx(kTxtDigitalInputs);
  for (TPanel* p : {Panel_input_0, Panel_input_3, Panel_input_4, Panel_input_5}) p->Caption = Tx(kTxtNullOff);
  const LangText4& name = DictNames(kSettingInputs_7892);
  Vc2CtrlCaption(img + kInputs, name, Tx(kVc2TxtLimitCW), CheckBox_fine_corsa_CW_enable, v);
  Vc2CtrlCaption(img + kInputs, name, Tx(kVc2TxtLimitCCW), CheckBox_fine_corsa_CCW_enable, v);
  Vc2CtrlCaption(img + kInputs, name, Tx(kVc2TxtMeasuring), Panel_input_6, v);
  Vc2CtrlCaption(img + kInputs, name, Tx(kTxtPositionOnInput), Panel_input_7, v);
  Panel_fine_corsa_CW_volt->Hint = Vc2LevelHint(img + kInputs, L" I.1", v);
  Panel_fine_corsa_CCW_volt->Hint = Vc2LevelHint(img + kInputs, L" I.2", v);
  Panel_fine_corsa_home_volt->Hint = Vc2LevelHint(img + kInputs, L" I.6", v);
  Vc2CtrlCaption(img + kSettingFlags2.offset, DictNames(kSettingFlags2), Tx(kVc2TxtOut2Option),
                 Panel_set_bsk_out2_analog2, v);
  // The converters and the input word take their captions by their address in the live block,
  // whereas the settings above use the image of the view.
  const DictLiveField adcs[3] = {kADC116bits, kADC212bits, kADC312bits};
  for (int j = 0; j < 3; ++j) Vc2CtrlCaption(LiveBytes(adcs[j]), DictNames(adcs[j]), kAdcNames[j], Panel_adc_str[j], v);
  Vc2CtrlLabel(LiveBytes(kDigitalInput_Live760), DictNames(kDigitalInput_Live760), Panel_digital_inputs_str, v);
}

void TVC2Frame_PrfBus_input::LoadPage() {
  Layout();
  InputWord.Load(*this, !g_list.LeftOut(0));
  // Takes the present bit as already shown, so that the first refresh does not count it as a
  // change.
  out2_ = PageBit(ImageU16(kSettingFlags2.offset), kVc2Out2Bit);
}

void TVC2Frame_PrfBus_input::StatePage(uint16_t rights) {
  // The bound controls take the rights of 7892 and 1466 themselves; the
  // panel of I.4 follows the word's rights although it holds no control.
  ApplyEditRightsCtl(Image() + kInputs, Panel_input_4, rights);
}

void TVC2Frame_PrfBus_input::PageRefresh(const PageRefreshGate& gate) {
  InputWord.Refresh(*this, gate, !g_list.LeftOut(0));
  TPageFrame::PageRefresh(gate);
  // Compared after the base class refresh, so that a bit which that call brings into the image is
  // noticed in the same pass.
  const bool out2 = PageBit(ImageU16(kSettingFlags2.offset), kVc2Out2Bit);
  if (out2 == out2_) return;
  out2_ = out2;
  vc2frame::LayoutRemoteToolbars();
}

namespace Vc2frm_PrfBus_input {
PageWatchList& List() { return g_list; }
}  // namespace Vc2frm_PrfBus_input

PAGE_UNIT_CALLBACKS(Vc2frm_PrfBus_input, g_unit)

/*
 * Builds and fills the parts several inputs pages have in common: texts, panel rows, combos and
 * the panel of the digital input word. The Make functions create the controls and store them in
 * the structs' members, mostly at provisional positions, so they run before anything that lays
 * out, loads or refreshes those members. User choices go from a combo into the page's image and,
 * in view 0, on to the drive. Read-backs take the opposite path, and touch the controls only when
 * the value differs from the image.
 */
#include "vc2/pages/io/Vc2InputPageParts.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/DevCaption.h"
#include "core/Globvar.h"
#include "pages/PageBlocks.h"
#include "vc2/main/Vc2PageFrame.h"
#include "vc2/main/logic/Vc2InputRules.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/main/logic/Vc2WordBits.h"
#include "vc2/pages/control/Vc2CtrlWordPage.h"

#include "core/texts/DriveControlTexts.h"
#include "pages/ParameterTexts.h"

// The texts stand in the order Italian, English, French, Chinese. The header's extern declarations
// give these const objects external linkage; without them each would be private to this unit.
const LangText4 kVc2TxtOut2Option = {{L"Imposta Out2/(Analog2-In. Digit7)", L"Setting Out2/(Analog2-In. Digit7)",
                                      L"Réglage Out2/(Analog2-In. Digit7)", L"设置 Out2/(Analog2-In. Digit7)"}};
// The position is the bit value: item 0 stands for a clear option bit, item 1 for a set one, so
// the order must not change.
const wchar_t* const kVc2Out2Items[2] = {L"Analog2-In. Digit7", L"Output2"};
const LangText4 kVc2TxtMeasuring = drivetext::kMeasuringPosition;
const LangText4 kVc2TxtMeasuringMode = {
    {L"Modo misura posizione", L"Measuring position mode", L"Mode mesure de position", L"位置测量模式"}};
const LangText4 kVc2TxtContinuous = paramtext::kContinuos;
const LangText4 kVc2TxtOneShot = paramtext::kOneShot;
const LangText4 kVc2TxtLimitCW = {{L"Fine Corsa CW", L"Limit Switch CW", L"Fin de course CW", L"正向限位开关"}};
const LangText4 kVc2TxtLimitCCW = {{L"Fine Corsa CCW", L"Limit Switch CCW", L"Fin de course CCW", L"反向限位开关"}};
const LangText4 kVc2TxtPolarity = {{L"Polarità", L"Polarity", L"Polarité", L"极性"}};
const LangText4 kVc2TxtAddress = drivetext::kAddress;

namespace {

// Indexed directly by the positioning management word, so the order is fixed and the size must
// match the bound tested in Vc2ControlModeText.
const LangText4 kPosModes[5] = {
    {{L"Quota singola", L"Single position", L"Position unique", L"单一位置"}},
    {{L"Quota analogica", L"Analog position", L"Position analogique", L"模拟位置"}},
    {{L"Pos-Tab input-selezione", L"Pos-Tab input-selection", L"Pos-Tab entrée-sélection", L"位置表 输入选择"}},
    {{L"Pos-Tab ciclica", L"Pos-Tab cyclic", L"Pos-Tab cyclique", L"位置表 循环"}},
    {{L"Pos-Tab input-start", L"Pos-Tab input-start", L"Pos-Tab entrée-start", L"位置表 输入启动"}}};
const LangText4 kTabSpeed = {{L"Tab-Vel", L"Tab-Speed", L"Tab-Vit", L"速度表"}};

}  // namespace

UnicodeString Vc2ControlTypeName(uint16_t type) {
  return type < kDriveControlTypeCount ? UnicodeString(DriveControlTypeName(type)) : L"";
}

// With type 3, a management word of 2 gives "Pos-Tab input-selection", while 5 passes the bound
// test and falls through to the placeholder. A null image gives the placeholder too.
UnicodeString Vc2ControlModeText(const uint8_t* image, uint16_t type) {
  if (!image) return kPageNoValue;
  if (type == 3) {
    const uint16_t m = ImgU16(image, kVc2OffPosManagement);
    if (m < 5) return Tx(kPosModes[m]);
  } else if (type == 0 && ImgU16(image, kVc2OffSpeedRefType) == 3) {
    return Tx(kTabSpeed);
  }
  return kPageNoValue;
}

// Two rows 24 high stacked from 10 land at 10 and 36, and 62 is returned, ready to be the next
// call's `top`. Visibility is not looked at, so a hidden control still takes its space; leave it
// out of the list to close the gap.
int Vc2StackRows(std::initializer_list<TControl*> rows, int top) {
  for (TControl* r : rows) {
    r->Top = top;
    top += r->GetHeight() + 2;
  }
  return top;
}

// All three converter panels are registered whatever the drive model, so adc[2] must exist even
// where Vc2LayoutAdcRow hides it.
void Vc2AddInputLiveDisplays(TPageFrame& frame, TPanel* initial, TPanel* final, TPanel* delta,
                             TPanel* const adc[3], TPanel* speed) {
  using namespace Vc2Fields;
  frame.AddLiveDisplay(initial, PageLive(kInitialPosition), PageShow::Signed, 1, 0, true);
  frame.AddLiveDisplay(final, PageLive(kFinalPosition), PageShow::Signed, 1, 0, true);
  frame.AddLiveDisplay(delta, PageLive(kDeltaPosition), PageShow::Signed, 1, 0, true);
  frame.AddLiveDisplay(adc[0], PageLive(kADC116bits), PageShow::Signed, 1, 0, true);
  frame.AddLiveDisplay(adc[1], PageLive(kADC212bits), PageShow::Signed, 1, 0, true);
  frame.AddLiveDisplay(adc[2], PageLive(kADC312bits), PageShow::Signed, 1, 0, true);
  frame.AddLiveDisplay(speed, PageLive(kInputSpeedMeasured), PageShow::Scaled, 100, 2, true);
}

void Vc2LayoutAdcRow(TPanel* const adc[3], bool withAdc3, int width, int height) {
  adc[2]->Visible = withAdc3;
  if (withAdc3) {
    // The last column takes what the division drops: a width of 500 gives columns at 0 and 166,
    // each 164 wide, and a third at 332 that is 168 wide.
    const int third = width / 3;
    adc[0]->SetBounds(0, 0, third - 2, height);
    adc[1]->SetBounds(third, 0, third - 2, height);
    adc[2]->SetBounds(2 * third, 0, width - 2 * third, height);
  } else {
    const int half = width / 2;
    adc[0]->SetBounds(0, 0, half - 2, height);
    adc[1]->SetBounds(half, 0, width - half, height);
  }
}

void Vc2FillOut2Combo(TComboBox* combo, uint16_t settingFlags2) {
  // Clearing first lets the page fill the combo again without doubling the items.
  combo->Items->Clear();
  combo->Items->Add(kVc2Out2Items[0]);
  combo->Items->Add(kVc2Out2Items[1]);
  combo->ItemIndex = PageBit(settingFlags2, 6) ? 1 : 0;
}

void Vc2Out2Row::MakeOut2Row(TPageFrame& frame, TWinControl* parent, int top, int width, int comboLeft,
                             int comboWidth) {
  Panel_set_bsk_out2_analog2 = InputRowPanel(&frame, parent, 8, top, width, kInputRowHeight);
  ComboBox_set_bsk_out2_analog2 = InputCombo(&frame, Panel_set_bsk_out2_analog2, comboLeft, comboWidth);
  Panel_var_flg_set_bsk_out2_analog2 = frame.NewFlagPanel(Panel_set_bsk_out2_analog2, 60);
}

// Does nothing while the page is not ready or when no item is selected (index -1). The image is
// updated before `shown` runs, so the callback already sees the new choice, and it runs in both
// views.
void Vc2Out2Row::Out2Chosen(TPageFrame& frame, const std::function<void()>& shown) {
  if (!frame.Ready() || ComboBox_set_bsk_out2_analog2->ItemIndex < 0) return;
  const uint32_t flags = Vc2Fields::kSettingFlags2.offset;
  // Only the option bit changes: flags of 0001h with item 1 chosen become 0041h, and the other
  // settings in the word survive.
  frame.SetImageU16(flags, PageWithBit(frame.ImageU16(flags), kVc2Out2Bit,
                                      (ComboBox_set_bsk_out2_analog2->ItemIndex & 1) != 0));
  Panel_var_flg_set_bsk_out2_analog2->Caption = PageHexWord(frame.ImageU16(flags));
  if (shown) shown();
  if (frame.ViewIndex != 0) return;
  frame.SendIfLive(flags);
  vc2frame::LayoutRemoteToolbars();
}

bool Vc2Out2Row::ReadBackOut2(TPageFrame& frame) {
  const uint32_t flags = Vc2Fields::kSettingFlags2.offset;
  uint16_t v = 0;
  if (!frame.ReadBackU16(flags, v)) return false;
  const uint16_t mine = frame.ImageU16(flags);
  // Compares the option bit alone, so a difference elsewhere in the word is not reported. With
  // 0041h read back and 0003h in the image, the image becomes 0043h.
  if (PageBit(v, kVc2Out2Bit) == PageBit(mine, kVc2Out2Bit)) return false;
  frame.SetImageU16(flags, PageWithBit(mine, kVc2Out2Bit, PageBit(v, kVc2Out2Bit)));
  ComboBox_set_bsk_out2_analog2->ItemIndex = PageBit(v, kVc2Out2Bit) ? 1 : 0;
  Panel_var_flg_set_bsk_out2_analog2->Caption = PageHexWord(frame.ImageU16(flags));
  return true;
}

// The three value rows all start at left 0, on top of each other, until Vc2LayoutAdcRow spreads
// them.
void Vc2AdcRow::MakeAdcRow(TComponent* owner, TWinControl* parent, int width) {
  Panel_adcx = InputRowPanel(owner, parent, 8, 0, width, kInputRowHeight);
  for (int j = 0; j < 3; ++j)
    Panel_adc_str[j] = NewInputValueRow(owner, Panel_adcx, 0, 0, width / 3, 70, Panel_adc_dat[j]);
}

// Every row is made at top 0; the page has to stack them afterwards, for example with
// Vc2StackRows.
void Vc2InputLiveRows::MakeLiveRows(TComponent* owner, TWinControl* parent, int width) {
  MakeAdcRow(owner, parent, width);
  Panel_input_vel_mis_rpm_str = NewInputValueRow(owner, parent, 8, 0, width, 100, Panel_input_vel_mis_rpm_dat);
  Panel_digital_inputs_str = NewInputValueRow(owner, parent, 8, 0, width, 100, Panel_digital_inputs_dat);
}

void Vc2MeasureRows::MakeMeasureRows(TPageFrame& frame, TWinControl* parent, int width, int checkWidth,
                                     bool onOff) {
  const int h = kInputRowHeight;
  GroupBox_dati_misura_pos = new TGroupBox(&frame);
  GroupBox_dati_misura_pos->Parent = parent;
  // Five rows start 18 below the group's top, which leaves 6 pixels under the last one.
  GroupBox_dati_misura_pos->SetBounds(8, 0, width, 5 * h + 24);
  GroupBox_dati_misura_pos->Font->Name = L"Arial";
  GroupBox_dati_misura_pos->Font->Height = -13;
  Panel_inx_pos_mis_enable_row = InputRowPanel(&frame, GroupBox_dati_misura_pos, 6, 18, width - 12, h);
  CheckBox_inx_pos_mis_enable = new TCheckBox(&frame);
  CheckBox_inx_pos_mis_enable->Parent = Panel_inx_pos_mis_enable_row;
  CheckBox_inx_pos_mis_enable->SetBounds(0, 3, checkWidth, 20);
  if (onOff) Panel_inx_pos_mis_enable_on_off = InputRowPanel(&frame, Panel_inx_pos_mis_enable_row, 290, 0, 50, h);
  // The word's flag panels at their rows' ends, clear of the check box and
  // the caption.
  const int flagLeft = width - 12 - 60 - 2;
  Panel_inx_pos_mis_enable = frame.NewFlagPanel(Panel_inx_pos_mis_enable_row, 60);
  Panel_inx_pos_mis_enable->SetBounds(flagLeft, (h - 20) / 2, 60, 20);
  Panel_inx_pos_mis_mode = InputRowPanel(&frame, GroupBox_dati_misura_pos, 6, 18 + h, width - 12, h);
  ComboBox_inx_pos_mis_mode = InputCombo(&frame, Panel_inx_pos_mis_mode, 290, 150);
  Panel_inx_pos_mis_mode_dat = frame.NewFlagPanel(Panel_inx_pos_mis_mode, 60);
  Panel_inx_pos_mis_mode_dat->SetBounds(flagLeft, (h - 20) / 2, 60, 20);
  // Holds the addresses of the members, so the loop below can set both the caption panel and the
  // value panel of each row. The rows take slots 2 to 4, under the enable and mode rows.
  TPanel** rows[3][2] = {{&Panel_pos_cmp_mis1_str, &Panel_pos_cmp_mis1_dat},
                         {&Panel_pos_cmp_mis2_str, &Panel_pos_cmp_mis2_dat},
                         {&Panel_pos_delta_mis_str, &Panel_pos_delta_mis_dat}};
  for (int r = 0; r < 3; ++r)
    *rows[r][0] = NewInputValueRow(&frame, GroupBox_dati_misura_pos, 6, 18 + (2 + r) * h, width - 12, 120, *rows[r][1]);
}

// cw, ccw and home index `rows` unchecked, so each must name an existing row.
void Vc2LimitSwitchRows::MakeLimitRows(TPageFrame& frame, TPanel* const* rows, unsigned cw, unsigned ccw,
                                       unsigned home, int checkWidth, int levelLeft, int levelWidth) {
  const int h = kInputRowHeight;
  // The pointers are taken by reference, so the controls made here end up in the struct's members.
  auto level = [&](TPanel* row, TPanel*& host, TComboBox*& combo, TPanel*& flag) {
    host = InputRowPanel(&frame, row, levelLeft, 0, levelWidth, h);
    combo = InputCombo(&frame, host, 0, levelWidth - 4);
    flag = frame.NewFlagPanel(row, 60);
  };
  auto limit = [&](TPanel* row, TCheckBox*& box, TPanel*& onOff, TPanel*& host, TComboBox*& combo, TPanel*& flag) {
    box = new TCheckBox(&frame);
    box->Parent = row;
    box->SetBounds(40, 3, checkWidth, 20);
    // With a check box 150 wide this panel covers 194 to 234, so levelLeft must be at least
    // checkWidth + 84 to stay clear of it.
    onOff = InputRowPanel(&frame, row, 40 + checkWidth + 4, 0, 40, h);
    level(row, host, combo, flag);
  };
  limit(rows[cw], CheckBox_fine_corsa_CW_enable, Panel_fine_corsa_CW_enable_on_off, Panel_fine_corsa_CW_volt,
        ComboBox_fine_corsa_CW_volt, Panel_par_inset_fine_corsa_CW);
  limit(rows[ccw], CheckBox_fine_corsa_CCW_enable, Panel_fine_corsa_CCW_enable_on_off, Panel_fine_corsa_CCW_volt,
        ComboBox_fine_corsa_CCW_volt, Panel_par_inset_fine_corsa_CCW);
  level(rows[home], Panel_fine_corsa_home_volt, ComboBox_fine_corsa_home_volt, Panel_par_inset_fine_corsa_home);
}

// No space is put between the caption and `input`, so the caller's text has to bring its own.
std::wstring Vc2LevelHint(const uint8_t* field, const wchar_t* input, uint8_t view) {
  std::wstring hint = std::wstring(Tx(kVc2TxtPolarity)) + input;
  if (Vc2FieldOnBus(field, view))
    hint += std::wstring(L" - ") + Tx(kVc2TxtAddress) + L": " + DevBusAddressTextNamed(field, view, L"");
  return hint;
}

// The whole word is taken over, including bits at or above `count`. Bit k belongs to combo k:
// 0005h selects item 1 in combos 0 and 2 and item 0 in the others. Combos that already agree are
// left alone.
void Vc2ReadBackBusLevels(TPageFrame& frame, TComboBox* const* levelCombos, unsigned count) {
  const uint32_t levels = Vc2Fields::kBusInputPolarity.offset;
  uint16_t v = 0;
  if (!frame.ReadBackU16(levels, v) || v == frame.ImageU16(levels)) return;
  frame.SetImageU16(levels, v);
  for (unsigned k = 0; k < count; ++k) {
    const int bit = PageBit(v, k) ? 1 : 0;
    if (levelCombos[k]->ItemIndex != bit) levelCombos[k]->ItemIndex = bit;
  }
}

uint16_t Vc2StatusInputWord() {
  std::lock_guard<std::mutex> lock(_VC2.ImageLock);
  // The low byte comes first: A5h followed by 01h gives 01A5h. Holding the lock across both reads
  // keeps the two bytes from different replies from being mixed.
  return static_cast<uint16_t>(_VC2.Status.Bytes24[2] | (_VC2.Status.Bytes24[3] << 8));
}

namespace {

// Takes the word from the live record, or from the read-back of that same field. A read-back is
// also copied into the live record, so later direct reads find it. Returns false, with `word`
// untouched, when there is no read-back.
bool LiveInputWord(const TPageFrame& frame, bool fromReadBack, uint16_t& word) {
  uint8_t* shown = _VC2.Live.Bytes + Vc2Fields::kDigitalInput_Live760.offset;
  const void* src = fromReadBack ? frame.ReadBack(shown) : shown;
  if (!src) return false;
  std::memcpy(&word, src, 2);
  if (fromReadBack) std::memcpy(shown, src, 2);
  return true;
}

}  // namespace

void Vc2InputWordPanel::Show(uint16_t word) {
  // word_ starts at 0, so without shown_ a first word of 0 would look unchanged and never be
  // written.
  if (shown_ && word == word_) return;
  word_ = word;
  shown_ = true;
  Panel->Caption = PageHexWord(word);
}

void Vc2InputWordPanel::Load(const TPageFrame& frame, bool readByList) {
  // Forces Show to write the caption even if the word equals the one shown before the load.
  shown_ = false;
  if (frame.ViewIndex != 0) {
    Panel->Caption = kPageNoValue;
    return;
  }
  uint16_t word = 0;
  if (readByList) {
    // The result can be ignored, because a direct read of the live record cannot fail.
    LiveInputWord(frame, false, word);
  } else {
    word = Vc2StatusInputWord();
  }
  Show(word);
}

void Vc2InputWordPanel::Refresh(const TPageFrame& frame, const PageRefreshGate& gate, bool readByList) {
  if (frame.ViewIndex != 0) return;
  if (!gate.linkNormal) {
    // The placeholder is written once, on the first tick without normal communication. Clearing
    // shown_ then makes the first good tick write the word again, even if it has not changed.
    if (shown_) Panel->Caption = kPageNoValue;
    shown_ = false;
    return;
  }
  uint16_t word = 0;
  if (readByList) {
    // A tick without a read-back keeps the last caption instead of falling back to the
    // placeholder.
    if (!LiveInputWord(frame, true, word)) return;
  } else {
    word = Vc2StatusInputWord();
  }
  Show(word);
}

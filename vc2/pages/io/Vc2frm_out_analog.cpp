/*
 * Shows and edits two analog outputs, with one group of controls per output and the same index k
 * for both outputs throughout. User edits go from a control into the image word and are then
 * offered to the drive through SendIfLive; PageRefresh carries read-backs the other way, into the
 * image and the controls. LoadPage fills the controls and lays out the groups, and in view 0 it
 * also sets flag1Copy_ and shown_, against which PageRefresh later detects changes. The edit
 * handlers do nothing until Ready() holds.
 */
#include "vc2/pages/io/Vc2frm_out_analog.h"

#include <cstring>
#include <string>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/GroupRowsLayout.h"
#include "pages/PageBlocks.h"
#include "pages/PageTexts.h"

namespace {

using namespace GroupRowsLayout;

constexpr int kFrameWidth = 470;
constexpr int kGroupWidth = GroupWidth(kFrameWidth);
constexpr int kRowWidth = RowWidth(kFrameWidth);
constexpr int kRadioHeight = 100;
// Drive flag1: the signal of output 1 in bits 12..13, of output 2 in 14..15.
constexpr unsigned kSignalShift[2] = {12, 14};
// Drive flag2: the source of output 1 in bit 2, of output 2 in bit 3.
constexpr unsigned kSourceBit[2] = {2, 3};

const DictImageField kBusValue[2] = {Vc2Fields::kBusAnalogOut1, Vc2Fields::kBusAnalogOut2};
const DictLiveField kLive[2] = {Vc2Fields::kAnalogOut1, Vc2Fields::kAnalogOut2};

// The four texts stand in the order Italian, English, French, Chinese; a new table has to keep
// that order.
const LangText4 kDriveSetting = {{L"Impostazione drive", L"Drive setting", L"Réglage variateur", L"驱动器设置"}};
const LangText4 kConfiguration = {
    {L"Configurazione analogica", L"Configuration analog", L"Configuration analogique", L"模拟量配置"}};

Vc2WatchList g_watch{PageImg(Vc2Fields::kDriveFlag1),    PageImg(Vc2Fields::kDriveFlag2),
                     PageImg(Vc2Fields::kBusAnalogOut1), PageImg(Vc2Fields::kBusAnalogOut2),
                     PageLive(Vc2Fields::kAnalogOut1),   PageLive(Vc2Fields::kAnalogOut2)};

PageUnit g_unit{"Vc2frm_out_analog", MakePageFrame<TVC2Frame_out_analog>, {&g_watch}};

// The live area is a plain byte array, so the value is copied out with memcpy rather than read
// through a cast pointer, which would depend on alignment.
int16_t LiveI16(const DictLiveField& f) {
  int16_t v;
  std::memcpy(&v, _VC2.Live.Bytes + f.offset, 2);
  return v;
}

// The index is zero-based. With word 0x9000 the top four bits are 1001, so output 0 gives 1 (bits
// 13..12) and output 1 gives 2 (bits 15..14).
unsigned Signal(uint16_t word, int output) { return (word >> kSignalShift[output]) & 3u; }

// The values are not bold here.
TPanel* PlainPanel(TComponent* owner, TWinControl* parent, int left, int top, int width, int height, bool value) {
  TPanel* p = NewTextPanel(owner, parent, left, top, width, value, height);
  p->Font->Style = TFontStyles();
  return p;
}

}  // namespace

TVC2Frame_out_analog::TVC2Frame_out_analog(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, kFrameWidth, 400, kVc2PageLine) {
  for (int k = 0; k < 2; ++k) {
    TGroupBox* g = NewTitleGroup(Panel_frm, 15, alNone);
    // The top and height given here, like the zero tops of the radio group and value panels below,
    // are provisional: LayoutAnalogOuts replaces them at load.
    g->SetBounds(kGroupLeft, 8, kGroupWidth, 200);
    GroupBox_out_analog[k] = g;
    Panel_Bus_cfg_analog[k] = PlainPanel(this, g, kRowLeft, 20, kRowWidth, kRowHeight + 32, false);
    Panel_set_cfg_analog[k] = NewComboRow(Panel_Bus_cfg_analog[k], 0, kRowWidth, kRowHeight, 150, kFlagWidth,
                                          ComboBox_set_cfg_analog[k], Panel_flg_set_cfg_analog[k]);
    // k is captured by value, since the handler runs long after this loop has ended.
    ComboBox_set_cfg_analog[k]->OnChange = [this, k](TObject*) { ComboBox_set_cfg_analogChange(k); };
    FlowPanel_BusAnalogOut[k] = NewFieldPanel(Panel_Bus_cfg_analog[k], 30);
    FlowPanel_BusAnalogOut[k]->Align = alNone;
    FlowPanel_BusAnalogOut[k]->SetBounds(0, kRowHeight + 1, kRowWidth - 2, 30);
    RadioGroup_out_analog[k] = new TRadioGroup(this);
    RadioGroup_out_analog[k]->Parent = g;
    RadioGroup_out_analog[k]->SetBounds(kRowLeft, 0, kRowWidth, kRadioHeight);
    RadioGroup_out_analog[k]->OnClick = [this, k](TObject*) { RadioGroup_out_analogClick(k); };
    Panel_AnalogOut_str[k] = PlainPanel(this, g, kRowLeft, 0, kRowWidth - 100, 24, false);
    Panel_AnalogOut_dat[k] = PlainPanel(this, g, kRowLeft + kRowWidth - 90, 0, 88, 22, true);
  }
}

void TVC2Frame_out_analog::CreateEditors() {
  for (int k = 0; k < 2; ++k) AddEditor<int16_t>(FlowPanel_BusAnalogOut[k], kBusValue[k], 70);
}

void TVC2Frame_out_analog::ShowSourceWord() {
  // Both source bits live in one word, so both rows show the same hex text and a change to either
  // output has to renew both.
  const UnicodeString hex = PageHexWord(ImageU16(Vc2Fields::kDriveFlag2.offset));
  for (TPanel* p : Panel_flg_set_cfg_analog) p->Caption = hex;
}

// Stacks the parts of each group downwards and then the groups themselves. Without the bus panel
// the radio group sits at 20 and ends at 120, the value line starts at 120, and the group is 120 +
// 24 + 10 = 154 high. The second group then starts at 8 + 154 + 4 = 166, the panel is 166 + 154 +
// 15 = 335 high and the frame 336.
void TVC2Frame_out_analog::LayoutAnalogOuts() {
  const bool bus = ViewControlSource() != kBusIo;
  int groupTop = 8;
  for (int k = 0; k < 2; ++k) {
    Panel_Bus_cfg_analog[k]->Visible = bus;
    int top = 20;
    if (bus) top = Panel_Bus_cfg_analog[k]->GetTop() + Panel_Bus_cfg_analog[k]->GetHeight();
    RadioGroup_out_analog[k]->Top = top;
    top += RadioGroup_out_analog[k]->GetHeight();
    Panel_AnalogOut_str[k]->Top = top;
    Panel_AnalogOut_dat[k]->Top = top + 1;
    GroupBox_out_analog[k]->Height = top + Panel_AnalogOut_str[k]->GetHeight() + 10;
    GroupBox_out_analog[k]->Top = groupTop;
    groupTop += GroupBox_out_analog[k]->GetHeight() + 4;
  }
  Panel_frm->Height = GroupBox_out_analog[1]->GetTop() + GroupBox_out_analog[1]->GetHeight() + 15;
  Height = Panel_frm->GetHeight() + 1;
}

// The two-bit signal code is itself the radio item index, so the items must be in code order. A
// set source bit selects combo item 1.
void TVC2Frame_out_analog::ShowCodes() {
  const uint16_t w1 = ImageU16(Vc2Fields::kDriveFlag1.offset);
  const uint16_t w2 = ImageU16(Vc2Fields::kDriveFlag2.offset);
  for (int k = 0; k < 2; ++k) {
    RadioGroup_out_analog[k]->ItemIndex = static_cast<int>(Signal(w1, k));
    ComboBox_set_cfg_analog[k]->ItemIndex = PageBit(w2, kSourceBit[k]) ? 1 : 0;
  }
}

void TVC2Frame_out_analog::LoadPage() {
  ShowCodes();
  ShowSourceWord();
  LayoutAnalogOuts();
  // Views other than 0 show a placeholder for the live values and leave flag1Copy_ and shown_ as
  // they were.
  if (ViewIndex != 0) {
    for (TPanel* p : Panel_AnalogOut_dat) p->Caption = kPageNoValue;
    return;
  }
  for (int k = 0; k < 2; ++k) {
    // The value shown starts as the last one received.
    std::memcpy(_VC2.Live.Bytes + kLive[k].offset, _VC2.Live.Bytes + kLive[k].offset + 2, 2);
    // shown_ must match the caption, because PageRefresh skips a value equal to it.
    shown_[k] = LiveI16(kLive[k]);
    Panel_AnalogOut_dat[k]->Caption = std::to_wstring(shown_[k]);
  }
  // PageRefresh compares the read-back with this copy, not with the image. A click changes the
  // image alone, so a read-back that still carries the old signal does not undo the choice.
  flag1Copy_ = ImageU16(Vc2Fields::kDriveFlag1.offset);
}

void TVC2Frame_out_analog::TextsPage() {
  const void* flag2 = Field<uint16_t>(Vc2Fields::kDriveFlag2);
  for (int k = 0; k < 2; ++k) {
    GroupBox_out_analog[k]->Caption = Tx(kTxtAnalogOutGroup[k]);
    TRadioGroup* r = RadioGroup_out_analog[k];
    r->Caption = Tx(kDriveSetting);
    // Emptied first, so that a repeated call does not append the signals again.
    r->Items->Clear();
    for (const LangText4& s : kTxtAnalogSignals) r->Items->Add(Tx(s));
    FillCombo2(ComboBox_set_cfg_analog[k], kDriveSetting, kTxtOutputBusControl, 0);
    ShowParamCaption(flag2, Panel_set_cfg_analog[k],
                     (std::wstring(Tx(kConfiguration)) + L" " + std::to_wstring(k + 1)).c_str(), nullptr, ViewIndex);
    ShowParamLabel(_VC2.Live.Bytes + kLive[k].offset, Panel_AnalogOut_str[k], ViewIndex);
  }
  // The item lists were just rebuilt, so the selections are set again from the image; this has to
  // come last.
  ShowCodes();
}

void TVC2Frame_out_analog::StatePage(uint16_t rights) {
  const void* flag1 = Field<uint16_t>(Vc2Fields::kDriveFlag1);
  const void* flag2 = Field<uint16_t>(Vc2Fields::kDriveFlag2);
  for (int k = 0; k < 2; ++k) {
    ApplyEditRightsPair(flag2, ComboBox_set_cfg_analog[k], Panel_set_cfg_analog[k], rights);
    ApplyEditRightsEdit(flag1, RadioGroup_out_analog[k], rights);
  }
}

void TVC2Frame_out_analog::PageRefresh(const PageRefreshGate& gate) {
  TPageFrame::PageRefresh(gate);
  if (gate.params) {
    uint16_t fresh;
    if (ReadBackU16(Vc2Fields::kDriveFlag2.offset, fresh)) {
      for (int k = 0; k < 2; ++k) {
        // Read again in each pass, because the pass for the first output may have changed the
        // image word.
        const uint16_t w = ImageU16(Vc2Fields::kDriveFlag2.offset);
        if (PageBit(w, kSourceBit[k]) == PageBit(fresh, kSourceBit[k])) continue;
        // Takes over the one differing bit and keeps the rest of the image word, whose other bits
        // are not this page's to change.
        SetImageU16(Vc2Fields::kDriveFlag2.offset, PageWithBit(w, kSourceBit[k], PageBit(fresh, kSourceBit[k])));
        ComboBox_set_cfg_analog[k]->ItemIndex = PageBit(fresh, kSourceBit[k]) ? 1 : 0;
        ShowSourceWord();
      }
    }
    if (ReadBackU16(Vc2Fields::kDriveFlag1.offset, fresh)) {
      for (int k = 0; k < 2; ++k) {
        const unsigned code = Signal(fresh, k);
        if (code == Signal(flag1Copy_, k)) continue;
        // The mask is 0x3000 for k = 0 and 0xC000 for k = 1. With k = 0, an image of 0x10F0 and a
        // read-back of 0x2010, the image becomes 0x20F0: the signal goes from 1 to 2 and the low
        // bits stay.
        const uint16_t mask = static_cast<uint16_t>(3u << kSignalShift[k]);
        flag1Copy_ = static_cast<uint16_t>((flag1Copy_ & ~mask) | (fresh & mask));
        SetImageU16(Vc2Fields::kDriveFlag1.offset,
                    static_cast<uint16_t>((ImageU16(Vc2Fields::kDriveFlag1.offset) & ~mask) | (fresh & mask)));
        RadioGroup_out_analog[k]->ItemIndex = static_cast<int>(code);
      }
    }
  }
  if (!gate.linkNormal) return;
  for (int k = 0; k < 2; ++k) {
    uint8_t* shown = _VC2.Live.Bytes + kLive[k].offset;
    const void* rb = ReadBack(shown);
    // Without a read-back the old value stays on show.
    if (!rb) continue;
    int16_t v;
    std::memcpy(&v, rb, 2);
    if (v == shown_[k]) continue;
    shown_[k] = v;
    // The live slot is kept equal to the caption and to shown_.
    std::memcpy(shown, &v, 2);
    Panel_AnalogOut_dat[k]->Caption = std::to_wstring(v);
  }
}

void TVC2Frame_out_analog::ComboBox_set_cfg_analogChange(int output) {
  if (!Ready()) return;
  const int item = ComboBox_set_cfg_analog[output]->ItemIndex;
  // A negative index means that nothing is selected, so there is no bit value to store.
  if (item < 0) return;
  SetImageU16(Vc2Fields::kDriveFlag2.offset,
              PageWithBit(ImageU16(Vc2Fields::kDriveFlag2.offset), kSourceBit[output], item == 1));
  // Comes after the image is written, since the hex text is read from the image.
  ShowSourceWord();
  SendIfLive(Vc2Fields::kDriveFlag2.offset);
}

void TVC2Frame_out_analog::RadioGroup_out_analogClick(int output) {
  if (!Ready()) return;
  const int item = RadioGroup_out_analog[output]->ItemIndex;
  // A larger index would spill into neighbouring bits: 4 shifted by 12 sets bit 14, which belongs
  // to the other output.
  if (item < 0 || item > 3) return;
  const uint16_t mask = static_cast<uint16_t>(3u << kSignalShift[output]);
  const uint16_t w = ImageU16(Vc2Fields::kDriveFlag1.offset);
  // Replaces the two bits and keeps the others. Item 2 for output index 1 with a word of 0x5030
  // gives 0x1030 after masking and 0x9030 once 2 << 14 is added.
  SetImageU16(Vc2Fields::kDriveFlag1.offset,
              static_cast<uint16_t>((w & ~mask) | (static_cast<unsigned>(item) << kSignalShift[output])));
  // The whole word goes to the drive, the digital outputs' bits included.
  SendIfLive(Vc2Fields::kDriveFlag1.offset);
}

PAGE_UNIT_CALLBACKS(Vc2frm_out_analog, g_unit)

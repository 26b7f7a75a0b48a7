/*
 * Shows what drives each digital output, whether the bus has it, and the live output states. A
 * combo change is written to the parameter image, marks the I/O images and is then sent;
 * PageRefresh brings values read back into the same image and moves only the controls whose value
 * differs. Control of the outputs is one bit each in a shared word, so it is changed bit by bit on
 * the current image word. The states travel apart from this, from the live block to a text, with
 * shownStates_ as the value last shown.
 */
#include "afe/pages/Afefrm_output.h"

#include <cstring>
#include <string>

#include "afe/model/AfeOutputFunctions.h"
#include "afe/pages/AfePageHost.h"
#include "core/DevDict.h"
#include "core/LinkRecords.h"
#include "core/Settings.h"
#include "core/forms/ParamDisplay.h"
#include "pages/OutputRows.h"
#include "pages/PageBlocks.h"
#include "pages/PageTexts.h"

namespace {

using Fld = DictImageField;
using namespace OutputRowsLayout;

// Indexed by output number. Entry 0 is watched and captioned, but its code is neither edited nor
// refreshed here.
const Fld kCode[TAfeFrame_output::kOutputs] = {AfeFields::kSettingOut0, AfeFields::kSettingOut1,
                                               AfeFields::kSettingOut2, AfeFields::kSettingOut3,
                                               AfeFields::kSettingOut4, AfeFields::kSettingOut5,
                                               AfeFields::kSettingOut6};


// The live states must stay the first entry: PageRefresh asks for it by position with LeftOut(0).
AfeWatchList g_watch{AfeLive(AfeFields::kOutputs), AfeImg(AfeFields::kFlagsQRV), AfeImg(AfeFields::kOutputFlags),
                     AfeImg(kCode[0]),             AfeImg(kCode[1]),            AfeImg(kCode[2]),
                     AfeImg(kCode[3]),             AfeImg(kCode[4]),            AfeImg(kCode[5]),
                     AfeImg(kCode[6])};

AfePageUnit g_unit{"Afefrm_output", MakePageFrame<TAfeFrame_output>, {&g_watch}, {/*textsBeforeLoad=*/true}};

void MarkIoImages() {
  // The hook may be unset; then nothing is marked.
  if (AfePageHost().markIoImages) AfePageHost().markIoImages();
}

uint32_t FlagsOffset() { return AfeFields::kOutputFlags.offset; }

}  // namespace

TAfeFrame_output::TAfeFrame_output(TComponent* owner, uint8_t view) : TAfePageFrame(owner, view, kFrameWidth, 560) {
  NewOutputConfigRows(*this, *this, 160, 47, [this](int n) { ComboBox_config_outChange(n); });
  // The precharge output is never handed to the bus.
  Panel_config_out[0]->Visible = false;

  NewOutputSettingRows(*this, *this, 180, 72, [this](int n) { ComboBox_outsetChange(n); });
  // Output 0 shows its fixed function in a white panel instead of a combo.
  ComboBox_outset[0]->Visible = false;
  // The panel is 175 wide and ends 8 before the right edge of the row.
  Panel_out0set_str = NewFieldTextPanel(this, Panel_outset[0], kRowWidth - 175 - 8, 3, 175, true);
}

void TAfeFrame_output::ShowConfigWord() { ShowConfigFlags(ImageU16(FlagsOffset())); }

// Stacks rows, groups and the state line from top to bottom, so each height is set before whatever
// lies below is placed. The configuration rows start at output 1, because row 0 is hidden and
// takes no space.
void TAfeFrame_output::Layout() {
  Panel_frm->Top = 0;
  // Without a field bus there is nothing to hand an output to: the configuration group is hidden
  // and the setting group moves up to 24.
  const bool bus = DevBusTypeOfSlot(ViewIndex) != kBusIo;
  GroupBox_configurazione_output->Visible = bus;
  int top = kFirstRowTop;
  for (int n = 1; n < kOutputs; ++n) {
    Panel_config_out[n]->Top = top;
    top += kRowHeight;
  }
  GroupBox_configurazione_output->Height = top + 3;
  top = kFirstRowTop;
  for (int n = 0; n < kOutputs; ++n) {
    Panel_outset[n]->Top = top;
    top += kRowHeight;
  }
  GroupBox_output_setting->Height = top + 3;

  top = 24;
  if (bus) {
    GroupBox_configurazione_output->Top = top;
    top += GroupBox_configurazione_output->GetHeight() + 2;
  }
  GroupBox_output_setting->Top = top;
  top += GroupBox_output_setting->GetHeight() + 4;
  Panel_digital_output_str->Top = top;
  Panel_digital_output_dat->Top = top;
  // Measured from the placed state line, so the frame shrinks when the configuration group is
  // hidden.
  const int height = Panel_digital_output_str->GetTop() + Panel_digital_output_str->GetHeight() + 50;
  Panel_frm->Height = height;
  Height = height;
}

void TAfeFrame_output::LoadPage() {
  Layout();
  Panel_out0set_str->Caption = Tx(kAfePrechargeName);
  ShowConfigWord();
  const uint16_t flags = ImageU16(FlagsOffset());
  for (int n = 0; n < kOutputs; ++n) ComboBox_config_out[n]->ItemIndex = PageBit(flags, n) ? 1 : 0;
  const unsigned lang = UiLang();
  for (int n = 1; n < kOutputs; ++n) {
    TComboBox* c = ComboBox_outset[n];
    c->Items->Clear();
    // Items are added in code order from 0, so an item's index is its function code.
    // ComboBox_outsetChange stores the index as the code and depends on this.
    for (uint16_t code = 0; code < kAfeOutputFunctionRows; ++code)
      c->Items->Add(L"[" + std::to_wstring(code) + L"] " + AfeOutputFunctions[code].Name.Text[lang]);
    const uint16_t code = ImageU16(kCode[n].offset);
    // A code beyond the table selects nothing, while the image keeps it.
    c->ItemIndex = code < kAfeOutputFunctionRows ? code : -1;
  }
  // Live states are shown in view 0 only.
  if (ViewIndex != 0) {
    Panel_digital_output_dat->Caption = kPageNoValue;
    return;
  }
  uint16_t states;
  std::memcpy(&states, OwnLine().liveBytes() + AfeFields::kOutputs.offset, 2);
  // Kept equal to the caption, as PageRefresh rewrites the text only when a value differs from
  // this one.
  shownStates_ = states;
  Panel_digital_output_dat->Caption = OutputStatesText(states);
}

void TAfeFrame_output::TextsPage() {
  const uint8_t v = ViewIndex;
  GroupBox_Output->Caption = Tx(kTxtOutputTitle);
  GroupBox_configurazione_output->Caption = Tx(kTxtOutputConfigGroup);
  GroupBox_output_setting->Caption = Tx(kTxtOutputSettingGroup);
  const void* flags = Field<uint16_t>(AfeFields::kOutputFlags);
  const uint16_t w = ImageU16(FlagsOffset());
  for (int n = 0; n < kOutputs; ++n)
    ShowOutputRowTexts(n, v, flags, PageBit(w, n), Panel_config_out[n], ComboBox_config_out[n],
                       Field<uint16_t>(kCode[n]), Panel_outset[n]);
  ShowParamCaption(OwnLine().liveBytes() + AfeFields::kOutputs.offset, Panel_digital_output_str, Tx(kTxtOutputTitle),
                   nullptr, v);
}

void TAfeFrame_output::StatePage(uint16_t rights) {
  const void* flags = Field<uint16_t>(AfeFields::kOutputFlags);
  // The configuration combos all take their rights from the one flags word, the function combos
  // each from their own code. Output 0 has no visible function combo and is left out of the second
  // call.
  for (int n = 0; n < kOutputs; ++n) {
    ApplyEditRightsPair(flags, ComboBox_config_out[n], Panel_config_out[n], rights);
    if (n > 0) ApplyEditRightsPair(Field<uint16_t>(kCode[n]), ComboBox_outset[n], Panel_outset[n], rights);
  }
}

// Parameters are refreshed only when the gate also lets them through; the live states need just a
// normal link.
void TAfeFrame_output::PageRefresh(const PageRefreshGate& gate) {
  if (!gate.linkNormal) return;
  if (gate.params) {
    uint16_t fresh;
    if (ReadBackU16(FlagsOffset(), fresh)) {
      for (int n = 0; n < kOutputs; ++n) {
        // Read again on each turn, because the turn before may have changed it. Image 0x0002
        // against 0x0006 read back differs at output 2 alone, so one bit is written and one combo
        // moves. Bits above the seven outputs are not compared and keep their image value.
        const uint16_t w = ImageU16(FlagsOffset());
        if (PageBit(w, n) == PageBit(fresh, n)) continue;
        SetImageU16(FlagsOffset(), PageWithBit(w, n, PageBit(fresh, n)));
        ComboBox_config_out[n]->ItemIndex = PageBit(fresh, n) ? 1 : 0;
        MarkIoImages();
        ShowConfigWord();
      }
    }
    for (int n = 1; n < kOutputs; ++n) {
      // The code is skipped when nothing could be read back or when it equals the image, so an
      // unchanged combo is left alone.
      if (!ReadBackU16(kCode[n].offset, fresh) || fresh == ImageU16(kCode[n].offset)) continue;
      SetImageU16(kCode[n].offset, fresh);
      ComboBox_outset[n]->ItemIndex = fresh < kAfeOutputFunctionRows ? fresh : -1;
      MarkIoImages();
    }
  }
  uint8_t* shown = OwnLine().liveBytes() + AfeFields::kOutputs.offset;
  // The caption and marking are tested first, so the display is set once and not on every refresh.
  if (g_watch.LeftOut(0)) {
    // The bus in force has no key for the states: they are never read.
    if (Panel_digital_output_dat->Caption() != kPageNoValue || !PageShowsNoKey(Panel_digital_output_dat))
      PageShowNoKey(Panel_digital_output_dat);
    return;
  }
  if (const void* rb = ReadBack(shown)) {
    uint16_t v;
    std::memcpy(&v, rb, 2);
    if (v != shownStates_) {
      shownStates_ = v;
      // The live block takes the new value too, since LoadPage starts from there.
      std::memcpy(shown, &v, 2);
      Panel_digital_output_dat->Caption = OutputStatesText(v);
    }
  }
}

void TAfeFrame_output::ComboBox_outsetChange(int output) {
  if (!Ready() || output < 1) return;
  const int item = ComboBox_outset[output]->ItemIndex;
  if (item < 0) return;
  // SendIfLive is given only the offset, so the new code has to be in the image before it is
  // called.
  SetImageU16(kCode[output].offset, static_cast<uint16_t>(item));
  MarkIoImages();
  SendIfLive(kCode[output].offset);
}

// Item 1 sets the output's bit and item 0 clears it: item 1 for output 3 turns 0x0080 into 0x0088.
void TAfeFrame_output::ComboBox_config_outChange(int output) {
  if (!Ready()) return;
  const int item = ComboBox_config_out[output]->ItemIndex;
  if (item < 0) return;
  // Only bit n changes: the analog outputs' bits of the word stay.
  SetImageU16(FlagsOffset(), PageWithBit(ImageU16(FlagsOffset()), static_cast<unsigned>(output), item == 1));
  ShowConfigWord();
  MarkIoImages();
  SendIfLive(FlagsOffset());
}

AFE_PAGE_CALLBACKS(Afefrm_output, g_unit)

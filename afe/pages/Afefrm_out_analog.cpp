/*
 * Keeps two radio groups in step with two 2-bit codes packed into the output flags word. A click
 * goes from RadioClick through AfeWithAnalogOutSignal into the image and then to the link;
 * PageRefresh takes values read back the other way. TextsPage rebuilds the radio items, which
 * loses the selection, so it ends with ShowSignals.
 */
#include "afe/pages/Afefrm_out_analog.h"

#include "core/forms/ParamDisplay.h"
#include "pages/PageTexts.h"

namespace {

// The lowest bit of each output's code, by output index.
constexpr unsigned kSignalShift[2] = {7, 9};

AfeWatchList g_watch{AfeImg(AfeFields::kOutputFlags)};
AfePageUnit g_unit{"Afefrm_out_analog", MakePageFrame<TAfeFrame_out_analog>, {&g_watch}};

uint32_t FlagsOffset() { return AfeFields::kOutputFlags.offset; }

}  // namespace

// The index is masked to stay inside the table. Flags 0x0480 give 9 & 3 = 1 for output 0 and 2 & 3
// = 2 for output 1.
unsigned AfeAnalogOutSignal(uint16_t flags, int output) { return (flags >> kSignalShift[output & 1]) & 3u; }

// Signal 3 for output 1 in 0x0480 clears 0x0600, leaving 0x0080, then sets 0x0600: the result is
// 0x0680.
uint16_t AfeWithAnalogOutSignal(uint16_t flags, int output, unsigned signal) {
  const unsigned shift = kSignalShift[output & 1];
  return static_cast<uint16_t>((flags & ~(3u << shift)) | ((signal & 3u) << shift));
}

TAfeFrame_out_analog::TAfeFrame_out_analog(TComponent* owner, uint8_t view) : TAfePageFrame(owner, view, 401, 381) {
  GroupBox_out_analog1 = NewTitleGroup(Panel_frm, 15, alTop, 180);
  GroupBox_out_analog2 = NewTitleGroup(Panel_frm, 15, alTop, 180);
  TGroupBox* groups[2] = {GroupBox_out_analog1, GroupBox_out_analog2};
  TRadioGroup* radios[2];
  for (int k = 0; k < 2; ++k) {
    radios[k] = new TRadioGroup(this);
    radios[k]->Parent = groups[k];
    radios[k]->Align = alClient;
  }
  RadioGroup_out_analog_0 = radios[0];
  RadioGroup_out_analog_1 = radios[1];
  RadioGroup_out_analog_0->OnClick = Bind(this, &TAfeFrame_out_analog::RadioGroup_out_analog_0Click);
  RadioGroup_out_analog_1->OnClick = Bind(this, &TAfeFrame_out_analog::RadioGroup_out_analog_1Click);
}

void TAfeFrame_out_analog::ShowSignals() {
  const uint16_t flags = ImageU16(FlagsOffset());
  for (int k = 0; k < 2; ++k) Radio(k)->ItemIndex = static_cast<int>(AfeAnalogOutSignal(flags, k));
}

void TAfeFrame_out_analog::LoadPage() { ShowSignals(); }

void TAfeFrame_out_analog::TextsPage() {
  GroupBox_out_analog1->Caption = Tx(kTxtAnalogOutGroup[0]);
  GroupBox_out_analog2->Caption = Tx(kTxtAnalogOutGroup[1]);
  for (int k = 0; k < 2; ++k) {
    TRadioGroup* r = Radio(k);
    r->Items->Clear();
    for (const LangText4& s : kTxtAnalogSignals) r->Items->Add(Tx(s));
  }
  ShowSignals();
}

void TAfeFrame_out_analog::StatePage(uint16_t rights) {
  const void* flags = Field<uint16_t>(AfeFields::kOutputFlags);
  for (int k = 0; k < 2; ++k) ApplyEditRightsEdit(flags, Radio(k), rights);
}

void TAfeFrame_out_analog::PageRefresh(const PageRefreshGate& gate) {
  if (!gate.params) return;
  uint16_t fresh;
  if (!ReadBackU16(FlagsOffset(), fresh)) return;
  for (int k = 0; k < 2; ++k) {
    const unsigned signal = AfeAnalogOutSignal(fresh, k);
    // Read anew for each output, since the turn before may have written the word; an older copy
    // would undo output 0's new code.
    const uint16_t w = ImageU16(FlagsOffset());
    if (AfeAnalogOutSignal(w, k) == signal) continue;
    SetImageU16(FlagsOffset(), AfeWithAnalogOutSignal(w, k, signal));
    Radio(k)->ItemIndex = static_cast<int>(signal);
  }
}

void TAfeFrame_out_analog::RadioClick(int output) {
  if (!Ready()) return;
  const int item = Radio(output)->ItemIndex;
  // With no button chosen ItemIndex is -1, which must not become a code.
  if (item < 0 || item > 3) return;
  SetImageU16(FlagsOffset(), AfeWithAnalogOutSignal(ImageU16(FlagsOffset()), output, static_cast<unsigned>(item)));
  // The whole word goes to the drive, the digital outputs' bits included.
  SendIfLive(FlagsOffset());
}

AFE_PAGE_CALLBACKS(Afefrm_out_analog, g_unit)

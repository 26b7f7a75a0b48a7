// AFE analog outputs page: the signal each of the two analog outputs
// delivers, bits 7..8 (output 1) and 9..10 (output 2) of the output flags
// at 228, in two radio groups (speed reference, current reference,
// measured speed, measured current). The digital outputs page owns bits
// 0..6 of the same word: a choice replaces only its two bits and sends the
// whole word; a drive-side change of one output's bits moves only that
// radio group. No page list holds the page, so the program reaches it by
// its unit name only. The VC2 page also offers bus values per output, so
// the AFE page is its own; the texts are shared (pages/PageTexts.h).
#pragma once
#include "afe/pages/AfePagePattern.h"

// The signal code (0..3) of analog output k (0 or 1) in an output flags
// word, and the word with that code replaced (other bits kept).
unsigned AfeAnalogOutSignal(uint16_t flags, int output);
uint16_t AfeWithAnalogOutSignal(uint16_t flags, int output, unsigned signal);

class TAfeFrame_out_analog : public TAfePageFrame {
 public:
  TAfeFrame_out_analog(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_out_analog1;
  TGroupBox* GroupBox_out_analog2;
  TRadioGroup* RadioGroup_out_analog_0;
  TRadioGroup* RadioGroup_out_analog_1;

  void RadioGroup_out_analog_0Click(TObject*) { RadioClick(0); }
  void RadioGroup_out_analog_1Click(TObject*) { RadioClick(1); }

  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;

 private:
  TRadioGroup* Radio(int output) const { return output == 0 ? RadioGroup_out_analog_0 : RadioGroup_out_analog_1; }
  void RadioClick(int output);
  void ShowSignals();
};

PAGE_UNIT_ACCESS(Afefrm_out_analog, TAfeFrame_out_analog, AfeFrame_out_analog)

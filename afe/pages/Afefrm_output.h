// AFE digital outputs page: what drives each of the seven outputs (0..6,
// output 6 the relay). Output 0 is the precharge output and is shown only;
// outputs 1..6 each carry a function of AfeOutputFunctions (code at
// 274 + 2n) and, under a field bus, may be handed to the bus instead (bit n
// of the output flags at 228; bits 7..10 of the same word belong to the
// analog outputs page and are kept in every write). The output states of
// the live block are shown as two hexadecimal digits. A change marks the
// main frame's I/O images for redraw (AfePageHost). The VC2 outputs page
// serves other models, functions with parameters and brake settings, so the
// AFE page is its own.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/OutputRows.h"

// ComboBox_outset[0] stays hidden: Panel_out0set_str shows output 0's function.
class TAfeFrame_output : public TAfePageFrame, public OutputPageRows {
 public:
  TAfeFrame_output(TComponent* owner, uint8_t view);

  TPanel* Panel_out0set_str;

  void ComboBox_outsetChange(int output);
  void ComboBox_config_outChange(int output);

  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;

 private:
  void ShowConfigWord();
  void Layout();
  uint16_t shownStates_ = 0;
};

PAGE_UNIT_ACCESS(Afefrm_output, TAfeFrame_output, AfeFrame_output)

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

class TAfeFrame_output : public TAfePageFrame {
 public:
  static constexpr int kOutputs = 7;
  TAfeFrame_output(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_Output;
  TGroupBox* GroupBox_configurazione_output;
  TGroupBox* GroupBox_output_setting;
  TPanel* Panel_config_out[kOutputs];          // Panel_config_out0 .. 6
  TComboBox* ComboBox_config_out[kOutputs];    // ComboBox_config_out0 .. 6
  TPanel* Panel_var_flg_config_out[kOutputs];  // Panel_var_flg_config_out0 .. 6
  TPanel* Panel_outset[kOutputs];              // Panel_out0set .. Panel_out6set
  TPanel* Panel_out0set_str;
  TComboBox* ComboBox_outset[kOutputs];        // [0] empty; ComboBox_out1set .. ComboBox_out6set
  TPanel* Panel_digital_output_str;
  TPanel* Panel_digital_output_dat;

  void ComboBox_outsetChange(int output);
  void ComboBox_config_outChange(int output);

  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const Vc2RefreshGate& gate) override;

 private:
  void ShowConfigWord();
  void Layout();
  uint16_t shownStates_ = 0;
};

namespace Afefrm_output {
Vc2PageUnit& Unit();
}
inline TAfeFrame_output* AfeFrame_output(uint8_t view = 0) {
  return Vc2PageInstance<TAfeFrame_output>(Afefrm_output::Unit(), view);
}

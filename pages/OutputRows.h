// What the digital outputs pages of the drive lines show alike for
// output n: the configuration row (its caption from the flags word's
// parameter, its combo "Out setting n" / "Bus Control" on the output's
// bit) and the caption of the function row ("Setting out n", output 6 the
// relay). User-interface thread.
#pragma once
#include <cstdint>
#include <functional>

#include "pages/GroupRowsLayout.h"
#include "pages/PagePattern.h"
#include "platform/ui/Vcl.h"

// The layout both pages share.
namespace OutputRowsLayout {
using namespace GroupRowsLayout;
constexpr int kFrameWidth = 510;  // room for the time captions (with their address) beside their editors
constexpr int kGroupWidth = GroupWidth(kFrameWidth);
constexpr int kRowWidth = RowWidth(kFrameWidth);
}  // namespace OutputRowsLayout

// The controls both pages hold for the seven outputs (0..6, 6 the relay).
struct OutputPageRows {
  static constexpr int kOutputs = 7;
  TGroupBox* GroupBox_Output;
  TGroupBox* GroupBox_configurazione_output;
  TGroupBox* GroupBox_output_setting;
  TPanel* Panel_config_out[kOutputs];          // Panel_config_out0 .. 6
  TComboBox* ComboBox_config_out[kOutputs];    // ComboBox_config_out0 .. 6
  TPanel* Panel_var_flg_config_out[kOutputs];  // Panel_var_flg_config_out0 .. 6
  TPanel* Panel_outset[kOutputs];              // Panel_out0set .. Panel_out6set
  TComboBox* ComboBox_outset[kOutputs];        // ComboBox_out0set .. ComboBox_out6set
  TPanel* Panel_digital_output_str;
  TPanel* Panel_digital_output_dat;

  // Every configuration row's flags panel shows the flags word.
  void ShowConfigFlags(uint16_t word);
};

// The outputs group on the page's frame panel and in it the configuration
// group, one row an output (combo `comboWidth` wide, flags panel `flagWidth`
// wide); `onChange` gets the output whose combo changed.
void NewOutputConfigRows(TPageFrame& page, OutputPageRows& rows, int comboWidth, int flagWidth,
                         const std::function<void(int)>& onChange);
// The setting group, one row an output (combo `comboWidth` wide), and the
// output states row (value `statesWidth` wide) below it.
void NewOutputSettingRows(TPageFrame& page, OutputPageRows& rows, int comboWidth, int statesWidth,
                          const std::function<void(int)>& onChange);

void ShowOutputRowTexts(int n, uint8_t view, const void* flagsField, bool busBit, TControl* configRow,
                        TComboBox* configCombo, const void* codeField, TControl* settingRow);

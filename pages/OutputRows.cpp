/*
 * Builds and captions the output rows of a digital outputs page. NewOutputConfigRows has to run
 * first, because it creates the outputs group that NewOutputSettingRows uses as parent. Both fill
 * the caller's OutputPageRows. The rows are made at top 0 and nothing here stacks them, so their
 * vertical places are left to the caller.
 */
#include "pages/OutputRows.h"

#include <string>

#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"
#include "pages/PageTexts.h"

void ShowOutputRowTexts(int n, uint8_t view, const void* flagsField, bool busBit, TControl* configRow,
                        TComboBox* configCombo, const void* codeField, TControl* settingRow) {
  // The space travels with the number: output 3 adds " 3" to the two configuration texts, while
  // the function row below adds the bare "3".
  const std::wstring num = L" " + std::to_wstring(n);
  ShowParamCaption(flagsField, configRow, (std::wstring(Tx(kTxtOutputConfigOut)) + num).c_str(), nullptr, view);
  configCombo->Items->Clear();
  configCombo->Items->Add(std::wstring(Tx(kTxtOutputOutSetting)) + num);
  configCombo->Items->Add(Tx(kTxtOutputBusControl));
  // Clearing the items loses the selection, so it is set again once both items are in.
  configCombo->ItemIndex = busBit ? 1 : 0;
  if (n < 6)
    ShowParamCaption(codeField, settingRow, (std::wstring(Tx(kTxtOutputSettingOut)) + std::to_wstring(n)).c_str(),
                     nullptr, view);
  else
    ShowParamCaption(codeField, settingRow, Tx(kTxtOutputSettingOut6), nullptr, view);
}

using namespace OutputRowsLayout;

void OutputPageRows::ShowConfigFlags(uint16_t word) {
  const UnicodeString hex = PageHexWord(word);
  for (TPanel* p : Panel_var_flg_config_out) p->Caption = hex;
}

void NewOutputConfigRows(TPageFrame& page, OutputPageRows& rows, int comboWidth, int flagWidth,
                         const std::function<void(int)>& onChange) {
  rows.GroupBox_Output = page.NewTitleGroup(page.Panel_frm, 16);
  rows.GroupBox_configurazione_output = page.NewTitleGroup(rows.GroupBox_Output, 13, alNone);
  rows.GroupBox_configurazione_output->SetBounds(kGroupLeft, 24, kGroupWidth, 60);
  for (int n = 0; n < OutputPageRows::kOutputs; ++n) {
    rows.Panel_config_out[n] =
        page.NewComboRow(rows.GroupBox_configurazione_output, kRowLeft, kRowWidth, kRowHeight, comboWidth, flagWidth,
                         rows.ComboBox_config_out[n], rows.Panel_var_flg_config_out[n]);
    // The handler outlives this call, so it holds its own copies of the callback and of the output
    // number.
    rows.ComboBox_config_out[n]->OnChange = [onChange, n](TObject*) { onChange(n); };
  }
}

void NewOutputSettingRows(TPageFrame& page, OutputPageRows& rows, int comboWidth, int statesWidth,
                          const std::function<void(int)>& onChange) {
  rows.GroupBox_output_setting = page.NewTitleGroup(rows.GroupBox_Output, 13, alNone);
  rows.GroupBox_output_setting->SetBounds(kGroupLeft, 0, kGroupWidth, 60);
  for (int n = 0; n < OutputPageRows::kOutputs; ++n) {
    // NewComboRow makes a flag panel in any case; here it gets width 0 and is hidden, which leaves
    // the combo ending 8 pixels before the row's end.
    TPanel* unusedFlag = nullptr;
    rows.Panel_outset[n] = page.NewComboRow(rows.GroupBox_output_setting, kRowLeft, kRowWidth, kRowHeight, comboWidth,
                                            0, rows.ComboBox_outset[n], unusedFlag);
    unusedFlag->Visible = false;
    rows.ComboBox_outset[n]->OnChange = [onChange, n](TObject*) { onChange(n); };
  }
  // The label stops 90 pixels short of a full row, so the value cell stays clear of it only while
  // statesWidth plus kRowLeft is at most 90.
  rows.Panel_digital_output_str =
      NewFieldTextPanel(&page, rows.GroupBox_Output, kGroupLeft + kRowLeft, 0, kRowWidth - 90, false);
  rows.Panel_digital_output_dat =
      NewFieldTextPanel(&page, rows.GroupBox_Output, kGroupLeft + kRowWidth - statesWidth, 0, statesWidth, true);
}

/*
 * Fills the two rows of one output: a captioned combo that chooses between the output's own
 * setting and bus control, and the caption of its setting row.
 */
#include "vc2/pages/Vc2OutputRows.h"

#include <string>

#include "core/forms/ParamDisplay.h"
#include "vc2/pages/Vc2PageTexts.h"

void ShowOutputRowTexts(int n, uint8_t view, const void* flagsField, bool busBit, TControl* configRow,
                        TComboBox* configCombo, const void* codeField, TControl* settingRow) {
  const std::wstring num = L" " + std::to_wstring(n);
  ShowParamCaption(flagsField, configRow, (std::wstring(Tx(kTxtOutputConfigOut)) + num).c_str(), nullptr, view);
  // Cleared first, so a repeated call does not pile up items; the selection is set after the items
  // exist.
  configCombo->Items->Clear();
  configCombo->Items->Add(std::wstring(Tx(kTxtOutputOutSetting)) + num);
  configCombo->Items->Add(Tx(kTxtOutputBusControl));
  configCombo->ItemIndex = busBit ? 1 : 0;
  // Below 6 the number is appended to a common text; from 6 on a fixed text serves.
  if (n < 6)
    ShowParamCaption(codeField, settingRow, (std::wstring(Tx(kTxtOutputSettingOut)) + std::to_wstring(n)).c_str(),
                     nullptr, view);
  else
    ShowParamCaption(codeField, settingRow, Tx(kTxtOutputSettingOut6), nullptr, view);
}

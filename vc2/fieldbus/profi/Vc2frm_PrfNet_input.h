// Profinet inputs page ("Profidrive > Ingressi" under the Profinet source):
// the function byte of each configurable input I.0, I.1, I.5, I.6, I.7
// (ten codes; drive models 0 and 1 have only the first three), their
// levels (7378), the limit switches on I.2 and I.3, the home switch level on
// I.4 and the position measurement on I.5 (7380, a byte: enable, level,
// continuous or single), the output-2 option of drive model 1, and, live,
// the measurement results, the input word, the converters and the measured
// input speed. A function chosen on one input is removed from the others
// (the reserved codes 3, 4, 9 excepted) and code 6 couples the input to the
// FieldBus/IO selection, by the rules of vc2/main/logic/Vc2InputRules.h.
#pragma once
#include "vc2/fieldbus/profi/Vc2PrfPageParts.h"
#include "vc2/pages/Vc2InputPageParts.h"
#include "vc2/pages/Vc2PageUnits.h"

// The item text of a Profinet input function code in the UI language, from
// the reserved list ("3)Riservato1") or the probe list ("3)Touch probe 1");
// null for a code outside 0..9.
const wchar_t* Vc2PrfNetInputFunctionText(unsigned code, bool probeList);
// Whether input I.k (k = 0, 1, 5, 6, 7) of a drive model offers the probe list.
bool Vc2PrfNetProbeInput(unsigned model, unsigned k);

class TVC2Frame_PrfNet_input : public TVC2PageFrame {
 public:
  TVC2Frame_PrfNet_input(TComponent* owner, uint8_t view);
  static constexpr unsigned kEntries = 5;
  static constexpr unsigned kInputOf[kEntries] = {0, 1, 5, 6, 7};

  TGroupBox* GroupBox_input_digitali;
  TPanel* Panel_Inx;
  TPanel* Panel_In[8];
  // Entries in the order I.0, I.1, I.5, I.6, I.7.
  TPanel* Panel_input_set[kEntries];
  TComboBox* InputSetCombos[kEntries];
  uint8_t* InputFieldPtrs[kEntries];
  // Levels of I.0, I.1, I.6, I.7 (entries 0, 1, 3, 4; entry 2 is I.5's).
  TPanel* Panel_input_polarity_str[kEntries];
  TComboBox* ComboBox_input_polarity[kEntries];
  TPanel* Panel_input_polarity_dat[kEntries];
  TCheckBox* CheckBox_fine_corsa_CW_enable;
  TPanel* Panel_fine_corsa_CW_enable_on_off;
  TPanel* Panel_fine_corsa_CW_volt;
  TComboBox* ComboBox_fine_corsa_CW_volt;
  TPanel* Panel_par_inset_fine_corsa_CW;
  TCheckBox* CheckBox_fine_corsa_CCW_enable;
  TPanel* Panel_fine_corsa_CCW_enable_on_off;
  TPanel* Panel_fine_corsa_CCW_volt;
  TComboBox* ComboBox_fine_corsa_CCW_volt;
  TPanel* Panel_par_inset_fine_corsa_CCW;
  TPanel* Panel_input_4;
  TPanel* Panel_fine_corsa_home_volt;
  TComboBox* ComboBox_fine_corsa_home_volt;
  TPanel* Panel_par_inset_fine_corsa_home;
  TComboBox* ComboBox_in5_pos_mis_volt;  // in Panel_input_polarity_str[2]
  TPanel* Panel_in5_pos_mis_enable;      // flag panel of I.5's row
  TGroupBox* GroupBox_settings_misura_pos;
  TPanel* Panel_in5_pos_mis_enable_row;
  TCheckBox* CheckBox_in5_pos_mis_enable;
  TPanel* Panel_in5_pos_mis_enable_on_off;
  TPanel* Panel_inx_pos_mis_mode;
  TComboBox* ComboBox_in5_pos_mis_mode;
  TPanel* Panel_inx_pos_mis_mode_dat;
  TGroupBox* GroupBox_dati_misura_pos;
  TPanel* Panel_pos_cmp_mis1_str;
  TPanel* Panel_pos_cmp_mis1_dat;
  TPanel* Panel_pos_cmp_mis2_str;
  TPanel* Panel_pos_cmp_mis2_dat;
  TPanel* Panel_pos_delta_mis_str;
  TPanel* Panel_pos_delta_mis_dat;
  TPanel* Panel_set_bsk_out2_analog2;
  TComboBox* ComboBox_set_bsk_out2_analog2;
  TPanel* Panel_var_flg_set_bsk_out2_analog2;
  TPanel* Panel_adcx;
  TPanel* Panel_adc_str[3];
  TPanel* Panel_adc_dat[3];
  TPanel* Panel_input_vel_mis_rpm_str;
  TPanel* Panel_input_vel_mis_rpm_dat;
  TPanel* Panel_digital_inputs_str;
  TPanel* Panel_digital_inputs_dat;
  // The input word from the list, or from the status record where the
  // list leaves it out (the bus gives it no key the drive knows).
  Vc2InputWordPanel InputWord;

  // Handlers (entry e = 0..4 for I.0, I.1, I.5, I.6, I.7).
  void ComboBox_input_setChange(unsigned e);
  void ComboBox_input_polarityChange(unsigned e);
  void CheckBox_fine_corsa_CW_enableClick(TObject* sender);
  void CheckBox_fine_corsa_CCW_enableClick(TObject* sender);
  void ComboBox_fine_corsa_CW_voltChange(TObject* sender);
  void ComboBox_fine_corsa_CCW_voltChange(TObject* sender);
  void ComboBox_fine_corsa_home_voltChange(TObject* sender);
  void ComboBox_in5_pos_mis_voltChange(TObject* sender);
  void ComboBox_in5_pos_mis_modeChange(TObject* sender);
  void CheckBox_in5_pos_mis_enableClick(TObject* sender);
  void ComboBox_set_bsk_out2_analog2Change(TObject* sender);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const Vc2RefreshGate& gate) override;
  void ResolveLists() override;
  Vc2WatchList* PolledList() override;

 private:
  void Layout();
  void LoadSettings();
  void ShowLevelFlags();
  void ShowInputFlags();
  void SetSettingBit(unsigned bit, bool on);
  void LevelChanged(unsigned e, TComboBox* combo);
};

namespace Vc2frm_PrfNet_input {
Vc2PageUnit& Unit();
Vc2WatchList& ShortList();  // drive models 0 and 1
Vc2WatchList& LongList();   // drive models 2 and 3
}  // namespace Vc2frm_PrfNet_input
inline TVC2Frame_PrfNet_input* VC2Frame_PrfNet_input(uint8_t view) {
  return Vc2PageInstance<TVC2Frame_PrfNet_input>(Vc2frm_PrfNet_input::Unit(), view);
}

// The digital input pages of the VC1 line ("Ingressi Digitali" under
// "CanOpen CiA402", and under "ModBus" and the I/O "Tipo Controllo"): the
// functions of the six inputs I.0 to I.5, the options of the inputs that
// have them, each one bit of the page's settings field (CiA 402 byte 201Bh,
// Modbus word 0414h), shown beside them in hexadecimal, and the three
// positions latched by the measurement input I.5. A user's change replaces
// only its own bit and sends the whole field (live view only); a change the
// page makes itself sends nothing. The refresh follows the drive bit by bit.
// User-interface thread only.
#pragma once
#include <cstdint>

#include "vc1/main/logic/Vc1InputRules.h"
#include "vc1/pages/Vc1PagePattern.h"
#include "vc1/pages/Vc1ValuePanel.h"
#include "pages/FlagBit.h"

// Where a page keeps its settings and its latched positions.
struct Vc1InputPageConfig {
  Vc1ImageField settings;  // the settings field (1 or 2 bytes)
  int hexDigits;           // of its hexadecimal panels
  // Bits of the settings field.
  unsigned cwEnable, cwContact, ccwEnable, ccwContact, homeContact, measureEnable, measureContact, measureMode;
  bool modbus;  // the Modbus-family page (power input, reversal, layout by control types)
};

class TVC1InputFrame : public TVC1PageFrame {
 public:
  TVC1InputFrame(TComponent* owner, uint8_t view, int height, const Vc1InputPageConfig& config);

  TGroupBox* GroupBox_input_digitali;
  TPanel* Panel_input_0;
  TPanel* Panel_input_1;
  TPanel* Panel_input_2;  // the fixed function of I.2 and I.3 (Modbus-family page)
  TPanel* Panel_input_3;
  TPanel* Panel_input_4;
  TPanel* Panel_input_5;  // Modbus-family page
  TCheckBox* CheckBox_fine_corsa_CW_enable;
  TPanel* Panel_fine_corsa_CW_enable_on_off;
  TComboBox* ComboBox_fine_corsa_CW_volt;
  TPanel* Panel_par_inset_fine_corsa_CW;
  TCheckBox* CheckBox_fine_corsa_CCW_enable;
  TPanel* Panel_fine_corsa_CCW_enable_on_off;
  TComboBox* ComboBox_fine_corsa_CCW_volt;
  TPanel* Panel_par_inset_fine_corsa_CCW;
  TComboBox* ComboBox_fine_corsa_home_volt;
  TPanel* Panel_par_inset_fine_corsa_home;
  TCheckBox* CheckBox_in5_pos_mis_enable;
  TPanel* Panel_in5_pos_mis_enable_on_off;
  TComboBox* ComboBox_in5_pos_mis_volt;
  TPanel* Panel_in5_flag;  // Panel_in5_pos_mis_enable (CiA 402) or Panel_in5_pos_mis_dat (Modbus)
  TPanel* Panel_in5_pos_mis_mode_set;
  TPanel* Panel_in5_pos_mis_mode;
  TComboBox* ComboBox_in5_pos_mis_mode;
  TPanel* Panel_in5_pos_mis_mode_dat;
  TGroupBox* GroupBox_dati_misura_pos;
  TPanel* Panel_pos_cmp_mis1_str;
  TPanel* Panel_pos_cmp_mis1_dat;
  TPanel* Panel_pos_cmp_mis2_str;
  TPanel* Panel_pos_cmp_mis2_dat;
  TPanel* Panel_pos_delta_mis_str;
  TPanel* Panel_pos_delta_mis_dat;
  // Modbus-family page only (null on the CiA 402 page).
  TPanel* Panel_modo_input_power = nullptr;
  TComboBox* ComboBox_modo_input_power = nullptr;
  TCheckBox* CheckBox_enable_input_reverse = nullptr;
  TPanel* Panel_enable_input_reverse_on_off = nullptr;

  PageFlagBit* LimitCw = nullptr;
  PageFlagBit* LimitCwContact = nullptr;
  PageFlagBit* LimitCcw = nullptr;
  PageFlagBit* LimitCcwContact = nullptr;
  PageFlagBit* HomeContact = nullptr;
  PageFlagBit* Measure = nullptr;
  PageFlagBit* MeasureContact = nullptr;
  PageFlagBit* MeasureMode = nullptr;
  PageFlagBit* PowerMode = nullptr;  // Modbus-family page
  PageFlagBit* Reverse = nullptr;    // Modbus-family page
  Vc1ValuePanel* Latched[3] = {nullptr, nullptr, nullptr};

  void CreateEditors() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;

 protected:
  // The latched positions: shown places and what the page polls for them.
  virtual void AddLatchedPanels() = 0;
  // The function panels' texts in their records' colours.
  virtual void ShowFunctions() = 0;
  // A function panel showing a record in its colour ("" hides nothing).
  static void ShowFunction(TPanel* panel, const Vc1InputFunctionRecord& record);
  // The check-box caption of a setting: the settings field's address, then the text.
  void SettingCaption(TControl* control, const wchar_t* text) const;
  void* SettingsField() const { return Image() + config_.settings.offset; }
  const Vc1InputPageConfig config_;

 private:
  TPanel* NewInputRow(const wchar_t* caption);
  // A row set on the page: function text, check box, on/off panel, contact combo, hexadecimal panel.
  TPanel* NewSettingRow(const wchar_t* caption, TPanel*& text, TCheckBox*& box, TPanel*& onOff, TComboBox*& combo,
                        TPanel*& flag);
  TPanel* NewFlag(TPanel* row);
  TPanel* NewFunctionPanel(TPanel* row);
  TCheckBox* NewCheck(TPanel* row);
  TPanel* NewOnOff(TPanel* row);
  TComboBox* NewCombo(TPanel* row, int left);
  TPanel* NewLatchedRow(TPanel*& value);
  PageFlagBit* Bit(unsigned bit, TComboBox* combo, TCheckBox* check, TControl* onOff, TPanel* flag,
                  TControl* caption = nullptr);
};

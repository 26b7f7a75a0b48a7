// Digital and analog input page: the function and active level of each
// digital input I0..I10, whether the terminals of the analog inputs work
// as analog or digital inputs, how the power-on input reacts, the two
// current limits inputs can select, the drive's control type and mode and,
// on the live drive, the speed measured on an input. The function rules
// (tables, layout, fields, operating class, FieldBus/IO coupling) are those
// of vc2/main/logic/Vc2InputRules.h.
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/io/Vc2InputPageParts.h"

// The mode text of an image for its I/O control type (word 140).
UnicodeString Vc2ControlModeText(const uint8_t* image);

class TVC2Frame_inout_input : public TPageFrame {
 public:
  TVC2Frame_inout_input(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_input;
  TPanel* Panel_ctrl_str;
  TPanel* Panel_ctrl_dat;
  TPanel* Panel_tipo_pos_mode;
  TGroupBox* GroupBox_input_digitali;
  TPanel* Panel_In[11];
  TPanel* Panel_input_set[11];
  TComboBox* ComboBox_input[11];  // the function combos in input order
  TPanel* Panel_input_polarity[11];
  TComboBox* ComboBox_input_polarity[11];
  TPanel* Panel_input[11];        // label of the input's function
  TPanel* Panel_set_input_an0;
  TComboBox* ComboBox_set_input_an0;
  TPanel* Panel_set_input_an1;
  TComboBox* ComboBox_set_input_an1;
  TPanel* Panel_set_input_an2;
  TComboBox* ComboBox_set_input_an2;
  TPanel* Panel_set_bsk_out2_analog2;
  TComboBox* ComboBox_set_bsk_out2_analog2;
  TPanel* Panel_modo_input_power;
  TComboBox* ComboBox_modo_input_power;
  TPanel* Panel_limit_corx;
  TFlowPanel* FlowPanel_limit_cor1;
  TFlowPanel* FlowPanel_limit_cor2;
  TPanel* Panel_input_vel_mis_rpm_str;
  TPanel* Panel_input_vel_mis_rpm_dat;

  // Handlers (input n for the per-input ones).
  void ComboBox_inputChange(unsigned n);
  void ComboBox_input_polarityChange(unsigned n);
  void ComboBox_inputDrawItem(unsigned n, int index, const TRect& rect, TOwnerDrawState state);
  void ComboBox_modo_input_powerChange(TObject* sender);
  void ComboBox_set_input_an0Change(TObject* sender);
  void ComboBox_set_input_an1Change(TObject* sender);
  void ComboBox_set_input_an2Change(TObject* sender);
  void ComboBox_set_bsk_out2_analog2Change(TObject* sender);

  // The colour an item of input n's function combo is drawn in (not
  // selected).
  TColor FunctionItemColour(unsigned n, int code) const;
  uint32_t MeasuredSpeedShown = 0;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  uint8_t PollMode(PageWatchList& list) override;

 private:
  void ApplyInputFunctionChange(unsigned n);
  void ClearFunctionElsewhere(unsigned n, uint16_t code);
  void LimitFunctionCount(unsigned n, uint16_t code, unsigned max);
  void ClearBusFieldbusIoSelect(uint16_t t);
  void SetBusFieldbusIoSelect(unsigned n, uint16_t t);
  void SetInputCode(unsigned i, uint16_t code);
  void LayoutAnalogInputPanels();
  void ShowInputFunctionLabels();
  void ShowControlModeTexts();
  void AnalogRoleChanged(TComboBox* combo, uint32_t offset, unsigned bit);
  void FillAnalogCombos();
  uint16_t BusType() const;
};

PAGE_UNIT_ACCESS(Vc2frm_inout_input, TVC2Frame_inout_input, VC2Frame_inout_input)

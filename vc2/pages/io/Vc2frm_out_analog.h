// Analog outputs page (drive models 2 and 3): the signal of each of the two
// analog outputs (bits 12..13 and 14..15 of Drive flag1, a word shared with
// the digital outputs page), and under a fieldbus whether the output follows
// that signal or a value written over the bus (bits 2 and 3 of Drive flag2)
// with that bus value; the live value of each output.
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_out_analog : public TPageFrame {
 public:
  TVC2Frame_out_analog(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_out_analog[2];     // GroupBox_out_analog0, 1
  TPanel* Panel_Bus_cfg_analog[2];       // source row and bus value editor
  TPanel* Panel_set_cfg_analog[2];
  TComboBox* ComboBox_set_cfg_analog[2];
  TPanel* Panel_flg_set_cfg_analog[2];
  TFlowPanel* FlowPanel_BusAnalogOut[2];
  TRadioGroup* RadioGroup_out_analog[2];  // RadioGroup_out_analog_0, _1
  TPanel* Panel_AnalogOut_str[2];        // Panel_AnalogOut0_str, 1
  TPanel* Panel_AnalogOut_dat[2];

  void ComboBox_set_cfg_analogChange(int output);
  void RadioGroup_out_analogClick(int output);

  void ShowSourceWord();
  void LayoutAnalogOuts();
  // The frame's copy of Drive flag1 as taken at the last load of view 0 and
  // renewed by the refresh.
  uint16_t Flag1Copy() const { return flag1Copy_; }

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;

 private:
  void ShowCodes();
  uint16_t flag1Copy_ = 0;
  int16_t shown_[2] = {0, 0};
};

PAGE_UNIT_ACCESS(Vc2frm_out_analog, TVC2Frame_out_analog, VC2Frame_out_analog)

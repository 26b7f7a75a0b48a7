// "Ventola": the two temperatures of the heat-sink fan control (switch-on
// threshold and hysteresis, 0.1 degrees). A service page under "Setup
// Riservato"; it shows no live values, so it neither polls nor refreshes.
#pragma once
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_fan_ctrl : public TVC1PageFrame {
 public:
  TVC1Frame_fan_ctrl(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_fan_ctrl;
  TFlowPanel* FlowPanel_fan_temp_max;
  TFlowPanel* FlowPanel_fan_temp_ist;
  MemoUpDwx<uint16_t>* MemoTempMax = nullptr;
  MemoUpDwx<uint16_t>* MemoTempIst = nullptr;

  void CreateEditors() override;
  void TextsPage() override;
};

PAGE_UNIT_ACCESS(VC1Frm_fan_ctrl, TVC1Frame_fan_ctrl, VC1Frame_fan_ctrl)

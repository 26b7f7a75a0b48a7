// Fan page: the temperature that switches the radiator fan on and its
// hysteresis. No polling.
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_fan_ctrl : public TPageFrame {
 public:
  TVC2Frame_fan_ctrl(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_fan_ctrl;
  TFlowPanel* FlowPanel_fan_temp_max;
  TFlowPanel* FlowPanel_fan_temp_ist;
  MemoUpDwx<uint16_t>* MemoTempMax = nullptr;
  MemoUpDwx<uint16_t>* MemoTempIst = nullptr;

  void CreateEditors() override;
  void TextsPage() override;
};

PAGE_UNIT_ACCESS(Vc2frm_fan_ctrl, TVC2Frame_fan_ctrl, VC2Frame_fan_ctrl)

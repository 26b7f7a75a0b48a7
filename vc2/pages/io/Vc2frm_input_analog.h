// Analog inputs page: dead zone and input-filter cut-off frequency of the
// analog inputs ADC1..ADC3 (ADC3 only on drive models 2 and 3).
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_Input_Analog : public TPageFrame {
 public:
  TVC2Frame_Input_Analog(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_Input_Analog;
  TGroupBox* GroupBox_ADC1;
  TGroupBox* GroupBox_ADC2;
  TGroupBox* GroupBox_ADC3;
  TFlowPanel* FlowPanel_An1DeadZone;
  TFlowPanel* FlowPanel_CutFreqAdc1;
  TFlowPanel* FlowPanel_An2DeadZone;
  TFlowPanel* FlowPanel_CutFreqAdc2;
  TFlowPanel* FlowPanel_An3DeadZone;
  TFlowPanel* FlowPanel_CutFreqAdc3;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
};

PAGE_UNIT_ACCESS(Vc2frm_Input_Analog, TVC2Frame_Input_Analog, VC2Frame_Input_Analog)

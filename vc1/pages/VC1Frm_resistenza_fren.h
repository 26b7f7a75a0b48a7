// "Resistenza frenatura": resistance, nominal power and overload time of the external braking
// resistor, polled every 100 ms. A service page, in the tree only for drive model bits other than 0.
#pragma once
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_resistenza_fren : public TVC1PageFrame {
 public:
  TVC1Frame_resistenza_fren(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_resistenza_fren;
  TFlowPanel* FlowPanel_resistenza;
  TFlowPanel* FlowPanel_power_nom;
  TFlowPanel* FlowPanel_time_overload;
  MemoUpDwx<uint16_t>* MemoResistance = nullptr;
  MemoUpDwx<uint16_t>* MemoPower = nullptr;
  MemoUpDwx<uint16_t>* MemoOverloadTime = nullptr;

  void CreateEditors() override;
  void TextsPage() override;
};

PAGE_UNIT_ACCESS(VC1Frm_resistenza_fren, TVC1Frame_resistenza_fren, VC1Frame_resistenza_fren)

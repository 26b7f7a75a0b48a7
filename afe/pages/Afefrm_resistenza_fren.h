// AFE braking resistor page: resistance, rated power and overload time of
// the braking resistor (AFE image 364, 366, 368), polled every 50 ms.
#pragma once
#include "afe/pages/AfePagePattern.h"

class TAfeFrame_resistenza_fren : public TAfePageFrame {
 public:
  TAfeFrame_resistenza_fren(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_resistenza_fren;
  TFlowPanel* FlowPanel_time_overload;
  TFlowPanel* FlowPanel_power_nom;
  TFlowPanel* FlowPanel_resistenza;

  void CreateEditors() override;
  void TextsPage() override;
  void AfterTexts() override;
};

// PageInstances[view] of the unit (entry 0 is AfeFrame_resistenza_fren).
PAGE_UNIT_ACCESS(Afefrm_resistenza_fren, TAfeFrame_resistenza_fren, AfeFrame_resistenza_fren)

// Braking resistor page: overload time, nominal power and resistance of
// the external braking resistor. Its list is resolved once per creation
// of the live page; later loads (a full read, a model change) keep it.
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_resistenza_fren : public TPageFrame {
 public:
  TVC2Frame_resistenza_fren(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_resistenza_fren;
  TFlowPanel* FlowPanel_time_overload;
  TFlowPanel* FlowPanel_power_nom;
  TFlowPanel* FlowPanel_resistenza;

  void CreateEditors() override;
  void TextsPage() override;
  void ResolveLists() override;

 private:
  bool resolved_ = false;
};

PAGE_UNIT_ACCESS(Vc2frm_resistenza_fren, TVC2Frame_resistenza_fren, VC2Frame_resistenza_fren)

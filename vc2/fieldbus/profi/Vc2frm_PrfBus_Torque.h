// Profibus torque reference page ("Profidrive > Coppia" under Profibus): the
// digital torque reference and the full scale of the analog torque
// reference, both in percent, and the drive's measured torque as an
// integer.
#pragma once
#include "pages/PageWidgets.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_PrfBus_Torque : public TPageFrame {
 public:
  TVC2Frame_PrfBus_Torque(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_rif_torque;
  TFlowPanel* FlowPanel_torque_rif;
  TFlowPanel* FlowPanel_FS_torque_an;
  TPanel* Panel_iq_mis_pc_str;
  TPanel* Panel_iq_mis_pc_dat;

  void CreateEditors() override;
  void TextsPage() override;
};

PAGE_UNIT_ACCESS(Vc2frm_PrfBus_Torque, TVC2Frame_PrfBus_Torque, VC2Frame_PrfBus_Torque)

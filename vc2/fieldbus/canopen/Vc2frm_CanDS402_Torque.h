// CiA 402 torque page ("CanOpen CiA402 > Modo Coppia", also under
// EtherCAT): the torque profile type (6088h: -1 immediate, 0 linear ramp;
// any other value shows the first item and stays until the user chooses),
// the target torque 6071h in per mille without decimals, the torque slope
// and the drive's actual torque. The page polls with the CANopen bus kind
// whatever the control source.
#pragma once
#include "vc2/fieldbus/canopen/Vc2CiA402ModeParts.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_CanDS402_Torque : public TPageFrame {
 public:
  TVC2Frame_CanDS402_Torque(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_DS402_Torque;
  TPanel* Panel_torque_profile_type;
  TComboBox* ComboBox_torque_profile_type;
  TFlowPanel* FlowPanel_target_torque;
  TFlowPanel* FlowPanel_torque_slope;
  TPanel* Panel_torque_actual_value_str;
  TPanel* Panel_prf_torque_actual_value_dat;
  PageBitsCombo* ProfileType = nullptr;
  MemoUpDwx<int16_t>* MemoTargetTorque = nullptr;

  void CreateEditors() override;
  void TextsPage() override;
  void AfterTexts() override;
  uint8_t PollMode(PageWatchList& list) override;
};

PAGE_UNIT_ACCESS(Vc2frm_CanDS402_Torque, TVC2Frame_CanDS402_Torque, VC2Frame_CanDS402_Torque)

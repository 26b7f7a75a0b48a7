// "Modo Coppia" (CANopen control): the profile torque objects of the
// CiA 402 section, target torque 6071h, torque slope 6087h and torque
// profile type 6088h (-1 immediate, 0 linear ramp), with the torque actual
// value 6077h shown read-only whenever the image was read.
#pragma once
#include <cstdint>

#include "vc1/pages/Vc1OptionCombo.h"
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_CanDS402_Torque : public TVC1PageFrame {
 public:
  TVC1Frame_CanDS402_Torque(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_DS402_Torque;
  TPanel* Panel_torque_profile_type;
  TFlowPanel* FlowPanel_target_torque;
  TFlowPanel* FlowPanel_torque_slope;
  TPanel* Panel_torque_actual_value_str;
  TPanel* Panel_prf_torque_actual_value_dat;
  Vc1OptionCombo* ProfileType = nullptr;
  MemoUpDwx<uint32_t>* MemoSlope = nullptr;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;
};

PAGE_UNIT_ACCESS(VC1Frm_CanDS402_Torque, TVC1Frame_CanDS402_Torque, VC1Frame_CanDS402_Torque)

// "Modo Velocità" under "CanOpen CiA402": the speed reference of the
// velocity mode (target velocity 6042h, the delta speed / delta time ramps
// 6048h and 6049h), the velocity amount limits 6046h and the dimension
// factor 604Ch (numerator and denominator, never 0), with the velocity
// demand and control effort below the tabs.
#pragma once
#include "vc1/fieldbus/canopen/Vc1VelocityFrame.h"

class TVC1Frame_CanDS402_Velocity_Mode : public TVC1VelocityFrame {
 public:
  TVC1Frame_CanDS402_Velocity_Mode(TComponent* owner, uint8_t view);
  TTabSheet* TabSheet_vel_mode_dat;
  TTabSheet* TabSheet_vel_mode_set;
  TFlowPanel* FlowPanel_vel_mode_target_velocity;
  TFlowPanel* FlowPanel_vel_mode_Acc_delta_speed;
  TFlowPanel* FlowPanel_vel_mode_Acc_delta_time;
  TFlowPanel* FlowPanel_vel_mode_Dec_delta_speed;
  TFlowPanel* FlowPanel_vel_mode_Dec_delta_time;
  TFlowPanel* FlowPanel_vel_mode_Amount_max;
  TFlowPanel* FlowPanel_vel_mode_Amount_min;
  TFlowPanel* FlowPanel_vl_dimension_factor_num;
  TFlowPanel* FlowPanel_vl_dimension_factor_den;
  TPanel* Panel_vel_mode_velocity_demand_str;
  TPanel* Panel_vel_mode_velocity_demand_dat;
  TPanel* Panel_vel_mode_control_effort_str;
  TPanel* Panel_vel_mode_control_effort_dat;

  MemoUpDwx<int16_t>* MemoTargetVelocity = nullptr;
  MemoUpDwx<int32_t>* MemoFactorNumerator = nullptr;
  MemoUpDwx<int32_t>* MemoFactorDenominator = nullptr;

  void CreateEditors() override;
  void TextsPage() override;
};

PAGE_UNIT_ACCESS(VC1Frm_CanDS402_Velocity_Mode, TVC1Frame_CanDS402_Velocity_Mode, VC1Frame_CanDS402_Velocity_Mode)

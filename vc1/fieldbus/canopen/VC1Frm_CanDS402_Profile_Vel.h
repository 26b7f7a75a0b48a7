// "Profile Velocity" under "CanOpen CiA402": the speed reference of the
// profile velocity mode (target velocity 60FFh, acceleration 6083h and
// deceleration 6084h, shared with the positioner page), the velocity window
// and threshold with their times, the velocity-error supervision (bit 0 of
// 204Ch, window 2050h, time 2051h) and the measured velocities. The shown
// tab chooses what is polled; the velocity actual value 606Ch is polled on
// every tab.
#pragma once
#include "pages/FlagBit.h"
#include "vc1/fieldbus/canopen/Vc1VelocityFrame.h"

class TVC1Frame_CanDS402_Profile_Vel : public TVC1VelocityFrame {
 public:
  TVC1Frame_CanDS402_Profile_Vel(TComponent* owner, uint8_t view);
  TTabSheet* TabSheet_prf_vel_dat;
  TTabSheet* TabSheet_prf_vel_set;
  TTabSheet* TabSheet_prf_vel_view;
  TFlowPanel* FlowPanel_prf_vel_rif_speed;
  TFlowPanel* FlowPanel_prf_vel_accel;
  TFlowPanel* FlowPanel_prf_vel_decel;
  TGroupBox* GroupBox_vel_error_setting;
  TPanel* Panel27;
  TCheckBox* CheckBox_enable_error_vel;
  TPanel* Panel_enable_error_vel_on_off;
  TPanel* Panel_varflg;
  TFlowPanel* FlowPanel_vel_fault_win;
  TFlowPanel* FlowPanel_vel_fault_time;
  TGroupBox* GroupBox_setting_signal_vel_rif;
  TFlowPanel* FlowPanel_prf_vel_velocity_window;
  TFlowPanel* FlowPanel_prf_vel_velocity_window_time;
  TGroupBox* GroupBox_setting_signal_vel_zero;
  TFlowPanel* FlowPanel_prf_vel_velocity_threshold;
  TFlowPanel* FlowPanel_prf_vel_velocity_threshold_time;
  TPanel* Panel_vel_velocity_sensor_actual_value_str;
  TPanel* Panel_vel_velocity_sensor_actual_value_dat;
  TPanel* Panel_vel_velocity_demand_value_str;
  TPanel* Panel_vel_velocity_demand_value_dat;
  TPanel* Panel_vel_velocity_actual_value_str;
  TPanel* Panel_vel_velocity_actual_value_dat;

  MemoUpDwx<int32_t>* MemoTargetVelocity = nullptr;
  MemoUpDwx<uint32_t>* MemoAcceleration = nullptr;
  MemoUpDwx<uint32_t>* MemoVelocityError = nullptr;
  MemoUpDwx<uint16_t>* MemoVelocityErrorTime = nullptr;
  PageFlagBit* VelocityErrorEnable = nullptr;

  void CreateEditors() override;
  void TextsPage() override;
};

PAGE_UNIT_ACCESS(VC1Frm_CanDS402_Profile_Vel, TVC1Frame_CanDS402_Profile_Vel, VC1Frame_CanDS402_Profile_Vel)

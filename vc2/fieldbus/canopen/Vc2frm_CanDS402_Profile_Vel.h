// CiA 402 profile velocity page ("CanOpen CiA402 > Profile Velocity", also
// under EtherCAT): target velocity, acceleration and deceleration with the
// software limits (tab "Velocity"), the speed-reference and zero-speed
// windows and the velocity-error monitoring (tab "Setting"), the drive's
// velocities (tab "Data") and, under the tabs, its position and velocity.
// Bits 0 and 1 of "CanOpen setting flags 1" (7192) are two check boxes
// with one flag panel each; the refresh takes the whole word. Each tab
// polls its own list, so switching tabs changes the next read.
#pragma once
#include "vc2/fieldbus/canopen/Vc2CiA402ModeParts.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_CanDS402_Profile_Vel : public TPageFrame {
 public:
  TVC2Frame_CanDS402_Profile_Vel(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_DS402_Profile_Vel;
  TPageControl* PageControl_prf_vel_control;
  TTabSheet* TabSheet_prf_vel_dat;
  TTabSheet* TabSheet_prf_vel_set;
  TTabSheet* TabSheet_prf_vel_view;
  // Tab "Velocity".
  TFlowPanel* FlowPanel_prf_vel_rif_speed;
  TFlowPanel* FlowPanel_prf_vel_accel;
  TFlowPanel* FlowPanel_prf_vel_decel;
  Vc2SoftLimitGroup Limits;
  // Tab "Setting".
  TGroupBox* GroupBox_setting_signal_vel_rif;
  TFlowPanel* FlowPanel_prf_vel_velocity_window_time;
  TFlowPanel* FlowPanel_prf_vel_velocity_window;
  TGroupBox* GroupBox_setting_signal_vel_zero;
  TFlowPanel* FlowPanel_prf_vel_velocity_threshold;
  TFlowPanel* FlowPanel_prf_vel_velocity_threshold_time;
  TGroupBox* GroupBox_vel_error_setting;
  TCheckBox* CheckBox_enable_error_vel;
  TPanel* Panel_enable_error_vel_on_off;
  TPanel* Panel_varflg_error_vel;
  TFlowPanel* FlowPanel_vel_fault_win;
  TFlowPanel* FlowPanel_vel_fault_time;
  // Tab "Data".
  TPanel* Panel_prf_vel_velocity_sensor_actual_value_str;
  TPanel* Panel_prf_vel_velocity_sensor_actual_value_dat;
  TPanel* Panel_prf_vel_velocity_demand_value_str;
  TPanel* Panel_prf_vel_velocity_demand_value_dat;
  // Under the tabs.
  TPanel* Panel_pos_mis_str;
  TPanel* Panel_pos_mis_dat;
  TPanel* Panel_prf_vel_velocity_actual_value_str;
  TPanel* Panel_prf_vel_velocity_actual_value_dat;
  PageBitCheck* EnableErrorVel = nullptr;

  void CreateEditors() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;
  void TabSheet_prf_vel_datShow(TObject* sender);
  void TabSheet_prf_vel_setShow(TObject* sender);

 private:
  std::size_t settingEditors_ = 0;  // index of the first editor of tab "Setting"
};

PAGE_UNIT_ACCESS(Vc2frm_CanDS402_Profile_Vel, TVC2Frame_CanDS402_Profile_Vel, VC2Frame_CanDS402_Profile_Vel)

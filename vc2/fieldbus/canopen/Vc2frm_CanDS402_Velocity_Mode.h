// CiA 402 velocity mode page ("CanOpen CiA402 > Modo Velocità", also under
// EtherCAT): the vl target velocity, acceleration and deceleration as a
// speed step per time step and the software limits (tab "Velocity"), the
// velocity amounts and the dimension factor, whose numerator and
// denominator refuse zero (tab "Setting"), and under the tabs the drive's
// position, velocity demand and control effort. Each tab polls its own
// list; neither holds the software limits or 7192, which follow their
// read-back copy as other pages' reads refresh it.
#pragma once
#include "vc2/fieldbus/canopen/Vc2CiA402ModeParts.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_CanDS402_Velocity_Mode : public TPageFrame {
 public:
  TVC2Frame_CanDS402_Velocity_Mode(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_DS402_Profile_Vel;
  TPageControl* PageControl_prf_vel_control;
  TTabSheet* TabSheet_vel_mode_dat;
  TTabSheet* TabSheet_vel_mode_set;
  // Tab "Velocity".
  TFlowPanel* FlowPanel_vel_mode_target_velocity;
  TFlowPanel* FlowPanel_vel_mode_Acc_delta_speed;
  TFlowPanel* FlowPanel_vel_mode_Acc_delta_time;
  TFlowPanel* FlowPanel_vel_mode_Dec_delta_speed;
  TFlowPanel* FlowPanel_vel_mode_Dec_delta_time;
  Vc2SoftLimitGroup Limits;
  // Tab "Setting".
  TFlowPanel* FlowPanel_vel_mode_Amount_min;
  TFlowPanel* FlowPanel_vel_mode_Amount_max;
  TFlowPanel* FlowPanel_vl_dimension_factor_num;
  TFlowPanel* FlowPanel_vl_dimension_factor_den;
  // Under the tabs.
  TPanel* Panel_pos_mis_str;
  TPanel* Panel_pos_mis_dat;
  TPanel* Panel_vel_mode_velocity_demand_str;
  TPanel* Panel_vel_mode_velocity_demand_dat;
  TPanel* Panel_vel_mode_control_effort_str;
  TPanel* Panel_vel_mode_control_effort_dat;
  MemoUpDwx<uint32_t>* MemoAccDeltaSpeed = nullptr;
  MemoUpDwx<int32_t>* MemoDimFactorNum = nullptr;
  MemoUpDwx<int32_t>* MemoDimFactorDen = nullptr;

  void CreateEditors() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;
  void TabSheet_vel_mode_datShow(TObject* sender);
  void TabSheet_vel_mode_setShow(TObject* sender);

 private:
  std::size_t settingEditors_ = 0;
};

PAGE_UNIT_ACCESS(Vc2frm_CanDS402_Velocity_Mode, TVC2Frame_CanDS402_Velocity_Mode, VC2Frame_CanDS402_Velocity_Mode)

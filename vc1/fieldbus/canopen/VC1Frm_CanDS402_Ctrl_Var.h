// "Impost. Controllo" under "CanOpen CiA402": how the drive reacts to a
// lost connection (6007h), a quick stop (605Ah), a halt (605Dh) and a fault
// (605Eh), chosen in combos, with the velocity reference, the slow-down and
// quick-stop times, the fault torque limit and the zero-speed signal's
// threshold and time. Polled every 100 ms under CANopen control.
#pragma once
#include "vc1/pages/Vc1OptionCombo.h"
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_CanDS402_Ctrl_Var : public TVC1PageFrame {
 public:
  TVC1Frame_CanDS402_Ctrl_Var(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_DS402_ctrl_var;
  TGroupBox* GroupBox_setting_signal_vel_zero;
  TPanel* Panel_abort_connection_option_code;
  TPanel* Panel_quick_stop_option_code;
  TPanel* Panel_halt_option_code;
  TPanel* Panel_fault_reaction_option_code;
  TFlowPanel* FlowPanel_vl_velocity_reference;
  TFlowPanel* FlowPanel_vl_slow_down_time;
  TFlowPanel* FlowPanel_vl_quick_stop_time;
  TFlowPanel* FlowPanel_emerg_lim_torque;
  TFlowPanel* FlowPanel_prf_vel_velocity_threshold;
  TFlowPanel* FlowPanel_prf_vel_velocity_threshold_time;
  Vc1OptionCombo* AbortConnection = nullptr;
  Vc1OptionCombo* QuickStop = nullptr;
  Vc1OptionCombo* Halt = nullptr;
  Vc1OptionCombo* FaultReaction = nullptr;
  MemoUpDwx<uint16_t>* MemoFaultTorque = nullptr;
  MemoUpDwx<uint16_t>* MemoVelocityThreshold = nullptr;

  void CreateEditors() override;
  void TextsPage() override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;
};

PAGE_UNIT_ACCESS(VC1Frm_CanDS402_Ctrl_Var, TVC1Frame_CanDS402_Ctrl_Var, VC1Frame_CanDS402_Ctrl_Var)

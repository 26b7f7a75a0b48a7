// CiA 402 control options page ("CanOpen CiA402 > Impost. Controllo", also
// under EtherCAT): what the drive does on loss of connection, quick stop,
// halt, disable operation and fault (option codes 6007h, 605Ah, 605Dh,
// 605Ch, 605Eh), the velocity-mode reference and stop times, the fault
// torque limit, the zero-speed window and the emergency ramp profile.
#pragma once
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/control/Vc2CtrlOptionsParts.h"

class TVC2Frame_CanDS402_Ctrl_Var : public TPageFrame {
 public:
  TVC2Frame_CanDS402_Ctrl_Var(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_DS402_ctrl_var;
  TPanel* Panel_abort_connection_option_code;
  TComboBox* ComboBox_abort_connection_option_code;
  TPanel* Panel_quick_stop_option_code;
  TComboBox* ComboBox_quick_stop_option_code;
  TPanel* Panel_halt_option_code;
  TComboBox* ComboBox_halt_option_code;
  TPanel* Panel_disable_operation_option_code;
  TComboBox* ComboBox_disable_operation_option_code;
  TPanel* Panel_fault_reaction_option_code;
  TComboBox* ComboBox_fault_reaction_option_code;
  TFlowPanel* FlowPanel_vl_velocity_reference;
  TFlowPanel* FlowPanel_vl_slow_down_time;
  TFlowPanel* FlowPanel_vl_quick_stop_time;
  TFlowPanel* FlowPanel_emerg_lim_torque;
  TGroupBox* GroupBox_setting_signal_vel_zero;
  TFlowPanel* FlowPanel_prf_vel_velocity_threshold;
  TFlowPanel* FlowPanel_prf_vel_velocity_threshold_time;
  TGroupBox* GroupBox_emergency_ramp;
  TPanel* Panel_EmergenzaTipoRampe;
  TComboBox* ComboBox_EmergenzaTipoRampe;
  TPanel* Panel_flg2_EmergenzaTipoRampe;
  TFlowPanel* FlowPanel_EmergJerk;
  PageBitsCombo* QuickStop = nullptr;
  PageBitsCombo* RampType = nullptr;
  MemoUpDwx<uint16_t>* MemoTorqueLimit = nullptr;

  void CreateEditors() override;
  void TextsPage() override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;
  uint8_t PollMode(PageWatchList& list) override { return PageFirstItemBusKind(list); }
};

PAGE_UNIT_ACCESS(Vc2frm_CanDS402_Ctrl_Var, TVC2Frame_CanDS402_Ctrl_Var, VC2Frame_CanDS402_Ctrl_Var)

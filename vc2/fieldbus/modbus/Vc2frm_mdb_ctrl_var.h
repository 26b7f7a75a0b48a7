// Modbus control options page ("Impost. Controllo" under Modbus, I/O and
// EtherNet/IP): the operational and halt decelerations, what the drive does
// on a communication time-out and on a fault, the speed-verification window
// and the emergency ramp profile. Under I/O control only halt, fault
// reaction and the emergency ramp apply. Every option field holds its
// combo's item.
#pragma once
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/control/Vc2CtrlOptionsParts.h"

class TVC2Frame_mdb_ctrl_var : public TPageFrame {
 public:
  TVC2Frame_mdb_ctrl_var(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_mdb_ctrl_var;
  TFlowPanel* FlowPanel_decel_op;
  TGroupBox* GroupBox_halt;
  TPanel* Panel_modo_halt;
  TComboBox* ComboBox_modo_halt;
  TFlowPanel* FlowPanel_decel_halt;
  TGroupBox* GroupBox_timeout_comunicazione;
  TPanel* Panel_modo_com_time_out;
  TComboBox* ComboBox_modo_com_time_out;
  TFlowPanel* FlowPanel_dec_com_time_out;
  TGroupBox* GroupBox_fault_reaction;
  TPanel* Panel_modo_fault_reaction;
  TComboBox* ComboBox_modo_fault_reaction;
  TFlowPanel* FlowPanel_dec_fault_reaction;
  TFlowPanel* FlowPanel_emerg_lim_torque;
  TGroupBox* GroupBox_verification_speed;
  TFlowPanel* FlowPanel_vel_window;
  TFlowPanel* FlowPanel_vel_win_dtime;
  TGroupBox* GroupBox_profilo_rampe;
  TPanel* Panel_EmergenzaTipoRampe;
  TComboBox* ComboBox_EmergenzaTipoRampe;
  TPanel* Panel_flg2_EmergenzaTipoRampe;
  TFlowPanel* FlowPanel_EmergJerk;
  MemoUpDwx<uint16_t>* MemoTorqueLimit = nullptr;
  PageBitsCombo* Halt = nullptr;
  PageBitsCombo* TimeOut = nullptr;
  PageBitsCombo* FaultReaction = nullptr;
  PageBitsCombo* RampType = nullptr;

  // The parts shown, top to bottom (visibility by the view's control source).
  std::vector<TControl*> ShownParts() const;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  uint32_t ReadInterval() const override { return 100; }
  uint8_t PollMode(PageWatchList& list) override { return PageFirstItemBusKind(list); }

 private:
  void Layout();
};

PAGE_UNIT_ACCESS(Vc2frm_mdb_ctrl_var, TVC2Frame_mdb_ctrl_var, VC2Frame_mdb_ctrl_var)

// "Impost. Controllo" under "ModBus": the reactions of a drive under Modbus
// control to a communication time-out (0411h), a fault (0415h) and a halt
// (0419h), chosen in combos, with the operating, halt, time-out and fault
// decelerations, the fault torque limit and the speed verification window.
// Polled every 100 ms (a 32-bit value as its two registers).
#pragma once
#include "vc1/pages/Vc1OptionCombo.h"
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_mdb_ctrl_var : public TVC1PageFrame {
 public:
  TVC1Frame_mdb_ctrl_var(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_mdb_ctrl_var;
  TGroupBox* GroupBox_timeout_comunicazione;
  TGroupBox* GroupBox_fault_reaction;
  TGroupBox* GroupBox_halt;
  TGroupBox* GroupBox_verification_speed;
  TPanel* Panel_modo_com_time_out;
  TPanel* Panel_modo_fault_reaction;
  TPanel* Panel_modo_halt;
  TFlowPanel* FlowPanel_decel_op;
  TFlowPanel* FlowPanel_decel_halt;
  TFlowPanel* FlowPanel_dec_com_time_out;
  TFlowPanel* FlowPanel_emerg_lim_torque;
  TFlowPanel* FlowPanel_dec_fault_reaction;
  TFlowPanel* FlowPanel_vel_window;
  TFlowPanel* FlowPanel_vel_win_dtime;
  Vc1OptionCombo* TimeOut = nullptr;
  Vc1OptionCombo* FaultReaction = nullptr;
  Vc1OptionCombo* Halt = nullptr;
  MemoUpDwx<uint16_t>* MemoFaultTorque = nullptr;

  void CreateEditors() override;
  void TextsPage() override;
};

PAGE_UNIT_ACCESS(VC1Frm_mdb_ctrl_var, TVC1Frame_mdb_ctrl_var, VC1Frame_mdb_ctrl_var)

// CiA 402 position settings page ("Pos. Impostazioni" in the CiA 402
// folder): following-error window and time-out, software position limits
// and their enable, home offset, moving average of the position reference,
// target-reached window and time, the position-dependent torque limit
// enable (bits 0 and 1 of the shared byte 201Ah, written whole), and live
// the position actual value, the following error and the second encoder's
// count, which "Reset" sets to 0 in the drive.
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class Vc2CanFlags2Bit;

class TVC2Frame_CanDS402_Pos_Crtl : public TPageFrame {
 public:
  TVC2Frame_CanDS402_Pos_Crtl(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_DS402_Pos_crtl;
  TFlowPanel* FlowPanel_pos_error_time_out;
  TFlowPanel* FlowPanel_pos_error_win;
  TFlowPanel* FlowPanel_pos_LimitPosMin;
  TFlowPanel* FlowPanel_pos_LimitPosMax;
  TPanel* Panel_enable_pos_limit_row;
  TCheckBox* CheckBox_enable_pos_limit;
  TPanel* Panel_enable_pos_limit;
  TPanel* Panel_posflg_lim_pos;
  TPanel* Panel_pos_torque_limit_row;
  TCheckBox* CheckBox_pos_torque_limit;
  TPanel* Panel_pos_torque_limit;
  TPanel* Panel_posflg_torque_lim;
  TFlowPanel* FlowPanel_pos_home_offset;
  TFlowPanel* FlowPanel_pos_num_move_average;
  TGroupBox* GroupBox_target_reached;
  TFlowPanel* FlowPanel_delta_pos_reached;
  TFlowPanel* FlowPanel_time_pos_reached;
  TPanel* Panel_pos_mis_str;
  TPanel* Panel_pos_mis_dat;
  TPanel* Panel_pos_error_str;
  TPanel* Panel_pos_error_dat;
  TPanel* Panel_Encoder2_str;
  TPanel* Panel_Encoder2_dat;
  TBitBtn* BitBtn_reset_encoder2;
  Vc2CanFlags2Bit* PosLimit = nullptr;
  Vc2CanFlags2Bit* TorqueLimit = nullptr;

  void BitBtn_reset_encoder2Click(TObject*);

  void CreateEditors() override;
  void TextsPage() override;
  uint8_t PollMode(PageWatchList& list) override { return PageFirstItemBusKind(list); }
  uint32_t ReadInterval() const override { return 50; }
};

PAGE_UNIT_ACCESS(Vc2frm_CanDS402_Pos_Crtl, TVC2Frame_CanDS402_Pos_Crtl, VC2Frame_CanDS402_Pos_Crtl)

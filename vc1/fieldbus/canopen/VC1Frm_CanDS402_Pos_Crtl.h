// "Pos. Impostazioni" of the CiA 402 folder: the following-error window and
// time-out, the software position limits, the home offset, the enables of
// the position limits and of the position-torque limit (bits 0 and 1 of
// Cia402PositionFlags), the measured position and the following error.
#pragma once
#include <cstdint>

#include "vc1/pages/Vc1PositionParts.h"

class TVC1Frame_CanDS402_Pos_Crtl : public TVC1PageFrame {
 public:
  TVC1Frame_CanDS402_Pos_Crtl(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_DS402_Pos_crtl;
  TPanel* Panel_pos_mis_str;
  TPanel* Panel_pos_mis_dat;
  TPanel* Panel_pos_error_str;
  TPanel* Panel_pos_error_dat;
  TFlowPanel* FlowPanel_pos_error_win;
  TFlowPanel* FlowPanel_pos_error_time_out;
  TFlowPanel* FlowPanel_pos_LimitPosMax;
  TFlowPanel* FlowPanel_pos_LimitPosMin;
  TFlowPanel* FlowPanel_pos_home_offset;
  TPanel* Panel_pos_motion_profile_type;
  TCheckBox* CheckBox_enable_pos_limit;
  TPanel* Panel_enable_pos_limit;
  TPanel* Panel_posflg_lim_pos;
  TPanel* Panel1;
  TCheckBox* CheckBox_pos_torque_limit;
  TPanel* Panel_pos_torque_limit;
  TPanel* Panel_posflg_torque_lim;
  PageFlagBit* PosLimit = nullptr;
  PageFlagBit* TorqueLimit = nullptr;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;

 private:
  Vc1ValueRows values_;
};

namespace VC1Frm_CanDS402_Pos_Crtl {
PageWatchList& List();
}  // namespace VC1Frm_CanDS402_Pos_Crtl
PAGE_UNIT_ACCESS(VC1Frm_CanDS402_Pos_Crtl, TVC1Frame_CanDS402_Pos_Crtl, VC1Frame_CanDS402_Pos_Crtl)

// "Parametri Pos" below the Modbus positioner: the home offset, the
// software position limits and the enables of the position limits and of
// the position-torque limit (bits 1 and 2 of MdbPositionFlags).
#pragma once
#include <cstdint>

#include "vc1/pages/Vc1PositionParts.h"

class TVC1Frame_mdb_pos_par : public TVC1PageFrame {
 public:
  TVC1Frame_mdb_pos_par(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_pos_par;
  TFlowPanel* FlowPanel_pos_home_offset;
  TFlowPanel* FlowPanel_pos_limit_max;
  TFlowPanel* FlowPanel_pos_limit_min;
  TPanel* Panelx_reverse_speed;
  TCheckBox* CheckBox_limit_pos;
  TPanel* Panel_enable_limit_pos_on_off;
  TPanel* Panel_par_pos_flg_dat_enable_limit_pos;
  TPanel* Panel2;
  TCheckBox* CheckBox_pos_torque_limit;
  TPanel* Panel_pos_torque_limit;
  TPanel* Panel_par_pos_flg_dat_enable_torque_limit;
  PageFlagBit* PosLimit = nullptr;
  PageFlagBit* TorqueLimit = nullptr;

  void CreateEditors() override;
  void TextsPage() override;
};

namespace VC1Frm_mdb_pos_par {
PageWatchList& List();
}  // namespace VC1Frm_mdb_pos_par
PAGE_UNIT_ACCESS(VC1Frm_mdb_pos_par, TVC1Frame_mdb_pos_par, VC1Frame_mdb_pos_par)

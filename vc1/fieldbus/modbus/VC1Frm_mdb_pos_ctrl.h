// "Pos. Impostazioni" of the I/O and Modbus folders: the largest position
// error allowed and how long it may last.
#pragma once
#include <cstdint>

#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_mdb_pos_ctrl : public TVC1PageFrame {
 public:
  TVC1Frame_mdb_pos_ctrl(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_pos_set;
  TFlowPanel* FlowPanel_error_max;
  TFlowPanel* FlowPanel_error_time;

  void CreateEditors() override;
  void TextsPage() override;
};

namespace VC1Frm_mdb_pos_ctrl {
PageWatchList& List();
}  // namespace VC1Frm_mdb_pos_ctrl
PAGE_UNIT_ACCESS(VC1Frm_mdb_pos_ctrl, TVC1Frame_mdb_pos_ctrl, VC1Frame_mdb_pos_ctrl)

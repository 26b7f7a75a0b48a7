// "Posizione Jog" below the Modbus positioner: the jog speed (a signed
// register pair the page takes only positive) and its ramps.
#pragma once
#include <cstdint>

#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_mdb_pos_jog : public TVC1PageFrame {
 public:
  TVC1Frame_mdb_pos_jog(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_pos_jog;
  TFlowPanel* FlowPanel_pos_jog_rif;
  TFlowPanel* FlowPanel_pos_jog_acc;
  TFlowPanel* FlowPanel_pos_jog_dec;

  void CreateEditors() override;
  void TextsPage() override;
};

namespace VC1Frm_mdb_pos_jog {
PageWatchList& List();
}  // namespace VC1Frm_mdb_pos_jog
PAGE_UNIT_ACCESS(VC1Frm_mdb_pos_jog, TVC1Frame_mdb_pos_jog, VC1Frame_mdb_pos_jog)

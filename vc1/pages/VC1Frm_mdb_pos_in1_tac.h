// "Pos. - Input 1" below the Modbus positioner (vc1/pages/Vc1PosInputFrame.h).
#pragma once
#include "vc1/pages/Vc1PosInputFrame.h"

class TVC1Frame_mdb_pos_in1_tac : public TVC1PosInputFrame {
 public:
  TVC1Frame_mdb_pos_in1_tac(TComponent* owner, uint8_t view);
};

namespace VC1Frm_mdb_pos_in1_tac {
PageWatchList& List();
}  // namespace VC1Frm_mdb_pos_in1_tac
PAGE_UNIT_ACCESS(VC1Frm_mdb_pos_in1_tac, TVC1Frame_mdb_pos_in1_tac, VC1Frame_mdb_pos_in1_tac)

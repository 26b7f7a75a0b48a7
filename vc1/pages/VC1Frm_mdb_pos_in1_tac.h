// "Pos. - Input 1" below the Modbus positioner (vc1/pages/Vc1PosInputFrame.h).
#pragma once
#include "vc1/pages/Vc1PosInputFrame.h"

class TVC1Frame_mdb_pos_in1_tac : public TVC1PosInputFrame {
 public:
  TVC1Frame_mdb_pos_in1_tac(TComponent* owner, uint8_t view);
};

namespace VC1Frm_mdb_pos_in1_tac {
PageUnit& Unit();
PageWatchList& List();
}  // namespace VC1Frm_mdb_pos_in1_tac
inline TVC1Frame_mdb_pos_in1_tac* VC1Frame_mdb_pos_in1_tac(uint8_t view = 0) {
  return PageInstance<TVC1Frame_mdb_pos_in1_tac>(VC1Frm_mdb_pos_in1_tac::Unit(), view);
}

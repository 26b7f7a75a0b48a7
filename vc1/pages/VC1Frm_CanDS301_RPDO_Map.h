// "RPDO Map" under "CanOpen CiA301": the four rx PDOs read-only, one
// tab each (vc1/pages/Vc1PdoMapFrame.h).
#pragma once
#include "vc1/pages/Vc1PdoMapFrame.h"

class TVC1Frame_CanDS301_RPDO_Map : public TVC1PdoMapFrame {
 public:
  TVC1Frame_CanDS301_RPDO_Map(TComponent* owner, uint8_t view);
};

namespace VC1Frm_CanDS301_RPDO_Map {
PageUnit& Unit();
// The list of PDO k (0..3).
PageWatchList& List(int k);
}  // namespace VC1Frm_CanDS301_RPDO_Map
inline TVC1Frame_CanDS301_RPDO_Map* VC1Frame_CanDS301_RPDO_Map(uint8_t view = 0) {
  return PageInstance<TVC1Frame_CanDS301_RPDO_Map>(VC1Frm_CanDS301_RPDO_Map::Unit(), view);
}

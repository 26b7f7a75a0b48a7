// "Pos. - Input 1" below the CiA 402 positioner (vc1/pages/Vc1PosInputFrame.h).
#pragma once
#include "vc1/pages/Vc1PosInputFrame.h"

class TVC1Frame_CanDS402_Pos_In1_Tac : public TVC1PosInputFrame {
 public:
  TVC1Frame_CanDS402_Pos_In1_Tac(TComponent* owner, uint8_t view);
};

namespace VC1Frm_CanDS402_Pos_In1_Tac {
PageWatchList& List();
}  // namespace VC1Frm_CanDS402_Pos_In1_Tac
PAGE_UNIT_ACCESS(VC1Frm_CanDS402_Pos_In1_Tac, TVC1Frame_CanDS402_Pos_In1_Tac, VC1Frame_CanDS402_Pos_In1_Tac)

// Profinet positioning-on-input page ("Pos. - Input x" under the Profinet
// "Profidrive" positioner): the shared page (vc2/pages/position/Vc2PosInputPage.h)
// in its Profinet configuration. Reads at most every 100 ms.
#pragma once
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2PosInputPage.h"

class TVC2Frame_PrfNet_Pos_Inx_Tac : public TVC2PosInputFrame {
 public:
  TVC2Frame_PrfNet_Pos_Inx_Tac(TComponent* owner, uint8_t view)
      : TVC2PosInputFrame(owner, view, kVc2PosInputProfinet) {}
};

PAGE_UNIT_ACCESS(Vc2frm_PrfNet_Pos_Inx_Tac, TVC2Frame_PrfNet_Pos_Inx_Tac, VC2Frame_PrfNet_Pos_Inx_Tac)

// Profibus positioning-on-input page ("Pos. - Input x" under the Profibus
// "Posizionatore"): the shared page (vc2/pages/position/Vc2PosInputPage.h) in its
// Profibus configuration, input 7 enabled by the whole byte 7895. Reads at
// most every 100 ms.
#pragma once
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2PosInputPage.h"

class TVC2Frame_PrfBus_Pos_Inx_Tac : public TVC2PosInputFrame {
 public:
  TVC2Frame_PrfBus_Pos_Inx_Tac(TComponent* owner, uint8_t view)
      : TVC2PosInputFrame(owner, view, kVc2PosInputProfibus) {}
};

PAGE_UNIT_ACCESS(Vc2frm_PrfBus_Pos_Inx_Tac, TVC2Frame_PrfBus_Pos_Inx_Tac, VC2Frame_PrfBus_Pos_Inx_Tac)

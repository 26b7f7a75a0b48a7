// CiA 402 positioning-on-input page ("Pos. - Input x" below the CiA 402
// positioner): the shared positioning-on-input page
// (vc2/pages/position/Vc2PosInputPage.h) in its CiA 402 configuration: the enable is
// bit 3 of the shared byte 201Ah, written whole and shown here with four
// digits; live the position actual value and the following error. Reads at
// most every 100 ms.
#pragma once
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2PosInputPage.h"

class TVC2Frame_CanDS402_Pos_Inx_Tac : public TVC2PosInputFrame {
 public:
  TVC2Frame_CanDS402_Pos_Inx_Tac(TComponent* owner, uint8_t view)
      : TVC2PosInputFrame(owner, view, kVc2PosInputCia402) {}
};

PAGE_UNIT_ACCESS(Vc2frm_CanDS402_Pos_Inx_Tac, TVC2Frame_CanDS402_Pos_Inx_Tac, VC2Frame_CanDS402_Pos_Inx_Tac)

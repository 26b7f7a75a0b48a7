// Homing of the traverse axis ("Zettatura > Ricerca Origine"): the shared
// homing page (vc2/pages/position/Vc2HomingPage.h) with the 16-bit method, the
// traverse's own offset in place of the home shift, and no limit-switch
// distance.
#pragma once
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2HomingPage.h"

class TVC2Frame_Zet_HomePos : public TVC2HomingFrame {
 public:
  TVC2Frame_Zet_HomePos(TComponent* owner, uint8_t view) : TVC2HomingFrame(owner, view, kVc2HomingTraverse) {}
};

PAGE_UNIT_ACCESS(Vc2frm_Zet_HomePos, TVC2Frame_Zet_HomePos, VC2Frame_Zet_HomePos)

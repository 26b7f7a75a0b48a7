// PROFIdrive jog page ("Jog" under the Profibus and Profinet positioners): the
// shared jog page (vc2/pages/position/Vc2JogPage.h) with Jog1, Jog2 and the jog ramps.
#pragma once
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2JogPage.h"

class TVC2Frame_PrfDrv_jog : public TVC2JogFrame {
 public:
  TVC2Frame_PrfDrv_jog(TComponent* owner, uint8_t view) : TVC2JogFrame(owner, view, kVc2JogProfidrive) {}
};

PAGE_UNIT_ACCESS(Vc2frm_PrfDrv_jog, TVC2Frame_PrfDrv_jog, VC2Frame_PrfDrv_jog)

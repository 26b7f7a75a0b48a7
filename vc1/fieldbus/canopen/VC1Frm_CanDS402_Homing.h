// "Ricerca Origine" of the CiA 402 folder: the VC1 homing page
// (vc1/pages/Vc1HomingPage.h) on object 6098h, with the measured position.
#pragma once
#include "vc1/pages/Vc1HomingPage.h"

class TVC1Frame_CanDS402_Homing : public TVC1HomingFrame {
 public:
  TVC1Frame_CanDS402_Homing(TComponent* owner, uint8_t view) : TVC1HomingFrame(owner, view, kVc1HomingCia402) {}
};

PAGE_UNIT_ACCESS(VC1Frm_CanDS402_Homing, TVC1Frame_CanDS402_Homing, VC1Frame_CanDS402_Homing)

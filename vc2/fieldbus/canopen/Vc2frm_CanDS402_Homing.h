// CiA 402 homing page ("Ricerca Origine" in the CiA 402 folders of CANopen
// and EtherCAT): the shared homing page (vc2/pages/position/Vc2HomingPage.h) in its
// CiA 402 configuration, method object 6098h and the position actual value
// shown live.
#pragma once
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2HomingPage.h"

class TVC2Frame_CanDS402_Homing : public TVC2HomingFrame {
 public:
  TVC2Frame_CanDS402_Homing(TComponent* owner, uint8_t view) : TVC2HomingFrame(owner, view, kVc2HomingCia402) {}
};

PAGE_UNIT_ACCESS(Vc2frm_CanDS402_Homing, TVC2Frame_CanDS402_Homing, VC2Frame_CanDS402_Homing)

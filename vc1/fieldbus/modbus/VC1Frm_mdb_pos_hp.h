// "Ricerca Origine" below the Modbus positioner: the VC1 homing page
// (vc1/pages/Vc1HomingPage.h) on register 0640h and the search and exit
// speeds of the home switch.
#pragma once
#include "vc1/pages/Vc1HomingPage.h"

class TVC1Frame_mdb_pos_hp : public TVC1HomingFrame {
 public:
  TVC1Frame_mdb_pos_hp(TComponent* owner, uint8_t view) : TVC1HomingFrame(owner, view, kVc1HomingModbus) {}
};

PAGE_UNIT_ACCESS(VC1Frm_mdb_pos_hp, TVC1Frame_mdb_pos_hp, VC1Frame_mdb_pos_hp)

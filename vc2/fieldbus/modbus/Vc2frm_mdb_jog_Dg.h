// Digital Modbus jog page ("Posizione Jog" of the servo-cylinder and Profinet
// gearbox folders): the shared jog page (vc2/pages/position/Vc2JogPage.h) with the
// jog speed and the jog ramps.
#pragma once
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2JogPage.h"

class TVC2Frame_mdb_jog_Dg : public TVC2JogFrame {
 public:
  TVC2Frame_mdb_jog_Dg(TComponent* owner, uint8_t view) : TVC2JogFrame(owner, view, kVc2JogDigital) {}
};

PAGE_UNIT_ACCESS(Vc2frm_mdb_jog_Dg, TVC2Frame_mdb_jog_Dg, VC2Frame_mdb_jog_Dg)

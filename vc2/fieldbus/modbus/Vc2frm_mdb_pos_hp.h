// Homing page of the Modbus-family trees ("Ricerca Origine" under the
// positioner, gearbox, cam and winder folders of I/O, Modbus, EtherNet/IP,
// Profibus and Profinet): the shared homing page
// (vc2/pages/position/Vc2HomingPage.h) in its Modbus configuration, with the
// input/output mode row under I/O and Modbus.
#pragma once
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2HomingPage.h"

class TVC2Frame_mdb_pos_hp : public TVC2HomingFrame {
 public:
  TVC2Frame_mdb_pos_hp(TComponent* owner, uint8_t view) : TVC2HomingFrame(owner, view, kVc2HomingModbus) {}
};

PAGE_UNIT_ACCESS(Vc2frm_mdb_pos_hp, TVC2Frame_mdb_pos_hp, VC2Frame_mdb_pos_hp)

// Positioning-on-input page ("Pos. - Input x" under the positioner folders
// of "Tipo Controllo", "ModBus" and EtherNet/IP): the shared page
// (vc2/pages/position/Vc2PosInputPage.h) in its Modbus configuration, the enable
// on bit 4 of position flag word 1. Reads every 50 ms.
#pragma once
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2PosInputPage.h"

class TVC2Frame_mdb_pos_tac : public TVC2PosInputFrame {
 public:
  TVC2Frame_mdb_pos_tac(TComponent* owner, uint8_t view) : TVC2PosInputFrame(owner, view, kVc2PosInputModbus) {}
};

PAGE_UNIT_ACCESS(Vc2frm_mdb_pos_tac, TVC2Frame_mdb_pos_tac, VC2Frame_mdb_pos_tac)

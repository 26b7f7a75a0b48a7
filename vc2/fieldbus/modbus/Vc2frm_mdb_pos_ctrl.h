// Position-loop page ("Pos. Impostazioni" under "Tipo Controllo", "ModBus",
// the Profinet "Profidrive" root and EtherNet/IP): the shared position
// settings page (vc2/pages/position/Vc2PosSettingsPage.h) in its Modbus
// configuration, the following-error window and time-out and the second
// encoder's count with "Reset".
#pragma once
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2PosSettingsPage.h"

class TVC2Frame_mdb_pos_ctrl : public TVC2PosSettingsFrame {
 public:
  TVC2Frame_mdb_pos_ctrl(TComponent* owner, uint8_t view) : TVC2PosSettingsFrame(owner, view, kVc2PosSettingsModbus) {}
};

PAGE_UNIT_ACCESS(Vc2frm_mdb_pos_ctrl, TVC2Frame_mdb_pos_ctrl, VC2Frame_mdb_pos_ctrl)

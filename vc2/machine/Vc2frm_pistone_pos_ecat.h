// Servo-cylinder positioner page for CANopen and EtherCAT control
// ("CanOpen CiA402 > ServoCilindro > Posizionatore", also inside the
// "EtherCat" folder): one target position with its speed, ramps, CiA 402
// profile type and jerk or rounding time ("Quota singola"), or the
// position table in the shared grid, the entry to run written as a
// parameter (byte 5747), with the end-of-position mode of the table
// ("Pos-Tab input-selezione"); on the frame the bus positioner pages share
// (vc2/pages/position/Vc2BusPosPage.h, BusPosKind::CanOpen).
#pragma once
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2BusPosPage.h"

class TVC2Frame_pistone_pos_ecat : public TVC2BusPosFrame {
 public:
  TVC2Frame_pistone_pos_ecat(TComponent* owner, uint8_t view);
};

namespace Vc2frm_pistone_pos_ecat {
const BusPosConfig& Config();
}  // namespace Vc2frm_pistone_pos_ecat
PAGE_UNIT_ACCESS(Vc2frm_pistone_pos_ecat, TVC2Frame_pistone_pos_ecat, VC2Frame_pistone_pos_ecat)

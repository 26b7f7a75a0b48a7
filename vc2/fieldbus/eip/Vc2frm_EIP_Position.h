// EtherNet/IP positioner page ("Ethernet-IP > Posizionatore" and
// "Ethernet-IP > ServoCilindro > Posizionatore" under EtherNet/IP
// control): one target position with its own speed, ramps and start type
// ("Quota singola"), or entries of the position table in the shared grid
// selected by the index the PC writes ("Pos-Tabella"), on the frame the
// bus positioner pages share (vc2/pages/position/Vc2BusPosPage.h).
#pragma once
#include "pages/FieldBusPageDecls.h"
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2BusPosPage.h"

FIELDBUS_LINE_FRAME(TVC2Frame_EIP_Position, TVC2BusPosFrame)

namespace Vc2frm_EIP_Position {
const BusPosConfig& Config();
}  // namespace Vc2frm_EIP_Position
PAGE_UNIT_ACCESS(Vc2frm_EIP_Position, TVC2Frame_EIP_Position, VC2Frame_EIP_Position)

// Profinet positioner page ("Profidrive > Posizionatore" and "Profidrive >
// ServoCilindro > Posizionatore" under Profinet control): MDI (one target
// with speed, acceleration, deceleration and the absolute/relative type
// MdiMod) or traversing blocks (the position table in the shared grid,
// selected by the block number SATZANW), on the frame the bus positioner
// pages share (vc2/pages/position/Vc2BusPosPage.h). MdiMod is written only when the
// user clicks its button, never by opening the page.
#pragma once
#include "pages/FieldBusPageDecls.h"
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2BusPosPage.h"

FIELDBUS_LINE_FRAME(TVC2Frame_PrfNet_Pos, TVC2BusPosFrame)

namespace Vc2frm_PrfNet_Pos {
const BusPosConfig& Config();
}  // namespace Vc2frm_PrfNet_Pos
PAGE_UNIT_ACCESS(Vc2frm_PrfNet_Pos, TVC2Frame_PrfNet_Pos, VC2Frame_PrfNet_Pos)

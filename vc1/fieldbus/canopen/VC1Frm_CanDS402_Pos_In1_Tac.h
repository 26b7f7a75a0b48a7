// "Pos. - Input 1" below the CiA 402 positioner (vc1/pages/Vc1PosInputFrame.h).
#pragma once
#include "pages/FieldBusPageDecls.h"
#include "vc1/pages/Vc1PosInputFrame.h"

FIELDBUS_LINE_FRAME(TVC1Frame_CanDS402_Pos_In1_Tac, TVC1PosInputFrame)

namespace VC1Frm_CanDS402_Pos_In1_Tac {
PageWatchList& List();
}  // namespace VC1Frm_CanDS402_Pos_In1_Tac
PAGE_UNIT_ACCESS(VC1Frm_CanDS402_Pos_In1_Tac, TVC1Frame_CanDS402_Pos_In1_Tac, VC1Frame_CanDS402_Pos_In1_Tac)

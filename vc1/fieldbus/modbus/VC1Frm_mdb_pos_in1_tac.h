// "Pos. - Input 1" below the Modbus positioner (vc1/pages/Vc1PosInputFrame.h).
#pragma once
#include "pages/FieldBusPageDecls.h"
#include "vc1/pages/Vc1PosInputFrame.h"

FIELDBUS_LINE_FRAME(TVC1Frame_mdb_pos_in1_tac, TVC1PosInputFrame)

namespace VC1Frm_mdb_pos_in1_tac {
PageWatchList& List();
}  // namespace VC1Frm_mdb_pos_in1_tac
PAGE_UNIT_ACCESS(VC1Frm_mdb_pos_in1_tac, TVC1Frame_mdb_pos_in1_tac, VC1Frame_mdb_pos_in1_tac)

// "RPDO Map" under "CanOpen CiA301": the four rx PDOs read-only, one
// tab each (vc1/fieldbus/canopen/Vc1PdoMapFrame.h).
#pragma once
#include "pages/FieldBusPageDecls.h"
#include "vc1/fieldbus/canopen/Vc1PdoMapFrame.h"

FIELDBUS_LINE_FRAME(TVC1Frame_CanDS301_RPDO_Map, TVC1PdoMapFrame)

namespace VC1Frm_CanDS301_RPDO_Map {
// The list of PDO k (0..3).
PageWatchList& List(int k);
}  // namespace VC1Frm_CanDS301_RPDO_Map
PAGE_UNIT_ACCESS(VC1Frm_CanDS301_RPDO_Map, TVC1Frame_CanDS301_RPDO_Map, VC1Frame_CanDS301_RPDO_Map)

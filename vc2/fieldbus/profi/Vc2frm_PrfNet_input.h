// Profinet inputs page ("Profidrive > Ingressi" under the Profinet source):
// the inputs page of vc2/pages/position/Vc2ProbeInputPage.h on the Profinet fields:
// the function bytes 7381..7383, 7878, 7879 (ten codes, 3, 4 and 9 the
// probe and zero-mark inputs on the probe list), the levels 7378 and the
// settings byte 7380.
#pragma once
#include "pages/FieldBusPageDecls.h"
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2ProbeInputPage.h"

FIELDBUS_LINE_FRAME(TVC2Frame_PrfNet_input, TVC2ProbeInputFrame)

namespace Vc2frm_PrfNet_input {
PageWatchList& ShortList();  // drive models 0 and 1
PageWatchList& LongList();   // drive models 2 and 3
}  // namespace Vc2frm_PrfNet_input
PAGE_UNIT_ACCESS(Vc2frm_PrfNet_input, TVC2Frame_PrfNet_input, VC2Frame_PrfNet_input)

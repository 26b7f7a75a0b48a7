// CiA 402 inputs page ("CanOpen CiA402 > Ingressi" under the CANopen and
// EtherCAT sources): the inputs page of vc2/pages/position/Vc2ProbeInputPage.h on
// the CANopen fields: the function bytes 2077h..2081h (nine codes, 3 and 4
// the touch probe inputs on the probe list), the levels and the CANopen
// input source in 2076h and the settings byte 201Bh; the input word is
// 60FDh.
#pragma once
#include "pages/FieldBusPageDecls.h"
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2ProbeInputPage.h"

FIELDBUS_LINE_FRAME(TVC2Frame_CanDS402_input, TVC2ProbeInputFrame)

namespace Vc2frm_CanDS402_input {
PageWatchList& ShortList();  // drive models 0 and 1
PageWatchList& LongList();   // drive models 2 and 3
}  // namespace Vc2frm_CanDS402_input
PAGE_UNIT_ACCESS(Vc2frm_CanDS402_input, TVC2Frame_CanDS402_input, VC2Frame_CanDS402_input)

// Profinet communication data page of the VC2 line (top-level "Profinet"
// node of the Profinet tree): the page of every line
// (pages/fieldbus/profi/ProfinetComDataPage.h) on the 128-byte block of
// links/msg/PnIdentity.h, its order id shown whole.
#pragma once
#include "pages/FieldBusPageDecls.h"
#include "pages/fieldbus/profi/ProfinetComDataPage.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

FIELDBUS_LINE_FRAME(TVC2Frame_PrfNet_ComDat, TProfinetComDataFrame)

namespace Vc2frm_PrfNet_ComDat {
PageObjectRead& Object();
}  // namespace Vc2frm_PrfNet_ComDat
PAGE_UNIT_ACCESS(Vc2frm_PrfNet_ComDat, TVC2Frame_PrfNet_ComDat, VC2Frame_PrfNet_ComDat)

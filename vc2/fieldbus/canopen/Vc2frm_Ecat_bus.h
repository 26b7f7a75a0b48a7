// The VC2 line's unit of the page of every line in
// pages/fieldbus/canopen/EcatBusPage.h, on the VC2 fields (kVc2EcatBus).
#pragma once
#include "pages/FieldBusPageDecls.h"
#include "pages/fieldbus/canopen/EcatBusPage.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

extern const EcatBusLine kVc2EcatBus;

FIELDBUS_LINE_FRAME(TVC2Frame_Ecat_bus, TEcatBusFrame)

namespace Vc2frm_Ecat_bus {
PageWatchList& List();
}  // namespace Vc2frm_Ecat_bus
PAGE_UNIT_ACCESS(Vc2frm_Ecat_bus, TVC2Frame_Ecat_bus, VC2Frame_Ecat_bus)

// The AFE's EtherCAT bus state page (the "EtherCat" folder of the AFE page
// tree, EtherCAT control source): the state page of every line on the AFE
// line, with the AFE's own instance of the state diagram.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/FieldBusPageDecls.h"
#include "pages/fieldbus/canopen/EcatBusPage.h"

FIELDBUS_LINE_FRAME(TAfeFrame_Ecat_bus, TEcatBusFrame)

namespace Afefrm_Ecat_bus {
PageWatchList& List();
}  // namespace Afefrm_Ecat_bus
PAGE_UNIT_ACCESS(Afefrm_Ecat_bus, TAfeFrame_Ecat_bus, AfeFrame_Ecat_bus)

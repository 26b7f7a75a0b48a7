// The AFE's watchdog page ("Watchdog" under the "EtherCat" folder): the
// page of every line on the AFE line.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/FieldBusPageDecls.h"
#include "pages/fieldbus/canopen/EcatWatchdogPage.h"

FIELDBUS_LINE_FRAME(TAfeFrame_Ecat_WatchDog, TEcatWatchdogFrame)

ECAT_SYNC_TYPE_PAGE_UNIT(Afefrm_Ecat_WatchDog, AfeFrame_Ecat_WatchDog, TAfeFrame_Ecat_WatchDog)

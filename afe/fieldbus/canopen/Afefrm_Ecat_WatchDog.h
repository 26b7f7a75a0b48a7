// The AFE's watchdog page ("Watchdog" under the "EtherCat" folder): the
// VC2 line's page on the AFE line.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/FieldBusPageDecls.h"
#include "vc2/fieldbus/canopen/Vc2frm_Ecat_WatchDog.h"

FIELDBUS_LINE_FRAME(TAfeFrame_Ecat_WatchDog, TVC2Frame_Ecat_WatchDog)

ECAT_SYNC_TYPE_PAGE_UNIT(Afefrm_Ecat_WatchDog, AfeFrame_Ecat_WatchDog, TAfeFrame_Ecat_WatchDog)

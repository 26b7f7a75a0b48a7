// The VC2 line's unit of the page of every line in
// pages/fieldbus/canopen/EcatWatchdogPage.h, on the VC2 fields (kVc2EcatWatchdog).
#pragma once
#include "pages/FieldBusPageDecls.h"
#include "pages/fieldbus/canopen/EcatWatchdogPage.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

extern const EcatWatchdogLine kVc2EcatWatchdog;

FIELDBUS_LINE_FRAME(TVC2Frame_Ecat_WatchDog, TEcatWatchdogFrame)

ECAT_SYNC_TYPE_PAGE_UNIT(Vc2frm_Ecat_WatchDog, VC2Frame_Ecat_WatchDog, TVC2Frame_Ecat_WatchDog)

// The VC2 line's unit of the page of every line in
// pages/fieldbus/canopen/EcatSyncManagerPage.h, on the VC2 fields (kVc2EcatSyncManager).
#pragma once
#include "pages/FieldBusPageDecls.h"
#include "pages/fieldbus/canopen/EcatSyncManagerPage.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

extern const EcatSyncManagerLine kVc2EcatSyncManager;

FIELDBUS_LINE_FRAME(TVC2Frame_Ecat_SyncManager, TEcatSyncManagerFrame)

namespace Vc2frm_Ecat_SyncManager {
PageWatchList& List(unsigned syncManager);
}  // namespace Vc2frm_Ecat_SyncManager
PAGE_UNIT_ACCESS(Vc2frm_Ecat_SyncManager, TVC2Frame_Ecat_SyncManager, VC2Frame_Ecat_SyncManager)

// The AFE's sync manager register page ("SyncManager" under the "EtherCat"
// folder): the page of every line on the AFE line.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/FieldBusPageDecls.h"
#include "pages/fieldbus/canopen/EcatSyncManagerPage.h"

FIELDBUS_LINE_FRAME(TAfeFrame_Ecat_SyncManager, TEcatSyncManagerFrame)

namespace Afefrm_Ecat_SyncManager {
PageWatchList& List(unsigned syncManager);
}  // namespace Afefrm_Ecat_SyncManager
PAGE_UNIT_ACCESS(Afefrm_Ecat_SyncManager, TAfeFrame_Ecat_SyncManager, AfeFrame_Ecat_SyncManager)

// The AFE's sync manager register page ("SyncManager" under the "EtherCat"
// folder): the VC2 line's page on the AFE line.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/FieldBusPageDecls.h"
#include "vc2/fieldbus/canopen/Vc2frm_Ecat_SyncManager.h"

FIELDBUS_LINE_FRAME(TAfeFrame_Ecat_SyncManager, TVC2Frame_Ecat_SyncManager)

namespace Afefrm_Ecat_SyncManager {
PageWatchList& List(unsigned syncManager);
}  // namespace Afefrm_Ecat_SyncManager
PAGE_UNIT_ACCESS(Afefrm_Ecat_SyncManager, TAfeFrame_Ecat_SyncManager, AfeFrame_Ecat_SyncManager)

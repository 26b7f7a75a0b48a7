// The AFE's sync-manager PDO assignment page ("Sync Manager PDO" under the
// CiA 301 node of the EtherCAT tree): the page of every line on the AFE line.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/FieldBusPageDecls.h"
#include "pages/fieldbus/canopen/EcatPdoAssignPage.h"

FIELDBUS_LINE_FRAME(TAfeFrame_CanDS301_ECat_SyncMan_PDO, TEcatPdoAssignFrame)

namespace Afefrm_CanDS301_ECat_SyncMan_PDO {
PageWatchList& List();
}  // namespace Afefrm_CanDS301_ECat_SyncMan_PDO
PAGE_UNIT_ACCESS(Afefrm_CanDS301_ECat_SyncMan_PDO, TAfeFrame_CanDS301_ECat_SyncMan_PDO, AfeFrame_CanDS301_ECat_SyncMan_PDO)

// The VC2 line's unit of the page of every line in
// pages/fieldbus/canopen/EcatPdoAssignPage.h, on the VC2 fields (kVc2EcatSmPdo).
#pragma once
#include "pages/FieldBusPageDecls.h"
#include "pages/fieldbus/canopen/EcatPdoAssignPage.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

extern const EcatSmPdoLine kVc2EcatSmPdo;

FIELDBUS_LINE_FRAME(TVC2Frame_CanDS301_ECat_SyncMan_PDO, TEcatPdoAssignFrame)

namespace Vc2frm_CanDS301_ECat_SyncMan_PDO {
PageWatchList& List();
}  // namespace Vc2frm_CanDS301_ECat_SyncMan_PDO
PAGE_UNIT_ACCESS(Vc2frm_CanDS301_ECat_SyncMan_PDO, TVC2Frame_CanDS301_ECat_SyncMan_PDO, VC2Frame_CanDS301_ECat_SyncMan_PDO)

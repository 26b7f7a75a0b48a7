// The AFE's sync-manager synchronisation page ("Sync Man. Sincro." under
// the CiA 301 node of the EtherCAT tree): the page of every line on the AFE
// line (its times are unsigned in the AFE dictionary).
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/FieldBusPageDecls.h"
#include "pages/fieldbus/canopen/EcatSmSyncPage.h"

FIELDBUS_LINE_FRAME(TAfeFrame_CanDS301_ECat_SMSyncro, TEcatSmSyncFrame)

namespace Afefrm_CanDS301_ECat_SMSyncro {
PageWatchList& List(unsigned tab);
}  // namespace Afefrm_CanDS301_ECat_SMSyncro
PAGE_UNIT_ACCESS(Afefrm_CanDS301_ECat_SMSyncro, TAfeFrame_CanDS301_ECat_SMSyncro, AfeFrame_CanDS301_ECat_SMSyncro)

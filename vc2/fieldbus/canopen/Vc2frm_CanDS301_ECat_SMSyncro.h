// The VC2 line's unit of the page of every line in
// pages/fieldbus/canopen/EcatSmSyncPage.h, on the VC2 fields (kVc2EcatSmSyncro).
#pragma once
#include "pages/FieldBusPageDecls.h"
#include "pages/fieldbus/canopen/EcatSmSyncPage.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

extern const EcatSmSyncroLine kVc2EcatSmSyncro;

FIELDBUS_LINE_FRAME(TVC2Frame_CanDS301_ECat_SMSyncro, TEcatSmSyncFrame)

namespace Vc2frm_CanDS301_ECat_SMSyncro {
PageWatchList& List(unsigned tab);
}  // namespace Vc2frm_CanDS301_ECat_SMSyncro
PAGE_UNIT_ACCESS(Vc2frm_CanDS301_ECat_SMSyncro, TVC2Frame_CanDS301_ECat_SMSyncro, VC2Frame_CanDS301_ECat_SMSyncro)

// The AFE's sync-manager PDO assignment page ("Sync Manager PDO" under the
// CiA 301 node of the EtherCAT tree): the VC2 line's page on the AFE line.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS301_ECat_SyncMan_PDO.h"

class TAfeFrame_CanDS301_ECat_SyncMan_PDO : public TVC2Frame_CanDS301_ECat_SyncMan_PDO {
 public:
  TAfeFrame_CanDS301_ECat_SyncMan_PDO(TComponent* owner, uint8_t view);
};

namespace Afefrm_CanDS301_ECat_SyncMan_PDO {
PageWatchList& List();
}  // namespace Afefrm_CanDS301_ECat_SyncMan_PDO
PAGE_UNIT_ACCESS(Afefrm_CanDS301_ECat_SyncMan_PDO, TAfeFrame_CanDS301_ECat_SyncMan_PDO, AfeFrame_CanDS301_ECat_SyncMan_PDO)

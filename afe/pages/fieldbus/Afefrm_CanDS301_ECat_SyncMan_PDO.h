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
PageUnit& Unit();
PageWatchList& List();
}  // namespace Afefrm_CanDS301_ECat_SyncMan_PDO
inline TAfeFrame_CanDS301_ECat_SyncMan_PDO* AfeFrame_CanDS301_ECat_SyncMan_PDO(uint8_t view) {
  return PageInstance<TAfeFrame_CanDS301_ECat_SyncMan_PDO>(Afefrm_CanDS301_ECat_SyncMan_PDO::Unit(), view);
}

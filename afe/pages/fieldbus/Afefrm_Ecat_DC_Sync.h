// The AFE's distributed-clocks page ("DC Sync" under the "EtherCat"
// folder): the VC2 line's page on the AFE line.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "vc2/fieldbus/canopen/Vc2frm_Ecat_DC_Sync.h"

class TAfeFrame_Ecat_DC_Sync : public TVC2Frame_Ecat_DC_Sync {
 public:
  TAfeFrame_Ecat_DC_Sync(TComponent* owner, uint8_t view);
};

namespace Afefrm_Ecat_DC_Sync {
PageUnit& Unit();
PageWatchList& Registers();
PageWatchList& SyncType();
}  // namespace Afefrm_Ecat_DC_Sync
inline TAfeFrame_Ecat_DC_Sync* AfeFrame_Ecat_DC_Sync(uint8_t view) {
  return PageInstance<TAfeFrame_Ecat_DC_Sync>(Afefrm_Ecat_DC_Sync::Unit(), view);
}

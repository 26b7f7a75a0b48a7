// The AFE's watchdog page ("Watchdog" under the "EtherCat" folder): the
// VC2 line's page on the AFE line.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "vc2/fieldbus/canopen/Vc2frm_Ecat_WatchDog.h"

class TAfeFrame_Ecat_WatchDog : public TVC2Frame_Ecat_WatchDog {
 public:
  TAfeFrame_Ecat_WatchDog(TComponent* owner, uint8_t view);
};

namespace Afefrm_Ecat_WatchDog {
PageUnit& Unit();
PageWatchList& Registers();
PageWatchList& SyncType();
}  // namespace Afefrm_Ecat_WatchDog
inline TAfeFrame_Ecat_WatchDog* AfeFrame_Ecat_WatchDog(uint8_t view) {
  return PageInstance<TAfeFrame_Ecat_WatchDog>(Afefrm_Ecat_WatchDog::Unit(), view);
}

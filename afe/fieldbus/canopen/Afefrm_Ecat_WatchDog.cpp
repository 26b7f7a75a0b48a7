#include "afe/fieldbus/canopen/Afefrm_Ecat_WatchDog.h"

namespace {

// ESC registers 0400h, 0420h, 0440h, 0442h, 0410h, 0443h, 0110h (103h,
// 104h, 120h, 121h, 11Fh, 122h, 123h) and the drive's "Sync type display".
const EcatWatchdogLine kAfeEcatWatchdog{{&kAfePageLine, AfeFields::kSyncTypeDisplay, 462, 440},
                                        AfeFields::kWatchdogDivider,
                                        AfeFields::kWatchdogTimeProcessData,
                                        AfeFields::kWatchdogStatusProcessData,
                                        AfeFields::kWatchdogCounterProcessData,
                                        AfeFields::kWatchdogTimePDI,
                                        AfeFields::kWatchdogCounterPDI,
                                        AfeFields::kPDIWatchdogStatus};

}  // namespace

ECAT_SYNC_TYPE_PAGE_DEFINE(Afefrm_Ecat_WatchDog, TAfeFrame_Ecat_WatchDog, kAfeEcatWatchdog, EcatWatchdogRegisterList)

TAfeFrame_Ecat_WatchDog::TAfeFrame_Ecat_WatchDog(TComponent* owner, uint8_t view)
    : TEcatWatchdogFrame(owner, view, kAfeEcatWatchdog) {}

#include "afe/fieldbus/canopen/Afefrm_Ecat_DC_Sync.h"

namespace {

// ESC registers 0981h, 09A0h, 092Ch, 0930h, 0934h, 0935h (105h, 106h,
// 124h..127h) and the drive's "Sync type display" (2057h).
const EcatDcLine kAfeEcatDc{{&kAfePageLine, AfeFields::kSyncTypeDisplay, 462, 440},
                            AfeFields::kDCActivation,
                            AfeFields::kSYNC0CycleTime,
                            AfeFields::kSystemTimeDifference,
                            AfeFields::kSpeedCounterStart,
                            AfeFields::kSystemTimeDifferenceFilterDepth,
                            AfeFields::kSpeedCounterFilterDepth};

}  // namespace

ECAT_SYNC_TYPE_PAGE_DEFINE(Afefrm_Ecat_DC_Sync, TAfeFrame_Ecat_DC_Sync, kAfeEcatDc, EcatDcRegisterList)

TAfeFrame_Ecat_DC_Sync::TAfeFrame_Ecat_DC_Sync(TComponent* owner, uint8_t view)
    : TEcatDcSyncFrame(owner, view, kAfeEcatDc) {}

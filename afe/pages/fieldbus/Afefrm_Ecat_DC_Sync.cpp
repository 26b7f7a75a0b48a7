/*
 * Sets up the VC2 line's distributed-clocks page for the AFE. The table kAfeEcatDc feeds both the
 * base frame's constructor and the two watch lists, so the fields shown and the fields polled come
 * from one place.
 */
#include "afe/pages/fieldbus/Afefrm_Ecat_DC_Sync.h"

namespace {

// ESC registers 0981h, 09A0h, 092Ch, 0930h, 0934h, 0935h (105h, 106h,
// 124h..127h) and the drive's "Sync type display" (2057h).
const EcatDcLine kAfeEcatDc{&kAfePageLine,
                            AfeFields::kDCActivation,
                            AfeFields::kSYNC0CycleTime,
                            AfeFields::kSystemTimeDifference,
                            AfeFields::kSpeedCounterStart,
                            AfeFields::kSystemTimeDifferenceFilterDepth,
                            AfeFields::kSpeedCounterFilterDepth,
                            AfeFields::kSyncTypeDisplay,
                            462,
                            440};

// Both lists are built from kAfeEcatDc, which has to stay defined above them, since objects of one
// file are initialised in order of definition.
PageWatchList g_registers = EcatDcRegisterList(kAfeEcatDc);
PageWatchList g_syncType = EcatDcSyncTypeList(kAfeEcatDc);

AfePageUnit g_unit{"Afefrm_Ecat_DC_Sync", MakePageFrame<TAfeFrame_Ecat_DC_Sync>, {&g_registers, &g_syncType}};

}  // namespace

TAfeFrame_Ecat_DC_Sync::TAfeFrame_Ecat_DC_Sync(TComponent* owner, uint8_t view)
    : TVC2Frame_Ecat_DC_Sync(owner, view, kAfeEcatDc) {}

namespace Afefrm_Ecat_DC_Sync {
PageWatchList& Registers() { return g_registers; }
PageWatchList& SyncType() { return g_syncType; }
}  // namespace Afefrm_Ecat_DC_Sync

AFE_PAGE_CALLBACKS(Afefrm_Ecat_DC_Sync, g_unit)

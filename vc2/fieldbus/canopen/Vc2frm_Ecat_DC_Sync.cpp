/*
 * Puts the shared distributed clock page on the VC2 fields: one constant names them, and both the
 * page unit and the frame are built on it.
 */
#include "vc2/fieldbus/canopen/Vc2frm_Ecat_DC_Sync.h"

// The entries are matched to the members of EcatDcLine by position, so their order must follow
// that struct.
const EcatDcLine kVc2EcatDc{{&kVc2PageLine, Vc2Fields::kSyncTypeDisplay, 427, 360},
                            Vc2Fields::kDCActivation,
                            Vc2Fields::kCycleTimeSync0,
                            Vc2Fields::kSystemTimeDifference,
                            Vc2Fields::kSpeedCounterStart,
                            Vc2Fields::kSysTimeDiffFilterDepth,
                            Vc2Fields::kSpeedCounterFilterDepth};

ECAT_SYNC_TYPE_PAGE_DEFINE(Vc2frm_Ecat_DC_Sync, TVC2Frame_Ecat_DC_Sync, kVc2EcatDc, EcatDcRegisterList)

TVC2Frame_Ecat_DC_Sync::TVC2Frame_Ecat_DC_Sync(TComponent* owner, uint8_t view)
    : TEcatDcSyncFrame(owner, view, kVc2EcatDc) {}


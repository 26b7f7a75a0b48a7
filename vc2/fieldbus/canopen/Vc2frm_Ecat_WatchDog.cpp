/*
 * Puts the shared EtherCAT watchdog page on the VC2 fields, for both the process data and the PDI
 * watchdog. The constant is shared by the unit that the macro defines and by the frame's
 * constructor.
 */
#include "vc2/fieldbus/canopen/Vc2frm_Ecat_WatchDog.h"

// Matched by position: a register added to EcatWatchdogLine needs its field at the same place
// here.
const EcatWatchdogLine kVc2EcatWatchdog{{&kVc2PageLine, Vc2Fields::kSyncTypeDisplay, 427, 360},
                                        Vc2Fields::kWatchdogDivider,
                                        Vc2Fields::kWatchdogTimeProcessData,
                                        Vc2Fields::kWatchdogStatusProcessData,
                                        Vc2Fields::kWatchdogCounterProcessData,
                                        Vc2Fields::kWatchdogTimePDI,
                                        Vc2Fields::kWatchdogCounterPDI,
                                        Vc2Fields::kPDIWatchdogStatus};

ECAT_SYNC_TYPE_PAGE_DEFINE(Vc2frm_Ecat_WatchDog, TVC2Frame_Ecat_WatchDog, kVc2EcatWatchdog, EcatWatchdogRegisterList)

TVC2Frame_Ecat_WatchDog::TVC2Frame_Ecat_WatchDog(TComponent* owner, uint8_t view)
    : TEcatWatchdogFrame(owner, view, kVc2EcatWatchdog) {}


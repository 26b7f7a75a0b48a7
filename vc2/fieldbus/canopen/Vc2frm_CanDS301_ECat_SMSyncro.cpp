/*
 * Binds the shared EtherCAT sync-manager synchronization page to the VC2 fields: one line record
 * names the fields of the two tabs, and the watch lists, the page unit and the frame all draw on
 * it.
 */
#include "vc2/fieldbus/canopen/Vc2frm_CanDS301_ECat_SMSyncro.h"

using namespace Vc2Fields;

const EcatSmSyncroLine kVc2EcatSmSyncro{
    &kVc2PageLine,
    {{kSynchronizationType_6920, kCycleTime_6924, kSynchronizationTypesSupported_6928, kMinimumCycleTime_6932,
      kCalcAndCopyTime_6936, kDelayTime_6940},
     {kSynchronizationType_6952, kCycleTime_6956, kSynchronizationTypesSupported_6960, kMinimumCycleTime_6964,
      kCalcAndCopyTime_6968, kDelayTime_6972}},
    427,
    260};

namespace {

Vc2WatchList g_lists[2] = {EcatSmSyncroList(kVc2EcatSmSyncro, 0), EcatSmSyncroList(kVc2EcatSmSyncro, 1)};
PageUnit g_unit{"Vc2frm_CanDS301_ECat_SMSyncro", MakePageFrame<TVC2Frame_CanDS301_ECat_SMSyncro>, {&g_lists[0], &g_lists[1]}};

}  // namespace

TVC2Frame_CanDS301_ECat_SMSyncro::TVC2Frame_CanDS301_ECat_SMSyncro(TComponent* owner, uint8_t view)
    : TEcatSmSyncFrame(owner, view, kVc2EcatSmSyncro) {}

namespace Vc2frm_CanDS301_ECat_SMSyncro {
// Only bit 0 of tab counts, so 2 selects list 0 again and the index cannot leave the two-element
// array.
PageWatchList& List(unsigned tab) { return g_lists[tab & 1u]; }
}  // namespace Vc2frm_CanDS301_ECat_SMSyncro

PAGE_UNIT_CALLBACKS(Vc2frm_CanDS301_ECat_SMSyncro, g_unit)

/*
 * Binds the shared sync-manager synchronisation page to the AFE dictionary. One constant lists the
 * fields of the two tabs, and both the watch lists and the frame are built from it, so a field
 * changed there changes what is read and what is shown together.
 */
#include "afe/fieldbus/canopen/Afefrm_CanDS301_ECat_SMSyncro.h"

namespace {

using namespace AfeFields;

// 1C32h and 1C33h, sub-indices 1, 2, 4, 5, 6, 9.
const EcatSmSyncroLine kAfeEcatSmSyncro{
    &kAfePageLine,
    {{kSynchronizationType_2664, kCycleTime_2668, kSynchTypesSupported_2672, kMinimumCycleTime_2676,
      kCalcAndCopyTime_2680, kDelayTime_2684},
     {kSynchronizationType_2696, kCycleTime_2700, kSynchTypesSupported_2704, kMinimumCycleTime_2708,
      kCalcAndCopyTime_2712, kDelayTime_2716}},
    421,
    317,
    true};

PageWatchList g_lists[2] = {EcatSmSyncroList(kAfeEcatSmSyncro, 0), EcatSmSyncroList(kAfeEcatSmSyncro, 1)};

AfePageUnit g_unit{"Afefrm_CanDS301_ECat_SMSyncro",
                   MakePageFrame<TAfeFrame_CanDS301_ECat_SMSyncro>,
                   {&g_lists[0], &g_lists[1]}};

}  // namespace

TAfeFrame_CanDS301_ECat_SMSyncro::TAfeFrame_CanDS301_ECat_SMSyncro(TComponent* owner, uint8_t view)
    : TEcatSmSyncFrame(owner, view, kAfeEcatSmSyncro) {}

namespace Afefrm_CanDS301_ECat_SMSyncro {
// The mask keeps the index inside the two lists: tab 2 gives list 0 again.
PageWatchList& List(unsigned tab) { return g_lists[tab & 1u]; }
}  // namespace Afefrm_CanDS301_ECat_SMSyncro

AFE_PAGE_CALLBACKS(Afefrm_CanDS301_ECat_SMSyncro, g_unit)

/*
 * Binds the shared sync manager register page to the AFE fields. The constant holds one row of six
 * registers for each of four sync managers, and the watch lists and the frame are built from the
 * same rows, so what is read and what is shown stay in step.
 */
#include "afe/fieldbus/canopen/Afefrm_Ecat_SyncManager.h"

namespace {

using namespace AfeFields;

// ESC registers 0800h + 8n .. 0807h + 8n (107h + 6n .. 10Ch + 6n).
const EcatSyncManagerLine kAfeEcatSyncManager{
    &kAfePageLine,
    {{kAddress_Live28, kLenght_Live32, kControlRegister_Live36, kStatusRegister_Live38, kActivateSyncManager_Live40,
      kPDIControlSyncManager_Live42},
     {kAddress_Live44, kLenght_Live48, kControlRegister_Live52, kStatusRegister_Live54, kActivateSyncManager_Live56,
      kPDIControlSyncManager_Live58},
     {kAddress_Live60, kLenght_Live64, kControlRegister_Live68, kStatusRegister_Live70, kActivateSyncManager_Live72,
      kPDIControlSyncManager_Live74},
     {kAddress_Live76, kLenght_Live80, kControlRegister_Live84, kStatusRegister_Live86, kActivateSyncManager_Live88,
      kPDIControlSyncManager_Live90}},
    460,
    513};

// One list for each sync manager, in row order, so that the index passed to List matches the row
// in the constant.
PageWatchList g_lists[4] = {EcatSyncManagerList(kAfeEcatSyncManager, 0), EcatSyncManagerList(kAfeEcatSyncManager, 1),
                           EcatSyncManagerList(kAfeEcatSyncManager, 2), EcatSyncManagerList(kAfeEcatSyncManager, 3)};

AfePageUnit g_unit{"Afefrm_Ecat_SyncManager",
                   MakePageFrame<TAfeFrame_Ecat_SyncManager>,
                   {&g_lists[0], &g_lists[1], &g_lists[2], &g_lists[3]}};

}  // namespace

TAfeFrame_Ecat_SyncManager::TAfeFrame_Ecat_SyncManager(TComponent* owner, uint8_t view)
    : TEcatSyncManagerFrame(owner, view, kAfeEcatSyncManager) {}

namespace Afefrm_Ecat_SyncManager {
// The mask keeps the index within the four lists: 3 gives the last one, and 5 wraps to list 1.
PageWatchList& List(unsigned syncManager) { return g_lists[syncManager & 3u]; }
}  // namespace Afefrm_Ecat_SyncManager

AFE_PAGE_CALLBACKS(Afefrm_Ecat_SyncManager, g_unit)

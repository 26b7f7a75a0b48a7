/*
 * Puts the shared sync manager page on the VC2 fields, with one watch list for each of four sync
 * managers. The field table feeds both the lists and the frame, and other code reaches a list
 * through List().
 */
#include "vc2/fieldbus/canopen/Vc2frm_Ecat_SyncManager.h"

// One row per sync manager, with the same six registers in the same order. Going by the numbers in
// the field names, each row lies 16 after the one before: 52, 68, 84, 100.
const EcatSyncManagerLine kVc2EcatSyncManager{
    &kVc2PageLine,
    {{Vc2Fields::kAddress_Live52, Vc2Fields::kLenght_Live56, Vc2Fields::kControlRegister_Live60,
      Vc2Fields::kStatusRegister_Live62, Vc2Fields::kActivateSyncManager_Live64, Vc2Fields::kPDIControlSyncManager_Live66},
     {Vc2Fields::kAddress_Live68, Vc2Fields::kLenght_Live72, Vc2Fields::kControlRegister_Live76,
      Vc2Fields::kStatusRegister_Live78, Vc2Fields::kActivateSyncManager_Live80, Vc2Fields::kPDIControlSyncManager_Live82},
     {Vc2Fields::kAddress_Live84, Vc2Fields::kLenght_Live88, Vc2Fields::kControlRegister_Live92,
      Vc2Fields::kStatusRegister_Live94, Vc2Fields::kActivateSyncManager_Live96, Vc2Fields::kPDIControlSyncManager_Live98},
     {Vc2Fields::kAddress_Live100, Vc2Fields::kLenght_Live104, Vc2Fields::kControlRegister_Live108,
      Vc2Fields::kStatusRegister_Live110, Vc2Fields::kActivateSyncManager_Live112,
      Vc2Fields::kPDIControlSyncManager_Live114}},
    460,
    530};

namespace {

// Built from the table above, which must stay defined first, as objects in one file are
// initialised in order of definition.
Vc2WatchList g_lists[4] = {EcatSyncManagerList(kVc2EcatSyncManager, 0), EcatSyncManagerList(kVc2EcatSyncManager, 1),
                           EcatSyncManagerList(kVc2EcatSyncManager, 2), EcatSyncManagerList(kVc2EcatSyncManager, 3)};
PageUnit g_unit{"Vc2frm_Ecat_SyncManager", MakePageFrame<TVC2Frame_Ecat_SyncManager>,
                {&g_lists[0], &g_lists[1], &g_lists[2], &g_lists[3]}};

}  // namespace

TVC2Frame_Ecat_SyncManager::TVC2Frame_Ecat_SyncManager(TComponent* owner, uint8_t view)
    : TEcatSyncManagerFrame(owner, view, kVc2EcatSyncManager) {}

namespace Vc2frm_Ecat_SyncManager {
// The mask keeps the index within the four lists: 3 gives the last one, while 4 wraps round to the
// first.
PageWatchList& List(unsigned syncManager) { return g_lists[syncManager & 3u]; }
}  // namespace Vc2frm_Ecat_SyncManager

PAGE_UNIT_CALLBACKS(Vc2frm_Ecat_SyncManager, g_unit)

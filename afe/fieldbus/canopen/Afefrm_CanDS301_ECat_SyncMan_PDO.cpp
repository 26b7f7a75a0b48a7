/*
 * Binds the shared PDO assignment page to the AFE fields for sync managers 2 and 3. The constant
 * names the two counts and four entries for each direction, and serves both the watch list and the
 * frame.
 */
#include "afe/fieldbus/canopen/Afefrm_CanDS301_ECat_SyncMan_PDO.h"

namespace {

using namespace AfeFields;

// 1C12h and 1C13h: sub 0 the number of assigned PDOs, subs 1..4 the entries.
const EcatSmPdoLine kAfeEcatSmPdo{&kAfePageLine,
                                  kSyncManager2PDOAssignment,
                                  kSyncManager3PDOAssignment,
                                  {kAssignedRPDO1, kAssignedRPDO2, kAssignedRPDO3, kAssignedRPDO4},
                                  {kAssignedTPDO1, kAssignedTPDO2, kAssignedTPDO3, kAssignedTPDO4},
                                  417,
                                  447};

// Built from the constant above, which has to stay defined first, since objects in one source file
// are initialised in order of definition.
PageWatchList g_list = EcatSmPdoList(kAfeEcatSmPdo);

AfePageUnit g_unit{"Afefrm_CanDS301_ECat_SyncMan_PDO", MakePageFrame<TAfeFrame_CanDS301_ECat_SyncMan_PDO>, {&g_list}};

}  // namespace

TAfeFrame_CanDS301_ECat_SyncMan_PDO::TAfeFrame_CanDS301_ECat_SyncMan_PDO(TComponent* owner, uint8_t view)
    : TEcatPdoAssignFrame(owner, view, kAfeEcatSmPdo) {}

namespace Afefrm_CanDS301_ECat_SyncMan_PDO {
PageWatchList& List() { return g_list; }
}  // namespace Afefrm_CanDS301_ECat_SyncMan_PDO

AFE_PAGE_CALLBACKS(Afefrm_CanDS301_ECat_SyncMan_PDO, g_unit)

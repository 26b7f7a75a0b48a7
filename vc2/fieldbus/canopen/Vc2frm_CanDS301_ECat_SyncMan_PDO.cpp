/*
 * Puts the shared EtherCAT PDO assignment page on the VC2 fields: one record gives the two count
 * fields and four assigned entries for each direction, and the watch list, page unit and frame are
 * built around it.
 */
#include "vc2/fieldbus/canopen/Vc2frm_CanDS301_ECat_SyncMan_PDO.h"

using namespace Vc2Fields;

const EcatSmPdoLine kVc2EcatSmPdo{&kVc2PageLine,
                                  kNumberOfAssignedRPDOs,
                                  kNumberOfAssignedTPDOs,
                                  {kAssignedRPDO_6900, kAssignedRPDO_6902, kAssignedRPDO_6904, kAssignedRPDO_6906},
                                  {kAssignedTPDO_6910, kAssignedTPDO_6912, kAssignedTPDO_6914, kAssignedTPDO_6916},
                                  427,
                                  430};

namespace {

// Built from the record above, which has to stay defined first: objects in one file are
// initialised in order.
Vc2WatchList g_list = EcatSmPdoList(kVc2EcatSmPdo);
PageUnit g_unit{"Vc2frm_CanDS301_ECat_SyncMan_PDO", MakePageFrame<TVC2Frame_CanDS301_ECat_SyncMan_PDO>, {&g_list}};

}  // namespace

TVC2Frame_CanDS301_ECat_SyncMan_PDO::TVC2Frame_CanDS301_ECat_SyncMan_PDO(TComponent* owner, uint8_t view)
    : TEcatPdoAssignFrame(owner, view, kVc2EcatSmPdo) {}

namespace Vc2frm_CanDS301_ECat_SyncMan_PDO {
PageWatchList& List() { return g_list; }
}  // namespace Vc2frm_CanDS301_ECat_SyncMan_PDO

PAGE_UNIT_CALLBACKS(Vc2frm_CanDS301_ECat_SyncMan_PDO, g_unit)

/*
 * Registers the Modbus variant of the shared homing page. Its single watch list holds eight
 * settings as image entries and the distance from the limit switch as the one live entry, all
 * requested together.
 */
#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos_hp.h"

namespace {

using namespace Vc2Fields;

Vc2WatchList g_watch{PageImg(kHomingMethod_1640), PageImg(kPositionFlag1),   PageImg(kHomeShift),
                     PageImg(kSpeedSwitchSearch), PageImg(kSpeedZeroSearch), PageImg(kAcceleration_1636),
                     PageImg(kCurrentMax_1642),   PageImg(kTime_1644),       PageLive(kDistanceFromLimitSwitch)};
PageUnit g_unit{"Vc2frm_mdb_pos_hp",
                   MakePageFrame<TVC2Frame_mdb_pos_hp>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/true, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

}  // namespace

PAGE_UNIT_CALLBACKS(Vc2frm_mdb_pos_hp, g_unit)

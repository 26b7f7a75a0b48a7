#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos_hp.h"

namespace {

using namespace Vc2Fields;

Vc2WatchList g_watch{Vc2Img(kHomingMethod_1640), Vc2Img(kPositionFlag1),   Vc2Img(kHomeShift),
                     Vc2Img(kSpeedSwitchSearch), Vc2Img(kSpeedZeroSearch), Vc2Img(kAcceleration_1636),
                     Vc2Img(kCurrentMax_1642),   Vc2Img(kTime_1644),       Vc2Live(kDistanceFromLimitSwitch)};
Vc2PageUnit g_unit{"Vc2frm_mdb_pos_hp",
                   Vc2MakeFrame<TVC2Frame_mdb_pos_hp>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/true, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

}  // namespace

VC2_PAGE_CALLBACKS(Vc2frm_mdb_pos_hp, g_unit)

/*
 * Registers the traverse homing page with its seven polled fields; the page's behaviour comes from
 * the shared homing frame, which the constructor sets up with kVc2HomingTraverse.
 */
#include "vc2/machine/Vc2frm_Zet_HomePos.h"

namespace {

using namespace Vc2Fields;

Vc2WatchList g_watch{PageImg(kHomingMethod_1640), PageImg(kSpeedSwitchSearch), PageImg(kSpeedZeroSearch),
                     PageImg(kAcceleration_1636), PageImg(kCurrentMax_1642),   PageImg(kTime_1644),
                     PageImg(kOffset_6026)};
PageUnit g_unit{"Vc2frm_Zet_HomePos",
                   MakePageFrame<TVC2Frame_Zet_HomePos>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/true, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

}  // namespace

PAGE_UNIT_CALLBACKS(Vc2frm_Zet_HomePos, g_unit)

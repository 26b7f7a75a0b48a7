/*
 * Registers the CiA 402 homing page by joining a watch list of seven image fields and two live
 * values to a frame that takes its behaviour from the shared homing frame.
 */
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Homing.h"

namespace {

using namespace Vc2Fields;

Vc2WatchList g_watch{PageImg(kHomingMethod_7152), PageImg(kHomeShift),         PageImg(kSpeedSwitchSearch),
                     PageImg(kSpeedZeroSearch),   PageImg(kAcceleration_1636), PageImg(kCurrentMax_1642),
                     PageImg(kTime_1644),         PageLive(kMeasPosition),     PageLive(kDistanceFromLimitSwitch)};
PageUnit g_unit{"Vc2frm_CanDS402_Homing",
                   MakePageFrame<TVC2Frame_CanDS402_Homing>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/true, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

}  // namespace

PAGE_UNIT_CALLBACKS(Vc2frm_CanDS402_Homing, g_unit)

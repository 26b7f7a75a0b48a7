#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Homing.h"

namespace {

using namespace Vc2Fields;

Vc2WatchList g_watch{Vc2Img(kHomingMethod_7152), Vc2Img(kHomeShift),         Vc2Img(kSpeedSwitchSearch),
                     Vc2Img(kSpeedZeroSearch),   Vc2Img(kAcceleration_1636), Vc2Img(kCurrentMax_1642),
                     Vc2Img(kTime_1644),         Vc2Live(kMeasPosition),     Vc2Live(kDistanceFromLimitSwitch)};
Vc2PageUnit g_unit{"Vc2frm_CanDS402_Homing",
                   Vc2MakeFrame<TVC2Frame_CanDS402_Homing>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/true, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

}  // namespace

VC2_PAGE_CALLBACKS(Vc2frm_CanDS402_Homing, g_unit)

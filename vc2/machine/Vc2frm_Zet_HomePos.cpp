#include "vc2/machine/Vc2frm_Zet_HomePos.h"

namespace {

using namespace Vc2Fields;

Vc2WatchList g_watch{Vc2Img(kHomingMethod_1640), Vc2Img(kSpeedSwitchSearch), Vc2Img(kSpeedZeroSearch),
                     Vc2Img(kAcceleration_1636), Vc2Img(kCurrentMax_1642),   Vc2Img(kTime_1644),
                     Vc2Img(kOffset_6026)};
Vc2PageUnit g_unit{"Vc2frm_Zet_HomePos",
                   Vc2MakeFrame<TVC2Frame_Zet_HomePos>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/true, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

}  // namespace

VC2_PAGE_CALLBACKS(Vc2frm_Zet_HomePos, g_unit)

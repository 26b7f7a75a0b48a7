/*
 * Registers the homing page as a page unit and gives it a watch list of the five drive fields it
 * follows.
 */
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Homing.h"

namespace {

using namespace Vc1Fields;

Vc1WatchList g_watch{Vc1Img(kHomingMethod_2184), Vc1Img(kSpeedDuringSearchForSwitch),
                     Vc1Img(kSpeedDuringSearchForZero), Vc1Img(kHomingAcceleration), Vc1Img(kPositionActualValue)};
Vc1PageUnit g_unit{"VC1Frm_CanDS402_Homing", MakePageFrame<TVC1Frame_CanDS402_Homing>, {&g_watch}};

}  // namespace

VC1_PAGE_CALLBACKS(VC1Frm_CanDS402_Homing, g_unit)

/*
 * Registers the Modbus homing page with the four registers it polls; the page's behaviour is
 * inherited from the shared homing frame.
 */
#include "vc1/fieldbus/modbus/VC1Frm_mdb_pos_hp.h"

namespace {

using namespace Vc1Fields;

Vc1WatchList g_watch{Vc1Img(kHomingMethod_712), Vc1Img(kSearchSpeedS), Vc1Img(kExitSpeedS),
                     Vc1Img(kAccelDecel_708)};
Vc1PageUnit g_unit{"VC1Frm_mdb_pos_hp", MakePageFrame<TVC1Frame_mdb_pos_hp>, {&g_watch}, {/*textsBeforeLoad=*/true}};

}  // namespace

VC1_PAGE_CALLBACKS(VC1Frm_mdb_pos_hp, g_unit)

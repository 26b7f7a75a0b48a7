/*
 * Registers the PROFIdrive touch probe page, whose watch list is built on the same control word
 * field that the frame passes to its base.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfDrv_TouchProbe.h"

namespace {

Vc2WatchList g_list = VC2_TOUCH_PROBE_WATCH_LIST(Vc2Fields::kTouchProbeFunction_7872);
PageUnit g_unit{"Vc2frm_PrfDrv_TouchProbe", MakePageFrame<TVC2Frame_PrfDrv_TouchProbe>, {&g_list}, {/*textsBeforeLoad=*/true}};

}  // namespace

namespace Vc2frm_PrfDrv_TouchProbe {
PageWatchList& List() { return g_list; }
}  // namespace Vc2frm_PrfDrv_TouchProbe

PAGE_UNIT_CALLBACKS(Vc2frm_PrfDrv_TouchProbe, g_unit)

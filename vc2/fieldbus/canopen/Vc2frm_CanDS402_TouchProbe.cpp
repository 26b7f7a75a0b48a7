/*
 * Ties the touch probe frame to its watch list and page unit; List() gives other code a reference
 * to that same list, not a copy.
 */
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_TouchProbe.h"

namespace {

// The field named here must match the one the frame's constructor passes to its base.
Vc2WatchList g_list = VC2_TOUCH_PROBE_WATCH_LIST(Vc2Fields::kTouchProbeFunction_7154);
PageUnit g_unit{"Vc2frm_CanDS402_TouchProbe", MakePageFrame<TVC2Frame_CanDS402_TouchProbe>, {&g_list}, {/*textsBeforeLoad=*/true}};

}  // namespace

namespace Vc2frm_CanDS402_TouchProbe {
PageWatchList& List() { return g_list; }
}  // namespace Vc2frm_CanDS402_TouchProbe

PAGE_UNIT_CALLBACKS(Vc2frm_CanDS402_TouchProbe, g_unit)

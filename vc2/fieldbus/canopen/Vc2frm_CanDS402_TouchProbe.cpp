#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_TouchProbe.h"

namespace {

Vc2WatchList g_list = VC2_TOUCH_PROBE_WATCH_LIST(Vc2Fields::kTouchProbeFunction_7154);
Vc2PageUnit g_unit{"Vc2frm_CanDS402_TouchProbe", Vc2MakeFrame<TVC2Frame_CanDS402_TouchProbe>, {&g_list}, {/*textsBeforeLoad=*/true}};

}  // namespace

namespace Vc2frm_CanDS402_TouchProbe {
Vc2WatchList& List() { return g_list; }
}  // namespace Vc2frm_CanDS402_TouchProbe

VC2_PAGE_CALLBACKS(Vc2frm_CanDS402_TouchProbe, g_unit)

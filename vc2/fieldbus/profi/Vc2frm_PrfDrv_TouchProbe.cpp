#include "vc2/fieldbus/profi/Vc2frm_PrfDrv_TouchProbe.h"

namespace {

Vc2WatchList g_list = VC2_TOUCH_PROBE_WATCH_LIST(Vc2Fields::kTouchProbeFunction_7872);
Vc2PageUnit g_unit{"Vc2frm_PrfDrv_TouchProbe", Vc2MakeFrame<TVC2Frame_PrfDrv_TouchProbe>, {&g_list}, {/*textsBeforeLoad=*/true}};

}  // namespace

namespace Vc2frm_PrfDrv_TouchProbe {
Vc2WatchList& List() { return g_list; }
}  // namespace Vc2frm_PrfDrv_TouchProbe

VC2_PAGE_CALLBACKS(Vc2frm_PrfDrv_TouchProbe, g_unit)

/*
 * Puts the shared EtherCAT bus page on the VC2 fields for AL control, status and status code, and
 * gives it the function that draws the state diagram. The watch list and the frame are both built
 * from the one constant.
 */
#include "vc2/fieldbus/canopen/Vc2frm_Ecat_bus.h"

#include "core/forms/StateDiagramDrawing.h"

const EcatBusLine kVc2EcatBus{&kVc2PageLine,
                              Vc2Fields::kALControl,
                              Vc2Fields::kALStatus,
                              Vc2Fields::kALStatusCode,
                              &DrawEcatStateDiagram,
                              427,
                              330,
                              170,
                              true};

namespace {

Vc2WatchList g_list = EcatBusList(kVc2EcatBus);
PageUnit g_unit{"Vc2frm_Ecat_bus", MakePageFrame<TVC2Frame_Ecat_bus>, {&g_list}};

}  // namespace

TVC2Frame_Ecat_bus::TVC2Frame_Ecat_bus(TComponent* owner, uint8_t view) : TEcatBusFrame(owner, view, kVc2EcatBus) {}

namespace Vc2frm_Ecat_bus {
// Hands out the same list the unit registers, not a copy.
PageWatchList& List() { return g_list; }
}  // namespace Vc2frm_Ecat_bus

PAGE_UNIT_CALLBACKS(Vc2frm_Ecat_bus, g_unit)

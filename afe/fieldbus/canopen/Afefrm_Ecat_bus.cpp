/*
 * Binds the shared EtherCAT state page to the AFE. One constant record names the three AL fields
 * and the AFE's diagram painter; the watch list is built from it, the page unit carries that list,
 * and the frame receives the same record. The record must therefore stand above the list.
 */
#include "afe/fieldbus/canopen/Afefrm_Ecat_bus.h"

#include "core/forms/StateDiagramDrawing.h"

namespace {

// The ESC registers 0120h, 0130h and 0134h the AFE mirrors (100h..102h).
const EcatBusLine kAfeEcatBus{&kAfePageLine,
                              AfeFields::kALControl,
                              AfeFields::kALStatus,
                              AfeFields::kALStatusCode,
                              &DrawSecondEcatStateDiagram,
                              358,
                              403,
                              278,
                              false};

PageWatchList g_list = EcatBusList(kAfeEcatBus);

AfePageUnit g_unit{"Afefrm_Ecat_bus", MakePageFrame<TAfeFrame_Ecat_bus>, {&g_list}};

}  // namespace

TAfeFrame_Ecat_bus::TAfeFrame_Ecat_bus(TComponent* owner, uint8_t view)
    : TEcatBusFrame(owner, view, kAfeEcatBus) {}

namespace Afefrm_Ecat_bus {
PageWatchList& List() { return g_list; }
}  // namespace Afefrm_Ecat_bus

AFE_PAGE_CALLBACKS(Afefrm_Ecat_bus, g_unit)

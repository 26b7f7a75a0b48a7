/*
 * Describes the Modbus profile to the shared state page as a set of functions: one decodes the
 * status word into a state, one names it, one draws the diagram.
 */
#include "vc2/fieldbus/modbus/Vc2frm_mdb_stm.h"

#include "core/forms/StateDiagramDrawing.h"
#include "vc2/main/logic/Vc2BusStates.h"

namespace {

PageUnit g_unit{"Vc2frm_mdb_stm", MakePageFrame<TVC2Frame_mdb_stm>};

// Decoder and drawing both ignore their second word.
const StateKind kModbus{[](uint16_t status, uint16_t) { return MdbDecodeState(status); }, &MdbStateName,
                        [](TImage* image, int16_t state, uint16_t, bool active) {
                          DrawModbusStateDiagram(image, static_cast<uint16_t>(state), active);
                        },
                        false, nullptr, 0};

}  // namespace

TVC2Frame_mdb_stm::TVC2Frame_mdb_stm(TComponent* owner, uint8_t view)
    : TStateKindFrameOf(owner, view, 520, 420, kModbus) {}

PAGE_UNIT_CALLBACKS(Vc2frm_mdb_stm, g_unit)

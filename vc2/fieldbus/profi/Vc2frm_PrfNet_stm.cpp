/*
 * Describes the Profinet state machine to the shared state page: how a status word is decoded, how
 * the state is named and how its diagram is drawn.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_stm.h"

#include "core/forms/StateDiagramDrawing.h"
#include "vc2/main/logic/Vc2BusStates.h"

namespace {

PageUnit g_unit{"Vc2frm_PrfNet_stm", MakePageFrame<TVC2Frame_PrfNet_stm>};

const StateKind kProfinet{[](uint16_t status, uint16_t) { return PrfNetDecodeState(status); }, &PrfStateName,
                          [](TImage* image, int16_t state, uint16_t status, bool active) {
                            // A negative state is drawn as 0; cast directly, -1 would become
                            // 65535.
                            DrawProfinetStateDiagram(image, static_cast<uint16_t>(state < 0 ? 0 : state), status, active);
                          },
                          false, nullptr, kPrfDiagramStatusBits};

}  // namespace

TVC2Frame_PrfNet_stm::TVC2Frame_PrfNet_stm(TComponent* owner, uint8_t view)
    : TStateKindFrameOf(owner, view, 520, 420, kProfinet) {}

PAGE_UNIT_CALLBACKS(Vc2frm_PrfNet_stm, g_unit)

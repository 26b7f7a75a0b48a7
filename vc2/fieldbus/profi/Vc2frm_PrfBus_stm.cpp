/*
 * Describes the Profibus state page as a record of callbacks, kProfibus, which the shared state
 * frame uses to decode, name, draw and keep the state.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_stm.h"

#include <mutex>

#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/Vc2LiveValues.h"
#include "core/forms/StateDiagramDrawing.h"
#include "vc2/main/logic/Vc2BusStates.h"

namespace {

PageUnit g_unit{"Vc2frm_PrfBus_stm", MakePageFrame<TVC2Frame_PrfBus_stm>};

// Both words are written under one hold of the image lock, so other holders of the lock do not see
// a new control word beside an old status word.
void KeepWords(uint16_t status, uint16_t control) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  byteorder::PutLe16(_VC2.Live.Bytes + kVc2LivePrfControlWord1, control);
  byteorder::PutLe16(_VC2.Live.Bytes + kVc2LivePrfStatusWord1, status);
}

// The state also depends on control word 1, which redraws with the status
// word only.
const StateKind kProfibus{&PrfBusDecodeState, &PrfStateName,
                          [](TImage* image, int16_t state, uint16_t status, bool active) {
                            // A negative state is drawn as 0; cast directly, -1 would become
                            // 65535.
                            DrawProfibusStateDiagram(image, static_cast<uint16_t>(state < 0 ? 0 : state), status, active);
                          },
                          true, &KeepWords, kPrfDiagramStatusBits};

}  // namespace

TVC2Frame_PrfBus_stm::TVC2Frame_PrfBus_stm(TComponent* owner, uint8_t view)
    : TStateKindFrameOf(owner, view, 520, 420, kProfibus) {}

PAGE_UNIT_CALLBACKS(Vc2frm_PrfBus_stm, g_unit)

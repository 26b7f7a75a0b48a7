#include "vc2/fieldbus/profi/Vc2frm_PrfNet_stm.h"

#include "vc2/main/Vc2StateDiagram.h"
#include "vc2/main/logic/Vc2BusStates.h"

namespace {
PageUnit g_unit{"Vc2frm_PrfNet_stm", MakePageFrame<TVC2Frame_PrfNet_stm>};
}  // namespace

TVC2Frame_PrfNet_stm::TVC2Frame_PrfNet_stm(TComponent* owner, uint8_t view)
    : TVc2StatePageFrame(owner, view, 520, 420) {}

int16_t TVC2Frame_PrfNet_stm::Decode(uint16_t status, uint16_t control) const {
  (void)control;
  return PrfNetDecodeState(status);
}

const wchar_t* TVC2Frame_PrfNet_stm::StateName(int16_t state) const { return PrfStateName(state); }

void TVC2Frame_PrfNet_stm::Draw(int16_t state, uint16_t status, bool active) {
  DrawProfinetStateDiagram(Image_block_control, static_cast<uint16_t>(state < 0 ? 0 : state), status, active);
}

PAGE_UNIT_CALLBACKS(Vc2frm_PrfNet_stm, g_unit)

#include "vc2/fieldbus/profi/Vc2frm_PrfBus_stm.h"

#include <mutex>

#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/Vc2LiveValues.h"
#include "vc2/main/Vc2StateDiagram.h"
#include "vc2/main/logic/Vc2BusStates.h"

namespace {
PageUnit g_unit{"Vc2frm_PrfBus_stm", MakePageFrame<TVC2Frame_PrfBus_stm>};
}  // namespace

TVC2Frame_PrfBus_stm::TVC2Frame_PrfBus_stm(TComponent* owner, uint8_t view)
    : TVc2StatePageFrame(owner, view, 520, 420) {
  controlWithStatus_ = true;
}

int16_t TVC2Frame_PrfBus_stm::Decode(uint16_t status, uint16_t control) const {
  return PrfBusDecodeState(status, control);
}

const wchar_t* TVC2Frame_PrfBus_stm::StateName(int16_t state) const { return PrfStateName(state); }

void TVC2Frame_PrfBus_stm::Draw(int16_t state, uint16_t status, bool active) {
  DrawProfibusStateDiagram(Image_block_control, static_cast<uint16_t>(state < 0 ? 0 : state), status, active);
}

void TVC2Frame_PrfBus_stm::WordsTaken(uint16_t status, uint16_t control) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  byteorder::PutLe16(_VC2.Live.Bytes + kVc2LivePrfControlWord1, control);
  byteorder::PutLe16(_VC2.Live.Bytes + kVc2LivePrfStatusWord1, status);
}

PAGE_UNIT_CALLBACKS(Vc2frm_PrfBus_stm, g_unit)

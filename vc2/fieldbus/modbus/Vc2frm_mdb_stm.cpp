#include "vc2/fieldbus/modbus/Vc2frm_mdb_stm.h"

#include "vc2/main/Vc2StateDiagram.h"
#include "vc2/main/logic/Vc2BusStates.h"

namespace {
PageUnit g_unit{"Vc2frm_mdb_stm", MakePageFrame<TVC2Frame_mdb_stm>};
}  // namespace

TVC2Frame_mdb_stm::TVC2Frame_mdb_stm(TComponent* owner, uint8_t view) : TVc2StatePageFrame(owner, view, 520, 420) {}

int16_t TVC2Frame_mdb_stm::Decode(uint16_t status, uint16_t control) const {
  (void)control;
  return MdbDecodeState(status);
}

const wchar_t* TVC2Frame_mdb_stm::StateName(int16_t state) const { return MdbStateName(state); }

void TVC2Frame_mdb_stm::Draw(int16_t state, uint16_t status, bool active) {
  (void)status;
  DrawModbusStateDiagram(Image_block_control, static_cast<uint16_t>(state), active);
}

PAGE_UNIT_CALLBACKS(Vc2frm_mdb_stm, g_unit)

// "Velocità Aux" below "Velocità Principale" (I/O and Modbus control): the
// shared auxiliary speed page (pages/SpeedAuxPage.h) on the VC1 records:
// the enable is bit 2 of 594, the type 598; a 32-bit value goes out as its
// two registers.
#pragma once
#include <cstdint>

#include "pages/SpeedAuxPage.h"
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_mdb_speed_aux : public TSpeedAuxFrame {
 public:
  TVC1Frame_mdb_speed_aux(TComponent* owner, uint8_t view);

  void CreateEditors() override;
  void LoadPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
};

namespace VC1Frm_mdb_speed_aux {
// 0 analog, 1 internal, 2 torque limit.
PageWatchList& List(unsigned tab);
}  // namespace VC1Frm_mdb_speed_aux
PAGE_UNIT_ACCESS(VC1Frm_mdb_speed_aux, TVC1Frame_mdb_speed_aux, VC1Frame_mdb_speed_aux)

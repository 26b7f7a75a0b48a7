// The Modbus-profile state page, root of the "ModBus" (control source 1) and "Ethernet-IP" (6) subtrees.
#pragma once
#include "pages/StateKindPage.h"
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/control/Vc2StatePage.h"

class TVC2Frame_mdb_stm : public TStateKindFrameOf<TVc2StatePageFrame> {
 public:
  TVC2Frame_mdb_stm(TComponent* owner, uint8_t view);
};

PAGE_UNIT_ACCESS(Vc2frm_mdb_stm, TVC2Frame_mdb_stm, VC2Frame_mdb_stm)

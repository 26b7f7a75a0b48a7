// The Modbus-profile state page, root of the "ModBus" (control source 1) and "Ethernet-IP" (6) subtrees.
#pragma once
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/Vc2StatePage.h"

class TVC2Frame_mdb_stm : public TVc2StatePageFrame {
 public:
  TVC2Frame_mdb_stm(TComponent* owner, uint8_t view);

 protected:
  int16_t Decode(uint16_t status, uint16_t control) const override;
  const wchar_t* StateName(int16_t state) const override;
  void Draw(int16_t state, uint16_t status, bool active) override;
};

PAGE_UNIT_ACCESS(Vc2frm_mdb_stm, TVC2Frame_mdb_stm, VC2Frame_mdb_stm)

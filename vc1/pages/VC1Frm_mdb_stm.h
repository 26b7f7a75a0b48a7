// "ModBus": the state machine of a VC1 drive under Modbus control (the
// states the status word's bits give), its name and the status and control
// words of the status record. Nothing is polled: the words come with every
// poll of the link.
#pragma once
#include "vc1/pages/Vc1StatePage.h"

class TVC1Frame_mdb_stm : public TVc1StatePageFrame {
 public:
  TVC1Frame_mdb_stm(TComponent* owner, uint8_t view);
  void TextsPage() override;

 protected:
  int16_t Decode(uint16_t status, uint16_t control) const override;
  const wchar_t* StateName(int16_t state) const override;
  void Draw(int16_t state, uint16_t status, bool active) override;
};

PAGE_UNIT_ACCESS(VC1Frm_mdb_stm, TVC1Frame_mdb_stm, VC1Frame_mdb_stm)

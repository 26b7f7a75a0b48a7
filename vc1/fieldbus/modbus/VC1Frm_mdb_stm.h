// "ModBus": the state machine of a VC1 drive under Modbus control (the
// states the status word's bits give), its name and the status and control
// words of the status record. Nothing is polled: the words come with every
// poll of the link.
#pragma once
#include "pages/StateKindPage.h"
#include "vc1/pages/Vc1StatePage.h"

class TVC1Frame_mdb_stm : public TStateKindFrameOf<TVc1StatePageFrame> {
 public:
  TVC1Frame_mdb_stm(TComponent* owner, uint8_t view);
  void TextsPage() override;
};

PAGE_UNIT_ACCESS(VC1Frm_mdb_stm, TVC1Frame_mdb_stm, VC1Frame_mdb_stm)

// The PROFIdrive state page of Profibus control (source 5, tree "Profidrive"): its state also
// depends on control word 1, and the words it shows are kept in the drive variables
// of the two words, so that the power sequence goes on from the word the drive uses.
#pragma once
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/Vc2StatePage.h"

class TVC2Frame_PrfBus_stm : public TVc2StatePageFrame {
 public:
  TVC2Frame_PrfBus_stm(TComponent* owner, uint8_t view);

 protected:
  int16_t Decode(uint16_t status, uint16_t control) const override;
  const wchar_t* StateName(int16_t state) const override;
  void Draw(int16_t state, uint16_t status, bool active) override;
  void WordsTaken(uint16_t status, uint16_t control) override;
};

PAGE_UNIT_ACCESS(Vc2frm_PrfBus_stm, TVC2Frame_PrfBus_stm, VC2Frame_PrfBus_stm)

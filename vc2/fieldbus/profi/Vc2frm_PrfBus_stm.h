// The PROFIdrive state page of Profibus control (source 5, tree "Profidrive"): its state also
// depends on control word 1, and the words it shows are kept in the drive variables
// of the two words, so that the power sequence goes on from the word the drive uses.
#pragma once
#include "pages/StateKindPage.h"
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/control/Vc2StatePage.h"

class TVC2Frame_PrfBus_stm : public TStateKindFrameOf<TVc2StatePageFrame> {
 public:
  TVC2Frame_PrfBus_stm(TComponent* owner, uint8_t view);
};

PAGE_UNIT_ACCESS(Vc2frm_PrfBus_stm, TVC2Frame_PrfBus_stm, VC2Frame_PrfBus_stm)

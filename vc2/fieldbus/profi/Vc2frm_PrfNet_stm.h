// The PROFIdrive state page of Profinet control (source 4, tree "Profidrive").
#pragma once
#include "pages/StateKindPage.h"
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/control/Vc2StatePage.h"

class TVC2Frame_PrfNet_stm : public TStateKindFrameOf<TVc2StatePageFrame> {
 public:
  TVC2Frame_PrfNet_stm(TComponent* owner, uint8_t view);
};

PAGE_UNIT_ACCESS(Vc2frm_PrfNet_stm, TVC2Frame_PrfNet_stm, VC2Frame_PrfNet_stm)

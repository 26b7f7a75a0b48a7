// Notch filter page of the current loop: the shared notch filter page
// (pages/NotchFilterPage.h) on the VC2 records: the enable is bit 0 of
// "Drive flag1", its row below the R coefficient; a change of the enable
// from the drive also redraws the control block diagram.
#pragma once
#include "pages/NotchFilterPage.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_filtro_notch : public TNotchFilterFrame {
 public:
  TVC2Frame_filtro_notch(TComponent* owner, uint8_t view);
  void CreateEditors() override;
};

PAGE_UNIT_ACCESS(Vc2frm_filtro_notch, TVC2Frame_filtro_notch, VC2Frame_filtro_notch)

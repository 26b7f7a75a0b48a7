// Iq filter page of the current loop: the shared Iq filter page
// (pages/IqFilterPage.h) on the VC2 records: the enable is bit 1 of
// "Drive flag1"; a change of the enable from the drive also redraws the
// control block diagram.
#pragma once
#include "pages/IqFilterPage.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_FPB_iq : public TIqFilterFrame {
 public:
  TVC2Frame_FPB_iq(TComponent* owner, uint8_t view);
  void CreateEditors() override;
};

PAGE_UNIT_ACCESS(Vc2frm_FPB_iq, TVC2Frame_FPB_iq, VC2Frame_FPB_iq)

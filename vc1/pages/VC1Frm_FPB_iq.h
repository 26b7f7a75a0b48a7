// "Filtro Iq": the shared Iq filter page (pages/IqFilterPage.h) on the VC1
// records: the enable is bit 1 of the control-mode flag word at 182.
// Polled every 100 ms.
#pragma once
#include "pages/IqFilterPage.h"
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_FPB_iq : public TIqFilterFrame {
 public:
  TVC1Frame_FPB_iq(TComponent* owner, uint8_t view);
  void CreateEditors() override;
};

PAGE_UNIT_ACCESS(VC1Frm_FPB_iq, TVC1Frame_FPB_iq, VC1Frame_FPB_iq)

// "Filtro Notch": the shared notch filter page (pages/NotchFilterPage.h)
// on the VC1 records: the enable is bit 0 of the control-mode flag word at
// 182, the enable row above the frequency; the bar stays disabled until
// PageState enables it. Polled every 100 ms.
#pragma once
#include "pages/NotchFilterPage.h"
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_filtro_notch : public TNotchFilterFrame {
 public:
  TVC1Frame_filtro_notch(TComponent* owner, uint8_t view);
  void CreateEditors() override;
};

PAGE_UNIT_ACCESS(VC1Frm_filtro_notch, TVC1Frame_filtro_notch, VC1Frame_filtro_notch)

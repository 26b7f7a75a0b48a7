// AFE braking resistor page: resistance, rated power and overload time of
// the braking resistor (AFE image 364, 366, 368), polled every 50 ms: the
// shared braking resistor page (pages/FieldRowsPage.h) on the AFE records.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/FieldRowsPage.h"

class TAfeFrame_resistenza_fren : public TBrakingResistorFrame {
 public:
  TAfeFrame_resistenza_fren(TComponent* owner, uint8_t view);
  void AfterTexts() override;
};

// PageInstances[view] of the unit (entry 0 is AfeFrame_resistenza_fren).
PAGE_UNIT_ACCESS(Afefrm_resistenza_fren, TAfeFrame_resistenza_fren, AfeFrame_resistenza_fren)

// AFE Profibus drive-unit identification page ("DU Ident", the Profibus
// list of the AFE tree): PROFIdrive parameter 964 subindices 0 to 4
// (manufacturer, unit type, firmware version "12.05", year in decimal, day
// and month "1-01") and the profile identification number 965.0 and 965.1,
// drive values beside the image polled every 50 ms; "-----" in view 1.
// Read-only. The rows are the VC2 twin's (pages/IdentPages.h).
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/IdentPages.h"

class TAfeFrame_PrfBus_DU_Ident : public TIdentValuesFrame, public PrfIdentCommonRows, public PrfProfileIdentRows {
 public:
  TAfeFrame_PrfBus_DU_Ident(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_Du_Ident;

 protected:
  void IdentTexts() override;
};

PAGE_UNIT_ACCESS(Afefrm_PrfBus_DU_Ident, TAfeFrame_PrfBus_DU_Ident, AfeFrame_PrfBus_DU_Ident)

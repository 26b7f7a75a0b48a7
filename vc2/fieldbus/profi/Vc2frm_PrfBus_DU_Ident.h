// Profibus drive-unit identification page (top-level "DU Ident" of the
// Profibus tree): PROFIdrive parameter 964 subindices 0 to 4 (manufacturer,
// drive-unit type, firmware version "1.05", year, day and month "25-07")
// and the profile identification number 965.0 and 965.1, all drive
// values beside the image polled every 50 ms. Read-only.
#pragma once
#include "pages/IdentPages.h"
#include "vc2/fieldbus/profi/Vc2PrfIdentFields.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_PrfBus_DU_Ident : public TIdentValuesFrame,
                                  public PrfIdentCommonRows,
                                  public PrfProfileIdentRows {
 public:
  TVC2Frame_PrfBus_DU_Ident(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_Du_Ident;

 protected:
  void IdentTexts() override;
};

PAGE_UNIT_ACCESS(Vc2frm_PrfBus_DU_Ident, TVC2Frame_PrfBus_DU_Ident, VC2Frame_PrfBus_DU_Ident)

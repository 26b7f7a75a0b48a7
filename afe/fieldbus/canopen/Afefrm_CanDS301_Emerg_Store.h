// AFE CiA 301 emergency store page ("Allarmi" under "CanOpen CiA301"): the
// error register (1001h), the number of stored errors (1003h.0) and the
// eight entries of the pre-defined error field (1003h.1..8), each named
// with the drive alarm its emergency code stands for (AfeEmcyCodeIndex);
// the clear button writes 0 to 1003h.0, which clears the history. The grid
// is grey with "-----" while the link does not answer and in view 1.
#pragma once
#include "afe/fieldbus/canopen/AfeCiA301Parts.h"
#include "pages/CiA301EmergencyPage.h"

class TAfeFrame_CanDS301_Emerg_Store : public TCiA301EmergencyFrame {
 public:
  TAfeFrame_CanDS301_Emerg_Store(TComponent* owner, uint8_t view);
  TPanel* Panel_can_error_register_str;
  TPanel* Panel_can_error_register_dat;
  TPanel* Panel_can_number_errors_str;
  TPanel* Panel_can_number_errors_dat;

  void CreateEditors() override;
  void TextsPage() override;
};

namespace Afefrm_CanDS301_Emerg_Store {
PageWatchList& List();
}  // namespace Afefrm_CanDS301_Emerg_Store
PAGE_UNIT_ACCESS(Afefrm_CanDS301_Emerg_Store, TAfeFrame_CanDS301_Emerg_Store, AfeFrame_CanDS301_Emerg_Store)

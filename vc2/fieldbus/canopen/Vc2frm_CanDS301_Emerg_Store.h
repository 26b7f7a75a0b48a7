// Emergency store page ("Allarmi-DS301" under the CiA 301 node of the
// CANopen and EtherCAT trees): the error register (1001h), the drive's
// last error code (603Fh), the number of stored errors (1003h.0) and the
// error history (1003h.1..8) with the drive alarm each emergency code
// stands for; the button clears the history (1003h.0 := 0).
#pragma once
#include "pages/CiA301EmergencyPage.h"
#include "vc2/fieldbus/canopen/Vc2CiA301Cells.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_CanDS301_Emerg_Store : public TCiA301EmergencyFrame {
 public:
  TVC2Frame_CanDS301_Emerg_Store(TComponent* owner, uint8_t view);
  TPanel* Panel_can_error_register_srt;
  TPanel* Panel_can_error_register_dat;
  TPanel* Panel_can_error_code_srt;
  TPanel* Panel_can_error_code_dat;
  TPanel* Panel_can_number_errors_srt;
  TPanel* Panel_can_number_errors_dat;

  void CreateEditors() override;
  void TextsPage() override;
};

namespace Vc2frm_CanDS301_Emerg_Store {
PageWatchList& List();
}  // namespace Vc2frm_CanDS301_Emerg_Store
PAGE_UNIT_ACCESS(Vc2frm_CanDS301_Emerg_Store, TVC2Frame_CanDS301_Emerg_Store, VC2Frame_CanDS301_Emerg_Store)

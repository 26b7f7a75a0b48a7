// "Ingressi Digitali" under "CanOpen CiA402": the input functions of a
// drive under CANopen control, the input settings byte 201Bh (limit
// switches, home sensor, position measurement on I.5), the positions
// latched by I.5 (2052h..2054h) and the digital inputs 60FDh.
#pragma once
#include "vc1/pages/Vc1InputPage.h"

class TVC1Frame_CanDS402_input : public TVC1InputFrame {
 public:
  TVC1Frame_CanDS402_input(TComponent* owner, uint8_t view);
  TPanel* Panel_in5_pos_mis_enable;  // the hexadecimal panel of I.5
  TPanel* Panel_can_digital_inputs_str;
  TPanel* Panel_can_digital_inputs_dat;

  void TextsPage() override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;

 protected:
  void AddLatchedPanels() override;
  void ShowFunctions() override;
};

namespace VC1Frm_CanDS402_input {
PageWatchList& List();
}  // namespace VC1Frm_CanDS402_input
PAGE_UNIT_ACCESS(VC1Frm_CanDS402_input, TVC1Frame_CanDS402_input, VC1Frame_CanDS402_input)

// "Tipo Controllo" of the I/O control subtree: the control type of a drive
// commanded through its terminals (offset 118: speed, torque, electric
// axis) chosen in a combo box, and the control block diagram of that type.
// No editors, no watch list, no timer: the diagram shows the image as the
// frame's whole-image read or the other pages leave it.
#pragma once
#include "vc1/pages/Vc1ControlTypeFrame.h"

class TVC1Frame_inout_control : public TVC1ControlTypeFrame {
 public:
  TVC1Frame_inout_control(TComponent* owner, uint8_t view);
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
};

PAGE_UNIT_ACCESS(VC1Frm_inout_control, TVC1Frame_inout_control, VC1Frame_inout_control)

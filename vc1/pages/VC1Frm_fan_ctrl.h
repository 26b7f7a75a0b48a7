// "Ventola": the two temperatures of the heat-sink fan control (switch-on
// threshold and hysteresis, 0.1 degrees): the shared fan page
// (pages/FieldRowsPage.h) on the VC1 records. A service page under "Setup
// Riservato"; it shows no live values, so it neither polls nor refreshes.
#pragma once
#include "pages/FieldRowsPage.h"
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_fan_ctrl : public TFanCtrlFrame {
 public:
  TVC1Frame_fan_ctrl(TComponent* owner, uint8_t view);
};

PAGE_UNIT_ACCESS(VC1Frm_fan_ctrl, TVC1Frame_fan_ctrl, VC1Frame_fan_ctrl)

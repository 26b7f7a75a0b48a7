// Fan page: the temperature that switches the radiator fan on and its
// hysteresis: the shared fan page (pages/FieldRowsPage.h) on the VC2
// records. No polling.
#pragma once
#include "pages/FieldRowsPage.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_fan_ctrl : public TFanCtrlFrame {
 public:
  TVC2Frame_fan_ctrl(TComponent* owner, uint8_t view);
};

PAGE_UNIT_ACCESS(Vc2frm_fan_ctrl, TVC2Frame_fan_ctrl, VC2Frame_fan_ctrl)

// I2t test page: the shared I2t test page (pages/I2tTestPage.h) on the VC2
// records: image 28..34, the switch _VC2.I2tTestEnable sent as the drive's
// I2t test procedure.
#pragma once
#include "pages/I2tTestPage.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

extern const I2tTestSwitch kVc2I2tTestSwitch;

class TVC2Frame_test_I2t : public TI2tTestFrame {
 public:
  TVC2Frame_test_I2t(TComponent* owner, uint8_t view);
};

PAGE_UNIT_ACCESS(Vc2frm_test_I2t, TVC2Frame_test_I2t, VC2Frame_test_I2t)

// AFE I2t test page: the VC2 twin's page (vc2/pages/Vc2frm_test_I2t) on the
// AFE records. The switch is the AFE layer's flag (AfeLayer().I2tTestEnable,
// cleared at each connect) sent with AfeSetProc(1, 0/1); a click while the
// link cannot take it is refused: the switch keeps the drive's state and
// reads "not sent".
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "vc2/pages/Vc2frm_test_I2t.h"

extern const I2tTestSwitch kAfeI2tTestSwitch;

class TAfeFrame_test_I2t : public TVC2Frame_test_I2t {
 public:
  TAfeFrame_test_I2t(TComponent* owner, uint8_t view)
      : TVC2Frame_test_I2t(owner, view, kAfePageLine, kAfeI2tTestSwitch) {}
};

PAGE_UNIT_ACCESS(Afefrm_test_I2t, TAfeFrame_test_I2t, AfeFrame_test_I2t)

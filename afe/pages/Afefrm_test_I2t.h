// AFE I2t test page: the shared I2t test page (pages/I2tTestPage.h) with
// the line I2tTestLineOf makes of the AFE records. The switch
// is the AFE layer's flag (AfeLayer().I2tTestEnable, cleared at each
// connect) sent with AfeSetProc(1, 0/1); a click while the link cannot take
// it is refused: the switch keeps the drive's state and reads "not sent".
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/I2tTestPage.h"

extern const I2tTestSwitch kAfeI2tTestSwitch;
extern const I2tTestLine kAfeI2tTestLine;

class TAfeFrame_test_I2t : public TI2tTestFrame {
 public:
  TAfeFrame_test_I2t(TComponent* owner, uint8_t view) : TI2tTestFrame(owner, view, kAfePageLine, kAfeI2tTestLine) {}
};

PAGE_UNIT_ACCESS(Afefrm_test_I2t, TAfeFrame_test_I2t, AfeFrame_test_I2t)

// "Test I2t" (service): the shared I2t test page (pages/I2tTestPage.h) on
// the VC1 records. The switch is the tool's own flag (Vc1I2tTestEnabled,
// cleared by a new connection) sent to the drive as procedure 2 when the
// user clicks it.
#pragma once
#include "pages/I2tTestPage.h"
#include "vc1/pages/Vc1PagePattern.h"

// The procedure that switches the drive's I2t test (value 1 on, 0 off).
constexpr uint8_t kVc1ProcI2tTest = 2;
// VC1 line state: 1 while the I2t test was switched on from its page;
// cleared (and the test switched off in the drive) by the main frame each
// time the link comes up with a compatible firmware. User-interface thread
// only.
extern uint8_t Vc1I2tTestEnabled;

class TVC1Frame_test_I2t : public TI2tTestFrame {
 public:
  TVC1Frame_test_I2t(TComponent* owner, uint8_t view);
};

PAGE_UNIT_ACCESS(VC1Frm_test_I2t, TVC1Frame_test_I2t, VC1Frame_test_I2t)

/*
 * Describes the I2t test page for the VC2 line: four current and time editors, the test switch
 * with its flag and procedure, and the rule that enables it. The frame passes this description to
 * its base class.
 */
#include "vc2/pages/Vc2frm_test_I2t.h"

#include "commissioning/DriveProcedure.h"
#include "core/Globvar.h"
#include "links/Drvcomxtx.h"
#include "vc2/main/VC2FrmMain.h"

const I2tTestSwitch kVc2I2tTestSwitch = {[] { return _VC2.I2tTestEnable; }, [](uint8_t on) { _VC2.I2tTestEnable = on; },
                                         [](uint16_t value) { DrvSetProc(PROC_I2T_TEST, value); }, nullptr};

// The switch is a parameter, so another line can use the same editors and rights rule with its own
// flag and send call.
I2tTestLine Vc2I2tTestLine(const I2tTestSwitch& sw) {
  return {
      .height = 321,
      .editors = {DictFieldRow(0, Vc2Fields::kHighCurrent, 0), DictFieldRow(1, Vc2Fields::kHighCurrentTime, 0),
                  DictFieldRow(2, Vc2Fields::kLowCurrent, 0), DictFieldRow(3, Vc2Fields::kLowCurrentTime, 0)},
      .testSwitch = sw,
      // The switch follows the first of the frame's two edit states (the
      // one a running drive locks).
      .switchRights =
          [](uint16_t rights, bool& enabled, TColor& colour) {
            // The call fills two states at once; b and cb are received but play no part in the
            // result.
            uint8_t a = 0, b = 0;
            TColor ca = clWindowText, cb = clWindowText;
            EditRightsToStates2(static_cast<uint8_t>(rights), a, b, ca, cb);
            enabled = a != 0;
            colour = ca;
          },
  };
}

namespace {

const I2tTestLine kI2t = Vc2I2tTestLine(kVc2I2tTestSwitch);
PageUnit g_unit{"Vc2frm_test_I2t", MakePageFrame<TVC2Frame_test_I2t>};

}  // namespace

TVC2Frame_test_I2t::TVC2Frame_test_I2t(TComponent* owner, uint8_t view)
    : TI2tTestFrame(owner, view, kVc2PageLine, kI2t) {}

PAGE_UNIT_CALLBACKS(Vc2frm_test_I2t, g_unit)

/*
 * Adapts the shared I2t test frame to this drive family by supplying its fields, its enable flag
 * and the command that sets the test on the drive.
 */
#include "vc2/pages/service/Vc2frm_test_I2t.h"

#include "commissioning/DriveProcedure.h"
#include "core/Globvar.h"
#include "core/forms/EditRightsStates.h"
#include "links/msg/MessageRequests.h"

// Reading and writing the flag touch only local state; the third function is the one that sends to
// the drive.
const I2tTestSwitch kVc2I2tTestSwitch = {[] { return _VC2.I2tTestEnable; }, [](uint8_t on) { _VC2.I2tTestEnable = on; },
                                         [](uint16_t value) { DrvSetProc(PROC_I2T_TEST, value); }, nullptr};

namespace {

const I2tTestLine kI2t =
    I2tTestLineOf(kVc2I2tTestSwitch, Vc2Fields::kHighCurrent, Vc2Fields::kHighCurrentTime, Vc2Fields::kLowCurrent,
                  Vc2Fields::kLowCurrentTime, &I2tSwitchFollowsFirstState<&EditRightsToStates2>);
PageUnit g_unit{"Vc2frm_test_I2t", MakePageFrame<TVC2Frame_test_I2t>};

}  // namespace

TVC2Frame_test_I2t::TVC2Frame_test_I2t(TComponent* owner, uint8_t view)
    : TI2tTestFrame(owner, view, kVc2PageLine, kI2t) {}

PAGE_UNIT_CALLBACKS(Vc2frm_test_I2t, g_unit)

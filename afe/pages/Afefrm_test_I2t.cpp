#include "afe/pages/Afefrm_test_I2t.h"

#include "core/forms/EditRightsStates.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/MessageRequests.h"

namespace {

constexpr uint8_t kProcI2tTest = 1;

AfePageUnit g_unit{"Afefrm_test_I2t", MakePageFrame<TAfeFrame_test_I2t>};

}  // namespace

// AfeSetProc sends only while DrvLinkReady holds, so the same test refuses
// the click.
const I2tTestSwitch kAfeI2tTestSwitch = {[] { return AfeLayer().I2tTestEnable.load(); },
                                         [](uint8_t on) { AfeLayer().I2tTestEnable.store(on); },
                                         [](uint16_t value) { AfeSetProc(kProcI2tTest, value); }, &DrvLinkReady};

// Image 28..34 as on the VC2 page, the switch following the frame's rights
// by the same rule of two edit states.
const I2tTestLine kAfeI2tTestLine =
    I2tTestLineOf(kAfeI2tTestSwitch, AfeFields::kHighCurrent, AfeFields::kHighCurrentTime, AfeFields::kLowCurrent,
                  AfeFields::kLowCurrentTime, &I2tSwitchFollowsFirstState<&EditRightsToStates2>);

AFE_PAGE_CALLBACKS(Afefrm_test_I2t, g_unit)

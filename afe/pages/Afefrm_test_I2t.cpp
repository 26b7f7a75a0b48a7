#include "afe/pages/Afefrm_test_I2t.h"

#include "links/Afecomxtx.h"
#include "links/Drvcomxtx.h"
#include "vc2/pages/Vc2frm_test_I2t.h"

// The twin binds its editors to image 28..34 by the VC2 names.
static_assert(AfeFields::kHighCurrent.offset == Vc2Fields::kHighCurrent.offset &&
              AfeFields::kHighCurrentTime.offset == Vc2Fields::kHighCurrentTime.offset &&
              AfeFields::kLowCurrent.offset == Vc2Fields::kLowCurrent.offset &&
              AfeFields::kLowCurrentTime.offset == Vc2Fields::kLowCurrentTime.offset);

namespace {

constexpr uint8_t kProcI2tTest = 1;

AfePageUnit g_unit{"Afefrm_test_I2t", MakePageFrame<TAfeFrame_test_I2t>};

}  // namespace

// AfeSetProc sends only while DrvLinkReady holds, so the same test refuses
// the click.
const I2tTestSwitch kAfeI2tTestSwitch = {[] { return AfeLayer().I2tTestEnable.load(); },
                                         [](uint8_t on) { AfeLayer().I2tTestEnable.store(on); },
                                         [](uint16_t value) { AfeSetProc(kProcI2tTest, value); }, &DrvLinkReady};

const I2tTestLine kAfeI2tTestLine = Vc2I2tTestLine(kAfeI2tTestSwitch);

AFE_PAGE_CALLBACKS(Afefrm_test_I2t, g_unit)

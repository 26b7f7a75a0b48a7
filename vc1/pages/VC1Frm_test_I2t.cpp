/*
 * Fits the shared I2t test page to the VC1 line by handing it a table of editor rows, a switch and
 * a rights rule. The rows refer to image fields by offset, while the switch keeps its state in a
 * flag of this tool and sends each new value through a procedure.
 */
#include "vc1/pages/VC1Frm_test_I2t.h"

#include "links/serial/sercom.h"
#include "vc1/pages/Vc1PageParts.h"

uint8_t Vc1I2tTestEnabled = 0;

namespace {

Vc1PageUnit g_unit{"VC1Frm_test_I2t", MakePageFrame<TVC1Frame_test_I2t>};

// A click is never refused: the flag follows it, sent or not.
const I2tTestSwitch kSwitch = {[] { return Vc1I2tTestEnabled; }, [](uint8_t on) { Vc1I2tTestEnabled = on; },
                               [](uint16_t value) { Vc1SetProc(kVc1ProcI2tTest, value); }, nullptr};

const I2tTestLine kI2t = {
    .height = 300,
    .editors = {PageLimitsRow(0, Vc1Fields::kHighCurrent.offset, 2, 1, 60000, 0),
                PageLimitsRow(1, Vc1Fields::kHighCurrentTime.offset, 0, 1, 1000, 0),
                PageLimitsRow(2, Vc1Fields::kLowCurrent.offset, 2, 1, 60000, 0),
                PageLimitsRow(3, Vc1Fields::kLowCurrentTime.offset, 0, 1, 1000, 0)},
    .testSwitch = kSwitch,
    .switchRights =
        [](uint16_t rights, bool& enabled, TColor& colour) {
          // Only the low byte of the rights word reaches the edit state.
          const Vc1EditState st = Vc1EditStateOf(static_cast<uint8_t>(rights));
          enabled = st.editable;
          colour = st.editableColour;
        },
};

}  // namespace

TVC1Frame_test_I2t::TVC1Frame_test_I2t(TComponent* owner, uint8_t view)
    : TI2tTestFrame(owner, view, kVc1PageLine, kI2t) {
  // The top comes to 108, set after the base constructor has built the group.
  GroupBox_corrente_bassa->Top = 2 * 34 + 40;
}

VC1_PAGE_CALLBACKS(VC1Frm_test_I2t, g_unit)

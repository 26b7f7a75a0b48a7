/*
 * Configures the shared probe input frame for the CANopen fields and registers its page unit. The
 * frame, the unit and the two accessors all work on the one g_page object, so its configuration
 * and its lists stay together.
 */
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_input.h"

#include "vc2/main/logic/Vc2InputRules.h"

namespace {

using namespace Vc2Fields;

// Codes 0..8: no zero-mark input here.
constexpr unsigned kCodes = 9;

// The code count must agree with the level function given beside it: nine codes means 0 to 8 are
// valid.
Vc2ProbeInputLists g_page{{&kDigitalInput_Live1088,
                           {kSettingI0_7204, kSettingI1_7205, kSettingI5_7206, kSettingI6_7207, kSettingI7_7208},
                           kSettingFlags1,
                           kInputSettings_7186,
                           kCodes,
                           Vc2GetCanOpenInputLevel,
                           /*sourceRow=*/true,
                           /*wideInputWord=*/true}};

// Both lists are registered, as either the short or the long one may be in use.
PageUnit g_unit{"Vc2frm_CanDS402_input", MakePageFrame<TVC2Frame_CanDS402_input>, {&g_page.shortList, &g_page.longList},
                   {/*textsBeforeLoad=*/true}};

}  // namespace

TVC2Frame_CanDS402_input::TVC2Frame_CanDS402_input(TComponent* owner, uint8_t view)
    : TVC2ProbeInputFrame(owner, view, g_page.config) {}

namespace Vc2frm_CanDS402_input {
PageWatchList& ShortList() { return g_page.shortList; }
PageWatchList& LongList() { return g_page.longList; }
}  // namespace Vc2frm_CanDS402_input

PAGE_UNIT_CALLBACKS(Vc2frm_CanDS402_input, g_unit)

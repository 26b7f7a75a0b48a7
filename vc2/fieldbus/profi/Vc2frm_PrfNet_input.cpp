/*
 * Sets up the shared probe-input page for the Profinet fields: one record names the function
 * bytes, the level and settings fields, the code count and the level reader. The frame is built
 * from that record's config, and the page unit gets the two watch lists held in the same record.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_input.h"

#include "vc2/main/logic/Vc2InputRules.h"

namespace {

using namespace Vc2Fields;

// Codes 0..9: 9 is the zero-mark input on the probe list.
constexpr unsigned kCodes = 10;

Vc2ProbeInputLists g_page{{&kDigitalInput_Live760,
                           {kSettingI0_7381, kSettingI1_7382, kSettingI5_7383, kSettingI6_7878, kSettingI7_7879},
                           kInputPolarity_7378,
                           kSettingInputs_7380,
                           kCodes,
                           Vc2GetProfinetInputLevel,
                           /*sourceRow=*/false,
                           /*wideInputWord=*/false}};

// The unit is given the addresses of both lists, so g_page has to live as long as it does.
PageUnit g_unit{"Vc2frm_PrfNet_input", MakePageFrame<TVC2Frame_PrfNet_input>, {&g_page.shortList, &g_page.longList},
                   {/*textsBeforeLoad=*/true}};

}  // namespace

TVC2Frame_PrfNet_input::TVC2Frame_PrfNet_input(TComponent* owner, uint8_t view)
    : TVC2ProbeInputFrame(owner, view, g_page.config) {}

namespace Vc2frm_PrfNet_input {
PageWatchList& ShortList() { return g_page.shortList; }
PageWatchList& LongList() { return g_page.longList; }
}  // namespace Vc2frm_PrfNet_input

PAGE_UNIT_CALLBACKS(Vc2frm_PrfNet_input, g_unit)

#include "vc2/fieldbus/profi/Vc2frm_PrfNet_input.h"

#include "vc2/main/logic/Vc2InputRules.h"

namespace {

using namespace Vc2Fields;

// Codes 0..9: 9 is the zero-mark input on the probe list.
constexpr unsigned kCodes = 10;

constexpr DictImageField kFunctions[5] = {kSettingI0_7381, kSettingI1_7382, kSettingI5_7383, kSettingI6_7878,
                                          kSettingI7_7879};
constexpr const DictLiveField& kWord = kDigitalInput_Live760;
Vc2WatchList g_short = Vc2ProbeInputList(kWord, kFunctions, kInputPolarity_7378, kSettingInputs_7380, false);
Vc2WatchList g_long = Vc2ProbeInputList(kWord, kFunctions, kInputPolarity_7378, kSettingInputs_7380, true);
const Vc2ProbeInputConfig kConfig{{kFunctions[0], kFunctions[1], kFunctions[2], kFunctions[3], kFunctions[4]},
                              kInputPolarity_7378,
                              kSettingInputs_7380,
                              kCodes,
                              Vc2GetProfinetInputLevel,
                              /*sourceRow=*/false,
                              /*wideInputWord=*/false,
                              &g_short,
                              &g_long};

PageUnit g_unit{
    "Vc2frm_PrfNet_input", MakePageFrame<TVC2Frame_PrfNet_input>, {&g_short, &g_long}, {/*textsBeforeLoad=*/true}};

}  // namespace

TVC2Frame_PrfNet_input::TVC2Frame_PrfNet_input(TComponent* owner, uint8_t view)
    : TVC2ProbeInputFrame(owner, view, kConfig) {}

namespace Vc2frm_PrfNet_input {
PageWatchList& ShortList() { return g_short; }
PageWatchList& LongList() { return g_long; }
}  // namespace Vc2frm_PrfNet_input

PAGE_UNIT_CALLBACKS(Vc2frm_PrfNet_input, g_unit)

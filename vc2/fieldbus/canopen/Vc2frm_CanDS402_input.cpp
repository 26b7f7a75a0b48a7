#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_input.h"

#include "vc2/main/logic/Vc2InputRules.h"

namespace {

using namespace Vc2Fields;

// Codes 0..8: no zero-mark input here.
constexpr unsigned kCodes = 9;

constexpr DictImageField kFunctions[5] = {kSettingI0_7204, kSettingI1_7205, kSettingI5_7206, kSettingI6_7207,
                                          kSettingI7_7208};
constexpr const DictLiveField& kWord = kDigitalInput_Live1088;
Vc2WatchList g_short = Vc2ProbeInputList(kWord, kFunctions, kSettingFlags1, kInputSettings_7186, false);
Vc2WatchList g_long = Vc2ProbeInputList(kWord, kFunctions, kSettingFlags1, kInputSettings_7186, true);
const Vc2ProbeInputConfig kConfig{{kFunctions[0], kFunctions[1], kFunctions[2], kFunctions[3], kFunctions[4]},
                              kSettingFlags1,
                              kInputSettings_7186,
                              kCodes,
                              Vc2GetCanOpenInputLevel,
                              /*sourceRow=*/true,
                              /*wideInputWord=*/true,
                              &g_short,
                              &g_long};

PageUnit g_unit{
    "Vc2frm_CanDS402_input", MakePageFrame<TVC2Frame_CanDS402_input>, {&g_short, &g_long}, {/*textsBeforeLoad=*/true}};

}  // namespace

TVC2Frame_CanDS402_input::TVC2Frame_CanDS402_input(TComponent* owner, uint8_t view)
    : TVC2ProbeInputFrame(owner, view, kConfig) {}

namespace Vc2frm_CanDS402_input {
PageWatchList& ShortList() { return g_short; }
PageWatchList& LongList() { return g_long; }
}  // namespace Vc2frm_CanDS402_input

PAGE_UNIT_CALLBACKS(Vc2frm_CanDS402_input, g_unit)

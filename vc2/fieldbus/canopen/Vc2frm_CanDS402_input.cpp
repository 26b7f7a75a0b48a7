#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_input.h"

#include "vc2/main/logic/Vc2InputRules.h"

namespace {

using namespace Vc2Fields;

// Codes 0..8: no zero-mark input here.
constexpr unsigned kCodes = 9;

Vc2WatchList g_short{Vc2Live(kDigitalInput_Live1088), Vc2Img(kSettingFlags2),    Vc2Img(kInputSettings_7186),
                     Vc2Img(kSettingFlags1),          Vc2Img(kSettingI0_7204),   Vc2Img(kSettingI1_7205),
                     Vc2Img(kSettingI5_7206),         Vc2Live(kInitialPosition), Vc2Live(kFinalPosition),
                     Vc2Live(kDeltaPosition),         Vc2Live(kADC116bits),      Vc2Live(kADC212bits),
                     Vc2Live(kInputSpeedMeasured)};
Vc2WatchList g_long{Vc2Live(kDigitalInput_Live1088), Vc2Img(kSettingFlags2),  Vc2Img(kInputSettings_7186),
                    Vc2Img(kSettingFlags1),          Vc2Img(kSettingI0_7204), Vc2Img(kSettingI1_7205),
                    Vc2Img(kSettingI5_7206),         Vc2Img(kSettingI6_7207), Vc2Img(kSettingI7_7208),
                    Vc2Live(kInitialPosition),       Vc2Live(kFinalPosition), Vc2Live(kDeltaPosition),
                    Vc2Live(kADC116bits),            Vc2Live(kADC212bits),    Vc2Live(kADC312bits),
                    Vc2Live(kInputSpeedMeasured)};
const Vc2ProbeInputSpec kSpec{{kSettingI0_7204, kSettingI1_7205, kSettingI5_7206, kSettingI6_7207, kSettingI7_7208},
                              kSettingFlags1,
                              kInputSettings_7186,
                              kCodes,
                              Vc2GetCanOpenInputLevel,
                              /*sourceRow=*/true,
                              /*wideInputWord=*/true,
                              &g_short,
                              &g_long};

Vc2PageUnit g_unit{
    "Vc2frm_CanDS402_input", Vc2MakeFrame<TVC2Frame_CanDS402_input>, {&g_short, &g_long}, {/*textsBeforeLoad=*/true}};

}  // namespace

TVC2Frame_CanDS402_input::TVC2Frame_CanDS402_input(TComponent* owner, uint8_t view)
    : TVC2ProbeInputFrame(owner, view, kSpec) {}

namespace Vc2frm_CanDS402_input {
Vc2WatchList& ShortList() { return g_short; }
Vc2WatchList& LongList() { return g_long; }
}  // namespace Vc2frm_CanDS402_input

VC2_PAGE_CALLBACKS(Vc2frm_CanDS402_input, g_unit)

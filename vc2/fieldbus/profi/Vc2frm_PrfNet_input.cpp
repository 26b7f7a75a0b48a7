#include "vc2/fieldbus/profi/Vc2frm_PrfNet_input.h"

#include "vc2/main/logic/Vc2InputRules.h"

namespace {

using namespace Vc2Fields;

// Codes 0..9: 9 is the zero-mark input on the probe list.
constexpr unsigned kCodes = 10;

Vc2WatchList g_short{Vc2Live(kDigitalInput_Live760), Vc2Img(kSettingFlags2),    Vc2Img(kSettingInputs_7380),
                     Vc2Img(kInputPolarity_7378),    Vc2Img(kSettingI0_7381),   Vc2Img(kSettingI1_7382),
                     Vc2Img(kSettingI5_7383),        Vc2Live(kInitialPosition), Vc2Live(kFinalPosition),
                     Vc2Live(kDeltaPosition),        Vc2Live(kADC116bits),      Vc2Live(kADC212bits),
                     Vc2Live(kInputSpeedMeasured)};
Vc2WatchList g_long{Vc2Live(kDigitalInput_Live760), Vc2Img(kSettingFlags2),  Vc2Img(kSettingInputs_7380),
                    Vc2Img(kInputPolarity_7378),    Vc2Img(kSettingI0_7381), Vc2Img(kSettingI1_7382),
                    Vc2Img(kSettingI5_7383),        Vc2Img(kSettingI6_7878), Vc2Img(kSettingI7_7879),
                    Vc2Live(kInitialPosition),      Vc2Live(kFinalPosition), Vc2Live(kDeltaPosition),
                    Vc2Live(kADC116bits),           Vc2Live(kADC212bits),    Vc2Live(kADC312bits),
                    Vc2Live(kInputSpeedMeasured)};
const Vc2ProbeInputSpec kSpec{{kSettingI0_7381, kSettingI1_7382, kSettingI5_7383, kSettingI6_7878, kSettingI7_7879},
                              kInputPolarity_7378,
                              kSettingInputs_7380,
                              kCodes,
                              Vc2GetProfinetInputLevel,
                              /*sourceRow=*/false,
                              /*wideInputWord=*/false,
                              &g_short,
                              &g_long};

Vc2PageUnit g_unit{
    "Vc2frm_PrfNet_input", Vc2MakeFrame<TVC2Frame_PrfNet_input>, {&g_short, &g_long}, {/*textsBeforeLoad=*/true}};

}  // namespace

TVC2Frame_PrfNet_input::TVC2Frame_PrfNet_input(TComponent* owner, uint8_t view)
    : TVC2ProbeInputFrame(owner, view, kSpec) {}

namespace Vc2frm_PrfNet_input {
Vc2WatchList& ShortList() { return g_short; }
Vc2WatchList& LongList() { return g_long; }
}  // namespace Vc2frm_PrfNet_input

VC2_PAGE_CALLBACKS(Vc2frm_PrfNet_input, g_unit)

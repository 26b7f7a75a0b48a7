#include "vc2/fieldbus/profi/Vc2frm_PrfNet_Pos_Crtl.h"

namespace {

using namespace Vc2Fields;

Vc2WatchList g_watch{Vc2Img(kPosErrorWin),   Vc2Img(kTimeoutError),
                     Vc2Img(kMaxLimitPos),   Vc2Img(kMinLimitPos),
                     Vc2Img(kHomeOffset),    Vc2Img(kPositionFlag1),
                     Vc2Img(kThresholdPositionReached), Vc2Img(kTimeTargetReached),
                     Vc2Live(kPrfMeasuredPosition), Vc2Live(kPositionError),
                     Vc2Live(kEncoder2)};
Vc2PageUnit g_unit{"Vc2frm_PrfNet_Pos_Crtl",
                   Vc2MakeFrame<TVC2Frame_PrfNet_Pos_Crtl>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/false, /*firstReadAfterInterval=*/true, /*sizeMode=*/3}};

}  // namespace

VC2_PAGE_CALLBACKS(Vc2frm_PrfNet_Pos_Crtl, g_unit)

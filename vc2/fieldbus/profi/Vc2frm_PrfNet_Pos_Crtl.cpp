/*
 * Holds the watch list and page unit of the position settings page, whose behaviour comes from the
 * shared base frame. Limits, windows and flags are read as image fields, the measured position,
 * position error and encoder count as live ones.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_Pos_Crtl.h"

namespace {

using namespace Vc2Fields;

Vc2WatchList g_watch{PageImg(kPosErrorWin),   PageImg(kTimeoutError),
                     PageImg(kMaxLimitPos),   PageImg(kMinLimitPos),
                     PageImg(kHomeOffset),    PageImg(kPositionFlag1),
                     PageImg(kThresholdPositionReached), PageImg(kTimeTargetReached),
                     PageLive(kPrfMeasuredPosition), PageLive(kPositionError),
                     PageLive(kEncoder2)};
PageUnit g_unit{"Vc2frm_PrfNet_Pos_Crtl",
                   MakePageFrame<TVC2Frame_PrfNet_Pos_Crtl>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/false, /*firstReadAfterInterval=*/true, /*sizeMode=*/3}};

}  // namespace

PAGE_UNIT_CALLBACKS(Vc2frm_PrfNet_Pos_Crtl, g_unit)

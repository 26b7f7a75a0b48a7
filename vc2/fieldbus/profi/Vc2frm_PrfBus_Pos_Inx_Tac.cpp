/*
 * Registers the positioning-on-input page with a watch list of five image fields and two live
 * values. The shared base class supplies the controls, and the first read waits for one interval
 * after the page opens.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_Pos_Inx_Tac.h"

namespace {

using namespace Vc2Fields;

Vc2WatchList g_watch{PageImg(kPositionInputX),    PageImg(kPositionFlag1),
                     PageImg(kEnablePositioningInputX), PageImg(kInhibitSpaceInput),
                     PageImg(kDecelerationInputX), PageLive(kPrfMeasuredPosition),
                     PageLive(kPositionError)};
PageUnit g_unit{"Vc2frm_PrfBus_Pos_Inx_Tac",
                   MakePageFrame<TVC2Frame_PrfBus_Pos_Inx_Tac>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/false, /*firstReadAfterInterval=*/true, /*sizeMode=*/3}};

}  // namespace

PAGE_UNIT_CALLBACKS(Vc2frm_PrfBus_Pos_Inx_Tac, g_unit)

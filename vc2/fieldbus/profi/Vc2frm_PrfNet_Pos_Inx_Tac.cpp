/*
 * Holds the watch list and page unit of the positioning-on-input page: four image fields with the
 * settings and two live fields with the measured position and its error. The shared base frame
 * does the rest.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_Pos_Inx_Tac.h"

namespace {

using namespace Vc2Fields;

Vc2WatchList g_watch{PageImg(kPositionInputX),    PageImg(kPositionFlag1),
                     PageImg(kInhibitSpaceInput), PageImg(kDecelerationInputX),
                     PageLive(kPrfMeasuredPosition),   PageLive(kPositionError)};
PageUnit g_unit{"Vc2frm_PrfNet_Pos_Inx_Tac",
                   MakePageFrame<TVC2Frame_PrfNet_Pos_Inx_Tac>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/false, /*firstReadAfterInterval=*/true, /*sizeMode=*/3}};

}  // namespace

PAGE_UNIT_CALLBACKS(Vc2frm_PrfNet_Pos_Inx_Tac, g_unit)

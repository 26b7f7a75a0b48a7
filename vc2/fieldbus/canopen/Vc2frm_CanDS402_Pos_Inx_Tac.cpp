/*
 * Registers the CiA 402 positioning-on-input page by joining a watch list of five image fields and
 * two live values to the shared frame, with the first read held back by one interval.
 */
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Pos_Inx_Tac.h"

namespace {

using namespace Vc2Fields;

Vc2WatchList g_watch{PageImg(kPositionFlag1),        PageImg(kPositionInputX),      PageImg(kCanOpenSettingFlags2),
                     PageImg(kInhibitSpaceInput),    PageImg(kDecelerationInputX), PageLive(kMeasPosition),
                     PageLive(kPositionError)};
PageUnit g_unit{"Vc2frm_CanDS402_Pos_Inx_Tac",
                   MakePageFrame<TVC2Frame_CanDS402_Pos_Inx_Tac>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/false, /*firstReadAfterInterval=*/true, /*sizeMode=*/3}};

}  // namespace

PAGE_UNIT_CALLBACKS(Vc2frm_CanDS402_Pos_Inx_Tac, g_unit)

#include "vc2/fieldbus/profi/Vc2frm_PrfBus_Pos_Inx_Tac.h"

namespace {

using namespace Vc2Fields;

Vc2WatchList g_watch{Vc2Img(kPositionInputX),    Vc2Img(kPositionFlag1),
                     Vc2Img(kEnablePositioningInputX), Vc2Img(kInhibitSpaceInput),
                     Vc2Img(kDecelerationInputX), Vc2Live(kPrfMeasuredPosition),
                     Vc2Live(kPositionError)};
Vc2PageUnit g_unit{"Vc2frm_PrfBus_Pos_Inx_Tac",
                   Vc2MakeFrame<TVC2Frame_PrfBus_Pos_Inx_Tac>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/false, /*firstReadAfterInterval=*/true, /*sizeMode=*/3}};

}  // namespace

VC2_PAGE_CALLBACKS(Vc2frm_PrfBus_Pos_Inx_Tac, g_unit)

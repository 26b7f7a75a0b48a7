#include "vc2/fieldbus/profi/Vc2frm_PrfDrv_jog.h"

namespace {

using namespace Vc2Fields;

Vc2WatchList g_watch{Vc2Img(kJogSpeed_1328), Vc2Img(kJog2), Vc2Img(kJogAccel), Vc2Img(kJogDecel)};
Vc2PageUnit g_unit{"Vc2frm_PrfDrv_jog",
                   Vc2MakeFrame<TVC2Frame_PrfDrv_jog>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/true, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

}  // namespace

VC2_PAGE_CALLBACKS(Vc2frm_PrfDrv_jog, g_unit)

/*
 * Registers the PROFIdrive jog page with its four polled fields and has its texts set before the
 * values load.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfDrv_jog.h"

namespace {

using namespace Vc2Fields;

Vc2WatchList g_watch{PageImg(kJogSpeed_1328), PageImg(kJog2), PageImg(kJogAccel), PageImg(kJogDecel)};
PageUnit g_unit{"Vc2frm_PrfDrv_jog",
                   MakePageFrame<TVC2Frame_PrfDrv_jog>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/true, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

}  // namespace

PAGE_UNIT_CALLBACKS(Vc2frm_PrfDrv_jog, g_unit)

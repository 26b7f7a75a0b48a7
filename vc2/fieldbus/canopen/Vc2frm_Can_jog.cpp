#include "vc2/fieldbus/canopen/Vc2frm_Can_jog.h"

namespace {

using namespace Vc2Fields;

Vc2WatchList g_watch{Vc2Img(kJogSpeed_1328), Vc2Img(kJog2), Vc2Img(kJogAccel), Vc2Img(kJogDecel)};
Vc2PageUnit g_unit{"Vc2frm_Can_jog",
                   Vc2MakeFrame<TVC2Frame_Can_jog>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/false, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

}  // namespace

VC2_PAGE_CALLBACKS(Vc2frm_Can_jog, g_unit)

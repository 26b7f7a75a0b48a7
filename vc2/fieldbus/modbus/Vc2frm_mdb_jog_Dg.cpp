#include "vc2/fieldbus/modbus/Vc2frm_mdb_jog_Dg.h"

namespace {

using namespace Vc2Fields;

Vc2WatchList g_watch{Vc2Img(kJogSpeed_1328), Vc2Img(kJogAccel), Vc2Img(kJogDecel)};
Vc2PageUnit g_unit{"Vc2frm_mdb_jog_Dg",
                   Vc2MakeFrame<TVC2Frame_mdb_jog_Dg>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/true, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

}  // namespace

VC2_PAGE_CALLBACKS(Vc2frm_mdb_jog_Dg, g_unit)

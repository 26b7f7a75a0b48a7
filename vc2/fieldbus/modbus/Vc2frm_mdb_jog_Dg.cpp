/*
 * Registers the digital jog page as a page unit, whose single watch list holds the jog speed and
 * the two jog ramps.
 */
#include "vc2/fieldbus/modbus/Vc2frm_mdb_jog_Dg.h"

namespace {

using namespace Vc2Fields;

Vc2WatchList g_watch{PageImg(kJogSpeed_1328), PageImg(kJogAccel), PageImg(kJogDecel)};
PageUnit g_unit{"Vc2frm_mdb_jog_Dg",
                   MakePageFrame<TVC2Frame_mdb_jog_Dg>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/true, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

}  // namespace

PAGE_UNIT_CALLBACKS(Vc2frm_mdb_jog_Dg, g_unit)

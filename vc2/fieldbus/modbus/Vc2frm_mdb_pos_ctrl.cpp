/*
 * Registers the Modbus variant of the shared position settings page, giving its unit record one
 * watch list with two image entries and one live entry.
 */
#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos_ctrl.h"

namespace {

using namespace Vc2Fields;

Vc2WatchList g_watch{PageImg(kPosErrorWin), PageImg(kTimeoutError), PageLive(kEncoder2)};
PageUnit g_unit{"Vc2frm_mdb_pos_ctrl",
                   MakePageFrame<TVC2Frame_mdb_pos_ctrl>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/true, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

}  // namespace

PAGE_UNIT_CALLBACKS(Vc2frm_mdb_pos_ctrl, g_unit)

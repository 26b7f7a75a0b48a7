#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos_ctrl.h"

namespace {

using namespace Vc2Fields;

Vc2WatchList g_watch{Vc2Img(kPosErrorWin), Vc2Img(kTimeoutError), Vc2Live(kEncoder2)};
Vc2PageUnit g_unit{"Vc2frm_mdb_pos_ctrl",
                   Vc2MakeFrame<TVC2Frame_mdb_pos_ctrl>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/true, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

}  // namespace

VC2_PAGE_CALLBACKS(Vc2frm_mdb_pos_ctrl, g_unit)

#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos_tac.h"

namespace {

using namespace Vc2Fields;

Vc2WatchList g_watch{Vc2Img(kPositionFlag1),     Vc2Img(kPositionInputX),      Vc2Img(kInhibitSpaceInput),
                     Vc2Img(kDecelerationInputX), Vc2Live(kPosActualValue)};
Vc2PageUnit g_unit{"Vc2frm_mdb_pos_tac",
                   Vc2MakeFrame<TVC2Frame_mdb_pos_tac>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/true, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

}  // namespace

VC2_PAGE_CALLBACKS(Vc2frm_mdb_pos_tac, g_unit)

/*
 * Registers the Modbus variant of the shared positioning-on-input page. Its watch list joins four
 * settings from the image with the live actual position in one request.
 */
#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos_tac.h"

namespace {

using namespace Vc2Fields;

Vc2WatchList g_watch{PageImg(kPositionFlag1),     PageImg(kPositionInputX),      PageImg(kInhibitSpaceInput),
                     PageImg(kDecelerationInputX), PageLive(kPosActualValue)};
PageUnit g_unit{"Vc2frm_mdb_pos_tac",
                   MakePageFrame<TVC2Frame_mdb_pos_tac>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/true, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

}  // namespace

PAGE_UNIT_CALLBACKS(Vc2frm_mdb_pos_tac, g_unit)

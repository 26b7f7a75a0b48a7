/*
 * Sets up the shared position input page for input 1 of the Modbus positioner. The configuration
 * names the input's register and its flag, and the watch list polls that register, the flag word
 * and the measured position.
 */
#include "vc1/fieldbus/modbus/VC1Frm_mdb_pos_in1_tac.h"

namespace {

using namespace Vc1Fields;

const Vc1PosInputConfig kConfig{kPositionInput1, Vc1PositionFlag::MdbInput1, true};

Vc1WatchList g_watch{Vc1Img(kMdbPositionFlags), Vc1Img(kPositionInput1), Vc1MeasuredPositionLive()};
Vc1PageUnit g_unit{"VC1Frm_mdb_pos_in1_tac", MakePageFrame<TVC1Frame_mdb_pos_in1_tac>, {&g_watch},
                   {/*textsBeforeLoad=*/false, /*firstReadAfterInterval=*/true}};

}  // namespace

TVC1Frame_mdb_pos_in1_tac::TVC1Frame_mdb_pos_in1_tac(TComponent* owner, uint8_t view)
    : TVC1PosInputFrame(owner, view, kConfig) {}

namespace VC1Frm_mdb_pos_in1_tac {
PageWatchList& List() { return g_watch; }
}  // namespace VC1Frm_mdb_pos_in1_tac

VC1_PAGE_CALLBACKS(VC1Frm_mdb_pos_in1_tac, g_unit)

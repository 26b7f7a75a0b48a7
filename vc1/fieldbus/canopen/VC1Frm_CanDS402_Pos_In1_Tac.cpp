/*
 * Configures the shared input frame for one positioner input: the field with its position, its bit
 * in the common flag byte and one fixed option. The base class does the rest; the watch list adds
 * the measured position and following error.
 */
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Pos_In1_Tac.h"

namespace {

using namespace Vc1Fields;

const Vc1PosInputConfig kConfig{kPositionOnInput1, Vc1PositionFlag::Cia402Input1, false};

Vc1WatchList g_watch{Vc1Img(kPositionOnInput1), Vc1Img(kCia402PositionFlags), Vc1Img(kPositionActualValue),
                     Vc1Img(kFollowingErrorActualValue)};
Vc1PageUnit g_unit{"VC1Frm_CanDS402_Pos_In1_Tac", MakePageFrame<TVC1Frame_CanDS402_Pos_In1_Tac>, {&g_watch},
                   {/*textsBeforeLoad=*/false, /*firstReadAfterInterval=*/true}};

}  // namespace

TVC1Frame_CanDS402_Pos_In1_Tac::TVC1Frame_CanDS402_Pos_In1_Tac(TComponent* owner, uint8_t view)
    : TVC1PosInputFrame(owner, view, kConfig) {}

namespace VC1Frm_CanDS402_Pos_In1_Tac {
PageWatchList& List() { return g_watch; }
}  // namespace VC1Frm_CanDS402_Pos_In1_Tac

VC1_PAGE_CALLBACKS(VC1Frm_CanDS402_Pos_In1_Tac, g_unit)

/*
 * Runs the Profinet station page on one object read, with separate places for shown and received
 * bytes. The unit has no watch lists, as no single field is polled, and Object() returns the same
 * read that the page uses.
 */
#include "afe/fieldbus/profi/Afefrm_PrfNet_ComDat.h"

#include "links/msg/PnIdentity.h"

namespace {

PageObjectRead g_station{PnIdentityShown(kAfePageLine), PnIdentityReceived(kAfePageLine),
                        static_cast<uint16_t>(kPnIdentityBytes), kAfePageLine};

// The AFE page shows the first 16 characters of the order id.
const PnComDatLine kAfeStation{&g_station, 16};

AfePageUnit g_unit{"Afefrm_PrfNet_ComDat", MakePageFrame<TAfeFrame_PrfNet_ComDat>, {}, {true, false, 3}};

}  // namespace

TAfeFrame_PrfNet_ComDat::TAfeFrame_PrfNet_ComDat(TComponent* owner, uint8_t view)
    : TProfinetComDataFrame(owner, view, kAfeStation) {}

namespace Afefrm_PrfNet_ComDat {
PageObjectRead& Object() { return g_station; }
}  // namespace Afefrm_PrfNet_ComDat

AFE_PAGE_CALLBACKS(Afefrm_PrfNet_ComDat, g_unit)

/*
 * Sets up the VC2 Profinet communication data page, giving the shared frame an object reader and
 * the order id length.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_ComDat.h"

#include "links/msg/PnIdentity.h"

#include "pages/TreeCaptionTexts.h"

namespace {

Vc2ObjectRead g_object{PnIdentityShown(kVc2PageLine), PnIdentityReceived(kVc2PageLine),
                       static_cast<uint16_t>(kPnIdentityBytes)};
const PnComDatLine kVc2Station{&g_object, kPnOrderIdBytes};
// No watch list is given, as the identity block is read as one object through g_object.
PageUnit g_unit{"Vc2frm_PrfNet_ComDat", MakePageFrame<TVC2Frame_PrfNet_ComDat>, {}, {true, false, 3}};

}  // namespace

TVC2Frame_PrfNet_ComDat::TVC2Frame_PrfNet_ComDat(TComponent* owner, uint8_t view)
    : TProfinetComDataFrame(owner, view, kVc2Station) {}

namespace Vc2frm_PrfNet_ComDat {
PageObjectRead& Object() { return g_object; }
}  // namespace Vc2frm_PrfNet_ComDat

PAGE_UNIT_CALLBACKS(Vc2frm_PrfNet_ComDat, g_unit)

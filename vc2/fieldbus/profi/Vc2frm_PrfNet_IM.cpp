#include "vc2/fieldbus/profi/Vc2frm_PrfNet_IM.h"

#include "links/PrfIdent.h"

namespace {

Vc2ObjectRead g_object{Vc2Fields::kIMObject, static_cast<uint16_t>(kPnImObjectBytes)};
PageUnit g_unit{"Vc2frm_PrfNet_IM", MakePageFrame<TVC2Frame_PrfNet_IM>, {}, {true, false, 3}};

PageObjectRead& Object() { return g_object; }
const PnImPageLine kLine{&kVc2PageLine, &Object, L"Profinet", L"I&M"};

}  // namespace

TVC2Frame_PrfNet_IM::TVC2Frame_PrfNet_IM(TComponent* owner, uint8_t view) : TPnImFrame(owner, view, kLine) {}

namespace Vc2frm_PrfNet_IM {
PageObjectRead& Object() { return g_object; }
}  // namespace Vc2frm_PrfNet_IM

PAGE_UNIT_CALLBACKS(Vc2frm_PrfNet_IM, g_unit)

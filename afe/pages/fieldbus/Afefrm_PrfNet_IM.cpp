/*
 * Gives the shared I&M page its AFE parts: a single object read of the kIMData field, which the
 * page reaches through the function pointer in kLine.
 */
#include "afe/pages/fieldbus/Afefrm_PrfNet_IM.h"

#include "links/PrfIdent.h"

namespace {

AfeObjectRead g_object{AfeFields::kIMData, static_cast<uint16_t>(kPnImObjectBytes)};
// The list set is empty because the data comes through g_object.
AfePageUnit g_unit{"Afefrm_PrfNet_IM", MakePageFrame<TAfeFrame_PrfNet_IM>, {}, {true, false, 3}};

PageObjectRead& Object() { return g_object; }
const PnImPageLine kLine{&kAfePageLine, &Object, L"Profinet I&M", L"ProfiNet"};

}  // namespace

TAfeFrame_PrfNet_IM::TAfeFrame_PrfNet_IM(TComponent* owner, uint8_t view) : TPnImFrame(owner, view, kLine) {}

namespace Afefrm_PrfNet_IM {
PageObjectRead& Object() { return g_object; }
}  // namespace Afefrm_PrfNet_IM

AFE_PAGE_CALLBACKS(Afefrm_PrfNet_IM, g_unit)

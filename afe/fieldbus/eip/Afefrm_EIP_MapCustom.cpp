/*
 * Shows the assembly map stored in the view's image. The base class puts the instances and the map
 * object in the request cycle, Record() points the drawing at the view's own field, and ShowMap
 * draws from there.
 */
#include "afe/fieldbus/eip/Afefrm_EIP_MapCustom.h"

#include "afe/pages/AfeMapEditors.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"

namespace {

AfeWatchList g_instances{EipInstanceWatch(kMapSetList, kAfeEipMapPageLine),
                         EipInstanceWatch(kMapActList, kAfeEipMapPageLine)};
AfePageUnit g_unit{"Afefrm_EIP_MapCustom", MakePageFrame<TAfeFrame_EIP_MapCustom>, {&g_instances}};
// The view-0 assembly map, read back into the read-back copy.
AfeObjectRead g_map{AfeFields::kReferences_3536, kMapRecordBytes};
const CustomMapLine kCustom{&g_map, AfeFields::kReferencesNumber_3632.offset, &AfeEipMapEditorSetup};

}  // namespace

TAfeFrame_EIP_MapCustom::TAfeFrame_EIP_MapCustom(TComponent* owner, uint8_t view)
    : TAfeEipMapPage(g_instances, g_map, kCustom, owner, view, 460, kAfeEipMapPageLine) {}

const uint8_t* TAfeFrame_EIP_MapCustom::Record() const { return Field<uint8_t>(AfeFields::kReferences_3536); }

// The read flag is not needed: the image holds a map in each view, so lists and lengths are drawn
// regardless and only the counts depend on view 0.
void TAfeFrame_EIP_MapCustom::ShowMap(bool) {
  ShowLists();
  ShowCounts(ViewIndex == 0);
  ShowLengths(true);
}

void TAfeFrame_EIP_MapCustom::TextsPage() {
  TCustomMapFrame::TextsPage();
  ListTexts();
}

AFE_PAGE_CALLBACKS(Afefrm_EIP_MapCustom, g_unit)

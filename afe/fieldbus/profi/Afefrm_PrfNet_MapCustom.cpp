/*
 * Shows the custom telegram of the frame's view and ties the page to the map editor through one
 * constant description. BuildCycle requests the map object first and the watch list after it,
 * while Record gives the page its bytes straight from the image field. The read object and the
 * watch list are file-wide, not owned by a frame.
 */
#include "afe/fieldbus/profi/Afefrm_PrfNet_MapCustom.h"

#include "afe/pages/AfeMapEditors.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FieldBusTexts.h"

namespace {

AfeWatchList g_watch{AfeImg(AfeFields::kActiveTelegramNum)};
AfePageUnit g_unit{"Afefrm_PrfNet_MapCustom", MakePageFrame<TAfeFrame_PrfNet_MapCustom>, {&g_watch}};
// The view-0 custom telegram, read back into the read-back copy.
AfeObjectRead g_map{AfeFields::kReferences_3324, kMapRecordBytes};
const CustomMapLine kCustom{&g_map, AfeFields::kReferencesNumber_3420.offset, &AfePnMapEditorSetup};

}  // namespace

TAfeFrame_PrfNet_MapCustom::TAfeFrame_PrfNet_MapCustom(TComponent* owner, uint8_t view)
    : TCustomMapFrame(kCustom, owner, view, 460) {}

const uint8_t* TAfeFrame_PrfNet_MapCustom::Record() const { return Field<uint8_t>(AfeFields::kReferences_3324); }

void TAfeFrame_PrfNet_MapCustom::ShowMap(bool read) {
  ShowLists();
  ShowCounts(read || ViewIndex == 0);
}

void TAfeFrame_PrfNet_MapCustom::TextsPage() {
  TelegramTexts();
  TCustomMapFrame::TextsPage();
  // Set after the base class's TextsPage, so these captions stand whatever that call writes.
  GroupBox_MapSet->Caption = Tx(fieldbustext::kMapReferences);
  GroupBox_MapMis->Caption = Tx(fieldbustext::kMapActualValues);
  Panel_NumSet_str->Caption = Tx(fieldbustext::kMapReferenceCount);
  Panel_NumMis_str->Caption = Tx(fieldbustext::kMapActualValueCount);
  ShowLists();
}

void TAfeFrame_PrfNet_MapCustom::BuildCycle(PageRequestCycle& cycle) { cycle.Object(g_map).List(g_watch); }

AFE_PAGE_CALLBACKS(Afefrm_PrfNet_MapCustom, g_unit)

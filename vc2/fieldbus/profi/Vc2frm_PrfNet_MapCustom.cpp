/*
 * Shows the custom telegram map with its two lists and counts, and the active telegram number. The
 * kCustom description ties the shared frame to this page's map object, count field and editor
 * setup, while the watch list brings the telegram number. Record gives the frame the bytes of the
 * map field, and ShowMap redraws lists and counts together.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_MapCustom.h"

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FieldBusTexts.h"
#include "pages/PageBlocks.h"
#include "vc2/pages/control/Vc2TelegramMaps.h"

namespace {

Vc2WatchList g_watch{PageImg(Vc2Fields::kActiveTelegramNum)};
PageUnit g_unit{"Vc2frm_PrfNet_MapCustom", MakePageFrame<TVC2Frame_PrfNet_MapCustom>, {&g_watch}};
// The view-0 custom telegram, read back into image 4.
Vc2ObjectRead g_map{Vc2Fields::kReferences_7772, kMapRecordBytes};
const CustomMapLine kCustom{&g_map, Vc2Fields::kReferencesNumber_7868.offset, &Vc2CustomMapEditorSetup};

}  // namespace

TVC2Frame_PrfNet_MapCustom::TVC2Frame_PrfNet_MapCustom(TComponent* owner, uint8_t view)
    : TCustomMapFrame(kCustom, owner, view, 460) {
  Panel_telegram_str = NewPlainPanel(this, Panel_tools, 140, 6, 400, 24);
  Panel_telegram_dat = NewTextPanel(this, Panel_telegram_str, 300, 0, 80, true);
  AddLiveDisplay(Panel_telegram_dat, PageImg(Vc2Fields::kActiveTelegramNum));
}

const uint8_t* TVC2Frame_PrfNet_MapCustom::Record() const { return Field<uint8_t>(Vc2Fields::kReferences_7772); }

void TVC2Frame_PrfNet_MapCustom::ShowMap(bool read) {
  ShowLists();
  ShowCounts(read || ViewIndex == 0);
}

void TVC2Frame_PrfNet_MapCustom::TextsPage() {
  ShowParamLabel(Field<uint8_t>(Vc2Fields::kActiveTelegramNum), Panel_telegram_str, ViewIndex);
  // The shared frame sets its captions first, so the list titles and count labels set below are
  // the ones that stay.
  TCustomMapFrame::TextsPage();
  GroupBox_MapSet->Caption = Tx(fieldbustext::kMapReferences);
  GroupBox_MapMis->Caption = Tx(fieldbustext::kMapActualValues);
  Panel_NumSet_str->Caption = Tx(DictNames(Vc2Fields::kReferencesNumber_7868));
  Panel_NumMis_str->Caption = Tx(DictNames(Vc2Fields::kNumberActualValue_7870));
  ShowLists();
}

// Map and telegram number are asked for in the same cycle; without the list the number panel would
// get no new values.
void TVC2Frame_PrfNet_MapCustom::BuildCycle(PageRequestCycle& cycle) { cycle.Object(g_map).List(g_watch); }

PAGE_UNIT_CALLBACKS(Vc2frm_PrfNet_MapCustom, g_unit)

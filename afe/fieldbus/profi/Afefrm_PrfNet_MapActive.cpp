/*
 * Puts the active map record on a page and gives its request cycle two things to read: the map as
 * one object, then the watch list with the telegram number. Record hands out the bytes the map
 * object currently shows, and ShowMap redraws the lists and the counts. The read object, the watch
 * list and the page unit are file-wide, so frames made here share one record.
 */
#include "afe/fieldbus/profi/Afefrm_PrfNet_MapActive.h"

#include "afe/main/logic/AfeTelegramMap.h"
#include "core/AfeLiveValues.h"
#include "core/DictFields.h"
#include "core/Globvar.h"

namespace {

AfeWatchList g_watch{AfeImg(AfeFields::kActiveTelegramNum)};
AfePageUnit g_unit{"Afefrm_PrfNet_MapActive", MakePageFrame<TAfeFrame_PrfNet_MapActive>, {&g_watch}};
// The AFE's active map, in the line record with its received copy behind.
PageObjectRead g_map{_AFE.Live.Bytes + kAfeLiveActiveMap, _AFE.Live.Bytes + kAfeLiveActiveMapReceived, kMapRecordBytes,
                    kAfePageLine};

UnicodeString ListTitle(const DictLiveField& f) {
  return MapListTitle(kAfePageLine, kAfeProfinetMapDictionary, f, DictNames(f));
}

}  // namespace

TAfeFrame_PrfNet_MapActive::TAfeFrame_PrfNet_MapActive(TComponent* owner, uint8_t view)
    : TMapObjectFrame(g_map, owner, view, 444) {
  // The page's title stays as the form gives it, in every language.
  GroupBox_Map->Caption = L"Mappatura Attiva";
  Panel_tools->Visible = false;
}

const uint8_t* TAfeFrame_PrfNet_MapActive::Record() const { return g_map.ShownBytes(); }

void TAfeFrame_PrfNet_MapActive::ShowMap(bool read) {
  ShowLists();
  // In view 0 the flag is true whatever read says; in another view it follows read.
  ShowCounts(read || ViewIndex == 0);
}

void TAfeFrame_PrfNet_MapActive::TextsPage() {
  TelegramTexts();
  GroupBox_MapSet->Caption = ListTitle(AfeFields::kReferences_Live1124);
  GroupBox_MapMis->Caption = ListTitle(AfeFields::kActualValue_Live1172);
  Panel_NumSet_str->Caption = Tx(DictNames(AfeFields::kReferencesNumber_Live1220));
  Panel_NumMis_str->Caption = Tx(DictNames(AfeFields::kNumberActualValue_Live1222));
  ShowLists();
}

void TAfeFrame_PrfNet_MapActive::BuildCycle(PageRequestCycle& cycle) { cycle.Object(g_map).List(g_watch); }

AFE_PAGE_CALLBACKS(Afefrm_PrfNet_MapActive, g_unit)

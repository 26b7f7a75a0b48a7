/*
 * Shows the telegram map the drive is using, as two lists with their counts, together with the
 * active telegram number. Each request cycle asks for the map as one object and for the watch list
 * with the number. PageRefresh then compares the number with ShownTelegram, which LoadPage sets
 * first, and either leaves the map to TakeMap or copies the received bytes and redraws.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_MapActive.h"

#include <string>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/DevUserDict.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"

namespace {

constexpr uint16_t kMapBytes = kMapRecordBytes;

Vc2WatchList g_watch{PageImg(Vc2Fields::kActiveTelegramNum)};
PageUnit g_unit{"Vc2frm_PrfNet_MapActive", MakePageFrame<TVC2Frame_PrfNet_MapActive>, {&g_watch}};
// The drive's active map, in the line record with its received copy behind.
Vc2ObjectRead g_map{_VC2.Live.Bytes + Vc2Fields::kReferences_Live1708.offset,
                    _VC2.Live.Bytes + Vc2Fields::kReferences_Live1708.offset + kMapBytes, kMapBytes};

UnicodeString ListTitle(const DictLiveField& f, const LangText4& name) {
  return MapListTitle(kVc2PageLine, kVc2ProfinetMapDictionary, f, name);
}

}  // namespace

TVC2Frame_PrfNet_MapActive::TVC2Frame_PrfNet_MapActive(TComponent* owner, uint8_t view)
    : TMapObjectFrame(g_map, owner, view, 443) {
  GroupBox_Map->Caption = L"Mappatura Attiva";
  TPanel* bottom = NewBlankPanel(this, GroupBox_Map, alBottom, 0, 30);
  Panel_telegram_str = NewPlainPanel(this, bottom, 4, 3, 400, 24);
  Panel_telegram_dat = NewTextPanel(this, Panel_telegram_str, 300, 0, 80, true);
  // Nothing can be edited here, so the tool row of the shared frame is hidden and the telegram
  // number gets a row of its own at the bottom.
  Panel_tools->Visible = false;
  AddLiveDisplay(Panel_telegram_dat, PageImg(Vc2Fields::kActiveTelegramNum));
}

const uint8_t* TVC2Frame_PrfNet_MapActive::Record() const { return g_map.ShownBytes(); }

void TVC2Frame_PrfNet_MapActive::ShowMap(bool read) {
  ShowLists();
  // View 0 passes true whether or not a read came in; another view does so only after a read.
  ShowCounts(read || ViewIndex == 0);
}

void TVC2Frame_PrfNet_MapActive::LoadPage() {
  TMapObjectFrame::LoadPage();
  // Without this the start value 0xFFFF would stand against the number in the image, and the first
  // refresh would take it for a telegram change.
  ShownTelegram = ImageU16(Vc2Fields::kActiveTelegramNum.offset);
}

void TVC2Frame_PrfNet_MapActive::TextsPage() {
  ShowParamLabel(Field<uint8_t>(Vc2Fields::kActiveTelegramNum), Panel_telegram_str, ViewIndex);
  GroupBox_MapSet->Caption = ListTitle(Vc2Fields::kReferences_Live1708, DictNames(Vc2Fields::kReferences_Live1708));
  GroupBox_MapMis->Caption = ListTitle(Vc2Fields::kActualValue_Live1756, DictNames(Vc2Fields::kActualValue_Live1756));
  Panel_NumSet_str->Caption = Tx(DictNames(Vc2Fields::kReferencesNumber_Live1804));
  Panel_NumMis_str->Caption = Tx(DictNames(Vc2Fields::kNumberActualValue_Live1806));
  ShowLists();
}

void TVC2Frame_PrfNet_MapActive::PageRefresh(const PageRefreshGate& gate) {
  // Only the link matters: the map is read whoever commands the drive. A
  // new telegram number shows the map again even when it did not change.
  if (!gate.linkNormal) return;
  const uint16_t telegram = ImageU16(Vc2Fields::kActiveTelegramNum.offset);
  if (telegram == ShownTelegram) {
    TakeMap();
    return;
  }
  // With 1 shown and 7 in the image, this pass copies and redraws; the next one finds 7 on both
  // sides and goes to TakeMap.
  ShownTelegram = telegram;
  g_map.CopyToImage();
  ShowMap(true);
}

void TVC2Frame_PrfNet_MapActive::BuildCycle(PageRequestCycle& cycle) { cycle.Object(g_map).List(g_watch); }

PAGE_UNIT_CALLBACKS(Vc2frm_PrfNet_MapActive, g_unit)

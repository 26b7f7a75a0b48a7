/*
 * Shows the additional telegram map and greys the entries the chosen telegram type cannot carry.
 * The type in Settings.AddTelegramType decides how many leading entries fit; StoreFitCounts writes
 * those two counts into the map record, and Greyed reads them back from there. The type changes
 * either by the combo box or by the drive's report in PageRefresh, and both paths store the counts
 * before they redraw.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_MapExtend.h"

#include <string>

#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FieldBusTexts.h"
#include "pages/PageBlocks.h"
#include "vc2/pages/control/Vc2TelegramMaps.h"

namespace {

const LangText4 kTxtTitle = {
    {L"Tel. supplementare", L"Additional telegram", L"Télégramme supplémentaire", L"附加报文"}};
const LangText4 kTxtTypeSet = {
    {L"Tipo tel. supplementare", L"Additional telegram type", L"Type télégramme supplémentaire", L"附加报文类型"}};
const LangText4 kTxtMapChange = {{L"Modifica Map", L"Map Change", L"Modifier Map", L"修改映射"}};
const wchar_t* const kTypeTexts[4] = {L"Tel 970 - PZD-2/2", L"Tel 971 - PZD-2/4", L"Tel 972 - PZD-2/6",
                                      L"Tel 973 - PZD-8/8"};
// Byte offsets of the two little-endian 16-bit counts in the map record: bytes 96 and 97 hold the
// set-point count, 98 and 99 the actual-value count.
constexpr uint32_t kSetCount = 96;
constexpr uint32_t kActCount = 98;

Vc2WatchList g_watch{PageLive(Vc2Fields::kAdditionalTelegram)};
PageUnit g_unit{"Vc2frm_PrfNet_MapExtend", MakePageFrame<TVC2Frame_PrfNet_MapExtend>, {&g_watch}};

uint8_t* ActiveType() { return _VC2.Live.Bytes + Vc2Fields::kAdditionalTelegram.offset; }

// A type the drive reports beyond the four it has texts for shows its number.
UnicodeString TypeText(uint8_t type) { return type < 4 ? UnicodeString(kTypeTexts[type]) : std::to_wstring(type); }

}  // namespace

TVC2Frame_PrfNet_MapExtend::TVC2Frame_PrfNet_MapExtend(TComponent* owner, uint8_t view)
    : TVc2TelegramMapFrame(owner, view, 490) {
  // Two rows of tools: the chosen type with its combo, then the drive's
  // type, each caption clear of its combo or value in every language.
  Panel_tools->Height = 66;
  BitBtn_map_set = new TBitBtn(this);
  BitBtn_map_set->Parent = Panel_tools;
  BitBtn_map_set->SetBounds(6, 4, 120, 28);
  BitBtn_map_set->OnClick = Bind(this, &TVC2Frame_PrfNet_MapExtend::BitBtn_map_setClick);
  Panel_type_tel_supp_set = NewPlainPanel(this, Panel_tools, 132, 4, 370, 28);
  ComboBox_type_tel_supp_set = new TComboBox(this);
  ComboBox_type_tel_supp_set->Parent = Panel_type_tel_supp_set;
  ComboBox_type_tel_supp_set->Style = csDropDownList;
  ComboBox_type_tel_supp_set->SetBounds(214, 2, 150, 22);
  ComboBox_type_tel_supp_set->OnChange = Bind(this, &TVC2Frame_PrfNet_MapExtend::ComboBox_type_tel_supp_setChange);
  Panel_type_tel_supp_str = NewPlainPanel(this, Panel_tools, 132, 34, 370, 28);
  Panel_type_control_dat = NewTextPanel(this, Panel_type_tel_supp_str, 214, 2, 150, true);
}

const uint8_t* TVC2Frame_PrfNet_MapExtend::Record() const { return Field<uint8_t>(Vc2Fields::kReferences_5880); }

// With a stored count of 2, entries 0 and 1 stay normal and entry 2 is the first greyed; a count
// of 0 greys the whole list.
bool TVC2Frame_PrfNet_MapExtend::Greyed(int list, int entry) const {
  return entry >= byteorder::Le16(Record() + (list == kMapSetList ? kSetCount : kActCount));
}

// Writes both counts even when they are unchanged; the result only tells the caller whether a
// redraw is needed.
bool TVC2Frame_PrfNet_MapExtend::StoreFitCounts() {
  uint8_t* record = Field<uint8_t>(Vc2Fields::kReferences_5880);
  const MapFitCounts c = AddTelegramFitCounts(record, Settings.AddTelegramType[ViewIndex], kVc2ProfinetMapDictionary);
  byteorder::PutLe16(record + kSetCount, c.set);
  byteorder::PutLe16(record + kActCount, c.act);
  return c.differ;
}

void TVC2Frame_PrfNet_MapExtend::ShowType(uint8_t type) {
  // Type 2 selects the third text; a type of 4 or more has no text, and -1 leaves the combo
  // without a selection.
  ComboBox_type_tel_supp_set->ItemIndex = type < 4 ? type : -1;
}

void TVC2Frame_PrfNet_MapExtend::LoadPage() {
  // Comes before ShowLists, because Greyed reads the counts stored here. The result is not needed,
  // as the page is drawn in full anyway.
  StoreFitCounts();
  ShowType(Settings.AddTelegramType[ViewIndex]);
  if (ViewIndex == 0) {
    g_watch.Resolve();
    g_watch.SeedReadBack();
    // A type the list never reads (no key the drive knows under this bus)
    // is no type the drive reported: the hint says why.
    PageShowValueOrNoKey(Panel_type_control_dat, g_watch.LeftOut(0), TypeText(*ActiveType()));
  } else {
    Panel_type_control_dat->Caption = L"---";
  }
  ShowLists();
  ShowCounts(ViewIndex == 0);
}

void TVC2Frame_PrfNet_MapExtend::TextsPage() {
  GroupBox_Map->Caption = Tx(kTxtTitle);
  Panel_type_tel_supp_set->Caption = Tx(kTxtTypeSet);
  Panel_type_tel_supp_str->Caption = Tx(kTxtTitle);
  GroupBox_MapSet->Caption = Tx(fieldbustext::kMapReferences);
  GroupBox_MapMis->Caption = Tx(fieldbustext::kMapActualValues);
  // Refilling the list drops the selection, so ShowType sets it again from the settings once the
  // texts are in.
  ComboBox_type_tel_supp_set->Items->Clear();
  for (const wchar_t* t : kTypeTexts) ComboBox_type_tel_supp_set->Items->Add(t);
  ShowType(Settings.AddTelegramType[ViewIndex]);
  Panel_NumSet_str->Caption = Tx(DictNames(Vc2Fields::kReferencesNumber_5976));
  Panel_NumMis_str->Caption = Tx(DictNames(Vc2Fields::kNumberActualValue_5978));
  BitBtn_map_set->Caption = Tx(kTxtMapChange);
  ShowLists();
}

void TVC2Frame_PrfNet_MapExtend::StatePage(uint16_t rights) {
  // Both controls take their rights from the set-point count field, so the button and the type
  // combo follow the same parameter.
  uint8_t* count = Field<uint8_t>(Vc2Fields::kReferencesNumber_5976);
  ApplyEditRightsEdit(count, BitBtn_map_set, rights);
  ApplyEditRightsPair(count, ComboBox_type_tel_supp_set, Panel_type_tel_supp_set, rights);
}

void TVC2Frame_PrfNet_MapExtend::ComboBox_type_tel_supp_setChange(TObject*) {
  if (!Ready()) return;
  const int item = ComboBox_type_tel_supp_set->ItemIndex();
  // Leaves out -1, which the combo gives when nothing is selected, and keeps the stored type
  // within 0 to 3, the entries of kTypeTexts.
  if (item < 0 || item > 3) return;
  const uint8_t old = Settings.AddTelegramType[ViewIndex];
  Settings.AddTelegramType[ViewIndex] = static_cast<uint8_t>(item);
  if (old == item) return;
  // Nothing is sent: the counts follow the type in the image only.
  if (!StoreFitCounts()) return;
  // Reached only when a count changed; two types with equal fit counts grey the same entries and
  // need no redraw.
  ShowLists();
  ShowCounts(true);
}

void TVC2Frame_PrfNet_MapExtend::PageRefresh(const PageRefreshGate& gate) {
  if (!gate.linkNormal) return;
  const auto* rb = static_cast<const uint8_t*>(ReadBack(ActiveType()));
  // A missing read-back or the type already shown ends here, so a choice made in the combo stays
  // until the drive reports a different type.
  if (!rb || *rb == *ActiveType()) return;
  // The type the drive reports overrides the user's choice for view 0.
  *ActiveType() = *rb;
  PageShowValueOrNoKey(Panel_type_control_dat, false, TypeText(*rb));
  // The settings change before StoreFitCounts runs, because it takes the type from there.
  Settings.AddTelegramType[0] = *rb;
  ShowType(*rb);
  StoreFitCounts();
  ShowLists();
  ShowCounts(true);
}

void TVC2Frame_PrfNet_MapExtend::BitBtn_map_setClick(TObject*) {
  const uint8_t view = _VxCm.CurrentViewIndex == 1 ? 1 : 0;
  ShowTelegramMapEditor(Vc2AddMapEditorSetup(view));
  // The editor may have changed the map, so lists and counts are drawn again after it.
  ShowLists();
  ShowCounts(ViewIndex == 0);
}

PAGE_UNIT_CALLBACKS(Vc2frm_PrfNet_MapExtend, g_unit)

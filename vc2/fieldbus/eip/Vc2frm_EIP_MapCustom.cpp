/*
 * Shows the custom EtherNet/IP assembly map and adds a box for its control type. BuildCycle
 * requests the type, the instances and the whole map, and PageRefresh then takes each into the
 * page. The type goes through the image in both directions: a new read-back updates image and box,
 * while a user's choice is stored and passed to SendIfLive. The map lists, counts and lengths come
 * from the shared custom map page.
 */
#include "vc2/fieldbus/eip/Vc2frm_EIP_MapCustom.h"

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"
#include "vc2/main/logic/Vc2WordBits.h"
#include "vc2/pages/control/Vc2TelegramMaps.h"

namespace {

constexpr uint32_t kType = Vc2Fields::kCustomControl.offset;

Vc2WatchList g_type{PageImg(Vc2Fields::kCustomControl)};
// The set list comes first and the actual list second; both entries take their fields from the VC2
// map line constant.
Vc2WatchList g_instances{EipInstanceWatch(kMapSetList, kVc2EipMapPageLine),
                         EipInstanceWatch(kMapActList, kVc2EipMapPageLine)};
PageUnit g_unit{"Vc2frm_EIP_MapCustom", MakePageFrame<TVC2Frame_EIP_MapCustom>, {&g_type, &g_instances}};
// The view-0 assembly map, read back into image 4.
Vc2ObjectRead g_map{Vc2Fields::kReferences_5880, kMapRecordBytes};
// Joins the map object, the place of its counts and the editor setup, which is all the shared page
// is given about this map.
const CustomMapLine kCustom{&g_map, Vc2Fields::kReferencesNumber_5976.offset, &Vc2EipMapEditorSetup};

}  // namespace

TVC2Frame_EIP_MapCustom::TVC2Frame_EIP_MapCustom(TComponent* owner, uint8_t view)
    : TCustomMapFrame(kCustom, owner, view, 560) {
  Panel_TypeControlCustom = NewPlainPanel(this, Panel_tools, 140, 6, 560, 24);
  ComboBox_TypeControlCustom = new TComboBox(this);
  ComboBox_TypeControlCustom->Parent = Panel_TypeControlCustom;
  ComboBox_TypeControlCustom->Style = csDropDownList;
  ComboBox_TypeControlCustom->Align = alRight;
  ComboBox_TypeControlCustom->Width = 190;
  ComboBox_TypeControlCustom->OnChange = Bind(this, &TVC2Frame_EIP_MapCustom::ComboBox_TypeControlCustomChange);
}

// Field() resolves the address, so the shared page gets the map from this frame without knowing
// its offset.
const uint8_t* TVC2Frame_EIP_MapCustom::Record() const { return Field<uint8_t>(Vc2Fields::kReferences_5880); }

void TVC2Frame_EIP_MapCustom::ShowControlType() {
  // A type past the nine names selects none.
  const uint16_t t = ImageU16(kType);
  ComboBox_TypeControlCustom->ItemIndex = t < kDriveControlTypeCount ? static_cast<int>(t) : -1;
}

// The flag is ignored: lists, counts and lengths are shown afresh on each call, whatever the
// reason.
void TVC2Frame_EIP_MapCustom::ShowMap(bool) {
  ShowLists();
  ShowCounts(ViewIndex == 0);
  ShowLengths(true);
}

void TVC2Frame_EIP_MapCustom::LoadPage() {
  ShowControlType();
  TCustomMapFrame::LoadPage();
  ShowInstances(ViewIndex == 0);
}

void TVC2Frame_EIP_MapCustom::TextsPage() {
  TCustomMapFrame::TextsPage();
  ShowParamLabel(Field<uint16_t>(kType), Panel_TypeControlCustom, ViewIndex);
  ComboBox_TypeControlCustom->Items->Clear();
  for (unsigned t = 0; t < kDriveControlTypeCount; ++t) ComboBox_TypeControlCustom->Items->Add(DriveControlTypeName(t));
  // Clearing the items drops the selection, so it is restored from the image after the names are
  // back.
  ShowControlType();
  ListTexts();
}

void TVC2Frame_EIP_MapCustom::StatePage(uint16_t rights) {
  ApplyEditRightsPair(Field<uint16_t>(kType), ComboBox_TypeControlCustom, Panel_TypeControlCustom, rights);
  TCustomMapFrame::StatePage(rights);
}

void TVC2Frame_EIP_MapCustom::PageRefresh(const PageRefreshGate& gate) {
  // Without a normal link nothing is taken over, neither the type nor the map nor the instances.
  if (!gate.linkNormal) return;
  // The control type follows the drive only while the drive follows its
  // bus (and not while a write of the page waits to be read back).
  uint16_t type = 0;
  // The image and the box are touched only when the value differs, so an unchanged read-back does
  // not reset the box at each refresh.
  if (gate.params && ReadBackU16(kType, type) && type != ImageU16(kType)) {
    SetImageU16(kType, type);
    ShowControlType();
  }
  // The map and the instances do not depend on gate.params, so they are still handled when the
  // type is held back.
  TakeMap();
  SyncInstances();
}

void TVC2Frame_EIP_MapCustom::BuildCycle(PageRequestCycle& cycle) {
  cycle.List(g_type).List(g_instances).Object(g_map);
}

void TVC2Frame_EIP_MapCustom::ComboBox_TypeControlCustomChange(TObject*) {
  if (!Ready()) return;
  const int item = ComboBox_TypeControlCustom->ItemIndex;
  // An empty selection is -1 and would be stored as 65535 by the cast.
  if (item < 0) return;
  SetImageU16(kType, static_cast<uint16_t>(item));
  SendIfLive(kType);
}

PAGE_UNIT_CALLBACKS(Vc2frm_EIP_MapCustom, g_unit)

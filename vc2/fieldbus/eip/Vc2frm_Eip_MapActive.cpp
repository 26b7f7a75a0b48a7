/*
 * Shows the assembly map the drive reports as active, with the control type above it. The map lies
 * in the line's live record rather than in the view's image, and Record() hands the base frame the
 * bytes to show. BuildCycle requests the two lists and the map object; PageRefresh then takes the
 * map over, updates the type when it differs and syncs the instances.
 */
#include "vc2/fieldbus/eip/Vc2frm_Eip_MapActive.h"

#include <string>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"
#include "vc2/main/logic/Vc2WordBits.h"

#include "pages/TreeCaptionTexts.h"

namespace {

const LangText4 kTxtTitle = treetext::kActiveMap;
const LangText4 kTxtControlType = {{L"Tipo Controllo", L"Control Type", L"Type de commande", L"控制类型"}};
// Two ids named by the page itself, whatever the dictionary calls them.
const LangText4 kTxtSelection = {{L"Indice selezione", L"Selection index", L"Indice de sélection", L"选择索引"}};
const LangText4 kTxtSelectionChk = {
    {L"Indice selezione-chk", L"Selection index-chk", L"Indice de sélection-chk", L"选择索引-chk"}};
constexpr uint16_t kSelectionId = 0x6984;
constexpr uint16_t kSelectionChkId = 0x6985;
constexpr uint32_t kType = Vc2Fields::kModBusControl.offset;

Vc2WatchList g_type{PageImg(Vc2Fields::kModBusControl)};
Vc2WatchList g_instances{EipInstanceWatch(kMapSetList, kVc2EipMapPageLine),
                         EipInstanceWatch(kMapActList, kVc2EipMapPageLine)};
PageUnit g_unit{"Vc2frm_Eip_MapActive", MakePageFrame<TVC2Frame_Eip_MapActive>, {&g_type, &g_instances}};
// The drive's active map, in the line record with its received copy behind.
Vc2ObjectRead g_map{_VC2.Live.Bytes + Vc2Fields::kReferences_Live2076.offset,
                    _VC2.Live.Bytes + Vc2Fields::kReferences_Live2076.offset + kMapRecordBytes, kMapRecordBytes};

}  // namespace

TVC2Frame_Eip_MapActive::TVC2Frame_Eip_MapActive(TComponent* owner, uint8_t view)
    : TMapObjectFrame(g_map, owner, view, 560) {
  Panel_type_control_str = NewPlainPanel(this, Panel_tools, 6, 6, 440, 24);
  Panel_type_control_dat = NewTextPanel(this, Panel_type_control_str, 250, 0, 190, true);
}

const uint8_t* TVC2Frame_Eip_MapActive::Record() const { return g_map.ShownBytes(); }

UnicodeString TVC2Frame_Eip_MapActive::IdCell(uint16_t id) const { return ActiveIdCell(id); }

// The two selection ids get this page's fixed names and other ids the name from the EtherNet/IP
// map frame; the unit is appended in either case.
UnicodeString TVC2Frame_Eip_MapActive::NameCell(uint16_t id, int row, const VarDescriptor& d) const {
  UnicodeString name;
  if (id == kSelectionId)
    name = Tx(kTxtSelection);
  else if (id == kSelectionChkId)
    name = Tx(kTxtSelectionChk);
  else
    name = TVc2EipMapFrame::NameCell(id, row, d);
  return WithUnit(name, d);
}

// The type is a value of the connected drive, so views other than 0 show dashes.
void TVC2Frame_Eip_MapActive::ShowControlType() {
  // A type past the nine names shows the neutral text.
  Panel_type_control_dat->Caption = ViewIndex == 0 ? UnicodeString(DriveControlTypeName(ImageU16(kType))) : L"---";
}

// The flag passed on is true in view 0 whatever read says, so the live view does not wait for a
// completed read here.
void TVC2Frame_Eip_MapActive::ShowMap(bool read) {
  ShowLists();
  ShowCounts(read || ViewIndex == 0);
  ShowLengths(read || ViewIndex == 0);
}

void TVC2Frame_Eip_MapActive::LoadPage() {
  TMapObjectFrame::LoadPage();
  ShowInstances(ViewIndex == 0);
  ShowControlType();
}

void TVC2Frame_Eip_MapActive::TextsPage() {
  GroupBox_Map->Caption = Tx(kTxtTitle);
  ShowParamCaption(Field<uint16_t>(kType), Panel_type_control_str, Tx(kTxtControlType), nullptr, ViewIndex);
  ListTexts();
}

// Nothing is taken over unless the link is normal. The type is compared with the image first, so
// its caption is rewritten just on a change.
void TVC2Frame_Eip_MapActive::PageRefresh(const PageRefreshGate& gate) {
  if (!gate.linkNormal) return;
  TakeMap();
  uint16_t type = 0;
  if (ReadBackU16(kType, type) && type != ImageU16(kType)) {
    SetImageU16(kType, type);
    ShowControlType();
  }
  SyncInstances();
}

void TVC2Frame_Eip_MapActive::BuildCycle(PageRequestCycle& cycle) { cycle.List(g_type).List(g_instances).Object(g_map); }

PAGE_UNIT_CALLBACKS(Vc2frm_Eip_MapActive, g_unit)

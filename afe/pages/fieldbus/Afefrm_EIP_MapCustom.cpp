#include "afe/pages/fieldbus/Afefrm_EIP_MapCustom.h"

#include "afe/pages/fieldbus/AfeMapEditors.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"

namespace {

const LangText4 kTxtTitle = {{L"Mappatura custom", L"Custom map", L"Mappage personnalisé", L"自定义映射"}};
const LangText4 kTxtMapChange = {{L"Modifica Map", L"Map Change", L"Modifier Map", L"修改映射"}};

AfeWatchList g_instances{EipInstanceWatch(kMapSetList, kAfeEipMapPageLine),
                         EipInstanceWatch(kMapActList, kAfeEipMapPageLine)};
AfePageUnit g_unit{"Afefrm_EIP_MapCustom", MakePageFrame<TAfeFrame_EIP_MapCustom>, {&g_instances}};
// The view-0 assembly map, read back into the read-back copy.
AfeObjectRead g_map{AfeFields::kReferences_3536, kMapRecordBytes};

}  // namespace

TAfeFrame_EIP_MapCustom::TAfeFrame_EIP_MapCustom(TComponent* owner, uint8_t view)
    : TVc2EipMapFrame(owner, view, 460, kAfeEipMapPageLine) {
  BitBtn_map_set = new TBitBtn(this);
  BitBtn_map_set->Parent = Panel_tools;
  BitBtn_map_set->SetBounds(6, 4, 120, 28);
  BitBtn_map_set->OnClick = Bind(this, &TAfeFrame_EIP_MapCustom::BitBtn_map_setClick);
}

const uint8_t* TAfeFrame_EIP_MapCustom::Record() const { return Field<uint8_t>(AfeFields::kReferences_3536); }

void TAfeFrame_EIP_MapCustom::ShowMap() {
  ShowLists();
  ShowCounts(ViewIndex == 0);
  ShowLengths(true);
}

void TAfeFrame_EIP_MapCustom::LoadPage() {
  // Only a reply after this counts as the drive's map.
  if (ViewIndex == 0) g_map.Seed();
  ShowMap();
  ShowInstances(ViewIndex == 0);
}

void TAfeFrame_EIP_MapCustom::TextsPage() {
  GroupBox_Map->Caption = Tx(kTxtTitle);
  BitBtn_map_set->Caption = Tx(kTxtMapChange);
  ListTexts();
}

void TAfeFrame_EIP_MapCustom::StatePage(uint16_t rights) {
  ApplyEditRightsEdit(Field<uint16_t>(AfeFields::kReferencesNumber_3632), BitBtn_map_set, rights);
}

void TAfeFrame_EIP_MapCustom::PageRefresh(const PageRefreshGate& gate) {
  if (!gate.linkNormal) return;
  // The map is the drive's whoever commands it; after the editor's send
  // the drive's old map may still come back once: it is taken only from a
  // read accepted after the send.
  if (!Unit()->RefreshHeld() && g_map.DiffersFromImage()) {
    g_map.CopyToImage();
    ShowMap();
  }
  SyncInstances();
}

void TAfeFrame_EIP_MapCustom::BuildCycle(PageRequestCycle& cycle) { cycle.List(g_instances).Object(g_map); }

void TAfeFrame_EIP_MapCustom::BitBtn_map_setClick(TObject*) {
  const uint8_t view = _VxCm.CurrentViewIndex == 1 ? 1 : 0;
  ShowTelegramMapEditor(AfeEipMapEditorSetup(view));
  ShowMap();
}

AFE_PAGE_CALLBACKS(Afefrm_EIP_MapCustom, g_unit)

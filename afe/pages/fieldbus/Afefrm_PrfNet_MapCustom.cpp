/*
 * Shows the custom Profinet telegram and opens its editor. The drive's map arrives in g_map, a
 * copy apart from the image; PageRefresh moves it into the image and redraws only when the two
 * differ. LoadPage seeds that copy before the first display, and the button redraws the page after
 * the editor call.
 */
#include "afe/pages/fieldbus/Afefrm_PrfNet_MapCustom.h"

#include "afe/pages/fieldbus/AfeMapEditors.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"

namespace {

const LangText4 kTxtTitle = {{L"Mappatura custom", L"Custom map", L"Mappage personnalisé", L"自定义映射"}};
const LangText4 kTxtSet = {{L"Riferimenti", L"References", L"Références", L"参考值"}};
const LangText4 kTxtAct = {{L"Valori misurati", L"Actual value", L"Valeurs mesurées", L"实际值"}};
const LangText4 kTxtSetNumber = {
    {L"Numero riferimenti", L"References Number", L"Nombre de références", L"参考值数量"}};
const LangText4 kTxtActNumber = {
    {L"Numero valori misurati", L"Number actual value", L"Nombre de valeurs mesurées", L"实际值数量"}};
const LangText4 kTxtMapChange = {{L"Modifica Map", L"Map Change", L"Modifier Map", L"修改映射"}};

// Only the active telegram number is watched as a parameter; the map itself is read as one object
// through g_map.
AfeWatchList g_watch{AfeImg(AfeFields::kActiveTelegramNum)};
AfePageUnit g_unit{"Afefrm_PrfNet_MapCustom", MakePageFrame<TAfeFrame_PrfNet_MapCustom>, {&g_watch}};
// The view-0 custom telegram, read back into the read-back copy.
AfeObjectRead g_map{AfeFields::kReferences_3324, kMapRecordBytes};

}  // namespace

TAfeFrame_PrfNet_MapCustom::TAfeFrame_PrfNet_MapCustom(TComponent* owner, uint8_t view)
    : TAfePnMapFrame(owner, view, 460) {
  // The frame is passed as owner and frees the button, so nothing here deletes it.
  BitBtn_map_set = new TBitBtn(this);
  BitBtn_map_set->Parent = Panel_tools;
  BitBtn_map_set->SetBounds(6, 4, 120, 28);
  BitBtn_map_set->OnClick = Bind(this, &TAfeFrame_PrfNet_MapCustom::BitBtn_map_setClick);
}

const uint8_t* TAfeFrame_PrfNet_MapCustom::Record() const { return Field<uint8_t>(AfeFields::kReferences_3324); }

void TAfeFrame_PrfNet_MapCustom::LoadPage() {
  // Only a reply after this counts as the drive's map.
  if (ViewIndex == 0) g_map.Seed();
  ShowLists();
  ShowCounts(ViewIndex == 0);
}

void TAfeFrame_PrfNet_MapCustom::TextsPage() {
  TelegramTexts();
  GroupBox_Map->Caption = Tx(kTxtTitle);
  GroupBox_MapSet->Caption = Tx(kTxtSet);
  GroupBox_MapMis->Caption = Tx(kTxtAct);
  Panel_NumSet_str->Caption = Tx(kTxtSetNumber);
  Panel_NumMis_str->Caption = Tx(kTxtActNumber);
  BitBtn_map_set->Caption = Tx(kTxtMapChange);
  ShowLists();
}

void TAfeFrame_PrfNet_MapCustom::StatePage(uint16_t rights) {
  // The button follows the rights of the references-number field, which stands in for the whole
  // map.
  ApplyEditRightsEdit(Field<uint16_t>(AfeFields::kReferencesNumber_3420), BitBtn_map_set, rights);
}

void TAfeFrame_PrfNet_MapCustom::PageRefresh(const PageRefreshGate& gate) {
  // The map is the drive's whoever commands it; after the editor's send
  // the drive's old map may still come back once: it is taken only from a
  // read accepted after the send.
  if (!gate.linkNormal || Unit()->RefreshHeld() || !g_map.DiffersFromImage()) return;
  // The copy has to come before the redraw, or the page would go on showing the old map.
  g_map.CopyToImage();
  ShowLists();
  ShowCounts(true);
}

void TAfeFrame_PrfNet_MapCustom::BuildCycle(PageRequestCycle& cycle) { cycle.Object(g_map).List(g_watch); }

void TAfeFrame_PrfNet_MapCustom::BitBtn_map_setClick(TObject*) {
  // Every index other than 1 becomes 0, so the editor setup gets only 0 or 1.
  const uint8_t view = _VxCm.CurrentViewIndex == 1 ? 1 : 0;
  ShowTelegramMapEditor(AfePnMapEditorSetup(view));
  // Redraws whatever the editor's outcome, since no result is tested here.
  ShowLists();
  ShowCounts(ViewIndex == 0);
}

AFE_PAGE_CALLBACKS(Afefrm_PrfNet_MapCustom, g_unit)

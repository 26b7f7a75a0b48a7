#include "vc2/fieldbus/profi/Vc2frm_PrfNet_MapCustom.h"

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"
#include "vc2/pages/TelegramMapEditor.h"

namespace {

const LangText4 kTxtTitle = {{L"Mappatura custom", L"Custom map", L"Mappage personnalisé", L"自定义映射"}};
const LangText4 kTxtSet = {{L"Riferimenti", L"References", L"Références", L"参考值"}};
const LangText4 kTxtAct = {{L"Valori misurati", L"Actual value", L"Valeurs mesurées", L"实际值"}};
const LangText4 kTxtMapChange = {{L"Modifica Map", L"Map Change", L"Modifier Map", L"修改映射"}};

Vc2WatchList g_watch{PageImg(Vc2Fields::kActiveTelegramNum)};
PageUnit g_unit{"Vc2frm_PrfNet_MapCustom", MakePageFrame<TVC2Frame_PrfNet_MapCustom>, {&g_watch}};
// The view-0 custom telegram, read back into image 4.
Vc2ObjectRead g_map{Vc2Fields::kReferences_7772, kMapRecordBytes};

}  // namespace

TVC2Frame_PrfNet_MapCustom::TVC2Frame_PrfNet_MapCustom(TComponent* owner, uint8_t view)
    : TVc2TelegramMapFrame(owner, view, 460) {
  BitBtn_map_set = new TBitBtn(this);
  BitBtn_map_set->Parent = Panel_tools;
  BitBtn_map_set->SetBounds(6, 4, 120, 28);
  BitBtn_map_set->OnClick = Bind(this, &TVC2Frame_PrfNet_MapCustom::BitBtn_map_setClick);
  Panel_telegram_str = NewPlainPanel(this, Panel_tools, 140, 6, 400, 24);
  Panel_telegram_dat = NewTextPanel(this, Panel_telegram_str, 300, 0, 80, true);
  AddLiveDisplay(Panel_telegram_dat, PageImg(Vc2Fields::kActiveTelegramNum));
}

const uint8_t* TVC2Frame_PrfNet_MapCustom::Record() const { return Field<uint8_t>(Vc2Fields::kReferences_7772); }

void TVC2Frame_PrfNet_MapCustom::LoadPage() {
  // Only a reply after this counts as the drive's map.
  if (ViewIndex == 0) g_map.Seed();
  ShowLists();
  ShowCounts(ViewIndex == 0);
}

void TVC2Frame_PrfNet_MapCustom::TextsPage() {
  ShowParamLabel(Field<uint8_t>(Vc2Fields::kActiveTelegramNum), Panel_telegram_str, ViewIndex);
  GroupBox_Map->Caption = Tx(kTxtTitle);
  GroupBox_MapSet->Caption = Tx(kTxtSet);
  GroupBox_MapMis->Caption = Tx(kTxtAct);
  Panel_NumSet_str->Caption = Tx(DictNames(Vc2Fields::kReferencesNumber_7868));
  Panel_NumMis_str->Caption = Tx(DictNames(Vc2Fields::kNumberActualValue_7870));
  BitBtn_map_set->Caption = Tx(kTxtMapChange);
  ShowLists();
}

void TVC2Frame_PrfNet_MapCustom::StatePage(uint16_t rights) {
  ApplyEditRightsEdit(Field<uint8_t>(Vc2Fields::kReferencesNumber_7868), BitBtn_map_set, rights);
}

void TVC2Frame_PrfNet_MapCustom::PageRefresh(const PageRefreshGate& gate) {
  // Only the link matters: the map is read whoever commands the drive. After
  // the editor's send, the drive's old map may still come back once: it is
  // taken only from a read accepted after the send.
  if (!gate.linkNormal || Unit()->RefreshHeld() || !g_map.DiffersFromImage()) return;
  g_map.CopyToImage();
  ShowLists();
  ShowCounts(true);
}

void TVC2Frame_PrfNet_MapCustom::BuildCycle(PageRequestCycle& cycle) { cycle.Object(g_map).List(g_watch); }

void TVC2Frame_PrfNet_MapCustom::BitBtn_map_setClick(TObject*) {
  const uint8_t view = _VxCm.CurrentViewIndex == 1 ? 1 : 0;
  ShowTelegramMapEditor(Vc2CustomMapEditorSetup(view));
  ShowLists();
  ShowCounts(ViewIndex == 0);
}

PAGE_UNIT_CALLBACKS(Vc2frm_PrfNet_MapCustom, g_unit)

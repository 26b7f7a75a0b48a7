/*
 * Lays out four active filters, each with an enable box, a frequency and a gain. One index n runs
 * through the code: it picks the group, the bit in the shared settings word and the entries of
 * kFreq and kGain, so these must stay in the same order. The constructor makes the boxes and empty
 * field panels, CreateEditors fills the panels, and TextsPage writes the captions.
 */
#include "afe/pages/Afefrm_FiltriAttivi.h"

#include <string>

#include "core/forms/ParamDisplay.h"
#include "links/msg/MessageRequests.h"

namespace {

constexpr int kFrameWidth = 428;
constexpr int kRowWidth = kFrameWidth - 40;
constexpr int kRowHeight = 28;
constexpr int kFlagWidth = 52;
constexpr int kGroupHeight = 20 + 3 * kRowHeight + 8;

const LangText4 kTitle = {{L"Filtri attivi", L"Active filters", L"Filtres actifs", L"有源滤波器"}};
const LangText4 kFilter = {{L"Filtro attivo", L"Active filter", L"Filtre actif", L"有源滤波器"}};
const LangText4 kEnable = {{L"Abilita filtro", L"Enable filter", L"Activer le filtre", L"启用滤波器"}};

// Entry n belongs to filter n + 1 and must match the same entry of kGain.
const DictImageField kFreq[4] = {AfeFields::kFrequency1, AfeFields::kFrequency2, AfeFields::kFrequency3,
                                 AfeFields::kFrequency4};
const DictImageField kGain[4] = {AfeFields::kGain1, AfeFields::kGain2, AfeFields::kGain3, AfeFields::kGain4};

AfeWatchList g_watch{AfeImg(AfeFields::kSettingActiveFilters),
                     AfeImg(AfeFields::kFrequency1),
                     AfeImg(AfeFields::kGain1),
                     AfeImg(AfeFields::kFrequency2),
                     AfeImg(AfeFields::kGain2),
                     AfeImg(AfeFields::kFrequency3),
                     AfeImg(AfeFields::kGain3),
                     AfeImg(AfeFields::kFrequency4),
                     AfeImg(AfeFields::kGain4)};
AfePageUnit g_unit{"Afefrm_FiltriAttivi", MakePageFrame<TAfeFrame_FiltriAttivi>, {&g_watch}};

}  // namespace

TAfeFrame_FiltriAttivi::TAfeFrame_FiltriAttivi(TComponent* owner, uint8_t view)
    : TAfePageFrame(owner, view, kFrameWidth, 494) {
  GroupBox_FiltriAttivi = NewTitleGroup(Panel_frm, 16);
  for (unsigned n = 0; n < 4; ++n) {
    TGroupBox* g = NewTitleGroup(GroupBox_FiltriAttivi, 13, alNone);
    // A group is 112 high and the step is 116, so the tops are 24, 140, 256 and 372. The last
    // group ends at 484, inside the frame's height of 494.
    g->SetBounds(8, 24 + static_cast<int>(n) * (kGroupHeight + 4), kFrameWidth - 24, kGroupHeight);
    GroupBox_filtro_attivo[n] = g;
    Panel_Filtro[n] = NewCheckRow(g, 6, kRowWidth, kRowHeight, kFlagWidth, CheckBox_Filtro[n], Panel_Filtro_on_off[n],
                                  Panel_Filtro_flg[n]);
    Panel_Filtro[n]->Top = 20;
    // The loop index is the bit number: the third filter has n = 2 and so mask 0x0004 of the
    // settings word.
    auto* b =
        AddControl(std::make_unique<PageBitCheck>(this, CheckBox_Filtro[n], AfeFields::kSettingActiveFilters.offset, n,
                                                  Panel_Filtro_flg[n], nullptr, Panel_Filtro_on_off[n]));
    b->LinkUsable = &DrvLinkReady;
    // host is the address of the member, so the assignment fills the member itself, and comparing
    // addresses tells the row: frequency at 48, gain at 76.
    for (TFlowPanel** host : {&FlowPanel_Freq[n], &FlowPanel_Gain[n]}) {
      *host = NewFieldPanel(g, kRowHeight);
      (*host)->Align = alNone;
      (*host)->SetBounds(6, host == &FlowPanel_Freq[n] ? 20 + kRowHeight : 20 + 2 * kRowHeight, kRowWidth - 2,
                         kRowHeight);
    }
  }
}

void TAfeFrame_FiltriAttivi::CreateEditors() {
  for (unsigned n = 0; n < 4; ++n) {
    AddEditor<uint16_t>(FlowPanel_Freq[n], kFreq[n], 70);
    AddEditor<uint16_t>(FlowPanel_Gain[n], kGain[n], 70);
  }
}

void TAfeFrame_FiltriAttivi::TextsPage() {
  GroupBox_FiltriAttivi->Caption = Tx(kTitle);
  const void* field = Field<uint16_t>(AfeFields::kSettingActiveFilters);
  // The four boxes share one field for their caption, as their bits lie in the same word.
  for (unsigned n = 0; n < 4; ++n) {
    GroupBox_filtro_attivo[n]->Caption = std::wstring(Tx(kFilter)) + L" " + std::to_wstring(n + 1);
    ShowParamCaption(field, CheckBox_Filtro[n], Tx(kEnable), nullptr, ViewIndex);
  }
}

AFE_PAGE_CALLBACKS(Afefrm_FiltriAttivi, g_unit)

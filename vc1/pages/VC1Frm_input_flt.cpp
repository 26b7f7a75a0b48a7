#include "vc1/pages/VC1Frm_input_flt.h"

#include <string>

#include "pages/PageBlocks.h"

namespace {

constexpr Vc1ImageField kFilter[TVC1Frame_input_flt::kInputs] = {
    Vc1Fields::kFilterTimeInput0, Vc1Fields::kFilterTimeInput1, Vc1Fields::kFilterTimeInput2,
    Vc1Fields::kFilterTimeInput3, Vc1Fields::kFilterTimeInput4, Vc1Fields::kFilterTimeInput5};
constexpr int kRowHeight = 30;
constexpr int kFirstRowTop = 24;
constexpr int kWidth = 459;

const LangText4 kTitle = {
    {L"Filtro ingressi digitali", L"Filter digital inputs", L"Filtre entrées numériques", L"滤波器数字量输入"}};

Vc1WatchList g_watch{Vc1Img(kFilter[0]), Vc1Img(kFilter[1]), Vc1Img(kFilter[2]),
                     Vc1Img(kFilter[3]), Vc1Img(kFilter[4]), Vc1Img(kFilter[5])};
Vc1PageUnit g_unit{"VC1Frm_input_flt", MakePageFrame<TVC1Frame_input_flt>, {&g_watch}};

}  // namespace

TVC1Frame_input_flt::TVC1Frame_input_flt(TComponent* owner, uint8_t view)
    : TVC1PageFrame(owner, view, kWidth, kFirstRowTop + kInputs * kRowHeight + 15) {
  GroupBox_input_digitali = NewTitleGroup(Panel_frm, 19);
  for (int i = 0; i < kInputs; ++i) {
    TPanel* row = NewBlankPanel(this, GroupBox_input_digitali, alNone, kWidth - 24, kRowHeight);
    row->SetBounds(6, kFirstRowTop + i * kRowHeight, kWidth - 24, kRowHeight);
    Panel_In[i] = row;
    TPanel* label = NewBlankPanel(this, row, alLeft, 32, kRowHeight);
    label->Font->Name = L"Arial";
    label->Font->Height = -15;
    label->Font->Color = clBlue;
    label->Caption = L"I." + std::to_wstring(i);
    Panel_InLabel[i] = label;
    TFlowPanel* host = NewFieldPanel(row, kRowHeight, 13);
    host->Align = alClient;
    FlowPanel_input_flt_timer[i] = host;
  }
}

void TVC1Frame_input_flt::CreateEditors() {
  for (int i = 0; i < kInputs; ++i)
    MemoTimer[i] = AddEditor<uint16_t>(FlowPanel_input_flt_timer[i], kFilter[i], 1, 0, 60000, 70);
}

void TVC1Frame_input_flt::TextsPage() { GroupBox_input_digitali->Caption = Tx(kTitle); }

VC1_PAGE_CALLBACKS(VC1Frm_input_flt, g_unit)

/*
 * Edits the dead zone and filter cut-off frequency of three analog inputs, one group box per
 * input. The constructor builds the groups, CreateEditors binds a 16-bit editor to each field
 * panel, and LoadPage decides whether the third group is visible. The six fields form one watch
 * list that does not vary with the drive model.
 */
#include "vc2/pages/io/Vc2frm_input_analog.h"

#include "vc2/main/logic/Vc2Logic.h"

namespace {

const LangText4 kTitle = {{L"Input analogici", L"Analog inputs", L"Entrées analogiques", L"模拟输入"}};

Vc2WatchList g_watch{PageImg(Vc2Fields::kAnalog1DeadZone),  PageImg(Vc2Fields::kAnalog2DeadZone),
                     PageImg(Vc2Fields::kAnalog3DeadZone),  PageImg(Vc2Fields::kCutFrequencyADC1),
                     PageImg(Vc2Fields::kCutFrequencyADC2), PageImg(Vc2Fields::kCutFrequencyADC3)};

PageUnit g_unit{"Vc2frm_Input_Analog", MakePageFrame<TVC2Frame_Input_Analog>, {&g_watch}};

}  // namespace

TVC2Frame_Input_Analog::TVC2Frame_Input_Analog(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 462, 371, kVc2PageLine) {
  GroupBox_Input_Analog = NewTitleGroup(Panel_frm, 16);
  // These tables hold the addresses of the members, so the loop can assign them. The three must
  // keep the same input order, or a panel would land in the wrong group.
  TGroupBox** groups[3] = {&GroupBox_ADC1, &GroupBox_ADC2, &GroupBox_ADC3};
  TFlowPanel** dead[3] = {&FlowPanel_An1DeadZone, &FlowPanel_An2DeadZone, &FlowPanel_An3DeadZone};
  TFlowPanel** cut[3] = {&FlowPanel_CutFreqAdc1, &FlowPanel_CutFreqAdc2, &FlowPanel_CutFreqAdc3};
  for (int i = 0; i < 3; ++i) {
    TGroupBox* g = NewTitleGroup(GroupBox_Input_Analog, 15, alTop, 90);
    g->Font->Color = clGreen;
    g->Caption = L"ADC" + std::to_wstring(i + 1);
    *groups[i] = g;
    *dead[i] = NewFieldPanel(g, 30, 15);
    *cut[i] = NewFieldPanel(g, 30, 15);
  }
}

// Editors are made for the third input on all models, since its group is merely hidden and not
// left out.
void TVC2Frame_Input_Analog::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_An1DeadZone, Vc2Fields::kAnalog1DeadZone, 70);
  AddEditor<uint16_t>(FlowPanel_An2DeadZone, Vc2Fields::kAnalog2DeadZone, 70);
  AddEditor<uint16_t>(FlowPanel_An3DeadZone, Vc2Fields::kAnalog3DeadZone, 70);
  AddEditor<uint16_t>(FlowPanel_CutFreqAdc1, Vc2Fields::kCutFrequencyADC1, 70);
  AddEditor<uint16_t>(FlowPanel_CutFreqAdc2, Vc2Fields::kCutFrequencyADC2, 70);
  AddEditor<uint16_t>(FlowPanel_CutFreqAdc3, Vc2Fields::kCutFrequencyADC3, 70);
}

void TVC2Frame_Input_Analog::LoadPage() {
  // The third input exists on the larger drives only; its fields are still
  // polled and refreshed.
  const unsigned model = Vc2DriveModel();
  GroupBox_ADC3->Visible = model == 2 || model == 3;
}

// The ADC captions are the same in all languages; the title alone is translated.
void TVC2Frame_Input_Analog::TextsPage() {
  GroupBox_Input_Analog->Caption = Tx(kTitle);
  GroupBox_ADC1->Caption = L"ADC1";
  GroupBox_ADC2->Caption = L"ADC2";
  GroupBox_ADC3->Caption = L"ADC3";
}

PAGE_UNIT_CALLBACKS(Vc2frm_Input_Analog, g_unit)

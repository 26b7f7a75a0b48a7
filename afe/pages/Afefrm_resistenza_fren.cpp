#include "afe/pages/Afefrm_resistenza_fren.h"

#include "core/forms/ParamDisplay.h"

namespace {

const LangText4 kTitle = {{L"Resistenza frenatura", L"Braking resistor", L"Résistance de freinage", L"制动电阻"}};
const LangText4 kNominalPower = {{L"Potenza nominale", L"Nominal power", L"Puissance nominale", L"额定功率"}};
const LangText4 kOverloadTime = {{L"Tempo sovraccarico", L"Overload time", L"Temps de surcharge", L"过载时间"}};

AfeWatchList g_watch{AfeImg(AfeFields::kBrakingResistor), AfeImg(AfeFields::kRatedPowerOfBrakingResistor),
                     AfeImg(AfeFields::kBrakingResistorOverloadTime)};
AfePageUnit g_unit{"Afefrm_resistenza_fren", MakePageFrame<TAfeFrame_resistenza_fren>, {&g_watch}};

}  // namespace

TAfeFrame_resistenza_fren::TAfeFrame_resistenza_fren(TComponent* owner, uint8_t view)
    : TAfePageFrame(owner, view, 392, 321) {
  SetBounds(0, 0, 393, 324);
  GroupBox_resistenza_fren = NewTitleGroup(Panel_frm, 16);
  FlowPanel_time_overload = NewFieldPanel(GroupBox_resistenza_fren, 36, 15);
  FlowPanel_power_nom = NewFieldPanel(GroupBox_resistenza_fren, 36, 15);
  FlowPanel_resistenza = NewFieldPanel(GroupBox_resistenza_fren, 36, 15);
}

void TAfeFrame_resistenza_fren::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_resistenza, AfeFields::kBrakingResistor, 60);
  AddEditor<uint16_t>(FlowPanel_power_nom, AfeFields::kRatedPowerOfBrakingResistor, 60);
  AddEditor<uint16_t>(FlowPanel_time_overload, AfeFields::kBrakingResistorOverloadTime, 60);
}

void TAfeFrame_resistenza_fren::TextsPage() { GroupBox_resistenza_fren->Caption = Tx(kTitle); }

// The two lower rows show the page's short texts behind the bus address.
void TAfeFrame_resistenza_fren::AfterTexts() {
  ShowParamCaption(Field<uint16_t>(AfeFields::kRatedPowerOfBrakingResistor), FlowPanel_power_nom, Tx(kNominalPower),
                   L"W", ViewIndex);
  ShowParamCaption(Field<uint16_t>(AfeFields::kBrakingResistorOverloadTime), FlowPanel_time_overload, Tx(kOverloadTime),
                   L"s", ViewIndex);
}

AFE_PAGE_CALLBACKS(Afefrm_resistenza_fren, g_unit)

#include "afe/pages/Afefrm_resistenza_fren.h"

#include "core/forms/ParamDisplay.h"

namespace {

const LangText4 kNominalPower = {{L"Potenza nominale", L"Nominal power", L"Puissance nominale", L"额定功率"}};
const LangText4 kOverloadTime = {{L"Tempo sovraccarico", L"Overload time", L"Temps de surcharge", L"过载时间"}};

// The rows as VC2 has them (the overload time at the top); the editors
// from the resistance down.
const FieldRowEditor kEditors[] = {
    DictFieldRow(2, AfeFields::kBrakingResistor, 60),
    DictFieldRow(1, AfeFields::kRatedPowerOfBrakingResistor, 60),
    DictFieldRow(0, AfeFields::kBrakingResistorOverloadTime, 60),
};
// Wide enough for the French resistance caption behind its bus address.
constexpr int kWidth = 424;
const FieldRowsLine kPage = {kWidth, 321, 36, 15, kBrakingResistorTitle, 3, kEditors};

PageWatchList g_watch{kAfePageLine, FieldRowsWatch(kEditors)};
AfePageUnit g_unit{"Afefrm_resistenza_fren", MakePageFrame<TAfeFrame_resistenza_fren>, {&g_watch}};

}  // namespace

TAfeFrame_resistenza_fren::TAfeFrame_resistenza_fren(TComponent* owner, uint8_t view)
    : TBrakingResistorFrame(owner, view, kAfePageLine, kPage, {.resistance = 2, .power = 1, .overloadTime = 0}) {
  SetBounds(0, 0, kWidth + 1, 324);
}

// The two lower rows show the page's short texts behind the bus address.
void TAfeFrame_resistenza_fren::AfterTexts() {
  ShowParamCaption(Field<uint16_t>(AfeFields::kRatedPowerOfBrakingResistor), FlowPanel_power_nom, Tx(kNominalPower),
                   L"W", ViewIndex);
  ShowParamCaption(Field<uint16_t>(AfeFields::kBrakingResistorOverloadTime), FlowPanel_time_overload, Tx(kOverloadTime),
                   L"s", ViewIndex);
}

AFE_PAGE_CALLBACKS(Afefrm_resistenza_fren, g_unit)

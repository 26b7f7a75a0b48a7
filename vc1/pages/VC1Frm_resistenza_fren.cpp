#include "vc1/pages/VC1Frm_resistenza_fren.h"

namespace {

const LangText4 kTitle = {{L"Resistenza frenatura", L"Braking resistor", L"Résistance de freinage", L"制动电阻"}};

Vc1WatchList g_watch{Vc1Img(Vc1Fields::kBrakingResistor), Vc1Img(Vc1Fields::kBrakingNominalPower),
                     Vc1Img(Vc1Fields::kBrakingOverloadTime)};
Vc1PageUnit g_unit{"VC1Frm_resistenza_fren", MakePageFrame<TVC1Frame_resistenza_fren>, {&g_watch}};

}  // namespace

TVC1Frame_resistenza_fren::TVC1Frame_resistenza_fren(TComponent* owner, uint8_t view)
    : TVC1PageFrame(owner, view, 400, 200) {
  GroupBox_resistenza_fren = NewTitleGroup(Panel_frm, 16);
  // Top-aligned in creation order.
  FlowPanel_resistenza = NewFieldPanel(GroupBox_resistenza_fren, 34, 15);
  FlowPanel_power_nom = NewFieldPanel(GroupBox_resistenza_fren, 34, 15);
  FlowPanel_time_overload = NewFieldPanel(GroupBox_resistenza_fren, 34, 15);
}

void TVC1Frame_resistenza_fren::CreateEditors() {
  MemoResistance = AddEditor<uint16_t>(FlowPanel_resistenza, Vc1Fields::kBrakingResistor, 0, 10, 10000, 60);
  MemoPower = AddEditor<uint16_t>(FlowPanel_power_nom, Vc1Fields::kBrakingNominalPower, 0, 30, 10000, 60);
  MemoOverloadTime = AddEditor<uint16_t>(FlowPanel_time_overload, Vc1Fields::kBrakingOverloadTime, 0, 1, 255, 60);
}

void TVC1Frame_resistenza_fren::TextsPage() { GroupBox_resistenza_fren->Caption = Tx(kTitle); }

VC1_PAGE_CALLBACKS(VC1Frm_resistenza_fren, g_unit)

#include "vc1/pages/VC1Frm_fan_ctrl.h"

namespace {

const LangText4 kTitle = {{L"Ventola radiatore", L"Radiator fan", L"Ventilateur du radiateur", L"散热器风扇"}};

Vc1PageUnit g_unit{"VC1Frm_fan_ctrl", MakePageFrame<TVC1Frame_fan_ctrl>};

}  // namespace

TVC1Frame_fan_ctrl::TVC1Frame_fan_ctrl(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 392, 160) {
  GroupBox_fan_ctrl = NewTitleGroup(Panel_frm, 16);
  // Top-aligned in creation order: the threshold above the hysteresis.
  FlowPanel_fan_temp_max = NewFieldPanel(GroupBox_fan_ctrl, 36, 15);
  FlowPanel_fan_temp_ist = NewFieldPanel(GroupBox_fan_ctrl, 36, 15);
}

void TVC1Frame_fan_ctrl::CreateEditors() {
  MemoTempMax = AddEditor<uint16_t>(FlowPanel_fan_temp_max, Vc1Fields::kFanTempMax, 1, 0, 2000, 60);
  MemoTempIst = AddEditor<uint16_t>(FlowPanel_fan_temp_ist, Vc1Fields::kFanTempHysteresis, 1, 10, 2000, 60);
}

void TVC1Frame_fan_ctrl::TextsPage() { GroupBox_fan_ctrl->Caption = Tx(kTitle); }

VC1_PAGE_CALLBACKS(VC1Frm_fan_ctrl, g_unit)

/*
 * Lays out two temperature fields under one title and leaves the rest of the page's work to the
 * shared frame.
 */
#include "vc2/pages/Vc2frm_fan_ctrl.h"

namespace {

const LangText4 kTitle = {{L"Ventola radiatore", L"Radiator fan", L"Ventilateur du radiateur", L"散热风扇"}};

// No watch list follows the factory, so this unit names no fields to poll.
PageUnit g_unit{"Vc2frm_fan_ctrl", MakePageFrame<TVC2Frame_fan_ctrl>};

}  // namespace

TVC2Frame_fan_ctrl::TVC2Frame_fan_ctrl(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 427, 321, kVc2PageLine) {
  GroupBox_fan_ctrl = NewTitleGroup(Panel_frm, 16);
  // Top-aligned in creation order: the maximum above the hysteresis.
  FlowPanel_fan_temp_max = NewFieldPanel(GroupBox_fan_ctrl, 30);
  FlowPanel_fan_temp_ist = NewFieldPanel(GroupBox_fan_ctrl, 30);
}

void TVC2Frame_fan_ctrl::CreateEditors() {
  MemoTempMax = AddEditor<uint16_t>(FlowPanel_fan_temp_max, Vc2Fields::kTemperatureEnablesFan, 60);
  MemoTempIst = AddEditor<uint16_t>(FlowPanel_fan_temp_ist, Vc2Fields::kTemperatureFanHysteresis, 60);
}

// Only the group's title is set here, not the captions of the two fields.
void TVC2Frame_fan_ctrl::TextsPage() { GroupBox_fan_ctrl->Caption = Tx(kTitle); }

PAGE_UNIT_CALLBACKS(Vc2frm_fan_ctrl, g_unit)

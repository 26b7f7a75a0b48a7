/*
 * Describes a settings page as a table of two record-bound rows plus one line of geometry and
 * titles, and passes it to the shared TFanCtrlFrame, to which the derived frame adds no behaviour.
 */
#include "vc2/pages/service/Vc2frm_fan_ctrl.h"

namespace {

const FieldRowEditor kEditors[] = {
    DictFieldRow(0, Vc2Fields::kTemperatureEnablesFan, 60),
    DictFieldRow(1, Vc2Fields::kTemperatureFanHysteresis, 60),
};
const FieldRowsLine kPage = {427, 321, 30, 13,
                             {{L"Ventola radiatore", L"Radiator fan", L"Ventilateur du radiateur", L"散热风扇"}},
                             2, kEditors};

PageUnit g_unit{"Vc2frm_fan_ctrl", MakePageFrame<TVC2Frame_fan_ctrl>};

}  // namespace

TVC2Frame_fan_ctrl::TVC2Frame_fan_ctrl(TComponent* owner, uint8_t view)
    : TFanCtrlFrame(owner, view, kVc2PageLine, kPage) {}

PAGE_UNIT_CALLBACKS(Vc2frm_fan_ctrl, g_unit)

/*
 * Describes the radiator fan page as data: one row for each of two temperature fields goes into
 * kPage, from which the shared fan frame makes the page, and the unit is built without a watch
 * list.
 */
#include "vc1/pages/VC1Frm_fan_ctrl.h"

namespace {

const FieldRowEditor kEditors[] = {
    PageLimitsRow(0, Vc1Fields::kFanTempMax.offset, 1, 0, 2000, 60),
    PageLimitsRow(1, Vc1Fields::kFanTempHysteresis.offset, 1, 10, 2000, 60),
};
const FieldRowsLine kPage = {392, 160, 36, 15,
                             {{L"Ventola radiatore", L"Radiator fan", L"Ventilateur du radiateur", L"散热器风扇"}},
                             2, kEditors};

Vc1PageUnit g_unit{"VC1Frm_fan_ctrl", MakePageFrame<TVC1Frame_fan_ctrl>};

}  // namespace

TVC1Frame_fan_ctrl::TVC1Frame_fan_ctrl(TComponent* owner, uint8_t view)
    : TFanCtrlFrame(owner, view, kVc1PageLine, kPage) {}

VC1_PAGE_CALLBACKS(VC1Frm_fan_ctrl, g_unit)

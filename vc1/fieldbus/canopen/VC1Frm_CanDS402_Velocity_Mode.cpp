/*
 * Lays out the velocity mode page: two tabs of editable drive parameters and two read-only rows
 * beneath them. The constructor gives the base frame one watch list per tab and then creates the
 * panels; CreateEditors binds an editor to each field panel, so the panels have to exist first.
 * TextsPage fills in the captions for the current language. Choosing the list to poll is left to
 * TVC1VelocityFrame.
 */
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Velocity_Mode.h"

#include "core/Utx.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FieldPanelRows.h"

#include "core/texts/DriveControlTexts.h"
#include "pages/TreeCaptionTexts.h"

namespace {

namespace F = Vc1Fields;

const LangText4 kTitle = {{L"Velocity Mode", L"Velocity Mode", L"Velocity Mode", L"速度模式"}};
const LangText4 kTabVelocity = drivetext::kVelocity;
const LangText4 kTabSetting = treetext::kSetting;

// Velocity demand and control effort are in both lists because their rows stay visible under
// either tab while only the shown tab's list is polled. Dropped from one list, they would no
// longer be requested by this page while that tab is open.
Vc1WatchList g_tab0{Vc1Img(F::kVlTargetVelocity),         Vc1Img(F::kVlAccelerationDeltaSpeed),
                    Vc1Img(F::kVlAccelerationDeltaTime),  Vc1Img(F::kVlDecelerationDeltaSpeed),
                    Vc1Img(F::kVlDecelerationDeltaTime),  Vc1Img(F::kVlVelocityDemand),
                    Vc1Img(F::kVlControlEffort)};
Vc1WatchList g_tab1{Vc1Img(F::kVlVelocityMinAmount),       Vc1Img(F::kVlVelocityMaxAmount),
                    Vc1Img(F::kDimensionFactorNumerator),  Vc1Img(F::kDimensionFactorDenominator),
                    Vc1Img(F::kVlVelocityDemand),          Vc1Img(F::kVlControlEffort)};
Vc1PageUnit g_unit{"VC1Frm_CanDS402_Velocity_Mode", MakePageFrame<TVC1Frame_CanDS402_Velocity_Mode>,
                   {&g_tab0, &g_tab1}};

}  // namespace

TVC1Frame_CanDS402_Velocity_Mode::TVC1Frame_CanDS402_Velocity_Mode(TComponent* owner, uint8_t view)
    : TVC1VelocityFrame(owner, view, 460, 330, {&g_tab0, &g_tab1}) {
  // The base makes one sheet per list, in list order, so g_tab0 has to hold the fields of the
  // first tab and g_tab1 those of the second.
  TabSheet_vel_mode_dat = Tabs[0];
  TabSheet_vel_mode_set = Tabs[1];
  Panel_vel_mode_control_effort_str =
      NewValueRow(GroupBox_DS402_Profile_Vel, F::kVlControlEffort, Panel_vel_mode_control_effort_dat);
  Panel_vel_mode_control_effort_str->Align = alBottom;
  Panel_vel_mode_velocity_demand_str =
      NewValueRow(GroupBox_DS402_Profile_Vel, F::kVlVelocityDemand, Panel_vel_mode_velocity_demand_dat);
  Panel_vel_mode_velocity_demand_str->Align = alBottom;
  NewFieldPanels(*this, TabSheet_vel_mode_dat, 32,
                 {&FlowPanel_vel_mode_target_velocity, &FlowPanel_vel_mode_Acc_delta_speed,
                  &FlowPanel_vel_mode_Acc_delta_time, &FlowPanel_vel_mode_Dec_delta_speed,
                  &FlowPanel_vel_mode_Dec_delta_time});
  NewFieldPanels(*this, TabSheet_vel_mode_set, 32,
                 {&FlowPanel_vel_mode_Amount_max, &FlowPanel_vel_mode_Amount_min, &FlowPanel_vl_dimension_factor_num,
                  &FlowPanel_vl_dimension_factor_den});
}

void TVC1Frame_CanDS402_Velocity_Mode::CreateEditors() {
  MemoTargetVelocity =
      AddEditor<int16_t>(FlowPanel_vel_mode_target_velocity, F::kVlTargetVelocity, 0, -32768, 32767, 0);
  // A delta speed starts at 1, whereas the delta time that goes with it may be 0.
  AddEditor<uint32_t>(FlowPanel_vel_mode_Acc_delta_speed, F::kVlAccelerationDeltaSpeed, 0, 1, 4294967295.0, 120);
  AddEditor<uint16_t>(FlowPanel_vel_mode_Acc_delta_time, F::kVlAccelerationDeltaTime, 0, 0, 65535, 120);
  AddEditor<uint32_t>(FlowPanel_vel_mode_Dec_delta_speed, F::kVlDecelerationDeltaSpeed, 0, 1, 4294967295.0, 120);
  AddEditor<uint16_t>(FlowPanel_vel_mode_Dec_delta_time, F::kVlDecelerationDeltaTime, 0, 0, 65535, 120);
  // Both amount limits are unsigned 32-bit fields, yet their editors stop at 2147483647, the
  // largest signed 32-bit value.
  AddEditor<uint32_t>(FlowPanel_vel_mode_Amount_max, F::kVlVelocityMaxAmount, 0, 0, 2147483647.0, 120);
  AddEditor<uint32_t>(FlowPanel_vel_mode_Amount_min, F::kVlVelocityMinAmount, 0, 0, 2147483647.0, 120);
  // A factor of 0 would divide by zero in the drive: refused.
  MemoFactorNumerator = AddEditor<int32_t>(FlowPanel_vl_dimension_factor_num, F::kDimensionFactorNumerator, 0,
                                           -2147483647.0, 2147483647.0, 120);
  // The range runs from -2147483647 to 2147483647 and so includes 0; the limits alone cannot keep
  // 0 out, hence the separate flag.
  MemoFactorNumerator->ZeroRefused = 1;
  MemoFactorDenominator = AddEditor<int32_t>(FlowPanel_vl_dimension_factor_den, F::kDimensionFactorDenominator, 0,
                                             -2147483647.0, 2147483647.0, 120);
  MemoFactorDenominator->ZeroRefused = 1;
}

void TVC1Frame_CanDS402_Velocity_Mode::TextsPage() {
  GroupBox_DS402_Profile_Vel->Caption = Tx(kTitle);
  TabSheet_vel_mode_dat->Caption = Tx(kTabVelocity);
  TabSheet_vel_mode_set->Caption = Tx(kTabSetting);
  // The two rows show image 0 whatever the view, so their labels are looked up at the same
  // addresses and not in the view's own image.
  uint8_t* live = OwnLine().image(0);
  ShowParamLabel(live + F::kVlVelocityDemand.offset, Panel_vel_mode_velocity_demand_str, ViewIndex);
  ShowParamLabel(live + F::kVlControlEffort.offset, Panel_vel_mode_control_effort_str, ViewIndex);
}

VC1_PAGE_CALLBACKS(VC1Frm_CanDS402_Velocity_Mode, g_unit)

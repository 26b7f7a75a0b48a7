/*
 * Fills a three-tab velocity page whose tab handling comes from TVC1VelocityFrame. The constructor
 * hands the base one watch list for each tab, then places panels on the tabs it gets back;
 * CreateEditors puts editors into those panels and adds the check box for bit 0 of the supervision
 * word. TextsPage sets captions and parameter labels. Load and refresh are not overridden here, so
 * the value rows depend on the base class for their updates. A field shown on a tab has to be in
 * that tab's list.
 */
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Profile_Vel.h"

#include <memory>

#include "core/Utx.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FieldPanelRows.h"

#include "core/texts/DriveControlTexts.h"
#include "pages/Cia402Texts.h"
#include "pages/TreeCaptionTexts.h"

namespace {

namespace F = Vc1Fields;

const LangText4 kTitle = treetext::kProfileVelocity;
const LangText4 kSpeedReference = {{L"Impostazione segnale riferimento velocità", L"Setting speed reference signal",
                                    L"Réglage du signal de consigne de vitesse", L"速度参考信号设置"}};
const LangText4 kZeroSpeed = {{L"Impostazione segnale velocità zero", L"Zero speed setting signal",
                               L"Réglage du signal de vitesse nulle", L"零速信号设置"}};
const LangText4 kVelocityError = cia402text::kVelocityErrorSetting;
const LangText4 kEnableError = {
    {L"Abilita errore velocità", L"Enable error speed", L"Activer erreur de vitesse", L"使能速度误差"}};
const LangText4 kTabVelocity = drivetext::kVelocity;
const LangText4 kTabSetting = treetext::kSetting;
const LangText4 kTabData = cia402text::kData;

// 2316 and 2320 travel unconverted (vc1/model/Vc1CanOpen.cpp): the page
// takes them in the image's host order like every other field.
Vc1WatchList g_tab0{Vc1Img(F::kTargetVelocity), Vc1Img(F::kProfileAcceleration), Vc1Img(F::kProfileDeceleration),
                    Vc1Img(F::kVelocityActualValue)};
// The settings tab needs the supervision word as well as the windows, thresholds and times,
// because the check box follows the drive through it.
Vc1WatchList g_tab1{Vc1Img(F::kVelocityWindow_2088), Vc1Img(F::kVelocityWindowTime), Vc1Img(F::kVelocityThreshold),
                    Vc1Img(F::kVelocityThresholdTime),   Vc1Img(F::kManufacturerObject), Vc1Img(F::kVelocityError),
                    Vc1Img(F::kVelocityErrorTime),       Vc1Img(F::kVelocityActualValue)};
Vc1WatchList g_tab2{Vc1Img(F::kVelocitySensorActualValue), Vc1Img(F::kVelocityDemandValue),
                    Vc1Img(F::kVelocityActualValue)};
// The unit and the frame's constructor are given the same three lists in the same order; a list
// added or moved in one place has to be changed in the other.
Vc1PageUnit g_unit{"VC1Frm_CanDS402_Profile_Vel", MakePageFrame<TVC1Frame_CanDS402_Profile_Vel>,
                   {&g_tab0, &g_tab1, &g_tab2}};

}  // namespace

TVC1Frame_CanDS402_Profile_Vel::TVC1Frame_CanDS402_Profile_Vel(TComponent* owner, uint8_t view)
    : TVC1VelocityFrame(owner, view, 460, 430, {&g_tab0, &g_tab1, &g_tab2}) {
  // The named members are only aliases of the base class's tabs. Their indices follow the order of
  // the lists above, so index 1, the settings tab, goes with g_tab1.
  TabSheet_prf_vel_dat = Tabs[0];
  TabSheet_prf_vel_set = Tabs[1];
  TabSheet_prf_vel_view = Tabs[2];
  // Made on the group box and not on a tab, then aligned to the bottom, so the measured velocity
  // stays visible whichever tab is shown.
  Panel_vel_velocity_actual_value_str =
      NewValueRow(GroupBox_DS402_Profile_Vel, F::kVelocityActualValue, Panel_vel_velocity_actual_value_dat);
  Panel_vel_velocity_actual_value_str->Align = alBottom;
  NewFieldPanels(*this, TabSheet_prf_vel_dat, 32,
                 {&FlowPanel_prf_vel_rif_speed, &FlowPanel_prf_vel_accel, &FlowPanel_prf_vel_decel});
  // This group holds a check row besides its two field rows, hence a height of 120 against 90 for
  // the two groups below it.
  GroupBox_vel_error_setting = NewTitleGroup(TabSheet_prf_vel_set, 13, alTop, 120);
  Panel27 = NewCheckRow(GroupBox_vel_error_setting, 2, 420, 30, 56, CheckBox_enable_error_vel,
                        Panel_enable_error_vel_on_off, Panel_varflg);
  Panel27->Align = alTop;
  // The panels must be made here, since CreateEditors later uses these pointers as the places for
  // its editors.
  NewFieldPanels(*this, GroupBox_vel_error_setting, 30, {&FlowPanel_vel_fault_win, &FlowPanel_vel_fault_time});
  GroupBox_setting_signal_vel_rif = NewTitleGroup(TabSheet_prf_vel_set, 13, alTop, 90);
  NewFieldPanels(*this, GroupBox_setting_signal_vel_rif, 30,
                 {&FlowPanel_prf_vel_velocity_window, &FlowPanel_prf_vel_velocity_window_time});
  GroupBox_setting_signal_vel_zero = NewTitleGroup(TabSheet_prf_vel_set, 13, alTop, 90);
  NewFieldPanels(*this, GroupBox_setting_signal_vel_zero, 30,
                 {&FlowPanel_prf_vel_velocity_threshold, &FlowPanel_prf_vel_velocity_threshold_time});
  Panel_vel_velocity_sensor_actual_value_str =
      NewValueRow(TabSheet_prf_vel_view, F::kVelocitySensorActualValue, Panel_vel_velocity_sensor_actual_value_dat);
  Panel_vel_velocity_demand_value_str =
      NewValueRow(TabSheet_prf_vel_view, F::kVelocityDemandValue, Panel_vel_velocity_demand_value_dat);
}

void TVC1Frame_CanDS402_Profile_Vel::CreateEditors() {
  // Reverse speeds are allowed, and the range is symmetric: -2147483648 is left out although the
  // type could hold it.
  MemoTargetVelocity =
      AddEditor<int32_t>(FlowPanel_prf_vel_rif_speed, F::kTargetVelocity, 0, -2147483647.0, 2147483647.0, 120);
  // Acceleration and deceleration are the same fields as on the positioner page and have the same
  // range of 1 to 4294967295 there; a change of bounds belongs in both.
  MemoAcceleration = AddEditor<uint32_t>(FlowPanel_prf_vel_accel, F::kProfileAcceleration, 0, 1, 4294967295.0, 0);
  AddEditor<uint32_t>(FlowPanel_prf_vel_decel, F::kProfileDeceleration, 0, 1, 4294967295.0, 0);
  AddEditor<uint16_t>(FlowPanel_prf_vel_velocity_window, F::kVelocityWindow_2088, 0, 0, 65535, 0);
  // Zero is a valid time here and for the threshold, with 20000 as the upper bound of both.
  AddEditor<uint16_t>(FlowPanel_prf_vel_velocity_window_time, F::kVelocityWindowTime, 0, 0, 20000, 0);
  AddEditor<uint16_t>(FlowPanel_prf_vel_velocity_threshold, F::kVelocityThreshold, 0, 0, 65535, 0);
  AddEditor<uint16_t>(FlowPanel_prf_vel_velocity_threshold_time, F::kVelocityThresholdTime, 0, 0, 20000, 0);
  // The field is unsigned, yet the upper bound is the largest signed 32-bit value.
  MemoVelocityError = AddEditor<uint32_t>(FlowPanel_vel_fault_win, F::kVelocityError, 0, 0, 2147483647.0, 0);
  // Unlike the window and threshold times, this one starts at 1, so the supervision cannot be
  // given a time of zero.
  MemoVelocityErrorTime = AddEditor<uint16_t>(FlowPanel_vel_fault_time, F::kVelocityErrorTime, 0, 1, 60000, 0);
  // Bit 0 enables the supervision; the drive's word is followed whole.
  PageFlagBit::Config c;
  // The word is two bytes, which makes four hex digits. A value of 0x0005 has bit 0 set and checks
  // the box; 0x0004 leaves it clear.
  c.offset = F::kManufacturerObject.offset;
  c.size = 2;
  c.bit = 0;
  c.hexDigits = 4;
  // The null argument is the place of a combo, which the positioner page uses for its rounding
  // flag; here the bit is worked by a check box instead.
  VelocityErrorEnable = AddControl(std::make_unique<PageFlagBit>(this, c, nullptr, CheckBox_enable_error_vel,
                                                                Panel_enable_error_vel_on_off, Panel_varflg));
}

void TVC1Frame_CanDS402_Profile_Vel::TextsPage() {
  GroupBox_DS402_Profile_Vel->Caption = Tx(kTitle);
  GroupBox_setting_signal_vel_rif->Caption = Tx(kSpeedReference);
  GroupBox_setting_signal_vel_zero->Caption = Tx(kZeroSpeed);
  GroupBox_vel_error_setting->Caption = Tx(kVelocityError);
  TabSheet_prf_vel_dat->Caption = Tx(kTabVelocity);
  TabSheet_prf_vel_set->Caption = Tx(kTabSetting);
  TabSheet_prf_vel_view->Caption = Tx(kTabData);
  ShowParamCaption(Image() + F::kManufacturerObject.offset, CheckBox_enable_error_vel, Tx(kEnableError), nullptr,
                   ViewIndex);
  // The measured values are labelled through image 0, while the check box above takes its address
  // from the frame's own image.
  uint8_t* live = OwnLine().image(0);
  ShowParamLabel(live + F::kVelocitySensorActualValue.offset, Panel_vel_velocity_sensor_actual_value_str, ViewIndex);
  ShowParamLabel(live + F::kVelocityDemandValue.offset, Panel_vel_velocity_demand_value_str, ViewIndex);
  ShowParamLabel(live + F::kVelocityActualValue.offset, Panel_vel_velocity_actual_value_str, ViewIndex);
}

VC1_PAGE_CALLBACKS(VC1Frm_CanDS402_Profile_Vel, g_unit)

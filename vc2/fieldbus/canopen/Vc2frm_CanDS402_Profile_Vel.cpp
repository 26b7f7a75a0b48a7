/*
 * Runs a page with three tabs and two value rows below them, for the drive's profile velocity
 * data. The constructor builds the empty panels and the live displays, CreateEditors then fills
 * the panels with editors, and TextsPage captions them. The tab handlers address the editors by
 * position, so their order of creation and the start index stored in settingEditors_ belong
 * together. The watch lists are shared at file level, and BuildCycle hands on the one that belongs
 * to the tab in front.
 */
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Profile_Vel.h"

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FieldPanelRows.h"

#include "pages/Cia402Texts.h"
#include "pages/TreeCaptionTexts.h"

namespace {

using namespace Vc2Fields;

const LangText4 kTxtTitle = treetext::kProfileVelocity;
const LangText4 kTxtDataTab = cia402text::kData;
// The four texts stand in the order Italian, English, French, Chinese; a new entry has to keep it,
// since a swapped pair would show the wrong language.
const LangText4 kTxtRefSignal = {{L"Impostazione segnale riferimento velocità", L"Setting speed reference signal",
                                  L"Réglage signal consigne de vitesse", L"速度参考信号设置"}};
const LangText4 kTxtZeroSignal = {{L"Impostazione segnale velocità zero", L"Zero speed setting signal",
                                   L"Réglage signal vitesse nulle", L"零速信号设置"}};
const LangText4 kTxtErrorSetting = cia402text::kVelocityErrorSetting;
const LangText4 kTxtEnableError = {{L"Abilita errore velocità", L"Enable error speed", L"Activer erreur vitesse",
                                    L"使能速度误差"}};

// One list per tab: "Velocity", "Setting", "Data".
Vc2WatchList g_velocity{PageImg(kCanOpenSettingFlags1), PageImg(kTargetVelocityPv), PageImg(kAcceleration_1736),
                        PageImg(kDeceleration_1740),    PageImg(kMaxLimitPos),      PageImg(kMinLimitPos),
                        PageImg(kHomeOffset),           PageLive(kVelocityActualValue_Live1056),
                        PageLive(kMeasPosition)};
// Actual velocity and position appear in each of the three lists because their rows lie below the
// tabs and stay visible whichever tab is in front, while BuildCycle adds a single list. Left out
// of one list, they would no longer be read through it while its tab is active.
Vc2WatchList g_setting{PageImg(kVelocityWindow_7130),  PageImg(kVelWindowTime_7132),   PageImg(kVelocityThreshold_7134),
                       PageImg(kVelThresholdTime_7136), PageImg(kCanOpenSettingFlags1), PageImg(kVelocityError_7196),
                       PageImg(kTimeVelError_7200),     PageLive(kVelocityActualValue_Live1056),
                       PageLive(kMeasPosition)};
Vc2WatchList g_data{PageLive(kVelSensorActualValue), PageLive(kVelocityDemandValue),
                    PageLive(kVelocityActualValue_Live1056), PageLive(kMeasPosition)};

PageUnit g_unit{"Vc2frm_CanDS402_Profile_Vel",
                   MakePageFrame<TVC2Frame_CanDS402_Profile_Vel>,
                   {&g_velocity, &g_setting, &g_data}};

constexpr int kRow = 30;
// One count serves both tabs with editors: "Velocity" has three values plus three limit editors,
// "Setting" has six values. An editor added to just one of them needs separate counts.
constexpr std::size_t kTabEditors = 6;

}  // namespace

TVC2Frame_CanDS402_Profile_Vel::TVC2Frame_CanDS402_Profile_Vel(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, 560, 560, kVc2PageLine) {
  GroupBox_DS402_Profile_Vel = NewTitleGroup(Panel_frm, 16);
  // Both value rows dock to the bottom edge, so the client-aligned page control takes whatever
  // height they leave in the group.
  Panel_prf_vel_velocity_actual_value_str =
      Vc2NewValueRow(this, GroupBox_DS402_Profile_Vel, kRow, Panel_prf_vel_velocity_actual_value_dat);
  Panel_prf_vel_velocity_actual_value_str->Align = alBottom;
  Panel_pos_mis_str = Vc2NewValueRow(this, GroupBox_DS402_Profile_Vel, kRow, Panel_pos_mis_dat);
  Panel_pos_mis_str->Align = alBottom;
  PageControl_prf_vel_control = new TPageControl(this);
  PageControl_prf_vel_control->Parent = GroupBox_DS402_Profile_Vel;
  PageControl_prf_vel_control->Align = alClient;
  TabSheet_prf_vel_dat = NewTabSheet(PageControl_prf_vel_control);
  TabSheet_prf_vel_set = NewTabSheet(PageControl_prf_vel_control);
  TabSheet_prf_vel_view = NewTabSheet(PageControl_prf_vel_control);

  TTabSheet* vel = TabSheet_prf_vel_dat;
  NewFieldPanels(*this, vel, kRow, {&FlowPanel_prf_vel_rif_speed, &FlowPanel_prf_vel_accel, &FlowPanel_prf_vel_decel});
  Limits.Build(this, vel, kRow);

  TTabSheet* set = TabSheet_prf_vel_set;
  // Two rows of 30 plus 24 give a height of 84; the error group further down holds the check row
  // and two field panels, hence 3 * 30 + 24 = 114.
  GroupBox_setting_signal_vel_rif = NewTitleGroup(set, 13, alTop, 2 * kRow + 24);
  NewFieldPanels(*this, GroupBox_setting_signal_vel_rif, kRow,
                 {&FlowPanel_prf_vel_velocity_window_time, &FlowPanel_prf_vel_velocity_window});
  GroupBox_setting_signal_vel_zero = NewTitleGroup(set, 13, alTop, 2 * kRow + 24);
  NewFieldPanels(*this, GroupBox_setting_signal_vel_zero, kRow,
                 {&FlowPanel_prf_vel_velocity_threshold, &FlowPanel_prf_vel_velocity_threshold_time});
  GroupBox_vel_error_setting = NewTitleGroup(set, 13, alTop, 3 * kRow + 24);
  Vc2NewStackedCheckRow(this, GroupBox_vel_error_setting, kRow, CheckBox_enable_error_vel,
                        Panel_enable_error_vel_on_off, Panel_varflg_error_vel);
  NewFieldPanels(*this, GroupBox_vel_error_setting, kRow, {&FlowPanel_vel_fault_win, &FlowPanel_vel_fault_time});

  TTabSheet* data = TabSheet_prf_vel_view;
  Panel_prf_vel_velocity_sensor_actual_value_str =
      Vc2NewValueRow(this, data, kRow, Panel_prf_vel_velocity_sensor_actual_value_dat);
  Panel_prf_vel_velocity_demand_value_str = Vc2NewValueRow(this, data, kRow, Panel_prf_vel_velocity_demand_value_dat);

  PageControl_prf_vel_control->ActivePageIndex = 0;
  // The handlers are bound after ActivePageIndex is set, so that assignment cannot run them while
  // the page still has no editors. "Data" gets no handler because it holds live displays and
  // nothing to edit.
  TabSheet_prf_vel_dat->OnShow = Bind(this, &TVC2Frame_CanDS402_Profile_Vel::TabSheet_prf_vel_datShow);
  TabSheet_prf_vel_set->OnShow = Bind(this, &TVC2Frame_CanDS402_Profile_Vel::TabSheet_prf_vel_setShow);

  AddLiveDisplay(Panel_prf_vel_velocity_sensor_actual_value_dat, PageLive(kVelSensorActualValue), PageShow::Signed);
  AddLiveDisplay(Panel_prf_vel_velocity_demand_value_dat, PageLive(kVelocityDemandValue), PageShow::Signed);
  AddLiveDisplay(Panel_prf_vel_velocity_actual_value_dat, PageLive(kVelocityActualValue_Live1056), PageShow::Signed);
  AddLiveDisplay(Panel_pos_mis_dat, PageLive(kMeasPosition), PageShow::Signed);
}

// The editors of "Velocity" must all be added before those of "Setting", as each tab is loaded as
// one unbroken range of indices.
void TVC2Frame_CanDS402_Profile_Vel::CreateEditors() {
  AddEditor<int32_t>(FlowPanel_prf_vel_rif_speed, kTargetVelocityPv, 120);
  // Acceleration, deceleration and the velocity error are edited unsigned.
  AddEditor<uint32_t>(FlowPanel_prf_vel_accel, kAcceleration_1736, 120);
  AddEditor<uint32_t>(FlowPanel_prf_vel_decel, kDeceleration_1740, 120);
  Limits.AddEditors(this);
  // Taken between the two groups: three values and three limit editors come first, so the index is
  // 6 and "Setting" covers 6 to 11. An editor added above this line shifts the start by itself,
  // but not kTabEditors.
  settingEditors_ = Editors().size();
  AddEditor<uint16_t>(FlowPanel_prf_vel_velocity_window_time, kVelWindowTime_7132, 70);
  AddEditor<uint16_t>(FlowPanel_prf_vel_velocity_window, kVelocityWindow_7130, 70);
  AddEditor<uint16_t>(FlowPanel_prf_vel_velocity_threshold, kVelocityThreshold_7134, 70);
  AddEditor<uint16_t>(FlowPanel_prf_vel_velocity_threshold_time, kVelThresholdTime_7136, 70);
  AddEditor<uint32_t>(FlowPanel_vel_fault_win, kVelocityError_7196, 120);
  AddEditor<uint16_t>(FlowPanel_vel_fault_time, kTimeVelError_7200, 70);
  EnableErrorVel = AddControl(
      std::make_unique<PageBitCheck>(this, CheckBox_enable_error_vel, kCanOpenSettingFlags1.offset, kVc2VelErrorBit,
                                     Panel_varflg_error_vel, nullptr, Panel_enable_error_vel_on_off));
}

void TVC2Frame_CanDS402_Profile_Vel::TextsPage() {
  const uint8_t v = ViewIndex;
  GroupBox_DS402_Profile_Vel->Caption = Tx(kTxtTitle);
  GroupBox_setting_signal_vel_rif->Caption = Tx(kTxtRefSignal);
  GroupBox_setting_signal_vel_zero->Caption = Tx(kTxtZeroSignal);
  GroupBox_vel_error_setting->Caption = Tx(kTxtErrorSetting);
  TabSheet_prf_vel_dat->Caption = Tx(kVc2TxtVelocityTab);
  TabSheet_prf_vel_set->Caption = Tx(kVc2TxtSettingTab);
  TabSheet_prf_vel_view->Caption = Tx(kTxtDataTab);
  Limits.Texts(this);
  ShowParamCaption(Field<uint16_t>(kCanOpenSettingFlags1), CheckBox_enable_error_vel, Tx(kTxtEnableError), nullptr,
                   v);
  // The live labels are looked up by the address of the field in the live image, so each offset
  // here must be the one given to AddLiveDisplay for the same row; otherwise a label would name
  // another value than the one shown beside it.
  ShowParamLabel(_VC2.Live.Bytes + kVelSensorActualValue.offset, Panel_prf_vel_velocity_sensor_actual_value_str, v);
  ShowParamLabel(_VC2.Live.Bytes + kVelocityDemandValue.offset, Panel_prf_vel_velocity_demand_value_str, v);
  ShowParamLabel(_VC2.Live.Bytes + kVelocityActualValue_Live1056.offset, Panel_prf_vel_velocity_actual_value_str, v);
  ShowParamLabel(_VC2.Live.Bytes + kMeasPosition.offset, Panel_pos_mis_str, v);
}

void TVC2Frame_CanDS402_Profile_Vel::PageRefresh(const PageRefreshGate& gate) {
  // A change of any bit of 7192 in the drive redraws both check boxes.
  Vc2FollowWholeWord(this, kCanOpenSettingFlags1.offset, gate);
  TPageFrame::PageRefresh(gate);
}

// All three lists are resolved, not just the one in front, because a tab switch can make
// BuildCycle choose another of them.
void TVC2Frame_CanDS402_Profile_Vel::ResolveLists() {
  g_velocity.Resolve();
  g_setting.Resolve();
  g_data.Resolve();
}

// The lists are given in the order in which the tabs were created, so with the second tab in front
// the setting list is the one to read. A new tab needs its list at the same place in the braces.
// On a null result this override adds no list to the cycle.
void TVC2Frame_CanDS402_Profile_Vel::BuildCycle(PageRequestCycle& cycle) {
  if (PageWatchList* l = Vc2ListOfTab(PageControl_prf_vel_control, {&g_velocity, &g_setting, &g_data})) cycle.List(*l);
}

void TVC2Frame_CanDS402_Profile_Vel::TabSheet_prf_vel_datShow(TObject*) { Vc2LoadTab(this, 0, kTabEditors, false); }

// Starts at the index stored by CreateEditors; its initial value 0 would point at the editors of
// "Velocity".
void TVC2Frame_CanDS402_Profile_Vel::TabSheet_prf_vel_setShow(TObject*) {
  Vc2LoadTab(this, settingEditors_, kTabEditors, true);
}

PAGE_UNIT_CALLBACKS(Vc2frm_CanDS402_Profile_Vel, g_unit)

/*
 * Runs a two-tab page for the drive's velocity mode, with three live rows that stay visible below
 * the tabs. The constructor lays out the panels, CreateEditors puts the editors on them in tab
 * order, and the tab handlers load the range of editors that belongs to their tab. That range
 * depends on settingEditors_, which CreateEditors sets. BuildCycle selects the watch list by the
 * tab in front, so the reads change with it.
 */
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Velocity_Mode.h"

#include <limits>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FieldPanelRows.h"

namespace {

using namespace Vc2Fields;

const LangText4 kTxtTitle = {{L"Modo Velocità", L"Velocity Mode", L"Mode vitesse", L"速度模式"}};

// The last three entries, velocity demand, control effort and position, return in the setting list
// because their rows are visible under both tabs.
Vc2WatchList g_velocity{PageImg(kTargetVelocityVl),       PageImg(kAccDeltaSpeed),         PageImg(kAccDeltaTime),
                        PageImg(kDecDeltaSpeed),          PageImg(kDecDeltaTime),          PageLive(kVelocityDemandValueVl),
                        PageLive(kControlEffort),         PageLive(kMeasPosition)};
Vc2WatchList g_setting{PageImg(kVelocityMinAmount), PageImg(kVelocityMaxAmount),      PageImg(kDimFactorNum),
                       PageImg(kDimFactorDen),      PageLive(kVelocityDemandValueVl), PageLive(kControlEffort),
                       PageLive(kMeasPosition)};

PageUnit g_unit{"Vc2frm_CanDS402_Velocity_Mode",
                   MakePageFrame<TVC2Frame_CanDS402_Velocity_Mode>,
                   {&g_velocity, &g_setting}};

constexpr int kRow = 30;
constexpr std::size_t kVelocityEditors = 8;  // five of the vl ramp and three of the limits
// Two amounts and the two halves of the dimension factor; it has to equal the number of editors
// added after settingEditors_ is stored.
constexpr std::size_t kSettingEditors = 4;
// The dimension factor: any value but zero, -2^31 excluded.
constexpr double kFactorMax = std::numeric_limits<int32_t>::max();
// Gives -2147483647, so the range is symmetric and the negative of an accepted value still fits in
// int32_t. A double holds both ends exactly.
constexpr double kFactorMin = -kFactorMax;

}  // namespace

TVC2Frame_CanDS402_Velocity_Mode::TVC2Frame_CanDS402_Velocity_Mode(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, 560, 560, kVc2PageLine) {
  GroupBox_DS402_Profile_Vel = NewTitleGroup(Panel_frm, 16);
  // The three bottom rows take their height first and the client-aligned page control fills the
  // rest of the group.
  Panel_vel_mode_control_effort_str =
      Vc2NewValueRow(this, GroupBox_DS402_Profile_Vel, kRow, Panel_vel_mode_control_effort_dat);
  Panel_vel_mode_control_effort_str->Align = alBottom;
  Panel_vel_mode_velocity_demand_str =
      Vc2NewValueRow(this, GroupBox_DS402_Profile_Vel, kRow, Panel_vel_mode_velocity_demand_dat);
  Panel_vel_mode_velocity_demand_str->Align = alBottom;
  Panel_pos_mis_str = Vc2NewValueRow(this, GroupBox_DS402_Profile_Vel, kRow, Panel_pos_mis_dat);
  Panel_pos_mis_str->Align = alBottom;
  PageControl_prf_vel_control = new TPageControl(this);
  PageControl_prf_vel_control->Parent = GroupBox_DS402_Profile_Vel;
  PageControl_prf_vel_control->Align = alClient;
  TabSheet_vel_mode_dat = NewTabSheet(PageControl_prf_vel_control);
  TabSheet_vel_mode_set = NewTabSheet(PageControl_prf_vel_control);

  TTabSheet* vel = TabSheet_vel_mode_dat;
  NewFieldPanels(*this, vel, kRow,
                 {&FlowPanel_vel_mode_target_velocity, &FlowPanel_vel_mode_Acc_delta_speed,
                  &FlowPanel_vel_mode_Acc_delta_time, &FlowPanel_vel_mode_Dec_delta_speed,
                  &FlowPanel_vel_mode_Dec_delta_time});
  Limits.Build(this, vel, kRow);

  TTabSheet* set = TabSheet_vel_mode_set;
  NewFieldPanels(*this, set, kRow,
                 {&FlowPanel_vel_mode_Amount_min, &FlowPanel_vel_mode_Amount_max, &FlowPanel_vl_dimension_factor_num,
                  &FlowPanel_vl_dimension_factor_den});

  PageControl_prf_vel_control->ActivePageIndex = 0;
  // Bound after the first tab has been made active, so setting the index cannot load editors that
  // CreateEditors has yet to add.
  TabSheet_vel_mode_dat->OnShow = Bind(this, &TVC2Frame_CanDS402_Velocity_Mode::TabSheet_vel_mode_datShow);
  TabSheet_vel_mode_set->OnShow = Bind(this, &TVC2Frame_CanDS402_Velocity_Mode::TabSheet_vel_mode_setShow);

  AddLiveDisplay(Panel_pos_mis_dat, PageLive(kMeasPosition), PageShow::Signed);
  AddLiveDisplay(Panel_vel_mode_velocity_demand_dat, PageLive(kVelocityDemandValueVl), PageShow::Signed);
  AddLiveDisplay(Panel_vel_mode_control_effort_dat, PageLive(kControlEffort), PageShow::Signed);
}

// Keeps the editors in tab order: five for target velocity and ramps, three from the limits, then
// four for "Setting".
void TVC2Frame_CanDS402_Velocity_Mode::CreateEditors() {
  AddEditor<int16_t>(FlowPanel_vel_mode_target_velocity, kTargetVelocityVl, 70);
  MemoAccDeltaSpeed = AddEditor<uint32_t>(FlowPanel_vel_mode_Acc_delta_speed, kAccDeltaSpeed, 120);
  AddEditor<uint16_t>(FlowPanel_vel_mode_Acc_delta_time, kAccDeltaTime, 120);
  AddEditor<uint32_t>(FlowPanel_vel_mode_Dec_delta_speed, kDecDeltaSpeed, 120);
  AddEditor<uint16_t>(FlowPanel_vel_mode_Dec_delta_time, kDecDeltaTime, 120);
  Limits.AddEditors(this);
  // With eight editors already added this stores 8, so "Setting" covers indices 8 to 11.
  settingEditors_ = Editors().size();
  // The amounts are edited unsigned within the dictionary's 0..2^31-1.
  AddEditor<uint32_t>(FlowPanel_vel_mode_Amount_min, kVelocityMinAmount, 120);
  AddEditor<uint32_t>(FlowPanel_vel_mode_Amount_max, kVelocityMaxAmount, 120);
  // The range is passed explicitly here, maximum before minimum, unlike the editors above that
  // name just their field.
  MemoDimFactorNum = AddEditor<int32_t>(FlowPanel_vl_dimension_factor_num, Field<int32_t>(kDimFactorNum), kFactorMax,
                                        kFactorMin, 0, 120);
  MemoDimFactorDen = AddEditor<int32_t>(FlowPanel_vl_dimension_factor_den, Field<int32_t>(kDimFactorDen), kFactorMax,
                                        kFactorMin, 0, 120);
  // The range of both editors runs through zero and so cannot exclude it; the refusal needs this
  // separate flag, set on numerator and denominator alike.
  MemoDimFactorNum->ZeroRefused = 1;
  MemoDimFactorDen->ZeroRefused = 1;
}

void TVC2Frame_CanDS402_Velocity_Mode::TextsPage() {
  const uint8_t v = ViewIndex;
  GroupBox_DS402_Profile_Vel->Caption = Tx(kTxtTitle);
  TabSheet_vel_mode_dat->Caption = Tx(kVc2TxtVelocityTab);
  TabSheet_vel_mode_set->Caption = Tx(kVc2TxtSettingTab);
  Limits.Texts(this);
  ShowParamLabel(_VC2.Live.Bytes + kVelocityDemandValueVl.offset, Panel_vel_mode_velocity_demand_str, v);
  ShowParamLabel(_VC2.Live.Bytes + kControlEffort.offset, Panel_vel_mode_control_effort_str, v);
  ShowParamLabel(_VC2.Live.Bytes + kMeasPosition.offset, Panel_pos_mis_str, v);
}

// Follows the flag word although neither list of this page reads it, because the limits group on
// the first tab depends on it. The base refresh must still be called for the rest of the page.
void TVC2Frame_CanDS402_Velocity_Mode::PageRefresh(const PageRefreshGate& gate) {
  Vc2FollowWholeWord(this, kCanOpenSettingFlags1.offset, gate);
  TPageFrame::PageRefresh(gate);
}

void TVC2Frame_CanDS402_Velocity_Mode::ResolveLists() {
  g_velocity.Resolve();
  g_setting.Resolve();
}

// The order of the lists matches the order of tab creation, first "Velocity", then "Setting". If
// no list is returned, nothing is added to the cycle here.
void TVC2Frame_CanDS402_Velocity_Mode::BuildCycle(PageRequestCycle& cycle) {
  if (PageWatchList* l = Vc2ListOfTab(PageControl_prf_vel_control, {&g_velocity, &g_setting})) cycle.List(*l);
}

void TVC2Frame_CanDS402_Velocity_Mode::TabSheet_vel_mode_datShow(TObject*) {
  Vc2LoadTab(this, 0, kVelocityEditors, false);
}

// Loads four editors from the stored start index; a fixed start would go wrong as soon as the
// first tab gained an editor.
void TVC2Frame_CanDS402_Velocity_Mode::TabSheet_vel_mode_setShow(TObject*) {
  Vc2LoadTab(this, settingEditors_, kSettingEditors, false);
}

PAGE_UNIT_CALLBACKS(Vc2frm_CanDS402_Velocity_Mode, g_unit)

/*
 * Edits how the drive reacts to CiA 402 events: option codes chosen in combos, plus fields for the
 * velocity reference, ramp times, torque limit, zero-speed signal and emergency ramp. The
 * constructor builds the rows, CreateEditors binds them to image fields, and TextsPage writes
 * their captions. The objects can be reached only under a CiA 301 bus, so CreateEditors,
 * ResolveLists and BuildCycle test the bus and do nothing without it; TextsPage then sets just the
 * group titles. Value maps tie combo items to option codes, so label order and map order must
 * agree.
 */
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Ctrl_Var.h"

#include "core/Utx.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FieldBusTexts.h"
#include "pages/FieldPanelRows.h"
#include "vc2/fieldbus/canopen/Vc2CiA301Cells.h"

#include "pages/Cia402Texts.h"

namespace {

using namespace Vc2Fields;
using Frame = TVC2Frame_CanDS402_Ctrl_Var;

const LangText4 kZeroSpeed = {{L"Impostazione segnale velocità zero", L"Zero speed setting signal",
                               L"Réglage signal vitesse zéro", L"零速信号设置"}};

const LangText4 kNoAction = cia402text::k0NoAction;
const LangText4 kMalfunction = cia402text::k1Malfunction;
const LangText4 kDisableVoltage = {
    {L"[2] Disabilita tensione", L"[2] Disable Voltage", L"[2] Désactiver tension", L"[2] 禁用电压"}};
const LangText4 kQuickStop3 = {{L"[3] Arresto rapido", L"[3] Quick stop", L"[3] Arrêt rapide", L"[3] 快速停止"}};
const LangText4 kDisableDrive = cia402text::k0DisableDrive;
const LangText4 kSlowDown = {
    {L"[1] Rampa decelerazione", L"[1] Slow down ramp", L"[1] Rampe de décélération", L"[1] 减速斜坡"}};
const LangText4 kQuickStopRamp = {
    {L"[2] Rampa arresto rapido", L"[2] Quick stop ramp", L"[2] Rampe d'arrêt rapide", L"[2] 快速停止斜坡"}};
// The number in brackets is the option code, not the item position: this text is item 3 of the
// quick-stop combo and stands for code 5.
const LangText4 kSlowStopQs = {{L"[5] Rampa decelerazione(Q.S.)", L"[5] Slow stop ramp(Q.S.)",
                                L"[5] Rampe de décélération(Q.S.)", L"[5] 减速斜坡(Q.S.)"}};
const LangText4 kQuickStopQs = {{L"[6] Rampa arresto rapido(Q.S.)", L"[6] Quick stop ramp(Q.S.)",
                                 L"[6] Rampe d'arrêt rapide(Q.S.)", L"[6] 快速停止斜坡(Q.S.)"}};
const LangText4 kTorqueLimit = cia402text::k3TorqueLimit;

// Item <-> option code: the quick-stop codes through the shared maps
// (codes not offered show item 0 and stay as they are until the user
// chooses); the other codes are their item, anything else item 0.
PageValueMap QuickStopMap() {
  // Five codes in item order, cast to 16 bits to match the words in the image; the last argument
  // is the item shown for a code outside the list, found by asking the shared map for -1.
  return PageValueMap({static_cast<uint16_t>(IndexToQuickStopCode(0)), static_cast<uint16_t>(IndexToQuickStopCode(1)),
                       static_cast<uint16_t>(IndexToQuickStopCode(2)), static_cast<uint16_t>(IndexToQuickStopCode(3)),
                       static_cast<uint16_t>(IndexToQuickStopCode(4))},
                      QuickStopCodeToIndex(-1));
}
const PageValueMap g_quickStopMap = QuickStopMap();
// Here item and code are equal: code 2 shows item 2, while code 3 is not in the list and falls
// back to item 0.
const PageValueMap g_threeItems{{0, 1, 2}, 0};
const PageValueMap g_fourItems{{0, 1, 2, 3}, 0};

// Covers the fields that the editors and option combos use; a field added to the page needs an
// entry here to be read with the rest.
Vc2WatchList g_list{PageImg(kAbortConOptionCode),
                    PageImg(kQuickStopOptionCode),
                    PageImg(kDisableOperationOptionCode),
                    PageImg(kHaltOptionCode_7126),
                    PageImg(kFaultReactionOptions_7188),
                    PageImg(kVelocityReference),
                    PageImg(kSlowDownTime),
                    PageImg(kQuickDownTime),
                    PageImg(kFaultTorqueLimit_7190),
                    PageImg(kVelocityThreshold_7134),
                    PageImg(kVelThresholdTime_7136),
                    PageImg(kSettingFlags2),
                    PageImg(kJerk_1604)};

// The first read one interval (50 ms) after the page opens.
PageUnit g_unit{"Vc2frm_CanDS402_Ctrl_Var", MakePageFrame<Frame>, {&g_list}, {false, true, 3}};

}  // namespace

TVC2Frame_CanDS402_Ctrl_Var::TVC2Frame_CanDS402_Ctrl_Var(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, 500, 520, kVc2PageLine) {  // room for the longest option caption beside its combo
  GroupBox_DS402_ctrl_var = NewTitleGroup(Panel_frm, 16);
  ComboBox_abort_connection_option_code =
      Vc2NewOptionRow(this, GroupBox_DS402_ctrl_var, 220, Panel_abort_connection_option_code);
  ComboBox_quick_stop_option_code = Vc2NewOptionRow(this, GroupBox_DS402_ctrl_var, 220, Panel_quick_stop_option_code);
  ComboBox_halt_option_code = Vc2NewOptionRow(this, GroupBox_DS402_ctrl_var, 220, Panel_halt_option_code);
  ComboBox_disable_operation_option_code =
      Vc2NewOptionRow(this, GroupBox_DS402_ctrl_var, 220, Panel_disable_operation_option_code);
  ComboBox_fault_reaction_option_code =
      Vc2NewOptionRow(this, GroupBox_DS402_ctrl_var, 220, Panel_fault_reaction_option_code);
  NewFieldPanels(*this, GroupBox_DS402_ctrl_var, 28,
                 {&FlowPanel_vl_velocity_reference, &FlowPanel_vl_slow_down_time, &FlowPanel_vl_quick_stop_time,
                  &FlowPanel_emerg_lim_torque});
  GroupBox_setting_signal_vel_zero = NewTitleGroup(GroupBox_DS402_ctrl_var, 13, alTop, 80);
  NewFieldPanels(*this, GroupBox_setting_signal_vel_zero, 28,
                 {&FlowPanel_prf_vel_velocity_threshold, &FlowPanel_prf_vel_velocity_threshold_time});
  GroupBox_emergency_ramp = NewTitleGroup(GroupBox_DS402_ctrl_var, 13, alTop, 80);
  ComboBox_EmergenzaTipoRampe =
      Vc2NewOptionRow(this, GroupBox_emergency_ramp, 160, Panel_EmergenzaTipoRampe, &Panel_flg2_EmergenzaTipoRampe);
  FlowPanel_EmergJerk = NewFieldPanel(GroupBox_emergency_ramp, 28);
}

void TVC2Frame_CanDS402_Ctrl_Var::CreateEditors() {
  // The objects have a bus address under CANopen and EtherCAT only.
  if (!Vc2CiA301Bus(ViewControlSource())) return;
  // The template argument is the width of the value in the image: 32 bits for the velocity, the
  // two times and the jerk, 16 bits for the torque limit and the zero-speed fields.
  AddEditor<uint32_t>(FlowPanel_vl_velocity_reference, kVelocityReference, 120);
  AddEditor<uint32_t>(FlowPanel_vl_slow_down_time, kSlowDownTime, 120);
  AddEditor<uint32_t>(FlowPanel_vl_quick_stop_time, kQuickDownTime, 120);
  // Kept in a member, like QuickStop and RampType below; under a bus without these objects the
  // early return leaves all three unassigned here.
  MemoTorqueLimit = AddEditor<uint16_t>(FlowPanel_emerg_lim_torque, kFaultTorqueLimit_7190, 60);
  AddEditor<uint16_t>(FlowPanel_prf_vel_velocity_threshold, kVelocityThreshold_7134, 0);
  AddEditor<uint16_t>(FlowPanel_prf_vel_velocity_threshold_time, kVelThresholdTime_7136, 0);
  AddEditor<uint32_t>(FlowPanel_EmergJerk, kJerk_1604, 110);
  // Binds one option combo. The mask 0xFFFF takes in the whole 16-bit word, since an option code
  // fills its object, unlike a combo that sets single bits.
  auto combo = [this](TComboBox* c, const DictImageField& f, PageComboItems items, const PageValueMap* map,
                      TPanel* caption) {
    return AddControl(
        std::make_unique<PageBitsCombo>(this, c, f.offset, 0xFFFF, std::move(items), map, nullptr, caption));
  };
  combo(ComboBox_abort_connection_option_code, kAbortConOptionCode,
        {&kNoAction, &kMalfunction, &kDisableVoltage, &kQuickStop3}, &g_fourItems, Panel_abort_connection_option_code);
  // The labels follow the order of g_quickStopMap: the fourth and fifth are marked [5] and [6], so
  // position and code part after item 2.
  QuickStop = combo(ComboBox_quick_stop_option_code, kQuickStopOptionCode,
                    {&kDisableDrive, &kSlowDown, &kQuickStopRamp, &kSlowStopQs, &kQuickStopQs}, &g_quickStopMap,
                    Panel_quick_stop_option_code);
  // Three labels go with g_threeItems and four with g_fourItems; a label without a map entry would
  // have no code to write.
  combo(ComboBox_halt_option_code, kHaltOptionCode_7126, {&kDisableDrive, &kSlowDown, &kQuickStopRamp}, &g_threeItems,
        Panel_halt_option_code);
  combo(ComboBox_disable_operation_option_code, kDisableOperationOptionCode, {&kNoAction, &kSlowDown, &kQuickStopRamp},
        &g_threeItems, Panel_disable_operation_option_code);
  combo(ComboBox_fault_reaction_option_code, kFaultReactionOptions_7188,
        {&kDisableDrive, &kSlowDown, &kQuickStopRamp, &kTorqueLimit}, &g_fourItems, Panel_fault_reaction_option_code);
  RampType =
      Vc2AddRampTypeCombo(this, ComboBox_EmergenzaTipoRampe, Panel_flg2_EmergenzaTipoRampe, Panel_EmergenzaTipoRampe);
}

void TVC2Frame_CanDS402_Ctrl_Var::TextsPage() {
  GroupBox_DS402_ctrl_var->Caption = Tx(fieldbustext::kControlSetting);
  GroupBox_setting_signal_vel_zero->Caption = Tx(kZeroSpeed);
  GroupBox_emergency_ramp->Caption = Tx(fieldbustext::kEmergencyRampProfile);
  const std::pair<TPanel*, const DictImageField*> labels[] = {
      {Panel_abort_connection_option_code, &kAbortConOptionCode},
      {Panel_quick_stop_option_code, &kQuickStopOptionCode},
      {Panel_halt_option_code, &kHaltOptionCode_7126},
      {Panel_disable_operation_option_code, &kDisableOperationOptionCode},
      {Panel_fault_reaction_option_code, &kFaultReactionOptions_7188}};
  // The group titles above do not depend on the bus; the labels below come from parameter fields
  // and are skipped without a CiA 301 bus.
  if (!Vc2CiA301Bus(ViewControlSource())) return;
  for (const auto& [panel, field] : labels) ShowParamLabel(Field<uint8_t>(*field), panel, ViewIndex);
  ShowParamCaption(Field<uint8_t>(kSettingFlags2), Panel_EmergenzaTipoRampe, Tx(kVc2TypeRamps), nullptr, ViewIndex);
}

// A list that has no bus addresses is left unresolved; BuildCycle makes the same test, so the list
// is not put into the request cycle in that case.
void TVC2Frame_CanDS402_Ctrl_Var::ResolveLists() {
  if (Vc2CiA301Bus(ViewControlSource())) g_list.Resolve();
}

void TVC2Frame_CanDS402_Ctrl_Var::BuildCycle(PageRequestCycle& cycle) {
  if (Vc2CiA301Bus(ViewControlSource())) cycle.List(g_list);
}

PAGE_UNIT_CALLBACKS(Vc2frm_CanDS402_Ctrl_Var, g_unit)

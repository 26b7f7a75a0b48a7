/*
 * Builds a settings page from four option combos and six number editors, each tied to a field of
 * the page image. The constructor creates the panels and combos, and CreateEditors later puts the
 * editors into those panels, so it depends on the constructor having run. Loading, rights and
 * refresh are not overridden here: the controls are registered through AddControl and AddEditor
 * and left to the base frame. The single watch list g_list polls the ten fields, and only while
 * CANopen is the bus in control.
 */
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Ctrl_Var.h"

#include <memory>

#include "core/Utx.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FieldPanelRows.h"

#include "pages/Cia402Texts.h"

namespace {

namespace F = Vc1Fields;

const LangText4 kTitle = {{L"Impost. Controllo", L"Control Setting", L"Réglage commande", L"控制背景"}};
const LangText4 kZeroSpeed = {{L"Impostazione segnale velocità zero", L"Zero speed setting signal",
                               L"Réglage du signal de vitesse nulle", L"零速信号设置"}};

// The position in the list is what the combo works with. Here the positions 0 to 3 match the
// numbers in the option names, so this combo needs no conversion functions.
const std::vector<LangText4> kAbortItems = {cia402text::k0NoAction, cia402text::k1Malfunction,
                                            cia402text::k2DisableVoltage, cia402text::k3QuickStop};
// These three are shared by the lists below, which copy them. Objects in one file are initialised
// from top to bottom, so they must stay above the vectors.
const LangText4 kDisableDrive = cia402text::k0DisableDrive;
const LangText4 kSlowRamp = cia402text::k1SlowDownRamp;
const LangText4 kQuickRamp = cia402text::k2QuickStopRamp;
// Position and code part ways here: going by the names, the items are 0, 1, 2, 5 and 6, so
// position 3 is code 5 and position 4 is code 6.
const std::vector<LangText4> kQuickStopItems = {kDisableDrive, kSlowRamp, kQuickRamp, cia402text::k5SlowStopRampQS,
                                                cia402text::k6QuickStopRampQS};
const std::vector<LangText4> kHaltItems = {kDisableDrive, kSlowRamp, kQuickRamp};
const std::vector<LangText4> kFaultItems = {kDisableDrive, kSlowRamp, kQuickRamp, cia402text::k3TorqueLimit};

// One entry for each control of the page: four for the combos, then six for the editors. A field
// added to the page has to be added here too, or this list will not ask the drive for it.
Vc1WatchList g_list{Vc1Img(F::kAbortConnectionOptionCode),
                    Vc1Img(F::kQuickStopOptionCode),
                    Vc1Img(F::kHaltOptionCode_2050),
                    Vc1Img(F::kFaultReactionOptionCode),
                    Vc1Img(F::kVlVelocityReference),
                    Vc1Img(F::kSlowDownTime),
                    Vc1Img(F::kQuickStopTime),
                    Vc1Img(F::kFaultTorqueLimit_2310),
                    Vc1Img(F::kVelocityThreshold),
                    Vc1Img(F::kVelocityThresholdTime)};
Vc1PageUnit g_unit{"VC1Frm_CanDS402_Ctrl_Var",
                   MakePageFrame<TVC1Frame_CanDS402_Ctrl_Var>,
                   {&g_list},
                   {/*textsBeforeLoad=*/false, /*firstReadAfterInterval=*/true}};

// The bus is looked up at each call, so a change of the controlling bus takes effect without
// rebuilding the page.
bool CanOpenControl() { return kVc1PageLine.bus() == kBusCanOpen; }

}  // namespace

TVC1Frame_CanDS402_Ctrl_Var::TVC1Frame_CanDS402_Ctrl_Var(TComponent* owner, uint8_t view)
    // Wider than 460 so that the longest option-code label (French, 6007h)
    // shows whole beside its combo.
    : TVC1PageFrame(owner, view, 490, 420) {
  GroupBox_DS402_ctrl_var = NewTitleGroup(Panel_frm, 16);
  GroupBox_setting_signal_vel_zero = NewTitleGroup(Panel_frm, 13, alBottom, 100);
  Panel_abort_connection_option_code = NewRowPanel(GroupBox_DS402_ctrl_var, 30);
  Panel_quick_stop_option_code = NewRowPanel(GroupBox_DS402_ctrl_var, 30);
  Panel_halt_option_code = NewRowPanel(GroupBox_DS402_ctrl_var, 30);
  Panel_fault_reaction_option_code = NewRowPanel(GroupBox_DS402_ctrl_var, 30);
  // The addresses of the members are passed because the call creates the panels and stores them
  // there. CreateEditors needs all six.
  NewFieldPanels(*this, GroupBox_DS402_ctrl_var, 30,
                 {&FlowPanel_vl_velocity_reference, &FlowPanel_vl_slow_down_time, &FlowPanel_vl_quick_stop_time,
                  &FlowPanel_emerg_lim_torque});
  NewFieldPanels(*this, GroupBox_setting_signal_vel_zero, 30,
                 {&FlowPanel_prf_vel_velocity_threshold, &FlowPanel_prf_vel_velocity_threshold_time});
  // The frame takes ownership through the unique_ptr. The pointer kept in the member owns nothing
  // and must not be deleted.
  AbortConnection = AddControl(std::make_unique<Vc1OptionCombo>(this, Panel_abort_connection_option_code,
                                                                F::kAbortConnectionOptionCode, false, kAbortItems));
  // The only combo with conversion functions, because its codes have a gap. Without them the
  // fourth item would be taken as 3 and not as 5.
  QuickStop =
      AddControl(std::make_unique<Vc1OptionCombo>(this, Panel_quick_stop_option_code, F::kQuickStopOptionCode, true,
                                                  kQuickStopItems, &QuickStopCodeToIndex, &IndexToQuickStopCode));
  Halt = AddControl(
      std::make_unique<Vc1OptionCombo>(this, Panel_halt_option_code, F::kHaltOptionCode_2050, false, kHaltItems));
  FaultReaction = AddControl(std::make_unique<Vc1OptionCombo>(this, Panel_fault_reaction_option_code,
                                                              F::kFaultReactionOptionCode, true, kFaultItems));
}

// The template type has to match the width of the field in the image: 60000 would fit in 16 bits,
// but both ramp times are 32-bit fields. The reference stops at 2147483647, the largest signed
// 32-bit value, although its field is unsigned. The threshold's 65535 is the full range of its
// uint16_t.
void TVC1Frame_CanDS402_Ctrl_Var::CreateEditors() {
  AddEditor<uint32_t>(FlowPanel_vl_velocity_reference, F::kVlVelocityReference, 0, 0, 2147483647, 120);
  AddEditor<uint32_t>(FlowPanel_vl_slow_down_time, F::kSlowDownTime, 0, 0, 60000, 120);
  AddEditor<uint32_t>(FlowPanel_vl_quick_stop_time, F::kQuickStopTime, 0, 0, 60000, 120);
  MemoFaultTorque = AddEditor<uint16_t>(FlowPanel_emerg_lim_torque, F::kFaultTorqueLimit_2310, 1, 1, 3000, 60);
  MemoVelocityThreshold =
      AddEditor<uint16_t>(FlowPanel_prf_vel_velocity_threshold, F::kVelocityThreshold, 0, 0, 65535, 80);
  AddEditor<uint16_t>(FlowPanel_prf_vel_velocity_threshold_time, F::kVelocityThresholdTime, 0, 0, 20000, 80);
}

void TVC1Frame_CanDS402_Ctrl_Var::TextsPage() {
  GroupBox_DS402_ctrl_var->Caption = Tx(kTitle);
  GroupBox_setting_signal_vel_zero->Caption = Tx(kZeroSpeed);
  // The two titles are set under any bus, while the parameter labels are set only under CANopen
  // control.
  if (!CanOpenControl()) return;
  // Field and panel both come from the combo itself, so a label cannot end up on another combo's
  // row. The constructor has set all four pointers, so none is null here.
  for (Vc1OptionCombo* c : {AbortConnection, QuickStop, Halt, FaultReaction})
    ShowParamLabel(c->Field(), c->Host, ViewIndex);
}

// Uses the same test as BuildCycle; under another bus the list is neither resolved nor requested.
void TVC1Frame_CanDS402_Ctrl_Var::ResolveLists() {
  if (CanOpenControl()) g_list.Resolve();
}

void TVC1Frame_CanDS402_Ctrl_Var::BuildCycle(PageRequestCycle& cycle) {
  if (CanOpenControl()) cycle.List(g_list);
}

VC1_PAGE_CALLBACKS(VC1Frm_CanDS402_Ctrl_Var, g_unit)

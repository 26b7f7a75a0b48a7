/*
 * Lets the user set how a drive under Modbus control reacts to a communication time-out, a fault
 * and a halt, together with its decelerations, torque limit and speed window. The constructor
 * builds the groups and the three option combos, CreateEditors puts numeric editors into the empty
 * field panels, and TextsPage captions the groups and combos. Polling and refreshing are left to
 * the base page, which works from the watch list.
 */
#include "vc1/fieldbus/modbus/VC1Frm_mdb_ctrl_var.h"

#include <iterator>
#include <memory>

#include "core/forms/ParamDisplay.h"
#include "pages/BusOptionTexts.h"
#include "pages/FieldBusTexts.h"
#include "pages/FieldPanelRows.h"

#include "pages/ParameterTexts.h"

namespace {

namespace F = Vc1Fields;

const LangText4 kTitle = {{L"Impost. Controllo", L"Control Setting", L"Réglage commande", L"控制背景"}};
const LangText4 kTimeOutGroup = paramtext::kCommunicationTimeout;
const LangText4 kFaultGroup = {{L"Fault reaction", L"Fault reaction", L"Fault reaction", L"故障反应"}};
const LangText4 kFaultCaption = {
    {L"Modo fault reaction", L"Fault reaction set", L"Mode fault reaction", L"故障反应设置"}};
const LangText4 kHaltCaption = {{L"Opzioni halt", L"Halt option code", L"Options halt", L"暂停选项"}};

const LangText4 kDisablePower = paramtext::k0DisablePower;
// Built at start-up from kDisablePower, which must stay defined above it: objects in one source
// file are initialised in the order they are written. The number in each text matches the item's
// place in the list, from 0 to 2.
const std::vector<LangText4> kHaltItems = {
    kDisablePower,
    {{L"[1] Rampa power off", L"[1] Ramp power off", L"[1] Rampe puissance coupée", L"[1] 斜坡断电"}},
    {{L"[2] Rampa power on", L"[2] Ramp power on", L"[2] Rampe puissance active", L"[2] 斜坡保持上电"}}};

// Holds the ten registers this page edits: three behind the combos and seven behind the numeric
// editors. A control added to the page needs its register here too, or the drive's value is not
// polled for it.
Vc1WatchList g_list{Vc1Img(F::kDecelOperat),          Vc1Img(F::kDecelHalt),
                    Vc1Img(F::kComModeTimeout),       Vc1Img(F::kDeceleration_500),
                    Vc1Img(F::kFaultReactionOptions), Vc1Img(F::kFaultTorqueLimit_512),
                    Vc1Img(F::kDeceleration_508),     Vc1Img(F::kHaltOptionCode_514),
                    Vc1Img(F::kVelocityWindow_516),   Vc1Img(F::kVelWindowTime)};
Vc1PageUnit g_unit{"VC1Frm_mdb_ctrl_var", MakePageFrame<TVC1Frame_mdb_ctrl_var>, {&g_list}};

}  // namespace

TVC1Frame_mdb_ctrl_var::TVC1Frame_mdb_ctrl_var(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 460, 470) {
  GroupBox_mdb_ctrl_var = NewTitleGroup(Panel_frm, 16);
  FlowPanel_decel_op = NewFieldPanel(GroupBox_mdb_ctrl_var, 30);
  // The height follows from the rows: two of 30 plus 24 for the title and border make 84. The
  // fault group has three rows, so 90 + 24 = 114. Adding a row means raising the height by 30.
  GroupBox_timeout_comunicazione = NewTitleGroup(GroupBox_mdb_ctrl_var, 13, alTop, 84);
  Panel_modo_com_time_out = NewRowPanel(GroupBox_timeout_comunicazione, 30);
  FlowPanel_dec_com_time_out = NewFieldPanel(GroupBox_timeout_comunicazione, 30);
  GroupBox_fault_reaction = NewTitleGroup(GroupBox_mdb_ctrl_var, 13, alTop, 114);
  Panel_modo_fault_reaction = NewRowPanel(GroupBox_fault_reaction, 30);
  // The panels are created in the order of this list and returned through the pointers, so the
  // order also sets which row comes first.
  NewFieldPanels(*this, GroupBox_fault_reaction, 30, {&FlowPanel_dec_fault_reaction, &FlowPanel_emerg_lim_torque});
  GroupBox_halt = NewTitleGroup(GroupBox_mdb_ctrl_var, 13, alTop, 84);
  Panel_modo_halt = NewRowPanel(GroupBox_halt, 30);
  FlowPanel_decel_halt = NewFieldPanel(GroupBox_halt, 30);
  GroupBox_verification_speed = NewTitleGroup(GroupBox_mdb_ctrl_var, 13, alTop, 84);
  NewFieldPanels(*this, GroupBox_verification_speed, 30, {&FlowPanel_vel_window, &FlowPanel_vel_win_dtime});
  // Each combo needs its host panel to exist already. AddControl takes over the unique_ptr and
  // hands back a plain pointer, which the page keeps for TextsPage but must not delete.
  TimeOut = AddControl(std::make_unique<Vc1OptionCombo>(
      this, Panel_modo_com_time_out, F::kComModeTimeout, false,
      std::vector<LangText4>(std::begin(busoption::kHaltModes), std::end(busoption::kHaltModes))));
  FaultReaction = AddControl(
      std::make_unique<Vc1OptionCombo>(this, Panel_modo_fault_reaction, F::kFaultReactionOptions, false,
                                       std::vector<LangText4>(std::begin(fieldbustext::kFaultReactions),
                                                              std::end(fieldbustext::kFaultReactions))));
  Halt = AddControl(std::make_unique<Vc1OptionCombo>(this, Panel_modo_halt, F::kHaltOptionCode_514, false, kHaltItems));
}

// The template type has to match the width of the register: uint32_t covers two Modbus registers,
// uint16_t one. The upper limit 2147483647 is 2^31 - 1, so an entry also fits a signed 32-bit
// value.
void TVC1Frame_mdb_ctrl_var::CreateEditors() {
  AddEditor<uint32_t>(FlowPanel_decel_op, F::kDecelOperat, 0, 1, 2147483647, 110);
  AddEditor<uint32_t>(FlowPanel_decel_halt, F::kDecelHalt, 0, 1, 2147483647, 110);
  // The time-out and fault decelerations start at 10, while the operating and halt decelerations
  // above accept values from 1.
  AddEditor<uint32_t>(FlowPanel_dec_com_time_out, F::kDeceleration_500, 0, 10, 2147483647, 110);
  MemoFaultTorque = AddEditor<uint16_t>(FlowPanel_emerg_lim_torque, F::kFaultTorqueLimit_512, 1, 1, 3000, 60);
  AddEditor<uint32_t>(FlowPanel_dec_fault_reaction, F::kDeceleration_508, 0, 10, 2147483647, 110);
  AddEditor<uint32_t>(FlowPanel_vel_window, F::kVelocityWindow_516, 0, 1, 2147483647, 110);
  AddEditor<uint16_t>(FlowPanel_vel_win_dtime, F::kVelWindowTime, 0, 1, 10000, 60);
}

void TVC1Frame_mdb_ctrl_var::TextsPage() {
  GroupBox_mdb_ctrl_var->Caption = Tx(kTitle);
  GroupBox_timeout_comunicazione->Caption = Tx(kTimeOutGroup);
  GroupBox_fault_reaction->Caption = Tx(kFaultGroup);
  GroupBox_halt->Caption = Tx(fieldbustext::kHalt);
  GroupBox_verification_speed->Caption = Tx(fieldbustext::kVerificationSpeed);
  // The field and the host panel are taken from the combo itself, so the caption cannot drift away
  // from the register the combo edits. The constructor has set all three pointers before this
  // runs.
  ShowParamCaption(TimeOut->Field(), TimeOut->Host, Tx(fieldbustext::kComModeTimeout), nullptr, ViewIndex);
  ShowParamCaption(FaultReaction->Field(), FaultReaction->Host, Tx(kFaultCaption), nullptr, ViewIndex);
  ShowParamCaption(Halt->Field(), Halt->Host, Tx(kHaltCaption), nullptr, ViewIndex);
}

VC1_PAGE_CALLBACKS(VC1Frm_mdb_ctrl_var, g_unit)

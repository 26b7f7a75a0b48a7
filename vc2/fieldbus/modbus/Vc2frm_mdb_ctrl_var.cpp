/*
 * Builds the form for a drive's stop, time-out, fault, speed-check and emergency-ramp settings and
 * ties each input control to a field of the parameter image. The constructor creates the groups
 * and panels that CreateEditors then fills with numeric editors and option combos, so it has to
 * run first. LoadPage calls Layout, which hides the parts that do not apply under I/O control and
 * closes the gaps, while TextsPage sets titles and captions in the user's language. One watch list
 * names the fields behind these controls for polling.
 */
#include "vc2/fieldbus/modbus/Vc2frm_mdb_ctrl_var.h"

#include "core/DevDict.h"
#include "core/forms/ParamDisplay.h"
#include "pages/BusOptionTexts.h"
#include "pages/FieldBusTexts.h"
#include "pages/FieldPanelRows.h"

namespace {

using namespace Vc2Fields;
using Frame = TVC2Frame_mdb_ctrl_var;

const LangText4 kFaultReaction = {{L"Reazione al guasto", L"Fault reaction", L"Réaction au défaut", L"故障反应"}};
const LangText4 kFaultReactionSet = {
    {L"Impost. reazione guasto", L"Fault reaction set", L"Réglage réaction défaut", L"故障反应设置"}};
const LangText4 kHaltOption = {{L"Codice opzione halt", L"Halt option code", L"Code option halt", L"暂停选项代码"}};

// A value outside 0..2 shows item 0 and stays until the user chooses.
const PageValueMap g_items{{0, 1, 2}, 0};

// A field given to an editor or combo in CreateEditors needs its entry here as well, or polling
// this list does not cover it.
Vc2WatchList g_list{PageImg(kDecelOperat_6384),
                    PageImg(kDecelHalt),
                    PageImg(kComModeTimeout_6410),
                    PageImg(kDeceleration_6392),
                    PageImg(kFaultReactionOptions_6402),
                    PageImg(kFaultTorqueLimit_6400),
                    PageImg(kDeceleration_6396),
                    PageImg(kHaltOptionCode_6412),
                    PageImg(kVelocityWindow_1348),
                    PageImg(kVelWindowTime_1354),
                    PageImg(kSettingFlags2),
                    PageImg(kJerk_1604)};

// The first read one interval (100 ms) after the page opens.
PageUnit g_unit{"Vc2frm_mdb_ctrl_var", MakePageFrame<Frame>, {&g_list}, {false, true, 3}};

// Takes an array of exactly three texts by reference, so a table of another size does not compile;
// this keeps the items in step with the three values of g_items. The result points into the table,
// which therefore has to outlive the combos.
PageComboItems Items(const LangText4 (&t)[3]) { return {&t[0], &t[1], &t[2]}; }

}  // namespace

TVC2Frame_mdb_ctrl_var::TVC2Frame_mdb_ctrl_var(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 460, 560, kVc2PageLine) {
  GroupBox_mdb_ctrl_var = NewTitleGroup(Panel_frm, 16);
  TGroupBox* g = GroupBox_mdb_ctrl_var;
  FlowPanel_decel_op = NewFieldPanel(g, 28);
  GroupBox_halt = NewTitleGroup(g, 13, alTop, 80);
  ComboBox_modo_halt = Vc2NewOptionRow(this, GroupBox_halt, 200, Panel_modo_halt);
  FlowPanel_decel_halt = NewFieldPanel(GroupBox_halt, 28);
  GroupBox_timeout_comunicazione = NewTitleGroup(g, 13, alTop, 80);
  ComboBox_modo_com_time_out = Vc2NewOptionRow(this, GroupBox_timeout_comunicazione, 200, Panel_modo_com_time_out);
  FlowPanel_dec_com_time_out = NewFieldPanel(GroupBox_timeout_comunicazione, 28);
  // 28 higher than the groups around it, which is the room for a second field panel below the
  // option row.
  GroupBox_fault_reaction = NewTitleGroup(g, 13, alTop, 108);
  ComboBox_modo_fault_reaction = Vc2NewOptionRow(this, GroupBox_fault_reaction, 200, Panel_modo_fault_reaction);
  NewFieldPanels(*this, GroupBox_fault_reaction, 28, {&FlowPanel_dec_fault_reaction, &FlowPanel_emerg_lim_torque});
  GroupBox_verification_speed = NewTitleGroup(g, 13, alTop, 80);
  NewFieldPanels(*this, GroupBox_verification_speed, 28, {&FlowPanel_vel_window, &FlowPanel_vel_win_dtime});
  GroupBox_profilo_rampe = NewTitleGroup(g, 13, alTop, 80);
  ComboBox_EmergenzaTipoRampe =
      Vc2NewOptionRow(this, GroupBox_profilo_rampe, 160, Panel_EmergenzaTipoRampe, &Panel_flg2_EmergenzaTipoRampe);
  FlowPanel_EmergJerk = NewFieldPanel(GroupBox_profilo_rampe, 28);
}

// The page's fields are image fields: under a bus that gives them no key of
// the drive's (EtherNet/IP) they are read and written by their image
// offset, as every such field is.
void TVC2Frame_mdb_ctrl_var::CreateEditors() {
  // The template type has to match the width of the field in the image: 32 bits for the
  // decelerations, the velocity window and the jerk, 16 bits for the torque limit and the window
  // time. A wider type would reach into the bytes behind the field.
  AddEditor<uint32_t>(FlowPanel_decel_op, kDecelOperat_6384, 110);
  AddEditor<uint32_t>(FlowPanel_decel_halt, kDecelHalt, 110);
  AddEditor<uint32_t>(FlowPanel_dec_com_time_out, kDeceleration_6392, 110);
  MemoTorqueLimit = AddEditor<uint16_t>(FlowPanel_emerg_lim_torque, kFaultTorqueLimit_6400, 60);
  AddEditor<uint32_t>(FlowPanel_dec_fault_reaction, kDeceleration_6396, 110);
  AddEditor<uint32_t>(FlowPanel_vel_window, kVelocityWindow_1348, 110);
  AddEditor<uint16_t>(FlowPanel_vel_win_dtime, kVelWindowTime_1354, 60);
  AddEditor<uint32_t>(FlowPanel_EmergJerk, kJerk_1604, 110);
  // The mask 0xFFFF gives the combo the whole word, so choosing item 2 stores the value 2 and
  // leaves no other bits in the field.
  auto combo = [this](TComboBox* c, const DictImageField& f, const LangText4(&items)[3], TPanel* caption) {
    return AddControl(
        std::make_unique<PageBitsCombo>(this, c, f.offset, 0xFFFF, Items(items), &g_items, nullptr, caption));
  };
  Halt = combo(ComboBox_modo_halt, kHaltOptionCode_6412, busoption::kPowerOffCodes, Panel_modo_halt);
  // The time-out combo takes its items from kHaltModes, while the halt combo above takes
  // kPowerOffCodes; do not pair the tables with the fields by name.
  TimeOut = combo(ComboBox_modo_com_time_out, kComModeTimeout_6410, busoption::kHaltModes, Panel_modo_com_time_out);
  FaultReaction = combo(ComboBox_modo_fault_reaction, kFaultReactionOptions_6402, fieldbustext::kFaultReactions,
                        Panel_modo_fault_reaction);
  RampType =
      Vc2AddRampTypeCombo(this, ComboBox_EmergenzaTipoRampe, Panel_flg2_EmergenzaTipoRampe, Panel_EmergenzaTipoRampe);
}

// The order of this list is the order on the page, because Layout stacks the parts as they are
// returned here.
std::vector<TControl*> TVC2Frame_mdb_ctrl_var::ShownParts() const {
  std::vector<TControl*> out;
  for (TControl* c :
       std::initializer_list<TControl*>{FlowPanel_decel_op, GroupBox_halt, GroupBox_timeout_comunicazione,
                                        GroupBox_fault_reaction, GroupBox_verification_speed, GroupBox_profilo_rampe})
    if (c->Visible()) out.push_back(c);
  return out;
}

void TVC2Frame_mdb_ctrl_var::Layout() {
  // Under I/O control there is no bus to time out, and the operational
  // deceleration and the speed verification do not apply.
  const bool bus = DevBusTypeOfSlot(ViewIndex) != kBusIo;
  // Visibility has to be set before the loop below, since ShownParts picks the parts by it.
  FlowPanel_decel_op->Visible = bus;
  GroupBox_timeout_comunicazione->Visible = bus;
  GroupBox_verification_speed->Visible = bus;
  // Each shown part right below the one before.
  int top = 20;
  // With a halt group 80 high and a fault group 108 high, I/O control puts them at 20 and 100 and
  // the ramp group at 208.
  for (TControl* c : ShownParts()) {
    c->Top = top;
    top += c->Height();
  }
}

void TVC2Frame_mdb_ctrl_var::LoadPage() { Layout(); }

void TVC2Frame_mdb_ctrl_var::TextsPage() {
  GroupBox_mdb_ctrl_var->Caption = Tx(fieldbustext::kControlSetting);
  GroupBox_profilo_rampe->Caption = Tx(fieldbustext::kEmergencyRampProfile);
  GroupBox_timeout_comunicazione->Caption = Tx(fieldbustext::kCommunicationTimeout);
  GroupBox_fault_reaction->Caption = Tx(kFaultReaction);
  GroupBox_halt->Caption = Tx(fieldbustext::kHalt);
  GroupBox_verification_speed->Caption = Tx(fieldbustext::kVerificationSpeed);
  ShowParamCaption(Field<uint8_t>(kComModeTimeout_6410), Panel_modo_com_time_out, Tx(fieldbustext::kComModeTimeout),
                   nullptr, ViewIndex);
  ShowParamCaption(Field<uint8_t>(kFaultReactionOptions_6402), Panel_modo_fault_reaction, Tx(kFaultReactionSet),
                   nullptr, ViewIndex);
  ShowParamCaption(Field<uint8_t>(kHaltOptionCode_6412), Panel_modo_halt, Tx(kHaltOption), nullptr, ViewIndex);
  ShowParamCaption(Field<uint8_t>(kSettingFlags2), Panel_EmergenzaTipoRampe, Tx(kVc2TypeRamps), nullptr, ViewIndex);
}

PAGE_UNIT_CALLBACKS(Vc2frm_mdb_ctrl_var, g_unit)

/*
 * Builds the PROFIdrive control options page for two buses from one frame class, whose Profinet
 * flag is fixed at construction. The constructor lays out the rows, CreateEditors binds them to
 * fields of the drive image, and TextsPage captions them. All three have to branch on the flag in
 * the same way, because the controls of the other bus stay null. Each bus also has its own watch
 * list and page unit.
 */
#include "vc2/fieldbus/profi/Vc2frm_Prf_Ctrl_Var.h"

#include "core/Globvar.h"
#include "pages/BusOptionTexts.h"
#include "pages/FieldBusParts.h"
#include "pages/FieldBusTexts.h"
#include "pages/FieldPanelRows.h"
#include "vc2/pages/control/Vc2CtrlWordPage.h"

namespace {

using namespace Vc2Fields;

const LangText4 kTxtFaultReaction = {{L"Fault reaction", L"Fault reaction", L"Réaction au défaut", L"故障响应"}};
const LangText4 kTxtFaultReactionSet = {
    {L"Modo fault reaction", L"Fault reaction set", L"Mode réaction au défaut", L"故障响应模式"}};
const LangText4 kTxtOutLock = {{L"Mantiene uscite su timeout comunicazione", L"Blocks outputs on communication timeout",
                                L"Maintient les sorties sur timeout communication", L"通信超时时保持输出"}};

// Each field that the Profibus page edits is listed here, so an editor added to CreateEditors
// needs its field added as well. Field 7892 is in this list only; 6402, 6396 and 6400 are in the
// Profinet list only.
Vc2WatchList g_bus{PageImg(kComModeTimeout_7336), PageImg(kModeCtrlPLC),      PageImg(kComTimeoutDecel),
                   PageImg(kPLCRampDecel),        PageImg(kOffRampDecel),     PageImg(kQuickStopDecel),
                   PageImg(kDecelOperat_7356),    PageImg(kPositioningDecel), PageImg(kSettingInputs_7892),
                   PageImg(kSettingFlags2),       PageImg(kJerk_1604)};
Vc2WatchList g_net{PageImg(kComModeTimeout_7336),
                   PageImg(kModeCtrlPLC),
                   PageImg(kComTimeoutDecel),
                   PageImg(kPLCRampDecel),
                   PageImg(kOffRampDecel),
                   PageImg(kQuickStopDecel),
                   PageImg(kDecelOperat_7356),
                   PageImg(kPositioningDecel),
                   PageImg(kFaultReactionOptions_6402),
                   PageImg(kDeceleration_6396),
                   PageImg(kFaultTorqueLimit_6400),
                   PageImg(kSettingFlags2),
                   PageImg(kJerk_1604)};

// Both read first one interval after they open.
PageUnit g_busUnit{"Vc2frm_PrfBus_Ctrl_Var", MakePageFrame<TVC2Frame_PrfBus_Ctrl_Var>, {&g_bus}, {false, true, 3}};
PageUnit g_netUnit{"Vc2frm_PrfNet_Ctrl_Var", MakePageFrame<TVC2Frame_PrfNet_Ctrl_Var>, {&g_net}, {false, true, 3}};

}  // namespace

// The Profinet page is taller, 560 against 470, because it gets a whole fault-reaction group where
// Profibus gets just one more row.
TVC2PrfCtrlVarFrame::TVC2PrfCtrlVarFrame(TComponent* owner, uint8_t view, bool profinet)
    : TPageFrame(owner, view, 460, profinet ? 560 : 470, kVc2PageLine), Profinet(profinet) {
  GroupBox_Prf_ctrl_var = NewTitleGroup(Panel_frm, 16);
  TGroupBox* g = GroupBox_Prf_ctrl_var;
  // Top to bottom in creation order (alTop rows).
  ComboBox_type_contr_plc = Vc2NewOptionRow(this, g, 160, Panel_type_contr_plc);
  NewFieldPanels(*this, g, 28,
                 {&FlowPanel_decel_ctr_plc, &FlowPanel_decel_off, &FlowPanel_decel_quick_stop,
                  &FlowPanel_decel_operation, &FlowPanel_decel_position});
  // 108 - 80 = 28, the height of the check box row that Profibus adds to this group below.
  GroupBox_alarm_timeout = NewTitleGroup(g, 13, alTop, profinet ? 80 : 108);
  ComboBox_type_err_com = Vc2NewOptionRow(this, GroupBox_alarm_timeout, 160, Panel_type_err_com);
  FlowPanel_decel_err_com = NewFieldPanel(GroupBox_alarm_timeout, 28);
  if (!profinet) {
    Panel_set_out_lock = FieldbusCheckRow(*this, GroupBox_alarm_timeout, 28, CheckBox_set_out_lock,
                                          Panel_set_out_lock_on_off, Panel_inset_set_out_lock);
  } else {
    // Has to be created before the ramp profile group to stand above it on the page.
    GroupBox_fault_reaction = NewTitleGroup(g, 13, alTop, 108);
    ComboBox_modo_fault_reaction = Vc2NewOptionRow(this, GroupBox_fault_reaction, 200, Panel_modo_fault_reaction);
    NewFieldPanels(*this, GroupBox_fault_reaction, 28, {&FlowPanel_dec_fault_reaction, &FlowPanel_emerg_lim_torque});
  }
  GroupBox_profilo_rampe = NewTitleGroup(g, 13, alTop, 80);
  // The additional panel is handed to RampType in CreateEditors; the other option combos pass null
  // in its place.
  ComboBox_EmergenzaTipoRampe =
      Vc2NewOptionRow(this, GroupBox_profilo_rampe, 160, Panel_EmergenzaTipoRampe, &Panel_flg2_EmergenzaTipoRampe);
  FlowPanel_EmergJerk = NewFieldPanel(GroupBox_profilo_rampe, 28);
}

// Needs the panels and combos of the constructor, so a row added there gets its binding here,
// under the same Profinet condition.
void TVC2PrfCtrlVarFrame::CreateEditors() {
  AddEditor<uint32_t>(FlowPanel_decel_err_com, kComTimeoutDecel, 120);
  AddEditor<uint32_t>(FlowPanel_decel_ctr_plc, kPLCRampDecel, 120);
  AddEditor<uint32_t>(FlowPanel_decel_off, kOffRampDecel, 120);
  AddEditor<uint32_t>(FlowPanel_decel_quick_stop, kQuickStopDecel, 120);
  AddEditor<uint32_t>(FlowPanel_decel_operation, kDecelOperat_7356, 120);
  AddEditor<uint32_t>(FlowPanel_decel_position, kPositioningDecel, 120);
  if (Profinet) {
    AddEditor<uint32_t>(FlowPanel_dec_fault_reaction, kDeceleration_6396, 110);
    // The torque limit is edited as a 16-bit value, while the decelerations and the jerk are
    // 32-bit; the type has to match the width of the field.
    AddEditor<uint16_t>(FlowPanel_emerg_lim_torque, kFaultTorqueLimit_6400, 60);
  }
  AddEditor<uint32_t>(FlowPanel_EmergJerk, kJerk_1604, 110);

  // Option combos: item index = value; a value they do not list selects no item.
  const PageComboItems reactions{&busoption::kPowerOffModes[0], &busoption::kPowerOffModes[1]};
  // The mask 0xFFFF makes the whole word the choice: selecting the second item stands for the
  // value 1, and no other bits share the word.
  TimeOut = AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_type_err_com, kComModeTimeout_7336.offset, 0xFFFF,
                                                       reactions, nullptr, nullptr, Panel_type_err_com));
  PlcRelease = AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_type_contr_plc, kModeCtrlPLC.offset, 0xFFFF,
                                                          reactions, nullptr, nullptr, Panel_type_contr_plc));
  if (Profinet) {
    FaultReaction = AddControl(std::make_unique<PageBitsCombo>(
        this, ComboBox_modo_fault_reaction, kFaultReactionOptions_6402.offset, 0xFFFF,
        PageComboItems{&fieldbustext::kFaultReactions[0], &fieldbustext::kFaultReactions[1],
                       &fieldbustext::kFaultReactions[2]},
        nullptr, nullptr, Panel_modo_fault_reaction));
  } else {
    // The 5 is a bit number in the settings word, not a mask, so the check box concerns that one
    // bit.
    OutLock = AddControl(std::make_unique<Vc2OnOffCheck>(this, CheckBox_set_out_lock, Panel_set_out_lock_on_off,
                                                         kSettingInputs_7892.offset, 5, Panel_inset_set_out_lock));
  }
  // This choice shares its word with other flags, so a narrow mask is used here and the remaining
  // bits are kept. The trapezoid is item 0 and the S ramp item 1.
  RampType =
      AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_EmergenzaTipoRampe, kSettingFlags2.offset,
                                                 kVc2EmergencyRampMask, PageComboItems{&kVc2RampTrapezoid, &kVc2RampS},
                                                 nullptr, Panel_flg2_EmergenzaTipoRampe, Panel_EmergenzaTipoRampe));
}

void TVC2PrfCtrlVarFrame::TextsPage() {
  const uint8_t v = ViewIndex;
  GroupBox_Prf_ctrl_var->Caption = Tx(fieldbustext::kControlSetting);
  GroupBox_alarm_timeout->Caption = Tx(fieldbustext::kCommunicationTimeout);
  GroupBox_profilo_rampe->Caption = Tx(fieldbustext::kEmergencyRampProfile);
  // Names the control from the field's dictionary entry alone; the field is addressed by its
  // offset in the first drive image.
  auto label = [v](const DictImageField& f, TControl* c) {
    Vc2CtrlLabel(_VC2.DriveImage[0] + f.offset, DictNames(f), c, v);
  };
  // Passes a text of the page along with the dictionary names, for fields whose control needs a
  // wording of its own, such as one bit or mask of a shared word.
  auto caption = [v](const DictImageField& f, const LangText4& text, TControl* c) {
    Vc2CtrlCaption(_VC2.DriveImage[0] + f.offset, DictNames(f), Tx(text), c, v);
  };
  label(kComModeTimeout_7336, Panel_type_err_com);
  label(kModeCtrlPLC, Panel_type_contr_plc);
  caption(kSettingFlags2, kVc2TypeRamps, Panel_EmergenzaTipoRampe);
  // The controls of the other bus are null, so neither branch may run on the wrong page.
  if (Profinet) {
    GroupBox_fault_reaction->Caption = Tx(kTxtFaultReaction);
    caption(kFaultReactionOptions_6402, kTxtFaultReactionSet, Panel_modo_fault_reaction);
  } else {
    caption(kSettingInputs_7892, kTxtOutLock, CheckBox_set_out_lock);
  }
}

PAGE_UNIT_CALLBACKS(Vc2frm_PrfBus_Ctrl_Var, g_busUnit)
PAGE_UNIT_CALLBACKS(Vc2frm_PrfNet_Ctrl_Var, g_netUnit)

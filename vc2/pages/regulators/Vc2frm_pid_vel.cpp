/*
 * Puts three 16-bit speed-loop gains and one option bit of a flag word on a page. The constructor
 * builds the panels, CreateEditors fills the gain rows, and ShowCompatibility decides from the
 * drive model whether the option row appears. Clicks and refreshes of the option both go through
 * shared flag helpers, which work on the same word and bit.
 */
#include "vc2/pages/regulators/Vc2frm_pid_vel.h"

#include "core/Settings.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FlagBit.h"
#include "pages/PageBlocks.h"
#include "vc2/main/logic/Vc2Logic.h"

#include "pages/ParameterTexts.h"

namespace {

const LangText4 kTitle = paramtext::kSpeedRegulator;
const LangText4 kCompatKelvo = {{L"Compatibilità PID Kelvo", L"Compability PID Kelvo", L"Compatibilité PID Kelvo",
                                 L"PID Kelvo 兼容"}};
const LangText4 kCompatBrasky = {{L"Compatibilità PID Brasky", L"Compability PID Brasky",
                                  L"Compatibilité PID Brasky", L"PID Brasky 兼容"}};

// The last entry is the word that kFlags addresses, so the option is polled along with the gains.
Vc2WatchList g_watch{PageImg(Vc2Fields::kSpeedKp_1364), PageImg(Vc2Fields::kSpeedKi_1366), PageImg(Vc2Fields::kSpeedKd),
                     PageImg(Vc2Fields::kSettingFlags2)};
PageUnit g_unit{"Vc2frm_pid_vel", MakePageFrame<TVC2Frame_pid_vel>, {&g_watch}};

// The display, click and refresh calls all take this index; if they differed, the box could show
// one bit and change another.
constexpr unsigned kBit = 3;
const uint32_t kFlags = Vc2Fields::kSettingFlags2.offset;

}  // namespace

TVC2Frame_pid_vel::TVC2Frame_pid_vel(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 418, 321, kVc2PageLine) {
  GroupBox_PID_vel = NewTitleGroup(Panel_frm, 16);
  FlowPanel_PID_speed_kp = NewFieldPanel(GroupBox_PID_vel, 34);
  FlowPanel_PID_speed_ki = NewFieldPanel(GroupBox_PID_vel, 34);
  FlowPanel_PID_speed_kd = NewFieldPanel(GroupBox_PID_vel, 34);
  Panel_compatibility_pid = NewBlankPanel(this, GroupBox_PID_vel, alTop, 400, 34);
  // Siblings docked with alTop stack by their Top, so a large value keeps this row below the gain
  // rows.
  Panel_compatibility_pid->SetTop(200);
  // The boxes docked at the row's end keep off the group's frame.
  Panel_compatibility_pid->Padding->Right = 2;
  Panel_flg_compatibility_pid = NewFlagPanel(Panel_compatibility_pid, 48);
  // Docking with alRight afterwards recomputes position and height; of these bounds only the width
  // of 48 lasts.
  Panel_flg_compatibility_pid->SetBounds(340, 7, 48, 20);
  Panel_flg_compatibility_pid->Align = alRight;
  Panel_compatibility_pid_on_off = NewBlankPanel(this, Panel_compatibility_pid, alRight, 35, 20);
  Panel_compatibility_pid_on_off->Font->Name = L"Arial";
  Panel_compatibility_pid_on_off->Font->Height = -13;
  Panel_compatibility_pid_on_off->Font->Style = TFontStyles() << fsBold;
  CheckBox_compatibility_pid = new TCheckBox(this);
  CheckBox_compatibility_pid->Parent = Panel_compatibility_pid;
  CheckBox_compatibility_pid->SetBounds(6, 8, 290, 18);
  CheckBox_compatibility_pid->Font->Name = L"Arial";
  CheckBox_compatibility_pid->Font->Height = -13;
  CheckBox_compatibility_pid->Caption = L"compatibility pid";
  CheckBox_compatibility_pid->OnClick = Bind(this, &TVC2Frame_pid_vel::CheckBox_compatibility_pidClick);
}

void TVC2Frame_pid_vel::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_PID_speed_kp, Vc2Fields::kSpeedKp_1364, 0);
  AddEditor<uint16_t>(FlowPanel_PID_speed_ki, Vc2Fields::kSpeedKi_1366, 0);
  AddEditor<uint16_t>(FlowPanel_PID_speed_kd, Vc2Fields::kSpeedKd, 0);
}

// Runs on load and on text changes, because the caption depends on both model and language. Models
// 0 and 1 have the option, each with its own caption; from 2 upwards the row is hidden and its
// caption and state are left untouched.
void TVC2Frame_pid_vel::ShowCompatibility() {
  const unsigned model = Vc2DriveModel();
  if (model >= 2) {
    Panel_compatibility_pid->Visible = false;
    return;
  }
  ShowParamCaption(Field<uint16_t>(kFlags), CheckBox_compatibility_pid, Tx(model == 0 ? kCompatKelvo : kCompatBrasky),
                   nullptr, ViewIndex);
  ShowOnOffState(CheckBox_compatibility_pid, Panel_compatibility_pid_on_off, PageBit(ImageU16(kFlags), kBit));
  Panel_compatibility_pid->Visible = true;
}

void TVC2Frame_pid_vel::LoadPage() {
  ShowCompatibility();
  Panel_flg_compatibility_pid->Caption = PageHexWord(ImageU16(kFlags));
}

void TVC2Frame_pid_vel::TextsPage() {
  GroupBox_PID_vel->Caption = Tx(kTitle);
  ShowCompatibility();
}

void TVC2Frame_pid_vel::StatePage(uint16_t rights) {
  ApplyEditRightsEdit(Field<uint16_t>(kFlags), CheckBox_compatibility_pid, rights);
}

void TVC2Frame_pid_vel::CheckBox_compatibility_pidClick(TObject*) {
  // The callback reads the image when it runs, so the hex text is built from the word as it stands
  // then.
  FlagCheckClicked(*this, kFlags, CheckBox_compatibility_pid, Panel_compatibility_pid_on_off, kBit,
                   [this] { Panel_flg_compatibility_pid->Caption = PageHexWord(ImageU16(kFlags)); });
}

void TVC2Frame_pid_vel::PageRefresh(const PageRefreshGate& gate) {
  // The base refresh runs whatever the gate says; gate.params holds back only the option bit.
  TPageFrame::PageRefresh(gate);
  if (!gate.params) return;
  // Only the option bit is taken; the check box runs no handler here.
  FlagCheckTakeBit(*this, kFlags, CheckBox_compatibility_pid, Panel_compatibility_pid_on_off, kBit);
}

PAGE_UNIT_CALLBACKS(Vc2frm_pid_vel, g_unit)

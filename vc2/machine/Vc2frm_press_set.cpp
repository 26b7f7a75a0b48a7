/*
 * Three plain servo-press pages that bind 16-bit parameters to editor rows: thresholds, regulator
 * gains with their exponents, and output scales with the pressure-reached window. Each page has
 * one watch list holding exactly the fields its editors bind, so a new field goes into the group's
 * row count, CreateEditors and the list. Only the output page changes shape: its Layout shows or
 * hides the analog groups by drive model and runs at each load.
 */
#include "vc2/machine/Vc2frm_press_set.h"

#include "vc2/main/logic/Vc2Logic.h"

#include "pages/TreeCaptionTexts.h"

namespace {

using namespace Vc2Fields;

constexpr int kFrameWidth = 460;
// 460 - 30 = 430; the groups nested in the output page are 16 narrower, 414.
constexpr int kGroupWidth = kFrameWidth - 30;

// Taken from the tree captions, so page title and tree share one text.
const LangText4 kSetting = treetext::kSetting;
const LangText4 kRegulator = {
    {L"Regolatore pressione", L"Pressure regulator", L"Régulateur de pression", L"压力调节器"}};
const LangText4 kOutSetting = {{L"Impostazioni uscite", L"Output setting", L"Réglages des sorties", L"输出设置"}};
const LangText4 kOut1 = {{L"Uscita Analogica 1", L"Analog Out 1", L"Sortie analogique 1", L"模拟输出 1"}};
const LangText4 kOut2 = {{L"Uscita Analogica 2", L"Analog Out 2", L"Sortie analogique 2", L"模拟输出 2"}};
const LangText4 kReached = {{L"Parametri pressione raggiunta", L"Parameters pressure reached",
                             L"Paramètres pression atteinte", L"压力到达参数"}};

Vc2WatchList g_set{PageImg(kPressureThreshold), PageImg(kPressureHysteresis), PageImg(kSpeedThreshold_5438),
                   PageImg(kAccelDecel_5440)};
Vc2WatchList g_pid{PageImg(kGainKp),       PageImg(kGainKi),       PageImg(kGainKd),
                   PageImg(kExponentOfKp), PageImg(kExponentOfKi), PageImg(kExponentOfKd)};
// Polled whole on every model, although the two full-scale rows are hidden below model 2.
Vc2WatchList g_out{PageImg(kFSPressureOut), PageImg(kFSSpeedOut), PageImg(kMaxPressureError), PageImg(kMaxTimeError)};
PageUnit g_setUnit{"Vc2frm_press_set", MakePageFrame<TVC2Frame_press_set>, {&g_set}};
PageUnit g_pidUnit{"Vc2frm_press_pid", MakePageFrame<TVC2Frame_press_pid>, {&g_pid}};
PageUnit g_outUnit{"Vc2frm_press_out", MakePageFrame<TVC2Frame_press_out>, {&g_out}};

}  // namespace

// ---- settings -------------------------------------------------------------------------

TVC2Frame_press_set::TVC2Frame_press_set(TComponent* owner, uint8_t view)
    : TVC2MachinePageFrame(owner, view, kFrameWidth, 180) {
  // The 4 must agree with the field array in CreateEditors, which indexes Rows without a check.
  GroupBox_Impostazioni = Vc2FieldGroup(*this, Panel_frm, 8, 8, kGroupWidth, 4, Rows);
  Vc2FitFrame(this, GroupBox_Impostazioni);
}

void TVC2Frame_press_set::CreateEditors() {
  // Position in this array decides the row: the first field goes to Rows[0], the last to Rows[3].
  const DictImageField* fields[] = {&kPressureThreshold, &kPressureHysteresis, &kSpeedThreshold_5438,
                                    &kAccelDecel_5440};
  for (std::size_t i = 0; i < 4; ++i) AddEditor<uint16_t>(Rows[i], *fields[i], 70);
}

void TVC2Frame_press_set::TextsPage() { GroupBox_Impostazioni->Caption = Tx(kSetting); }

// ---- pressure regulator -----------------------------------------------------------------

TVC2Frame_press_pid::TVC2Frame_press_pid(TComponent* owner, uint8_t view)
    : TVC2MachinePageFrame(owner, view, kFrameWidth, 240) {
  GroupBox_Reg_PID_pressione = Vc2FieldGroup(*this, Panel_frm, 8, 8, kGroupWidth, 6, Rows);
  Vc2FitFrame(this, GroupBox_Reg_PID_pressione);
}

void TVC2Frame_press_pid::CreateEditors() {
  // The gains are unsigned and the exponents below signed, so an exponent can be shown as
  // negative. Rows 0 to 2 pair with rows 3 to 5 in the order Kp, Ki, Kd.
  AddEditor<uint16_t>(Rows[0], kGainKp, 60);
  AddEditor<uint16_t>(Rows[1], kGainKi, 60);
  AddEditor<uint16_t>(Rows[2], kGainKd, 60);
  // Room for the widest value the drive can hold ("-32768").
  AddEditor<int16_t>(Rows[3], kExponentOfKp, 50);
  AddEditor<int16_t>(Rows[4], kExponentOfKi, 50);
  AddEditor<int16_t>(Rows[5], kExponentOfKd, 50);
}

void TVC2Frame_press_pid::TextsPage() { GroupBox_Reg_PID_pressione->Caption = Tx(kRegulator); }

// ---- outputs ------------------------------------------------------------------------------

TVC2Frame_press_out::TVC2Frame_press_out(TComponent* owner, uint8_t view)
    : TVC2MachinePageFrame(owner, view, kFrameWidth, 300) {
  GroupBox_press_setting = NewTitleGroup(Panel_frm, 16, alNone);
  // The height of 280 is provisional: Layout replaces it and fits the frame, which is why the
  // constructor does not.
  GroupBox_press_setting->SetBounds(8, 8, kGroupWidth, 280);
  std::vector<TFlowPanel*> rows;
  GroupBox_out_analog0 = Vc2FieldGroup(*this, GroupBox_press_setting, 8, 24, kGroupWidth - 16, 1, rows);
  FlowPanel_FS_out_vel = rows[0];
  // Top 0 is a placeholder here and for the next group; Layout stacks them. The rows vector is
  // refilled by each call, so its pointers are stored in between.
  GroupBox_out_analog1 = Vc2FieldGroup(*this, GroupBox_press_setting, 8, 0, kGroupWidth - 16, 1, rows);
  FlowPanel_FS_out_press = rows[0];
  GroupBox_par_pressure_reached = Vc2FieldGroup(*this, GroupBox_press_setting, 8, 0, kGroupWidth - 16, 2, rows);
  FlowPanel_press_error = rows[0];
  FlowPanel_press_error_time = rows[1];
}

// The analog editors are created on all models, so Layout only has to switch visibility. Analog
// output 1 carries the speed scale, output 2 the pressure scale.
void TVC2Frame_press_out::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_FS_out_vel, kFSSpeedOut, 70);
  AddEditor<uint16_t>(FlowPanel_FS_out_press, kFSPressureOut, 70);
  AddEditor<uint16_t>(FlowPanel_press_error, kMaxPressureError, 70);
  AddEditor<uint16_t>(FlowPanel_press_error_time, kMaxTimeError, 70);
}

// Stacks the visible groups from top 24 and closes the gap when the analog ones are hidden. With
// analog groups 50 high, the pressure-reached group lands at 24 + 50 + 50 = 124 on models 2 and 3,
// and at 24 on models 0 and 1.
void TVC2Frame_press_out::Layout() {
  // The analog outputs exist on models 2 and 3 only.
  const bool analog = Vc2DriveModel() >= 2;
  GroupBox_out_analog0->Visible = analog;
  GroupBox_out_analog1->Visible = analog;
  int top = 24;
  if (analog) {
    GroupBox_out_analog0->Top = top;
    top += GroupBox_out_analog0->GetHeight();
    GroupBox_out_analog1->Top = top;
    top += GroupBox_out_analog1->GetHeight();
  }
  // top is now the first free position, whether or not the analog groups were counted. The outer
  // group ends 8 below this one, and the frame is fitted last because it depends on that height.
  GroupBox_par_pressure_reached->Top = top;
  GroupBox_press_setting->Height = top + GroupBox_par_pressure_reached->GetHeight() + 8;
  Vc2FitFrame(this, GroupBox_press_setting);
}

// The model is read again at each load, so the layout follows a different drive.
void TVC2Frame_press_out::LoadPage() { Layout(); }

void TVC2Frame_press_out::TextsPage() {
  GroupBox_press_setting->Caption = Tx(kOutSetting);
  GroupBox_out_analog0->Caption = Tx(kOut1);
  GroupBox_out_analog1->Caption = Tx(kOut2);
  GroupBox_par_pressure_reached->Caption = Tx(kReached);
}

PAGE_UNIT_CALLBACKS(Vc2frm_press_set, g_setUnit)
PAGE_UNIT_CALLBACKS(Vc2frm_press_pid, g_pidUnit)
PAGE_UNIT_CALLBACKS(Vc2frm_press_out, g_outUnit)

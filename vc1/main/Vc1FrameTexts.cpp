// The VC1 main frame's texts of the remote-control toolbars and of the
// main-form items it owns, in the UI language. Captions are set first,
// then the buttons are widened or narrowed to their captions, then hints.
#include "core/Brand.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/FormxMain.h"
#include "core/forms/Utxgraph.h"
#include "platform/ui/Vcl.h"
#include "vc1/main/VC1FrmMain.h"

#include "core/texts/DriveControlTexts.h"
#include "core/texts/IoFunctionTexts.h"

namespace {

using Member = TSpeedButton* TVC1FrameMain::*;

// A button's caption (null: the form's stays) and hint (null: the form's
// stays) in the four languages.
struct ButtonText {
  // A pointer to member, not a button, so the constant tables need no frame to exist;
  // SetRemoteTexts applies them to its own frame with this->*.
  Member Button;
  LangText4 Caption;
  LangText4 Hint;
};

// Four null texts, one for each language, for a caption or hint that the form keeps. It is a macro
// because it stands for a braced initialiser inside the tables, and it is undefined after the last
// one.
#define N \
  { nullptr, nullptr, nullptr, nullptr }

const ButtonText kBusTexts[] = {
    {&TVC1FrameMain::SpeedButton_bus_power,
     {L"Power", L"Switch On", L"Marche", L"上电"},
     {L"Abilita potenza", L"Switched on", L"Puissance activée", L"使能电源"}},
    {&TVC1FrameMain::SpeedButton_bus_operative, drivetext::kOperation, drivetext::kOperationEnable},
    {&TVC1FrameMain::SpeedButton_bus_halt, drivetext::kHalt, drivetext::kHalt},
    {&TVC1FrameMain::SpeedButton_bus_remote,
     N,
     {L"Controllo locale", L"Local control", L"Commande locale", L"本地控制"}},
};
// The bus reset button is a TBitBtn, so it cannot be a row of a table of TSpeedButton members. Its
// two texts stand apart and SetRemoteTexts handles it by name.
const LangText4& kResetCaption = iotext::kReset;
const LangText4& kResetHint = drivetext::kAlarmsReset;

// The I/O toolbar: the caption follows a fixed prefix "I.n ".
const ButtonText kIoTexts[] = {
    {&TVC1FrameMain::SpeedButton_io_I0_power,
     {L"Power", L"Power", L"Puissance", L"电源"},
     {L"Abilita potenza", L"Switched on", L"Puissance activée", L"使能电源"}},
    {&TVC1FrameMain::SpeedButton_io_I1_operative,
     {L"Abilta Rif.", L"Enable Ref.", L"Activer réf.", L"使能参考"},
     drivetext::kOperationEnable},
    {&TVC1FrameMain::SpeedButton_io_I2_CW, iotext::kCW, iotext::kLimitSwitchCW},
    {&TVC1FrameMain::SpeedButton_io_I3_CCW, iotext::kCCW, iotext::kLimitSwitchCCW},
    {&TVC1FrameMain::SpeedButton_io_I4_input, drivetext::kInput, {L"Ingresso 4", L"Input 4", L"Entrée 4", L"输入 4"}},
    {&TVC1FrameMain::SpeedButton_io_I5_reset_alarm, iotext::kReset, drivetext::kAlarmsReset},
};

// Every row needs a caption in all four languages, because the caption loop assigns it without a
// null test. Only the hint may be N here.
const ButtonText kMotionTexts[] = {
    {&TVC1FrameMain::SpeedButton_can_pos_start_quota, drivetext::kStartPos, drivetext::kNewSetPoint},
    {&TVC1FrameMain::SpeedButton_can_pos_fly_change, drivetext::kImmediateChange, drivetext::kChangeSetImmediately},
    {&TVC1FrameMain::SpeedButton_can_pos_ass_rel, drivetext::kAbsoRela, drivetext::kAbsoluteRelative},
    {&TVC1FrameMain::SpeedButton_can_vel_mode_RFG_on_off, drivetext::kRFGOnOff, drivetext::kEnableRampFunction},
    {&TVC1FrameMain::SpeedButton_can_vel_mode_lock_on_off,
     {L"Lock On/Off", L"Lock On/Off", L"Verrou On/Off", L"锁定 开/关"},
     drivetext::kRampFunctionUnlock},
    {&TVC1FrameMain::SpeedButton_can_vel_mode_Ref_on_off, drivetext::kRefOnOff, drivetext::kEnableReferenceRamp},
    {&TVC1FrameMain::SpeedButton_can_hp_start, drivetext::kStartHP, drivetext::kHomingStart},
    {&TVC1FrameMain::SpeedButton_can_grbx_start, drivetext::kStart, drivetext::kEnableAxis},
    {&TVC1FrameMain::SpeedButton_can_grbx_res_enc, drivetext::kResEnc, drivetext::kResetEncoder},
    {&TVC1FrameMain::SpeedButton_can_grbx_res_pos, drivetext::kResPos, drivetext::kResetPosition},
    {&TVC1FrameMain::SpeedButton_can_grbx_sfasa, drivetext::kShift, drivetext::kShift},
    {&TVC1FrameMain::SpeedButton_mdb_pos_start_quota, {L"Start Rif.", L"Start Ref.", L"Départ réf.", L"启动参考"}, N},
    {&TVC1FrameMain::SpeedButton_mdb_pos_ass_relativ, {L"Abs./Rel", L"Abs./Rel.", L"Abs./Rel.", L"绝对/相对"}, N},
    {&TVC1FrameMain::SpeedButton_mdb_pos_jog_piu, iotext::kJogPlus, N},
    {&TVC1FrameMain::SpeedButton_mdb_pos_jog_meno, iotext::kJogMinus, N},
    {&TVC1FrameMain::SpeedButton_mdb_set_home, {L"Home P.", L"Home P.", L"Origine", L"原点"}, N},
    {&TVC1FrameMain::SpeedButton_mdb_grbx_start, drivetext::kStart, drivetext::kEnableAxis},
    {&TVC1FrameMain::SpeedButton_mdb_grbx_res_enc, drivetext::kResEnc, drivetext::kResetEncoder},
    {&TVC1FrameMain::SpeedButton_mdb_grbx_res_pos, drivetext::kResPos, drivetext::kResetPosition},
    {&TVC1FrameMain::SpeedButton_mdb_grbx_sfasa, drivetext::kShift, drivetext::kShift},
};
#undef N

// Keeps the index within the four texts: 0..3 pass unchanged, while a higher value such as 5
// becomes 1, English.
unsigned Lang() { return UiLang() > 3 ? 1 : UiLang(); }

}  // namespace

// The bit is set once a drive image has been taken in and cleared on disconnect, so the answer
// holds only for the moment of the call.
bool TVC1FrameMain::ImageValidNow() { return (_VC1.Link.LinkFlags[1].load() & VC1_LF1_READ_LISTS) != 0; }

// The caption comes from the brand data and not from a language table. FormMain must already
// exist.
void TVC1FrameMain::SetMenuTexts() {
  // The model item keeps the brand's model name, without an accelerator.
  FormMain->Menu_KELVO->Caption = BrandText(BRAND_MODEL_MENU_0);
}

// Each toolbar goes through separate passes, and the layout comes last because it depends on the
// final widths. Running it again after a language change overwrites the earlier texts; those left
// null in the tables stay as they are.
void TVC1FrameMain::SetRemoteTexts() {
  // Read once, so that all captions and hints of one run are in the same language.
  const unsigned lang = Lang();
  // Bus toolbar: texts, widths, hints.
  for (const ButtonText& t : kBusTexts)
    if (t.Caption.Text[lang]) (this->*t.Button)->Caption = t.Caption.Text[lang];
  // Set before the fitting pass below, which sizes the button to this caption.
  BitBtn_bus_reset_alarm->Caption = kResetCaption.Text[lang];
  for (const ButtonText& t : kBusTexts)
    if (t.Caption.Text[lang]) FitSpeedButtonWidth(this->*t.Button);
  FitBitBtnWidth(BitBtn_bus_reset_alarm);
  // Unlike the captions, bus hints are assigned without a null test, so each bus row must have a
  // hint in every language. The remote button has no caption of its own here but still gets its
  // hint.
  for (const ButtonText& t : kBusTexts) (this->*t.Button)->Hint = t.Hint.Text[lang];
  BitBtn_bus_reset_alarm->Hint = kResetHint.Text[lang];
  // I/O toolbar.
  for (unsigned n = 0; n < std::size(kIoTexts); ++n) {
    // The row's position is the input number shown: row 3 gives "I.3 " followed by its caption.
    // Reordering or inserting rows in kIoTexts would therefore renumber the buttons.
    const ButtonText& t = kIoTexts[n];
    (this->*t.Button)->Caption = L"I." + std::to_wstring(n) + L" " + t.Caption.Text[lang];
  }
  // Fitted only after the prefix has been added, so the width covers the whole caption and not
  // just the translated part.
  for (const ButtonText& t : kIoTexts) FitSpeedButtonWidth(this->*t.Button);
  for (const ButtonText& t : kIoTexts) (this->*t.Button)->Hint = t.Hint.Text[lang];
  // Motion toolbars.
  for (const ButtonText& t : kMotionTexts) (this->*t.Button)->Caption = t.Caption.Text[lang];
  // No null test is needed before fitting, since every motion button has just received a caption.
  for (const ButtonText& t : kMotionTexts) FitSpeedButtonWidth(this->*t.Button);
  // Rows with N as hint are skipped, so buttons such as SpeedButton_mdb_set_home keep the hint set
  // in the form.
  for (const ButtonText& t : kMotionTexts)
    if (t.Hint.Text[lang]) (this->*t.Button)->Hint = t.Hint.Text[lang];
  // The toolbars follow their buttons' new widths.
  LayoutRemoteToolbars();
}

/*
 * Provides the texts, warnings and controls that the position-sensor calibration windows share.
 * The settings dialog is built by BuildPosSensorCkBody, gets its wording from SetPosSensorCkTexts
 * and ends with mrOk or mrNo. Its value editors live in smart pointers, which are released at
 * close and again in the destructor. The run window's body is only laid out and dashed here; its
 * values are written elsewhere.
 */
#include "commissioning/PosSensorWindows.h"

#include "commissioning/CalibParts.h"
#include "commissioning/ControlPlace.h"
#include "core/Messaggi.h"

#include "core/forms/WindowParts.h"
#include "core/texts/DriveControlTexts.h"
#include "core/texts/ToolWindowTexts.h"

const LangText4 kPosSensorTxtMode = drivetext::kMode;
const LangText4 kPosSensorTxtModePolesOffset = {
    {L"Poli Motore + Offset", L"Motor Poles + Offset", L"Pôles moteur + offset", L"电机极数 + 偏移"}};
const LangText4 kPosSensorTxtModePoles = {{L"Poli Motore", L"Motor Poles", L"Pôles moteur", L"电机极数"}};
const LangText4 kPosSensorTxtCurrentWarn1 = {{L"L'errata impostazione della corrente", L"Incorrect setting of the current",
                                     L"Un mauvais réglage du courant", L"电流设置错误"}};
const LangText4 kPosSensorTxtCurrentWarn2 = {
    {L" può danneggiare il motore!", L" can damage the motor!", L" peut endommager le moteur !", L" 可能损坏电机！"}};
const LangText4 kPosSensorTxtSumOf = {{L"La somma di ", L"The sum of ", L"La somme de ", L"位数 "}};
const LangText4 kPosSensorTxtAnd = tooltext::kAnd;
const LangText4 kPosSensorTxtNotAbove31 = {{L"\n non deve superare il valore 31!", L"\n must not exceed the value 31!",
                                   L"\n ne doit pas dépasser la valeur 31 !", L"\n 之和不得超过 31！"}};
const LangText4 kPosSensorTxtRestart = {{L"Riavviare la Taratura per completarla!", L"Restart Tuning to complete it!",
                                L"Relancer l'étalonnage pour le terminer !", L"请重新启动校准以完成！"}};

// Used for both the mode list and the run text, so the two name a mode in the same words.
UnicodeString PosSensorModeText(bool polesOnly) {
  return Tx(polesOnly ? kPosSensorTxtModePoles : kPosSensorTxtModePolesOffset);
}

// `tail` is appended as it is, so the caller must include any space or punctuation that should
// precede it.
UnicodeString PosSensorRunText(bool polesOnly, const wchar_t* tail) {
  return UnicodeString(Tx(kCalibTxtTuning)) + L" " + PosSensorModeText(polesOnly) + tail;
}

void PosSensorCurrentWarning() {
  Application->MessageBox(UnicodeString(Tx(kPosSensorTxtCurrentWarn1)) + L"\n" + Tx(kPosSensorTxtCurrentWarn2),
                          Tx(kCalibTxtAttention), MB_OK | MB_ICONEXCLAMATION);
}

// Puts the two field captions in quotes inside the sentence. No spaces are added around the
// joining word, so they have to be part of kPosSensorTxtAnd. In English the text starts with \"The
// sum of 'A'\" for a first caption A and ends, on a new line, with \" must not exceed the value
// 31!\".
void PosSensorBitSumWarning(const UnicodeString& singleTurn, const UnicodeString& multiTurn) {
  const UnicodeString text = UnicodeString(Tx(kPosSensorTxtSumOf)) + L"'" + singleTurn + L"'" + Tx(kPosSensorTxtAnd) +
                             L"'" + multiTurn + L"'" + Tx(kPosSensorTxtNotAbove31);
  Application->MessageBox(text, Tx(kCalibTxtAttention), MB_OK | MB_ICONEXCLAMATION);
}

// The three blocks are stacked by fixed numbers in a client height of 400: settings from 4 to 234,
// the notice from 238 to 348, the buttons from 352 to 396. Making one taller means moving those
// below it. `form` owns the controls, so the members are plain pointers that must not be deleted.
void PosSensorCkControls::BuildPosSensorCkBody(TForm* form) {
  PlaceWindow(form, bsDialog, 360, 400);
  GroupBox_impostazioni = CalibGroup(form, form, L"GroupBox_impostazioni", 4, 4, 352, 230);
  Panel_modo = CalibPanel(form, GroupBox_impostazioni, L"Panel_modo", 8, 18, 336, 30);
  Panel_modo->Alignment = taLeftJustify;
  ComboBox_modo_tar = new TComboBox(form);
  ComboBox_modo_tar->Parent = Panel_modo;
  ComboBox_modo_tar->Name = L"ComboBox_modo_tar";
  ComboBox_modo_tar->Style = csDropDownList;
  ComboBox_modo_tar->SetBounds(120, 4, 200, 22);
  FlowPanel_corr_nom = CalibFlow(form, GroupBox_impostazioni, L"FlowPanel_corr_nom", 52);
  PageControl_feedback_type = new TPageControl(form);
  PageControl_feedback_type->Parent = GroupBox_impostazioni;
  PageControl_feedback_type->Name = L"PageControl_feedback_type";
  PageControl_feedback_type->SetBounds(8, 84, 336, 70);
  // Both feedback pages are made on the same page control, so only one of the two sets of encoder
  // fields is in view at a time.
  auto sheet = [this, form](const wchar_t* name) {
    return NewSheet(form, PageControl_feedback_type, false, nullptr, name);
  };
  TabSheet_mot_feedback_encoder_increment = sheet(L"TabSheet_mot_feedback_encoder_increment");
  TabSheet_mot_feedback_encoder_serial_ssi = sheet(L"TabSheet_mot_feedback_encoder_serial_ssi");
  FlowPanel_encoder_imp = CalibFlow(form, TabSheet_mot_feedback_encoder_increment, L"FlowPanel_encoder_imp", 2);
  Panel_encoder_risoluzione_giro_increment = CalibPanel(form, TabSheet_mot_feedback_encoder_increment,
                                                      L"Panel_encoder_risoluzione_giro_increment", 8, 32, 200, 26);
  Panel_encoder_risoluzione_giro_increment->Alignment = taLeftJustify;
  Panel_encoder_risoluzione_giro_dat_increment = CalibPanel(form, TabSheet_mot_feedback_encoder_increment,
                                                          L"Panel_encoder_risoluzione_giro_dat_increment", 212, 32,
                                                          110, 26);
  FlowPanel_encoder_bit_single_turn =
      CalibFlow(form, TabSheet_mot_feedback_encoder_serial_ssi, L"FlowPanel_encoder_bit_single_turn", 2);
  FlowPanel_encoder_bit_multi_turn =
      CalibFlow(form, TabSheet_mot_feedback_encoder_serial_ssi, L"FlowPanel_encoder_bit_multi_turn", 32);
  Panel_conferma = CalibPanel(form, GroupBox_impostazioni, L"Panel_conferma", 8, 160, 336, 36);
  BitBtn_conferma_corrente = CalibButton(form, Panel_conferma, L"BitBtn_conferma_corrente", 90, 4, 155, 28);
  GroupBox_attenzione = CalibGroup(form, form, L"GroupBox_attenzione", 4, 238, 352, 110);
  RichEdit_dialog = CalibDialogEdit(form, GroupBox_attenzione);
  Panel_button2 = CalibPanel(form, form, L"Panel_button2", 4, 352, 352, 44);
  BitBtn_close = CalibButton(form, Panel_button2, L"BitBtn_close", 60, 0, 100, 28);
  BitBtn_continua = CalibButton(form, Panel_button2, L"BitBtn_continua", 190, 0, 100, 28);
  // Continue starts disabled, so the dialog can't be confirmed with it until the window's own
  // logic enables it.
  BitBtn_continua->Enabled = false;
  Timer_monitor_seriale = new TTimer(form, 50, true);
  // Serves as a one-shot for the bit-sum warning: its handler switches it off at the first tick.
  Timer_chk = new TTimer(form, 50, false);
}

// Compares and remembers in one call, so a change is reported just once. If the pulses go from
// 1024 to 2048 at the same current, the first call returns true and the next one false.
bool PosSensorCkControls::PosSensorMotorChanged(uint16_t current, uint32_t pulses) {
  if (current == LastCurrent && pulses == LastPulses) return false;
  LastCurrent = current;
  LastPulses = pulses;
  return true;
}

void PosSensorCkControls::SetPosSensorCkTexts(TForm* form, const PosSensorCkTexts& t, bool linear) {
  form->Caption = Tx(*t.Caption);
  GroupBox_impostazioni->Caption = Tx(*t.Group);
  Panel_modo->Caption = Tx(kPosSensorTxtMode);
  // Clearing the list also drops the selection, so the index is kept and put back once the items
  // exist again. A change of language thus leaves the chosen mode as it was; with nothing
  // selected, -1 is restored.
  const int index = ComboBox_modo_tar->ItemIndex();
  ComboBox_modo_tar->Items->Clear();
  // The order gives the index its meaning: 0 is poles and offset, 1 is poles only.
  ComboBox_modo_tar->Items->Add(PosSensorModeText(false));
  ComboBox_modo_tar->Items->Add(PosSensorModeText(true));
  ComboBox_modo_tar->ItemIndex = index;
  BitBtn_conferma_corrente->Caption = Tx(*t.ConfirmCurrent);
  // Cleared first, so that calling this again replaces the notice and does not lengthen it.
  RichEdit_dialog->Clear();
  RichEdit_dialog->Lines->Add(L"      ");
  RichEdit_dialog->Lines->Add(Tx(kCalibTxtFreeRotor));
  RichEdit_dialog->Lines->Add(Tx(*t.BeforeTuning));
  BitBtn_close->Caption = Tx(kCalibTxtClose);
  BitBtn_continua->Caption = Tx(kCalibTxtContinue);
  GroupBox_attenzione->Caption = Tx(kCalibTxtAttention);
  FlowPanel_corr_nom->Caption = UnicodeString(Tx(*t.RatedCurrent)) + L" [A]";
  // These four captions have wording that depends on `linear`; the texts above are the same for
  // both cases.
  FlowPanel_encoder_imp->Caption = t.Pulses.Of(linear);
  Panel_encoder_risoluzione_giro_increment->Caption = t.Resolution.Of(linear);
  FlowPanel_encoder_bit_single_turn->Caption = t.SingleTurn.Of(linear);
  FlowPanel_encoder_bit_multi_turn->Caption = t.MultiTurn.Of(linear);
}

// Resetting an empty pointer does nothing, so this may be called repeatedly, as happens when a
// closed form is later destroyed.
void PosSensorCkControls::FreePosSensorEditors() {
  EditCurrent.reset();
  EditPulses.reset();
  EditSingleTurn.reset();
  EditMultiTurn.reset();
}

TPosSensorCkForm::TPosSensorCkForm(TComponent* AOwner, const wchar_t* name) : TForm(AOwner) {
  Name = name;
  BuildPosSensorCkBody(this);
}

// The destructor's body runs before the base classes are torn down, so the editors go while the
// form's controls still exist.
TPosSensorCkForm::~TPosSensorCkForm() { FreePosSensorEditors(); }

void TPosSensorCkForm::FormClose(TObject*, TCloseAction&) { FreePosSensorEditors(); }

void TPosSensorCkForm::BitBtn_continuaClick(TObject*) { ModalResult = mrOk; }
void TPosSensorCkForm::BitBtn_closeClick(TObject*) { ModalResult = mrNo; }

void TPosSensorCkForm::Timer_chkTimer(TObject*) {
  // Must come before the warning: a message box keeps dispatching messages, so a timer left on
  // would tick again and open further boxes over the first.
  Timer_chk->Enabled = false;
  PosSensorBitSumWarning(SingleTurnCaption(), MultiTurnCaption());
}

// Replaces the top of 0 given when the buttons were built. With a panel 44 high and a button 28
// high, the top becomes (44 - 28) / 2 = 8. Continue takes the top of Close, which centres it too
// as long as both have the same height.
void TPosSensorCkForm::CentreDialogButtons() {
  BitBtn_close->Top = (Panel_button2->Height() - BitBtn_close->Height()) / 2;
  BitBtn_continua->Top = BitBtn_close->Top();
}

// The three result rows stand 28 pixels apart, at 214, 242 and 270, and are 26 high, which leaves
// a gap of 2. Each value panel is a child of its row, so its position counts from the row's
// corner.
void PosSensorRunControls::BuildPosSensorRunBody(TComponent* owner, TWinControl* parent) {
  GroupBox_taratura_pos_sensor = CalibGroup(owner, parent, L"GroupBox_taratura_pos_sensor", 0, 0, 0, 0);
  GroupBox_taratura_pos_sensor->Align = alClient;
  Image_rotor = CalibImage(owner, GroupBox_taratura_pos_sensor, L"Image_rotor", 110, 18, 190, 190);
  Panel_str_position = CalibPanel(owner, GroupBox_taratura_pos_sensor, L"Panel_str_position", 20, 214, 370, 26);
  Panel_str_position->Alignment = taLeftJustify;
  Panel_posizione = CalibPanel(owner, Panel_str_position, L"Panel_posizione", 200, 2, 166, 22);
  Panel_str_coppie = CalibPanel(owner, GroupBox_taratura_pos_sensor, L"Panel_str_coppie", 20, 242, 370, 26);
  Panel_str_coppie->Alignment = taLeftJustify;
  Panel_poli_motore = CalibPanel(owner, Panel_str_coppie, L"Panel_poli_motore", 200, 2, 166, 22);
  // Kept in a local variable only, because its caption is the same in each language and needs no
  // later update.
  TPanel* offset = CalibPanel(owner, GroupBox_taratura_pos_sensor, L"Panel_str_offset", 20, 270, 370, 26);
  offset->Caption = L"Offset";
  offset->Alignment = taLeftJustify;
  // The offset row holds two values side by side, from 100 to 196 and from 200 to 366; the second
  // lines up with the value panels of the rows above.
  Panel_offset_pos_sensor = CalibPanel(owner, offset, L"Panel_offset_pos_sensor", 100, 2, 96, 22);
  Panel_offset_pos_sensor_grad = CalibPanel(owner, offset, L"Panel_offset_pos_sensor_grad", 200, 2, 166, 22);
}

// Resets the four value panels to a neutral mark, so that figures of an earlier run can't be taken
// for new ones.
void PosSensorRunControls::DashPosSensorPanels() {
  for (TPanel* p : {Panel_posizione, Panel_poli_motore, Panel_offset_pos_sensor_grad, Panel_offset_pos_sensor})
    p->Caption = L"-----";
}

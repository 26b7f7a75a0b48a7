/*
 * Lets the user check and correct the motor and sensor settings before a procedure, and opens the
 * way to Continue only after a warning has been acknowledged. The values live in the line's memory
 * image, reached by byte offsets from SensorCheckLine; Word and Dword read them under the line's
 * mutex, while the editors hold pointers straight into it. The constructor builds the controls and
 * ends with DoCreate, FormCreate puts the editors on them, FormShow fills in texts and values and
 * picks the sensor sheet, and FormClose drops the editors. Editor callbacks find the form through
 * g_open, and the dialog's outcome is its ModalResult: mrOk from Continue, mrNo from Close.
 */
#include "commissioning/SensorCheckWindow.h"

#include <cstring>
#include <mutex>

#include "commissioning/CalibParts.h"
#include "commissioning/ControlPlace.h"
#include "commissioning/PosSensorWindows.h"
#include "commissioning/ProcWindow.h"
#include "core/Messaggi.h"

namespace {

// "La somma di 'x'  e  'y'\n non deve superare il valore 31!"
const LangText4 kTxtSumOf = {{L"La somma di ", L"The sum of ", L"La somme de ", L""}};
// The current warning, and the one that also names the poles (SSI).
const LangText4 kTxtWarnCurrent = {
    {L"L'errata impostazione della corrente\n può danneggiare il motore!",
     L"Incorrect setting of the current\n can damage the motor!",
     L"Un mauvais réglage du courant\n peut endommager le moteur !", L"电流设置错误\n可能损坏电机！"}};
const LangText4 kTxtWarnPoles = {
    {L"L'errata impostazione della corrente può danneggiare il motore!\n"
     L"L'errata impostazione dei poli motore\n comporta un errato calcolo dello zero del sensore!\n",
     L"Incorrect setting of the current\n can damage the motor!\n"
     L"Incorrect setting of the motor poles\n leads to an incorrect calculation of the zero of the sensor!\n",
     L"Un mauvais réglage du courant peut endommager le moteur !\n"
     L"Un mauvais réglage des pôles moteur\n entraîne un calcul erroné du zéro du capteur !\n",
     L"电流设置错误可能损坏电机！\n电机极数设置错误\n会导致传感器零点计算错误！\n"}};

// The dialog open now (its editors' callbacks carry no context).
TSensorCheckForm* g_open = nullptr;

// Copies under the lock, so a writer using the same mutex cannot leave a half-changed value here;
// memcpy also allows any byte offset. The mutex is a plain std::mutex, so a caller must not
// already hold it.
uint16_t Word(const SensorCheckLine& line, uint32_t offset) {
  uint16_t v;
  std::lock_guard<std::mutex> lk(line.Lock());
  std::memcpy(&v, line.Image0() + offset, 2);
  return v;
}

uint32_t Dword(const SensorCheckLine& line, uint32_t offset) {
  uint32_t v;
  std::lock_guard<std::mutex> lk(line.Lock());
  std::memcpy(&v, line.Image0() + offset, 4);
  return v;
}

// Motor type 1 picks one variant of the paired captions, and every other value the other.
unsigned Linear(const SensorCheckLine& line) { return Word(line, line.MotorType) == 1 ? 1u : 0u; }

// Gives the address inside the image without taking the lock. T must match the width of the field
// (32 bits for Pulses, 16 for the others edited here), and the image must outlive the editor that
// keeps the pointer.
template <class T>
T* Field(const SensorCheckLine& line, uint32_t offset) {
  return reinterpret_cast<T*>(line.Image0() + offset);
}

// Check callbacks of the editors.
uint8_t CheckBitSum(void* field, double value, uint16_t, double, double) {
  if (!g_open) return 0;
  const SensorCheckLine& line = g_open->Line;
  // One callback serves both bit editors: the field's address tells which one is being changed,
  // and the other count is read from the image. Any address but the single-turn one is treated as
  // multi-turn.
  const uint32_t other = field == line.Image0() + line.SingleTurn ? line.MultiTurn : line.SingleTurn;
  // The limit itself is allowed: with 12 bits in the other field, the entered value may reach
  // kMaxSerialBits - 12.
  if (value + Word(line, other) <= kMaxSerialBits) return 0;
  // The warning opens from the timer's handler, after this callback has returned to the editor,
  // and not from inside it.
  g_open->Timer_chk->Enabled = true;
  return 1;
}

uint8_t ShowResolution(void*, double value, uint16_t, double, double) {
  if (g_open)
    g_open->Panel_encoder_risoluzione_giro_dat_increment->Caption = std::to_wstring(4ull * static_cast<uint64_t>(value));
  // Gives the same 0 as an allowed bit sum: this callback only follows the entered value, showing
  // four counts per pulse, so 1024 pulses read 4096.
  return 0;
}

// An editor's host: caption on the left, the editor flowing in from the right.
TFlowPanel* NewFlow(TComponent* owner, TWinControl* parent, const wchar_t* name, int l, int t, int w) {
  TFlowPanel* p = PlaceControl<TFlowPanel>(owner, parent, name, l, t, w, 30);
  p->FlowStyle = fsRightToLeftTopBottom;
  return p;
}

}  // namespace



TSensorCheckForm::TSensorCheckForm(TComponent* AOwner, const SensorCheckLine& line)
    : TForm(AOwner), Line(line) {
  // Set before DoCreate has the editors made, so a callback during their construction already
  // finds the form. A form made later takes the place over.
  g_open = this;
  Name = line.Name;
  PlaceWindow(this, bsDialog, 380, 400);

  GroupBox_impostazioni = PlaceControl<TGroupBox>(this, this, L"GroupBox_impostazioni", 4, 4, 372, 214);
  Panel_poli_motore = NewPanel(this, GroupBox_impostazioni, L"Panel_poli_motore", 8, 18, 356, 30);
  Panel_poli_motore->Alignment = taLeftJustify;
  ComboBox_poli_motore_rotativo =
      PlaceControl<TComboBox>(this, Panel_poli_motore, L"ComboBox_poli_motore_rotativo", 270, 4, 80, 22);
  ComboBox_poli_motore_rotativo->Style = csDropDownList;
  FlowPanel_corr_nom = NewFlow(this, GroupBox_impostazioni, L"FlowPanel_corr_nom", 8, 50, 356);

  PageControl_feedback_type =
      PlaceControl<TPageControl>(this, GroupBox_impostazioni, L"PageControl_feedback_type", 8, 82, 356, 84);
  TabSheet_mot_feedback_encoder_increment =
      NewSheet(this, PageControl_feedback_type, false, nullptr, L"TabSheet_mot_feedback_encoder_increment");
  FlowPanel_encoder_imp = NewFlow(this, TabSheet_mot_feedback_encoder_increment, L"FlowPanel_encoder_imp", 0, 4, 348);
  Panel_encoder_risoluzione_giro_increment = NewPanel(this, TabSheet_mot_feedback_encoder_increment,
                                                      L"Panel_encoder_risoluzione_giro_increment", 0, 38, 348, 30);
  Panel_encoder_risoluzione_giro_increment->Alignment = taLeftJustify;
  Panel_encoder_risoluzione_giro_dat_increment =
      NewPanel(this, Panel_encoder_risoluzione_giro_increment, L"Panel_encoder_risoluzione_giro_dat_increment", 250,
               4, 94, 22);
  TabSheet_mot_feedback_encoder_serial_ssi =
      NewSheet(this, PageControl_feedback_type, false, nullptr, L"TabSheet_mot_feedback_encoder_serial_ssi");
  FlowPanel_encoder_bit_single_turn =
      NewFlow(this, TabSheet_mot_feedback_encoder_serial_ssi, L"FlowPanel_encoder_bit_single_turn", 0, 4, 348);
  FlowPanel_encoder_bit_multi_turn =
      NewFlow(this, TabSheet_mot_feedback_encoder_serial_ssi, L"FlowPanel_encoder_bit_multi_turn", 0, 38, 348);
  TabSheet_mot_feedback_encoder_serial_biss =
      NewSheet(this, PageControl_feedback_type, false, nullptr, L"TabSheet_mot_feedback_encoder_serial_biss");
  // The BiSS bit counts sit in plain panels without editors; FormShow writes them once, and the
  // user cannot change them here.
  Panel_encoder_biss_bit_single_turn_str = NewPanel(this, TabSheet_mot_feedback_encoder_serial_biss,
                                                    L"Panel_encoder_biss_bit_single_turn_str", 0, 4, 348, 30);
  Panel_encoder_biss_bit_single_turn_str->Alignment = taLeftJustify;
  Panel_encoder_biss_bit_single_turn = NewPanel(this, Panel_encoder_biss_bit_single_turn_str,
                                                L"Panel_encoder_biss_bit_single_turn", 270, 4, 74, 22);
  Panel_encoder_biss_bit_multi_turn_str = NewPanel(this, TabSheet_mot_feedback_encoder_serial_biss,
                                                   L"Panel_encoder_biss_bit_multi_turn_str", 0, 38, 348, 30);
  Panel_encoder_biss_bit_multi_turn_str->Alignment = taLeftJustify;
  Panel_encoder_biss_bit_multi_turn = NewPanel(this, Panel_encoder_biss_bit_multi_turn_str,
                                               L"Panel_encoder_biss_bit_multi_turn", 270, 4, 74, 22);

  // Width and left edge are provisional; SetLanguageTexts sets both again for the sensor type.
  BitBtn_conferma_corrente =
      PlaceControl<TBitBtn>(this, GroupBox_impostazioni, L"BitBtn_conferma_corrente", 108, 176, 155, 28);

  GroupBox_attenzione = PlaceControl<TGroupBox>(this, this, L"GroupBox_attenzione", 4, 222, 372, 120);
  RichEdit_dialog = PlaceControl<TRichEdit>(this, GroupBox_attenzione, L"RichEdit_dialog", 8, 18, 356, 94);
  RichEdit_dialog->ReadOnly = true;
  RichEdit_dialog->Color = clInfoBk;
  RichEdit_dialog->Font->Color = clRed;

  Panel_button2 = NewPanel(this, this, L"Panel_button2", 4, 346, 372, 44);
  BitBtn_close = PlaceControl<TBitBtn>(this, Panel_button2, L"BitBtn_close", 60, 4, 100, 28);
  BitBtn_continua = PlaceControl<TBitBtn>(this, Panel_button2, L"BitBtn_continua", 212, 4, 100, 28);
  // The button needs no OnClick handler: its ModalResult ends the modal dialog when it is clicked.
  BitBtn_continua->ModalResult = mrOk;
  // Starts locked with no name in the hint, as the confirm button has no caption yet;
  // SetLanguageTexts fills it in.
  ProcWaitingButton(BitBtn_continua, false, L"");

  // Already running when the form opens, so FormCreate has to set LastCurrent and LastPulses
  // before messages are processed.
  Timer_monitor_seriale = new TTimer(this, 50, true);
  Timer_chk = new TTimer(this, 50, false);

  BitBtn_conferma_corrente->OnClick = Bind(this, &TSensorCheckForm::BitBtn_conferma_correnteClick);
  BitBtn_close->OnClick = Bind(this, &TSensorCheckForm::BitBtn_closeClick);
  ComboBox_poli_motore_rotativo->OnChange = Bind(this, &TSensorCheckForm::ComboBox_poli_motore_rotativoChange);
  Timer_monitor_seriale->OnTimer = Bind(this, &TSensorCheckForm::Timer_monitor_serialeTimer);
  Timer_chk->OnTimer = Bind(this, &TSensorCheckForm::Timer_chkTimer);
  OnShow = Bind(this, &TSensorCheckForm::FormShow);
  OnClose = Bind(this, &TSensorCheckForm::FormClose);
  OnCreate = Bind(this, &TSensorCheckForm::FormCreate);
  // Has to stay last: it fires OnCreate, and FormCreate needs the flow panels as hosts for its
  // editors.
  DoCreate();
}

TSensorCheckForm::~TSensorCheckForm() {
  // Cleared only if it still points here, so a newer form keeps its entry. Doing it before the
  // editors go makes a late callback from them find no form.
  if (g_open == this) g_open = nullptr;
  // The editors sit on this form's panels, so they go before the base class destroys the controls.
  // After FormClose they are already empty and the resets do nothing.
  CurrentEditor.reset();
  PulsesEditor.reset();
  SingleTurnEditor.reset();
  MultiTurnEditor.reset();
}

void TSensorCheckForm::FormCreate(TObject*) {
  // Holds off the pole list's change handler until FormShow has filled everything in.
  Shown = false;
  const SensorCheckLine& l = Line;
  // Each editor gets the address of its own field in the image and the line's Send; only the pulse
  // and bit editors also get a callback.
  CurrentEditor = std::make_unique<MemoUpDwx<uint16_t>>(FlowPanel_corr_nom, Field<uint16_t>(l, l.RatedCurrent), 0,
                                                        60000.0, 0.0, 2, 70, 0, l.Send);
  PulsesEditor = std::make_unique<MemoUpDwx<uint32_t>>(FlowPanel_encoder_imp, Field<uint32_t>(l, l.Pulses), 0,
                                                       16777216.0, l.PulsesMinimum, 0, 90, 0, l.Send, &ShowResolution);
  SingleTurnEditor = std::make_unique<MemoUpDwx<uint16_t>>(FlowPanel_encoder_bit_single_turn,
                                                           Field<uint16_t>(l, l.SingleTurn), 0, l.SingleTurnMaximum, 4.0,
                                                           0, 70, 0, l.Send, &CheckBitSum);
  MultiTurnEditor = std::make_unique<MemoUpDwx<uint16_t>>(FlowPanel_encoder_bit_multi_turn,
                                                          Field<uint16_t>(l, l.MultiTurn), 0, 31.0, 0.0, 0, 70, 0, l.Send,
                                                          &CheckBitSum);
  // The starting point for the monitor timer, which then reports only changes made after this.
  LastCurrent = Word(l, l.RatedCurrent);
  LastPulses = Dword(l, l.Pulses);
}

// Also used by the bit-sum warning, so the message names the fields exactly as their labels do.
UnicodeString TSensorCheckForm::SingleTurnCaption() const {
  return Line.Texts.Single.Of(Linear(Line) != 0);
}
UnicodeString TSensorCheckForm::MultiTurnCaption() const { return Line.Texts.Multi.Of(Linear(Line) != 0); }

void TSensorCheckForm::SetLanguageTexts() {
  const SensorCheckTexts& t = Line.Texts;
  Caption = Tx(t.Caption);
  GroupBox_impostazioni->Caption = Tx(t.Settings);
  Panel_poli_motore->Caption = Tx(kCalibTxtPoles);
  ComboBox_poli_motore_rotativo->Items->Clear();
  // The list shows poles while the image holds pole pairs: 3 pairs is index 2 and reads 6.
  for (int i = 1; i <= Line.PoleItems; ++i) ComboBox_poli_motore_rotativo->Items->Add(std::to_wstring(2 * i));
  // A pole-pair count outside the list selects nothing.
  const uint16_t pairs = Word(Line, Line.PolePairs);
  ComboBox_poli_motore_rotativo->ItemIndex = pairs >= 1 && pairs <= Line.PoleItems ? pairs - 1 : -1;
  // Feedback type 3 gets the longer wording that includes the motor poles, hence the wider button;
  // the confirm click makes the same test for its warning.
  const bool ssi = Word(Line, Line.FeedbackType) == 3;
  BitBtn_conferma_corrente->Width = ssi ? 225 : 155;
  BitBtn_conferma_corrente->Caption = Tx(ssi ? t.ConfirmPoles : t.Confirm);
  // Centred after the width is known: in a box 372 wide, 155 gives 108 and 225 gives 73.
  BitBtn_conferma_corrente->Left = (GroupBox_impostazioni->Width() - BitBtn_conferma_corrente->Width()) / 2;
  RichEdit_dialog->Clear();
  RichEdit_dialog->Lines->Add(L"      ");
  RichEdit_dialog->Lines->Add(Tx(kCalibTxtFreeRotor));
  RichEdit_dialog->Lines->Add(Tx(t.Free2));
  BitBtn_close->Caption = Tx(kCalibTxtClose);
  BitBtn_continua->Caption = Tx(kCalibTxtContinue);
  // Passes on the present enabled state, so setting the texts again after the confirmation does
  // not lock Continue. It follows the confirm caption because the hint quotes it.
  ProcWaitingButton(BitBtn_continua, BitBtn_continua->Enabled(), BitBtn_conferma_corrente->Caption());
  GroupBox_attenzione->Caption = LangText(TXT_ATTENZIONE);
  FlowPanel_corr_nom->Caption = UnicodeString(Tx(t.Rated)) + L" [A]";
  const bool lin = Linear(Line) != 0;
  FlowPanel_encoder_imp->Caption = t.Pulses.Of(lin);
  Panel_encoder_risoluzione_giro_increment->Caption = t.Resolution.Of(lin);
  FlowPanel_encoder_bit_single_turn->Caption = t.Single.Of(lin);
  Panel_encoder_biss_bit_single_turn_str->Caption = t.Single.Of(lin);
  FlowPanel_encoder_bit_multi_turn->Caption = t.Multi.Of(lin);
  Panel_encoder_biss_bit_multi_turn_str->Caption = t.Multi.Of(lin);
}

// Every move is relative to the present position, so this may run only once per form; a second
// call would shift everything again.
void TSensorCheckForm::DropSensorSheets() {
  // Without the sensor's sheets what lies below them moves up and the
  // window ends with its buttons.
  const int h = PageControl_feedback_type->Height() + 2;
  PageControl_feedback_type->Visible = false;
  // With the sheets 84 high the shift is 86: this button goes from 176 to 90, the warning box from
  // 222 to 136 and the button panel from 346 to 260.
  BitBtn_conferma_corrente->Top = BitBtn_conferma_corrente->Top() - h;
  GroupBox_impostazioni->Height = GroupBox_impostazioni->Height() - h;
  for (TControl* c : std::initializer_list<TControl*>{GroupBox_attenzione, Panel_button2}) c->Top = c->Top() - h;
  ClientHeight = ClientHeight() - h;
}

// Works for one showing: it uses the editors FormCreate made, and FormClose destroys them.
void TSensorCheckForm::FormShow(TObject*) {
  BitBtn_close->Top = (Panel_button2->Height() - BitBtn_close->Height()) / 2;
  BitBtn_continua->Top = BitBtn_close->Top();
  SetLanguageTexts();
  // Filled from the stored pulses here, and by ShowResolution once the user edits. The 64-bit
  // factor keeps a large 32-bit count from overflowing when multiplied by 4.
  Panel_encoder_risoluzione_giro_dat_increment->Caption = std::to_wstring(4ull * Dword(Line, Line.Pulses));
  CurrentEditor->ShowValue();
  // The line itself maps its feedback type to a sheet; only the editors on the chosen sheet are
  // asked to show their value.
  switch (Line.SheetOf(Word(Line, Line.FeedbackType))) {
    case SensorSheet::HallsOnly:
    case SensorSheet::NoSensor: DropSensorSheets(); break;
    case SensorSheet::Incremental:
      PageControl_feedback_type->ActivePage = TabSheet_mot_feedback_encoder_increment;
      PulsesEditor->ShowValue();
      break;
    case SensorSheet::Serial:
      PageControl_feedback_type->ActivePage = TabSheet_mot_feedback_encoder_serial_ssi;
      SingleTurnEditor->ShowValue();
      MultiTurnEditor->ShowValue();
      break;
    case SensorSheet::BiSS:
      PageControl_feedback_type->ActivePage = TabSheet_mot_feedback_encoder_serial_biss;
      Panel_encoder_biss_bit_single_turn->Caption = std::to_wstring(Word(Line, Line.SingleTurn));
      Panel_encoder_biss_bit_multi_turn->Caption = std::to_wstring(Word(Line, Line.MultiTurn));
      break;
    // Leaves the layout and the active page as they were built.
    case SensorSheet::Nothing: break;
  }
  // Set last, so filling the pole list above cannot write a value to the drive.
  Shown = true;
}

void TSensorCheckForm::FormClose(TObject*, TCloseAction&) {
  // A bit-sum warning still waiting on the timer is dropped, so it does not appear once the dialog
  // is closed.
  Timer_chk->Enabled = false;
  CurrentEditor.reset();
  PulsesEditor.reset();
  SingleTurnEditor.reset();
  MultiTurnEditor.reset();
}

// A wrong pole count gives a wrong sensor zero: the one chosen is written
// like the other settings, into the image and to the drive.
void TSensorCheckForm::ComboBox_poli_motore_rotativoChange(TObject*) {
  if (!Shown) return;
  const int i = ComboBox_poli_motore_rotativo->ItemIndex();
  // Nothing selected gives -1 and writes nothing; otherwise index 3, shown as 8 poles, becomes 4
  // pairs.
  if (i < 0 || i >= Line.PoleItems) return;
  const uint16_t pairs = static_cast<uint16_t>(i + 1);
  uint8_t* field = Line.Image0() + Line.PolePairs;
  {
    // Covers just the copy and is released before Send, which therefore runs without the mutex
    // held.
    std::lock_guard<std::mutex> lk(Line.Lock());
    std::memcpy(field, &pairs, 2);
  }
  // Send is given only the field's address, so the new count must already be in the image.
  Line.Send(field);
}

void TSensorCheckForm::BitBtn_conferma_correnteClick(TObject*) {
  const bool ssi = Word(Line, Line.FeedbackType) == 3;
  // Blocks until the user dismisses it, so Continue is enabled only after the warning was on
  // screen. Nothing is written to the image or the drive here.
  Application->MessageBox(Tx(ssi ? kTxtWarnPoles : kTxtWarnCurrent), LangText(TXT_ATTENZIONE),
                          MB_OK | MB_ICONWARNING);
  ProcWaitingButton(BitBtn_continua, true, L"");
}

void TSensorCheckForm::BitBtn_closeClick(TObject*) { ModalResult = mrNo; }

void TSensorCheckForm::Timer_monitor_serialeTimer(TObject*) {
  const uint16_t current = Word(Line, Line.RatedCurrent);
  const uint32_t pulses = Dword(Line, Line.Pulses);
  // Compares the image itself, so a change counts whether it came from the editors here or from
  // elsewhere. Pole pairs and bit counts are not watched.
  if (current == LastCurrent && pulses == LastPulses) return;
  // Both are stored before the refresh, so one change leads to one refresh.
  LastCurrent = current;
  LastPulses = pulses;
  if (Line.MotorPageRefresh) Line.MotorPageRefresh();
}

void TSensorCheckForm::Timer_chkTimer(TObject*) {
  // Switched off before the box opens: the box keeps processing messages, and a running timer
  // would open another one every 50 ms.
  Timer_chk->Enabled = false;
  const UnicodeString text = UnicodeString(Tx(kTxtSumOf)) + L"'" + SingleTurnCaption() + L"'" +
                             Tx(kPosSensorTxtAnd) + L"'" + MultiTurnCaption() + L"'" + Tx(kPosSensorTxtNotAbove31);
  Application->MessageBox(text, LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
}

#include "vc2/commissioning/Vc2formx_azzera_sensor_ck.h"

#include <cstring>
#include <mutex>

#include "commissioning/CalibParts.h"
#include "commissioning/ControlPlace.h"
#include "commissioning/PosSensorWindows.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "links/Drvcomxtx.h"
#include "vc2/commissioning/Vc2ProcWindow.h"
#include "vc2/main/Vc2Commissioning.h"

TVC2Form_Azzera_Sensor_Ck* VC2Form_Azzera_Sensor_Ck = nullptr;

const LangText4 kVc2SensorTxtConfirm = {
    {L"Conferma corrente", L"Confirm current", L"Confirmer le courant", L"确认电流"}};
const LangText4 kVc2SensorTxtRated = {
    {L"Corrente nominale motore", L"Motor rated current", L"Courant nominal moteur", L"电机额定电流"}};
const LangText4 kVc2SensorTxtPulses[2] = {
    {{L"Impulsi/giro", L"Pulses/rev", L"Impulsions/tour", L"脉冲/转"}},
    {{L"Impulsi/passo polare", L"Pulses/pole pitch", L"Impulsions/pas polaire", L"脉冲/极距"}}};
const LangText4 kVc2SensorTxtResolution[2] = {
    {{L"Risoluzione/giro", L"Resolution/rev", L"Résolution/tour", L"分辨率/转"}},
    {{L"Risoluzione/passo polare", L"Resolution/pole pitch", L"Résolution/pas polaire", L"分辨率/极距"}}};
const LangText4 kVc2SensorTxtMulti[2] = {
    {{L"Bit multi giro", L"Multi-turn bits", L"Bits multitour", L"多圈位数"}},
    {{L"Bit multi passo polare", L"Multi pole-pitch bits", L"Bits multi pas polaire", L"多极距位数"}}};

namespace {

const LangText4 kTxtCaption = {{L"Impostazioni Taratura", L"Tuning settings", L"Réglages de l'étalonnage", L"校准设置"}};
const LangText4 kTxtSettings = {{L"Impostazioni", L"Settings", L"Réglages", L"设置"}};
const LangText4 kTxtConfirmPoles = {{L"Conferma corrente - Poli Motore", L"Confirm current - Motor poles",
                                     L"Confirmer courant - Pôles moteur", L"确认电流 - 电机极数"}};
const LangText4 kTxtFree2 = {{L"prima di iniziare la Taratura!", L"before starting the tuning!",
                              L"avant de commencer l'étalonnage !", L"然后才能开始校准！"}};
// Rotary wording, then the linear one (motor type 1).
const LangText4 kTxtSingle[2] = {
    {{L"Bit singolo giro", L"Single-turn bits", L"Bits monotour", L"单圈位数"}},
    {{L"Bit singolo passo polare", L"Single pole-pitch bits", L"Bits pas polaire unique", L"单极距位数"}}};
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
TVC2Form_Azzera_Sensor_Ck* g_open = nullptr;

uint8_t* Vc2Image0() { return _VC2.DriveImage[0]; }
std::mutex& Vc2Lock() { return _VC2.ImageLock; }
void Vc2MotorPageRefresh() {
  if (g_Vc2PageRefresh.MotorePageLoad) g_Vc2PageRefresh.MotorePageLoad(0);
}
SensorSheet Vc2SheetOf(uint16_t type) {
  switch (type) {
    case 2: return SensorSheet::HallsOnly;
    case 0:
    case 1:
    case 10: return SensorSheet::Incremental;
    case 3:
    case 11: return SensorSheet::Serial;
    // Sensorless has no sensor data to check: as for the resolver.
    case 4:
    case 5: return SensorSheet::NoSensor;
    // The second BiSS kind is a serial absolute encoder like the others.
    case 6:
    case 7:
    case 8:
    case 9:
    case 12:
    case 13: return SensorSheet::BiSS;
    default: return SensorSheet::Nothing;
  }
}

const SensorCheckTexts kVc2Texts{kTxtCaption,
                                 kTxtSettings,
                                 kTxtConfirmPoles,
                                 kVc2SensorTxtConfirm,
                                 kTxtFree2,
                                 kVc2SensorTxtRated,
                                 {kVc2SensorTxtPulses[0], kVc2SensorTxtPulses[1]},
                                 {kVc2SensorTxtResolution[0], kVc2SensorTxtResolution[1]},
                                 {kTxtSingle[0], kTxtSingle[1]},
                                 {kVc2SensorTxtMulti[0], kVc2SensorTxtMulti[1]}};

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

unsigned Linear(const SensorCheckLine& line) { return Word(line, line.MotorType) == 1 ? 1u : 0u; }

template <class T>
T* Field(const SensorCheckLine& line, uint32_t offset) {
  return reinterpret_cast<T*>(line.Image0() + offset);
}

// Check callbacks of the editors.
uint8_t CheckBitSum(void* field, double value, uint16_t, double, double) {
  if (!g_open) return 0;
  const SensorCheckLine& line = g_open->Line;
  const uint32_t other = field == line.Image0() + line.SingleTurn ? line.MultiTurn : line.SingleTurn;
  if (value + Word(line, other) <= kMaxSerialBits) return 0;
  g_open->Timer_chk->Enabled = true;
  return 1;
}

uint8_t ShowResolution(void*, double value, uint16_t, double, double) {
  if (g_open)
    g_open->Panel_encoder_risoluzione_giro_dat_increment->Caption = std::to_wstring(4ull * static_cast<uint64_t>(value));
  return 0;
}

TPanel* NewPanel(TComponent* owner, TWinControl* parent, const wchar_t* name, int l, int t, int w, int h) {
  return PlaceControl<TPanel>(owner, parent, name, l, t, w, h);
}

// An editor's host: caption on the left, the editor flowing in from the right.
TFlowPanel* NewFlow(TComponent* owner, TWinControl* parent, const wchar_t* name, int l, int t, int w) {
  TFlowPanel* p = PlaceControl<TFlowPanel>(owner, parent, name, l, t, w, 30);
  p->FlowStyle = fsRightToLeftTopBottom;
  return p;
}

TTabSheet* NewSheet(TComponent* owner, TPageControl* pc, const wchar_t* name) {
  TTabSheet* s = new TTabSheet(owner);
  s->PageControl = pc;
  s->Name = name;
  s->TabVisible = false;
  return s;
}

}  // namespace

const SensorCheckLine& Vc2SensorCheckLine() {
  static const SensorCheckLine line{L"VC2Form_Azzera_Sensor_Ck",
                                    &Vc2Image0,
                                    &Vc2Lock,
                                    204,
                                    208,
                                    210,
                                    212,
                                    218,
                                    222,
                                    242,
                                    40,
                                    16.0,
                                    40.0,
                                    &DrvSendVar,
                                    &Vc2MotorPageRefresh,
                                    &ProcAlarmWord,
                                    &Vc2SheetOf,
                                    kVc2Texts};
  return line;
}

TVC2Form_Azzera_Sensor_Ck::TVC2Form_Azzera_Sensor_Ck(TComponent* AOwner)
    : TVC2Form_Azzera_Sensor_Ck(AOwner, Vc2SensorCheckLine()) {}

TVC2Form_Azzera_Sensor_Ck::TVC2Form_Azzera_Sensor_Ck(TComponent* AOwner, const SensorCheckLine& line)
    : TForm(AOwner), Line(line) {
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
      NewSheet(this, PageControl_feedback_type, L"TabSheet_mot_feedback_encoder_increment");
  FlowPanel_encoder_imp = NewFlow(this, TabSheet_mot_feedback_encoder_increment, L"FlowPanel_encoder_imp", 0, 4, 348);
  Panel_encoder_risoluzione_giro_increment = NewPanel(this, TabSheet_mot_feedback_encoder_increment,
                                                      L"Panel_encoder_risoluzione_giro_increment", 0, 38, 348, 30);
  Panel_encoder_risoluzione_giro_increment->Alignment = taLeftJustify;
  Panel_encoder_risoluzione_giro_dat_increment =
      NewPanel(this, Panel_encoder_risoluzione_giro_increment, L"Panel_encoder_risoluzione_giro_dat_increment", 250,
               4, 94, 22);
  TabSheet_mot_feedback_encoder_serial_ssi =
      NewSheet(this, PageControl_feedback_type, L"TabSheet_mot_feedback_encoder_serial_ssi");
  FlowPanel_encoder_bit_single_turn =
      NewFlow(this, TabSheet_mot_feedback_encoder_serial_ssi, L"FlowPanel_encoder_bit_single_turn", 0, 4, 348);
  FlowPanel_encoder_bit_multi_turn =
      NewFlow(this, TabSheet_mot_feedback_encoder_serial_ssi, L"FlowPanel_encoder_bit_multi_turn", 0, 38, 348);
  TabSheet_mot_feedback_encoder_serial_biss =
      NewSheet(this, PageControl_feedback_type, L"TabSheet_mot_feedback_encoder_serial_biss");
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
  BitBtn_continua->ModalResult = mrOk;
  ProcWaitingButton(BitBtn_continua, false, L"");

  Timer_monitor_seriale = new TTimer(this, 50, true);
  Timer_chk = new TTimer(this, 50, false);

  BitBtn_conferma_corrente->OnClick = Bind(this, &TVC2Form_Azzera_Sensor_Ck::BitBtn_conferma_correnteClick);
  BitBtn_close->OnClick = Bind(this, &TVC2Form_Azzera_Sensor_Ck::BitBtn_closeClick);
  ComboBox_poli_motore_rotativo->OnChange = Bind(this, &TVC2Form_Azzera_Sensor_Ck::ComboBox_poli_motore_rotativoChange);
  Timer_monitor_seriale->OnTimer = Bind(this, &TVC2Form_Azzera_Sensor_Ck::Timer_monitor_serialeTimer);
  Timer_chk->OnTimer = Bind(this, &TVC2Form_Azzera_Sensor_Ck::Timer_chkTimer);
  OnShow = Bind(this, &TVC2Form_Azzera_Sensor_Ck::FormShow);
  OnClose = Bind(this, &TVC2Form_Azzera_Sensor_Ck::FormClose);
  OnCreate = Bind(this, &TVC2Form_Azzera_Sensor_Ck::FormCreate);
  DoCreate();
}

TVC2Form_Azzera_Sensor_Ck::~TVC2Form_Azzera_Sensor_Ck() {
  if (g_open == this) g_open = nullptr;
  CurrentEditor.reset();
  PulsesEditor.reset();
  SingleTurnEditor.reset();
  MultiTurnEditor.reset();
}

void TVC2Form_Azzera_Sensor_Ck::FormCreate(TObject*) {
  Shown = false;
  const SensorCheckLine& l = Line;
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
  LastCurrent = Word(l, l.RatedCurrent);
  LastPulses = Dword(l, l.Pulses);
}

UnicodeString TVC2Form_Azzera_Sensor_Ck::SingleTurnCaption() const {
  return Line.Texts.Single.Of(Linear(Line) != 0);
}
UnicodeString TVC2Form_Azzera_Sensor_Ck::MultiTurnCaption() const { return Line.Texts.Multi.Of(Linear(Line) != 0); }

void TVC2Form_Azzera_Sensor_Ck::SetLanguageTexts() {
  const SensorCheckTexts& t = Line.Texts;
  Caption = Tx(t.Caption);
  GroupBox_impostazioni->Caption = Tx(t.Settings);
  Panel_poli_motore->Caption = Tx(kCalibTxtPoles);
  ComboBox_poli_motore_rotativo->Items->Clear();
  for (int i = 1; i <= Line.PoleItems; ++i) ComboBox_poli_motore_rotativo->Items->Add(std::to_wstring(2 * i));
  // A pole-pair count outside the list selects nothing.
  const uint16_t pairs = Word(Line, Line.PolePairs);
  ComboBox_poli_motore_rotativo->ItemIndex = pairs >= 1 && pairs <= Line.PoleItems ? pairs - 1 : -1;
  const bool ssi = Word(Line, Line.FeedbackType) == 3;
  BitBtn_conferma_corrente->Width = ssi ? 225 : 155;
  BitBtn_conferma_corrente->Caption = Tx(ssi ? t.ConfirmPoles : t.Confirm);
  BitBtn_conferma_corrente->Left = (GroupBox_impostazioni->Width() - BitBtn_conferma_corrente->Width()) / 2;
  RichEdit_dialog->Clear();
  RichEdit_dialog->Lines->Add(L"      ");
  RichEdit_dialog->Lines->Add(Tx(kCalibTxtFreeRotor));
  RichEdit_dialog->Lines->Add(Tx(t.Free2));
  BitBtn_close->Caption = Tx(kCalibTxtClose);
  BitBtn_continua->Caption = Tx(kCalibTxtContinue);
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

void TVC2Form_Azzera_Sensor_Ck::DropSensorSheets() {
  // Without the sensor's sheets what lies below them moves up and the
  // window ends with its buttons.
  const int h = PageControl_feedback_type->Height() + 2;
  PageControl_feedback_type->Visible = false;
  BitBtn_conferma_corrente->Top = BitBtn_conferma_corrente->Top() - h;
  GroupBox_impostazioni->Height = GroupBox_impostazioni->Height() - h;
  for (TControl* c : std::initializer_list<TControl*>{GroupBox_attenzione, Panel_button2}) c->Top = c->Top() - h;
  ClientHeight = ClientHeight() - h;
}

void TVC2Form_Azzera_Sensor_Ck::FormShow(TObject*) {
  BitBtn_close->Top = (Panel_button2->Height() - BitBtn_close->Height()) / 2;
  BitBtn_continua->Top = BitBtn_close->Top();
  SetLanguageTexts();
  Panel_encoder_risoluzione_giro_dat_increment->Caption = std::to_wstring(4ull * Dword(Line, Line.Pulses));
  CurrentEditor->ShowValue();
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
    case SensorSheet::Nothing: break;
  }
  Shown = true;
}

void TVC2Form_Azzera_Sensor_Ck::FormClose(TObject*, TCloseAction&) {
  Timer_chk->Enabled = false;
  CurrentEditor.reset();
  PulsesEditor.reset();
  SingleTurnEditor.reset();
  MultiTurnEditor.reset();
}

// A wrong pole count gives a wrong sensor zero: the one chosen is written
// like the other settings, into the image and to the drive.
void TVC2Form_Azzera_Sensor_Ck::ComboBox_poli_motore_rotativoChange(TObject*) {
  if (!Shown) return;
  const int i = ComboBox_poli_motore_rotativo->ItemIndex();
  if (i < 0 || i >= Line.PoleItems) return;
  const uint16_t pairs = static_cast<uint16_t>(i + 1);
  uint8_t* field = Line.Image0() + Line.PolePairs;
  {
    std::lock_guard<std::mutex> lk(Line.Lock());
    std::memcpy(field, &pairs, 2);
  }
  Line.Send(field);
}

void TVC2Form_Azzera_Sensor_Ck::BitBtn_conferma_correnteClick(TObject*) {
  const bool ssi = Word(Line, Line.FeedbackType) == 3;
  Application->MessageBox(Tx(ssi ? kTxtWarnPoles : kTxtWarnCurrent), LangText(TXT_ATTENZIONE),
                          MB_OK | MB_ICONWARNING);
  ProcWaitingButton(BitBtn_continua, true, L"");
}

void TVC2Form_Azzera_Sensor_Ck::BitBtn_closeClick(TObject*) { ModalResult = mrNo; }

void TVC2Form_Azzera_Sensor_Ck::Timer_monitor_serialeTimer(TObject*) {
  const uint16_t current = Word(Line, Line.RatedCurrent);
  const uint32_t pulses = Dword(Line, Line.Pulses);
  if (current == LastCurrent && pulses == LastPulses) return;
  LastCurrent = current;
  LastPulses = pulses;
  if (Line.MotorPageRefresh) Line.MotorPageRefresh();
}

void TVC2Form_Azzera_Sensor_Ck::Timer_chkTimer(TObject*) {
  Timer_chk->Enabled = false;
  const UnicodeString text = UnicodeString(Tx(kTxtSumOf)) + L"'" + SingleTurnCaption() + L"'" +
                             Tx(kPosSensorTxtAnd) + L"'" + MultiTurnCaption() + L"'" + Tx(kPosSensorTxtNotAbove31);
  Application->MessageBox(text, LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
}

bool Vc2SensorCheckPassed() { return SensorCheckPassed(VC2Form_Azzera_Sensor_Ck); }

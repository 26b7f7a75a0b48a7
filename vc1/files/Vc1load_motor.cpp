/*
 * Edits one VC1 motor record in a window: builds the controls, binds number editors to the
 * record's fields, and loads, saves and hands the record to the send window. Editors, combo boxes
 * and check boxes write straight into the shared record behind R(), and a second copy,
 * Vc1MotorEditSaved, holds its last saved state. Timer_run compares the two to find changes, so no
 * edit handler has to report one. The constructor makes the controls, FormShow makes the editors
 * and fills the lists before showing the record, and FormClose drops the editors again. The Loaded
 * flag keeps the change handlers quiet while the code itself sets the controls.
 */
#include "vc1/files/Vc1load_motor.h"

#include <cstring>
#include <cwchar>
#include <string>

#include "core/Globvar.h"
#include "core/LinkRecords.h"
#include "core/Messaggi.h"
#include "core/UiHooks.h"
#include "core/forms/OfflineDataForm.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/WindowParts.h"
#include "platform/sys/Files.h"
#include "print/PrintLineTexts.h"
#include "vc1/files/Vc1SendData.h"
#include "vc1/files/Vc1pid_corrente.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/main/Vc1stbarcmx.h"
#include "vc1/model/Vc1DataFiles.h"
#include "vc1/model/Vc1Image.h"
#include "vc1/pages/Vc1PageParts.h"

#include "core/texts/ToolWindowTexts.h"
#include "pages/MotFeedbackTexts.h"

// Set by the constructor and cleared by the destructor. The check callbacks are plain functions
// with no window argument they use, so they reach the window through this pointer and test it for
// null first.
TVC1Form_load_motor* VC1Form_load_motor = nullptr;

using namespace offlinetext;
using namespace offlineparts;

namespace {

const LangText4 kTxtCurrentPid = tooltext::kCurrentPID;
const LangText4 kTxtShow = {{L"Visualizza", L"Show", L"Afficher", L"显示"}};
// Motor-type labels: [0] rotary, [1] linear (the resolution and pulses
// captions are the feedback page's).
const LangText4 kTxtSingleTurn[2] = {
    {{L"Bit singolo giro", L"Bit single-turn", L"Bits mono-tour", L"单圈位数"}},
    {{L"Bit singolo passo polare", L"Bit single magnet pitch", L"Bits mono-pas polaire", L"单极距位数"}}};
const LangText4 kTxtMultiTurn[2] = {
    {{L"Bit multi giro", L"Bit multi-turn", L"Bits multi-tours", L"多圈位数"}},
    {{L"Bit multi passo polare", L"Bit multi magnet pitch", L"Bits multi-pas polaire", L"多极距位数"}}};
// First of the pieces Timer_chkTimer joins into one message. In English the result is "The sum of
// 'Bit single-turn'  and  'Bit multi-turn'" followed by a new line and the limit, so the spaces
// and the line break inside the pieces are part of the layout.
const LangText4 kTxtSumOf = {{L"La somma di ", L"The sum of ", L"La somme de ", L"总和 "}};
const LangText4 kTxtAnd = {{L"  e  ", L"  and  ", L"  et  ", L"  和  "}};
const LangText4 kTxtNotAbove31 = {{L"\n non deve superare il valore 31!", L"\n must not exceed the value 31!",
                                   L"\n ne doit pas dépasser la valeur 31!", L"\n 不得超过 31!"}};
const LangText4 kTxtNominalSpeed = tooltext::kNominalSpeed;
const LangText4 kTxtNominalCurrent = {{L"Corrente nominale", L"Nominal current", L"Courant nominal", L"额定电流"}};
const LangText4 kTxtPeakCurrent = {{L"Corrente picco", L"Peak current", L"Courant crête", L"峰值电流"}};
const LangText4 kTxtStallCurrent = {{L"Corrente Stallo", L"Stall Current", L"Courant de blocage", L"堵转电流"}};
const LangText4 kTxtNominalVoltage = {{L"Tensione Nominale", L"Nominal Voltage", L"Tension Nominale", L"额定电压"}};
const LangText4 kTxtMotorType = {{L"Tipo motore", L"Type motor", L"Type moteur", L"电机类型"}};
const LangText4 kTxtMotorPoles = tooltext::kMotorPoles;
const LangText4 kTxtPhaseResistor = {{L"Resistenza fase", L"Phase resistor", L"Résistance de phase", L"相电阻"}};
const LangText4 kTxtInductance = {{L"Induttanza Sincrona", L"Synchrony Inductance", L"Inductance Synchrone",
                                   L"同步电感"}};
const LangText4 kTxtI2tTime = {{L"Tempo I2t", L"I2t Time", L"Temps I2t", L"I2t 时间"}};
const LangText4 kTxtPolePitch = tooltext::kPolePitch;
const LangText4 kTxtFeedbackSelection = {{L"Selezione feedback", L"Selection feedback", L"Sélection retour",
                                          L"反馈选择"}};
const LangText4 kTxtFeedbackType = {{L"Tipo feedback", L"Feedback type", L"Type de retour", L"反馈类型"}};
const LangText4 kTxtEncoderInput = tooltext::kEncoderInput;
const LangText4 kTxtCogging = kMotFbCogging;
const LangText4 kTxtReverse = {{L"Inverti feedback", L"Reverse feedback", L"Inverser le retour", L"反向反馈"}};
const LangText4 kTxtApplicationOffset = {{L"Offset applicazione", L"Application Offset", L"Offset application",
                                          L"应用偏移"}};
const wchar_t* const kMotorFilter = L"Motor  files (*.mot)|*.mot";

// Bits of the record's Flags word. Reverse and cogging together give 0x02 | 0x04 = 0x06, which the
// flag cells show as "0006h".
constexpr uint16_t kFlagReverse = 0x02, kFlagCogging = 0x04, kFlagOpenCollector = 0x08;

// The record being edited is global, not a member: it outlives the window, and the pointers the
// editors hold into it stay valid from one show to the next.
Vc1MotorRecord& R() { return Vc1MotorEditRecord; }

// The handler is taken by value and moved into the combo box, so one TNotifyEvent, such as encType
// in the constructor, can serve several boxes.
TComboBox* Combo(TComponent* owner, TWinControl* parent, int x, int y, int w, TNotifyEvent onChange) {
  TComboBox* c = NewListCombo(owner, parent, x, y, w);
  c->OnChange = std::move(onChange);
  return c;
}

// The items of a combo box in the UI language, the selection kept.
void FillItems(TComboBox* c, const LangText4* texts, int count) {
  // Clearing the list loses the selection, so the index is read first and put back once the new
  // items exist. An index of -1 (nothing selected) comes back as -1.
  const int kept = c->ItemIndex();
  c->Items->Clear();
  for (int i = 0; i < count; ++i) c->Items->Add(Tx(texts[i]));
  c->ItemIndex = kept;
}

// Four hex digits with leading zeros and an "h": 0x000A becomes "000Ah". A 16-bit value never
// needs more than four digits, so the buffer of 8 has room for the terminator.
UnicodeString FlagWordText(uint16_t flags) {
  wchar_t buf[8];
  swprintf(buf, 8, L"%04X", flags);
  return UnicodeString(buf) + L"h";
}

// The bit-sum message waits for the next Timer_chk tick.
void RefuseBitSum() {
  // Only arms the timer, because the caller is still inside an editor's check; the box itself
  // opens from Timer_chkTimer once that check has returned.
  if (VC1Form_load_motor) VC1Form_load_motor->Timer_chk->Enabled = true;
}

// The window whose texts the status bar painters read. The painters are plain functions without a
// window argument; while this is null they pass no bar and an empty text.
TVC1Form_load_motor* g_cellsOf = nullptr;

void PaintModified(TImage* image, StbarCell** cells, uint16_t index) {
  const TVC1Form_load_motor* w = g_cellsOf;
  PaintOfflineModifiedCell(image, cells, index, w ? w->StatusBar() : nullptr, w ? w->ModifiedCellText() : UnicodeString(),
                           true);
}

void PaintFile(TImage* image, StbarCell** cells, uint16_t index) {
  const TVC1Form_load_motor* w = g_cellsOf;
  PaintOfflineFileCell(image, cells, index, w ? w->StatusBar() : nullptr, w ? w->FileCellText() : UnicodeString());
}

}  // namespace

// ---------------------------------------------------------------- check callbacks

uint8_t Vc1ShowEncoderResolution(void*, double value, uint16_t, double, double) {
  // Runs as a check but accepts every value (it returns 0). Its use is the side effect: the
  // resolution panels follow the pulses the editor is checking, before relying on the record.
  if (VC1Form_load_motor) VC1Form_load_motor->ShowEncoderResolution(static_cast<uint32_t>(value));
  return 0;
}

uint8_t Vc1CheckSingleTurnBits(void*, double value, uint16_t, double, double) {
  // Adds the value under test to the other count already in the record. With 12 multi-turn bits,
  // 19 gives 31 and passes with 0, while 20 gives 32, arms the message and returns 1. The field
  // under test is not read, since it may still hold the old value.
  if (value + R().SsiMultiTurnBits < 32) return 0;
  RefuseBitSum();
  return 1;
}

uint8_t Vc1CheckMultiTurnBits(void*, double value, uint16_t, double, double) {
  // Mirror of the single-turn check: here the single-turn count comes from the record. Both must
  // keep the same limit, or the order in which the two fields are edited would decide which pairs
  // are accepted.
  if (value + R().SsiSingleTurnBits < 32) return 0;
  RefuseBitSum();
  return 1;
}

// ---------------------------------------------------------------- construction

TVC1Form_load_motor::TVC1Form_load_motor(TComponent* AOwner) : TForm(AOwner) {
  Name = L"VC1Form_load_motor";
  BorderStyle = bsToolWindow;
  Position = poScreenCenter;
  ClientWidth = 681;
  ClientHeight = 444;

  ToolBar2 = PlacedControl<TPanel>(this, this, 0, 0, 681, 30);
  ToolBar2->Align = alTop;
  BitBtn_open_dati_motor_def = Button(this, ToolBar2, 2, 30, Bind(this, &TVC1Form_load_motor::BitBtn_open_dati_motor_defClick));
  BitBtn_load_dati_motor = Button(this, ToolBar2, 34, 30, Bind(this, &TVC1Form_load_motor::BitBtn_load_dati_motorClick));
  BitBtn_salva_dati_motor = Button(this, ToolBar2, 66, 30, Bind(this, &TVC1Form_load_motor::BitBtn_salva_dati_motorClick));
  // Save starts disabled, here and in the menu; Timer_runTimer enables both on the first
  // difference from the saved copy and MarkDataSaved disables both again.
  BitBtn_salva_dati_motor->Enabled = false;
  BitBtn_invia = Button(this, ToolBar2, 106, 80, Bind(this, &TVC1Form_load_motor::BitBtn_inviaClick));
  // Stays disabled until a Timer_runTimer tick finds a compatible drive that is not powered on.
  BitBtn_invia->Enabled = false;

  MainMenu_Motor = new TMainMenu(this);
  Menu_File = Item(this, MainMenu_Motor->Items);
  Menu_Nuovo = Item(this, Menu_File, Bind(this, &TVC1Form_load_motor::BitBtn_open_dati_motor_defClick));
  Menu_Open = Item(this, Menu_File, Bind(this, &TVC1Form_load_motor::BitBtn_load_dati_motorClick));
  Menu_Save = Item(this, Menu_File, Bind(this, &TVC1Form_load_motor::BitBtn_salva_dati_motorClick));
  Menu_Save->Enabled = false;
  Menu_Save_as = Item(this, Menu_File, Bind(this, &TVC1Form_load_motor::Menu_Save_asClick));
  Item(this, Menu_File)->Caption = L"-";
  Menu_Chiudi = Item(this, Menu_File, Bind(this, &TVC1Form_load_motor::Menu_ChiudiClick));
  Menu_PID_Corrente = Item(this, MainMenu_Motor->Items);
  Menu_Visualizza = Item(this, Menu_PID_Corrente, Bind(this, &TVC1Form_load_motor::Menu_VisualizzaClick));
  Menu = MainMenu_Motor;

  Panel_Load_dat_MOTSBar = PlacedControl<TPanel>(this, this, 0, 421, 681, 23);
  Panel_Load_dat_MOTSBar->Align = alBottom;

  // Left column.
  GroupBox_dati_motore = PlacedControl<TGroupBox>(this, this, 0, 30, 337, 390);
  GroupBox_dati_motore->Align = alLeft;
  TWinControl* L = GroupBox_dati_motore;
  int y = 18;
  Panel_motor_type = PlacedControl<TPanel>(this, L, 6, y, 325, 26);
  ComboBox_motor_type = Combo(this, Panel_motor_type, 120, 2, 200, Bind(this, &TVC1Form_load_motor::ComboBox_motor_typeChange));
  // Places one editor row and moves the caller's y on by 30, so rows stack in call order: the
  // first in this column lands at 48, the next at 78.
  auto flow = [&](TWinControl* parent, int x, int& yy) {
    auto* f = PlacedControl<TFlowPanel>(this, parent, x, yy, 325, 26);
    yy += 30;
    return f;
  };
  y += 30;
  FlowPanel_vel_nom = flow(L, 6, y);
  FlowPanel_corr_nom = flow(L, 6, y);
  FlowPanel_corr_picco = flow(L, 6, y);
  FlowPanel_corr_stallo = flow(L, 6, y);
  FlowPanel_volt_nom = flow(L, 6, y);
  Panel_poli_motore = PlacedControl<TPanel>(this, L, 6, y, 325, 26);
  ComboBox_poli_motore_rotativo =
      Combo(this, Panel_poli_motore, 220, 2, 100, Bind(this, &TVC1Form_load_motor::ComboBox_poli_motore_rotativoChange));
  // Items are pole counts, "2" to "50", while the record holds pole pairs: item 0 is one pair,
  // item 24 is 25 pairs. ShowMotorRecord and the change handler convert with the same offset of
  // one.
  for (int i = 1; i <= 25; ++i) ComboBox_poli_motore_rotativo->Items->Add(UnicodeString(std::to_wstring(2 * i)));
  // Takes the same place as the combo box in this row. ShowVc1MotorTypeRows gets both controls
  // together with the motor type.
  Panel_poli_motore_linear = PlacedControl<TPanel>(this, Panel_poli_motore, 220, 2, 100, 22);
  Panel_poli_motore_linear->Caption = L"2 ";
  y += 30;
  FlowPanel_resist_fase = flow(L, 6, y);
  FlowPanel_indutt_sincrona = flow(L, 6, y);
  FlowPanel_I2t_time = flow(L, 6, y);
  FlowPanel_passo_polare = flow(L, 6, y);

  // Right column.
  GroupBox1 = PlacedControl<TGroupBox>(this, this, 340, 30, 340, 60);
  GroupBox1->Align = alTop;
  CheckBox_feedback_reverse = PlacedControl<TCheckBox>(this, GroupBox1, 8, 20, 160, 22);
  CheckBox_feedback_reverse->OnClick = Bind(this, &TVC1Form_load_motor::CheckBox_feedback_reverseClick);
  Panel_feedback_reverse_on_off = PlacedControl<TPanel>(this, GroupBox1, 175, 20, 50, 22);
  Panel_par_mot_flg_dat_feedback_reverse = PlacedControl<TPanel>(this, GroupBox1, 235, 20, 60, 22);
  GroupBox_feedback_selection = PlacedControl<TGroupBox>(this, this, 340, 90, 340, 330);
  GroupBox_feedback_selection->Align = alClient;
  Panel_feedback = PlacedControl<TPanel>(this, GroupBox_feedback_selection, 6, 18, 325, 26);
  ComboBox_feedback_type =
      Combo(this, Panel_feedback, 110, 2, 210, Bind(this, &TVC1Form_load_motor::ComboBox_feedback_typeChange));
  PageControl_feedback_type = PlacedControl<TPageControl>(this, GroupBox_feedback_selection, 6, 50, 325, 270);
  // By reference, so that the new sheets land in the member array. The index of a sheet is the
  // FeedbackType value it belongs to, which ShowFeedbackPage relies on.
  for (auto& t : TabSheet_feedback) {
    t = NewSheet(this, PageControl_feedback_type, false);
  }
  TabSheet_feedback[0]->Name = L"TabSheet_mot_feedback_encoder_increment_only";
  TabSheet_feedback[1]->Name = L"TabSheet_mot_feedback_encoder_increment_and_halls";
  TabSheet_feedback[2]->Name = L"TabSheet_mot_feedback_halls_only";
  TabSheet_feedback[3]->Name = L"TabSheet_mot_feedback_encoder_serial_ssi";
  const TNotifyEvent cogging = Bind(this, &TVC1Form_load_motor::CheckBox_coggingClick);
  const TNotifyEvent encType = Bind(this, &TVC1Form_load_motor::ComboBox_enc_typeChange);
  // The two incremental-encoder tabs (without and with Halls) build alike:
  // pulses, resolution and its value, the encoder offset (with Halls only),
  // the encoder input (caption, combo, its flag cell a row lower) and the
  // cogging switch with its state and flag cells; the SSI tab has the last.
  const auto coggingRow = [this, cogging](TWinControl* p, int yy, TCheckBox*& box, TPanel*& state, TPanel*& flag) {
    // box, state and flag are references to the window's member pointers, so these assignments
    // fill the members of whichever tab is being built.
    box = PlacedControl<TCheckBox>(this, p, 4, yy, 170, 22);
    box->OnClick = cogging;
    state = PlacedControl<TPanel>(this, p, 180, yy, 50, 22);
    flag = PlacedControl<TPanel>(this, p, 250, yy, 60, 22);
  };
  // One row of the table holds references to the member pointers, not the controls, which do not
  // exist yet; assigning through a row sets the member. The offset is a pointer instead because
  // the tab without Halls has none, and a reference cannot be null.
  struct EncoderTab {
    TFlowPanel*& pulses;
    TPanel*& resolution;
    TPanel*& resolutionValue;
    TFlowPanel** offset;
    TPanel*& input;
    TComboBox*& inputCombo;
    TPanel*& inputFlag;
    TCheckBox*& cogging;
    TPanel*& coggingState;
    TPanel*& coggingFlag;
  };
  const EncoderTab encoderTabs[2] = {
      {FlowPanel_encoder_imp_increment_only, Panel_encoder_risoluzione_giro_increment_only,
       Panel_encoder_risoluzione_giro_dat_increment_only, nullptr, Panel_enc_type_input_no_hall,
       ComboBox_enc_type_input_no_hall, Panel_par_mot_flg_enc_type_input_no_hall,
       CheckBox_cogging_compensa_encoder_only, Panel_cogging_compensa_encoder_only_on_off,
       Panel_par_mot_flg_dat_cogging_compensa_encoder_only},
      {FlowPanel_encoder_imp_increment_and_halls, Panel_encoder_risoluzione_giro_increment_and_halls,
       Panel_encoder_risoluzione_giro_dat_increment_and_halls, &FlowPanel_encoder_offset_increment_and_halls,
       Panel_enc_type_input_hall, ComboBox_enc_type_input_hall, Panel_par_mot_flg_enc_type_input_hall,
       CheckBox_cogging_compensa_encoder_and_hall, Panel_cogging_compensa_encoder_and_hall_on_off,
       Panel_par_mot_flg_dat_cogging_compensa_encoder_and_hall},
  };
  for (int k = 0; k < 2; ++k) {
    const EncoderTab& e = encoderTabs[k];
    TWinControl* p = TabSheet_feedback[k];
    int yy = 4;
    e.pulses = flow(p, 4, yy);
    e.resolution = PlacedControl<TPanel>(this, p, 4, yy, 200, 24);
    e.resolutionValue = PlacedControl<TPanel>(this, p, 210, yy, 100, 24);
    yy += 30;
    // Only the tab with Halls has this row. Without it yy does not advance, so the input row moves
    // up by 30 and leaves no gap.
    if (e.offset) *e.offset = flow(p, 4, yy);
    e.input = PlacedControl<TPanel>(this, p, 4, yy, 315, 26);
    e.inputCombo = Combo(this, e.input, 110, 2, 200, encType);
    yy += 30;
    // yy has already moved past the input panel, so the flag cell sits 30 below it; the second
    // step then keeps the cogging row clear of the cell.
    e.inputFlag = PlacedControl<TPanel>(this, p, 250, yy, 60, 22);
    yy += 30;
    coggingRow(p, yy, e.cogging, e.coggingState, e.coggingFlag);
  }
  {
    TWinControl* p = TabSheet_feedback[3];
    int yy = 4;
    FlowPanel_encoder_offset_serial_ssi = flow(p, 4, yy);
    FlowPanel_encoder_bit_multi_turn = flow(p, 4, yy);
    FlowPanel_encoder_bit_single_turn = flow(p, 4, yy);
    FlowPanel_offset_multigiro = flow(p, 4, yy);
    coggingRow(p, yy, CheckBox_cogging_compensa_SSI, Panel_cogging_compensa_SSI_on_off,
               Panel_par_mot_flg_dat_cogging_compensa_SSI);
  }

  SaveDialog_dati_motor = new TSaveDialog(this);
  SaveDialog_dati_motor->DefaultExt = L"mot";
  SaveDialog_dati_motor->Filter = kMotorFilter;
  SaveDialog_dati_motor->Options = TOpenOptions{ofOverwritePrompt, ofNoChangeDir, ofExtensionDifferent, ofPathMustExist};
  OpenDialog_open_motor = new TOpenDialog(this);
  OpenDialog_open_motor->Filter = kMotorFilter;
  OpenDialog_open_motor->Options = TOpenOptions{ofHideReadOnly, ofFileMustExist, ofEnableSizing};
  // Timer_run repeats for as long as the window is in use. Timer_chk starts disabled and fires
  // once for each arming, since its handler switches it off.
  Timer_run = new TTimer(this, 50, true, Bind(this, &TVC1Form_load_motor::Timer_runTimer));
  Timer_chk = new TTimer(this, 50, false, Bind(this, &TVC1Form_load_motor::Timer_chkTimer));

  static const uint16_t widths[4] = {114, 114, 80, 1000};
  // Cell order is fixed by this list: 0 link, 1 alarm, 2 modified mark, 3 file name. RedrawCell(2)
  // and RedrawCell(3) elsewhere in the class depend on it.
  const StbarPainter painters[4] = {&DrawVc1WindowLinkCell, &DrawVc1WindowAlarmCell, &PaintModified, &PaintFile};
  for (int i = 0; i < 4; ++i) cells_[i] = new StbarCell{0, 0, 0, widths[i], painters[i]};
  cells_[3]->fill = true;  // the file name takes the rest of the bar
  // Both pointers are set before the status bar is built, so a cell painted from then on finds its
  // window and texts.
  VC1Form_load_motor = this;
  g_cellsOf = this;
  stbar_ = new Stbarx(Panel_Load_dat_MOTSBar, cells_, true);

  OnShow = Bind(this, &TVC1Form_load_motor::FormShow);
  OnClose = Bind(this, &TVC1Form_load_motor::FormClose);
}

// Timers stop first so that no tick meets a half-destroyed window. The bar goes before the cells
// because it was given the cell array. The two globals are cleared only if they still point here,
// so a window created later keeps its own entry.
TVC1Form_load_motor::~TVC1Form_load_motor() {
  Timer_run->Enabled = false;
  Timer_chk->Enabled = false;
  if (stbar_) DeleteStbarx(stbar_);
  for (StbarCell*& c : cells_) {
    delete c;
    c = nullptr;
  }
  if (VC1Form_load_motor == this) VC1Form_load_motor = nullptr;
  if (g_cellsOf == this) g_cellsOf = nullptr;
}

// ---------------------------------------------------------------- show, close

void TVC1Form_load_motor::FormShow(TObject*) {
  Modified = false;
  Loaded = false;
  // One row for each 16-bit editor: the panel it sits in, the field it edits, decimals, limits and
  // an optional check.
  struct E16 {
    TFlowPanel* panel;
    uint16_t* field;
    uint16_t decimals;
    double minimum, maximum;
    MemoCheckFn check;
  };
  Vc1MotorRecord& r = R();
  // Row order must match the index names used for Editors16, such as OffsetHalls and BitSingleTurn
  // in ShowFeedbackPage; a row moved alone would bind an editor to the wrong field. Limits are in
  // the field's own units: an offset of 36000 with two decimals is 360.00 degrees. Both offset
  // rows edit the same EncoderOffset, one for the Halls tab and one for the SSI tab.
  const E16 e16[U16Count] = {
      {FlowPanel_vel_nom, &r.RatedSpeed, 0, 0, 20000, nullptr},
      {FlowPanel_corr_nom, &r.RatedCurrent, 2, 0, 60000, nullptr},
      {FlowPanel_corr_picco, &r.PeakCurrent, 2, 0, 60000, nullptr},
      {FlowPanel_corr_stallo, &r.StallCurrent, 2, 0, 60000, nullptr},
      {FlowPanel_volt_nom, &r.RatedVoltage, 0, 10, 460, nullptr},
      {FlowPanel_resist_fase, &r.PhaseResistance, 2, 1, 25000, nullptr},
      {FlowPanel_indutt_sincrona, &r.Inductance, 2, 1, 65000, nullptr},
      {FlowPanel_I2t_time, &r.I2tTime, 0, 1, 3000, nullptr},
      {FlowPanel_encoder_offset_increment_and_halls, &r.EncoderOffset, 2, 0, 36000, nullptr},
      {FlowPanel_encoder_offset_serial_ssi, &r.EncoderOffset, 2, 0, 36000, nullptr},
      {FlowPanel_encoder_bit_single_turn, &r.SsiSingleTurnBits, 0, 4, 31, &Vc1CheckSingleTurnBits},
      {FlowPanel_encoder_bit_multi_turn, &r.SsiMultiTurnBits, 0, 0, 31, &Vc1CheckMultiTurnBits},
  };
  // The record is never part of an image: no dictionary row, no send.
  for (int i = 0; i < U16Count; ++i)
    Editors16[i] = std::make_unique<MemoUpDwx<uint16_t>>(e16[i].panel, e16[i].field, 0, e16[i].maximum,
                                                         e16[i].minimum, e16[i].decimals, 70, 0, nullptr, e16[i].check);
  Editors32[PassoPolare] = std::make_unique<MemoUpDwx<uint32_t>>(FlowPanel_passo_polare, &r.PolePitch, 0, 1000000.0,
                                                                  1.0, 3, 90, 0, nullptr, nullptr);
  // This editor and the next share EncoderPulses, one on each incremental tab. Each passes its
  // value through Vc1ShowEncoderResolution, which updates the resolution panels of both tabs.
  Editors32[ImpIncrementOnly] =
      std::make_unique<MemoUpDwx<uint32_t>>(FlowPanel_encoder_imp_increment_only, &r.EncoderPulses, 0, 16777216.0,
                                            100.0, 0, 90, 0, nullptr, &Vc1ShowEncoderResolution);
  Editors32[ImpIncrementAndHalls] =
      std::make_unique<MemoUpDwx<uint32_t>>(FlowPanel_encoder_imp_increment_and_halls, &r.EncoderPulses, 0,
                                            16777216.0, 100.0, 0, 90, 0, nullptr, &Vc1ShowEncoderResolution);
  EditorOffsetMultigiro = std::make_unique<MemoUpDwx<int32_t>>(FlowPanel_offset_multigiro, &r.MultiTurnOffset, 0,
                                                                2147483647.0, -2147483648.0, 0, 90, 0, nullptr, nullptr);
  if (stbar_) stbar_->Redraw();
  // The lists first, so that the record's indices find their items.
  SetTexts();
  // Must follow the creation of the editors: for feedback types 0, 1 and 3 ShowFeedbackPage uses
  // them without a null test. It also ends with Loaded set, which opens the change handlers to the
  // user.
  ShowMotorRecord();
}

// Asks about unsaved changes before anything is torn down, so a refused close leaves the timers
// and editors working.
void TVC1Form_load_motor::FormClose(TObject*, TCloseAction& Action) {
  // Yes whose save did not happen keeps the window: the record is not safe.
  if (AskSaveChanges() == kIdCancel) {
    Action = caNone;
    return;
  }
  // Stopped after the question, because a successful save runs MarkDataSaved, which switches
  // Timer_run on again.
  Timer_run->Enabled = false;
  Timer_chk->Enabled = false;
  // The editors hold pointers into the global record and are made anew by FormShow. The record
  // itself keeps its values.
  for (auto& e : Editors16) e.reset();
  for (auto& e : Editors32) e.reset();
  EditorOffsetMultigiro.reset();
  Modified = false;
  // With the editors gone, a late change event must not reach ShowFeedbackPage; Loaded at false
  // makes the handlers return at once.
  Loaded = false;
}

void TVC1Form_load_motor::Menu_ChiudiClick(TObject*) { ModalResult = mrCancel; }

void TVC1Form_load_motor::Menu_VisualizzaClick(TObject*) {
  // The 16-bit editors read their fields again after this call, so they show what the record holds
  // by then.
  Vc1OpenCurrentLoopGains();
  for (auto& e : Editors16)
    if (e) e->ShowValue();
}

// ---------------------------------------------------------------- showing the record

void TVC1Form_load_motor::ShowMotorRecord() {
  // Held at false until every control is set: a change event raised by these assignments would
  // otherwise write half-shown values back into the record.
  Loaded = false;
  for (auto& e : Editors16)
    if (e) e->ShowValue();
  for (auto& e : Editors32)
    if (e) e->ShowValue();
  if (EditorOffsetMultigiro) EditorOffsetMultigiro->ShowValue();
  ComboBox_motor_type->ItemIndex = R().MotorType;
  // Pairs count from 1 and items from 0: 4 pairs select item 3, which reads "8". A record with 0
  // pairs gives -1, no selection.
  ComboBox_poli_motore_rotativo->ItemIndex = static_cast<int>(R().PolePairs) - 1;
  ShowMotorType();
  ComboBox_feedback_type->ItemIndex = R().FeedbackType;
  ShowOnOffState(CheckBox_feedback_reverse, Panel_feedback_reverse_on_off, (R().Flags & kFlagReverse) != 0);
  ShowMotorFlagWords();
  ShowEncoderResolution(R().EncoderPulses);
  ShowFeedbackPage();
  Loaded = true;
}

void TVC1Form_load_motor::ShowEncoderResolution(uint32_t pulses) {
  // Four counts for each pulse: 2048 pulses show as 8192. The product is taken in 64 bits because
  // a record can hold any 32-bit number, and 0x40000000 times 4 would wrap to 0 in 32 bits.
  const UnicodeString t(std::to_wstring(static_cast<uint64_t>(pulses) * 4));
  Panel_encoder_risoluzione_giro_dat_increment_only->Caption = t;
  Panel_encoder_risoluzione_giro_dat_increment_and_halls->Caption = t;
}

// Type 1 takes the linear wording and every other value the rotary one, so an unexpected type in
// the record cannot index past the two labels.
UnicodeString TVC1Form_load_motor::SingleTurnLabel() const { return Tx(kTxtSingleTurn[R().MotorType == 1 ? 1 : 0]); }
UnicodeString TVC1Form_load_motor::MultiTurnLabel() const { return Tx(kTxtMultiTurn[R().MotorType == 1 ? 1 : 0]); }

// Switches everything worded by motor type: resolution, pulses, bit counts and the speed unit,
// mm/s for type 1 and rpm otherwise. SetTexts ends with this call too, so a text refresh keeps the
// right wording.
void TVC1Form_load_motor::ShowMotorType() {
  const bool linear = R().MotorType == 1;
  Panel_encoder_risoluzione_giro_increment_only->Caption = kVc1FeedbackPitch.Resolution(linear);
  Panel_encoder_risoluzione_giro_increment_and_halls->Caption = kVc1FeedbackPitch.Resolution(linear);
  FlowPanel_encoder_imp_increment_only->Caption = kVc1FeedbackPitch.Pulses(linear);
  FlowPanel_encoder_imp_increment_and_halls->Caption = kVc1FeedbackPitch.Pulses(linear);
  FlowPanel_encoder_bit_single_turn->Caption = SingleTurnLabel();
  FlowPanel_encoder_bit_multi_turn->Caption = MultiTurnLabel();
  const UnicodeString unit = R().MotorType == 1 ? L" [mm/s]" : L" [rpm]";
  FlowPanel_vel_nom->Caption = UnicodeString(Tx(kTxtNominalSpeed)) + unit;
  ShowVc1MotorTypeRows(R().MotorType, Panel_poli_motore, ComboBox_poli_motore_rotativo, Panel_poli_motore_linear,
                       FlowPanel_passo_polare);
}

// Needs the editors made by FormShow. It reads the values again on each change of page because
// tabs share fields: an offset typed on the Halls tab must appear on the SSI tab as well.
void TVC1Form_load_motor::ShowFeedbackPage() {
  const uint16_t type = R().FeedbackType;
  // There are four sheets but five entries in the feedback list. Type 4 and anything above give
  // -1, no page; so does an empty selection, which the change handler stores as 65535.
  PageControl_feedback_type->ActivePageIndex = type < 4 ? type : -1;
  const bool cogging = (R().Flags & kFlagCogging) != 0;
  // The open-collector bit selects the second entry of the encoder input list, a clear bit the
  // first.
  const int input = (R().Flags & kFlagOpenCollector) ? 1 : 0;
  switch (type) {
    case 0:
      Editors32[ImpIncrementOnly]->ShowValue();
      ComboBox_enc_type_input_no_hall->ItemIndex = input;
      ShowOnOffState(CheckBox_cogging_compensa_encoder_only, Panel_cogging_compensa_encoder_only_on_off, cogging);
      break;
    case 1:
      Editors32[ImpIncrementAndHalls]->ShowValue();
      Editors16[OffsetHalls]->ShowValue();
      ComboBox_enc_type_input_hall->ItemIndex = input;
      ShowOnOffState(CheckBox_cogging_compensa_encoder_and_hall, Panel_cogging_compensa_encoder_and_hall_on_off,
                     cogging);
      break;
    case 3:
      Editors16[BitSingleTurn]->ShowValue();
      Editors16[BitMultiTurn]->ShowValue();
      Editors16[OffsetSsi]->ShowValue();
      EditorOffsetMultigiro->ShowValue();
      ShowOnOffState(CheckBox_cogging_compensa_SSI, Panel_cogging_compensa_SSI_on_off, cogging);
      break;
    // Type 2 has a sheet with no controls to fill, and the types from 4 up have no sheet.
    default:
      break;
  }
}

// All six cells show the whole word, not their own bit, so a change on one tab has to refresh the
// cells on the others too.
void TVC1Form_load_motor::ShowMotorFlagWords() {
  const UnicodeString t = FlagWordText(R().Flags);
  for (TPanel* p : {Panel_par_mot_flg_dat_feedback_reverse, Panel_par_mot_flg_dat_cogging_compensa_encoder_and_hall,
                    Panel_par_mot_flg_dat_cogging_compensa_encoder_only, Panel_par_mot_flg_dat_cogging_compensa_SSI,
                    Panel_par_mot_flg_enc_type_input_hall, Panel_par_mot_flg_enc_type_input_no_hall})
    p->Caption = t;
}

// ---------------------------------------------------------------- change handlers

void TVC1Form_load_motor::SetFlagBit(uint16_t mask, bool on) {
  // Changes only the bits in mask: with Flags 0x0006, switching 0x04 off leaves 0x0002. The cast
  // is needed because the operators work in int.
  R().Flags = static_cast<uint16_t>(on ? (R().Flags | mask) : (R().Flags & ~mask));
  ShowMotorFlagWords();
}

void TVC1Form_load_motor::ComboBox_motor_typeChange(TObject*) {
  if (!Loaded) return;
  // The list index is the stored type, so the order of kVc1MotorTypeNames is part of the record's
  // meaning.
  R().MotorType = static_cast<uint16_t>(ComboBox_motor_type->ItemIndex());
  ShowMotorType();
}

void TVC1Form_load_motor::ComboBox_poli_motore_rotativoChange(TObject*) {
  if (!Loaded) return;
  // Reverse of ShowMotorRecord: item 3, "8" poles, stores 4 pairs.
  R().PolePairs = static_cast<uint16_t>(ComboBox_poli_motore_rotativo->ItemIndex() + 1);
}

void TVC1Form_load_motor::ComboBox_feedback_typeChange(TObject*) {
  if (!Loaded) return;
  // Stored before the page is shown, since ShowFeedbackPage takes the type from the record and not
  // from the list.
  R().FeedbackType = static_cast<uint16_t>(ComboBox_feedback_type->ItemIndex());
  ShowFeedbackPage();
}

void TVC1Form_load_motor::CheckBox_feedback_reverseClick(TObject*) {
  if (!Loaded) return;
  SetFlagBit(kFlagReverse, ReadOnOffState(CheckBox_feedback_reverse, Panel_feedback_reverse_on_off));
}

// Serves the cogging box of all three tabs, which share one flag. Sender picks the box and its
// state panel; the other tabs get the new state when ShowFeedbackPage next shows them.
void TVC1Form_load_motor::CheckBox_coggingClick(TObject* Sender) {
  if (!Loaded) return;
  struct Box {
    TCheckBox* box;
    TPanel* state;
  };
  for (const Box& b : {Box{CheckBox_cogging_compensa_encoder_only, Panel_cogging_compensa_encoder_only_on_off},
                       Box{CheckBox_cogging_compensa_encoder_and_hall, Panel_cogging_compensa_encoder_and_hall_on_off},
                       Box{CheckBox_cogging_compensa_SSI, Panel_cogging_compensa_SSI_on_off}}) {
    if (Sender != b.box || !b.box->Enabled()) continue;
    SetFlagBit(kFlagCogging, ReadOnOffState(b.box, b.state));
  }
}

void TVC1Form_load_motor::ComboBox_enc_typeChange(TObject* Sender) {
  if (!Loaded) return;
  auto* c = dynamic_cast<TComboBox*>(Sender);
  if (!c) return;
  // Item 1 sets the bit and item 0 clears it, the reverse of the choice in ShowFeedbackPage.
  SetFlagBit(kFlagOpenCollector, (c->ItemIndex() & 1) != 0);
}

// ---------------------------------------------------------------- timers

void TVC1Form_load_motor::Timer_runTimer(TObject*) {
  // Sending needs a compatible link and a drive that is not powered on. Both are read again at
  // each tick, so the button follows the drive while the window stays open.
  const bool linked = (_VC1.Link.LinkFlags[0].load() & VC1_LF0_COMPATIBLE) != 0;
  const bool powerOn = linked && VC1FrameMain && (VC1FrameMain->EditStateByte() & 0x02) != 0;
  const bool enable = linked && !powerOn;
  // Assigned only on a change, so the button is not touched at every tick.
  if (BitBtn_invia->Enabled() != enable) BitBtn_invia->Enabled = enable;
  // Compares the whole record with its saved copy, which catches a change from any editor or
  // handler. Modified latches: typing the old value back does not clear it, and once it is set the
  // comparison is skipped until a save, a load or new defaults.
  if (!Modified && std::memcmp(&R(), &Vc1MotorEditSaved, sizeof(Vc1MotorRecord)) != 0) {
    Modified = true;
    Menu_Save->Enabled = true;
    BitBtn_salva_dati_motor->Enabled = true;
    RedrawCell(2);
  }
}

void TVC1Form_load_motor::Timer_chkTimer(TObject*) {
  // Switched off before the box opens; otherwise ticks arriving while it waits for an answer could
  // open more of them.
  Timer_chk->Enabled = false;
  Box(UnicodeString(Tx(kTxtSumOf)) + L"'" + SingleTurnLabel() + L"'" + Tx(kTxtAnd) + L"'" + MultiTurnLabel() + L"'" +
          Tx(kTxtNotAbove31),
      kMbOk | kMbIconWarning);
}

// ---------------------------------------------------------------- saving

void TVC1Form_load_motor::RedrawCell(uint16_t i) {
  if (stbar_) stbar_->RedrawCell(i);
}

UnicodeString TVC1Form_load_motor::ModifiedCellText() const { return Modified ? Tx(kTxtModified) : L""; }

UnicodeString TVC1Form_load_motor::FileCellText() const {
  const UnicodeString& p = _VC1.MotorFilePath;
  return p.empty() ? UnicodeString() : UnicodeString(L"File: ") + ExtractFileName(p);
}

// Reports a failed write to the user itself, so callers only have to stop on false. It leaves
// Modified alone: marking the data as saved is the caller's step.
bool TVC1Form_load_motor::WriteTo(const UnicodeString& path) {
  const bool ok = WriteVc1MotorFile(path, R());
  if (!ok) SayWriteFailed();
  return ok;
}

// Makes the present record the reference for later changes. It runs after a save, and also after a
// load or new defaults, which count as unchanged data. Both save controls go off until the next
// edit.
void TVC1Form_load_motor::MarkDataSaved() {
  // Paused while the flag and the copy disagree: a tick after Modified is cleared but before the
  // copy is taken would mark the data as changed again.
  Timer_run->Enabled = false;
  Modified = false;
  Menu_Save->Enabled = false;
  BitBtn_salva_dati_motor->Enabled = false;
  Vc1MotorEditSaved = R();
  RedrawCell(2);
  Timer_run->Enabled = true;
}

// Gives the shared save routines what they need: the current path, the dialog, the writer and a
// redraw of the file cell. Both callbacks capture this, so the result must not be kept beyond the
// window's life.
OfflineSaveTarget TVC1Form_load_motor::SaveTarget() {
  return {_VC1.MotorFilePath, SaveDialog_dati_motor, [this](const UnicodeString& p) { return WriteTo(p); },
          [this] { RedrawCell(3); }};
}

// Callers test only for kIdCancel, which means stop. kIdNo means nothing to save or changes given
// up, and kIdYes means the file was written, after which the record is marked as saved here.
int TVC1Form_load_motor::AskSaveChanges() {
  if (!Modified) return kIdNo;
  // Yes and No only; a Yes that saved nothing still stops what asked.
  const int answer = AskSaveOfflineChanges(SaveTarget(), false);
  if (answer == kIdYes) MarkDataSaved();
  return answer;
}

void TVC1Form_load_motor::BitBtn_open_dati_motor_defClick(TObject*) {
  // Two questions in this order: first what happens to unsaved changes, then whether to set the
  // defaults. Stopping at either leaves the record untouched.
  if (AskSaveChanges() == kIdCancel) return;
  if (!AskSetDefaults()) return;
  Vc1SetDefaultMotorData(R());
  MarkDataSaved();
  // The defaults went into the record behind the controls' backs, so every control has to be set
  // again.
  ShowMotorRecord();
  SayDone(kTxtDefaultSet);
}

void TVC1Form_load_motor::BitBtn_load_dati_motorClick(TObject*) {
  if (DirectoryExists(_VxCm.MotorFolder)) OpenDialog_open_motor->InitialDir = _VxCm.MotorFolder;
  if (AskSaveChanges() == kIdCancel) return;
  OpenDialog_open_motor->Title = Tx(kTxtOpen);
  // Leaves without a message when the dialog is cancelled or the chosen path does not exist.
  if (!OpenDialog_open_motor->Execute() || !PathExists(OpenDialog_open_motor->FileName)) return;
  UnicodeString path = OpenDialog_open_motor->FileName;
  // The file is read into a copy, so a failed load leaves the edited record as it was; only a
  // complete one is assigned back.
  Vc1MotorRecord r = R();
  if (!Vc1LoadMotorDataFile(path, r, SaveDialog_dati_motor)) return;
  R() = r;
  MarkDataSaved();
  RedrawCell(3);
  ShowMotorRecord();
  SayDone(kTxtLoaded);
}

void TVC1Form_load_motor::BitBtn_salva_dati_motorClick(TObject*) {
  if (DirectoryExists(_VxCm.MotorFolder)) SaveDialog_dati_motor->InitialDir = _VxCm.MotorFolder;
  // On false nothing was saved, so Modified and the save controls stay as they are and the user
  // can try again.
  if (!SaveOfflineData(SaveTarget())) return;
  MarkDataSaved();
  SayDone(kTxtSaved);
}

void TVC1Form_load_motor::Menu_Save_asClick(TObject*) {
  if (DirectoryExists(_VxCm.MotorFolder)) SaveDialog_dati_motor->InitialDir = _VxCm.MotorFolder;
  SaveDialog_dati_motor->Title = Tx(kTxtSaveAs);
  // The new path is taken over only after the write succeeded; a cancelled dialog or a failed
  // write keeps the old file as the current one.
  if (!SaveDialog_dati_motor->Execute() || !WriteTo(SaveDialog_dati_motor->FileName)) return;
  _VC1.MotorFilePath = SaveDialog_dati_motor->FileName;
  RedrawCell(3);
  MarkDataSaved();
}

void TVC1Form_load_motor::BitBtn_inviaClick(TObject*) {
  // Checked again here because the button shows the state of the last tick, and the link may have
  // dropped since.
  if (!(_VC1.Link.LinkFlags[0].load() & VC1_LF0_COMPATIBLE)) return;
  Vc1ShowSendMotorWindow();
}

// ---------------------------------------------------------------- texts

void TVC1Form_load_motor::SetTexts() {
  Caption = Tx(kTxtMotorData);
  GroupBox_dati_motore->Caption = Tx(kTxtMotorData);
  Menu_File->Caption = UnicodeString(L"&") + Tx(kTxtFile);
  Menu_Nuovo->Caption = UnicodeString(L"&") + Tx(kTxtNew);
  Menu_Open->Caption = UnicodeString(L"&") + Tx(kTxtOpen);
  Menu_Save->Caption = UnicodeString(L"&") + Tx(kTxtSave);
  Menu_Save_as->Caption = UnicodeString(L"&") + Tx(kTxtSaveAs);
  Menu_Chiudi->Caption = UnicodeString(L"&") + Tx(kTxtClose);
  Menu_PID_Corrente->Caption = UnicodeString(L"&") + Tx(kTxtCurrentPid);
  Menu_Visualizza->Caption = UnicodeString(L"&") + Tx(kTxtShow);
  BitBtn_invia->Caption = Tx(kTxtSend);
  BitBtn_open_dati_motor_def->Hint = Tx(kTxtHintMotorDefault);
  BitBtn_load_dati_motor->Hint = Tx(kTxtHintMotorOpen);
  BitBtn_salva_dati_motor->Hint = Tx(kTxtHintMotorSave);
  // The old value is put back instead of true: during FormShow the record is not shown yet and the
  // handlers must stay quiet, while on a window already in use they must work again.
  const bool loaded = Loaded;
  Loaded = false;  // refilling the lists changes no field
  FillItems(ComboBox_motor_type, kVc1MotorTypeNames, 3);
  // Five entries for four sheets; the last one, index 4, has no page in ShowFeedbackPage. The
  // counts passed here must not exceed the length of the text arrays.
  FillItems(ComboBox_feedback_type, kVc1FeedbackTypeNames, 5);
  FillItems(ComboBox_enc_type_input_no_hall, printline::kEncoderInputs, 2);
  FillItems(ComboBox_enc_type_input_hall, printline::kEncoderInputs, 2);
  Loaded = loaded;
  FlowPanel_corr_nom->Caption = UnicodeString(Tx(kTxtNominalCurrent)) + L" [A]";
  FlowPanel_corr_picco->Caption = UnicodeString(Tx(kTxtPeakCurrent)) + L" [A]";
  FlowPanel_corr_stallo->Caption = UnicodeString(Tx(kTxtStallCurrent)) + L" [A]";
  FlowPanel_volt_nom->Caption = UnicodeString(Tx(kTxtNominalVoltage)) + L" [V]";
  Panel_motor_type->Caption = Tx(kTxtMotorType);
  Panel_poli_motore->Caption = Tx(kTxtMotorPoles);
  FlowPanel_resist_fase->Caption = UnicodeString(Tx(kTxtPhaseResistor)) + L" [Ohm]";
  FlowPanel_indutt_sincrona->Caption = UnicodeString(Tx(kTxtInductance)) + L" [H]";
  FlowPanel_I2t_time->Caption = Tx(kTxtI2tTime);
  FlowPanel_passo_polare->Caption = UnicodeString(Tx(kTxtPolePitch)) + L" [mm]";
  GroupBox_feedback_selection->Caption = Tx(kTxtFeedbackSelection);
  Panel_feedback->Caption = Tx(kTxtFeedbackType);
  Panel_enc_type_input_hall->Caption = Tx(kTxtEncoderInput);
  Panel_enc_type_input_no_hall->Caption = Tx(kTxtEncoderInput);
  for (TCheckBox* c : {CheckBox_cogging_compensa_encoder_only, CheckBox_cogging_compensa_encoder_and_hall,
                       CheckBox_cogging_compensa_SSI})
    c->Caption = Tx(kTxtCogging);
  CheckBox_feedback_reverse->Caption = Tx(kTxtReverse);
  FlowPanel_encoder_offset_increment_and_halls->Caption = L"Offset [°]";
  FlowPanel_encoder_offset_serial_ssi->Caption = L"Offset [°]";
  FlowPanel_offset_multigiro->Caption = Tx(kTxtApplicationOffset);
  // The captions that depend on the motor type are set here, last, from the type in the record.
  ShowMotorType();
}

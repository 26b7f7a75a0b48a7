/*
 * Runs the linear position-estimator calibration window: it starts and stops the procedure on the
 * drive, polls its result block during the run, and turns the start and end values into two
 * reduction ratios that are written to the drive image and sent. Commands go out through
 * DrvSetProc; results come back in block 17, which MonitorTick picks up on the timer. The finished
 * flag of that block leads to SaveResults, and in manual mode the Save button does too. Ratio1,
 * Ratio2, Shown, Command and CompletionHandled belong to one run, so the start click resets them
 * before the run command goes out.
 */
#include "vc2/commissioning/Vc2CalibLinear.h"

#include <cmath>
#include <limits>
#include <mutex>

#include "commissioning/CalibParts.h"
#include "commissioning/ControlPlace.h"
#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/forms/ParamDisplay.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Tick.h"
#include "vc2/main/Vc2Commissioning.h"

#include "core/texts/DriveControlTexts.h"
#include "core/texts/ToolWindowTexts.h"

// Null while there is no window; MonitorTick tests it before it touches a control.
TVC2Form_tar_pos_est_linear* VC2Form_tar_pos_est_linear = nullptr;

namespace {

// The texts are listed as Italian, English, French, Chinese; an entry in another order would show
// the wrong language.
const LangText4 kTxtProcMode = {{L"Modalità procedura", L"Procedure mode", L"Mode de procédure", L"程序模式"}};
const LangText4 kTxtAutomatic = {{L"Automatico", L"Automatic", L"Automatique", L"自动"}};
const LangText4 kTxtManual = tooltext::kManual;
const LangText4 kTxtCurrentMax = {{L"Corrente max", L"Current max", L"Courant max", L"最大电流"}};
const LangText4 kTxtSpeed = drivetext::kVelocity;
const LangText4 kTxtTime = drivetext::kTime;
const LangText4 kTxtInitial = {{L"Posizione iniziale", L"Initial position", L"Position initiale", L"初始位置"}};
const LangText4 kTxtFinal = {{L"Posizione finale", L"Final position", L"Position finale", L"最终位置"}};
// Same order as the ratios array in SetLanguageTexts, which pairs caption and text by index: num1,
// den1, num2, den2.
const LangText4 kTxtRatio[4] = {
    {{L"Rapporto riduz. - num1", L"Gear ratio - num1", L"Rapport réduction - num1", L"减速比 - 分子1"}},
    {{L"Rapporto riduz. - den1", L"Gear ratio - den1", L"Rapport réduction - dén1", L"减速比 - 分母1"}},
    {{L"Rapporto riduz. - num2", L"Gear ratio - num2", L"Rapport réduction - num2", L"减速比 - 分子2"}},
    {{L"Rapporto riduz. - den2", L"Gear ratio - den2", L"Rapport réduction - dén2", L"减速比 - 分母2"}},
};
const LangText4 kTxtFactorsMm = {{L"Calcola fattori di posizione in mm", L"Compute position factors in mm",
                                  L"Calculer les facteurs de position en mm", L"以毫米计算位置系数"}};
const LangText4 kTxtTarPosHint = {
    {L"Taratura verso positivo", L"Tuning towards positive", L"Étalonnage vers le positif", L"向正方向校准"}};
const LangText4 kTxtTarNegHint = {
    {L"Taratura verso negativo", L"Tuning towards negative", L"Étalonnage vers le négatif", L"向负方向校准"}};
const LangText4 kTxtSaveHint = {{L"Salva taratura", L"Save tuning", L"Enregistrer l'étalonnage", L"保存校准"}};
const LangText4 kTxtDirectionError = {{L"Errore di direzione", L"Direction error", L"Erreur de direction", L"方向错误"}};
const LangText4 kTxtSaved = {{L"Dati Salvati", L"Data Saved", L"Données enregistrées", L"数据已保存"}};
const LangText4 kTxtBadRatio = {{L"Rapporti di riduzione non validi (valore zero): nessun dato scritto!",
                                 L"Invalid gear ratios (zero value): no data written!",
                                 L"Rapports de réduction non valides (valeur nulle) : aucune donnée écrite !",
                                 L"减速比无效（零值）：未写入任何数据！"}};
const LangText4 kTxtBadFactors = {{L"Fattori di posizione in mm non calcolabili: nessun dato scritto!",
                                   L"Position factors in mm cannot be computed: no data written!",
                                   L"Facteurs de position en mm non calculables : aucune donnée écrite !",
                                   L"无法计算毫米位置系数：未写入任何数据！"}};

// Compared with image field 1510. This type takes the ratio from the S values alone, with a
// constant numerator of 1000.
constexpr uint16_t kSensorTypeFixedNum = 3;

// |b - a| of two signed values, without overflow.
uint64_t AbsDiff64(int64_t a, int64_t b) {
  // The subtraction is unsigned because it may wrap, which is undefined for signed values. From a
  // = 10 to b = 3 it gives 2^64 - 7, negative when read as signed, and ~d + 1 turns that into 7.
  const uint64_t d = static_cast<uint64_t>(b) - static_cast<uint64_t>(a);
  return static_cast<int64_t>(d) < 0 ? ~d + 1 : d;
}
uint32_t AbsDiff32(int32_t a, int32_t b) {
  // A counter that wrapped between the two readings still gives the short distance: from
  // 2147483647 to -2147483648 the result is 1.
  const uint32_t d = static_cast<uint32_t>(b) - static_cast<uint32_t>(a);
  return static_cast<int32_t>(d) < 0 ? ~d + 1 : d;
}

// S values count 65536 to the unit. From 0 to 163840 is 2.5 units, which gives 1000 / 2500. A
// difference of up to 65 counts truncates to a denominator of 0, which SaveResults refuses. The
// largest possible difference, 2^31, gives 32768000, so the cast to 32 bits cannot overflow.
LinearRatio FixedNumRatio(int32_t start, int32_t end) {
  const int32_t d = static_cast<int32_t>(static_cast<uint32_t>(end) - static_cast<uint32_t>(start));
  const double x = std::fabs(d / 65536.0);
  return {1000, static_cast<uint32_t>(std::trunc(x * 1000.0))};
}

// Must be asked before a double is cast to uint32_t, since casting a value out of range is
// undefined. NaN fails the first comparison and so counts as not fitting.
bool FitsU32(double v) { return v >= 0 && v <= std::numeric_limits<uint32_t>::max(); }

// Changes the one bit and leaves the other drive options as they are. The cast is needed because |
// and & work on int.
void SetOption(uint8_t bit, bool on) {
  Settings.DriveOptions = static_cast<uint8_t>(on ? (Settings.DriveOptions | bit) : (Settings.DriveOptions & ~bit));
}

}  // namespace

// The mode is kept in the settings and not in the window, so it outlives the form and is read anew
// at each call.
bool LinearCalManualMode() { return (Settings.DriveOptions & OPT_LINEAR_CAL_MANUAL) != 0; }
bool LinearCalFactorsInMm() { return (Settings.DriveOptions & OPT_LINEAR_CAL_MM) != 0; }

// Only the low 32 bits of the position difference are kept, so a difference of exactly 2^32
// becomes a numerator of 0 and is refused later like any other zero.
LinearRatio ComputeLinearRatio1(const LinearBlock& b, uint16_t type) {
  if (type == kSensorTypeFixedNum) return FixedNumRatio(b.S1, b.S2);
  return {static_cast<uint32_t>(AbsDiff64(b.P1, b.P2)), AbsDiff32(b.S1, b.S2)};
}

// The manual flag matters only for the types that use positions. In manual mode P3 = 1000, P4 =
// 5000, S3 = 200, S4 = -800 give 4000 / 1000.
LinearRatio ComputeLinearRatio2(const LinearBlock& b, uint16_t type, bool manual) {
  if (type == kSensorTypeFixedNum) return FixedNumRatio(b.S3, b.S4);
  const uint64_t p = manual ? AbsDiff64(b.P3, b.P4) : AbsDiff64(b.P1, b.P2);
  return {static_cast<uint32_t>(p), AbsDiff32(b.S3, b.S4)};
}

// Each early return hands back the default result with Ok false, so the caller must test Ok before
// using the factors. Worked case for the other types: a span of 1000500 and a length of 3000 give
// 3001500000 / 1000000, truncated to a feed of 3001, and a numerator of 3001 x 1000000 / 3000,
// truncated to 1000333.
LinearMmFactors ComputeLinearMmFactors(const LinearBlock& b, uint16_t type, int32_t travel, uint32_t length) {
  LinearMmFactors f;
  const uint64_t span = AbsDiff64(b.P1, b.P2);
  double num, feed;
  if (type == kSensorTypeFixedNum) {
    num = static_cast<uint32_t>(span);
    // The travel is in hundredths and the fraction is dropped: 12345 gives 123. Anything between
    // -99 and 99 becomes 0, and a travel of -100 or below a negative feed; the test at the end
    // refuses both.
    feed = std::trunc(travel / 100.0);
  } else {
    // The feed over an increment length of 0 has no meaning.
    if (length == 0) return f;
    // The span can need 64 bits and the length 32, so the product needs up to 96 and would
    // overflow a 64-bit type.
    const unsigned __int128 t = static_cast<unsigned __int128>(span) * length;
    const unsigned __int128 q = t / 1000000u;
    // Tested while still an integer. Past this point the feed is below 2^32, which a double holds
    // exactly.
    if (q > std::numeric_limits<uint32_t>::max()) return f;
    feed = static_cast<double>(static_cast<uint64_t>(q));
    // Derived from the truncated feed and not from the span, so that numerator and feed match each
    // other. A small length can still push it out of range: length 1 with feed 5000 gives
    // 5000000000, which the next test refuses.
    num = std::trunc(feed * 1000000.0 / length);
  }
  if (!FitsU32(num) || !FitsU32(feed) || num == 0 || feed == 0) return f;
  f.Ok = true;
  f.Num = static_cast<uint32_t>(num);
  f.Feed = static_cast<uint32_t>(feed);
  return f;
}

// Builds the controls on the panels of the base form, binds the events, and calls DoCreate last,
// because FormCreate puts its editors into the flow panels made here.
TVC2Form_tar_pos_est_linear::TVC2Form_tar_pos_est_linear(TComponent* AOwner)
    : TVC2CalibForm(AOwner, kLinearEstRow, L"VC2Form_tar_pos_est_linear", true) {
  ClientWidth = 700;
  ClientHeight = 570;  // room for the factor rows under the values
  // MonitorTick enables Close again once it sees that no run is active.
  BitBtn_close->Enabled = false;
  auto speed = [this](const wchar_t* name, const wchar_t* caption) {
    TSpeedButton* b = new TSpeedButton(this);
    b->Parent = Panel_tools;
    b->Name = name;
    b->Caption = caption;
    // One shared group lets only one of the four buttons be down at a time. AllowAllUp lets a
    // second click release the pressed one, which MoveClick then sends as a command without a move
    // bit.
    b->GroupIndex = 1;
    b->AllowAllUp = true;
    b->Enabled = false;
    b->SetBounds(0, 3, 56, 28);
    return b;
  };
  SpeedButton_jog_pos = speed(L"SpeedButton_jog_pos", L"Jog+");
  SpeedButton_jog_neg = speed(L"SpeedButton_jog_neg", L"Jog-");
  SpeedButton_tar_pos = speed(L"SpeedButton_tar_pos", L"Tar+");
  SpeedButton_tar_neg = speed(L"SpeedButton_tar_neg", L"Tar-");
  BitBtn_save = new TBitBtn(this);
  BitBtn_save->Parent = Panel_tools;
  BitBtn_save->Name = L"BitBtn_save";
  BitBtn_save->Caption = L"Save";
  BitBtn_save->SetBounds(0, 3, 60, 28);
  // In manual mode MonitorTick enables it as soon as all four ratio parts are non-zero.
  BitBtn_save->Enabled = false;

  GroupBox_taratura_pos_sensor = AlignControl<TGroupBox>(this, Panel_body, L"GroupBox_taratura_pos_sensor", alClient);
  TWinControl* g = GroupBox_taratura_pos_sensor;
  Panel_SensorLinearTarMode = CalibPanel(this, g, L"Panel_SensorLinearTarMode", 8, 18, 340);
  Panel_SensorLinearTarMode->Alignment = taLeftJustify;
  ComboBox_SensorLinearTarMode = new TComboBox(this);
  ComboBox_SensorLinearTarMode->Parent = Panel_SensorLinearTarMode;
  ComboBox_SensorLinearTarMode->Name = L"ComboBox_SensorLinearTarMode";
  ComboBox_SensorLinearTarMode->Style = csDropDownList;
  ComboBox_SensorLinearTarMode->SetBounds(180, 1, 150, 22);
  GroupBox_Input = new TGroupBox(this);
  GroupBox_Input->Parent = g;
  GroupBox_Input->Name = L"GroupBox_Input";
  GroupBox_Input->SetBounds(8, 46, 350, 110);
  FlowPanel_TarPosAnalogCor = CalibFlow(this, GroupBox_Input, L"FlowPanel_TarPosAnalogCor", 16);
  FlowPanel_TarPosAnalogVel = CalibFlow(this, GroupBox_Input, L"FlowPanel_TarPosAnalogVel", 46);
  FlowPanel_TarPosAnalogTime = CalibFlow(this, GroupBox_Input, L"FlowPanel_TarPosAnalogTime", 76);
  // The returned position places the mm check box and the two factor rows below the value rows, so
  // adding a value row moves them down.
  int top = CalibValueRows(
      this, g, {8, 200, 212, 146, 162, 26, 24, true},
      {{&Panel_pos_estern_iniziale_str, L"Panel_pos_estern_iniziale_str", &Panel_pos_estern_iniziale,
        L"Panel_pos_estern_iniziale"},
       {&Panel_pos_estern_finale_str, L"Panel_pos_estern_finale_str", &Panel_pos_estern_finale,
        L"Panel_pos_estern_finale"},
       {&Panel_pos_factor_ext_num1_str, L"Panel_pos_factor_ext_num1_str", &Panel_pos_factor_ext_num1,
        L"Panel_pos_factor_ext_num1"},
       {&Panel_pos_factor_ext_den1_str, L"Panel_pos_factor_ext_den1_str", &Panel_pos_factor_ext_den1,
        L"Panel_pos_factor_ext_den1"},
       {&Panel_pos_factor_ext_num2_str, L"Panel_pos_factor_ext_num2_str", &Panel_pos_factor_ext_num2,
        L"Panel_pos_factor_ext_num2"},
       {&Panel_pos_factor_ext_den2_str, L"Panel_pos_factor_ext_den2_str", &Panel_pos_factor_ext_den2,
        L"Panel_pos_factor_ext_den2"}});
  CheckBox_PosFattmm = new TCheckBox(this);
  CheckBox_PosFattmm->Parent = g;
  CheckBox_PosFattmm->Name = L"CheckBox_PosFattmm";
  CheckBox_PosFattmm->SetBounds(8, top + 4, 260, 22);
  Panel_PosFattmm_on_off = CalibPanel(this, g, L"Panel_PosFattmm_on_off", 272, top + 2, 40);
  top += 30;
  FlowPanel_pos_factor_num = CalibFlow(this, g, L"FlowPanel_pos_factor_num", top);
  FlowPanel_pos_factor_den = CalibFlow(this, g, L"FlowPanel_pos_factor_den", top + 30);
  // Room for a caption with its addresses beside the editor.
  for (TFlowPanel* p : {FlowPanel_pos_factor_num, FlowPanel_pos_factor_den}) p->Width = 400;
  // These two are the status panel and timer of the base form under this window's names, not new
  // objects. The OnTimer set below is therefore the handler of the base form's own timer.
  PanelTar_Pos_SensorStb = Panel_status;
  PanelTar_Pos_SensorStb->Name = L"PanelTar_Pos_SensorStb";
  Timer_monitor_com = Timer_monitor_seriale;
  Timer_monitor_com->Name = L"Timer_monitor_com";

  BitBtn_start->OnClick = Bind(this, &TVC2Form_tar_pos_est_linear::BitBtn_startClick);
  BitBtn_stop->OnClick = Bind(this, &TVC2Form_tar_pos_est_linear::BitBtn_stopClick);
  BitBtn_save->OnClick = Bind(this, &TVC2Form_tar_pos_est_linear::BitBtn_saveClick);
  ComboBox_SensorLinearTarMode->OnChange = Bind(this, &TVC2Form_tar_pos_est_linear::ComboBox_SensorLinearTarModeChange);
  CheckBox_PosFattmm->OnClick = Bind(this, &TVC2Form_tar_pos_est_linear::CheckBox_PosFattmmClick);
  SpeedButton_jog_pos->OnClick = Bind(this, &TVC2Form_tar_pos_est_linear::SpeedButton_jog_posClick);
  SpeedButton_jog_neg->OnClick = Bind(this, &TVC2Form_tar_pos_est_linear::SpeedButton_jog_negClick);
  SpeedButton_tar_pos->OnClick = Bind(this, &TVC2Form_tar_pos_est_linear::SpeedButton_tar_posClick);
  SpeedButton_tar_neg->OnClick = Bind(this, &TVC2Form_tar_pos_est_linear::SpeedButton_tar_negClick);
  Timer_monitor_com->OnTimer = Bind(this, &TVC2Form_tar_pos_est_linear::Timer_monitor_comTimer);
  OnShow = Bind(this, &TVC2Form_tar_pos_est_linear::FormShow);
  OnClose = Bind(this, &TVC2Form_tar_pos_est_linear::FormClose);
  OnCreate = Bind(this, &TVC2Form_tar_pos_est_linear::FormCreate);
  // Fires OnCreate, so the binding above has to come first.
  DoCreate();
}

// The editors go while the flow panels they were given still exist. After FormClose the pointers
// are already empty and reset does nothing.
TVC2Form_tar_pos_est_linear::~TVC2Form_tar_pos_est_linear() {
  EditCurrent.reset();
  EditSpeed.reset();
  EditTime.reset();
  EditFactorNum.reset();
  EditFactorDen.reset();
}

// Each editor gets a pointer straight into image 0, so its type must match the width of the field:
// 16 bits for the three inputs, 32 bits for the factors. The factor fields 1304 and 1308 are the
// ones SaveResults writes, which is why it only has to call ShowValue to bring the editors up to
// date.
void TVC2Form_tar_pos_est_linear::FormCreate(TObject*) {
  EditCurrent = std::make_unique<MemoUpDwx<uint16_t>>(FlowPanel_TarPosAnalogCor, CalibField<uint16_t>(1536), 0, 70, 0,
                                                       &DrvSendVar);
  EditSpeed = std::make_unique<MemoUpDwx<uint16_t>>(FlowPanel_TarPosAnalogVel, CalibField<uint16_t>(1538), 0, 70, 0,
                                                     &DrvSendVar);
  EditTime = std::make_unique<MemoUpDwx<uint16_t>>(FlowPanel_TarPosAnalogTime, CalibField<uint16_t>(1530), 0, 70, 0,
                                                    &DrvSendVar);
  // 90 wide (ten digits), clear of the factor's caption with its addresses.
  EditFactorNum = std::make_unique<MemoUpDwx<uint32_t>>(FlowPanel_pos_factor_num, CalibField<uint32_t>(1304), 0, 90, 0,
                                                        &DrvSendVar);
  EditFactorDen = std::make_unique<MemoUpDwx<uint32_t>>(FlowPanel_pos_factor_den, CalibField<uint32_t>(1308), 0, 90, 0,
                                                        &DrvSendVar);
  CreateRun();
}

// Uses the factor editors, so FormCreate must have run.
void TVC2Form_tar_pos_est_linear::SetLanguageTexts() {
  Panel_SensorLinearTarMode->Caption = Tx(kTxtProcMode);
  ComboBox_SensorLinearTarMode->Items->Clear();
  ComboBox_SensorLinearTarMode->Items->Add(Tx(kTxtAutomatic));
  ComboBox_SensorLinearTarMode->Items->Add(Tx(kTxtManual));
  // Clearing the items loses the selection, so it is restored from the stored option. Index 1
  // means manual here and in the change handler; the order of the two Add calls must agree.
  ComboBox_SensorLinearTarMode->ItemIndex = LinearCalManualMode() ? 1 : 0;
  GroupBox_taratura_pos_sensor->Caption = Tx(kCalibTxtPosSensorTuning);
  Caption = Tx(kCalibTxtTuning);
  BitBtn_close->Caption = Tx(kCalibTxtClose);
  BitBtn_start->Caption = L"Start";
  FlowPanel_TarPosAnalogCor->Caption = UnicodeString(Tx(kTxtCurrentMax)) + L" [%]";
  FlowPanel_TarPosAnalogVel->Caption = UnicodeString(Tx(kTxtSpeed)) + L" [rmp]";
  FlowPanel_TarPosAnalogTime->Caption = UnicodeString(Tx(kTxtTime)) + L" [ms]";
  EditFactorNum->ShowCaption(0);
  EditFactorDen->ShowCaption(0);
  Panel_pos_estern_iniziale_str->Caption = Tx(kTxtInitial);
  Panel_pos_estern_finale_str->Caption = Tx(kTxtFinal);
  TPanel* ratios[4] = {Panel_pos_factor_ext_num1_str, Panel_pos_factor_ext_den1_str, Panel_pos_factor_ext_num2_str,
                       Panel_pos_factor_ext_den2_str};
  for (int i = 0; i < 4; ++i) ratios[i]->Caption = Tx(kTxtRatio[i]);
  CheckBox_PosFattmm->Caption = Tx(kTxtFactorsMm);
  const int half = FlowPanel_TarPosAnalogCor->Width() / 2;
  for (TPanel* p : {Panel_pos_estern_iniziale_str, Panel_pos_factor_ext_num1_str, Panel_pos_factor_ext_num2_str})
    p->Width = half;
  SpeedButton_tar_pos->Hint = Tx(kTxtTarPosHint);
  SpeedButton_tar_neg->Hint = Tx(kTxtTarNegHint);
  BitBtn_save->Hint = Tx(kTxtSaveHint);
}

// Places the tool buttons from left to right, each 4 pixels after the one before: a button 60 wide
// at 4 puts the next at 68. In automatic mode the five manual buttons are hidden and take up no
// room.
void TVC2Form_tar_pos_est_linear::ApplyModeLayout() {
  const bool manual = LinearCalManualMode();
  int left = 4;
  for (TControl* c : std::initializer_list<TControl*>{BitBtn_close, BitBtn_start, BitBtn_stop}) {
    c->Left = left;
    left += c->Width() + 4;
  }
  for (TControl* c : std::initializer_list<TControl*>{SpeedButton_jog_pos, SpeedButton_jog_neg, SpeedButton_tar_pos,
                                                      SpeedButton_tar_neg, BitBtn_save}) {
    c->Visible = manual;
    if (!manual) continue;
    c->Left = left;
    left += c->Width() + 4;
  }
  // VCL colours are blue-green-red, so these are grey and dark blue. The start and end rows are
  // grey in manual mode because SaveResults fills them only in automatic mode.
  const TColor caption = manual ? TColor(0x808080) : TColor(0x800000);
  Panel_pos_estern_iniziale_str->Font->Color = caption;
  Panel_pos_estern_finale_str->Font->Color = caption;
  if (manual) {
    EditFactorNum->Disable();
    EditFactorDen->Disable();
    // Disabled before the state is shown as off: CheckBox_PosFattmmClick ignores a disabled box,
    // so a click event raised by that change cannot clear the stored option. Going back to
    // automatic shows the stored choice again.
    CheckBox_PosFattmm->Enabled = false;
    ShowOnOffState(CheckBox_PosFattmm, Panel_PosFattmm_on_off, false);
  } else {
    EditFactorNum->Enable();
    EditFactorDen->Enable();
    CheckBox_PosFattmm->Enabled = true;
    ShowOnOffState(CheckBox_PosFattmm, Panel_PosFattmm_on_off, LinearCalFactorsInMm());
  }
}

// Nothing is sent here. The drive learns the mode from the LIN_MANUAL bit when the next run is
// started, and the start click locks this selector.
void TVC2Form_tar_pos_est_linear::ComboBox_SensorLinearTarModeChange(TObject*) {
  SetOption(OPT_LINEAR_CAL_MANUAL, ComboBox_SensorLinearTarMode->ItemIndex() == 1);
  ApplyModeLayout();
}

void TVC2Form_tar_pos_est_linear::CheckBox_PosFattmmClick(TObject*) {
  if (!CheckBox_PosFattmm->Enabled()) return;
  SetOption(OPT_LINEAR_CAL_MM, ReadOnOffState(CheckBox_PosFattmm, Panel_PosFattmm_on_off));
}

void TVC2Form_tar_pos_est_linear::FormShow(TObject*) {
  ShowCommon(false);
  // Zero ratios keep Save disabled in manual mode until something has been measured.
  Ratio1 = Ratio2 = LinearRatio{};
  SetLanguageTexts();
  ApplyModeLayout();
  for (TPanel* p : {Panel_pos_estern_iniziale, Panel_pos_estern_finale, Panel_pos_factor_ext_num1,
                    Panel_pos_factor_ext_den1, Panel_pos_factor_ext_num2, Panel_pos_factor_ext_den2})
    p->Caption = L"---";
  for (auto* e : {EditCurrent.get(), EditSpeed.get(), EditTime.get()}) e->ShowValue();
  EditFactorNum->ShowValue();
  EditFactorDen->ShowValue();
}

// Highlights the pair being measured: Tar+ feeds the first ratio, Tar- the second.
void TVC2Form_tar_pos_est_linear::MarkRatioPanels() {
  auto mark = [](TPanel* p, bool on) {
    p->Font->Color = on ? clBlue : clBlack;
    p->Font->Style = on ? TFontStyles{fsBold} : TFontStyles{};
  };
  const bool pos = SpeedButton_tar_pos->Down(), neg = SpeedButton_tar_neg->Down();
  mark(Panel_pos_factor_ext_num1, pos);
  mark(Panel_pos_factor_ext_den1, pos);
  mark(Panel_pos_factor_ext_num2, neg);
  mark(Panel_pos_factor_ext_den2, neg);
}

void TVC2Form_tar_pos_est_linear::ReleaseMoveButtons() {
  for (TSpeedButton* b : {SpeedButton_jog_pos, SpeedButton_jog_neg, SpeedButton_tar_pos, SpeedButton_tar_neg})
    b->Down = false;
  // Changes only the local command byte and sends nothing. For example 0x13 (run, manual, Tar+)
  // becomes 0x03.
  Command = static_cast<uint8_t>(Command & ~LIN_MOVE_BITS);
  MarkRatioPanels();
}

// Also locks the buttons, so that no move can be requested outside a run; the start click unlocks
// them.
void TVC2Form_tar_pos_est_linear::ResetMoveButtons() {
  ReleaseMoveButtons();
  for (TSpeedButton* b : {SpeedButton_jog_pos, SpeedButton_jog_neg, SpeedButton_tar_pos, SpeedButton_tar_neg})
    b->Enabled = false;
}

// Does nothing while an alarm is present. Otherwise the state of the previous run is cleared
// first, the command goes out next, and Running is set last.
void TVC2Form_tar_pos_est_linear::BitBtn_startClick(TObject*) {
  if (ProcAlarmWord() != 0) return;
  // Without this the finished flag left by the previous run could end the new one at the first
  // block.
  ResetLinearBlock();
  Command = 0;
  Ratio1 = Ratio2 = LinearRatio{};
  // Zeros match the cleared ratios, so the dashes stay in a pair until its computed values differ
  // from 0 / 0.
  Shown = {};
  CompletionHandled = false;
  ClearBlockArrived();
  ComboBox_SensorLinearTarMode->Enabled = false;
  ReleaseMoveButtons();
  for (TSpeedButton* b : {SpeedButton_jog_pos, SpeedButton_jog_neg, SpeedButton_tar_pos, SpeedButton_tar_neg})
    b->Enabled = true;
  for (TPanel* p : {Panel_pos_estern_iniziale, Panel_pos_estern_finale, Panel_pos_factor_ext_num1,
                    Panel_pos_factor_ext_den1, Panel_pos_factor_ext_num2, Panel_pos_factor_ext_den2})
    p->Caption = L"---";
  Run.S.LastProgressTick = GetTickCount();
  CalibMessage(RichEdit_taratura, clBlue, false, clWindow, 14, {Tx(kCalibTxtAcquisition)});
  // 0x01 in automatic mode, 0x03 in manual. The move bits start clear and are added by MoveClick.
  Command = static_cast<uint8_t>(LIN_RUN | (LinearCalManualMode() ? LIN_MANUAL : 0));
  DrvSetProc(PROC_LIN_POS_EST, Command);
  Run.S.Running = 1;
}

// Takes away only the run bit and keeps the mode bit. With Running at 0 MonitorTick no longer
// handles blocks, so a stopped run is not saved by itself. The ratios and the stored block are
// kept, so Save remains possible in manual mode.
void TVC2Form_tar_pos_est_linear::BitBtn_stopClick(TObject*) {
  if (ProcAlarmWord() != 0) return;
  Command = static_cast<uint8_t>(Command & ~LIN_RUN);
  DrvSetProc(PROC_LIN_POS_EST, Command);
  Run.S.Running = 0;
  BitBtn_stop->Enabled = false;
  BitBtn_close->Enabled = true;
  BitBtn_start->Enabled = true;
  ComboBox_SensorLinearTarMode->Enabled = true;
  ResetMoveButtons();
  ProgressBar_tar_sensor->Position = 0;
  ProcMessageStop(RichEdit_taratura, 14);
}

void TVC2Form_tar_pos_est_linear::MoveClick(TSpeedButton* button, uint8_t bit) {
  // The old move bit goes before the new one is added, so at most one is ever sent. With Jog+
  // active in manual mode the command is 0x07; pressing Tar- makes it 0x23, and releasing Tar-
  // makes it 0x03.
  Command = static_cast<uint8_t>(Command & ~LIN_MOVE_BITS);
  if (button->Down()) Command |= bit;
  DrvSetProc(PROC_LIN_POS_EST, Command);
  MarkRatioPanels();
}

void TVC2Form_tar_pos_est_linear::SpeedButton_jog_posClick(TObject*) { MoveClick(SpeedButton_jog_pos, LIN_JOG_POS); }
void TVC2Form_tar_pos_est_linear::SpeedButton_jog_negClick(TObject*) { MoveClick(SpeedButton_jog_neg, LIN_JOG_NEG); }
void TVC2Form_tar_pos_est_linear::SpeedButton_tar_posClick(TObject*) { MoveClick(SpeedButton_tar_pos, LIN_TAR_POS); }
void TVC2Form_tar_pos_est_linear::SpeedButton_tar_negClick(TObject*) { MoveClick(SpeedButton_tar_neg, LIN_TAR_NEG); }

void TVC2Form_tar_pos_est_linear::ComputeRatio1() {
  Ratio1 = ComputeLinearRatio1(TakeLinearBlock(), CalibImageU16(1510));
}

void TVC2Form_tar_pos_est_linear::ComputeRatio2() {
  Ratio2 = ComputeLinearRatio2(TakeLinearBlock(), CalibImageU16(1510), LinearCalManualMode());
}

// Serves both the direction error reported by the drive, with its extra line, and the refusals of
// SaveResults, which add their own reason below.
void TVC2Form_tar_pos_est_linear::ShowIncomplete(bool directionError) {
  std::vector<UnicodeString> lines{ProcAbortText()};
  if (directionError) lines.push_back(Tx(kTxtDirectionError));
  CalibMessage(RichEdit_taratura, clRed, true, clInfoBk, 14, lines);
}

// Works in a fixed order: compute and show the ratios, check everything, put the values into the
// image, then send them. The image comes before the send because DrvSendVar is given only the
// address of the field.
bool TVC2Form_tar_pos_est_linear::SaveResults() {
  const LinearBlock b = TakeLinearBlock();
  const bool manual = LinearCalManualMode();
  const uint16_t type = CalibImageU16(1510);
  // Computed here again because in automatic mode MonitorTick computes no ratio during the run.
  ComputeRatio1();
  Panel_pos_factor_ext_num1->Caption = CalibDec(Ratio1.Num);
  Panel_pos_factor_ext_den1->Caption = CalibDec(Ratio1.Den);
  ComputeRatio2();
  Panel_pos_factor_ext_num2->Caption = CalibDec(Ratio2.Num);
  Panel_pos_factor_ext_den2->Caption = CalibDec(Ratio2.Den);
  // Keeps the record in step with the captions just set, so a later tick does not take them as
  // changed.
  Shown = {Ratio1.Num, Ratio1.Den, Ratio2.Num, Ratio2.Den};

  // Everything is checked before the first write: a refused value leaves
  // the drive and the image as they were.
  auto refuse = [this](const LangText4& why) {
    ShowIncomplete(false);
    RichEdit_taratura->Lines->Add(Tx(why));
    Application->MessageBox(Tx(why), Tx(kCalibTxtAttention), MB_OK | MB_ICONEXCLAMATION);
    return false;
  };
  if (!Ratio1.Num || !Ratio1.Den || !Ratio2.Num || !Ratio2.Den) return refuse(kTxtBadRatio);
  // The mm option may still be stored while manual mode shows it as off, so the mode has to be
  // tested too.
  const bool mm = !manual && LinearCalFactorsInMm();
  LinearMmFactors factors;
  if (mm) {
    // The travel is signed but is read through the unsigned accessor, hence the cast.
    factors = ComputeLinearMmFactors(b, type, static_cast<int32_t>(CalibImageU32(1532)), CalibImageU32(3092));
    if (!factors.Ok) return refuse(kTxtBadFactors);
  }
  // Needed only in automatic mode. When the page has set no callback, 0 is what goes into the
  // sensor offset.
  const int64_t sensor = !manual && g_Vc2PageRefresh.PidPosSensorValue ? g_Vc2PageRefresh.PidPosSensorValue() : 0;

  // Holds the lock just for the four bytes, not across the sends that follow.
  auto put32 = [](uint32_t off, uint32_t v) {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    byteorder::PutLe32(_VC2.DriveImage[0] + off, v);
  };
  if (!manual) {
    {
      // The 16-bit fields take the low 16 bits of the positions.
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      byteorder::PutLe16(_VC2.DriveImage[0] + 1526, static_cast<uint16_t>(static_cast<uint64_t>(b.P1)));
      byteorder::PutLe16(_VC2.DriveImage[0] + 1528, static_cast<uint16_t>(static_cast<uint64_t>(b.P2)));
    }
    // The captions show the full positions while the fields hold the low 16 bits: 70000 is shown
    // as such and stored as 4464.
    Panel_pos_estern_iniziale->Caption = CalibDec(b.P1);
    Panel_pos_estern_finale->Caption = CalibDec(b.P2);
    DrvSendVar(CalibField<int16_t>(1526));
    DrvSendVar(CalibField<int16_t>(1528));
  }
  // All four parts are in the image before the first is sent, so the image never pairs a new
  // numerator with an old denominator during the sends.
  put32(1468, Ratio1.Num);
  put32(1472, Ratio1.Den);
  put32(3084, Ratio2.Num);
  put32(3088, Ratio2.Den);
  for (uint32_t off : {1468u, 1472u, 3084u, 3088u}) DrvSendVar(CalibField<uint32_t>(off));
  if (mm) {
    put32(1304, factors.Num);
    put32(1308, factors.Feed);
    DrvSendVar(CalibField<uint32_t>(1304));
    DrvSendVar(CalibField<uint32_t>(1308));
    // The editors show these same two fields and would otherwise keep displaying the old factors.
    EditFactorNum->ShowValue();
    EditFactorDen->ShowValue();
  }
  if (!manual) {
    {
      // Both halves change under one lock, so a reader that takes it cannot see half of the new
      // value. The low word comes first: 4294967298 is stored as 2 at 848 and 1 at 852.
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      byteorder::PutLe32(_VC2.DriveImage[0] + 848, static_cast<uint32_t>(static_cast<uint64_t>(sensor)));
      byteorder::PutLe32(_VC2.DriveImage[0] + 852, static_cast<uint32_t>(static_cast<uint64_t>(sensor) >> 32));
    }
    // One call for both words, given the address of the low one.
    DrvSendVarPair(CalibField<uint32_t>(848));
  }
  // The writes get a moment on the link before the result is shown.
  Sleep(200);
  ProcMessageCompletion(RichEdit_taratura, ProcStopText());
  return true;
}

// The direction error is tested first, so a wrong direction is reported even when the ratios look
// usable. A refusal inside SaveResults shows its own message; the box here confirms success only.
void TVC2Form_tar_pos_est_linear::BitBtn_saveClick(TObject*) {
  if (!LinearCalManualMode()) return;
  if (TakeLinearBlock().Flags & 0x02) {
    ShowIncomplete(true);
    return;
  }
  if (!Ratio1.Num || !Ratio1.Den || !Ratio2.Num || !Ratio2.Den) return;
  if (SaveResults())
    Application->MessageBox(UnicodeString(Tx(kTxtSaved)) + L" !", Tx(kCalibTxtAttention), MB_OK | MB_ICONINFORMATION);
}

void TVC2Form_tar_pos_est_linear::Timer_monitor_comTimer(TObject*) { MonitorTick(); }

// One timer step: check the link, set the buttons from alarm and run state, then, during a run,
// ask for block 17 and handle it if a new one has arrived. Automatic results are saved from here,
// without a click.
void TVC2Form_tar_pos_est_linear::MonitorTick() {
  if (!VC2Form_tar_pos_est_linear) return;
  // Without the link nothing else is done in this tick; the mode selector is freed so that it does
  // not stay locked.
  if (!Run.LinkWatch()) {
    ComboBox_SensorLinearTarMode->Enabled = true;
    return;
  }
  Run.TickCurrentBar();
  const bool blocked = ProcTestMode() || ProcAlarmWord() != 0;
  if (blocked) {
    // Tests Start so that the move buttons are released once, when the block begins, and not at
    // each tick.
    if (BitBtn_start->Enabled()) {
      BitBtn_start->Enabled = false;
      ReleaseMoveButtons();
    }
  } else if (!BitBtn_start->Enabled() && !Run.S.Running) {
    // Start comes back only when the block is over and no run is active.
    BitBtn_start->Enabled = true;
  }
  // Keeps Stop the opposite of Start and writes it only when the two agree.
  if (BitBtn_stop->Enabled() == BitBtn_start->Enabled()) BitBtn_stop->Enabled = !BitBtn_start->Enabled();
  const bool manual = LinearCalManualMode();
  if (manual) BitBtn_save->Enabled = Ratio1.Num && Ratio1.Den && Ratio2.Num && Ratio2.Den;
  if (!Run.S.Running) {
    if (!BitBtn_close->Enabled()) {
      BitBtn_close->Enabled = true;
      ComboBox_SensorLinearTarMode->Enabled = true;
    }
  } else {
    // The request goes out at this tick and its answer may come at a later one, so the part below
    // runs only when a block has arrived since the last look.
    Run.RequestBlock();
    if (TakeBlockArrived()) {
      if (BitBtn_close->Enabled()) {
        BitBtn_close->Enabled = false;
        ComboBox_SensorLinearTarMode->Enabled = false;
      }
      const LinearBlock b = TakeLinearBlock();
      // Bit 0 clear means the drive is still measuring. Ratios are then followed live only in
      // manual mode, and only for the calibration button that is held down.
      if (!(b.Flags & 0x01)) {
        if (manual && SpeedButton_tar_pos->Down()) {
          ComputeRatio1();
          // The captions are rewritten only when a part differs from what was last shown.
          if (Ratio1.Num != Shown[0] || Ratio1.Den != Shown[1]) {
            Shown[0] = Ratio1.Num;
            Shown[1] = Ratio1.Den;
            Panel_pos_factor_ext_num1->Caption = CalibDec(Ratio1.Num);
            Panel_pos_factor_ext_den1->Caption = CalibDec(Ratio1.Den);
          }
        }
        if (manual && SpeedButton_tar_neg->Down()) {
          ComputeRatio2();
          if (Ratio2.Num != Shown[2] || Ratio2.Den != Shown[3]) {
            Shown[2] = Ratio2.Num;
            Shown[3] = Ratio2.Den;
            Panel_pos_factor_ext_num2->Caption = CalibDec(Ratio2.Num);
            Panel_pos_factor_ext_den2->Caption = CalibDec(Ratio2.Den);
          }
        }
        Run.AdvanceProgress();
      } else if (!CompletionHandled) {
        // This and Running are set before SaveResults is called: its message box keeps dispatching
        // timer messages, and a nested tick must not handle the completion a second time.
        CompletionHandled = true;
        Run.S.Running = 0;
        BitBtn_start->Enabled = true;
        BitBtn_close->Enabled = true;
        ComboBox_SensorLinearTarMode->Enabled = true;
        ResetMoveButtons();
        ProgressBar_tar_sensor->Position = ProgressBar_tar_sensor->Max();
        // Bit 1 means a direction error; in that case nothing is computed or written.
        if (b.Flags & 0x02)
          ShowIncomplete(true);
        else
          SaveResults();
        // Runs after a failure as after a success, provided the page has set the callback.
        if (g_Vc2PageRefresh.PidPosPageLoad) g_Vc2PageRefresh.PidPosPageLoad(0);
      }
    }
  }
  // Reached only when the link check at the top passed.
  Run.S.LinkSeen = 1;
}

// Command 0 clears the run, mode and move bits together, so closing also ends a move in progress.
// It is sent only when the link is ready and a run is active.
void TVC2Form_tar_pos_est_linear::FormClose(TObject*, TCloseAction&) {
  if (ProcLinkReady() && Run.S.Running) {
    DrvSetProc(PROC_LIN_POS_EST, 0);
    Run.S.Running = 0;
  }
  // FormShow uses these editors, so after a close FormCreate has to run again before the window
  // can be shown.
  EditCurrent.reset();
  EditSpeed.reset();
  EditTime.reset();
  EditFactorNum.reset();
  EditFactorDen.reset();
  DeleteStatusBar();
}

void Vc2OpenLinearEstimator() { CalibShowModal(VC2Form_tar_pos_est_linear); }

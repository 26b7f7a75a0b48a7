/*
 * Tunes a drive's seven regulator gains and its test wave generator in one window, on a product
 * line that has a tuning record. Gain editors are bound straight to the drive's live image and
 * generator editors to Settings; an edit leaves through a send callback. Turning the generator on
 * saves the scope configuration and loads a preset for the waveform, turning it off puts the saved
 * one back. A timer compares link and test-mode state with the last values seen and refreshes the
 * controls when they differ. Open, close and the gain limits are reached through the pointers
 * OscPidInstall sets.
 */
#include "scope/OscxPid/Oscx_pid_set.h"

#include <cstring>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/PageNode.h"
#include "core/Settings.h"
#include "core/forms/EditorPlace.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/WindowParts.h"
#include "core/forms/WindowTexts.h"
#include "links/Debugx.h"
#include "scope/Diagramx/Diagramx.h"
#include "scope/Oscx/Oscx.h"
#include "scope/OscxPid/OscTuningLine.h"
#include "scope/core/OscCapture.h"
#include "scope/core/OscLine.h"

TForm_Oscx_PID* Form_Oscx_PID = nullptr;

namespace {

constexpr TColor kGrey = static_cast<TColor>(0x808080);

// Set by the gain editors' send callback, taken by the monitor.
bool g_gainWritten = false;

// The gains in the order of the lines' GainPlaces.
struct GainRow {
  LangText4 caption;
  int tab;  // 0 current, 1 speed, 2 position
};
// The order is shared: the constructor stacks the rows from it, GainPlaces and GenLimits use the
// same index, and the tab handlers refresh fixed ranges (0-2 current, 3-5 speed, 6 position).
// Moving a row here means changing all of them.
const GainRow kGains[7] = {
    {{{L"Kp Corrente", L"Current Kp", L"Kp courant", L"电流 Kp"}}, 0},
    {{{L"Ki Corrente", L"Current Ki", L"Ki courant", L"电流 Ki"}}, 0},
    {{{L"Kd Corrente", L"Current Kd", L"Kd courant", L"电流 Kd"}}, 0},
    {{{L"Kp Velocità", L"Speed Kp", L"Kp vitesse", L"速度 Kp"}}, 1},
    {{{L"Ki Velocità", L"Speed Ki", L"Ki vitesse", L"速度 Ki"}}, 1},
    {{{L"Kd Velocità", L"Speed Kd", L"Kd vitesse", L"速度 Kd"}}, 1},
    {{{L"Kp Posizione", L"Position Kp", L"Kp position", L"位置 Kp"}}, 2},
};

const LangText4 kTxtTitle = {{L"Regolatori PID", L"PID Regulators", L"Régulateurs PID", L"PID调节器"}};
const LangText4 kTxtTabs[3] = {{{L"Corrente", L"Current", L"Courant", L"电流"}},
                               {{L"Velocità", L"Velocity", L"Vitesse", L"速度"}},
                               {{L"Posizione", L"Position", L"Position", L"位置"}}};
const LangText4 kTxtGenerator = {{L"Generatore Segnali", L"Waves Generator", L"Générateur de signaux", L"信号发生器"}};
const LangText4 kTxtEnable = {
    {L"Abilita Generatore Segnali", L"Enable Waves Generator", L"Activer le générateur de signaux", L"启用信号发生器"}};
const LangText4 kTxtSignal = {{L"Segnale", L"Signal", L"Signal", L"信号"}};
const LangText4 kTxtVelocity = {{L"Velocità", L"Velocity", L"Vitesse", L"速度"}};
const LangText4 kTxtCurrent = {{L"Corrente", L"Current", L"Courant", L"电流"}};
const LangText4 kTxtHalfPeriod = {{L"Semiperiodo", L"Half period", L"Demi-période", L"半周期"}};
// The index is both the list's ItemIndex and Settings.GenWaveform. Speed waves must stay at 0 to 2
// and current waves at 3 to 5, because the amplitude row and the scope preset are chosen by that
// split.
const LangText4 kTxtWaveforms[6] = {
    {{L"Velocità Onda Quadra", L"Square Speed Wave", L"Onde carrée de vitesse", L"速度方波"}},
    {{L"Velocità Onda Trinagolare", L"Triangular Speed Wave", L"Onde triangulaire de vitesse", L"速度三角波"}},
    {{L"Velocità Onda Sinusoidale", L"Sinusoidal Speed Wave", L"Onde sinusoïdale de vitesse", L"速度正弦波"}},
    {{L"Corrente Onda Quadra", L"Square Current Wave", L"Onde carrée de courant", L"电流方波"}},
    {{L"Corrente Onda Trinagolare", L"Triangular Current Wave", L"Onde triangulaire de courant", L"电流三角波"}},
    {{L"Corrente Onda Sinusoidale", L"Sinusoidal Current Wave", L"Onde sinusoïdale de courant", L"电流正弦波"}},
};
// Indexed by the result of ReadCompatibility, 0 or 1.
const LangText4 kTxtCompatibility[2] = {
    {{L"Compatibilità PID Kelvo", L"Compability PID Kelvo", L"Compatibilité PID Kelvo", L"PID 兼容 Kelvo"}},
    {{L"Compatibilità PID Brasky", L"Compability PID Brasky", L"Compatibilité PID Brasky", L"PID 兼容 Brasky"}},
};

// The settings slot of the line's oscilloscope configuration; -1 on a line
// without tuning.
int LineSlot() {
  // A slot is given only together with a tuning record, so callers test for a value of 0 or more
  // before they save or restore a configuration.
  const OscLine& line = OscCurrentLine();
  return line.Tuning ? line.ConfigSlot : -1;
}

// The tuning record of the line the settings name; null on a line without one.
const OscTuningLine* LineRecord() { return OscCurrentLine().Tuning; }

// Every entry of a line's record, which the window takes as given.
bool LineFilled(const OscTuningLine& l) {
  return l.LiveImage && l.GainPlaces && l.StatusCells && l.NormalCommunication && l.RegulatorPages &&
         l.ReadCompatibility && l.WriteCompatibility && l.WaitGeneratorOff;
}

// The line's record when every entry is there; null otherwise (AFE, or a
// line whose start-up has not filled it).
const OscTuningLine* Line() {
  const OscTuningLine* l = LineRecord();
  return l && LineFilled(*l) ? l : nullptr;
}

// Runs after an edit in a gain editor. The page reload is left to the next monitor tick through
// the flag, so several writes between two ticks cost one reload.
void OscPidGainSent(const void* field) {
  DevSendVar(field);
  g_gainWritten = true;
}
// The field pointer is not used in these three: the number tells DevWaveGenSend which generator
// value to send, 5 for the speed amplitude, 4 for the current amplitude, 3 for the half period.
void OscPidSendSpeedAmplitude(const void*) { DevWaveGenSend(5); }
void OscPidSendCurrentAmplitude(const void*) { DevWaveGenSend(4); }
void OscPidSendHalfPeriod(const void*) { DevWaveGenSend(3); }

// A capture running: the VC1 link sends every generator value again.
void ResetVc1GeneratorCache() {
  // Every byte becomes 0xFF, so the remembered values no longer stand for what was last sent.
  // Without a running capture the cache is left alone.
  if (_OscxVar.CaptureRunning.load()) std::memset(_OscxVar.Vc1GenLastSent, 0xFF, sizeof _OscxVar.Vc1GenLastSent);
}

template <class E>
void Turn(E& editor, bool on) {
  // The gain editors stay empty when the window was built without a live image, so a null editor
  // is passed over.
  if (!editor) return;
  if (on)
    editor->Enable();
  else
    editor->Disable();
}

// Maximum first, minimum second; FormCreate hands them to the gain editors in that same order.
void SetLimits(uint16_t i, uint16_t maximum, uint16_t minimum) {
  _OscxVar.GenLimits[i][0] = maximum;
  _OscxVar.GenLimits[i][1] = minimum;
}

}  // namespace

// ---------------------------------------------------------------- limits

void Vc2SetPidTuningDefaults() {
  // Gains 0 and 3, the current and speed Kp, may not go down to zero: i = 3 gives 65535 and 1, i =
  // 4 gives 65535 and 0. The position Kp has its own range, 0 to 4000.
  for (uint16_t i = 0; i < 6; ++i) SetLimits(i, 0xFFFF, (i == 0 || i == 3) ? 1 : 0);
  SetLimits(6, 4000, 0);
}

// Fills the same table as Vc2SetPidTuningDefaults with narrower ranges; the last one to run
// decides. The editors take the limits when they are built, so the table must be filled before the
// window is created.
void Vc1PidTuneDefaults() {
  // Maximum and minimum of each generator value, in the order of GenLimits.
  static constexpr uint16_t kLimits[7][2] = {{2000, 1}, {2000, 0}, {1000, 0}, {3000, 1},
                                             {3000, 0}, {1000, 0}, {4000, 0}};
  for (uint16_t i = 0; i < 7; ++i) SetLimits(i, kLimits[i][0], kLimits[i][1]);
}

// ---------------------------------------------------------------- construction

TForm_Oscx_PID::TForm_Oscx_PID(TComponent* AOwner) : TForm(AOwner) {
  SetUpWindowFrame(this, L"Form_Oscx_PID", bsSingle, poScreenCenter, 300, 420);
  Caption = L"Regolatori PID";

  ControlBar_main = NewPanel(this, this, 0, 0, 300, 30, L"", bvNone);
  ControlBar_main->Align = alTop;
  ControlBar_main->OnResize = Bind(this, &TForm_Oscx_PID::ControlBar_mainResize);
  ToolBar_input = NewPanel(this, ControlBar_main, 0, 0, 300, 30, L"", bvNone);
  auto toggle = [&](const wchar_t* caption, const wchar_t* hint, int left, int group) {
    TSpeedButton* b = PlacedControl<TSpeedButton>(this, ToolBar_input, left, 3, 60, 24);
    b->Caption = caption;
    b->Hint = hint;
    b->ShowHint = true;
    // A nonzero group makes the button stay down after a click, and AllowAllUp lets a second click
    // release it. Each button has its own group, so Power and Oper. latch independently of each
    // other.
    b->GroupIndex = group;
    b->AllowAllUp = true;
    return b;
  };
  SpeedButton_wvg_power = toggle(L"Power", L"Switch On/Off", 4, 1);
  SpeedButton_wvg_operative = toggle(L" Oper.", L"Operational On/Off", 66, 2);
  BitBtn_wvg_reset_alarm = PlacedControl<TBitBtn>(this, ToolBar_input, 128, 3, 60, 24);
  BitBtn_wvg_reset_alarm->Caption = L"Reset";
  SpeedButton_wvg_power->OnClick = Bind(this, &TForm_Oscx_PID::SpeedButton_wvg_powerClick);
  SpeedButton_wvg_operative->OnClick = Bind(this, &TForm_Oscx_PID::SpeedButton_wvg_operativeClick);
  BitBtn_wvg_reset_alarm->OnClick = Bind(this, &TForm_Oscx_PID::BitBtn_wvg_reset_alarmClick);

  GroupBox_Regolator = PlacedControl<TGroupBox>(this, this, 4, 34, 292, 150);
  PageControl_pid = PlacedControl<TPageControl>(this, GroupBox_Regolator, 6, 18, 280, 126);
  TTabSheet** tabs[3] = {&TabSheet_pid_cor, &TabSheet_pid_vel, &TabSheet_pid_pos};
  for (TTabSheet** t : tabs) *t = NewSheet(this, PageControl_pid);
  TabSheet_pid_cor->OnShow = Bind(this, &TForm_Oscx_PID::TabSheet_pid_corShow);
  TabSheet_pid_vel->OnShow = Bind(this, &TForm_Oscx_PID::TabSheet_pid_velShow);
  TabSheet_pid_pos->OnShow = Bind(this, &TForm_Oscx_PID::TabSheet_pid_posShow);
  // Next free row on each tab. Gain 4 (speed Ki) goes to tab 1, where one row is already taken, so
  // its top is 4 + 28 * 1 = 32.
  int row[3] = {0, 0, 0};
  for (int i = 0; i < 7; ++i) {
    const int tab = kGains[i].tab;
    FlowPanel_PID[i] = NewPanel(this, *tabs[tab], 4, 4 + 28 * row[tab]++, 260, 26, L"", bvNone);
    FlowPanel_PID[i]->Alignment = taLeftJustify;
  }
  // Fourth row of the speed tab, below its three gains: top 4 + 28 * 3 = 88. A further speed gain
  // would land on it.
  Panel_compatibility_pid = NewPanel(this, TabSheet_pid_vel, 4, 4 + 28 * 3, 260, 24, L"", bvNone);
  CheckBox_compatibility_pid = PlacedControl<TCheckBox>(this, Panel_compatibility_pid, 0, 2, 200, 20);
  Panel_compatibility_pid_on_off = NewPanel(this, Panel_compatibility_pid, 204, 2, 50, 20, L"", bvNone);
  CheckBox_compatibility_pid->OnClick = Bind(this, &TForm_Oscx_PID::CheckBox_compatibility_pidClick);

  GroupBox_waveg = PlacedControl<TGroupBox>(this, this, 4, 188, 292, 170);
  CheckBox_waveg_enable = PlacedControl<TCheckBox>(this, GroupBox_waveg, 8, 18, 270, 20);
  CheckBox_waveg_enable->OnClick = Bind(this, &TForm_Oscx_PID::CheckBox_waveg_enableClick);
  Panel_waveg_type = NewPanel(this, GroupBox_waveg, 8, 42, 70, 22, L"", bvNone);
  Panel_waveg_type->Alignment = taLeftJustify;
  ComboBox_waveg_type = new TComboBox(this);
  ComboBox_waveg_type->Parent = GroupBox_waveg;
  ComboBox_waveg_type->Style = csDropDownList;
  ComboBox_waveg_type->SetBounds(80, 42, 200, 22);
  ComboBox_waveg_type->OnChange = Bind(this, &TForm_Oscx_PID::ComboBox_waveg_typeChange);
  Panel_ampz = NewPanel(this, GroupBox_waveg, 8, 70, 276, 28, L"", bvNone);
  FlowPanel_ampz_vel = NewPanel(this, Panel_ampz, 0, 0, 276, 28, L"", bvNone);
  FlowPanel_ampz_cor = NewPanel(this, Panel_ampz, 0, 0, 276, 28, L"", bvNone);
  FlowPanel_periodo = NewPanel(this, GroupBox_waveg, 8, 102, 276, 28, L"", bvNone);
  for (TPanel* p : {FlowPanel_ampz_vel, FlowPanel_ampz_cor, FlowPanel_periodo}) p->Alignment = taLeftJustify;

  BitBtn_Close = PlacedControl<TBitBtn>(this, this, 110, 364, 80, 26);
  BitBtn_Close->OnClick = Bind(this, &TForm_Oscx_PID::BitBtn_CloseClick);
  PanelOscxPIDStb = NewPanel(this, this, 0, 398, 300, 22, L"", bvNone);
  PanelOscxPIDStb->Align = alBottom;

  Timer_monitor = new TTimer(this);
  // The tick is very frequent, which is affordable because OscPidUpdateControls returns early when
  // no state has changed and the page reload waits for a flag.
  Timer_monitor->Interval = 2;
  Timer_monitor->OnTimer = Bind(this, &TForm_Oscx_PID::Timer_monitorTimer);

  OnShow = Bind(this, &TForm_Oscx_PID::FormShow);
  OnClose = Bind(this, &TForm_Oscx_PID::FormClose);
  OnDestroy = Bind(this, &TForm_Oscx_PID::FormDestroy);
  // Called last, since it fills panels and reads the page control that the lines above create.
  FormCreate(this);
}

TForm_Oscx_PID::~TForm_Oscx_PID() {
  FormDestroy(this);
  if (Form_Oscx_PID == this) Form_Oscx_PID = nullptr;
}

// Builds the editors once for the life of the window object. They keep addresses inside the live
// image of the line current at this moment, so another line or a moved image needs the window
// destroyed and built again.
void TForm_Oscx_PID::FormCreate(TObject*) {
  DevWaveGenDefaults();
  PageControl_pid->ActivePageIndex = 0;
  const OscTuningLine* line = Line();
  // Without a filled record or an image there is no status bar and no gain editor; later code
  // tests both for null. The generator editors below are still made, as they work on Settings.
  if (uint8_t* image = line ? line->LiveImage() : nullptr) {
    Stbar = new Stbarx(PanelOscxPIDStb, line->StatusCells, false);
    _OscxVar.TuningStbar = Stbar;
    for (int i = 0; i < 7; ++i) {
      // Each place is a byte offset into the image, and the gain there is a 16-bit value edited
      // directly, with no copy to write back.
      auto* field = reinterpret_cast<uint16_t*>(image + line->GainPlaces[i]);
      GainEditors[i] = std::make_unique<MemoUpDwx<uint16_t>>(FlowPanel_PID[i], field, 0, _OscxVar.GenLimits[i][0],
                                                             _OscxVar.GenLimits[i][1], 0, 70, 0, &OscPidGainSent);
    }
  }
  OscPidShowCompatibility();
  SpeedAmplitudeEditor = std::make_unique<MemoUpDwx<uint16_t>>(FlowPanel_ampz_vel, &Settings.GenSpeedAmplitude, 0,
                                                               10000, 0, 0, 70, 0, &OscPidSendSpeedAmplitude);
  CurrentAmplitudeEditor = std::make_unique<MemoUpDwx<uint16_t>>(FlowPanel_ampz_cor, &Settings.GenCurrentAmplitude, 0,
                                                                 1000, 0, 1, 70, 0, &OscPidSendCurrentAmplitude);
  // The half period starts at 1, unlike the two amplitudes, which may be zero.
  HalfPeriodEditor = std::make_unique<MemoUpDwx<uint16_t>>(FlowPanel_periodo, &Settings.GenPeriod, 0, 1000, 1, 2, 70, 0,
                                                           &OscPidSendHalfPeriod);
  // Each editor at its row's right end, clear of the row's caption.
  for (auto& e : GainEditors) PlaceEditorAtRightEnd(e);
  PlaceEditorAtRightEnd(SpeedAmplitudeEditor);
  PlaceEditorAtRightEnd(CurrentAmplitudeEditor);
  PlaceEditorAtRightEnd(HalfPeriodEditor);
}

void TForm_Oscx_PID::FormDestroy(TObject*) {
  Timer_monitor->Enabled = false;
  // The shared pointer is dropped before the bar is deleted, so it cannot be left pointing at
  // freed memory. It is cleared only if it still names this window's bar.
  if (_OscxVar.TuningStbar == Stbar) _OscxVar.TuningStbar = nullptr;
  DeleteStbarx(Stbar);
  // The editors sit on panels the form owns, so they are released here, before the form's own
  // destruction frees those panels.
  for (auto& e : GainEditors) e.reset();
  SpeedAmplitudeEditor.reset();
  CurrentAmplitudeEditor.reset();
  HalfPeriodEditor.reset();
}

// ---------------------------------------------------------------- show, texts

void TForm_Oscx_PID::FormShow(TObject*) {
  // Runs at each opening, also when a hidden window is shown again, so the generator starts
  // switched off every time.
  _OscxVar.TuningWindowOpen = 1;
  // Texts come before OscPidResetGenerator: they empty and refill the waveform list, which loses
  // its selection, and the reset then selects the stored waveform again.
  OscPidTexts();
  ShowGainEditors(0, 7);
  OscPidResetGenerator();
  ShowGeneratorEditors();
  // The next monitor tick evaluates every control.
  LinkReadyState = DevLinkReady() ? 0 : 1;
  Timer_monitor->Enabled = true;
}

void TForm_Oscx_PID::OscPidTexts() {
  Caption = Tx(kTxtTitle);
  GroupBox_Regolator->Caption = Tx(kTxtTitle);
  TabSheet_pid_cor->Caption = Tx(kTxtTabs[0]);
  TabSheet_pid_vel->Caption = Tx(kTxtTabs[1]);
  TabSheet_pid_pos->Caption = Tx(kTxtTabs[2]);
  for (int i = 0; i < 7; ++i) FlowPanel_PID[i]->Caption = Tx(kGains[i].caption);
  GroupBox_waveg->Caption = Tx(kTxtGenerator);
  CheckBox_waveg_enable->Caption = Tx(kTxtEnable);
  Panel_waveg_type->Caption = Tx(kTxtSignal);
  ComboBox_waveg_type->Items->Clear();
  for (const LangText4& t : kTxtWaveforms) ComboBox_waveg_type->Items->Add(Tx(t));
  FlowPanel_ampz_vel->Caption = UnicodeString(Tx(kTxtVelocity)) + L" [rpm]";
  FlowPanel_ampz_cor->Caption = UnicodeString(Tx(kTxtCurrent)) + L" [%]";
  FlowPanel_periodo->Caption = UnicodeString(Tx(kTxtHalfPeriod)) + L" [s]";
  BitBtn_Close->Caption = Tx(windowtext::kClose);
}

void TForm_Oscx_PID::ShowGainEditors(int first, int count) {
  for (int i = first; i < first + count; ++i)
    if (GainEditors[i]) GainEditors[i]->ShowValue();
}

void TForm_Oscx_PID::ShowGeneratorEditors() {
  for (auto* e : {SpeedAmplitudeEditor.get(), CurrentAmplitudeEditor.get(), HalfPeriodEditor.get()})
    if (e) e->ShowValue();
}

void TForm_Oscx_PID::TabSheet_pid_corShow(TObject*) { ShowGainEditors(0, 3); }
void TForm_Oscx_PID::TabSheet_pid_velShow(TObject*) { ShowGainEditors(3, 3); }
void TForm_Oscx_PID::TabSheet_pid_posShow(TObject*) { ShowGainEditors(6, 1); }

void TForm_Oscx_PID::ControlBar_mainResize(TObject*) { ToolBar_input->Width = ControlBar_main->Width(); }

void TForm_Oscx_PID::BitBtn_CloseClick(TObject*) { Close(); }

// ---------------------------------------------------------------- generator

void TForm_Oscx_PID::OscPidResetGenerator() {
  // Cleared before the controls, because OscPidDisableGenerator at the end does nothing while the
  // flag is set. Unchecking a checked box also runs its click handler, which takes its off path.
  _OscxVar.WaveGenEnabled = 0;
  CheckBox_waveg_enable->Checked = false;
  SpeedButton_wvg_power->Down = false;
  SpeedButton_wvg_operative->Down = false;
  // A stored waveform above 5 has no list entry, so nothing is selected.
  ComboBox_waveg_type->ItemIndex = Settings.GenWaveform <= 5 ? Settings.GenWaveform : -1;
  OscPidShowAmplitudeEditor();
  OscPidDisableGenerator();
}

// The two amplitude rows share one place on Panel_ampz, so one is shown and the other hidden. A
// waveform above 5 leaves both as they were.
void TForm_Oscx_PID::OscPidShowAmplitudeEditor() {
  Panel_ampz->BevelOuter = bvNone;
  Panel_ampz->BevelInner = bvNone;
  const uint8_t w = Settings.GenWaveform;
  if (w <= 2) {
    FlowPanel_ampz_vel->Visible = true;
    FlowPanel_ampz_cor->Visible = false;
  } else if (w <= 5) {
    FlowPanel_ampz_vel->Visible = false;
    FlowPanel_ampz_cor->Visible = true;
  }
  Panel_ampz->Height = FlowPanel_ampz_vel->Height();
  ShowGeneratorEditors();
}

// The waveform list has its own switch because it is locked in test mode while the rest stays
// usable: link ready and test active gives enabled = true and choiceEnabled = false.
void TForm_Oscx_PID::SetGeneratorLook(bool enabled, bool choiceEnabled) {
  Turn(SpeedAmplitudeEditor, enabled);
  Turn(CurrentAmplitudeEditor, enabled);
  Turn(HalfPeriodEditor, enabled);
  SpeedButton_wvg_power->Enabled = enabled;
  SpeedButton_wvg_operative->Enabled = enabled;
  BitBtn_wvg_reset_alarm->Enabled = enabled;
  const TColor c = choiceEnabled ? clBlack : kGrey;
  Panel_waveg_type->Font->Color = c;
  ComboBox_waveg_type->Font->Color = c;
  ComboBox_waveg_type->Enabled = choiceEnabled;
}

void TForm_Oscx_PID::OscPidDisableGenerator() {
  // Callers must clear WaveGenEnabled first, otherwise the controls keep their look.
  if (_OscxVar.WaveGenEnabled) return;
  SetGeneratorLook(false, false);
}

// Reads the waveform from Settings, so a new choice has to be stored before the call. Values 0 to
// 2 take preset A, all others preset B.
void OscPidApplyWaveformPreset() {
  if (Settings.GenWaveform <= 2)
    OscApplyTuningPresetA();
  else
    OscApplyTuningPresetB();
  OscxApplyConfig(_OscxVar.LiveConfig);
  if (_OscxVar.CaptureRunning.load()) OscxSendStop();
}

// Undoes the preset by copying back the configuration saved when the generator was enabled. The
// capture is marked stopped while the configuration changes and is started again only if it was
// running before, which is why the old state is read first.
void TForm_Oscx_PID::OscPidRestoreScopeConfig() {
  const bool wasRunning = _OscxVar.CaptureRunning.load() != 0;
  _OscxVar.CaptureRunning.store(0);
  g_OscCapture.StartSent = false;
  if (const int slot = LineSlot(); slot >= 0) _OscxVar.LiveConfig = Settings.OscLineConfig[slot];
  OscxApplyConfig(_OscxVar.LiveConfig);
  if (!wasRunning) return;
  if (Form_Oscx && Form_Oscx->Chart && !Form_Oscx->Chart->Inert()) {
    // The time view is emptied so that samples taken under the preset do not stay on the chart
    // beside those of the restored configuration.
    Form_Oscx->Chart->TimeView->Reset();
    Form_Oscx->Chart->TimeView->Redraw();
  }
  _OscxVar.CaptureRunning.store(1);
  OscStartCapture();
}

void TForm_Oscx_PID::CheckBox_waveg_enableClick(TObject*) {
  if (CheckBox_waveg_enable->Checked()) {
    _OscxVar.WaveGenEnabled = 1;
    ResetVc1GeneratorCache();
    // Must come before the preset, which replaces the live configuration; saved later, the slot
    // would hold the preset and the off path would restore that.
    if (const int slot = LineSlot(); slot >= 0) Settings.OscLineConfig[slot] = _OscxVar.LiveConfig;
    OscPidApplyWaveformPreset();
    // Starts a capture if the link is ready and none is running. The running mark is set only when
    // the oscilloscope window exists.
    if (DevLinkReady() && !_OscxVar.CaptureRunning.load()) {
      OscStartCapture();
      if (Form_Oscx) _OscxVar.CaptureRunning.store(1);
    }
    OscPidShowAmplitudeEditor();
    DevWaveGenSend(0);
    // Stores the opposite of the real state, so the next tick sees a change and enables the
    // generator controls. With the link down this stores 1, the tick reads 0, takes its failure
    // branch and unchecks the box again.
    LinkReadyState = DevLinkReady() ? 0 : 1;
    return;
  }
  _OscxVar.WaveGenEnabled = 0;
  ResetVc1GeneratorCache();
  // In test mode the control word is zeroed before the generator is switched off, and both buttons
  // are released to match it. Setting Down from code does not run their click handlers.
  if (DevTestModeActive()) {
    DevSetControlWord(0);
    SpeedButton_wvg_power->Down = false;
    SpeedButton_wvg_operative->Down = false;
  }
  DevWaveGenEnable(0);
  OscPidDisableGenerator();
  OscPidRestoreScopeConfig();
}

void TForm_Oscx_PID::ComboBox_waveg_typeChange(TObject*) {
  const int i = ComboBox_waveg_type->ItemIndex;
  if (i < 0 || i > 5) return;
  // Stored first, because the preset and the amplitude row below both read it. The check above
  // keeps -1, no selection, from being cast to 255.
  Settings.GenWaveform = static_cast<uint8_t>(i);
  OscPidApplyWaveformPreset();
  OscPidShowAmplitudeEditor();
  DevWaveGenSend(0);
}

void TForm_Oscx_PID::SpeedButton_wvg_powerClick(TObject*) { DevControlWordBit0(SpeedButton_wvg_power->Down()); }

void TForm_Oscx_PID::SpeedButton_wvg_operativeClick(TObject*) { DevControlWordBit1(SpeedButton_wvg_operative->Down()); }

void TForm_Oscx_PID::BitBtn_wvg_reset_alarmClick(TObject*) { DevResetAlarm(); }

// ---------------------------------------------------------------- compatibility

void TForm_Oscx_PID::OscPidShowCompatibility() {
  const OscTuningLine* line = Line();
  bool on = false;
  const int kind = line ? line->ReadCompatibility(&on) : -1;
  // Any result other than 0 or 1 hides the panel, which also keeps the caption index within its
  // two entries.
  if (kind < 0 || kind > 1) {
    Panel_compatibility_pid->Visible = false;
    compatibilityShowing_ = false;
    return;
  }
  const UnicodeString caption = Tx(kTxtCompatibility[kind]);
  if (CheckBox_compatibility_pid->Caption() != caption) CheckBox_compatibility_pid->Caption = caption;
  // Showing the state runs the click handler: it must not write back.
  compatibilityShowing_ = true;
  ShowOnOffState(CheckBox_compatibility_pid, Panel_compatibility_pid_on_off, on);
  compatibilityShowing_ = false;
  Panel_compatibility_pid->Visible = true;
}

void TForm_Oscx_PID::CheckBox_compatibility_pidClick(TObject*) {
  const OscTuningLine* line = Line();
  // Lets through only a click by the user: changes made while showing the state, clicks on a
  // disabled box and a line without a filled record are dropped.
  if (compatibilityShowing_ || !CheckBox_compatibility_pid->Enabled() || !line) return;
  const bool on = ReadOnOffState(CheckBox_compatibility_pid, Panel_compatibility_pid_on_off);
  if (!line->WriteCompatibility(on)) ShowFunctionNotAvailable();
}

// ---------------------------------------------------------------- monitor

void TForm_Oscx_PID::Timer_monitorTimer(TObject*) {
  OscPidUpdateControls();
  OscPidReloadRegulatorPage();
}

// Acts on changes only, comparing with LinkReadyState and TestModeState. Other methods force a
// refresh by storing the opposite value in LinkReadyState.
void TForm_Oscx_PID::OscPidUpdateControls() {
  const uint8_t ready = DevLinkReady() ? 1 : 0;
  const uint8_t test = DevTestModeActive() ? 1 : 0;
  const OscTuningLine* line = Line();
  bool mark = false;
  if (ready && line && line->NormalCommunication()) {
    if (ready != LinkReadyState || test != TestModeState) {
      LinkReadyState = ready;
      TestModeState = test;
      mark = true;
    }
  } else {
    // Kept at the opposite of the real value while communication is not normal, so the first
    // normal tick finds a difference and refreshes. With test = 0 it holds 1, and 0 against 1 then
    // sets mark.
    TestModeState = test ? 0 : 1;
    // Runs once per change, since LinkReadyState is updated below. Unchecking the box runs its off
    // path, which switches the generator off, greys its controls and restores the scope
    // configuration.
    if (ready != LinkReadyState) {
      _OscxVar.WaveGenEnabled = 0;
      CheckBox_waveg_enable->Checked = false;
      SpeedButton_wvg_power->Down = false;
      SpeedButton_wvg_operative->Down = false;
      LinkReadyState = ready;
      mark = true;
    }
  }
  if (!mark) return;
  if (Stbar) Stbar->Redraw();
  const bool gains = ready != 0;
  // The compatibility bit and the waveform may be changed only outside test mode; the gains need
  // just a ready link, so they can be tuned while the drive runs the wave.
  const bool choice = ready && !test;
  OscPidShowCompatibility();
  for (auto& e : GainEditors) Turn(e, gains);
  CheckBox_compatibility_pid->Enabled = choice;
  // With the generator off, the disabled look set by OscPidDisableGenerator stays, even when the
  // link is ready.
  if (_OscxVar.WaveGenEnabled) SetGeneratorLook(gains, choice);
}

void OscPidReloadRegulatorPage() {
  if (!g_gainWritten) return;
  // Taken before the checks, so a write made while another page is shown is dropped and does not
  // cause a reload later.
  g_gainWritten = false;
  // The page shown is reloaded only when it is one of the line's three
  // regulator pages, known by their own PageLoad.
  const OscTuningLine* line = Line();
  const PageNode** shown = CurrentPageNodeEntry(OscCurrentLine().LineCode, 0);
  if (!line || !shown || !*shown || !(*shown)->PageLoad) return;
  const PageLoadFn load = (*shown)->PageLoad;
  for (int i = 0; i < 3; ++i)
    if (line->RegulatorPages[i] == load) {
      load(0);
      return;
    }
}

// ---------------------------------------------------------------- close

void TForm_Oscx_PID::FormClose(TObject*, TCloseAction& Action) {
  // Hiding keeps the object and its editors, and the next opening reuses them through FormShow.
  // Only OscPidCloseWindow deletes it.
  Action = caHide;
  // Stopped first, so no tick changes the controls or the generator state during the shutdown
  // below.
  Timer_monitor->Enabled = false;
  if (DevWaveGenActive()) {
    // Same order as unchecking the generator box: control word to zero, generator off, scope
    // configuration back. The wait comes last, after the off request has been made.
    DevSetControlWord(0);
    SpeedButton_wvg_power->Down = false;
    SpeedButton_wvg_operative->Down = false;
    DevWaveGenEnable(0);
    OscPidRestoreScopeConfig();
    // The off request must reach the drive before the window goes; the
    // wait ends when it has left the queue, the link fails, or it stalls.
    if (const OscTuningLine* line = Line()) line->WaitGeneratorOff();
  }
  _OscxVar.TuningWindowOpen = 0;
}

// ---------------------------------------------------------------- services

void OscPidOpenWindow() {
  // Takes the unchecked record instead of Line(), to tell two cases apart: a line without tuning
  // is ignored silently, an incomplete record brings a message.
  const OscTuningLine* line = LineRecord();
  if (!line) return;
  // A line whose start-up has not filled its record: the window could not
  // edit its gains, so it says so rather than open half working.
  if (!LineFilled(*line)) {
    ShowFunctionNotAvailable();
    return;
  }
  if (!Form_Oscx_PID) Form_Oscx_PID = new TForm_Oscx_PID(Application);
  Form_Oscx_PID->Show();
}

void OscPidCloseWindow() {
  TForm_Oscx_PID* f = Form_Oscx_PID;
  if (!f) return;
  // Closing comes before deleting because FormClose is what stops an active generator and waits
  // for the request; the destructor does neither. Close only hides the window, so the object is
  // still there to delete.
  if (f->Visible()) f->Close();
  // Cleared before the delete, so nothing reached during destruction finds a half-destroyed window
  // through it. The next opening builds a new one, bound to the line current then.
  Form_Oscx_PID = nullptr;
  delete f;
}

// Must run before the first use of these pointers; the two limit functions in particular have to
// be reachable before the window builds its gain editors.
void OscPidInstall() {
  g_OscOpenTuningWindow = &OscPidOpenWindow;
  g_OscToolWindows.CloseTuningWindow = &OscPidCloseWindow;
  g_OscToolWindows.ApplyWaveformPreset = &OscPidApplyWaveformPreset;
  DevHooks().vc1PidTuneDefaults = &Vc1PidTuneDefaults;
  DevHooks().vc2PidTuningDefaults = &Vc2SetPidTuningDefaults;
}

/*
 * Runs the grid phase calibration on the drive and shows its course and result in a modal window.
 * Start clears the flags and state of the stored result block and begins the run; from then on the
 * 100 ms timer does the work: it watches the link, redraws the gauges, requests the block and,
 * after an arrival, shows the result and either finishes or moves the progress on. Finish writes a
 * valid result into image 0. Run holds the state of the procedure, while the block and the image
 * are shared data accessed under _AFE.ImageLock.
 */
#include "afe/forms/AfeFormxTarFasi.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>

#include "afe/main/AfeFrmMain.h"
#include "afe/main/Afestbarcmx.h"
#include "afe/pages/AfePageRefresh.h"
#include "commissioning/CalibParts.h"
#include "commissioning/ControlPlace.h"
#include "commissioning/DriveProcedure.h"
#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/Graph_draw.h"
#include "core/forms/StbarChain.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/LinkMessage.h"
#include "platform/sys/Tick.h"

TAfeFormTarFasi* AfeFormTarFasi = nullptr;

// The functions through which Run reaches the AFE. The row below keeps its address, so it has to
// outlive the window.
const ProcLine kAfeProcLine = {&AfeSetProc, &AfeRequestBlock, &AfeAlarmWord, nullptr, nullptr};
const ProcWindowRow kAfeGridPhaseRow = {"TAfeFormTarFasi",     kAfeProcGridPhase, kAfeProcGridPhase, kAfeBlockGridPhase,
                                        ProcGate::FewerThan10, kNoProcCode,       &kAfeProcLine};

namespace {

// Image offset of the drive's nominal current (the current gauge's full scale).
constexpr uint32_t kNominalCurrentAt = 268;
constexpr uint32_t kBlinkMs = 600;

const LangText4 kTxtTitle = {{L"Taratura fase/verso rete", L"Grid phase/direction calibration",
                              L"Étalonnage phase/sens du réseau", L"电网相位/方向校准"}};
const LangText4 kTxtPhase = {{L"Fase", L"Phase", L"Phase", L"相位"}};
const LangText4 kTxtInversion = {{L"Inversione fase", L"Phase inversion", L"Inversion de phase", L"相位反转"}};
const LangText4 kTxtDone = {{L"Taratura terminata corretamente", L"Grid phase/direction calibration",
                             L"Étalonnage terminé correctement", L"校准正确完成"}};
const LangText4 kTxtNoAnswer = {{L"Il drive non risponde: procedura fermata",
                                 L"The drive does not answer: procedure stopped",
                                 L"Le variateur ne répond pas : procédure arrêtée", L"驱动器无应答：程序已停止"}};
const LangText4 kTxtBadResult = {{L"Risultato non valido", L"Invalid result", L"Résultat non valide", L"结果无效"}};

constexpr const wchar_t* kNoPhase = L"---";

// A status bar of this window is redrawn with the frame's other windows
// while it lives (one at a time: the window is modal).
void RepaintBar();
// The chain holds the address of the frame's repaint hook, not its present value. RepaintBar is
// declared ahead because it and the chain refer to each other.
StbarChain g_barChain{&g_AfeFrameServices.RepaintOtherStatusBars, &RepaintBar};
void RepaintBar() { StbarChainRepaint(g_barChain); }

// Without a main frame the code is 0, which AfeCurrentGaugeFor treats as a size shown in
// hundredths.
uint8_t SizeCodeNow() { return AfeFrameMain ? AfeFrameMain->DefaultSizeCode : 0; }

// Takes the lock itself, so it must not be called while ImageLock is held.
uint16_t NominalCurrent() {
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  return byteorder::Le16(_AFE.DriveImage[0] + kNominalCurrentAt);
}

}  // namespace

// ---------------------------------------------------------------- block 7
AfeGridPhaseBlock AfeTakeGridPhaseBlock() {
  AfeGridPhaseBlock b;
  // One hold of the lock covers all the fields, so the flags belong to the values read with them.
  // The result bytes are three floats at 0, 4 and 8 and a 32-bit state at 12.
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  const AfeLayerRecord& a = AfeLayer();
  b.Flags = a.PhaseCalState[2];
  b.CurrentX = FloatLe(a.PhaseCalResult);
  b.CurrentY = FloatLe(a.PhaseCalResult + 4);
  b.Voltage = FloatLe(a.PhaseCalResult + 8);
  b.State = byteorder::Le32(a.PhaseCalResult + 12);
  return b;
}

// Clears the flags and the state word but not the three floats, so the gauges keep their last
// values until new ones are stored.
void AfeResetGridPhaseBlock() {
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  AfeLayerRecord& a = AfeLayer();
  a.PhaseCalState[2] = 0;
  std::memset(a.PhaseCalResult + 12, 0, 4);
}

// Bits 4..5 take the index and bit 6 the inversion; bits 0..3 and 7 are kept. Byte 0xB5 with index
// 2 and inversion: 0xB5 & 0x8F = 0x85, then 0x20 and 0x40 are added, giving 0xE5.
uint8_t AfeGridPhaseResultByte(uint8_t byte, uint8_t index, bool inverted) {
  return static_cast<uint8_t>((byte & ~0x70) | ((index & 0x03) << 4) | (inverted ? 0x40 : 0));
}

// Converting a double that does not fit into int32_t is undefined, so the limits are tested first.
// NaN and both infinities give 0, 3e9 gives 2147483647, and -2.7 is cut to -2.
int32_t AfeGaugeValue(double v) {
  if (!std::isfinite(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// The value is the length of the vector (x, y), in the same unit as the full scale. With a nominal
// current of 1234 and x = 3, y = 4, sizes 10 and 11 give full scale 123, value 50 and divisor 10;
// other sizes give 1234, 500 and 100. The integer division drops the last digit of the nominal
// current.
AfeCurrentGauge AfeCurrentGaugeFor(uint8_t sizeCode, uint16_t nominalCurrent, float x, float y) {
  AfeCurrentGauge g;
  const bool tenths = sizeCode == 10 || sizeCode == 11;
  g.Divisor = tenths ? 10 : 100;
  g.FullScale = tenths ? nominalCurrent / 10 : nominalCurrent;
  g.Value = AfeGaugeValue(g.Divisor * std::hypot(static_cast<double>(x), static_cast<double>(y)));
  return g;
}

// ---------------------------------------------------------------- the window
TAfeFormTarFasi::TAfeFormTarFasi(TComponent* AOwner)
    : TForm(AOwner),
      Run(kAfeGridPhaseRow, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
      cellLink_{0, 0, 0, 115, &AfeStbarLinkCell},
      cellState_{0, 0, 0, 115, &AfeStbarStateCell},
      cells_{&cellLink_, &cellState_, nullptr} {
  Name = L"AfeFormTarFasi";
  PlaceWindow(this, bsSingle, 420, 420);

  ToolBar_uno = AlignControl<TPanel>(this, this, L"ToolBar_uno", alTop);
  ToolBar_uno->Height = 34;
  BitBtn_close = ProcToolButton(this, ToolBar_uno, L"BitBtn_close", L"Chiudi", 4);
  BitBtn_close->ModalResult = mrCancel;
  BitBtn_close->Enabled = false;
  BitBtn_start = ProcToolButton(this, ToolBar_uno, L"BitBtn_start", L"Start", 98);
  BitBtn_start->Default = true;
  BitBtn_stop = ProcToolButton(this, ToolBar_uno, L"BitBtn_stop", L"Stop", 192);
  // Escape presses Stop, not Close, so the key ends a run and does not leave the window.
  BitBtn_stop->Cancel = true;
  BitBtn_Terminal = ProcToolButton(this, ToolBar_uno, L"BitBtn_Terminal", L"Terminal", 300);

  PanelTar_Pos_SensorStb = AlignControl<TPanel>(this, this, L"PanelTar_Pos_SensorStb", alBottom);
  PanelTar_Pos_SensorStb->Height = 22;

  GroupBox_taratura_pos_sensor = AlignControl<TGroupBox>(this, this, L"GroupBox_taratura_pos_sensor", alClient);

  auto panel = [this](const wchar_t* name, int left, int top, int width) {
    TPanel* p = CalibPanel(this, GroupBox_taratura_pos_sensor, name, left, top, width, 24);
    return p;
  };
  Panel_fase_str = panel(L"Panel_fase_str", 12, 24, 130);
  Panel_fase_dat = panel(L"Panel_fase_dat", 146, 24, 80);
  Panel_fase_reverse_str = panel(L"Panel_fase_reverse_str", 12, 52, 130);
  Panel_fase_reverse_dat = panel(L"Panel_fase_reverse_dat", 146, 52, 80);

  auto gauge = [this](const wchar_t* name, int left) {
    TImage* i = new TImage(this);
    i->Parent = GroupBox_taratura_pos_sensor;
    i->Name = name;
    i->SetBounds(left, 24, 63, 160);
    return i;
  };
  Image_bar_voltage = gauge(L"Image_bar_voltage", 260);
  Image_bar_current = gauge(L"Image_bar_current", 334);

  ProgressBar_tar_sensor = CalibProgressBar(this, GroupBox_taratura_pos_sensor);
  ProgressBar_tar_sensor->SetBounds(12, 192, 385, 18);

  Panel_cornice_testo = CalibPanel(this, GroupBox_taratura_pos_sensor, L"Panel_cornice_testo", 12, 218, 385, 110);
  RichEdit_taratura = AlignControl<TRichEdit>(this, Panel_cornice_testo, L"RichEdit_taratura", alClient);
  RichEdit_taratura->ReadOnly = true;

  Timer_monitor_com = new TTimer(this);
  Timer_monitor_com->Interval = 100;
  Timer_monitor_com->Enabled = true;

  // Run is handed the controls themselves, so this comes after they have been created.
  Run.Attach(BitBtn_start, BitBtn_stop, BitBtn_close, ProgressBar_tar_sensor, RichEdit_taratura, nullptr);

  BitBtn_start->OnClick = Bind(this, &TAfeFormTarFasi::BitBtn_startClick);
  BitBtn_stop->OnClick = Bind(this, &TAfeFormTarFasi::BitBtn_stopClick);
  Timer_monitor_com->OnTimer = Bind(this, &TAfeFormTarFasi::Timer_monitor_comTimer);
  OnShow = Bind(this, &TAfeFormTarFasi::FormShow);
  OnClose = Bind(this, &TAfeFormTarFasi::FormClose);
  OnCreate = Bind(this, &TAfeFormTarFasi::FormCreate);
  // Comes last because it fires OnCreate: the handler must be bound, and FormCreate needs the
  // status bar's panel.
  DoCreate();
}

// Covers a window destroyed without having been closed; after a close this is the second call.
TAfeFormTarFasi::~TAfeFormTarFasi() { DeleteStatusBar(); }

void TAfeFormTarFasi::CreateStatusBar() {
  // Removing an earlier bar first means that a repeated call neither leaks it nor joins the chain
  // twice.
  DeleteStatusBar();
  Stbar = new Stbarx(PanelTar_Pos_SensorStb, cells_, false);
  StbarChainJoin(g_barChain, this, &Stbar);
}

void TAfeFormTarFasi::DeleteStatusBar() {
  // The window leaves the chain before its bar is deleted, so a repaint through the chain cannot
  // reach a deleted bar.
  StbarChainLeave(g_barChain, this);
  DeleteStbarx(Stbar);
}

void TAfeFormTarFasi::FormCreate(TObject*) {
  Run.S = ProcWindowState{};
  // The link counts as seen now: a window opened on a live link is not
  // taken as lost before its first tick.
  Run.S.LastLinkTick = GetTickCount();
  CreateStatusBar();
}

void TAfeFormTarFasi::SetTexts() {
  GroupBox_taratura_pos_sensor->Caption = Tx(kTxtTitle);
  Caption = Tx(kCalibTxtTuning);
  BitBtn_close->Caption = Tx(kCalibTxtClose);
  BitBtn_start->Caption = L"Start";
  BitBtn_stop->Caption = L"Stop";
  Panel_fase_str->Caption = Tx(kTxtPhase);
  Panel_fase_reverse_str->Caption = Tx(kTxtInversion);
}

void TAfeFormTarFasi::FormShow(TObject*) {
  BitBtn_Terminal->Visible = false;
  SetTexts();
  Panel_fase_dat->Caption = kNoPhase;
  Panel_fase_reverse_dat->Caption = kNoPhase;
  // Besides drawing empty gauges, these two calls set ShownCurrent and ShownVoltage to 0, the
  // values the timer compares against.
  DrawCurrent(0, 0);
  DrawVoltage(0);
  RichEdit_taratura->Clear();
}

void TAfeFormTarFasi::FormClose(TObject*, TCloseAction&) {
  Run.CloseWindow();
  DeleteStatusBar();
}

void TAfeFormTarFasi::DrawCurrent(float x, float y) {
  // The timer compares this length with that of the new values, so a vector that only turns, from
  // (3, 4) to (4, 3), causes no redraw.
  ShownCurrent = static_cast<float>(std::hypot(x, y));
  const AfeCurrentGauge g = AfeCurrentGaugeFor(SizeCodeNow(), NominalCurrent(), x, y);
  DrawScaledValueBar(Image_bar_current, g.Value, g.FullScale, g.Divisor, L"A");
}

void TAfeFormTarFasi::DrawVoltage(float v) {
  ShownVoltage = v;
  // The gauge has no decimals: 399.9 is drawn as 399.
  DrawScaledValueBar(Image_bar_voltage, AfeGaugeValue(v), kAfeGridVoltageFullScale, 1, L"V");
}

void TAfeFormTarFasi::BitBtn_startClick(TObject*) {
  // With an alarm present the press is ignored, and the last result block stays as it is.
  if (AfeAlarmWord() != 0) return;
  BlinkTick = GetTickCount();
  BlinkPhase = 0;
  // Cleared before the run begins, so it does not start with the finished flags of the run before.
  AfeResetGridPhaseBlock();
  Run.Begin({Tx(kCalibTxtAcquisition)}, 14);
}

void TAfeFormTarFasi::BitBtn_stopClick(TObject*) {
  // A procedure the drive runs is always stopped, alarm or not.
  Run.StopPressed(14, true);
}

// Each index step is 120 degrees: 0, 1 and 2 show "0", "120" and "240". The inversion is shown
// even when the index names no phase.
void TAfeFormTarFasi::ShowResult(const AfeGridPhaseBlock& b) {
  // Index 3 names no phase.
  Panel_fase_dat->Caption =
      b.PhaseIndex() < 3 ? UnicodeString(std::to_wstring(b.PhaseIndex() * 120).c_str()) : UnicodeString(kNoPhase);
  Panel_fase_reverse_dat->Caption = b.Inverted() ? L"On" : L"Off";
}

void TAfeFormTarFasi::Blink() {
  const uint32_t now = GetTickCount();
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x200 it is
  // 768, so the text changes. At exactly 600 ms it still waits.
  if (now - BlinkTick <= kBlinkMs) return;
  BlinkTick = now;
  BlinkPhase ^= 1;
  std::vector<UnicodeString> lines;
  // Phase 1 passes the text and phase 0 an empty list, which makes the message blink.
  if (BlinkPhase) lines.push_back(Tx(kCalibTxtAcquisition));
  ProcMessageStart(RichEdit_taratura, lines, 14);
}

void TAfeFormTarFasi::Finish(const AfeGridPhaseBlock& b) {
  // Tested before anything is stored: AfeGridPhaseResultByte would accept index 3 and write it
  // into the image.
  if (b.PhaseIndex() > 2) {
    // The drive named no phase: nothing goes into the image and the run
    // does not count as done.
    Run.S.Running = 0;
    BitBtn_start->Enabled = true;
    BitBtn_close->Enabled = true;
    ProgressBar_tar_sensor->Position = 0;
    ProcMessageAbort(RichEdit_taratura);
    RichEdit_taratura->Lines->Add(Tx(kTxtBadResult));
    return;
  }
  Run.Complete(Tx(kTxtDone));
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    uint8_t& byte = _AFE.DriveImage[0][kAfeGridPhaseByte];
    // The byte is read, changed and written back in one hold of the lock, so a change to its other
    // bits in between cannot be lost.
    byte = AfeGridPhaseResultByte(byte, b.PhaseIndex(), b.Inverted());
  }
  // Called after the lock block has closed, so the page's loader can take ImageLock itself. The
  // hook may be unset.
  if (g_AfePageRefresh.GridPhasePageLoad) g_AfePageRefresh.GridPhasePageLoad(0);
}

void TAfeFormTarFasi::Timer_monitor_comTimer(TObject*) {
  // Link absent for 300 ms or more: a run is reported incomplete once.
  if (!Run.LinkWatch()) return;
  Run.TickButtons();
  // This copy serves the gauges, which are kept up to date with or without a run. It can be older
  // than the arrival taken below, so the block is read again there.
  const AfeGridPhaseBlock shown = AfeTakeGridPhaseBlock();
  if (std::hypot(shown.CurrentX, shown.CurrentY) != ShownCurrent) DrawCurrent(shown.CurrentX, shown.CurrentY);
  if (shown.Voltage != ShownVoltage) DrawVoltage(shown.Voltage);
  if (Run.S.Running) {
    Run.RequestBlock();
    if (Run.TakeArrival()) {
      // The block as stored with the arrival just taken.
      const AfeGridPhaseBlock b = AfeTakeGridPhaseBlock();
      // Shown for unfinished blocks too, so the panels follow the drive during the run.
      ShowResult(b);
      if (b.Finished()) {
        Finish(b);
      } else {
        Run.AdvanceProgress();
        Blink();
      }
    } else {
      // Reached only on ticks of a run that brought no block; it gets the time limit and the
      // message for a drive that has stopped answering.
      Run.SilenceWatch(kAfeGridPhaseSilenceMs, Tx(kTxtNoAnswer));
    }
  }
  Run.EndTick();
}

// ---------------------------------------------------------------- opening
void AfeShowGridPhaseCalibration() { CalibShowModal(AfeFormTarFasi); }

// The frame opens the window through this pointer, so the installation has to run before the
// command is used.
void AfeInstallForms() { g_AfeFrameServices.ShowGridPhase = &AfeShowGridPhaseCalibration; }

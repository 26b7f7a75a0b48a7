// Cogging acquisition and cogging table windows of the VC1 line.
#include "vc1/tools/Vc1CogForms.h"
#include "vc1/tools/Vc1ToolBars.h"

#include <cmath>
#include <cstring>
#include <mutex>

#include "commissioning/CalibParts.h"
#include "commissioning/ControlPlace.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Vc1Records.h"
#include "core/forms/Graph_rotx.h"
#include "links/serial/sercom.h"
#include "platform/sys/Tick.h"
#include "scope/Diagramxlt/Diagramxlt.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/main/Vc1Commissioning.h"
#include "vc1/main/Vc1stbarcmx.h"
#include "vc1/pages/VC1Frm_mot_feedback.h"
#include "vc1/pages/VC1Frm_motore.h"

// Runs the cogging acquisition of a VC1 drive from a modal window and shows the stored table in a
// second one. Start clears the last results and sets the procedure; a fast timer then asks for
// block 9, takes each result the link flags, and moves the dial, progress bar, chart and messages
// until the run is done, fails or is stopped. Results, flags and table live in _VC1 under
// ImageLock, while g_run holds what the window remembers between ticks. The openers reach the
// frame through Vc1InstallCoggingForms, which has to run before they can be used.
TVC1Form_tar_cog_ck* VC1Form_tar_cog_ck = nullptr;
TVC1Form_tar_cog* VC1Form_tar_cog = nullptr;
TVC1Form_cog_dat* VC1Form_cog_dat = nullptr;

namespace {

// The feedback-type field of the image; a drive with a type, or one that
// reports status bit 7, answers the acquisition's block requests.
constexpr uint32_t kFeedbackTypeOffset = 162;
constexpr uint16_t kStatusCoggingReady = 0x80;
constexpr uint16_t kStatusPowerOn = 0x20;
// Procedure state of a running acquisition; the phase it ends at.
constexpr uint8_t kStateRunning = 6;
constexpr uint8_t kPhaseDone = 4;
// Serves two limits: how long the link may be gone before a run counts as lost, and the least time
// between two progress steps.
constexpr uint32_t kStepMs = 300;
// A tool asks for its block while fewer requests than this wait.
constexpr uint16_t kQueueRoom = 10;

// The calibration window's state, kept for the life of the program (only
// the running flag is cleared when a window is created).
struct RunState {
  bool Running = false;
  // Set by each monitor tick that gets past the link check, even with no acquisition started. The
  // link-loss branch clears it, so the buttons are reset once per outage and not on every tick.
  bool HasRun = false;
  // A run lost with the link could not stop the drive: the stop goes out
  // when the link is back while the window is open.
  bool StopOwed = false;
  // 255 matches no phase, so the first phase of a run differs from it and gets its message.
  uint8_t LastShownPhase = 255;
  // Compared with the state in each new result: only a change is judged, so a state that was
  // already there when the run began does not end it.
  uint8_t RememberedState = 0;
  uint32_t StartTick = 0;
  uint32_t LastGoodLink = 0;
  uint32_t LastStep = 0;
  DialBlink Blink;
};
RunState g_run;

// What the link left of block 9.
struct Block9 {
  uint8_t Phase = 0;
  uint8_t State = 0;
  uint16_t Angle = 0;
  int32_t Counter = 0;
  uint16_t ChunkIndex = 0;
};
// Copies the fields under one lock so that they belong together. ImageLock is a plain std::mutex:
// this and the other small readers here lock it themselves and must not be called by code that
// already holds it.
Block9 TakeBlock9() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  const Vc1ProcedureResults& r = _VC1.Link.Results;
  return {r.Block9Byte, r.Block9Status, r.Block9Value16, static_cast<int32_t>(r.Block9Value32), r.RingIndex};
}

uint8_t RunFlags() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  return _VC1.Link.Results.RingFlags;
}
void SetRunFlags(uint8_t set, uint8_t clear) {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  uint8_t& f = _VC1.Link.Results.RingFlags;
  // Clears before it sets, so a bit named in both masks ends up set.
  f = static_cast<uint8_t>((f & ~clear) | set);
}
// Clears the bit and tells whether it was set.
bool TakeRunFlag(uint8_t bit) {
  // Test and clear share one lock; a bit raised in between by the link would otherwise be wiped
  // unseen.
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  uint8_t& f = _VC1.Link.Results.RingFlags;
  const bool was = (f & bit) != 0;
  f = static_cast<uint8_t>(f & ~bit);
  return was;
}

Vc1StatusRecord Status() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  return _VC1.Status;
}
uint32_t AlarmWord() { return Status().AlarmWord; }

uint16_t FeedbackType() {
  uint16_t v;
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  // The field is copied bytewise because the image is a byte array with no promise of alignment
  // for a 16-bit read.
  std::memcpy(&v, _VC1.DriveImage[0] + kFeedbackTypeOffset, 2);
  return v;
}

// Takes the whole table under one lock, so the chart never mixes two states of it. The caller's
// buffer must hold kVc1CoggingEntries bytes. A view above 1 falls back to the live image, unlike
// Vc1CogEntry, which answers 0 for it.
void CopyTable(uint8_t view, uint8_t* out) {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  std::memcpy(out, _VC1.DriveImage[view > 1 ? 0 : view] + kVc1CoggingTableOffset, kVc1CoggingEntries);
}

bool Compatible() { return (_VC1.Link.LinkFlags[0].load() & VC1_LF0_COMPATIBLE) != 0; }

// The frame redraws the other windows' bars on its refresh: the cogging
// window that is open (they are modal, one at a time) joins them.
void RedrawCogBars() {
  if (VC1Form_tar_cog && VC1Form_tar_cog->Stbar) VC1Form_tar_cog->Stbar->Redraw();
  if (VC1Form_cog_dat && VC1Form_cog_dat->Stbar) VC1Form_cog_dat->Stbar->Redraw();
}

}  // namespace

int8_t Vc1CogEntry(uint8_t view, unsigned i) {
  if (view > 1 || i >= kVc1CoggingEntries) return 0;
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  return static_cast<int8_t>(_VC1.DriveImage[view][kVc1CoggingTableOffset + i]);
}

// Row 0 is the heading and has no entry, so table entries start one row down: row 5 shows entry 4.
// The test on row also keeps row - 1 from wrapping to a huge unsigned index.
void Vc1DrawCogGridCell(TCanvas* canvas, const TRect& rect, int col, int row, uint8_t view, int rightMargin) {
  DrawCogTableCell(canvas, rect, col, row, row >= 1 ? Vc1CogEntry(view, static_cast<unsigned>(row - 1)) : 0,
                   rightMargin);
}

// ---------------------------------------------------------------- dialog
TVC1Form_tar_cog_ck::TVC1Form_tar_cog_ck(TComponent* AOwner)
    : TCogWarnForm(AOwner, L"VC1Form_tar_cog_ck", true, false) {}

// ---------------------------------------------------------------- calibration window
TVC1Form_tar_cog::TVC1Form_tar_cog(TComponent* AOwner) : TForm(AOwner) {
  Name = L"VC1Form_tar_cog";
  PlaceWindow(this, bsDialog, 429, 556);

  BuildCalibRunFrame(this, ProgressBar_tar_sensor, L"ProgressBar_tar_sensor");
  ToolButton2 = CalibPanel(this, ToolBar_main, L"ToolButton2", 248, 1, 8, 26);
  BitBtn_Terminal = CalibToolButton(this, ToolBar_main, L"BitBtn_Terminal", 258, 40);
  BitBtn_Terminal->Caption = L"T";
  BitBtn_Terminal->Hint = L"Terminal Debug";
  BitBtn_F1 = CalibToolButton(this, ToolBar_main, L"BitBtn_F1", 300, 40);
  BitBtn_F1->Caption = L"F1";
  BitBtn_F2 = CalibToolButton(this, ToolBar_main, L"BitBtn_F2", 342, 40);
  BitBtn_F2->Caption = L"F2";
  BitBtn_oscx = CalibToolButton(this, ToolBar_main, L"BitBtn_oscx", 384, 40);
  BitBtn_oscx->Caption = L"Osc";

  Panel_debug = CalibPanel(this, this, L"Panel_debug", 0, 0, 429, 22);
  Panel_debug->Align = alBottom;
  TPanel* deb[3];
  CalibDebugPanels(this, Panel_debug, deb, 0, 100, true);
  Panel_deb1 = deb[0];
  Panel_deb2 = deb[1];
  Panel_deb3 = deb[2];

  BuildCogRunBody(this, this, &Vc1CogEntry);

  // The monitor timer is enabled from construction on, which is why its handler first checks the
  // global window pointer. Timer_ctrl starts disabled and is armed only by a failed zero search.
  Timer_monitor_seriale = new TTimer(this, 1, true);
  Timer_ctrl = new TTimer(this, 30, false);

  BitBtn_start->OnClick = Bind(this, &TVC1Form_tar_cog::BitBtn_startClick);
  BitBtn_stop->OnClick = Bind(this, &TVC1Form_tar_cog::BitBtn_stopClick);
  BitBtn_Terminal->OnClick = Bind(this, &TVC1Form_tar_cog::BitBtn_TerminalClick);
  BitBtn_oscx->OnClick = Bind(this, &TVC1Form_tar_cog::BitBtn_oscxClick);
  Timer_monitor_seriale->OnTimer = Bind(this, &TVC1Form_tar_cog::Timer_monitor_serialeTimer);
  Timer_ctrl->OnTimer = Bind(this, &TVC1Form_tar_cog::Timer_ctrlTimer);
  CalibHookForm(this);
}

TVC1Form_tar_cog::~TVC1Form_tar_cog() {
  CoggingChartDestroy();
  FreeStatusBar();
}

void TVC1Form_tar_cog::FormCreate(TObject*) {
  g_run.Running = false;
  g_run.StopOwed = false;
  // Starts the link-loss wait afresh; a tick value left from an earlier window would make a link
  // that is down now count as lost at once.
  g_run.LastGoodLink = GetTickCount();
  MakeStatusBar(PanelTar_Pos_SensorStb, &DrawVc1WindowLinkCell, &DrawVc1WindowAlarmCell);
  CoggingChartCreate(Panel_graph);
  LoadChart();
}

void TVC1Form_tar_cog::LoadChart() {
  uint8_t table[kCogTableSize];
  CopyTable(0, table);
  CoggingChartFill(table);
  if (CoggingChart) CoggingChart->Redraw();
}

void TVC1Form_tar_cog::SetLanguageTexts() {
  Caption = Tx(kCogTxtCaption);
  Panel_str_position->Caption = Tx(kCalibTxtPosition);
  GroupBox_taratura_pos_sensor->Caption = Tx(kCogTxtGroup);
  BitBtn_close->Caption = Tx(kCalibTxtClose);
  GroupBox_cam_table->Caption = Tx(kCogTxtTable);
}

void TVC1Form_tar_cog::FormShow(TObject*) {
  for (TControl* c :
       std::initializer_list<TControl*>{BitBtn_Terminal, BitBtn_F1, BitBtn_F2, Panel_debug, BitBtn_oscx, ToolButton2})
    c->Visible = false;
  SetLanguageTexts();
  if (CoggingChart) CoggingChart->Redraw();
  Panel_posizione->Caption = L"-----";
  // One row more than the table has entries, for the heading.
  StringGrid_cog->RowCount = kCogTableSize + 1;
  RichEdit_taratura->Clear();
  DrawDial(0, DIAL_NEEDLE);
}

void TVC1Form_tar_cog::BitBtn_startClick(TObject*) {
  if (AlarmWord() != 0) return;
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    Vc1ProcedureResults& r = _VC1.Link.Results;
    // A phase of 4 left from the previous run would read as done, and an old counter could pass
    // the search limit. Clearing both failure bits lets the time-out act again in this run.
    r.Block9Byte = 0;
    r.Block9Value32 = 0;
    r.RingFlags =
        static_cast<uint8_t>((r.RingFlags & ~(VC1_COG_SEARCH_FAILED | VC1_COG_TIMEOUT_HANDLED)) | VC1_COG_STARTED);
  }
  ForgetTableScale();
  g_run.LastShownPhase = 255;
  g_run.StartTick = GetTickCount();
  // Drops a result flagged before this start, so that the monitor waits for another one.
  _VC1.Link.LinkFlags[1].fetch_and(static_cast<uint8_t>(~VC1_LF1_RESULT_BLOCK));
  CalibMessage(RichEdit_taratura, clBlue, false, clWindow, 16, {});
  Vc1SetProc(PROC_COGGING, 1);
  g_run.Running = true;
}

void TVC1Form_tar_cog::BitBtn_stopClick(TObject*) {
  if (AlarmWord() != 0) return;
  Vc1SetProc(PROC_COGGING, 0);
  g_run.Running = false;
  CalibShowStopped(BitBtn_start, BitBtn_stop, BitBtn_close, ProgressBar_tar_sensor, RichEdit_taratura);
}

void TVC1Form_tar_cog::MonitorProcedure() {
  // The steps depend on their order: link and buttons are handled on every tick, results only
  // while a run is on and block 9 has arrived. An outage shorter than 300 ms falls through and
  // goes on with the last known values. The unsigned tick differences stay right when the tick
  // count wraps.
  const uint32_t now = GetTickCount();
  // 1. The link: a run lost with it for 300 ms is reported, nothing sent.
  if (Compatible()) {
    g_run.LastGoodLink = now;
    if (g_run.StopOwed) {
      g_run.StopOwed = false;
      Vc1SetProc(PROC_COGGING, 0);
    }
  } else if (now - g_run.LastGoodLink >= kStepMs) {
    if (g_run.HasRun) {
      if (g_run.Running) {
        // The drive cannot be reached now, so the stop is noted as owed and sent by the branch
        // above on the first tick with the link back.
        CalibMessage(RichEdit_taratura, clRed, true, clInfoBk, 14, {Tx(kCalibTxtIncomplete)});
        g_run.StopOwed = true;
      }
      BitBtn_start->Enabled = false;
      BitBtn_stop->Enabled = false;
      BitBtn_close->Enabled = true;
      g_run.HasRun = false;
      g_run.Running = false;
    }
    return;
  }
  const Vc1StatusRecord st = Status();
  // 2, 3. Start while the drive is off and quiet; Stop the other way round.
  if ((st.Flags & kStatusPowerOn) != 0 || st.AlarmWord != 0)
    BitBtn_start->Enabled = false;
  else if (!BitBtn_start->Enabled() && !g_run.Running)
    BitBtn_start->Enabled = true;
  // Stop follows Start as its opposite, and is written only when the two agree, to spare needless
  // updates at this timer rate.
  if (BitBtn_stop->Enabled() == BitBtn_start->Enabled()) BitBtn_stop->Enabled = !BitBtn_start->Enabled();

  // 4.
  if (!(g_run.Running && (FeedbackType() != 0 || (st.Flags & kStatusCoggingReady) != 0))) {
    if (!BitBtn_close->Enabled()) BitBtn_close->Enabled = true;
    g_run.HasRun = true;
    return;
  }
  // 5, 6.
  if (_VC1.Link.QueueCount.load() < kQueueRoom) Vc1RequestBlock(kVc1CoggingBlock);
  // fetch_and clears the bit and returns the old flags in one atomic step, so each arrival is
  // handled once and one landing just afterwards stays flagged for the next tick.
  if (!(_VC1.Link.LinkFlags[1].fetch_and(static_cast<uint8_t>(~VC1_LF1_RESULT_BLOCK)) & VC1_LF1_RESULT_BLOCK)) {
    g_run.HasRun = true;
    return;
  }
  const Block9 b = TakeBlock9();
  // 7. A zero search past its limit: the time-out timer stops it once.
  if (b.Phase == 1 && b.Counter > kCogSearchLimit) {
    SetRunFlags(VC1_COG_SEARCH_FAILED, 0);
    // Step 11 of this same tick already ends the run on the window's side; the stop to the drive
    // is sent by Timer_ctrl, which then marks the time-out as handled.
    if (!(RunFlags() & VC1_COG_TIMEOUT_HANDLED)) Timer_ctrl->Enabled = true;
  }
  if (BitBtn_close->Enabled()) BitBtn_close->Enabled = false;
  // 8. Done, or one more progress step.
  if (b.Phase >= kPhaseDone) {
    g_run.Running = false;
    BitBtn_start->Enabled = true;
    BitBtn_close->Enabled = true;
    DrawDial(AngleRadians(b.Angle), DIAL_NEEDLE);
    ProgressBar_tar_sensor->Position = ProgressBar_tar_sensor->Max();
    CalibMessage(RichEdit_taratura, clGreen, false, clWindow, 16, {Tx(kCogTxtAcquisition) + UnicodeString(L" Ok!")});
    // The two motor pages are loaded again from the live image, view 0, once the acquisition has
    // ended.
    Vc1MotorePageLoad(0);
    Vc1MotFeedbackPageLoad(0);
  } else if (now - g_run.LastStep > kStepMs) {
    g_run.LastStep = now;
    if (ProgressBar_tar_sensor->Position() >= ProgressBar_tar_sensor->Max())
      ProgressBar_tar_sensor->Position = 0;
    else
      ProgressBar_tar_sensor->StepIt();
  }
  // 9. New table entries.
  if (TakeRunFlag(VC1_COG_NEW_DATA)) {
    // The flag is taken before the copy: entries that arrive during or after it raise the flag
    // again and are drawn on a later tick. This step also runs on the tick that finds the run
    // done, so the last entries are shown.
    uint8_t table[kCogTableSize];
    CopyTable(0, table);
    ShowGrownTable(table);
  }
  // 10. The rotor angle.
  if (b.Phase <= kPhaseDone) {
    const unsigned flags = b.Phase <= 1 ? g_run.Blink.Flags(b.Angle) : DIAL_NEEDLE | DIAL_SECTOR;
    DrawDial(AngleRadians(b.Angle), flags);
    Panel_posizione->Caption = AngleDegreesText(b.Angle);
  }
  // 11. The procedure state.
  const bool failed = (RunFlags() & VC1_COG_SEARCH_FAILED) != 0;
  // With 0 remembered, a first result of state 6, phase 1 is only remembered; the next one,
  // unchanged, shows the zero-search message. A later change from 6 to 0 is a failure at phase 2
  // but a normal end at phase 4. An alarm or failed search ends the run whatever the state.
  if (b.State != g_run.RememberedState || st.AlarmWord != 0 || failed) {
    g_run.RememberedState = b.State;
    if (st.AlarmWord != 0 || failed || (b.State != kStateRunning && b.Phase != kPhaseDone)) {
      g_run.Running = false;
      CalibMessage(RichEdit_taratura, clRed, true, clInfoBk, 14, {Tx(kCalibTxtIncomplete)});
    }
  } else if (b.Phase != g_run.LastShownPhase && b.Phase < kPhaseDone) {
    g_run.LastShownPhase = b.Phase;
    std::vector<UnicodeString> lines{Tx(kCalibTxtAttention)};
    if (b.Phase == 1) lines.push_back(Tx(kCogTxtSearchZero));
    if (b.Phase == 2) lines.push_back(Tx(kCogTxtAcquisition));
    CalibMessage(RichEdit_taratura, clGreen, false, clWindow, 16, lines);
  }
  // 12.
  g_run.HasRun = true;
}

void TVC1Form_tar_cog::Timer_monitor_serialeTimer(TObject*) {
  if (!VC1Form_tar_cog) return;
  MonitorProcedure();
  const Block9 d = TakeBlock9();
  Panel_deb1->Caption = CalibDec(d.Phase);
  Panel_deb2->Caption = CalibDec(d.ChunkIndex);
  Panel_deb3->Caption = CalibDec(d.Counter);
}

void TVC1Form_tar_cog::Timer_ctrlTimer(TObject*) {
  const uint8_t f = RunFlags();
  // Acts only on a failure not yet handled, so the stop goes out once per failed search.
  if (!(f & VC1_COG_SEARCH_FAILED) || (f & VC1_COG_TIMEOUT_HANDLED)) return;
  SetRunFlags(VC1_COG_TIMEOUT_HANDLED, 0);
  Vc1SetProc(PROC_COGGING, 0);
  Timer_ctrl->Enabled = false;
  g_run.Running = false;
  ShowCogSearchFailed(BitBtn_start, BitBtn_stop, BitBtn_close, ProgressBar_tar_sensor);
}

void TVC1Form_tar_cog::FormClose(TObject*, TCloseAction&) {
  // Both timers go off first, so that no tick draws on the chart or status bar freed below.
  Timer_monitor_seriale->Enabled = false;
  Timer_ctrl->Enabled = false;
  if (Compatible() && g_run.Running) {
    Vc1SetProc(PROC_COGGING, 0);
    g_run.Running = false;
  }
  CoggingChartDestroy();
  FreeStatusBar();
}

void TVC1Form_tar_cog::BitBtn_TerminalClick(TObject*) { Vc1OpenCommissioning(g_Vc1FrameServices.Tools.ShowTerminal); }

void TVC1Form_tar_cog::BitBtn_oscxClick(TObject*) {
  CalibShowOscilloscope(g_Vc1FrameServices.Tools.ShowOscilloscope, &Vc1ReloadCurrentPage);
}

// ---------------------------------------------------------------- data window
TVC1Form_cog_dat::TVC1Form_cog_dat(TComponent* AOwner, uint8_t view)
    : TCogDataForm(
          AOwner, view,
          {L"VC1Form_cog_dat", &CopyTable, &Vc1CogEntry, &DrawVc1WindowLinkCell, &DrawVc1WindowAlarmCell, 0, false}) {}

// ---------------------------------------------------------------- openers
void Vc1OpenCoggingCalibration() {
  CalibShowAfterCheck(VC1Form_tar_cog_ck, VC1Form_tar_cog, &AlarmWord);
}

void Vc1OpenCoggingTable(uint8_t view) { CalibShowModal(VC1Form_cog_dat, view); }

void Vc1InstallCoggingForms() {
  g_Vc1Commissioning.CoggingCalibration = &Vc1OpenCoggingCalibration;
  g_Vc1Commissioning.CoggingTable = &Vc1OpenCoggingTable;
  Vc1JoinStatusBarRedraw(&RedrawCogBars);
}

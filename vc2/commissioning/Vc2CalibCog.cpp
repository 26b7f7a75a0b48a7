/*
 * Runs the cogging calibration window and supplies the table data for its grid and chart. Start
 * clears the old result and flags and begins the run; from then on the monitor timer requests the
 * block, takes a copy once its arrival flag is set, and derives progress, dial, messages and the
 * end of the run from the block's state. CogFlags carries events between the timers and the link:
 * new table data, a failed zero search and a stop already sent. Table bytes are copied out of the
 * image under ImageLock before they are drawn.
 */
#include "vc2/commissioning/Vc2CalibCog.h"

#include <cmath>
#include <mutex>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/Graph_rotx.h"
#include "core/forms/Utxgraph.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Tick.h"
#include "scope/Diagramxlt/Diagramxlt.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2Commissioning.h"
#include "vc2/main/Vc2ShownPage.h"
#include "vc2/main/Vc2stbarcmx.h"

TVC2Form_tar_cog_ck* VC2Form_tar_cog_ck = nullptr;
TVC2Form_tar_cog* VC2Form_tar_cog = nullptr;
TVC2Form_cog_dat* VC2Form_cog_dat = nullptr;

namespace {

const LangText4& kTxtCaption = kCogTxtCaption;
const LangText4& kTxtGroup = kCogTxtGroup;
const LangText4& kTxtTable = kCogTxtTable;
const LangText4& kTxtSearchZero = kCogTxtSearchZero;
const LangText4& kTxtAcquisition = kCogTxtAcquisition;

}  // namespace

// ---------------------------------------------------------------- chart and grid
int8_t CogEntry(uint8_t view, unsigned i) {
  // An unknown view or an index past the table reads as 0, so grid code may ask for cells outside
  // it. The byte is signed: 0xFF gives -1.
  if (view > 1 || i >= kCogTableSize) return 0;
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return static_cast<int8_t>(_VC2.DriveImage[view][kCogTableOffset + i]);
}

namespace {

void CopyCogTable(uint8_t view, uint8_t* out) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  // The whole table is copied under one lock rather than entry by entry. A view above 1 falls back
  // to image 0, where CogEntry returns 0; `out` needs kCogTableSize bytes.
  std::memcpy(out, _VC2.DriveImage[view > 1 ? 0 : view] + kCogTableOffset, kCogTableSize);
}

}  // namespace

void DrawCogGridCell(TCanvas* c, const TRect& r, int col, int row, uint8_t view) {
  // Row 0 is the header and has no entry, so it passes 0; row 1 shows entry 0. Without the test,
  // row 0 would turn into a huge unsigned index.
  DrawCogTableCell(c, r, col, row, row >= 1 ? CogEntry(view, static_cast<unsigned>(row - 1)) : 0, 4);
}

// ---------------------------------------------------------------- dialog
TVC2Form_tar_cog_ck::TVC2Form_tar_cog_ck(TComponent* AOwner)
    : TCogWarnForm(AOwner, L"VC2Form_tar_cog_ck", false, true) {}

// ---------------------------------------------------------------- calibration window
TVC2Form_tar_cog::TVC2Form_tar_cog(TComponent* AOwner)
    : TVC2CalibForm(AOwner, kCoggingRow, L"VC2Form_tar_cog", false) {
  ClientWidth = 429;
  ClientHeight = 556;
  BitBtn_start->Caption = L" Start";
  BitBtn_start->Default = true;
  BitBtn_stop->Cancel = true;
  BitBtn_close->Enabled = false;
  BitBtn_Terminal->Hint = L"Terminal Debug";

  BuildCogRunBody(this, Panel_body, &CogEntry);
  Panel_deb1 = CalibPanel(this, Panel_debug, L"Panel_deb1");
  Panel_deb2 = CalibPanel(this, Panel_debug, L"Panel_deb2");
  Panel_deb3 = CalibPanel(this, Panel_debug, L"Panel_deb3");
  PanelTar_Pos_SensorStb = Panel_status;
  PanelTar_Pos_SensorStb->Name = L"PanelTar_Pos_SensorStb";
  // Created disabled with a 30 ms interval; only a failed zero search switches it on.
  Timer_ctrl = new TTimer(this, 30, false);

  BitBtn_start->OnClick = Bind(this, &TVC2Form_tar_cog::BitBtn_startClick);
  BitBtn_stop->OnClick = Bind(this, &TVC2Form_tar_cog::BitBtn_stopClick);
  BitBtn_Terminal->OnClick = Bind(this, &TVC2Form_tar_cog::BitBtn_TerminalClick);
  BitBtn_F1->OnClick = Bind(this, &TVC2Form_tar_cog::BitBtn_F1Click);
  BitBtn_oscx->OnClick = Bind(this, &TVC2Form_tar_cog::BitBtn_oscxClick);
  Timer_monitor_seriale->OnTimer = Bind(this, &TVC2Form_tar_cog::Timer_monitor_serialeTimer);
  Timer_ctrl->OnTimer = Bind(this, &TVC2Form_tar_cog::Timer_ctrlTimer);
  CalibHookForm(this);
}

TVC2Form_tar_cog::~TVC2Form_tar_cog() { CoggingChartDestroy(); }

void TVC2Form_tar_cog::FormCreate(TObject*) {
  CreateRun();
  CoggingChartCreate(Panel_graph);
  uint8_t table[kCogTableSize];
  CopyCogTable(0, table);
  // Filled from the local copy, so ImageLock is not held while the chart works.
  CoggingChartFill(table);
  CoggingChart->Redraw();
}

void TVC2Form_tar_cog::FormShow(TObject*) {
  // Always the live drive, whichever view the feedback page showed.
  ShowCommon(false);
  BitBtn_start->Caption = L" Start";
  Caption = Tx(kTxtCaption);
  GroupBox_taratura_pos_sensor->Caption = Tx(kTxtGroup);
  Panel_str_position->Caption = Tx(kCalibTxtPosition);
  GroupBox_cam_table->Caption = Tx(kTxtTable);
  if (CoggingChart) CoggingChart->Redraw();
  Panel_posizione->Caption = L"-----";
  // One row more than the table for the header: 256 entries need 257 rows.
  StringGrid_cog->RowCount = kCogTableSize + 1;
  DrawDial(0, DIAL_NEEDLE);
}

void TVC2Form_tar_cog::BitBtn_startClick(TObject*) {
  // A run does not start while the alarm word is nonzero; the box and the last result then stay as
  // they were.
  if (ProcAlarmWord() != 0) return;
  // Leftovers go before Run.Begin: an old state 5 would complete the new run at once, and an old
  // search counter or failure flag would abort it.
  ResetCogBlock();
  ForgetTableScale();
  CogFlagClear(COG_SEARCH_FAILED | COG_STOP_SENT);
  CogFlagSet(COG_STARTED);
  // The box is cleared and styled; the first state writes its line.
  Run.Begin({}, 16);
}

void TVC2Form_tar_cog::BitBtn_stopClick(TObject*) { Run.StopPressed(); }

void TVC2Form_tar_cog::ShowTable() {
  uint8_t table[kCogTableSize];
  CopyCogTable(0, table);
  ShowGrownTable(table);
}

void TVC2Form_tar_cog::Timer_monitor_serialeTimer(TObject*) {
  // Does nothing once the global no longer points at a window.
  if (!VC2Form_tar_cog) return;
  if (!Run.LinkWatch()) return;
  Run.TickButtons();
  // Either a nonzero word at 242 of the live image or bit 7 of the status flags is enough. With
  // neither, the block is not requested and the else branch below releases the Close button.
  const bool feedbackKnown = CalibImageU16(242) != 0 || (CalibStatusFlags() & 0x80) != 0;
  if (Run.S.Running && feedbackKnown) {
    Run.RequestBlock();
    // The flag is consumed before the copy, so a block arriving in between sets it again and is
    // handled on the next tick.
    if (TakeBlockArrived()) {
      const CogBlock b = TakeCogBlock();
      // The counter only counts as a failure in state 1. With the limit of 196,608, a count of
      // 196,608 still passes and 196,609 fails.
      if (b.State == 1 && b.SearchCounter > kCogSearchLimit) {
        CogFlagSet(COG_SEARCH_FAILED);
        // The stop request is left to Timer_ctrl; this tick goes on to write the abort message
        // below.
        if (!CogFlagTest(COG_STOP_SENT)) Timer_ctrl->Enabled = true;
      }
      BitBtn_close->Enabled = false;
      if (b.State >= 5) {
        Run.Complete(Tx(kTxtAcquisition));
        DrawDial(AngleRadians(b.Position), DIAL_NEEDLE);
        // The page hooks may be unset, so each is tested before the call; they reload the pages
        // behind the window after the run has completed.
        if (g_Vc2PageRefresh.MotorePageLoad) g_Vc2PageRefresh.MotorePageLoad(0);
        if (g_Vc2PageRefresh.MotFeedbackPageLoad) g_Vc2PageRefresh.MotFeedbackPageLoad(0);
      } else {
        Run.AdvanceProgress();
      }
      // Taking the flag clears it, so each announced change redraws the table once and data
      // arriving later sets it again.
      if (CogFlagTake(COG_NEW_TABLE)) ShowTable();
      if (b.State <= 5) {
        // In state 1 the blink object picks the dial parts from the position; states 2 to 5 show
        // needle and sector steadily.
        const unsigned flags = b.State > 1 ? DIAL_NEEDLE | DIAL_SECTOR : Blink.Flags(b.Position);
        DrawDial(AngleRadians(b.Position), flags);
        Panel_posizione->Caption = AngleDegreesText(b.Position);
      }
      const bool alarm = ProcAlarmWord() != 0;
      const bool failed = CogFlagTest(COG_SEARCH_FAILED);
      // Entered on a changed procedure code, an alarm or a failed search. The code is remembered
      // first, so an unchanged code does not come here again by itself.
      if (b.ProcCode != Run.S.LastProcCode || alarm || failed) {
        Run.S.LastProcCode = b.ProcCode;
        // A code other than cogging means the drive has left the procedure, except in state 5,
        // where the run has just finished. Code change with state 3 aborts; the same change with
        // state 5 does not.
        if (alarm || failed || (b.ProcCode != PROC_CODE_COGGING && b.State != 5)) {
          Run.S.Running = 0;
          ProcMessageAbort(RichEdit_taratura);
        }
      } else if (b.State != Run.S.LastShownState && b.State < 5) {
        Run.S.LastShownState = b.State;
        std::vector<UnicodeString> lines{Tx(kCalibTxtAttention)};
        if (b.State == 1) lines.push_back(Tx(kTxtSearchZero));
        if (b.State == 2) lines.push_back(Tx(kTxtAcquisition));
        CalibMessage(RichEdit_taratura, clGreen, false, clWindow, 16, lines);
      }
    }
  } else if (!BitBtn_close->Enabled()) {
    BitBtn_close->Enabled = true;
  }
  Run.S.LinkSeen = 1;
  // Read again on every tick that passes the link watch, so the debug panels also follow the
  // record when no run is active.
  const CogBlock d = TakeCogBlock();
  Panel_deb1->Caption = CalibDec(d.State);
  Panel_deb2->Caption = CalibDec(d.WritePos);
  Panel_deb3->Caption = CalibDec(d.SearchCounter);
}

void TVC2Form_tar_cog::Timer_ctrlTimer(TObject*) {
  // Acts once per failure: without a failed search, or with the stop already sent, the tick has
  // nothing to do.
  if (!CogFlagTest(COG_SEARCH_FAILED) || CogFlagTest(COG_STOP_SENT)) return;
  // Flag, timer and Running are settled before the error box opens, so a timer tick delivered
  // while it is open cannot send a second stop.
  CogFlagSet(COG_STOP_SENT);
  DrvSetProc(PROC_COGGING, 0);
  Timer_ctrl->Enabled = false;
  Run.S.Running = 0;
  ShowCogSearchFailed(BitBtn_start, BitBtn_stop, BitBtn_close, ProgressBar_tar_sensor);
}

void TVC2Form_tar_cog::FormClose(TObject*, TCloseAction&) {
  // The timer is stopped first, so no late tick sends a stop for a window that is closing.
  Timer_ctrl->Enabled = false;
  Run.CloseWindow();
  CoggingChartDestroy();
  DeleteStatusBar();
}

void TVC2Form_tar_cog::BitBtn_TerminalClick(TObject*) {
  if (g_Vc2FrameServices.Tools.ShowTerminal)
    g_Vc2FrameServices.Tools.ShowTerminal();
  else
    ShowFunctionNotAvailable();
}

void TVC2Form_tar_cog::BitBtn_F1Click(TObject*) {
  // The chart is destroyed on close, so it may be absent. The two samples, 10 at index 10 and -20
  // at index 12, go to the chart only; the image table is not written.
  if (!CoggingChart) return;
  const double a = 10.0, b = -20.0;
  CoggingChart->SetSample(&a, 1, 10);
  CoggingChart->SetSample(&b, 1, 12);
  CoggingChart->Redraw();
}

void TVC2Form_tar_cog::BitBtn_oscxClick(TObject*) {
  CalibShowOscilloscope(g_Vc2FrameServices.Tools.ShowOscilloscope, &Vc2ReloadCurrentPage);
}

// ---------------------------------------------------------------- table view
TVC2Form_cog_dat::TVC2Form_cog_dat(TComponent* AOwner, uint8_t view)
    : TCogDataForm(AOwner, view,
                   {L"VC2Form_cog_dat", &CopyCogTable, &CogEntry, &PaintComCell, &PaintAlarmCell, 4, true}) {}

// ---------------------------------------------------------------- openers
void Vc2OpenCoggingCalibration() {
  CalibShowAfterCheck(VC2Form_tar_cog_ck, VC2Form_tar_cog, &ProcAlarmWord);
}

void Vc2OpenCoggingTable(uint8_t view) { CalibShowModal(VC2Form_cog_dat, view); }

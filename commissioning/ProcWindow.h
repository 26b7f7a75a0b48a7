// The run pattern every procedure window follows (start, monitor tick,
// completion, abort, stop, close), its message area and the CurrentBar.
//
// A window owns one ProcRun, built over its common controls and its row of
// the window table (mode, block, gate, own DriveProcCode). Its handlers
// call the steps below in the order of the monitor tick:
//
//   void TForm_x::Timer_monitor_serialeTimer(TObject*) {
//     if (!Instance) return;
//     if (!run.LinkWatch()) return;       // link lost: the tick ends
//     run.TickCurrentBar();
//     run.TickButtons();
//     if (run.S.Running) {
//       run.RequestBlock();
//       if (run.TakeArrival()) {          // clears BlockArrived, disables Close
//         ... complete ? run.Complete(text) : run.AdvanceProgress();
//         ... run.CheckProcCode(...) / show the block ...
//       }
//     }
//     run.EndTick();                      // Close when idle; link seen
//   }
//
// Everything here runs on the user-interface thread; what the link thread
// stored is read through the line's own block readers. A row names the
// line its window works on (ProcLine); the lines on the shared link
// records (links/msg/LinkMessage.h) share the send queue, LinkFlags and
// BlockArrived (commissioning/DriveProcedure.h), so only the requests, the
// status words and the current bar's scale differ. The message
// and progress steps are free functions so each window's handlers read in
// the order of its steps. Times come from GetTickCount (tests inject a clock).
#pragma once
#include <cstdint>
#include <vector>

#include "commissioning/DriveProcedure.h"
#include "platform/ui/Vcl.h"

struct Stbarx;
class TPanel;

// How a tick asks for the block while the run flag is set.
enum class ProcGate : uint8_t {
  NoneQueued,    // no CMD_REQ_BLOCK in the send queue
  FewerThan10,   // fewer than 10 messages queued
};

constexpr uint8_t kNoBlock = 0;      // the window asks for no result block
constexpr uint8_t kNoProcCode = 0xFF;  // the window follows no DriveProcCode

// ---- CurrentBar
// The divisor and the full scale of the bar (a full scale of 0 draws an
// empty bar).
struct CurrentBarScale {
  int Divisor = 100;
  int32_t FullScale = 0;
};

// What a run needs of its line: the procedure and result-block requests,
// the status values it reads (null: that value is always 0 / false) and
// the current bar's scale (null: the default, an empty bar).
struct ProcLine {
  void (*SetProc)(uint8_t mode, uint16_t value);
  void (*RequestBlock)(uint8_t code);
  uint32_t (*AlarmWord)();
  bool (*TestMode)();
  int16_t (*DriveCurrent)();
  CurrentBarScale (*BarScale)() = nullptr;
};

// One row of the window table: what differs from window to window.
struct ProcWindowRow {
  const char* Window;  // form class
  uint8_t Mode;        // CMD_SET_PROC mode of Start (and of closing a run)
  uint8_t StopMode;    // mode the Stop button sends with value 0
  uint8_t Block;       // result block, or kNoBlock
  ProcGate Gate;
  uint8_t OwnCode;     // DriveProcCode of the window's procedure, or kNoProcCode
  const ProcLine* Line;
};

// Held at most this long without the link-ready flag before a run counts
// as lost (ms).
constexpr uint32_t kLinkWatchHoldMs = 299;
constexpr uint32_t kProgressStepMs = 300;

struct ProcWindowState {
  uint8_t Running = 0;
  uint8_t LinkSeen = 0;
  uint8_t LastProcCode = 0;
  uint32_t LastLinkTick = 0;
  uint32_t LastProgressTick = 0;
  int16_t ShownCurrent = 0;
  uint8_t LastShownState = 255;
  // Last block arrival of the run (or its start); the clock stands still
  // while the link flag is down, so that a bridged drop does not count.
  uint32_t LastArrivalTick = 0;
};

// ---- message area (RichEdit_taratura)
// Start lines: blue, regular, window colour, size 16 (14 on some windows).
void ProcMessageStart(TRichEdit* edit, const std::vector<UnicodeString>& lines, int size = 16);
// A text of the window followed by " Ok!": green, regular, window colour, 16.
void ProcMessageCompletion(TRichEdit* edit, const UnicodeString& text);
// "Attenzione: Taratura Incompleta!": red, bold, info-tip colour, 14.
void ProcMessageAbort(TRichEdit* edit);
// "Procedura terminata": black, regular, info-tip colour, 16 (or 14).
void ProcMessageStop(TRichEdit* edit, int size = 16);
const wchar_t* ProcAbortText();
const wchar_t* ProcStopText();

// ---- CurrentBar
// Draws the bar for `current` (status units) on the given scale.
void DrawScaledCurrentBar(TCanvas* canvas, int width, int height, int16_t current, const CurrentBarScale& scale);
void DrawScaledCurrentBar(TImage* image, int16_t current, const CurrentBarScale& scale);

// A step button that waits for another ("Continue" until "Confirm
// current"): enabled, or disabled with a hint naming the button to press
// first (in the UI language).
void ProcWaitingButton(TControl* button, bool enabled, const UnicodeString& first);

// ---- input read on every tick
bool ProcLinkReady();  // LinkFlags byte 0 bit 6

// ---- the run pattern
class ProcRun {
 public:
  ProcRun(const ProcWindowRow& row, TBitBtn* start, TBitBtn* stop, TBitBtn* close, TProgressBar* progress,
          TRichEdit* messages, TImage* currentBar);

  ProcWindowState S;
  const ProcWindowRow& Row;
  TBitBtn* Start;
  TBitBtn* Stop;
  TBitBtn* Close;
  TProgressBar* Progress;
  TRichEdit* Messages;
  TImage* CurrentBar;  // null: the window has none

  // The window's controls, once its constructor has built them (the run
  // is made before them, with none).
  void Attach(TBitBtn* start, TBitBtn* stop, TBitBtn* close, TProgressBar* progress, TRichEdit* messages,
              TImage* currentBar);

  // Start: the caller has checked the alarm word and done its own reset;
  // notes the tick, clears BlockArrived and the message box, writes the
  // start message, sends (mode, 1) and sets the running flag.
  void Begin(const std::vector<UnicodeString>& startLines, int size = 16);
  // Step 2 of the tick; false when the link is lost (the tick ends).
  bool LinkWatch();
  void TickCurrentBar();
  void TickButtons();
  // Step 5: the gated block request.
  void RequestBlock();
  // BlockArrived during a run: clears it, disables Close.
  bool TakeArrival();
  // Completion: running cleared, Start and Close enabled, progress at its
  // maximum, the completion message.
  void Complete(const UnicodeString& completionText);
  // Progress: one step at most every 300 ms, back to 0 after the maximum.
  void AdvanceProgress();
  // The procedure-code comparison. True when the code changed or there is
  // an alarm (the caller then shows nothing of the block); an abort
  // (alarm, or a foreign code before completion) clears the running flag
  // and shows the abort message.
  bool CheckProcCode(uint8_t code, bool complete);
  // Steps 6 and 7.
  void EndTick();
  // Stop button: nothing while an alarm is set (unless evenInAlarm); else
  // sends (mode, 0) and the common stop handling, the stop message in
  // `size`. True when it stopped.
  bool StopPressed(int size = 16, bool evenInAlarm = false);
  // During a run with the link present: when no block arrived for more
  // than `limitMs`, the drive is taken as no longer answering the block:
  // the block requests still queued dropped, the abort message with `why`
  // below it, (mode, 0) sent, the run ended as a Stop ends it. False when
  // it ended the run.
  bool SilenceWatch(uint32_t limitMs, const UnicodeString& why);
  // FormClose: the window's own stop when the link is ready and it runs.
  void CloseWindow();
  void DrawBar(int16_t current);

 private:
  uint32_t LineAlarmWord() const;
  // (mode, 0) sent, the running flag cleared, Start and Close on, Stop
  // off, the progress at 0: how a Stop and a silent drive end a run.
  void EndRunStopped();
};

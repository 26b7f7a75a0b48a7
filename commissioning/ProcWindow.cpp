/*
 * Drives one commissioning run from a window's controls: requests go out through the row's
 * ProcLine function pointers, and what comes back steers the buttons, the bars and the message
 * area. The run's memory is S: Begin primes its ticks, the tick steps compare against them, and
 * S.Running decides which buttons work and whether closing must send a stop. LinkWatch has to open
 * each tick, since it refreshes the ticks the later steps and SilenceWatch measure from. EndTick
 * has to close it, since it releases Close and marks the link as seen for the next loss.
 */
#include "commissioning/ProcWindow.h"

#include "commissioning/CalibParts.h"
#include "core/Messaggi.h"
#include "core/forms/Graph_draw.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Tick.h"

namespace {

const LangText4& kTxtAbort = kCalibTxtIncomplete;
const LangText4& kTxtStop = kCalibTxtDone;

// Clearing comes first and the attributes last, because SelAttributes applies to text added
// afterwards; callers therefore call this before Lines->Add, and earlier messages are lost.
void Style(TRichEdit* e, TColor colour, bool bold, TColor background, int size) {
  e->Clear();
  e->Color = background;
  e->SelAttributes->Color = colour;
  e->SelAttributes->Style = bold ? TFontStyles{fsBold} : TFontStyles{};
  e->SelAttributes->Size = size;
}

}  // namespace

const wchar_t* ProcAbortText() { return Tx(kTxtAbort); }
const wchar_t* ProcStopText() { return Tx(kTxtStop); }

void ProcMessageStart(TRichEdit* edit, const std::vector<UnicodeString>& lines, int size) {
  if (!edit) return;
  Style(edit, clBlue, false, clWindow, size);
  for (const UnicodeString& l : lines) edit->Lines->Add(l);
}

void ProcMessageCompletion(TRichEdit* edit, const UnicodeString& text) {
  if (!edit) return;
  Style(edit, clGreen, false, clWindow, 16);
  edit->Lines->Add(text + L" Ok!");
}

void ProcMessageAbort(TRichEdit* edit) {
  if (!edit) return;
  Style(edit, clRed, true, clInfoBk, 14);
  edit->Lines->Add(ProcAbortText());
}

void ProcMessageStop(TRichEdit* edit, int size) {
  if (!edit) return;
  Style(edit, clBlack, false, clInfoBk, size);
  edit->Lines->Add(ProcStopText());
}

// ---------------------------------------------------------------- CurrentBar
void DrawScaledCurrentBar(TCanvas* canvas, int width, int height, int16_t current, const CurrentBarScale& s) {
  // A full scale of 0 leaves the levels empty (no division by it).
  DrawScaledValueBar(canvas, width, height, current, s.FullScale, s.Divisor, L"A");
}

void DrawScaledCurrentBar(TImage* image, int16_t current, const CurrentBarScale& scale) {
  if (!image) return;
  DrawScaledCurrentBar(image->Canvas(), image->Width(), image->Height(), current, scale);
  image->Invalidate();
}

// ---------------------------------------------------------------- input
bool ProcLinkReady() { return LinkFlagTest(0, LF0_FW_COMPATIBLE); }

// ---------------------------------------------------------------- run pattern
ProcRun::ProcRun(const ProcWindowRow& row, TBitBtn* start, TBitBtn* stop, TBitBtn* close, TProgressBar* progress,
                 TRichEdit* messages, TImage* currentBar)
    : Row(row), Start(start), Stop(stop), Close(close), Progress(progress), Messages(messages),
      CurrentBar(currentBar) {}

// Must run before the first tick: the steps use Start, Stop and Close without a null check, while
// Progress, Messages and CurrentBar may stay null.
void ProcRun::Attach(TBitBtn* start, TBitBtn* stop, TBitBtn* close, TProgressBar* progress, TRichEdit* messages,
                     TImage* currentBar) {
  Start = start;
  Stop = stop;
  Close = close;
  Progress = progress;
  Messages = messages;
  CurrentBar = currentBar;
}

void ProcRun::DrawBar(int16_t current) {
  // Noted even when the window has no bar, so TickCurrentBar does not come back here for an
  // unchanged value.
  S.ShownCurrent = current;
  if (!CurrentBar) return;
  DrawScaledCurrentBar(CurrentBar, current, Row.Line->BarScale ? Row.Line->BarScale() : CurrentBarScale{});
}

void ProcRun::Begin(const std::vector<UnicodeString>& startLines, int size) {
  const uint32_t now = GetTickCount();
  S.LastProgressTick = now;
  // Counts as an arrival, so SilenceWatch allows the first block its full limit.
  S.LastArrivalTick = now;
  S.LastShownState = 255;
  // Done before the start request goes out, so a block left from earlier is not taken as this
  // run's first.
  ClearBlockArrived();
  ProcMessageStart(Messages, startLines, size);
  Row.Line->SetProc(Row.Mode, 1);
  S.Running = 1;
}

uint32_t ProcRun::LineAlarmWord() const { return Row.Line->AlarmWord ? Row.Line->AlarmWord() : 0; }

bool ProcRun::LinkWatch() {
  const uint32_t now = GetTickCount();
  if (!ProcLinkReady()) {
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000064
    // gives 356, which is above 299 and counts as lost.
    if (now - S.LastLinkTick > kLinkWatchHoldMs) {
      if (S.ShownCurrent != 0) DrawBar(0);
      // Shown once per loss, as both flags are cleared just below; a window opened without a link
      // has LinkSeen 0 and stays silent.
      if (S.LinkSeen && S.Running) ProcMessageAbort(Messages);
      S.LinkSeen = 0;
      S.Running = 0;
      Start->Enabled = false;
      Stop->Enabled = false;
      Close->Enabled = true;
      return false;
    }
    // Bridged: no block can come meanwhile.
    S.LastArrivalTick = now;
  } else {
    S.LastLinkTick = now;
  }
  return true;
}

void ProcRun::TickCurrentBar() {
  const int16_t current = Row.Line->DriveCurrent ? Row.Line->DriveCurrent() : 0;
  if (current != S.ShownCurrent) DrawBar(current);
}

void ProcRun::TickButtons() {
  // An alarm or test mode blocks Start even when idle; a line without these readers is never
  // blocked by them.
  const bool blocked = (Row.Line->TestMode && Row.Line->TestMode()) || LineAlarmWord() != 0;
  const bool start = !blocked && !S.Running;
  Start->Enabled = start;
  // Stop stays usable while the run flag, test mode or an alarm is set.
  Stop->Enabled = !start;
}

void ProcRun::RequestBlock() {
  // The gate keeps ticks from piling up requests faster than the link sends them; with
  // FewerThan10, 9 queued messages still let one in and 10 do not.
  const bool ask = Row.Gate == ProcGate::NoneQueued ? !DrvIsQueued(CMD_REQ_BLOCK) : DrvQueueCount() < 10;
  if (ask) Row.Line->RequestBlock(Row.Block);
}

bool ProcRun::TakeArrival() {
  if (!TakeBlockArrived()) return false;
  S.LastArrivalTick = GetTickCount();
  // Close stays off from the first block until the run ends; EndTick, Complete, EndRunStopped or a
  // lost link turns it on again.
  Close->Enabled = false;
  return true;
}

void ProcRun::Complete(const UnicodeString& completionText) {
  S.Running = 0;
  Start->Enabled = true;
  Close->Enabled = true;
  if (Progress) Progress->Position = Progress->Max();
  ProcMessageCompletion(Messages, completionText);
}

void ProcRun::AdvanceProgress() {
  const uint32_t now = GetTickCount();
  // An elapsed time of exactly 300 ms still waits; 301 ms steps.
  if (now - S.LastProgressTick <= kProgressStepMs) return;
  S.LastProgressTick = now;
  if (!Progress) return;
  if (Progress->Position() >= Progress->Max())
    Progress->Position = 0;
  else
    Progress->StepIt();
}

bool ProcRun::CheckProcCode(uint8_t code, bool complete) {
  const bool alarm = LineAlarmWord() != 0;
  if (code == S.LastProcCode && !alarm) return false;
  // Stored before the abort test, so a lasting foreign code is reported once: own code 5, then 7
  // aborts and returns true, and the next 7 without an alarm returns false.
  S.LastProcCode = code;
  if (alarm || (code != Row.OwnCode && !complete)) {
    S.Running = 0;
    ProcMessageAbort(Messages);
  }
  return true;
}

void ProcRun::EndTick() {
  if (!S.Running) Close->Enabled = true;
  S.LinkSeen = 1;
}

void ProcRun::EndRunStopped() {
  Row.Line->SetProc(Row.StopMode, 0);
  S.Running = 0;
  Stop->Enabled = false;
  Close->Enabled = true;
  Start->Enabled = true;
  if (Progress) Progress->Position = 0;
}

bool ProcRun::StopPressed(int size, bool evenInAlarm) {
  if (!evenInAlarm && LineAlarmWord() != 0) return false;
  EndRunStopped();
  ProcMessageStop(Messages, size);
  return true;
}

bool ProcRun::SilenceWatch(uint32_t limitMs, const UnicodeString& why) {
  if (!S.Running) return true;
  // The limit itself still passes; LinkWatch moves LastArrivalTick along during a bridged drop, so
  // only silence with the link up counts.
  if (GetTickCount() - S.LastArrivalTick <= limitMs) return true;
  // The link sends one request at a time and repeats one the drive leaves
  // unanswered: the block requests go, so the stop is the next to go out.
  DrvDropCommand(CMD_REQ_BLOCK);
  EndRunStopped();
  ProcMessageAbort(Messages);
  // Added after the abort message, which clears the box first.
  if (Messages) Messages->Lines->Add(why);
  return false;
}

void ProcRun::CloseWindow() {
  if (ProcLinkReady() && S.Running) {
    // Sends the row's Mode, not the StopMode of the Stop button; without the link nothing is sent.
    Row.Line->SetProc(Row.Mode, 0);
    S.Running = 0;
  }
}

void ProcWaitingButton(TControl* button, bool enabled, const UnicodeString& first) {
  static const LangText4 kFirst = {{L"Premere prima \"", L"Press \"", L"Appuyez d'abord sur « ", L"请先按“"}};
  static const LangText4 kEnd = {{L"\"", L"\" first", L" »", L"”"}};
  if (!button) return;
  button->Enabled = enabled;
  button->ShowHint = true;
  // With "Confirm" as the name the English hint reads: Press "Confirm" first. Enabling empties the
  // hint, so the name passed then does not matter.
  button->Hint = enabled ? UnicodeString() : UnicodeString(Tx(kFirst)) + first + Tx(kEnd);
}

#include "vc2/commissioning/Vc2ProcWindow.h"

#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/forms/Graph_draw.h"
#include "links/Drvcomxtx.h"
#include "links/LinkMessage.h"
#include "platform/sys/Tick.h"
#include "commissioning/CalibParts.h"
#include "vc2/main/VC2FrmMain.h"

const ProcLine kVc2ProcLine = {&DrvSetProc, &DrvRequestBlock, &ProcAlarmWord, &ProcTestMode, &ProcDriveCurrent};

// The phasing windows' Stop sends mode 0; closing a run still sends the
// window's own mode. Where the gate depends on more (feedback type, status
// bit 7, every tick) the window says so itself.
const ProcWindowRow ProcWindowTable[kProcWindowCount] = {
    {"TVC2FormDeadTimeCmp", PROC_DEAD_TIME, PROC_DEAD_TIME, BLOCK_DEAD_TIME, ProcGate::NoneQueued, PROC_CODE_DEAD_TIME},
    {"TVC2FormMotImTar", PROC_IM_IDENT, PROC_IM_IDENT, BLOCK_IM_IDENT, ProcGate::NoneQueued, PROC_CODE_IM},
    {"TVC2FormMotIpmTar", PROC_IPM_IDENT, PROC_IPM_IDENT, BLOCK_IPM_IDENT, ProcGate::NoneQueued, PROC_CODE_IPM},
    {"TVC2Form_tar_sin_cos", PROC_SINCOS_CALIB, PROC_SINCOS_CALIB, 13, ProcGate::FewerThan10, kNoProcCode},
    {"TVC2Form_resolv_ext_set", PROC_RESOLVER_EXT_RESET, PROC_RESOLVER_EXT_RESET, kNoBlock, ProcGate::FewerThan10,
     kNoProcCode},
    {"TVC2Form_Azzera_Enc", PROC_ENC_PHASING, PROC_STOP, 8, ProcGate::FewerThan10, PROC_CODE_ENC_PHASING},
    {"TVC2Form_Azzera_Enc_ABS", PROC_ABS_ENC_PHASING, PROC_ABS_ENC_PHASING, 10, ProcGate::FewerThan10,
     PROC_CODE_ABS_PHASING},
    {"TVC2Form_Azzera_Resolv", PROC_RESOLVER_PHASING, PROC_STOP, 12, ProcGate::FewerThan10, PROC_CODE_RESOLVER},
    {"TVC2Form_tar_cog", PROC_COGGING, PROC_COGGING, 9, ProcGate::FewerThan10, PROC_CODE_COGGING},
    {"TVC2Form_tar_pos_est_linear", PROC_LIN_POS_EST, PROC_LIN_POS_EST, 17, ProcGate::FewerThan10, kNoProcCode},
    {"TVC2Form_tar_pos_sensor", PROC_STOP, PROC_STOP, 2, ProcGate::FewerThan10, PROC_CODE_POS_SENSOR},
    {"TVC2Form_pos_quote_test", PROC_POS_TEST, PROC_POS_TEST, kNoBlock, ProcGate::FewerThan10, kNoProcCode},
    {"TVC2Form_monitor_I2t", PROC_STOP, PROC_STOP, BLOCK_I2T, ProcGate::FewerThan10, kNoProcCode},
};
const ProcWindowRow& kDeadTimeRow = ProcWindowTable[0];
const ProcWindowRow& kInductionRow = ProcWindowTable[1];
const ProcWindowRow& kIpmRow = ProcWindowTable[2];

namespace {

const LangText4& kTxtAbort = kCalibTxtIncomplete;
const LangText4& kTxtStop = kCalibTxtDone;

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
CurrentBarScale CurrentBarScaleNow() {
  uint16_t rated;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(&rated, _VC2.DriveImage[0] + 222, 2);
  }
  CurrentBarScale s;
  const bool tenths = (Settings.Vc2Options & OPT_MODEL_MASK) == 0x10 &&
                      (Vc2FrameState.DriveSizeCode == 10 || Vc2FrameState.DriveSizeCode == 11);
  s.Divisor = tenths ? 10 : 100;
  s.FullScale = tenths ? rated / 10 : rated;
  return s;
}

void DrawCurrentBar(TCanvas* canvas, int width, int height, int16_t current) {
  const CurrentBarScale s = CurrentBarScaleNow();
  // A full scale of 0 leaves the levels empty (no division by it).
  DrawScaledValueBar(canvas, width, height, current, s.FullScale, s.Divisor, L"A");
}

void DrawCurrentBar(TImage* image, int16_t current) {
  if (!image) return;
  DrawCurrentBar(image->Canvas(), image->Width(), image->Height(), current);
  image->Invalidate();
}

// ---------------------------------------------------------------- inputs
bool ProcLinkReady() { return LinkFlagTest(0, LF0_FW_COMPATIBLE); }

uint32_t ProcAlarmWord() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return _VC2.Status.AlarmWord;
}

bool ProcTestMode() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return (_VC2.Status.Flags & 0x20) != 0;
}

int16_t ProcDriveCurrent() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return _VC2.Status.Current;
}

// ---------------------------------------------------------------- run pattern
ProcRun::ProcRun(const ProcWindowRow& row, TBitBtn* start, TBitBtn* stop, TBitBtn* close, TProgressBar* progress,
                 TRichEdit* messages, TImage* currentBar)
    : Row(row), Start(start), Stop(stop), Close(close), Progress(progress), Messages(messages),
      CurrentBar(currentBar) {}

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
  S.ShownCurrent = current;
  if (CurrentBar) DrawCurrentBar(CurrentBar, current);
}

void ProcRun::Begin(const std::vector<UnicodeString>& startLines, int size) {
  const uint32_t now = GetTickCount();
  S.LastProgressTick = now;
  S.LastArrivalTick = now;
  S.LastShownState = 255;
  ClearBlockArrived();
  ProcMessageStart(Messages, startLines, size);
  Row.Line->SetProc(Row.Mode, 1);
  S.Running = 1;
}

uint32_t ProcRun::LineAlarmWord() const { return Row.Line->AlarmWord ? Row.Line->AlarmWord() : 0; }

bool ProcRun::LinkWatch() {
  const uint32_t now = GetTickCount();
  if (!ProcLinkReady()) {
    if (now - S.LastLinkTick > kLinkWatchHoldMs) {
      if (S.ShownCurrent != 0) DrawBar(0);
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
  const bool blocked = (Row.Line->TestMode && Row.Line->TestMode()) || LineAlarmWord() != 0;
  const bool start = !blocked && !S.Running;
  Start->Enabled = start;
  // Stop stays usable while the run flag, test mode or an alarm is set.
  Stop->Enabled = !start;
}

void ProcRun::RequestBlock() {
  const bool ask = Row.Gate == ProcGate::NoneQueued ? !DrvIsQueued(CMD_REQ_BLOCK) : DrvQueueCount() < 10;
  if (ask) Row.Line->RequestBlock(Row.Block);
}

bool ProcRun::TakeArrival() {
  if (!TakeBlockArrived()) return false;
  S.LastArrivalTick = GetTickCount();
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
  if (GetTickCount() - S.LastArrivalTick <= limitMs) return true;
  // The link sends one request at a time and repeats one the drive leaves
  // unanswered: the block requests go, so the stop is the next to go out.
  DrvDropCommand(CMD_REQ_BLOCK);
  EndRunStopped();
  ProcMessageAbort(Messages);
  if (Messages) Messages->Lines->Add(why);
  return false;
}

void ProcRun::CloseWindow() {
  if (ProcLinkReady() && S.Running) {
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
  button->Hint = enabled ? UnicodeString() : UnicodeString(Tx(kFirst)) + first + Tx(kEnd);
}

/*
 * Drives the sensor phasing windows from a timer: a tick asks the drive for the window's result
 * block, copies the last stored one under the image lock and turns it into degrees, counts, a
 * wheel picture and a message. BeginWait arms the message flags and sends the procedure; after
 * that PhasingMonitor decides from the drive's own procedure code whether the run is still on. The
 * Shown fields remember what is on screen, while message flags and blink time live in the shared
 * application record. Derived windows supply ShowResult and the hooks called along the tick.
 */
#include "vc2/commissioning/Vc2PhasingForm.h"

#include <cstring>
#include <mutex>

#include "commissioning/CalibParts.h"
#include "commissioning/ControlPlace.h"
#include "core/CountsUnit.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Tick.h"
#include "vc2/main/logic/Vc2BusControl.h"

const ProcWindowRow& EncPhasingRow() { return ProcWindowTable[5]; }
const ProcWindowRow& AbsPhasingRow() { return ProcWindowTable[6]; }
const ProcWindowRow& ResolverPhasingRow() { return ProcWindowTable[7]; }

namespace {

// Blink and completion texts: blue or green, regular, window colour, 16.
void Message(TRichEdit* e, TColor colour, const std::vector<UnicodeString>& lines) {
  e->Clear();
  e->Color = clWindow;
  e->SelAttributes->Color = colour;
  e->SelAttributes->Style = TFontStyles{};
  e->SelAttributes->Size = 16;
  for (const UnicodeString& l : lines) e->Lines->Add(l);
}

// Hands out a reference into the shared record, so the caller must hold ImageLock for as long as
// it uses it. An id other than 8 or 10 selects the resolver's record.
ProcedurePhasingResult& Stored(uint8_t block) {
  DrvProcedureResults& r = _VC2._DrvApp.Results;
  return block == BLOCK_ENC_PHASING ? r.EncoderPhasing : block == BLOCK_ABS_PHASING ? r.AbsPhasing : r.ResolverPhasing;
}

}  // namespace

const wchar_t* PhasingCaptionText() { return Tx(kPhasingTxtCaption); }

PhasingBlock TakePhasingBlock(uint8_t block) {
  PhasingBlock b;
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  const ProcedurePhasingResult& p = Stored(block);
  // The names cross over here: the record's Step is the state byte compared with DoneState, and
  // its State is the drive's procedure code.
  b.State = p.Step;
  b.ProcCode = p.State;
  // Low byte first: 0x34 followed by 0x12 gives 0x1234.
  b.Offset = static_cast<uint16_t>(p.Data[0] | p.Data[1] << 8);
  b.Angle = static_cast<uint16_t>(p.Data[2] | p.Data[3] << 8);
  return b;
}

void ClearPhasingBlock(uint8_t block) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  Stored(block) = ProcedurePhasingResult{};
}

void ClearPhasingState(uint8_t block) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  // Offset and angle stay as stored. The completion test starts again, since 0 lies below the
  // thresholds 4, 2 and 3.
  Stored(block).Step = 0;
}

uint8_t ProcHallCode() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  // The mask drops bit 7 after the shift: 0xDA gives 0x0D, then 5.
  return static_cast<uint8_t>((_VC2.Status.Byte1 >> 4) & 7);
}

TVC2PhasingForm::TVC2PhasingForm(TComponent* AOwner, const ProcWindowRow& row, uint8_t doneState,
                                 const PhasingWindowNames& names)
    : TVC2ProcForm(AOwner, row, names.Window), DoneState(doneState) {
  ClientWidth = 460;
  ClientHeight = 600;
  GroupBox_azzera = AlignControl<TGroupBox>(this, Panel_body, names.Group, alClient);
  GroupBox_azzera->Font->Name = L"Arial";
  GroupBox_azzera->Font->Style = TFontStyles{fsBold};
  GroupBox_azzera->Font->Color = clNavy;
  Panel14 = AddRow(L"Panel14", 310);
  Image_wheel = PlaceControl<TImage>(this, Panel14, names.Wheel, 4, 4, 340, 300);
  Panel_offset_sensor = AddRow(L"Panel_offset_sensor", 28);
  Panel_offset_pos_sensor_grad = AddValueCell(Panel_offset_sensor, L"Panel_offset_pos_sensor_grad", 4, 80);
  Panel_offset_pos_sensor_count = AddValueCell(Panel_offset_sensor, L"Panel_offset_pos_sensor_count", 88, 70);
  Panel_angolo_elettrico = AddRow(L"Panel_angolo_elettrico", 28);
  Panel_angolo_elettrico_grad = AddValueCell(Panel_angolo_elettrico, L"Panel_angolo_elettrico_grad", 4, 80);
  Panel_angolo_elettrico_count = AddValueCell(Panel_angolo_elettrico, L"Panel_angolo_elettrico_count", 88, 70);
  // A second name for the base class's status panel, not a new control; the status bar is still
  // built on it.
  PanelTar_Pos_SensorStb = Panel_status;
  PanelTar_Pos_SensorStb->Name = L"PanelTar_Pos_SensorStb";
  // The phasing windows keep their own pace: the monitor works on every
  // tick, the timer's interval only spaces the ticks.
  BitBtn_stop->OnClick = Bind(this, &TVC2PhasingForm::BitBtn_stopClick);
  Timer_monitor_seriale->OnTimer = Bind(this, &TVC2PhasingForm::Timer_monitor_serialeTimer);
  OnClose = Bind(this, &TVC2PhasingForm::FormClose);
  OnCreate = Bind(this, &TVC2PhasingForm::FormCreate);
}

TPanel* TVC2PhasingForm::AddRow(const wchar_t* name, int height) {
  // Each new row goes below the others.
  TPanel* p = PlaceControl<TPanel>(this, GroupBox_azzera, name, 0, 10000, GroupBox_azzera->Width(), height);
  p->Align = alTop;
  p->Alignment = taLeftJustify;
  return p;
}

TPanel* TVC2PhasingForm::AddValueCell(TPanel* row, const wchar_t* name, int right, int width) {
  // Placed from the right edge: in a row 400 wide, right 4 and width 80 give left 316. The
  // neighbour at right 88 then leaves a gap of 4 pixels.
  TPanel* p = PlaceControl<TPanel>(this, row, name, row->Width() - right - width, 3, width, row->Height() - 6);
  p->Anchors = TAnchors{akTop, akRight};
  p->BevelOuter = bvLowered;
  p->Color = clWhite;
  return p;
}

TBitBtn* TVC2PhasingForm::AddToolButton(const wchar_t* name, const wchar_t* caption, int left, int width) {
  TBitBtn* b = PlaceControl<TBitBtn>(this, Panel_tools, name, left, 3, width, 28);
  b->Caption = caption;
  return b;
}

void TVC2PhasingForm::ShowStateResult(const PhasingBlock& b, PhaseWheelKind kind) {
  // The state byte is part of the change: completion changes the picture.
  if (b.Offset == ShownOffset && b.Angle == ShownAngle && b.State == ShownState) return;
  ShownOffset = b.Offset;
  ShownAngle = b.Angle;
  ShownState = b.State;
  ShowCells(ShownOffset, ShownAngle, PhasingDegreesText(PhasingSignedDegrees(ShownOffset)));
  PhaseWheelInput in;
  in.Kind = kind;
  in.State = ShownState;
  in.Angle = ShownAngle;
  in.Offset = ShownOffset;
  PaintPhaseWheelImage(Image_wheel, in);
}

void TVC2PhasingForm::FormCreate(TObject*) {
  Run.S = ProcWindowState{};
  // The hold time for a missing link counts from here, so a window opened without a ready link is
  // not treated as cut off on its first tick.
  Run.S.LastLinkTick = GetTickCount();
  CreateStatusBar();
}

void TVC2PhasingForm::FormClose(TObject*, TCloseAction&) { CloseCommon(); }

uint8_t& TVC2PhasingForm::MsgFlags() {
  DrvAppRecord& a = ProcResultArea();
  // The absolute encoder has a flag byte of its own; the other two windows share one. BlinkTick is
  // common to all three.
  return Run.Row.Block == BLOCK_ABS_PHASING ? a.AbsPhasingMsgFlags : a.PhasingMsgFlags;
}

void TVC2PhasingForm::SetCommonTexts(const wchar_t* groupCaption) {
  Caption = Tx(kPhasingTxtCaption);
  GroupBox_azzera->Caption = groupCaption;
  const UnicodeString unit = UnicodeString(L" [") + CountsUnit() + L",°]";
  Panel_angolo_elettrico->Caption = Tx(kPhasingTxtAngle) + unit;
  Panel_offset_sensor->Caption = Tx(kPhasingTxtOffset) + unit;
}

void TVC2PhasingForm::ShowCells(uint16_t offset, uint16_t angle, const UnicodeString& offsetDegrees) {
  Panel_offset_pos_sensor_grad->Caption = offsetDegrees;
  // A full turn is 65536 counts, so 16384 shows as 90 degrees and the largest value stays just
  // under 360.
  Panel_angolo_elettrico_grad->Caption = PhasingDegreesText(angle * 360.0 / 65536.0);
  Panel_offset_pos_sensor_count->Caption = std::to_wstring(offset);
  Panel_angolo_elettrico_count->Caption = std::to_wstring(angle);
}

void TVC2PhasingForm::ResetShown() {
  // The stored block and the flags belong to the application record and outlive the window, so
  // without this a reopened window would start from the last run's values.
  ClearPhasingBlock(Run.Row.Block);
  DrvAppRecord& a = ProcResultArea();
  a.BlinkTick = 0;
  MsgFlags() = 0;
  ShownOffset = 0;
  ShownAngle = 0;
  ShownState = 0;
}

void TVC2PhasingForm::StackRows(std::initializer_list<TControl*> rows) {
  // Each row set below all others in turn: the list's order remains.
  int top = 10000;
  for (TControl* c : rows) {
    c->Top = top;
    // Three rows get 10000, 11000 and 12000, far below any real position; the top alignment then
    // pulls them up and keeps that order.
    top += 1000;
  }
}

void TVC2PhasingForm::WaitMessage(bool firstLine) {
  // In the off phase an empty first line takes the heading's place, so the wait text does not jump
  // while the heading blinks.
  Message(RichEdit_taratura, clBlue,
          {firstLine ? UnicodeString(LangText(TXT_ATTENZIONE)) : UnicodeString(), Tx(kPhasingTxtWait)});
}

void TVC2PhasingForm::DoneMessage() { Message(RichEdit_taratura, clGreen, {Tx(kPhasingTxtHeld)}); }

void TVC2PhasingForm::BeginWait(uint16_t value) {
  ProcResultArea().BlinkTick = GetTickCount();
  // Assigning the whole byte also drops the done bit, so the completion text can appear again in
  // the new run.
  MsgFlags() = PHASING_MSG_BLINK;
  // Blocks are polled while idle too. Clearing the mark before the procedure is sent keeps one
  // that arrived earlier from counting as the first of this run.
  ClearBlockArrived();
  WaitMessage(true);
  DrvSetProc(Run.Row.Mode, value);
  Run.S.Running = 1;
}

void TVC2PhasingForm::BitBtn_stopClick(TObject*) {
  // With an alarm present the click does nothing at all: no stop is sent and the buttons stay as
  // TickButtons set them.
  if (ProcAlarmWord() != 0) return;
  DrvSetProc(Run.Row.StopMode, 0);
  Run.S.Running = 0;
  BitBtn_stop->Enabled = false;
  BitBtn_close->Enabled = true;
  if (StopEnablesStart()) BitBtn_start->Enabled = true;
  ProgressBar_tar_sensor->Position = 0;
  ProcMessageStop(RichEdit_taratura);
}

void TVC2PhasingForm::Timer_monitor_serialeTimer(TObject*) {
  PhasingMonitor();
  // Runs even when the monitor step returned early, for example with the link lost.
  AfterTick();
}

void TVC2PhasingForm::TickButtons() {
  if (ProcAlarmWord() != 0) {
    BitBtn_start->Enabled = false;
    BitBtn_stop->Enabled = false;
    BitBtn_close->Enabled = true;
    return;
  }
  // The buttons follow the drive's test mode, not Run.S.Running: Start and Close go together, and
  // Stop is their opposite.
  const bool start = !ProcTestMode();
  BitBtn_start->Enabled = start;
  BitBtn_stop->Enabled = !start;
  BitBtn_close->Enabled = start;
}

void TVC2PhasingForm::LinkLostButtons() {
  BitBtn_start->Enabled = false;
  BitBtn_stop->Enabled = false;
  BitBtn_close->Enabled = true;
}

// One tick in fixed order: link watch, current bar, buttons, next block request, then the block
// that has already arrived. The reply to a request is therefore handled on a later tick.
void TVC2PhasingForm::PhasingMonitor() {
  if (!Registered()) return;
  const uint32_t now = GetTickCount();
  ProcWindowState& s = Run.S;
  if (!ProcLinkReady()) {
    // A shorter gap falls through to the normal step, which sends no request while the link is not
    // ready. Past the hold time the run is given up.
    if (now - s.LastLinkTick > kLinkWatchHoldMs) {
      if (s.ShownCurrent != 0) Run.DrawBar(0);
      if (s.LinkSeen) {
        if (s.Running) {
          ProcMessageAbort(RichEdit_taratura);
          ShownState = static_cast<uint8_t>(~ShownState);  // redraw even unchanged values
          ShowResult();
        }
        s.LinkSeen = 0;
        s.Running = 0;
      }
      // Without this, a run found complete after the link returns would not show its completion
      // text again.
      MsgFlags() &= static_cast<uint8_t>(~PHASING_MSG_DONE);
      LinkLostButtons();
      return;
    }
  } else {
    s.LastLinkTick = now;
  }
  Run.TickCurrentBar();
  TickButtons();
  // Never queued for a link that is not ready, and never past ten queued
  // messages: the request goes out on every tick, running or not.
  if (ProcLinkReady() && DrvQueueCount() < 10) DrvRequestBlock(Run.Row.Block);
  // Overrides what BeginWait or Stop put there: if the drive does not report this window's code,
  // the run counts as ended from this tick on.
  s.Running = DriveProcCodeNow() == Run.Row.OwnCode;
  if (s.Running) {
    if (TakeBlockArrived()) {
      // The link thread stores a block before it marks it as arrived, so this copy is at least as
      // new as the mark.
      const PhasingBlock b = TakePhasingBlock(Run.Row.Block);
      ShowResult(b);
      uint8_t& flags = MsgFlags();
      if (b.State >= DoneState) {
        // The done bit makes the text and OnDone happen once, although later blocks keep reporting
        // a finished state.
        if (!(flags & PHASING_MSG_DONE)) {
          flags |= PHASING_MSG_DONE;
          DoneMessage();
          OnDone();
        }
      } else {
        OnBeforeDone();
        uint32_t& blink = ProcResultArea().BlinkTick;
        // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFF00 to 0x00000300 is
        // 1024 ms.
        if (now - blink > 1000) {
          // Flags 0x01 become 0x00, which blanks the heading, and over a second later 0x01 again.
          // Dropping the done bit lets completion be announced anew if the state fell back below
          // the threshold.
          flags = static_cast<uint8_t>((flags & ~PHASING_MSG_DONE) ^ PHASING_MSG_BLINK);
          blink = now;
          WaitMessage((flags & PHASING_MSG_BLINK) != 0);
        }
      }
      Run.AdvanceProgress();
      if (ProcAlarmWord() != 0) {
        s.Running = 0;
        ProcMessageAbort(RichEdit_taratura);
        ProgressBar_tar_sensor->Position = 0;
      }
    }
  } else {
    if (ProgressBar_tar_sensor->Position() != 0) ProgressBar_tar_sensor->Position = 0;
    OnIdleTick();
  }
  // Arms the abort branch above, which clears it again, so a lost link is reported once and not on
  // every tick.
  s.LinkSeen = 1;
}

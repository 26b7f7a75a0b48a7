// Position-sensor calibration window of the VC1 line.
#include "vc1/tools/Vc1ToolBars.h"
#include "vc1/tools/Vc1tar_pos_sensor.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "commissioning/CalibParts.h"
#include "commissioning/ControlPlace.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/Graph_rotx.h"
#include "links/serial/sercom.h"
#include "platform/sys/Tick.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/main/Vc1stbarcmx.h"
#include "vc1/pages/VC1Frm_mot_feedback.h"
#include "vc1/pages/VC1Frm_motore.h"
#include "vc1/tools/Vc1tar_pos_sensor_ck.h"

TVC1Form_tar_pos_sensor* VC1Form_tar_pos_sensor = nullptr;

namespace {

// Image 0 offsets of the two 16-bit results. Finish writes them through PutImage16 and then passes
// the same addresses to Vc1SendVar, so the stored field and the sent field cannot drift apart.
constexpr uint32_t kPolesOffset = 150;
constexpr uint32_t kSensorOffsetOffset = 128;
constexpr uint16_t kStatusPowerOn = 0x20;
constexpr uint8_t kPhaseDone = 6;
constexpr uint8_t kStateRunning = 3;
// One value with several jobs: the pace of the progress bar, the time without link that counts as
// a loss, the time the link must stay up before an owed stop goes out, and a share of BlockHoldMs.
// Changing it moves all of them.
constexpr uint32_t kStepMs = 300;
constexpr uint16_t kQueueRoom = 10;

const LangText4 kTxtNotInDrive = {
    {L"I valori trovati sono solo nei dati del PC, non ancora nel drive.\nInviarli al drive ora?",
     L"The values found are only in the PC data, not yet in the drive.\nSend them to the drive now?",
     L"Les valeurs trouvées sont seulement dans les données du PC, pas encore dans le variateur.\n"
     L"Les envoyer au variateur maintenant ?",
     L"找到的数值仅在PC数据中，尚未写入驱动器。\n现在发送到驱动器吗？"}};

bool Compatible() { return (_VC1.Link.LinkFlags[0].load() & VC1_LF0_COMPATIBLE) != 0; }

// Copies the whole record under the lock, so flags and alarm word taken from one copy belong
// together.
Vc1StatusRecord Status() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  return _VC1.Status;
}
uint32_t AlarmWord() { return Status().AlarmWord; }

// Clears the flag and tests its old value in one atomic step. A block announced by the link thread
// is therefore reported once, and the other bits of the byte are left alone.
bool TakeNewBlock() {
  return (_VC1.Link.LinkFlags[1].fetch_and(static_cast<uint8_t>(~VC1_LF1_RESULT_BLOCK)) & VC1_LF1_RESULT_BLOCK) != 0;
}

void PutImage16(uint32_t offset, uint16_t v) {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  std::memcpy(_VC1.DriveImage[0] + offset, &v, 2);
}

// The frame redraws the other windows' bars on its refresh; this window
// joins them while it is open.
void RedrawPosSensorBar() {
  // Joined at start-up, before a window exists, so both pointers are tested at each redraw.
  if (VC1Form_tar_pos_sensor && VC1Form_tar_pos_sensor->Stbar) VC1Form_tar_pos_sensor->Stbar->Redraw();
}

}  // namespace

// Block 2 is packed in 32 bits: phase in the top byte, pole pairs in the next, angle in the low
// half. 0x03041000 gives phase 3, 4 pole pairs and angle 4096, which is 22.5 electrical degrees.
// The state comes from the separate procedure status.
Vc1PosSensorBlock Vc1TakePosSensorBlock() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  const uint32_t v = static_cast<uint32_t>(_VC1.Link.Results.Block2Value);
  return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint16_t>(v),
          _VC1.Link.ProcedureStatus.load()};
}

uint32_t TVC1Form_tar_pos_sensor::BlockHoldMs() {
  // A reply timeout of 100 ms is raised to 150 and gives 1300 ms; one of 500 ms gives 2000 ms.
  return 2u * std::max<uint32_t>(_VC1.Link.ReplyTimeout.load(), 150u) + kStepMs + 700u;
}

TVC1Form_tar_pos_sensor::TVC1Form_tar_pos_sensor(TComponent* AOwner) : TForm(AOwner) {
  Name = L"VC1Form_tar_pos_sensor";
  PlaceWindow(this, bsDialog, 420, 470);
  BuildCalibRunFrame(this, ProgressBar_tar_resolv, L"ProgressBar_tar_resolv");
  Panel_body = CalibPanel(this, this, L"Panel_body");
  Panel_body->Align = alClient;
  BuildPosSensorRunBody(this, Panel_body);
  Timer_monitor_seriale = new TTimer(this, 1, true);

  BitBtn_start->OnClick = Bind(this, &TVC1Form_tar_pos_sensor::BitBtn_startClick);
  BitBtn_stop->OnClick = Bind(this, &TVC1Form_tar_pos_sensor::BitBtn_stopClick);
  Timer_monitor_seriale->OnTimer = Bind(this, &TVC1Form_tar_pos_sensor::Timer_monitor_serialeTimer);
  CalibHookForm(this);
}

TVC1Form_tar_pos_sensor::~TVC1Form_tar_pos_sensor() { FreeStatusBar(); }

void TVC1Form_tar_pos_sensor::FormCreate(TObject*) {
  Running = false;
  // Without this start value a window created while the link is down would count it as lost on its
  // first tick instead of after 300 ms.
  LastLinkTick = GetTickCount();
  MakeStatusBar(PanelTar_Pos_SensorStb, &DrawVc1WindowLinkCell, &DrawVc1WindowAlarmCell);
}

void TVC1Form_tar_pos_sensor::SetLanguageTexts() {
  Caption = Tx(kCalibTxtPosSensorTuning);
  GroupBox_taratura_pos_sensor->Caption = Tx(kCalibTxtPosSensorTuning);
  Panel_str_position->Caption = Tx(kCalibTxtPosition);
  Panel_str_coppie->Caption = Tx(kCalibTxtPoles);
  BitBtn_close->Caption = Tx(kCalibTxtClose);
}

void TVC1Form_tar_pos_sensor::FormShow(TObject*) {
  SetLanguageTexts();
  DashPosSensorPanels();
  RichEdit_taratura->Clear();
  Shown = true;
  DrawDial(0, DIAL_NEEDLE);
}

// Results of an earlier run are wiped before the new one is asked for: first the block value and
// state, then the new-block flag, so the monitor cannot take an old phase 6 for this run's end.
// LastBlockTick starts now, which gives the drive the full BlockHoldMs for its first reply.
void TVC1Form_tar_pos_sensor::BitBtn_startClick(TObject*) {
  if (AlarmWord() != 0) return;
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    _VC1.Link.Results.Block2Value = 0;
    _VC1.Link.ProcedureStatus.store(0);
  }
  const uint32_t now = GetTickCount();
  Blink.LastTick = now;
  LastBlockTick = now;
  LastPolePairs = 0;
  LastState = 0;
  TakeNewBlock();
  DashPosSensorPanels();
  const bool polesOnly = Vc1PosSensorPolesOnly();
  CalibMessage(RichEdit_taratura, clGreen, false, clWindow, 15, {PosSensorRunText(polesOnly, L"....")});
  Vc1SetProc(polesOnly ? kVc1ProcPosSensorPoles : kVc1ProcPosSensor, 1);
  // A stop still owed to an earlier run is dropped here; otherwise SettleOwedStop would send it
  // into the run just started.
  StopOwed = false;
  StopPending = false;
  Running = true;
}

void TVC1Form_tar_pos_sensor::SendStop() {
  if (Compatible())
    Vc1SetProc(kVc1ProcPosSensor, 0);
  else
    OweStop();
}

void TVC1Form_tar_pos_sensor::OweStop() {
  // The run's block requests still queued would hold the stop back (each
  // one unanswered costs the link two tries).
  SerialDropCommand(CMD_REQ_BLOCK);
  StopOwed = true;
  StopPending = false;
}

// Called by the monitor on ticks with the link up. The first call past the hold sends the stop,
// later ones wait BlockHoldMs before the debt is cleared. A loss of 300 ms resets StopPending, so
// the stop is sent again. Unsigned differences keep the times right when the tick counter wraps.
void TVC1Form_tar_pos_sensor::SettleOwedStop(uint32_t now) {
  // After a loss the link counts as back once it stayed up for the hold: a
  // stop queued while it reconnects could go with a connection that fails.
  if (!StopOwed || now - LinkUpTick < kStepMs) return;
  if (!StopPending) {
      Vc1SetProc(kVc1ProcPosSensor, 0);
    StopPending = true;
    StopSentTick = now;
  } else if (now - StopSentTick > BlockHoldMs()) {
    // The link stayed up long enough for the stop to be answered.
    StopOwed = false;
    StopPending = false;
  }
}

void TVC1Form_tar_pos_sensor::BitBtn_stopClick(TObject*) {
  if (AlarmWord() != 0) return;
  SendStop();
  Running = false;
  BitBtn_stop->Enabled = false;
  BitBtn_close->Enabled = true;
  CalibMessage(RichEdit_taratura, clRed, false, clInfoBk, 12, {Tx(kCalibTxtIncomplete), Tx(kPosSensorTxtRestart)});
}

// Ends the run on the PC side only. Callers that lost the link or the block add OweStop; the state
// and alarm test of the monitor does not.
void TVC1Form_tar_pos_sensor::Abort() {
  Running = false;
  CalibMessage(RichEdit_taratura, clRed, true, clInfoBk, 14, {Tx(kCalibTxtIncomplete)});
}

// Reached from phase 6 on. Running is cleared first, so the rest of the tick and the following
// ones treat the run as over. An angle of 16384, a quarter turn, is stored as 9000 hundredths of a
// degree. In a poles-only run the offset field and its panels keep their values.
void TVC1Form_tar_pos_sensor::Finish(const Vc1PosSensorBlock& b) {
  Running = false;
  BitBtn_start->Enabled = true;
  BitBtn_close->Enabled = true;
  const bool polesOnly = Vc1PosSensorPolesOnly();
  const uint16_t offset = AngleHundredths(b.Angle);
  if (!polesOnly) {
    Panel_posizione->Caption = AngleDegreesText(b.Angle);
    Panel_offset_pos_sensor_grad->Caption = AngleDegreesText(b.Angle);
    Panel_offset_pos_sensor->Caption = CalibDec(b.Angle);
  }
  PutImage16(kPolesOffset, b.PolePairs);
  if (!polesOnly) PutImage16(kSensorOffsetOffset, offset);
  DrawDial(AngleRadians(b.Angle), DIAL_NEEDLE);
  ProgressBar_tar_resolv->Position = ProgressBar_tar_resolv->Max();
  CalibMessage(RichEdit_taratura, clGreen, false, clWindow, 16, {PosSensorRunText(polesOnly, L" Ok!")});
  Vc1MotorePageLoad(0);
  Vc1MotFeedbackPageLoad(0);
  // The values are in the live image only: the data count as changed, and
  // the user decides whether the drive takes them now.
  _VC1.Vc1RemoteFlags = static_cast<uint8_t>(_VC1.Vc1RemoteFlags | kVc1ImageChanged);
  // The message box runs its own message loop, in which this timer would go on firing and enter
  // the monitor again from inside Finish.
  Timer_monitor_seriale->Enabled = false;
  const int answer = Application->MessageBox(Tx(kTxtNotInDrive), Tx(kCalibTxtAttention), MB_YESNO | MB_ICONQUESTION);
  // The link is tested after the answer, since it may have gone while the box was open. With No,
  // the values stay in the image, marked as changed.
  if (answer == IDYES && Compatible()) {
    Vc1SendVar(_VC1.DriveImage[0] + kPolesOffset);
    if (!polesOnly) Vc1SendVar(_VC1.DriveImage[0] + kSensorOffsetOffset);
  }
  Timer_monitor_seriale->Enabled = true;
}

// The steps depend on their order: link first, then buttons, then, for a run only, request, new
// block, progress, dial and state. A link gap shorter than 300 ms takes neither branch of step 1
// and the run simply goes on.
void TVC1Form_tar_pos_sensor::PosSensorMonitor() {
  const uint32_t now = GetTickCount();
  // 1. The link.
  if (Compatible()) {
    // More than 30 ms since the last good tick counts as a gap. A tick delayed that long by the
    // interface does too, which only puts off an owed stop.
    if (now - LastLinkTick > kStepMs / 10) LinkUpTick = now;  // up again after a gap
    LastLinkTick = now;
    SettleOwedStop(now);
  } else if (now - LastLinkTick >= kStepMs) {
    // A stop that went out may have been lost with the link: again once it is back.
    StopPending = false;
    // Shown lets this block act once per loss; it is set again by the later steps when ticks get
    // past the link test.
    if (Shown) {
      if (Running) {
        Abort();
        OweStop();
      }
      BitBtn_start->Enabled = false;
      BitBtn_stop->Enabled = false;
      BitBtn_close->Enabled = true;
      Shown = false;
      Running = false;
    }
    return;
  }
  // 2. Start only while the drive is off and quiet; Stop the other way round.
  const Vc1StatusRecord st = Status();
  // Start is not given back during a run, even if the power flag drops. Stop then follows as its
  // opposite.
  if ((st.Flags & kStatusPowerOn) != 0 || st.AlarmWord != 0)
    BitBtn_start->Enabled = false;
  else if (!BitBtn_start->Enabled() && !Running)
    BitBtn_start->Enabled = true;
  if (BitBtn_stop->Enabled() == BitBtn_start->Enabled()) BitBtn_stop->Enabled = !BitBtn_start->Enabled();
  // 3.
  if (!Running) {
    if (!BitBtn_close->Enabled()) BitBtn_close->Enabled = true;
    Shown = true;
    return;
  }
  // 4.
  if (_VC1.Link.QueueCount.load() < kQueueRoom) Vc1RequestBlock(kVc1PosSensorBlock);
  if (!TakeNewBlock()) {
    // A drive that no longer answers the block ends the run as a lost link does.
    if (now - LastBlockTick > BlockHoldMs()) {
      Abort();
      OweStop();
    }
    Shown = true;
    return;
  }
  LastBlockTick = now;
  if (BitBtn_close->Enabled()) BitBtn_close->Enabled = false;
  // Read after the flag was cleared: a block arriving in between is read now and flagged for
  // another tick. In the opposite order it could be lost.
  const Vc1PosSensorBlock b = Vc1TakePosSensorBlock();
  // 5, 6.
  if (b.Phase < kPhaseDone) {
    if (now - LastStepTick > kStepMs) {
      LastStepTick = now;
      if (ProgressBar_tar_resolv->Position() >= ProgressBar_tar_resolv->Max())
        ProgressBar_tar_resolv->Position = 0;
      else
        ProgressBar_tar_resolv->StepIt();
    }
  } else {
    Finish(b);
  }
  // 7, 8.
  if (b.Phase <= 3) {
    DrawDial(AngleRadians(b.Angle), b.Phase >= 2 ? DIAL_NEEDLE | DIAL_SECTOR : Blink.Flags(b.Angle));
    Panel_posizione->Caption = AngleDegreesText(b.Angle);
  }
  // The drive reports pairs, the panel shows poles: 4 pairs appear as 8.
  if ((b.Phase == 2 || b.Phase == 3) && b.PolePairs != LastPolePairs) {
    LastPolePairs = b.PolePairs;
    Panel_poli_motore->Caption = CalibDec(2 * b.PolePairs) + L"  ";
  }
  // 9.
  const bool alarm = AlarmWord() != 0;
  // LastState starts at 0, so a drive still reporting 0 after Start is not taken for a failure. A
  // change from 3 to 0 in phase 4 ends the run; at phase 6 Finish has already cleared Running.
  if (b.State != LastState || alarm) {
    LastState = b.State;
    if (Running && (alarm || (b.State != kStateRunning && b.Phase != kPhaseDone))) Abort();
  }
  // 10.
  Shown = true;
}

void TVC1Form_tar_pos_sensor::Timer_monitor_serialeTimer(TObject*) {
  if (!VC1Form_tar_pos_sensor) return;
  PosSensorMonitor();
}

void TVC1Form_tar_pos_sensor::FormClose(TObject*, TCloseAction&) {
  Timer_monitor_seriale->Enabled = false;
  // With the timer off, this is the last chance to send a stop. One already pending was queued by
  // SettleOwedStop and is not repeated.
  if (Compatible() && (Running || (StopOwed && !StopPending))) Vc1SetProc(kVc1ProcPosSensor, 0);
  StopOwed = false;
  Running = false;
  FreeStatusBar();
}

void Vc1OpenPositionSensorTuning() {
  // The alarm is passed as a function, so it can be read after the settings dialog rather than
  // before.
  CalibShowAfterCheck(VC1Form_tar_pos_sensor_ck, VC1Form_tar_pos_sensor, &AlarmWord);
}

void Vc1InstallPositionSensorTuning() {
  g_Vc1FrameServices.PositionSensorTuning = &Vc1OpenPositionSensorTuning;
  Vc1JoinStatusBarRedraw(&RedrawPosSensorBar);
}

/*
 * Tunes the motor position sensor in two windows: a settings dialog that edits fields of the drive
 * image, and a run window that starts the procedure and follows it. They share the poles-only bit
 * in _VxCm.RunFlags, which the dialog sets and the run window reads at start and again with
 * arriving blocks. During a run the timer asks for a block, takes it on arrival and acts on its
 * step number: below 6 the run goes on, from 6 it ends and the results go into image 0 under
 * ImageLock. The refresh hooks are called after that write, so the pages they reload can read the
 * new values.
 */
#include "vc2/commissioning/Vc2CalibPosSensor.h"

#include <mutex>

#include "commissioning/CalibParts.h"
#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/Graph_rotx.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Tick.h"
#include "vc2/commissioning/Vc2formx_azzera_sensor_ck.h"
#include "vc2/main/Vc2Commissioning.h"

TVC2Form_tar_pos_sensor_ck* VC2Form_tar_pos_sensor_ck = nullptr;
TVC2Form_tar_pos_sensor* VC2Form_tar_pos_sensor = nullptr;

namespace {

const LangText4 kTxtSettings = {{L"Impostazioni Taratura", L"Tuning Settings", L"Paramètres d'étalonnage", L"校准设置"}};
const LangText4 kTxtSettingsGroup = {{L"Impostazioni", L"Settings", L"Paramètres", L"设置"}};
const LangText4 kTxtBeforeTuning = {{L"prima di iniziare la Taratura!", L"before starting the Tuning!",
                                     L"avant de commencer l'étalonnage !", L"然后再开始校准！"}};
// Rotary, then linear (per magnet pitch) wording.
const LangText4 kTxtSingleTurn[2] = {{{L"Bit singolo giro", L"Single-turn bits", L"Bits monotour", L"单圈位数"}},
                                     {{L"Bit singolo passo polare", L"Single pole-pitch bits",
                                       L"Bits par pas polaire", L"单极距位数"}}};

constexpr uint8_t kPolesOnlyBit = 0x80;

const PosSensorCkTexts kTexts = {&kTxtSettings,
                                 &kTxtSettingsGroup,
                                 &kVc2SensorTxtConfirm,
                                 &kTxtBeforeTuning,
                                 &kVc2SensorTxtRated,
                                 {kVc2SensorTxtPulses[0], kVc2SensorTxtPulses[1]},
                                 {kVc2SensorTxtResolution[0], kVc2SensorTxtResolution[1]},
                                 {kTxtSingleTurn[0], kTxtSingleTurn[1]},
                                 {kVc2SensorTxtMulti[0], kVc2SensorTxtMulti[1]}};

// Index into the two-entry text tables: 1 for the linear wording when image word 218 is exactly 1,
// 0 for the rotary wording with any other value.
unsigned Linear() { return CalibImageU16(218) == 1 ? 1u : 0u; }

// Check callbacks of the dialog's editors (nonzero refuses).
uint8_t ResolutionCheck(void*, double value, uint16_t, double, double) {
  // This check never refuses; it is used to keep the resolution panel in step with the value being
  // edited, so 1024 pulses show as 4096. As a free function it reaches the dialog through the
  // global pointer, hence the null test.
  if (VC2Form_tar_pos_sensor_ck)
    VC2Form_tar_pos_sensor_ck->Panel_encoder_risoluzione_giro_dat_increment->Caption =
        CalibDec(4 * static_cast<int64_t>(value));
  return 0;
}

// Keeps single-turn plus multi-turn bits at 31 or less. Each editor passes the image offset of the
// other one's field, so the new value is tested against the stored partner: with 12 multi-turn
// bits in the image, 19 single-turn bits pass (31) and 20 are refused (32).
uint8_t BitSumCheck(double value, uint32_t otherOffset) {
  if (value + CalibImageU16(otherOffset) <= 31) return 0;
  if (VC2Form_tar_pos_sensor_ck) VC2Form_tar_pos_sensor_ck->Timer_chk->Enabled = true;
  return 1;
}
uint8_t SingleTurnCheck(void*, double value, uint16_t, double, double) { return BitSumCheck(value, 210); }
uint8_t MultiTurnCheck(void*, double value, uint16_t, double, double) { return BitSumCheck(value, 208); }

}  // namespace

bool PosSensorCalPolesOnly() { return (_VxCm.RunFlags & kPolesOnlyBit) != 0; }
void SetPosSensorCalPolesOnly(bool on) {
  // Only bit 7 changes; the other seven bits of RunFlags are kept. The operators work on int, so
  // the cast brings the result back to one byte.
  _VxCm.RunFlags = static_cast<uint8_t>(on ? (_VxCm.RunFlags | kPolesOnlyBit) : (_VxCm.RunFlags & ~kPolesOnlyBit));
}

int PosSensorModeFor(uint16_t type) {
  switch (type) {
    case 0:
    case 1:
    case 10: return -1;
    case 3:
    case 11:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 12:
    case 13: return 0;
    // Types not listed above, such as 2, 4 or anything over 13, end up as poles only.
    default: return 1;
  }
}

// ---------------------------------------------------------------- settings dialog
TVC2Form_tar_pos_sensor_ck::TVC2Form_tar_pos_sensor_ck(TComponent* AOwner)
    : TPosSensorCkForm(AOwner, L"VC2Form_tar_pos_sensor_ck") {
  HookPosSensorCk(this);
}

void TVC2Form_tar_pos_sensor_ck::FormCreate(TObject*) {
  EditCurrent = std::make_unique<MemoUpDwx<uint16_t>>(FlowPanel_corr_nom, CalibField<uint16_t>(222), 0, 70, 0,
                                                       &DrvSendVar);
  EditPulses = std::make_unique<MemoUpDwx<uint32_t>>(FlowPanel_encoder_imp, CalibField<uint32_t>(204), 0, 16777216.0, 16.0,
                                                      0, 90, 0, &DrvSendVar, &ResolutionCheck);
  EditSingleTurn = std::make_unique<MemoUpDwx<uint16_t>>(FlowPanel_encoder_bit_single_turn, CalibField<uint16_t>(208), 0,
                                                          40.0, 4.0, 0, 70, 0, &DrvSendVar, &SingleTurnCheck);
  EditMultiTurn = std::make_unique<MemoUpDwx<uint16_t>>(FlowPanel_encoder_bit_multi_turn, CalibField<uint16_t>(210), 0,
                                                         31.0, 0.0, 0, 70, 0, &DrvSendVar, &MultiTurnCheck);
  // The monitor timer later reads these same two fields again and passes them to
  // PosSensorMotorChanged.
  LastCurrent = CalibImageU16(222);
  LastPulses = CalibImageU32(204);
}

UnicodeString TVC2Form_tar_pos_sensor_ck::SingleTurnCaption() const { return Tx(kTxtSingleTurn[Linear()]); }
UnicodeString TVC2Form_tar_pos_sensor_ck::MultiTurnCaption() const { return Tx(kVc2SensorTxtMulti[Linear()]); }

void TVC2Form_tar_pos_sensor_ck::SetLanguageTexts() {
  SetPosSensorCkTexts(this, kTexts, Linear() != 0);
  // Passes on the button's present enabled state instead of a fixed one, so changing the language
  // does not undo a current confirmation already given.
  ProcWaitingButton(BitBtn_continua, BitBtn_continua->Enabled(), BitBtn_conferma_corrente->Caption());
}

// Adapts the dialog to the feedback type in image word 242. The poles-only flag is set before the
// mode box is filled, because the box takes its index from the flag.
void TVC2Form_tar_pos_sensor_ck::FormShow(TObject*) {
  CentreDialogButtons();
  SetLanguageTexts();
  // The check callback refreshes this panel when the pulses are edited; the first value has to be
  // set here.
  Panel_encoder_risoluzione_giro_dat_increment->Caption = CalibDec(4 * static_cast<int64_t>(CalibImageU32(204)));
  // Leaves the same gap below the mode box as above it: top 8 and height 21 give a panel 37 high.
  Panel_modo->Height = 2 * ComboBox_modo_tar->Top() + ComboBox_modo_tar->Height();
  const uint16_t type = CalibImageU16(242);
  const int imposed = PosSensorModeFor(type);
  const bool ssi = type == 3 || type == 11;
  // The SSI encoders and the types that allow only the poles show the
  // imposed mode greyed; the others without a choice just disable it.
  const bool grey = ssi || imposed == 1;
  ComboBox_modo_tar->Enabled = imposed == -1;
  ComboBox_modo_tar->Font->Color = grey ? TColor(0x808080) : clWindowText;
  Panel_modo->Font->Color = grey ? TColor(0x808080) : clWindowText;
  // Overwrites the flag on each show. When the user has the choice (-1) the bit is cleared as
  // well, so the box starts at poles plus offset and an earlier choice is not carried over.
  SetPosSensorCalPolesOnly(imposed == 1);
  if (ssi) {
    PageControl_feedback_type->ActivePage = TabSheet_mot_feedback_encoder_serial_ssi;
    EditSingleTurn->ShowValue();
    EditMultiTurn->ShowValue();
  } else if (imposed == 0) {
    // Resolver and serial absolute encoders: nothing to set here.
    const int h = PageControl_feedback_type->Height();
    PageControl_feedback_type->Visible = false;
    GroupBox_impostazioni->Height = GroupBox_impostazioni->Height() - h;
    Panel_conferma->Top = Panel_conferma->Top() - h;
    GroupBox_attenzione->Top = GroupBox_attenzione->Top() - h;
    Panel_button2->Top = Panel_button2->Top() - h;
    ClientHeight = ClientHeight() - h;
  } else {
    PageControl_feedback_type->ActivePage = TabSheet_mot_feedback_encoder_increment;
    EditPulses->ShowValue();
  }
  ComboBox_modo_tar->ItemIndex = PosSensorCalPolesOnly() ? 1 : 0;
  EditCurrent->ShowValue();
  EditPulses->ShowValue();
}

void TVC2Form_tar_pos_sensor_ck::ComboBox_modo_tarChange(TObject*) {
  SetPosSensorCalPolesOnly(ComboBox_modo_tar->ItemIndex() == 1);
}

void TVC2Form_tar_pos_sensor_ck::BitBtn_conferma_correnteClick(TObject*) {
  PosSensorCurrentWarning();
  // Continue is enabled after the current warning has been given, which ties going on to the
  // confirmation click.
  ProcWaitingButton(BitBtn_continua, true, L"");
}

void TVC2Form_tar_pos_sensor_ck::Timer_monitor_serialeTimer(TObject*) {
  const uint16_t current = CalibImageU16(222);
  const uint32_t pulses = CalibImageU32(204);
  if (!PosSensorMotorChanged(current, pulses)) return;
  // The hook is a function pointer that may be unset, so it is tested before the call.
  if (g_Vc2PageRefresh.MotorePageLoad) g_Vc2PageRefresh.MotorePageLoad(0);
}


// ---------------------------------------------------------------- calibration window
TVC2Form_tar_pos_sensor::TVC2Form_tar_pos_sensor(TComponent* AOwner)
    : TVC2CalibForm(AOwner, kPosSensorRow, L"VC2Form_tar_pos_sensor", false) {
  ClientWidth = 420;
  ClientHeight = 470;
  BitBtn_close->Enabled = false;
  BuildPosSensorRunBody(this, Panel_body);
  // Second name for the progress bar that BuildPosSensorRunBody has just made, not a second
  // control; the body must therefore be built first. The status panel below is handled the same
  // way.
  ProgressBar_tar_resolv = ProgressBar_tar_sensor;
  ProgressBar_tar_resolv->Name = L"ProgressBar_tar_resolv";
  PanelTar_Pos_SensorStb = Panel_status;
  PanelTar_Pos_SensorStb->Name = L"PanelTar_Pos_SensorStb";

  BitBtn_start->OnClick = Bind(this, &TVC2Form_tar_pos_sensor::BitBtn_startClick);
  BitBtn_stop->OnClick = Bind(this, &TVC2Form_tar_pos_sensor::BitBtn_stopClick);
  Timer_monitor_seriale->OnTimer = Bind(this, &TVC2Form_tar_pos_sensor::Timer_monitor_serialeTimer);
  CalibHookForm(this);
}

void TVC2Form_tar_pos_sensor::FormCreate(TObject*) { CreateRun(); }

void TVC2Form_tar_pos_sensor::SetLanguageTexts() {
  Caption = Tx(kCalibTxtPosSensorTuning);
  GroupBox_taratura_pos_sensor->Caption = Tx(kCalibTxtPosSensorTuning);
  Panel_str_position->Caption = Tx(kCalibTxtPosition);
  Panel_str_coppie->Caption = Tx(kCalibTxtPoles);
  BitBtn_close->Caption = Tx(kCalibTxtClose);
}

void TVC2Form_tar_pos_sensor::FormShow(TObject*) {
  ShowCommon(false);
  SetLanguageTexts();
  DashPosSensorPanels();
  Run.S.LinkSeen = 1;
  DrawDial(0, DIAL_NEEDLE);
}

void TVC2Form_tar_pos_sensor::BitBtn_startClick(TObject*) {
  if (ProcAlarmWord() != 0) return;
  // The old block is reset and its arrival mark cleared before the procedure starts; a step 6 left
  // from an earlier run would otherwise count as the end of this one.
  ResetPosSensorBlock();
  Run.S.LastProcCode = 0;
  // With 0 here the first nonzero count differs from the last one, so a motor with the same pole
  // count as in the previous run is still displayed.
  LastPolePairs = 0;
  const uint32_t now = GetTickCount();
  Blink.LastTick = now;
  Run.S.LastProgressTick = now;
  ClearBlockArrived();
  DashPosSensorPanels();
  // The mode is not stored with the run. The timer reads the flag again when a block arrives, so
  // changing it during a run would change which results are shown and stored.
  const bool polesOnly = PosSensorCalPolesOnly();
  CalibMessage(RichEdit_taratura, clGreen, false, clWindow, 15,
               {PosSensorRunText(polesOnly, L"....")});
  // PROC_STOP has two uses: with value 1 it starts the poles and offset procedure, with value 0 it
  // stops, as in the stop and close handlers.
  DrvSetProc(polesOnly ? PROC_POS_SENSOR_POLES : PROC_STOP, 1);
  Run.S.Running = 1;
}

void TVC2Form_tar_pos_sensor::BitBtn_stopClick(TObject*) {
  // With an alarm present the button does nothing; the timer's own alarm test ends the run when a
  // block arrives.
  if (ProcAlarmWord() != 0) return;
  DrvSetProc(PROC_STOP, 0);
  Run.S.Running = 0;
  BitBtn_stop->Enabled = false;
  BitBtn_close->Enabled = true;
  CalibMessage(RichEdit_taratura, clRed, false, clInfoBk, 12, {ProcAbortText(), Tx(kPosSensorTxtRestart)});
}

// One tick of the run. Without a link the tick ends early and LinkSeen is not set. Otherwise an
// idle window gets its Close button back, and a running one requests a block and handles at most
// one arrival.
void TVC2Form_tar_pos_sensor::Timer_monitor_serialeTimer(TObject*) {
  if (!VC2Form_tar_pos_sensor) return;
  if (!Run.LinkWatch()) return;
  Run.TickButtons();
  if (!Run.S.Running) {
    if (!BitBtn_close->Enabled()) BitBtn_close->Enabled = true;
  } else {
    Run.RequestBlock();
    if (Run.TakeArrival()) {
      const PosSensorBlock b = TakePosSensorBlock();
      const bool polesOnly = PosSensorCalPolesOnly();
      if (b.Step < 6) {
        Run.AdvanceProgress();
      } else {
        Run.S.Running = 0;
        BitBtn_start->Enabled = true;
        BitBtn_close->Enabled = true;
        const uint16_t d = AngleHundredths(b.Angle);
        // In poles-only mode the offset panels and image word 214 keep their contents; the pole
        // pairs are stored in both modes.
        if (!polesOnly) {
          Panel_posizione->Caption = AngleDegreesText(b.Angle);
          Panel_offset_pos_sensor_grad->Caption = AngleDegreesText(b.Angle);
          Panel_offset_pos_sensor->Caption = CalibDec(b.Angle);
        }
        {
          // The inner braces release the lock before the refresh hooks run. std::mutex is not
          // recursive, so a hook that took ImageLock while it was still held here would deadlock.
          std::lock_guard<std::mutex> lk(_VC2.ImageLock);
          // Stored as a 16-bit little-endian word: 4 pole pairs become the bytes 04 00 at 212 and
          // 213.
          byteorder::PutLe16(_VC2.DriveImage[0] + 212, b.PolePairs);
          if (!polesOnly) byteorder::PutLe16(_VC2.DriveImage[0] + 214, d);
        }
        DrawDial(AngleRadians(b.Angle), DIAL_NEEDLE);
        ProgressBar_tar_resolv->Position = ProgressBar_tar_resolv->Max();
        CalibMessage(RichEdit_taratura, clGreen, false, clWindow, 16,
                     {PosSensorRunText(polesOnly, L" Ok!")});
        if (g_Vc2PageRefresh.MotorePageLoad) g_Vc2PageRefresh.MotorePageLoad(0);
        if (g_Vc2PageRefresh.MotFeedbackPageLoad) g_Vc2PageRefresh.MotFeedbackPageLoad(0);
      }
      // Steps 0 to 3 follow the rotor live: the blink state picks the dial parts up to step 1, and
      // needle plus sector are drawn at 2 and 3. Steps 4 and 5 leave the dial and the angle as
      // they were.
      if (b.Step <= 3) {
        DrawDial(AngleRadians(b.Angle), b.Step >= 2 ? DIAL_NEEDLE | DIAL_SECTOR : Blink.Flags(b.Angle));
        Panel_posizione->Caption = AngleDegreesText(b.Angle);
      }
      if ((b.Step == 2 || b.Step == 3) && b.PolePairs != LastPolePairs) {
        LastPolePairs = b.PolePairs;
        // The block counts pole pairs and the panel shows poles, so 4 pairs read as 8.
        Panel_poli_motore->Caption = CalibDec(2 * b.PolePairs) + L"  ";
      }
      const bool alarm = ProcAlarmWord() != 0;
      // The code is judged when it changes or an alarm is present. Start sets the last code to 0,
      // so blocks still carrying 0 before the drive enters the procedure do not abort the run.
      if (b.ProcCode != Run.S.LastProcCode || alarm) {
        Run.S.LastProcCode = b.ProcCode;
        // Another procedure code means the drive has left the calibration. That aborts at step 4,
        // for example, but is accepted at step 6, where the run is complete. An alarm aborts at
        // any step.
        if (alarm || (b.ProcCode != PROC_CODE_POS_SENSOR && b.Step != 6)) {
          // Close is not touched here; the next tick finds the run stopped and enables it.
          Run.S.Running = 0;
          ProcMessageAbort(RichEdit_taratura);
        }
      }
    }
  }
  Run.S.LinkSeen = 1;
}

void TVC2Form_tar_pos_sensor::FormClose(TObject*, TCloseAction&) {
  // Stops the drive if the window is closed in mid-run. After a completed or stopped run Running
  // is already 0 and no command is sent.
  if (ProcLinkReady() && Run.S.Running) {
    DrvSetProc(PROC_STOP, 0);
    Run.S.Running = 0;
  }
  DeleteStatusBar();
}

// ---------------------------------------------------------------- opener
void Vc2OpenPositionSensorTuning() {
  // ProcAlarmWord is passed as a function, not as a value, so the alarm can be read after the
  // dialog closes and not just before it opens.
  CalibShowAfterCheck(VC2Form_tar_pos_sensor_ck, VC2Form_tar_pos_sensor, &ProcAlarmWord);
}

/*
 * Calibrates the sine and cosine channels of an encoder from one window, leaving most of the run
 * handling to the shared Run object. Start clears the old block and begins the run; the timer then
 * requests blocks and takes them as they arrive. States below 3 advance the progress bar, while 3
 * or more completes the run, fills the four value panels and copies the raw block bytes into image
 * 0 under ImageLock. The feedback page is refreshed last, once the image holds the new data.
 */
#include "vc2/commissioning/Vc2CalibSinCos.h"

#include <cstring>
#include <mutex>

#include "commissioning/ControlPlace.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Tick.h"
#include "vc2/main/Vc2Commissioning.h"

TVC2Form_tar_sin_cos* VC2Form_tar_sin_cos = nullptr;

namespace {

const LangText4 kTxtCaption = {{L"Taratura Encoder Sin-Cos", L"Calibration Encoder Sin-Cos",
                                L"Étalonnage codeur Sin-Cos", L"正余弦编码器校准"}};
const LangText4 kTxtSinOffset = {{L"Offset canale Sin (ADC)", L"Sin channel offset (ADC)",
                                  L"Offset canal Sin (ADC)", L"Sin通道偏移 (ADC)"}};
const LangText4 kTxtCosOffset = {{L"Offset canale Cos (ADC)", L"Cos channel offset (ADC)",
                                  L"Offset canal Cos (ADC)", L"Cos通道偏移 (ADC)"}};
const LangText4 kTxtSinGain = {{L"Guadagno canale Sin", L"Sin channel gain", L"Gain canal Sin", L"Sin通道增益"}};
const LangText4 kTxtCosGain = {{L"Guadagno canale Cos", L"Cos channel gain", L"Gain canal Cos", L"Cos通道增益"}};
const LangText4 kTxtAcquisition = {{L"Canali Sin-Cos acquisizione dati", L"Sin-Cos channels data acquisition",
                                    L"Acquisition des données des canaux Sin-Cos", L"正余弦通道数据采集"}};
const LangText4 kTxtDone = {{L"Canali Sin-Cos compensati", L"Compensated Sin-Cos channels",
                             L"Canaux Sin-Cos compensés", L"正余弦通道已补偿"}};

}  // namespace

bool SinCosFeedback(uint16_t type, uint8_t flags) {
  switch (type) {
    case 8:
    case 9:
    case 11:
    case 13: return true;
    case 10: return (flags & 0x80) != 0;
    default: return false;
  }
}

TVC2Form_tar_sin_cos::TVC2Form_tar_sin_cos(TComponent* AOwner)
    : TVC2CalibForm(AOwner, kSinCosRow, L"VC2Form_tar_sin_cos", false) {
  ClientWidth = 420;
  ClientHeight = 330;
  // The group box is the parent of the value rows, so it has to exist before CalibValueRows, which
  // fills the panel members through the addresses passed to it.
  GroupBox_taratura_pos_sensor = AlignControl<TGroupBox>(this, Panel_body, L"GroupBox_taratura_pos_sensor", alClient);
  CalibValueRows(this, GroupBox_taratura_pos_sensor, {10, 220, 236, 120, 20, 28, 24, true},
                 {{&Panel_SinOffset_str, L"Panel_SinOffset_str", &Panel_SinOffset, L"Panel_SinOffset"},
                  {&Panel_CosOffset_str, L"Panel_CosOffset_str", &Panel_CosOffset, L"Panel_CosOffset"},
                  {&Panel_SinKgain_str, L"Panel_SinKgain_str", &Panel_SinKgain, L"Panel_SinKgain"},
                  {&Panel_CosKgain_str, L"Panel_CosKgain_str", &Panel_CosKgain, L"Panel_CosKgain"}});
  PanelTar_Pos_SensorStb = Panel_status;
  PanelTar_Pos_SensorStb->Name = L"PanelTar_Pos_SensorStb";
  // Another name for the base window's timer, not a second one; renaming or rebinding it affects
  // both members.
  Timer_monitor_com = Timer_monitor_seriale;
  Timer_monitor_com->Name = L"Timer_monitor_com";

  BitBtn_start->OnClick = Bind(this, &TVC2Form_tar_sin_cos::BitBtn_startClick);
  BitBtn_stop->OnClick = Bind(this, &TVC2Form_tar_sin_cos::BitBtn_stopClick);
  Timer_monitor_com->OnTimer = Bind(this, &TVC2Form_tar_sin_cos::Timer_monitor_comTimer);
  OnShow = Bind(this, &TVC2Form_tar_sin_cos::FormShow);
  OnClose = Bind(this, &TVC2Form_tar_sin_cos::FormClose);
  OnCreate = Bind(this, &TVC2Form_tar_sin_cos::FormCreate);
  // Fires OnCreate, and with it FormCreate and CreateRun, so it must come after the handler is
  // bound.
  DoCreate();
}

void TVC2Form_tar_sin_cos::FormCreate(TObject*) { CreateRun(); }

void TVC2Form_tar_sin_cos::FormShow(TObject*) {
  ShowCommon(false);
  Caption = Tx(kTxtCaption);
  GroupBox_taratura_pos_sensor->Caption = Tx(kCalibTxtPosSensorTuning);
  Panel_SinOffset_str->Caption = Tx(kTxtSinOffset);
  Panel_CosOffset_str->Caption = Tx(kTxtCosOffset);
  Panel_SinKgain_str->Caption = Tx(kTxtSinGain);
  Panel_CosKgain_str->Caption = Tx(kTxtCosGain);
  for (TPanel* p : {Panel_SinOffset, Panel_CosOffset, Panel_SinKgain, Panel_CosKgain}) p->Caption = L"---";
}

void TVC2Form_tar_sin_cos::BitBtn_startClick(TObject*) {
  if (ProcAlarmWord() != 0) return;
  // Reset before the run begins, so that a state of 3 or more left from an earlier calibration is
  // not taken as the result of this one.
  ResetSinCosBlock();
  Run.Begin({Tx(kTxtAcquisition)}, 14);
}

void TVC2Form_tar_sin_cos::BitBtn_stopClick(TObject*) {
  // The stop message appears only when StopPressed reports that the press was accepted.
  if (Run.StopPressed()) ProcMessageStop(RichEdit_taratura, 14);
}

void TVC2Form_tar_sin_cos::Timer_monitor_comTimer(TObject*) {
  if (!VC2Form_tar_sin_cos) return;
  if (!Run.LinkWatch()) return;
  Run.TickButtons();
  // The feedback type is read from the image on each tick, so a change of type during a run takes
  // effect at once.
  if (Run.S.Running && SinCosFeedback(CalibImageU16(242), CalibStatusFlags())) {
    Run.RequestBlock();
    if (Run.TakeArrival()) {
      const SinCosBlock b = TakeSinCosBlock();
      if (b.State < 3) {
        Run.AdvanceProgress();
      } else {
        Run.Complete(Tx(kTxtDone));
        Panel_SinOffset->Caption = CalibDec(b.SinOffset);
        Panel_CosOffset->Caption = CalibDec(b.CosOffset);
        Panel_SinKgain->Caption = ProcFixed(b.SinGain);
        Panel_CosKgain->Caption = ProcFixed(b.CosGain);
        {
          std::lock_guard<std::mutex> lk(_VC2.ImageLock);
          // Copies the bytes as received instead of encoding the displayed values again, so no
          // rounding gets into the image. The lock ends with the inner block, before the refresh
          // hook is called.
          std::memcpy(_VC2.DriveImage[0] + kSinCosImageOffset, b.Raw, sizeof b.Raw);
        }
        if (g_Vc2PageRefresh.MotFeedbackPageLoad) g_Vc2PageRefresh.MotFeedbackPageLoad(0);
      }
    }
  } else {
    // Reached when idle, but also during a run whose feedback type does not qualify; the user can
    // then still close the window.
    BitBtn_close->Enabled = true;
  }
  Run.S.LinkSeen = 1;
}

void TVC2Form_tar_sin_cos::FormClose(TObject*, TCloseAction&) { CloseCommon(); }

void Vc2OpenSinCosCalibration() { CalibShowModal(VC2Form_tar_sin_cos); }

/*
 * Supplies what the shared sensor check dialog needs to work on the VC2 drive: wording in four
 * languages, access to image 0 and its lock, a block of numeric settings, the send function, the
 * motor page refresh, the alarm test and the choice of sheet by sensor type. All of it is gathered
 * in one SensorCheckLine, built at the first call of Vc2SensorCheckLine and handed to
 * TSensorCheckForm by the constructor. The form class adds no behaviour of its own, so the
 * differences from other lines lie in this data.
 */
#include "vc2/commissioning/Vc2formx_azzera_sensor_ck.h"

#include <mutex>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "links/msg/MessageRequests.h"
#include "vc2/commissioning/Vc2ProcWindow.h"
#include "vc2/main/Vc2Commissioning.h"

TVC2Form_Azzera_Sensor_Ck* VC2Form_Azzera_Sensor_Ck = nullptr;

// The extern declarations in the header give this and the next four constants external linkage.
// Without them a const at namespace scope would be private to this source and the other dialog
// could not link to it.
const LangText4 kVc2SensorTxtConfirm = {
    {L"Conferma corrente", L"Confirm current", L"Confirmer le courant", L"确认电流"}};
const LangText4 kVc2SensorTxtRated = {
    {L"Corrente nominale motore", L"Motor rated current", L"Courant nominal moteur", L"电机额定电流"}};
const LangText4 kVc2SensorTxtPulses[2] = {
    {{L"Impulsi/giro", L"Pulses/rev", L"Impulsions/tour", L"脉冲/转"}},
    {{L"Impulsi/passo polare", L"Pulses/pole pitch", L"Impulsions/pas polaire", L"脉冲/极距"}}};
const LangText4 kVc2SensorTxtResolution[2] = {
    {{L"Risoluzione/giro", L"Resolution/rev", L"Résolution/tour", L"分辨率/转"}},
    {{L"Risoluzione/passo polare", L"Resolution/pole pitch", L"Résolution/pas polaire", L"分辨率/极距"}}};
const LangText4 kVc2SensorTxtMulti[2] = {
    {{L"Bit multi giro", L"Multi-turn bits", L"Bits multitour", L"多圈位数"}},
    {{L"Bit multi passo polare", L"Multi pole-pitch bits", L"Bits multi pas polaire", L"多极距位数"}}};

namespace {

const LangText4 kTxtCaption = {{L"Impostazioni Taratura", L"Tuning settings", L"Réglages de l'étalonnage", L"校准设置"}};
const LangText4 kTxtSettings = {{L"Impostazioni", L"Settings", L"Réglages", L"设置"}};
const LangText4 kTxtConfirmPoles = {{L"Conferma corrente - Poli Motore", L"Confirm current - Motor poles",
                                     L"Confirmer courant - Pôles moteur", L"确认电流 - 电机极数"}};
const LangText4 kTxtFree2 = {{L"prima di iniziare la Taratura!", L"before starting the tuning!",
                              L"avant de commencer l'étalonnage !", L"然后才能开始校准！"}};
// Rotary wording, then the linear one (motor type 1).
const LangText4 kTxtSingle[2] = {
    {{L"Bit singolo giro", L"Single-turn bits", L"Bits monotour", L"单圈位数"}},
    {{L"Bit singolo passo polare", L"Single pole-pitch bits", L"Bits pas polaire unique", L"单极距位数"}}};

uint8_t* Vc2Image0() { return _VC2.DriveImage[0]; }
// Returned by reference, so the dialog locks the same mutex that the calibration windows hold
// while they write the image.
std::mutex& Vc2Lock() { return _VC2.ImageLock; }
void Vc2MotorPageRefresh() {
  // The hook is an optional callback: with none set the refresh is skipped, since an empty one
  // must not be called.
  if (g_Vc2PageRefresh.MotorePageLoad) g_Vc2PageRefresh.MotorePageLoad(0);
}
// Maps the sensor type code to the sheet the dialog shows. Type 11 gives Serial, for example,
// while an unlisted code such as 14 ends in Nothing, so a new sensor type needs its own case here.
SensorSheet Vc2SheetOf(uint16_t type) {
  switch (type) {
    case 2: return SensorSheet::HallsOnly;
    case 0:
    case 1:
    case 10: return SensorSheet::Incremental;
    case 3:
    case 11: return SensorSheet::Serial;
    // Sensorless has no sensor data to check: as for the resolver.
    case 4:
    case 5: return SensorSheet::NoSensor;
    // The second BiSS kind is a serial absolute encoder like the others.
    case 6:
    case 7:
    case 8:
    case 9:
    case 12:
    case 13: return SensorSheet::BiSS;
    default: return SensorSheet::Nothing;
  }
}

// The entries are matched by position, and each pair goes in as rotary, then linear. Swapping two
// texts would still compile and show the wrong label.
const SensorCheckTexts kVc2Texts{kTxtCaption,
                                 kTxtSettings,
                                 kTxtConfirmPoles,
                                 kVc2SensorTxtConfirm,
                                 kTxtFree2,
                                 kVc2SensorTxtRated,
                                 {kVc2SensorTxtPulses[0], kVc2SensorTxtPulses[1]},
                                 {kVc2SensorTxtResolution[0], kVc2SensorTxtResolution[1]},
                                 {kTxtSingle[0], kTxtSingle[1]},
                                 {kVc2SensorTxtMulti[0], kVc2SensorTxtMulti[1]}};

}  // namespace

const SensorCheckLine& Vc2SensorCheckLine() {
  // A function-local static is built once, at the first call, and lives until the program ends, so
  // the returned reference stays valid for every form. The initialisers are positional and many
  // neighbours are plain numbers: a swapped pair would give no compiler error.
  static const SensorCheckLine line{L"VC2Form_Azzera_Sensor_Ck",
                                    &Vc2Image0,
                                    &Vc2Lock,
                                    204,
                                    208,
                                    210,
                                    212,
                                    218,
                                    222,
                                    242,
                                    40,
                                    16.0,
                                    40.0,
                                    &DrvSendVar,
                                    &Vc2MotorPageRefresh,
                                    &ProcAlarmWord,
                                    &Vc2SheetOf,
                                    kVc2Texts};
  return line;
}

TVC2Form_Azzera_Sensor_Ck::TVC2Form_Azzera_Sensor_Ck(TComponent* AOwner)
    : TSensorCheckForm(AOwner, Vc2SensorCheckLine()) {}

bool Vc2SensorCheckPassed() { return SensorCheckPassed(VC2Form_Azzera_Sensor_Ck); }

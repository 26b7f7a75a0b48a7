/*
 * Supplies the data and callbacks that make the shared settings dialog work on the VC1 drive, and
 * runs it. A SensorCheckLine record gathers the wording, the access to drive image 0 and its lock,
 * the field offsets and the send function. The form's constructor takes that record from
 * Vc1SensorCheckLine. Both openers at the end run the form through SensorCheckPassed on the same
 * window pointer, so they show the same dialog and differ in what becomes of the result.
 */
#include "vc1/tools/Vc1formx_azzera_enc_ck.h"

#include <mutex>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Vc1Records.h"
#include "links/serial/sercom.h"
#include "vc1/pages/VC1Frm_motore.h"
#include "vc1/pages/Vc1PageParts.h"

#include "pages/TreeCaptionTexts.h"

TVC1Form_Azzera_Enc_Ck* VC1Form_Azzera_Enc_Ck = nullptr;

const LangText4 kVc1SensorTxtRated = {
    {L"Corrente nominale motore", L"Motor nominal current", L"Courant nominal moteur", L"电机额定电流"}};
const CalibTurnText kVc1SensorTxtPulses = {kMotFbPulsesRev, kVc1FeedbackPitch.pulses};
const CalibTurnText kVc1SensorTxtResolution = {kMotFbResolutionRev, kVc1FeedbackPitch.resolution};
const CalibTurnText kVc1SensorTxtMulti = {kMotFbBitMultiTurn, kVc1FeedbackPitch.multiTurn};

namespace {

const LangText4 kCaption = {
    {L"Impostazioni Taratura", L"calibration settings", L"Réglages de l'étalonnage", L"校准设置"}};
const LangText4 kSettings = treetext::kSetting;
const LangText4 kConfirmPoles = {{L"Conferma corrente - Poli Motore", L"Current confirm. - Motor Poles",
                                  L"Confirm. courant - Pôles moteur", L"确认电流 - 电机极数"}};
const LangText4 kConfirm = {
    {L"Conferma corrente", L"Current confirmation", L"Confirmation du courant", L"确认电流"}};
const LangText4 kFree2 = {{L"prima di iniziare la Taratura!", L"berore start Tuning!",
                           L"avant de commencer l'étalonnage !", L"然后才能开始校准！"}};

// Built from the constants above, so it has to stay below them: objects of one source file are
// initialised in the order of their definitions.
const SensorCheckTexts kTexts{kCaption,
                              kSettings,
                              kConfirmPoles,
                              kConfirm,
                              kFree2,
                              kVc1SensorTxtRated,
                              kVc1SensorTxtPulses,
                              kVc1SensorTxtResolution,
                              {kMotFbBitSingleTurn, kVc1FeedbackPitch.singleTurn},
                              kVc1SensorTxtMulti};

uint8_t* Image0() { return _VC1.DriveImage[0]; }
std::mutex& Lock() { return _VC1.ImageLock; }
void MotorPageRefresh() { Vc1MotorePageShowValues(0); }
// Copies the word under the image lock, because the link thread writes the status under that lock
// while the dialog runs.
uint32_t AlarmWord() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  return _VC1.Status.AlarmWord;
}
// The VC1 drive knows encoders (0, 1), Hall sensors only (2) and SSI (3).
SensorSheet SheetOf(uint16_t type) {
  // A type outside 0..3, such as 4, gives Nothing instead of borrowing another sensor's sheet.
  switch (type) {
    case 0:
    case 1: return SensorSheet::Incremental;
    case 2: return SensorSheet::HallsOnly;
    case 3: return SensorSheet::Serial;
    default: return SensorSheet::Nothing;
  }
}

}  // namespace

const SensorCheckLine& Vc1SensorCheckLine() {
  // Built on the first call and kept until the program ends, so the form may hold the reference it
  // gets. The members are filled by position: two offsets swapped here still compile, but the
  // dialog would then work on the wrong fields.
  static const SensorCheckLine line{L"VC1Form_Azzera_Enc_Ck",
                                    &Image0,
                                    &Lock,
                                    152,  // pulses (u32)
                                    164,  // single-turn bits
                                    166,  // multi-turn bits
                                    150,  // pole pairs
                                    132,  // motor type
                                    136,  // nominal current
                                    162,  // feedback type
                                    25,
                                    100.0,
                                    31.0,
                                    &Vc1SendVar,
                                    &MotorPageRefresh,
                                    &AlarmWord,
                                    &SheetOf,
                                    kTexts};
  return line;
}

bool Vc1SensorCheckPassed() { return SensorCheckPassed(VC1Form_Azzera_Enc_Ck); }

void Vc1ShowEncoderZeroCheck() { SensorCheckPassed(VC1Form_Azzera_Enc_Ck); }

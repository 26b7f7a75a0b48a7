/*
 * Settings dialog shown before the position-sensor calibration: it edits rated current and encoder
 * data directly in the live drive image and chooses between measuring poles and offset or poles
 * alone. The editors are bound to image fields and send through Vc1SendVar, while their check
 * functions update the resolution text or refuse a value. The choice is kept as one bit of the
 * global remote flags, which the calibration window reads when it starts and when it finishes.
 * Showing the dialog sets that bit anew from the feedback type, and a timer passes changes of
 * current and pulses on to the motor page.
 */
#include "vc1/tools/Vc1tar_pos_sensor_ck.h"

#include <cstring>
#include <mutex>

#include "commissioning/CalibParts.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "links/serial/sercom.h"
#include "vc1/model/Vc1Image.h"
#include "vc1/pages/VC1Frm_motore.h"
#include "vc1/pages/Vc1PageParts.h"
#include "vc1/tools/Vc1formx_azzera_enc_ck.h"

TVC1Form_tar_pos_sensor_ck* VC1Form_tar_pos_sensor_ck = nullptr;

namespace {

constexpr uint32_t kCurrentOffset = 136;
constexpr uint32_t kPulsesOffset = 152;
constexpr uint32_t kSingleTurnOffset = 164;
constexpr uint32_t kMultiTurnOffset = 166;
// Shares its byte with other flags, among them the image-changed mark set after a calibration, so
// it must be set and cleared by mask.
constexpr uint8_t kPolesOnlyBit = 0x40;

const LangText4 kTxtSettings = {
    {L"Impostazioni Taratura", L"calibration settings", L"Paramètres d'étalonnage", L"校准设置"}};
const LangText4 kTxtSettingsGroup = {{L"Impostazioni", L"Setting", L"Paramètres", L"设置"}};
const LangText4 kTxtConfirmCurrent = {
    {L"Conferma corrente", L"Current confirmation", L"Confirmation du courant", L"电流确认"}};
const LangText4 kTxtBeforeTuning = {{L"prima di iniziare la Taratura!", L"berore start Tuning!",
                                     L"avant de commencer l'étalonnage !", L"然后再开始校准！"}};
// A linear motor's single-turn caption, in this dialog's own wording.
const LangText4 kTxtSinglePitch = {
    {L"Bit singolo passo polare", L"Bit single magnet pitch", L"Bits par pas polaire", L"单极距位数"}};
const CalibTurnText kTxtSingleTurn = {kMotFbBitSingleTurn, kTxtSinglePitch};

// Copies the value out under the image lock; memcpy also spares any demand on the alignment of the
// offset.
template <class T>
T Image0(uint32_t offset) {
  T v;
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  std::memcpy(&v, _VC1.DriveImage[0] + offset, sizeof v);
  return v;
}
// Gives the editors the address inside image 0 itself, not a copy. The type must match the width
// of the field: 32 bits for the pulses, 16 for the others bound here.
template <class T>
T* Field(uint32_t offset) {
  return reinterpret_cast<T*>(_VC1.DriveImage[0] + offset);
}

const PosSensorCkTexts kTexts = {&kTxtSettings,           &kTxtSettingsGroup, &kTxtConfirmCurrent,
                                 &kTxtBeforeTuning,       &kVc1SensorTxtRated, kVc1SensorTxtPulses,
                                 kVc1SensorTxtResolution, kTxtSingleTurn,      kVc1SensorTxtMulti};

unsigned Linear() { return Image0<uint16_t>(vc1off::MotorType) == 1 ? 1u : 0u; }

// Four counts per pulse: 1024 pulses show 4096. The product is made in 64 bits because a value
// read from the image may be too large to multiply by 4 in 32.
UnicodeString ResolutionText(uint32_t pulses) { return CalibDec(4 * static_cast<int64_t>(pulses)); }

// Checks of the editors (nonzero refuses).
uint8_t PulsesCheck(void*, double value, uint16_t, double, double) {
  if (VC1Form_tar_pos_sensor_ck)
    VC1Form_tar_pos_sensor_ck->Panel_encoder_risoluzione_giro_dat_increment->Caption =
        ResolutionText(static_cast<uint32_t>(value));
  return 0;
}
// Single-turn and multi-turn bits may total at most 31: 17 with 14 is accepted, 17 with 15 is
// refused. The value under edit comes as the argument and its partner from the image, so each
// caller must pass the offset of the other field. A refusal also enables Timer_chk.
uint8_t BitSumCheck(double value, uint32_t otherOffset) {
  if (value + Image0<uint16_t>(otherOffset) < 32) return 0;
  if (VC1Form_tar_pos_sensor_ck) VC1Form_tar_pos_sensor_ck->Timer_chk->Enabled = true;
  return 1;
}
uint8_t SingleTurnCheck(void*, double value, uint16_t, double, double) {
  return BitSumCheck(value, kMultiTurnOffset);
}
uint8_t MultiTurnCheck(void*, double value, uint16_t, double, double) {
  return BitSumCheck(value, kSingleTurnOffset);
}

}  // namespace

bool Vc1PosSensorPolesOnly() { return (_VC1.Vc1RemoteFlags & kPolesOnlyBit) != 0; }
// Changes bit 0x40 alone: flags 0x41 become 0x01 when switched off.
void Vc1SetPosSensorPolesOnly(bool on) {
  _VC1.Vc1RemoteFlags =
      static_cast<uint8_t>(on ? (_VC1.Vc1RemoteFlags | kPolesOnlyBit) : (_VC1.Vc1RemoteFlags & ~kPolesOnlyBit));
}

TVC1Form_tar_pos_sensor_ck::TVC1Form_tar_pos_sensor_ck(TComponent* AOwner)
    : TPosSensorCkForm(AOwner, L"VC1Form_tar_pos_sensor_ck") {
  HookPosSensorCk(this);
}

void TVC1Form_tar_pos_sensor_ck::FormCreate(TObject*) {
  EditCurrent = std::make_unique<MemoUpDwx<uint16_t>>(FlowPanel_corr_nom, Field<uint16_t>(kCurrentOffset), 0, 60000.0,
                                                       0.0, 2, 70, 0, &Vc1SendVar);
  EditPulses = std::make_unique<MemoUpDwx<uint32_t>>(FlowPanel_encoder_imp, Field<uint32_t>(kPulsesOffset), 0,
                                                      16777216.0, 100.0, 0, 90, 0, &Vc1SendVar, &PulsesCheck);
  // Each bit editor has 31 as its own limit, but the check on the sum is stricter: 31 beside a
  // partner of 1 is refused.
  EditSingleTurn = std::make_unique<MemoUpDwx<uint16_t>>(FlowPanel_encoder_bit_single_turn,
                                                          Field<uint16_t>(kSingleTurnOffset), 0, 31.0, 4.0, 0, 70, 0,
                                                          &Vc1SendVar, &SingleTurnCheck);
  EditMultiTurn = std::make_unique<MemoUpDwx<uint16_t>>(FlowPanel_encoder_bit_multi_turn,
                                                         Field<uint16_t>(kMultiTurnOffset), 0, 31.0, 0.0, 0, 70, 0,
                                                         &Vc1SendVar, &MultiTurnCheck);
  // The timer's change test starts from the values the image holds now.
  LastCurrent = Image0<uint16_t>(kCurrentOffset);
  LastPulses = Image0<uint32_t>(kPulsesOffset);
}

UnicodeString TVC1Form_tar_pos_sensor_ck::SingleTurnCaption() const { return kTxtSingleTurn.Of(Linear() != 0); }
UnicodeString TVC1Form_tar_pos_sensor_ck::MultiTurnCaption() const { return kVc1SensorTxtMulti.Of(Linear() != 0); }

void TVC1Form_tar_pos_sensor_ck::SetLanguageTexts() { SetPosSensorCkTexts(this, kTexts, Linear() != 0); }

// Each showing starts from the default of the feedback type; a choice made in an earlier showing
// is not kept.
void TVC1Form_tar_pos_sensor_ck::FormShow(TObject*) {
  CentreDialogButtons();
  SetLanguageTexts();
  Panel_encoder_risoluzione_giro_dat_increment->Caption = ResolutionText(Image0<uint32_t>(kPulsesOffset));
  const uint16_t type = Image0<uint16_t>(vc1off::FeedbackType);
  // Only an encoder with Halls and the serial encoder give an offset the
  // drive can measure; the other types calibrate the poles alone.
  const bool choice = type == 1 || type == 3;
  ComboBox_modo_tar->Enabled = choice;
  const TColor text = choice ? clWindowText : TColor(0x808080);
  Panel_modo->Font->Color = text;
  ComboBox_modo_tar->Font->Color = text;
  // The flag is set directly rather than left to the change handler, so it agrees with the item
  // selected below even when the box is disabled and the user cannot touch it.
  Vc1SetPosSensorPolesOnly(!choice);
  ComboBox_modo_tar->ItemIndex = choice ? 0 : 1;
  EditCurrent->ShowValue();
  EditPulses->ShowValue();
  // Types 0 and 1 show the pulse page, type 3 the bit page; for other types the active page stays
  // as it was.
  if (type == 0 || type == 1) {
    PageControl_feedback_type->ActivePage = TabSheet_mot_feedback_encoder_increment;
    EditPulses->ShowValue();
  } else if (type == 3) {
    PageControl_feedback_type->ActivePage = TabSheet_mot_feedback_encoder_serial_ssi;
    EditSingleTurn->ShowValue();
    EditMultiTurn->ShowValue();
  }
}

void TVC1Form_tar_pos_sensor_ck::ComboBox_modo_tarChange(TObject*) {
  // Item 1 is poles alone, the same index FormShow selects when there is no choice.
  Vc1SetPosSensorPolesOnly(ComboBox_modo_tar->ItemIndex() == 1);
}

void TVC1Form_tar_pos_sensor_ck::BitBtn_conferma_correnteClick(TObject*) {
  PosSensorCurrentWarning();
  // Continuing is enabled only after the current warning has been gone through.
  BitBtn_continua->Enabled = true;
}

// Compares the image itself, so a change counts whether it came from these editors or from
// elsewhere. The motor page is redrawn only when one of the two values differs.
void TVC1Form_tar_pos_sensor_ck::Timer_monitor_serialeTimer(TObject*) {
  const uint16_t current = Image0<uint16_t>(kCurrentOffset);
  const uint32_t pulses = Image0<uint32_t>(kPulsesOffset);
  if (!PosSensorMotorChanged(current, pulses)) return;
  Vc1MotorePageShowValues(0);
}


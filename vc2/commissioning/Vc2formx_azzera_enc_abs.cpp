/*
 * Fits the common phasing window to absolute encoders by adding a Preset button whose use is tied
 * to the run. The base class drives the cycle and calls back: OnDone enables the button,
 * OnBeforeDone disables it, and OnIdleTick keeps the result current. Start and Preset both refuse
 * while an alarm is present.
 */
#include "commissioning/CalibParts.h"
#include "vc2/commissioning/Vc2formx_azzera_enc_abs.h"

#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "links/msg/MessageRequests.h"
#include "vc2/commissioning/Vc2formx_azzera_sensor_ck.h"

TVC2Form_Azzera_Enc_ABS* VC2Form_Azzera_Enc_ABS = nullptr;

bool AbsEncoderHasPreset(uint16_t t) { return (t >= 6 && t <= 9) || t == 13; }

TVC2Form_Azzera_Enc_ABS::TVC2Form_Azzera_Enc_ABS(TComponent* AOwner)
    : TVC2PhasingForm(AOwner, AbsPhasingRow(), kAbsPhasingDoneState,
                      {L"VC2Form_Azzera_Enc_ABS", L"GroupBox_azzera_offset_encoder", L"Image_encoder_and_hall"}) {
  ClientHeight = 540;
  BitBtn_preset = AddToolButton(L"BitBtn_preset", L"Preset", 300, 90);
  BitBtn_preset->Enabled = false;
  StackRows({Panel14, Panel_offset_sensor, Panel_angolo_elettrico});
  BitBtn_start->OnClick = Bind(this, &TVC2Form_Azzera_Enc_ABS::BitBtn_startClick);
  BitBtn_preset->OnClick = Bind(this, &TVC2Form_Azzera_Enc_ABS::BitBtn_presetClick);
  OnShow = Bind(this, &TVC2Form_Azzera_Enc_ABS::FormShow);
  DoCreate();
}

bool TVC2Form_Azzera_Enc_ABS::Registered() const { return VC2Form_Azzera_Enc_ABS != nullptr; }

void TVC2Form_Azzera_Enc_ABS::SetLanguageTexts() { SetCommonTexts(Tx(kPhasingTxtGroup)); }

void TVC2Form_Azzera_Enc_ABS::FormShow(TObject*) {
  ShowCommon(false);
  SetLanguageTexts();
  uint16_t type;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(&type, _VC2.DriveImage[0] + 242, 2);
  }
  BitBtn_preset->Visible = AbsEncoderHasPreset(type);
  ResetShown();
  // The complement differs from the stored offset in every bit (0x1234 becomes 0xEDCB), so the
  // first result is not mistaken for one already on screen.
  ShownOffset = static_cast<uint16_t>(~TakePhasingBlock(BLOCK_ABS_PHASING).Offset);
  ShowResult();
  Run.DrawBar(0);
}

void TVC2Form_Azzera_Enc_ABS::BitBtn_startClick(TObject*) {
  if (ProcAlarmWord() != 0) return;
  // Clearing comes before the wait, so that a done state left by the previous run does not end the
  // new one.
  ClearPhasingState(BLOCK_ABS_PHASING);
  BeginWait(1);
  BitBtn_preset->Enabled = false;
}

// Sends the preset and returns the window to its idle state by hand, without starting a wait. The
// button disables itself, so another preset needs another completed run.
void TVC2Form_Azzera_Enc_ABS::BitBtn_presetClick(TObject*) {
  if (ProcAlarmWord() != 0) return;
  DrvSetProc(PROC_ABS_ENC_PRESET, 1);
  Run.S.Running = 0;
  BitBtn_stop->Enabled = false;
  BitBtn_close->Enabled = true;
  BitBtn_start->Enabled = true;
  BitBtn_preset->Enabled = false;
  ProgressBar_tar_sensor->Position = 0;
  ProcMessageStop(RichEdit_taratura);
}

void TVC2Form_Azzera_Enc_ABS::OnDone() { BitBtn_preset->Enabled = true; }

void TVC2Form_Azzera_Enc_ABS::OnBeforeDone() {
  // The test avoids setting the property again when the button is already off.
  if (BitBtn_preset->Enabled()) BitBtn_preset->Enabled = false;
}

void TVC2Form_Azzera_Enc_ABS::OnIdleTick() { ShowResult(); }

void TVC2Form_Azzera_Enc_ABS::ShowResult(const PhasingBlock& b) {
  if (VC2Form_Azzera_Enc_ABS) ShowStateResult(b, PhaseWheelKind::Absolute);
}

void Vc2OpenAbsEncoderPhasing() {
  if (!Vc2SensorCheckPassed()) return;
  CalibShowModal(VC2Form_Azzera_Enc_ABS);
}

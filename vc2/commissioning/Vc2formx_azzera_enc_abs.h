// Absolute-encoder phasing window: the encoder phasing window without the
// Hall part, for serial absolute sensors (mode 9, block 10, DriveProcCode
// 7, complete at state 2; Stop and closing a run send mode 9 value 0), and
// a Preset button (mode 14 value 1) for the sensor kinds that support it
// (feedback types 6, 7, 8, 9 and 13), usable only after a completed run.
#pragma once
#include "vc2/commissioning/Vc2PhasingForm.h"

class TVC2Form_Azzera_Enc_ABS : public TVC2PhasingForm {
 public:
  explicit TVC2Form_Azzera_Enc_ABS(TComponent* AOwner);

  TGroupBox*& GroupBox_azzera_offset_encoder = GroupBox_azzera;
  TImage*& Image_encoder_and_hall = Image_wheel;
  TBitBtn* BitBtn_preset;

  void FormShow(TObject* Sender);
  void BitBtn_startClick(TObject* Sender);
  void BitBtn_presetClick(TObject* Sender);
  void SetLanguageTexts();
  using TVC2PhasingForm::ShowResult;
  void ShowResult(const PhasingBlock& b) override;

 protected:
  bool Registered() const override;
  void OnDone() override;
  void OnBeforeDone() override;
  void OnIdleTick() override;
};

extern TVC2Form_Azzera_Enc_ABS* VC2Form_Azzera_Enc_ABS;

// Feedback types whose sensor takes the preset (BiSS, EnDat, their sin/cos
// kinds, Hiperface).
bool AbsEncoderHasPreset(uint16_t feedbackType);

// Opener of the feedback page: the sensor check, then this window.
void Vc2OpenAbsEncoderPhasing();

// Resolver phasing window: the encoder phasing window without the Hall
// part (mode 12, block 12, DriveProcCode 8, complete at state 3; Stop sends
// mode 0, closing a run mode 12 value 0), with two step buttons that move
// the rotor during the procedure (mode 12 values 2 and 3; usable only in
// test mode at state 3), the motor's pole count and a 20 ms monitor.
// Close stays enabled throughout.
#pragma once
#include "vc2/commissioning/Vc2PhasingForm.h"

class TVC2Form_Azzera_Resolv : public TVC2PhasingForm {
 public:
  explicit TVC2Form_Azzera_Resolv(TComponent* AOwner);

  TGroupBox*& GroupBox_azzera_offset_resolv = GroupBox_azzera;
  TImage*& Image_resolv = Image_wheel;
  TBitBtn* BitBtn_move_pos;
  TBitBtn* BitBtn_move_neg;
  TPanel* Panel_poli_motore;
  TPanel* Panel_poli_motore_dat;

  void FormShow(TObject* Sender);
  void BitBtn_startClick(TObject* Sender);
  void BitBtn_move_posClick(TObject* Sender);
  void BitBtn_move_negClick(TObject* Sender);
  void SetLanguageTexts();
  using TVC2PhasingForm::ShowResult;
  void ShowResult(const PhasingBlock& b) override;

 protected:
  bool Registered() const override;
  void TickButtons() override;
  bool StopEnablesStart() const override { return false; }
};

extern TVC2Form_Azzera_Resolv* VC2Form_Azzera_Resolv;

// Opener of the feedback page: the sensor check, then this window.
void Vc2OpenResolverPhasing();

// Advanced set-up page: what identifies the drive's power part and
// firmware (drive size, voltage size, software version, device and
// hardware version; "-----" while the link is not in normal communication),
// the encoder output source and direction (models 2 and 3), the dead-time
// compensation switch and the dead-time acquisition window.
#pragma once
#include "pages/SetupIdentityRows.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_setup_avanzato : public TPageFrame, public SetupIdentityRows {
 public:
  TVC2Frame_setup_avanzato(TComponent* owner, uint8_t view);

  TPanel* Panel_toolbar;
  TBitBtn* BitBtn_deadtime;
  TGroupBox* GroupBox_encoder_out;
  TPanel* Panel_select_encoder_out;
  TComboBox* ComboBox_select_encoder_out;
  TPanel* Panel_flgx_select_encoder_out;
  TPanel* Panel_reverse_enc_simulato;
  TCheckBox* CheckBox_reverse_enc_simulato;
  TPanel* Panel_reverse_enc_simulato_on_off;
  TPanel* Panel_par_mot_flg_reverse_enc_simulato;
  TPanel* Panel_DeadTimeCompensa;
  TCheckBox* CheckBox_DeadTimeCompensa;
  TPanel* Panel_DeadTimeCompensa_on_off;

  // 1 while the identification texts show the connected drive.
  uint8_t OnlineTextsShown = 1;

  void ShowVoltageSize();
  void ShowMotorFlags();
  // Size name, voltage size, version and device of the view's data.
  void ShowIdentity();
  void ShowNoIdentity();

  void ComboBox_select_encoder_outChange(TObject* sender);
  void CheckBox_reverse_enc_simulatoClick(TObject* sender);
  void CheckBox_DeadTimeCompensaClick(TObject* sender);
  void BitBtn_deadtimeClick(TObject* sender);

  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  uint8_t PollMode(PageWatchList& list) override;
};

PAGE_UNIT_ACCESS(Vc2frm_setup_avanzato, TVC2Frame_setup_avanzato, VC2Frame_setup_avanzato)

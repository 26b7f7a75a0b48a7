// Alarm modes page: how the drive reacts to its supervision alarms, almost
// all one flag word (AlarmModeWord, image offset 1362) edited bit by bit and
// always sent whole, plus the I2t alarm time.
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_modo_allarmi : public TPageFrame {
 public:
  TVC2Frame_modo_allarmi(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_modo_alarm;
  TGroupBox* GroupBox_alarm_tensioni;
  TGroupBox* GroupBox_mancanza_tens_fase_fault;
  TGroupBox* GroupBox_alarm_I2t;
  TGroupBox* GroupBox_alarm_secure_disable;
  TGroupBox* GroupBox_alarm_limite_vel;
  TGroupBox* GroupBox_allarme_24V;
  // Combo rows: host panel (caption), combo, flag panel.
  TPanel* Panel_modo_al_overvolt;
  TComboBox* ComboBox_modo_al_overvolt;
  TPanel* Panel_par_cm_var_alflg_modo_al_overvolt;
  TPanel* Panel_modo_al_undervolt;
  TComboBox* ComboBox_modo_al_undervolt;
  TPanel* Panel_par_cm_var_alflg_modo_al_undervolt;
  TPanel* Panel_modo_al_i2t_drive;
  TComboBox* ComboBox_modo_al_i2t_drive;
  TPanel* Panel_par_cm_var_alflg_modo_al_i2t_drive;
  TPanel* Panel_modo_al_secure_disable;
  TComboBox* ComboBox_modo_al_secure_disable;
  TPanel* Panel_par_cm_var_alflg_modo_al_secure_disable;
  TPanel* Panel_type_al_secure_disable;
  TComboBox* ComboBox_type_al_secure_disable;
  TPanel* Panel_par_cm_var_alflg_type_al_secure_disable;
  TPanel* Panel_modo_mancanza_tensione;
  TComboBox* ComboBox_modo_al_mancanza_tensione;
  TPanel* Panel_par_cm_var_alflg_modo_mancanza_tensione;
  TPanel* Panel_modo_mancanza_tensione_disable;
  TPanel* Panel_modo_al_limit_vel;
  TComboBox* ComboBox_modo_al_limit_vel;
  TPanel* Panel_alfg_modo_al_limit_vel;
  TPanel* Panel_type_al_limit_vel;
  TComboBox* ComboBox_type_al_limit_vel;
  TPanel* Panel_alfg_type_al_limit_vel;
  // Check-box rows: row panel, check box, on/off panel, flag panel.
  TPanel* Panel_row_enable_alarm_i2t;
  TCheckBox* CheckBox_enable_alarm_i2t;
  TPanel* Panel_enable_alarm_i2t_on_off;
  TPanel* Panel_par_cm_var_alflg_enable_alarm_i2t;
  TPanel* Panel_modo_al_mancanza_24V;
  TCheckBox* CheckBox_enable_al_mancanza_24V;
  TPanel* Panel_enable_al_mancanza_24V_on_off;
  TPanel* Panel_par_cm_var_alflg_enable_al_mancanza_24;
  TPanel* Panel_row_enable_mancanza_tensione;
  TCheckBox* CheckBox_enable_al_mancanza_tensione;
  TPanel* Panel_enable_al_mancanza_tensione_on_off;
  TPanel* Panel_par_cm_var_alflg_enable_mancanza_tensione;
  TPanel* Panel_row_enable_mancanza_fase;
  TCheckBox* CheckBox_enable_al_mancanza_fase;
  TPanel* Panel_enable_al_mancanza_fase_on_off;
  TPanel* Panel_par_cm_var_alflg_enable_mancanza_fase;
  TFlowPanel* FlowPanel_time_al_i2t;
  MemoUpDwx<uint16_t>* MemoI2tTime = nullptr;

  // The twelve flag panels show the word; the secure-disable mode row only
  // while the secure-disable event is an alarm.
  void ShowAlarmModeFlags();
  // Groups and rows by the drive model.
  void LayoutAlarmGroups();

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;

  uint16_t AlarmModeWord() const { return ImageU16(Vc2Fields::kAlarmModeWord.offset); }

 private:
  struct BitControl {
    unsigned bit;
    TComboBox* combo;  // or
    TCheckBox* box;
    TPanel* onOff;     // check boxes
    TPanel* host;      // combos: the captioned row
    TPanel* flag;      // shows the whole word
  };
  std::vector<BitControl> bits_;
  const BitControl* Control(unsigned bit) const;
  void ShowBit(const BitControl& c, uint16_t word);
  void ComboChanged(unsigned bit);
  void BoxClicked(unsigned bit);
  void StoreBit(unsigned bit, bool on);
};

PAGE_UNIT_ACCESS(Vc2frm_modo_allarmi, TVC2Frame_modo_allarmi, VC2Frame_modo_allarmi)

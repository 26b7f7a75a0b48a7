// "Modo Allarmi" below "Setup Avanzato": how the drive reacts to its
// voltage, I2t and secure-disable alarms (bits 0..3 and 5 of the alarm mode
// word 184) and the I2t alarm time (266). The secure-disable group shows
// only for drive models that have the input.
#pragma once
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_modo_allarmi : public TVC1PageFrame {
 public:
  TVC1Frame_modo_allarmi(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_modo_alarm;
  TGroupBox* GroupBox_alarm_tensioni;
  TGroupBox* GroupBox_alarm_I2t;
  TGroupBox* GroupBox_alarm_secure_disable;
  TPanel* Panel_modo_al_overvolt;
  TComboBox* ComboBox_modo_al_overvolt;
  TPanel* Panel_par_cm_var_alflg_modo_al_overvolt;
  TPanel* Panel_modo_al_undervolt;
  TComboBox* ComboBox_modo_al_undervolt;
  TPanel* Panel_par_cm_var_alflg_modo_al_undervolt;
  TPanel* Panel_modo_al_i2t_drive;
  TComboBox* ComboBox_modo_al_i2t_drive;
  TPanel* Panel_par_cm_var_alflg_modo_al_i2t_drive;
  TPanel* Panel_enable_alarm_i2t;
  TCheckBox* CheckBox_enable_alarm_i2t;
  TPanel* Panel_enable_alarm_i2t_on_off;
  TPanel* Panel_par_cm_var_alflg_enable_alarm_i2t;
  TFlowPanel* FlowPanel_time_al_i2t;
  TPanel* Panel_modo_al_secure_disable;
  TComboBox* ComboBox_modo_al_secure_disable;
  TPanel* Panel_par_cm_var_alflg_modo_al_secure_disable;
  MemoUpDwx<uint16_t>* MemoI2tTime = nullptr;

  void ComboBox_modo_al_overvoltChange(TObject*);
  void ComboBox_modo_al_undervoltChange(TObject*);
  void ComboBox_modo_al_i2t_driveChange(TObject*);
  void ComboBox_modo_al_secure_disableChange(TObject*);
  void CheckBox_enable_alarm_i2tClick(TObject*);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;

 private:
  void ShowFlags();
  void ComboChanged(TComboBox* combo, unsigned bit);
};

PAGE_UNIT_ACCESS(VC1Frm_modo_allarmi, TVC1Frame_modo_allarmi, VC1Frame_modo_allarmi)

// AFE alarm modes page: whether the AFE's own alarms are enabled and whether
// they stay stored or reset themselves, bit by bit of the alarm flags word
// (image 226; bits 3 and 9..11 belong to the alarm memory and grid alarm
// pages and are never touched here), plus the I2t alarm time. The bits are
// the shared bit controls (pages/PageWidgets.h): a change replaces
// its bit in the current image word and, in view 0, sends the whole word
// once; a refresh sets controls without sending; a change while the link
// cannot take it is refused and shown as not sent. The VC2 alarm modes page
// has other bits, groups by drive model and a layout of its own.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/PageWidgets.h"

class TAfeFrame_modo_allarmi : public TAfePageFrame {
 public:
  TAfeFrame_modo_allarmi(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_modo_alarm;
  TGroupBox* GroupBox_alarm_tensioni_DCBUS;
  TGroupBox* GroupBox_mancanza_tens_fase_fault;
  TGroupBox* GroupBox_alarm_I2t;
  TPanel* Panel_DCBUS_Al_Undervolt;
  TComboBox* ComboBox_DCBUS_Al_Undervolt;
  TPanel* Panel_par_cm_var_alflg_DCBUS_Al_Undervolt;
  TPanel* Panel_DCBUS_Al_Overvolt;
  TComboBox* ComboBox_DCBUS_Al_Overvolt;
  TPanel* Panel_par_cm_var_alflg_DCBUS_Al_Overvolt;
  TPanel* Panel_enable_al_mancanza_tensione;
  TCheckBox* CheckBox_enable_al_mancanza_tensione;
  TPanel* Panel_enable_al_mancanza_tensione_on_off;
  TPanel* Panel_par_cm_var_alflg_enable_mancanza_tensione;
  TPanel* Panel_modo_mancanza_tensione;
  TComboBox* ComboBox_modo_al_mancanza_tensione;
  TPanel* Panel_par_cm_var_alflg_modo_mancanza_tensione;
  TPanel* Panel_modo_mancanza_tensione_disable;
  TPanel* Panel_enable_mancanza_fase;
  TCheckBox* CheckBox_enable_al_mancanza_fase;
  TPanel* Panel_enable_al_mancanza_fase_on_off;
  TPanel* Panel_par_cm_var_alflg_enable_mancanza_fase;
  TPanel* Panel_modo_al_i2t;
  TComboBox* ComboBox_modo_al_i2t;
  TPanel* Panel_par_cm_var_alflg_modo_al_i2t;
  TPanel* Panel27;
  TCheckBox* CheckBox_enable_alarm_i2t;
  TPanel* Panel_enable_alarm_i2t_on_off;
  TPanel* Panel_par_cm_var_alflg_enable_alarm_i2t;
  TFlowPanel* FlowPanel_time_al_i2t;
  TPanel* Panel_modo_al_mancanza_24V;
  TCheckBox* CheckBox_enable_al_mancanza_24V;
  TPanel* Panel_enable_al_mancanza_24V_on_off;
  TPanel* Panel_par_cm_var_alflg_enable_al_mancanza_24;
  TPanel* Panel_TimeOutSetting;
  TComboBox* ComboBox_TimeOutSetting;
  TPanel* Panel_par_cm_var_alflg_lg_TimeOutSetting;

  // The nine flag panels, in the order of the rows.
  std::vector<TPanel*> FlagPanels() const;

  void CreateEditors() override;
  void TextsPage() override;
};

PAGE_UNIT_ACCESS(Afefrm_modo_allarmi, TAfeFrame_modo_allarmi, AfeFrame_modo_allarmi)

// AFE grid alarm page: the rated grid voltage with its upper and lower
// limits (tenths of a percent) and the fault-ride-through time, the
// permitted phase imbalance, the rated grid frequency with its limits; for
// each supervision whether its alarm stays stored or resets itself (bits
// 9..11 of the alarm flags word, image 226: the page never touches the
// other bits); live the measured grid voltage, frequency and the three
// line-to-line differences. The two voltage thresholds the limits give are
// computed on a timer of their own in both views, so that they follow
// edits, loaded files and read-back changes.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/PageWidgets.h"

// Set voltage x limit (tenths of a percent) / 1000 as "440.0V".
UnicodeString AfeGridThresholdText(uint16_t volts, uint16_t tenthsPercent);

class TAfeFrame_AfeAlarm : public TAfePageFrame {
 public:
  TAfeFrame_AfeAlarm(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_Allarmi_Afe;
  TGroupBox* GroupBox_AFE_Volt_al;
  TGroupBox* GroupBox_AFE_Imbalance_al;
  TGroupBox* GroupBox_AFE_Freq_al;
  TPanel* Panel_ModoTensioneRete;
  TComboBox* ComboBox_ModoTensioneRete;
  TPanel* Panel_flg_ModoTensioneRete;
  TPanel* Panel_ModoImbalanceRete;
  TComboBox* ComboBox_ModoImbalanceRete;
  TPanel* Panel_flg_ModoImbalanceRete;
  TPanel* Panel_ModoFrequenzaRete;
  TComboBox* ComboBox_ModoFrequenzaRete;
  TPanel* Panel_flg_ModoFrequenzaRete;
  TFlowPanel* FlowPanel_AFE_GridVolt;
  TFlowPanel* FlowPanel_AFE_Volt_min;
  TPanel* FlowPanel_AFE_Volt_min_set;
  TFlowPanel* FlowPanel_AFE_Volt_max;
  TPanel* FlowPanel_AFE_Volt_max_set;
  TPanel* Panel_VdGridFlt_str;
  TPanel* Panel_VdGridFlt_dat;
  TFlowPanel* FlowPanel_AFE_timer_FRT;
  TFlowPanel* FlowPanel_AFE_Imbalance_al;
  TPanel* Panel1;
  TPanel* Panel3;
  TPanel* Panel5;
  TPanel* Panel_dV_vu_wv_dat;
  TPanel* Panel_dV_wv_uw_dat;
  TPanel* Panel_dV_uw_vu_dat;
  TFlowPanel* FlowPanel_AFE_GridFreq;
  TFlowPanel* FlowPanel_AFE_freq_min;
  TFlowPanel* FlowPanel_AFE_freq_max;
  TPanel* Panel_FreqGridFlt_str;
  TPanel* Panel_FreqGridFlt_dat;
  TTimer* Timer_chk;

  // Recomputes the threshold texts when a value they use changed.
  void Timer_chkTimer(TObject* sender);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void AfterTexts() override;

 private:
  uint16_t lastVolts_ = 0, lastMax_ = 0, lastMin_ = 0;
  bool shown_ = false;
};

PAGE_UNIT_ACCESS(Afefrm_AfeAlarm, TAfeFrame_AfeAlarm, AfeFrame_AfeAlarm)

// Three parameter pages of the winder folder ("Avv/Svol/Guida"):
//   - "Imposta avvolgitore": axes ratio, speed reversal, the winder's jog
//     and its automatic stop on dancer threshold or distance;
//   - "Encoder linea": the encoder measuring the line speed (input type,
//     pulses per revolution, radius) with the measured speeds and radii;
//   - "PID Avvolg./Svolg.": the gains of the winder regulator (role
//     winder) or of the unwinder regulator (unwinder and wire guide) and
//     the radius estimate.
#pragma once
#include <cstdint>

#include "vc2/machine/Vc2MachinePage.h"
#include "vc2/machine/Vc2frm_winder.h"

class TVC2Frame_Winder_AvvolgSet : public TVC2MachinePageFrame {
 public:
  TVC2Frame_Winder_AvvolgSet(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_setting;
  TGroupBox* GroupBox_axes_ratio;
  TFlowPanel* FlowPanel_RatioNum;
  TFlowPanel* FlowPanel_RatioDen;
  TPanel* Panel_SpeedReverse;
  TCheckBox* CheckBox_SpeedReverse;
  TPanel* Panel_SpeedReverse_on_off;
  TPanel* Panel_flg_SpeedReverse;
  TGroupBox* GroupBox_Jog_Avvolgitore;
  TFlowPanel* FlowPanel_AvvolJogVel;
  TFlowPanel* FlowPanel_AvvolJogRamp;
  TGroupBox* GroupBox_avvolg_stop_auto;
  TPanel* Panel_AvvStopAuto;
  TCheckBox* CheckBox_AvvStopAuto;
  TPanel* Panel_AvvStopAuto_on_off;
  TPanel* Panel_flg_AvvStopAuto;
  TFlowPanel* FlowPanel_BallStopSoglia;
  TFlowPanel* FlowPanel_BallStopTime;
  TFlowPanel* FlowPanel_PosStopQuota;
  TFlowPanel* FlowPanel_PosStopDecel;

  void CreateEditors() override;
  void TextsPage() override;
  void AfterTexts() override;
};

class TVC2Frame_Winder_EncoderLinea : public TVC2MachinePageFrame {
 public:
  TVC2Frame_Winder_EncoderLinea(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_encoder_linea;
  TPanel* Panel_grbx_mode_enc;
  TComboBox* ComboBox_grbx_mode_enc;
  TFlowPanel* FlowPanel_EncLineImpulsi;
  TFlowPanel* FlowPanel_EncLineRaggio;
  TPanel* Panel_AvvolgitoreRaggio_str;
  TPanel* Panel_AvvolgitoreRaggio_dat;
  TPanel* Panel_SvolgitoreRaggio_str;
  TPanel* Panel_SvolgitoreRaggio_dat;
  TPanel* Panel_vel_enc_linea_rpm_str;
  TPanel* Panel_vel_enc_linea_rpm_dat;
  TPanel* Panel_vel_enc_linea_mms_str;
  TPanel* Panel_vel_enc_linea_mms_dat;

  void CreateEditors() override;
  void TextsPage() override;
};

// The fields of the regulator gains a role edits: the winder's own (role
// 0) or the unwinder's (any other role), with the smallest Kp accepted.
struct WinderPidFields {
  uint32_t kp;
  uint32_t ki;
  double kpMinimum;
};
WinderPidFields WinderPidFieldsOf(uint16_t role);

class TVC2Frame_Winder_PID : public TVC2MachinePageFrame, public WinderRadiusRows {
 public:
  TVC2Frame_Winder_PID(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_reg_avvolgitore_svolgitore;
  TFlowPanel* FlowPanel_kp;
  TFlowPanel* FlowPanel_ki;
  TGroupBox* GroupBox_impostazioni_raggio;
  TFlowPanel* FlowPanel_RaggioMax;
  TFlowPanel* FlowPanel_RaggioMin;
  TFlowPanel* FlowPanel_FiltroStimaRaggio;
  MemoUpDwx<uint16_t>* MemoKp = nullptr;
  MemoUpDwx<uint16_t>* MemoKi = nullptr;
  // The role the gains were bound by at the last PageLoad.
  uint16_t BoundRole = 0;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void AfterTexts() override;

 private:
  void BindGains();
};

PAGE_UNIT_ACCESS(Vc2frm_Winder_AvvolgSet, TVC2Frame_Winder_AvvolgSet, VC2Frame_Winder_AvvolgSet)
PAGE_UNIT_ACCESS(Vc2frm_Winder_EncoderLinea, TVC2Frame_Winder_EncoderLinea, VC2Frame_Winder_EncoderLinea)
PAGE_UNIT_ACCESS(Vc2frm_Winder_PID, TVC2Frame_Winder_PID, VC2Frame_Winder_PID)

// "Dati Motore": the data of the motor on a VC1 drive (type, poles or pole
// pitch, nominal values, phase resistance, inductance, magnet flux, I2t
// time) and the reset of the drive's encoder auto-phasing. The pole
// controls follow the motor type: a pole combo for rotary motors, the pole
// pitch for linear ones, neither for a brushed DC motor. The view-0
// instance polls the page's fields every 100 ms (the pole pitch as one
// 32-bit object under CANopen, as its two registers otherwise). The root of
// the VC1 page tree. User-interface thread only.
#pragma once
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_motore : public TVC1PageFrame {
 public:
  TVC1Frame_motore(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_dati_motore;
  TPanel* Panel_motor_type;
  TComboBox* ComboBox_motor_type;
  TPanel* Panel_poli_motore;
  TComboBox* ComboBox_poli_motore_rotativo;
  TPanel* Panel_poli_motore_linear;
  TFlowPanel* FlowPanel_vel_nom;
  TFlowPanel* FlowPanel_corr_nom;
  TFlowPanel* FlowPanel_corr_picco;
  TFlowPanel* FlowPanel_corr_stallo;
  TFlowPanel* FlowPanel_volt_nom;
  TFlowPanel* FlowPanel_resist_fase;
  TFlowPanel* FlowPanel_indutt_sincrona;
  TFlowPanel* FlowPanel_flux_magnete;
  TFlowPanel* FlowPanel_I2t_time;
  TFlowPanel* FlowPanel_passo_polare;
  TBitBtn* BitBtn_reset_encoder_autofasa;

  MemoUpDwx<uint16_t>* MemoNominalSpeed = nullptr;
  MemoUpDwx<uint16_t>* MemoNominalVoltage = nullptr;
  MemoUpDwx<uint32_t>* MemoPolePitch = nullptr;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  PageWatchList* PolledList() override;
  void ResolveLists() override;

  void ComboBox_motor_typeChange(TObject*);
  void ComboBox_poli_motore_rotativoChange(TObject*);
  void BitBtn_reset_encoder_autofasaClick(TObject*);

  // The pole controls and the speed unit for a motor type.
  void ApplyMotorTypeLayout();

  // Every editor shows its field again (PageReady 0 meanwhile).
  void ShowValues();
};

namespace VC1Frm_motore {
// The list polled under CANopen control and the one of the other types.
PageWatchList& CanOpenList();
PageWatchList& OtherList();
}  // namespace VC1Frm_motore
PAGE_UNIT_ACCESS(VC1Frm_motore, TVC1Frame_motore, VC1Frame_motore)

// Called by the VC1 windows that change motor data (zeroing, cogging and
// sensor calibration) with view 0: the editors show the image again, or
// the whole page loads again. Nothing when the view's page does not exist.
void Vc1MotorePageShowValues(uint8_t view);
void Vc1MotorePageLoad(uint8_t view);

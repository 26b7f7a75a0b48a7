// Flux regulation page. The motor type of the image chooses the groups:
// permanent-magnet and DC motors (types 0..2) show the field-weakening
// enable (bit 9 of "Motor flag2") and its regulator; induction motors show
// the flux-control mode (bit 0 of the same word: 0 field weakening and
// flux, 1 field weakening only), the flux regulator when the mode needs
// it, and the Vd desaturation regulator.
//
// Bits refreshed from the drive are shown and kept in image 0, never
// written back.
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_pid_flux : public TPageFrame {
 public:
  TVC2Frame_pid_flux(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_reg_flux;
  TPanel* Panel_reg_flux;
  TPanel* Panel_MotBruslessDeflux;
  TCheckBox* CheckBox_MotBruslessDeflux;
  TPanel* Panel_MotBruslessDeflux_on_off;
  TPanel* Panel_flg_MotBruslessDeflux;
  TPanel* Panel_RegFluxMode;
  TComboBox* ComboBox_RegFluxMode;
  TPanel* Panel_flg_RegFluxMode;
  TGroupBox* GroupBox_pid_deflux;
  TFlowPanel* FlowPanel_KrifTensione;
  TFlowPanel* FlowPanel_kp_deflux;
  TFlowPanel* FlowPanel_ki_deflux;
  TGroupBox* GroupBox_pid_flux;
  TFlowPanel* FlowPanel_kp_flux;
  TFlowPanel* FlowPanel_ki_flux;
  TGroupBox* GroupBox_PID_desatVd;
  TFlowPanel* FlowPanel_KrifVd;
  TFlowPanel* FlowPanel_kp_desatVd;
  TFlowPanel* FlowPanel_ki_desatVd;

  void CheckBox_MotBruslessDefluxClick(TObject* sender);
  void ComboBox_RegFluxModeChange(TObject* sender);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;

  // The groups shown for the motor type and mode of the view's image.
  void Layout();

 private:
  void ShowFlags();
};

PAGE_UNIT_ACCESS(Vc2frm_pid_flux, TVC2Frame_pid_flux, VC2Frame_pid_flux)

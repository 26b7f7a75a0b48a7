// AFE control page, the root "Active Front End": the main references (DC
// bus voltage and its ramp, reactive power, nominal current, current limit,
// I2t time; the reactive power the one signed field), live the measured
// active and reactive power, the grid's maximum voltage and the two DC
// references, and the absorbed and regenerated energy counters (in cells
// that hold every count; "-----" while the link is down) with the drive
// commands that clear (after a question) and save them. A command the link
// cannot take is not sent and the page says so.
#pragma once
#include <cstdint>

#include "afe/pages/AfePagePattern.h"

// A signed 64-bit count of watt-hours held as two 32-bit halves, in kWh
// with three decimals ("4294967.296").
UnicodeString AfeEnergyText(uint32_t low, uint32_t high);

class TAfeFrame_CrtlAfe : public TAfePageFrame {
 public:
  TAfeFrame_CrtlAfe(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_AFE_rif;
  TGroupBox* GroupBox_riferimenti;
  TFlowPanel* FlowPanel_rif_DCBus;
  TPanel* Panel_VdcRifEnaOff_str;
  TPanel* Panel_VdcRifEnaOff_dat;
  TPanel* Panel_VdcRifEnaOn_str;
  TPanel* Panel_VdcRifEnaOn_dat;
  TPanel* Panel_VdcMaxNet_str;
  TPanel* Panel_VdcMaxNet_dat;
  TFlowPanel* FlowPanel_VoltRamp;
  TFlowPanel* FlowPanel_rif_Q;
  TFlowPanel* FlowPanel_corr_nom;
  TFlowPanel* FlowPanel_limite_corrente;
  TFlowPanel* FlowPanel_I2t_time;
  TGroupBox* GroupBox_power_mis;
  TPanel* Panel_PwrP_str;
  TPanel* Panel_PwrP_dat;
  TPanel* Panel_PwrQ_str;
  TPanel* Panel_PwrQ_dat;
  TGroupBox* GroupBox_power_mis_tot;
  TBitBtn* BitBtn_canc;
  TBitBtn* BitBtn_save;
  // Says when a command was not sent (the link could not take it).
  TPanel* Panel_energy_msg;
  TPanel* Panel_PwrInWh_str;
  TPanel* Panel_PwrInWh_dat;
  TPanel* Panel_PwrOutWh_str;
  TPanel* Panel_PwrOutWh_dat;

  void BitBtn_cancClick(TObject* sender);
  void BitBtn_saveClick(TObject* sender);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void AfterTexts() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;

  // How often each energy panel was drawn (tests).
  uint32_t EnergyDraws = 0;

 private:
  // The counters are shown (false: "-----" while the link is down).
  bool energyLive_ = false;
  void ShowEnergy();
  // The energy procedure with value 0 (clear) or 1 (save); false when the
  // link could not take it.
  bool SendEnergy(uint16_t value);
};

PAGE_UNIT_ACCESS(Afefrm_CrtlAfe, TAfeFrame_CrtlAfe, AfeFrame_CrtlAfe)

// AFE current regulator page: the gains of the DC-bus voltage regulator and
// of the current regulator (AFE image 230..236), read-only by the
// dictionary, polled every 50 ms.
#pragma once
#include "afe/pages/AfePagePattern.h"

class TAfeFrame_pid_reg : public TAfePageFrame {
 public:
  TAfeFrame_pid_reg(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_PidReg;
  TPanel* Panel_reg_flux;
  TGroupBox* GroupBox_pid_DcBus;
  TGroupBox* GroupBox_pid_corr;
  TFlowPanel* FlowPanel_Kp_dcbus;
  TFlowPanel* FlowPanel_Ki_dcbus;
  TFlowPanel* FlowPanel_Kp_corr;
  TFlowPanel* FlowPanel_Ki_corr;

  void CreateEditors() override;
  void TextsPage() override;
};

PAGE_UNIT_ACCESS(Afefrm_pidreg, TAfeFrame_pid_reg, AfeFrame_pid_reg)

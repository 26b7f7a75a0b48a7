// Current regulator page: the three gains of the drive's current loop,
// polled and refreshed from the drive under the usual conditions. The
// plainest page of the pattern: nothing besides its editors.
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_pid_cor : public TPageFrame {
 public:
  TVC2Frame_pid_cor(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_BR_PID_corrente;
  TFlowPanel* FlowPanel_PID_corr_kp;
  TFlowPanel* FlowPanel_PID_corr_ki;
  TFlowPanel* FlowPanel_PID_corr_kd;

  void CreateEditors() override;
  void TextsPage() override;
};

PAGE_UNIT_ACCESS(Vc2frm_pid_cor, TVC2Frame_pid_cor, VC2Frame_pid_cor)

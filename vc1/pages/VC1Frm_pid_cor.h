// "Reg. Corrente": the current loop gains (Kp, Ki, Kd), polled every 100 ms.
// The tuning window of the oscilloscope redisplays a regulator page it
// changed the gains of through the page's own PageLoad.
#pragma once
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_pid_cor : public TVC1PageFrame {
 public:
  TVC1Frame_pid_cor(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_BR_PID_corrente;
  TFlowPanel* FlowPanel_PID_corr_kp;
  TFlowPanel* FlowPanel_PID_corr_ki;
  TFlowPanel* FlowPanel_PID_corr_kd;
  MemoUpDwx<uint16_t>* MemoKp = nullptr;
  MemoUpDwx<uint16_t>* MemoKi = nullptr;
  MemoUpDwx<uint16_t>* MemoKd = nullptr;

  void CreateEditors() override;
  void TextsPage() override;
};

PAGE_UNIT_ACCESS(VC1Frm_pid_cor, TVC1Frame_pid_cor, VC1Frame_pid_cor)

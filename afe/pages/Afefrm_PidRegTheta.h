// AFE grid phase regulator page ("Regolazione fase", a child of the control
// page): the gains of the grid phase regulator (238, 240), the reference
// phase (bits 4..5 of "Flags QRV", image 224) and the phase inversion (bit
// 6), the compensation of the control voltage's phase (bit 0: a fixed
// offset, 248, the one signed field, or a regulator with its gains 242,
// 244), and live Vd, Vq and frequency of the grid, the control voltage's Vq
// and the compensation phase.
//
// The three settings of 224 are the shared bit controls
// (pages/PageWidgets.h): a user's change replaces only its bits in the current
// word of the frame's image and, in view 0, sends the whole field; a
// refresh that moves a control sends nothing. The compensation rows follow
// bit 0 (on load, on a change, on a refresh that takes a new bit).
//
// The grid phase calibration window reloads the view-0 page through
// g_AfePageRefresh.GridPhasePageLoad (afe/pages/AfePageRefresh.h), set
// while the view-0 frame exists.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/PageWidgets.h"

class TAfeFrame_PidRegTheta : public TAfePageFrame {
 public:
  TAfeFrame_PidRegTheta(TComponent* owner, uint8_t view);
  ~TAfeFrame_PidRegTheta() override;

  TGroupBox* GroupBox_PidRegTheta;
  TGroupBox* GroupBox_reg_fase_grid;
  TPanel* Panel_pid_comp_grid;
  TFlowPanel* FlowPanel_Kp_theta_grid;
  TFlowPanel* FlowPanel_Ki_theta_grid;
  TPanel* Panel_VdGridFlt_str;
  TPanel* Panel_VdGridFlt_dat;
  TPanel* Panel_VqGridFlt_str;
  TPanel* Panel_VqGridFlt_dat;
  TPanel* Panel_FreqGridFlt_str;
  TPanel* Panel_FreqGridFlt_dat;
  TGroupBox* GroupBox_grid_phase_set;
  TPanel* Panel_GridPhase;
  TComboBox* ComboBox_GridPhase;
  TPanel* Panel_flg_GridPhase;
  TPanel* Panel_Filtro0;
  TCheckBox* CheckBox_PhaseReverse;
  TPanel* Panel_PhaseReverse_on_off;
  TPanel* Panel_flg_PhaseReverse;
  TGroupBox* GroupBox_compensa_fase_ctrl;
  TPanel* Panel_VqCtrlFlt_str;
  TPanel* Panel_VqCtrlFlt_dat;
  TPanel* Panel_ModoCompensaFaseCtrl;
  TComboBox* ComboBox_ModoCompensaFaseCtrl;
  TPanel* Panel_flg_ModoCompensaFaseCtrl;
  TPanel* Panel_pid_comp_ctrl;
  TFlowPanel* FlowPanel_Kp_theta_ctrl;
  TFlowPanel* FlowPanel_Ki_theta_ctrl;
  TPanel* Panel_PhaseCtrlCompDeg_str;
  TPanel* Panel_PhaseCtrlCompDeg_dat;
  TFlowPanel* FlowPanel_OffsetPhaseCtrl;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void AfterTexts() override;
  void PageRefresh(const PageRefreshGate& gate) override;

  // Regulator (bit 0 set): the control-phase gains below the mode row, the
  // offset hidden; manual: the offset below the mode row. The group fits
  // its last visible row.
  void ApplyCompensationLayout();

 private:
  int layoutMode_ = -1;  // bit 0 the layout was made for
};

PAGE_UNIT_ACCESS(Afefrm_PidRegTheta, TAfeFrame_PidRegTheta, AfeFrame_PidRegTheta)

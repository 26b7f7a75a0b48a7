// Induction-motor identification window: runs the drive's identification
// (mode 16, block 15, own procedure code 11) and shows it phase by phase:
// 0 dead-time curve and stator resistance, 1 magnetising current (when the
// drive estimates it), 2 leakage inductance, 3 and 4 the magnetising-
// inductance curve Lm(I), 5 the rotor time constant. At completion the
// results go into image 0 (652..803, the dead-time table at 5472) and the
// motor page refreshes its identification editors.
//
// Opening the window changes nothing: a stored curve that fails its check
// is shown zeroed, but the image keeps it; field 660 is computed from the
// magnetising current only when the user edits it here (and then sent with
// it on the live view) or at completion. On the offline view the window
// only displays (no Start, no Stop) and edits change the offline copy.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/forms/MemoUpDwx.h"
#include "vc2/commissioning/Vc2MotIdent.h"
#include "vc2/commissioning/Vc2ProcForm.h"

class DiagramxLt;

constexpr unsigned kLmChartCapacity = 2001;
// Draws the Lm chart from the curve (four channels: step and interpolated
// value of tables A and B over the r.m.s. current); returns the largest
// magnitude plotted (1 when nothing was).
double DrawLmChart(DiagramxLt* chart, const MagnetisingCurve& c);

class TVC2FormMotImTar : public TVC2ProcForm {
 public:
  explicit TVC2FormMotImTar(TComponent* AOwner);
  ~TVC2FormMotImTar() override;

  TGroupBox* GroupBox_taratura_mot_async;
  TPageControl* PageControl_MotImTar;
  TTabSheet* TabSheet_DeadTime;
  TTabSheet* TabSheet_Lm;
  TTabSheet* TabSheet_Tr;
  TPanel* Panel_graph_deadtime;
  TPanel* Panel_graph_Lm;
  TPanel* Panel_graph_Tr;
  TComboBox* ComboBox_ImMotModeCorMagnetiz;
  TPanel* Panel_ImMotModeCorMagnetiz;
  TPanel* Panel_Rs_str;
  TPanel* Panel_Rs_dat;
  TPanel* Panel_sgmLs_str;
  TPanel* Panel_sgmLs_dat;
  TPanel* Panel_Lm_str;
  TPanel* Panel_Lm_dat;
  TPanel* Panel_Tr_str;
  TPanel* Panel_Tr_dat;
  TPanel* Panel_CorLm_str;
  TPanel* Panel_CorImPar;
  TFlowPanel* FlowPanel_CorLmPar;
  std::array<TSpeedButton*, 4> SpeedButton_CH{};
  std::array<TShape*, 4> Shape_color_CH{};
  std::array<TPanel*, 4> Panel_nome_CH{};
  TPanel* PanelMotImTarStb;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void BitBtn_startClick(TObject* Sender);
  void BitBtn_stopClick(TObject* Sender);
  void Timer_monitor_serialeTimer(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void ComboBox_ImMotModeCorMagnetizChange(TObject* Sender);
  void SpeedButton_CHClick(TObject* Sender);

  DiagramxLt* DeadTimeChart() const { return deadTime_.get(); }
  DiagramxLt* LmChart() const { return lm_.get(); }
  MemoUpDwx<uint32_t>* ImEditor() const { return editor_.get(); }
  const MagnetisingCurve& WorkCurve() const { return work_; }
  uint8_t View() const { return view_; }

 private:
  uint16_t MotorFlag2() const;
  bool EstimateMode() const { return (MotorFlag2() & 0x10) != 0; }
  uint32_t Field656() const;
  void ImShowLm();
  void ShowLmPanel(float x, bool tableB);
  void ShowPhase(const InductionBlock& b);
  void CompleteRun(const InductionBlock& b);
  void Tick();
  void TickRun();
  void FollowManualIm();

  uint8_t view_ = 0;
  MagnetisingCurve work_{};
  float lastIm_ = 0;
  uint8_t lastPhase_ = 255;
  bool imShown_ = false;
  uint32_t lastField656_[2] = {};
  std::unique_ptr<DiagramxLt> deadTime_, lm_, tr_;
  std::unique_ptr<MemoUpDwx<uint32_t>> editor_;
};

extern TVC2FormMotImTar* VC2FormMotImTar;

// Opener of the motor page (after its own question on the live view).
void Vc2OpenInductionIdentWindow(uint8_t view);

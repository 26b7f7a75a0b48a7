// Current-loop window: the three current-loop gains (Kp, Ki, Kd) where the
// line keeps them (CurrentLoopGainsLine: an offline image or a data
// editor's record), edited in place within the line's limits; nothing is
// sent to the drive. The line's thin subclass names the window and sets
// its size. Opened modally by the line's motor data window, freed when it
// closes. User-interface thread only.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/forms/MemoUpDwx.h"
#include "platform/ui/Vcl.h"

// Where a line keeps the three gains (Kp, Ki, Kd) and their limits.
struct CurrentLoopGainsLine {
  uint16_t* (*Field)(int gain);  // 0 Kp, 1 Ki, 2 Kd
  uint16_t ViewIndex;
  double Maximum[3];
  double Minimum[3];
};
class TCurrentPidForm : public TForm {
 public:
  TCurrentPidForm(TComponent* AOwner, const CurrentLoopGainsLine& line);
  const CurrentLoopGainsLine& Line;
  ~TCurrentPidForm() override;

  TGroupBox* GroupBox_PID_corr;
  TFlowPanel* FlowPanel_PID_corr_kp;
  TFlowPanel* FlowPanel_PID_corr_ki;
  TFlowPanel* FlowPanel_PID_corr_kd;
  std::array<TPanel*, 3> Panel_caption{};
  TBitBtn* BitBtn_chiudi;
  TTimer* Timer_run;

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void Timer_runTimer(TObject*) {}

  std::array<std::unique_ptr<MemoUpDwx<uint16_t>>, 3> Editors;
};

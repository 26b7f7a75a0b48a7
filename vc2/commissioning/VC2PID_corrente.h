// Current-loop window: the three current-loop gains (Kp 236, Ki 238, Kd
// 240) of the offline image (view 1), edited in place; nothing is sent to
// the drive. Opened modally by the motor data window, freed when it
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
// The VC2 line's: the offline image (view 1), Kp at least 1.
extern const CurrentLoopGainsLine kVc2CurrentLoopGains;

// The VC1 line's dialog is this window with its own line
// (vc1/files/Vc1pid_corrente.h).
class TVC2Form_PID_corrente : public TForm {
 public:
  explicit TVC2Form_PID_corrente(TComponent* AOwner, const CurrentLoopGainsLine& line = kVc2CurrentLoopGains);
  const CurrentLoopGainsLine& Line;
  ~TVC2Form_PID_corrente() override;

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

extern TVC2Form_PID_corrente* VC2Form_PID_corrente;

// Opener of the motor data window (view 1).
void Vc2OpenCurrentLoopWindow(uint8_t view);

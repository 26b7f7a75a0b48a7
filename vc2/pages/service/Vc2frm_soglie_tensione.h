// Voltage thresholds page: the DC-bus over- and under-voltage thresholds
// with their hystereses, the braking-resistor threshold (models 1 to 3),
// the DC half-delta threshold with its live value (model 2 at voltage size
// 1 only, the one case that polls) and the maximum motor voltage (model 0).
// The editor limits follow the drive model and the voltage size at each
// load.
#pragma once
#include "pages/VoltageThresholdRows.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_soglie_tensione : public TPageFrame, public VoltageThresholdRows, public VoltageHalfDeltaRows {
 public:
  TVC2Frame_soglie_tensione(TComponent* owner, uint8_t view);

  TPanel* Panel_LimitMotVolt;
  TCheckBox* CheckBox_LimitMotVolt;
  TPanel* Panel_LimitMotVolt_on_off;
  TFlowPanel* FlowPanel_MotVoltMax;

  MemoUpDwx<uint16_t>* MemoBrakingVoltage = nullptr;

  // Limits by the drive model and the voltage size of the view; then every
  // editor shows its value.
  void ApplyLimits();
  // True when the page polls the DC half delta: view 0 of a drive model 2
  // at voltage size 1.
  bool PollsHalfDelta() const;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  PageWatchList* PolledList() override;
  uint8_t PollMode(PageWatchList& list) override;

 private:
  int16_t shownDelta_ = 0;
};

PAGE_UNIT_ACCESS(Vc2frm_soglie_tensione, TVC2Frame_soglie_tensione, VC2Frame_soglie_tensione)

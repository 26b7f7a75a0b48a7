// AFE voltage thresholds page (reserved): the DC-bus over- and under-voltage
// thresholds with their hystereses (38..44), the braking resistor's voltage
// threshold and hysteresis (370, 372) and the DC half-delta threshold (58);
// limits of 38 and 42 by the voltage class (bits 1..2 of 56) at each load.
// The DC half delta itself (a live value) is polled only on view 0 of a
// class-1 AFE. Its twin, the VC2 page, also serves other drive models and a
// motor-voltage limit, so the AFE page is its own.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/VoltageThresholdRows.h"

class TAfeFrame_soglie_tensione : public TAfePageFrame, public VoltageThresholdRows, public VoltageHalfDeltaRows {
 public:
  TAfeFrame_soglie_tensione(TComponent* owner, uint8_t view);


  unsigned VoltageClass() const;
  // View 0 of a class-1 AFE.
  bool PollsHalfDelta() const;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void AfterTexts() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  PageWatchList* PolledList() override;
  void ResolveLists() override;

 private:
  void ShowHalfDelta();
  int16_t shownDelta_ = 0;
};

PAGE_UNIT_ACCESS(Afefrm_soglie_tensione, TAfeFrame_soglie_tensione, AfeFrame_soglie_tensione)

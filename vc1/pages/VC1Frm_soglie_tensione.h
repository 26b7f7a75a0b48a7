// "Soglie Tensioni" (service): the DC-bus over- and under-voltage alarm
// thresholds with their hystereses and, for drive model bits other than 0,
// the switching thresholds of the braking resistor. The allowed ranges
// follow the model bits and the voltage class (image byte 64) at each load.
// No poll: the values are read with the whole image.
#pragma once
#include "pages/VoltageThresholdRows.h"
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_soglie_tensione : public TVC1PageFrame, public VoltageThresholdRows {
 public:
  TVC1Frame_soglie_tensione(TComponent* owner, uint8_t view);
  MemoUpDwx<uint16_t>* MemoBrakingVoltage = nullptr;
  MemoUpDwx<uint16_t>* MemoBrakingHysteresis = nullptr;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void AfterTexts() override;
};

PAGE_UNIT_ACCESS(VC1Frm_soglie_tensione, TVC1Frame_soglie_tensione, VC1Frame_soglie_tensione)

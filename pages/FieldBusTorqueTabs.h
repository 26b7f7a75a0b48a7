// The tabs of the torque reference's source that the torque pages of the
// VC1 and VC2 lines ("Coppia" under the I/O and Modbus roots) build and name
// alike: a page control with the analog tab (full scale and offset) and the
// internal tab (the internal reference). The pages bind the tabs' OnShow,
// their editors and their texts. User-interface thread.
#pragma once
#include "pages/PagePattern.h"
#include "platform/ui/Vcl.h"

struct TorqueSourceTabs {
  TPageControl* PageControl_rif_coppia = nullptr;
  TTabSheet* TabSheet_Analog = nullptr;
  TTabSheet* TabSheet_Interna = nullptr;
  TFlowPanel* FlowPanel_coppia_analog_FS = nullptr;
  TFlowPanel* FlowPanel_coppia_analog_Offset = nullptr;
  TFlowPanel* FlowPanel_coppia_interna = nullptr;
};

// Builds the tabs filling `parent`, their field rows rowHeight high.
void NewTorqueSourceTabs(TPageFrame& page, TWinControl* parent, int rowHeight, TorqueSourceTabs& tabs);

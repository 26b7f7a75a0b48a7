// The tabs of the torque reference's source that the torque pages of the
// two lines ("Coppia" under the I/O and Modbus roots) build and name
// alike: a page control with the analog tab (full scale and offset) and the
// internal tab (the internal reference). The pages bind the tabs' OnShow,
// their editors and their texts. User-interface thread.
#pragma once
#include "pages/PagePattern.h"
#include "platform/ui/Vcl.h"

// Set by NewTorqueSourceTabs in the page's constructor, as the other controls are.
struct TorqueSourceTabs {
  TPageControl* PageControl_rif_coppia;
  TTabSheet* TabSheet_Analog;
  TTabSheet* TabSheet_Interna;
  TFlowPanel* FlowPanel_coppia_analog_FS;
  TFlowPanel* FlowPanel_coppia_analog_Offset;
  TFlowPanel* FlowPanel_coppia_interna;
};

// Builds the tabs filling `parent`, their field rows rowHeight high.
void NewTorqueSourceTabs(TPageFrame& page, TWinControl* parent, int rowHeight, TorqueSourceTabs& tabs);

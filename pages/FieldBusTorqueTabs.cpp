/*
 * Builds a page control with two tabs, analog first, and hands every created control back through
 * the caller's struct.
 */
#include "pages/FieldBusTorqueTabs.h"

#include "pages/FieldPanelRows.h"

void NewTorqueSourceTabs(TPageFrame& page, TWinControl* parent, int rowHeight, TorqueSourceTabs& tabs) {
  // The page owns the control and frees it; Parent only decides where it is shown.
  tabs.PageControl_rif_coppia = new TPageControl(&page);
  tabs.PageControl_rif_coppia->Parent = parent;
  tabs.PageControl_rif_coppia->Align = alClient;
  tabs.TabSheet_Analog = page.NewTabSheet(tabs.PageControl_rif_coppia);
  tabs.TabSheet_Interna = page.NewTabSheet(tabs.PageControl_rif_coppia);
  NewFieldPanels(page, tabs.TabSheet_Analog, rowHeight,
                 {&tabs.FlowPanel_coppia_analog_FS, &tabs.FlowPanel_coppia_analog_Offset});
  tabs.FlowPanel_coppia_interna = page.NewFieldPanel(tabs.TabSheet_Interna, rowHeight);
}

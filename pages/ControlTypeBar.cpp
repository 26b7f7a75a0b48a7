/*
 * Creates a bar above a scrolled image and later sizes it to its caption. BuildControlTypeBar
 * comes first and leaves the caption empty; once the page has set it, FitControlTypeBar measures
 * it and fits the bar and the frame. Nothing here repeats the fit, so a new caption or host width
 * needs another call.
 */
#include "pages/ControlTypeBar.h"

#include <algorithm>

void BuildControlTypeBar(TComponent* owner, TWinControl* parent, ControlTypeBar& b, int toolBarWidth, int comboWidth) {
  const int panelWidth = toolBarWidth - 4;
  b.ControlBar1 = new TControlBar(owner);
  b.ControlBar1->Parent = parent;
  b.ControlBar1->SetBounds(0, 0, 640, 47);
  b.ControlBar1->Align = alTop;
  b.ToolBar_type_control = new TToolBar(owner);
  b.ToolBar_type_control->Parent = b.ControlBar1;
  b.ToolBar_type_control->SetBounds(2, 2, toolBarWidth, 41);
  b.ToolBar_type_control->Align = alNone;
  b.ToolBar_type_control->ButtonHeight = 35;
  b.Panel_type_control = new TPanel(owner);
  b.Panel_type_control->Parent = b.ToolBar_type_control;
  b.Panel_type_control->SetBounds(0, 0, panelWidth, 35);
  b.Panel_type_control->Alignment = taLeftJustify;
  b.Panel_type_control->BevelOuter = bvNone;
  b.Panel_type_control->Font->Name = L"Arial";
  b.Panel_type_control->Font->Height = -16;
  b.Panel_type_control->Font->Style = TFontStyles() << fsBold;
  b.Panel_type_control->Caption = L"";
  b.ComboBox_type_control = new TComboBox(owner);
  b.ComboBox_type_control->Parent = b.Panel_type_control;
  b.ComboBox_type_control->Style = csDropDownList;
  // With a tool bar of 300 and a combo of 150 the panel is 296 wide and the combo starts at 146.
  b.ComboBox_type_control->SetBounds(panelWidth - comboWidth, 5, comboWidth, 25);
  b.ComboBox_type_control->Align = alRight;
  b.ScrollBox_Block = new TScrollBox(owner);
  b.ScrollBox_Block->Parent = parent;
  b.ScrollBox_Block->Align = alClient;
  b.ScrollBox_Block->BorderStyle = bsNone;
  b.Image_block_control = new TImage(owner);
  b.Image_block_control->Parent = b.ScrollBox_Block;
  b.Image_block_control->Align = alClient;
}

void FitControlTypeBar(ControlTypeBar& b, TWinControl* frame) {
  const int width = ScreenTextWidth(*b.Panel_type_control->Font, b.Panel_type_control->Caption);
  // A combo of 150 and a caption of 120 give a panel of 330 and a tool bar of 334.
  b.Panel_type_control->Width = b.ComboBox_type_control->Width + width + 60;
  b.ToolBar_type_control->Width = b.Panel_type_control->Width + 4;
  TWinControl* host = frame ? frame->GetParent() : nullptr;
  // Without a host the bar is already sized, and the frame's alignment is left alone.
  if (!host) return;
  // The bar's right end, with what the frame's panels and the control bar's
  // frame take around it.
  const int need = b.ToolBar_type_control->Left() + b.ToolBar_type_control->Width() + 4 + frame->Width() -
                   b.ControlBar1->ClientWidth();
  if (host->ClientWidth() < need) {
    // The alignment goes first, as an aligned frame would have its bounds set by the host again.
    frame->Align = alNone;
    frame->SetBounds(0, 0, need, std::max(frame->Height(), host->ClientHeight()));
  } else {
    frame->Align = alClient;
  }
}

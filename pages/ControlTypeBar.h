// The controls of the control type pages every line shares: a control bar
// with a tool bar holding the type's caption panel and its combo (at the
// panel's right end), and below it a scroll box with the image of the
// control block diagram. The line's page binds the handlers and draws with
// its own diagram engine. User-interface thread only.
#pragma once
#include "platform/ui/Vcl.h"

struct ControlTypeBar {
  TControlBar* ControlBar1 = nullptr;
  TToolBar* ToolBar_type_control = nullptr;
  TPanel* Panel_type_control = nullptr;
  TComboBox* ComboBox_type_control = nullptr;
  TScrollBox* ScrollBox_Block = nullptr;
  TImage* Image_block_control = nullptr;
};

// Creates the controls in `parent`, owned by `owner`: the tool bar
// `toolBarWidth` wide, the caption panel 4 less, the combo `comboWidth`
// wide at the panel's right end.
void BuildControlTypeBar(TComponent* owner, TWinControl* parent, ControlTypeBar& bar, int toolBarWidth,
                         int comboWidth);

// The tool bar as wide as the type's caption and its combo; the frame
// fills its host where the bar fits in it, and is as wide as the bar
// otherwise (the host scrolls it).
void FitControlTypeBar(ControlTypeBar& bar, TWinControl* frame);

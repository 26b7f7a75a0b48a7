// Control type page: the control type of a drive commanded from its
// terminals (image offset 140) chosen in a combo box, and the control block
// diagram of that type below it. Pointing at a selector block of the
// diagram highlights a choice, a click writes it, a double click on a block
// opens the page behind it. No numeric editors, no polling: the diagram
// shows the image as the frame's refresh leaves it.
//
// Two ready flags: PageReady gates the combo handler; DiagramReady keeps
// PageTexts and the scroll box's resize from drawing while PageCreate runs,
// so that PageCreate draws the diagram once (in PageLoad).
#pragma once
#include <cstdint>

#include "platform/ui/Vcl.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_inout_control : public TFrame {
 public:
  TVC2Frame_inout_control(TComponent* owner, uint8_t view);
  // The page forgets the frame (a host going away deletes it too).
  ~TVC2Frame_inout_control() override;
  const uint8_t ViewIndex;
  TControlBar* ControlBar1;
  TToolBar* ToolBar_type_control;
  TPanel* Panel_type_control;
  TComboBox* ComboBox_type_control;
  TScrollBox* ScrollBox_Block;
  TImage* Image_block_control;

  void ComboBox_type_controlChange(TObject* sender);
  void ScrollBox_BlockResize(TObject* sender);
  void Image_block_controlClick(TObject* sender);
  void Image_block_controlDblClick(TObject* sender);
  void Image_block_controlMouseMove(TObject* sender, TShiftState shift, int x, int y);

  // The control type in this view's image.
  uint16_t ControlType() const;
  // Draws the diagram of the view's control type.
  void DrawDiagram();
};

namespace Vc2frm_inout_control {
TVC2Frame_inout_control* Instance(uint8_t view);
extern uint8_t PageReady;
extern uint8_t DiagramReady;
}  // namespace Vc2frm_inout_control

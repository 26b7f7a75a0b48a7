// Control type page: the control type of a drive commanded from its
// terminals (image offset 140) chosen in a combo box, and the control block
// diagram of that type below it. Pointing at a selector block of the
// diagram highlights a choice, a click writes it, a double click on a block
// opens the page behind it. No numeric editors, no polling: the diagram
// shows the image as the frame's refresh leaves it.
//
// Two ready flags: PageReady gates the combo handler; the frame's
// DiagramReady keeps PageTexts and the scroll box's resize from drawing
// while PageCreate runs, so that PageCreate draws the diagram once (in
// PageLoad).
#pragma once
#include <cstdint>

#include "platform/ui/Vcl.h"
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/control/Vc2ControlTypeParts.h"

// The type bar and the diagram are the shared control type parts on the
// I/O host kind.
class TVC2Frame_inout_control : public TFrame, public Vc2ControlTypeParts {
 public:
  TVC2Frame_inout_control(TComponent* owner, uint8_t view);
  // The page forgets the frame (a host going away deletes it too).
  ~TVC2Frame_inout_control() override;
  const uint8_t ViewIndex;

  void ComboBox_type_controlChange(TObject*) { TypeComboChange(); }
  void ScrollBox_BlockResize(TObject*) { TypeBoxResize(); }
  void Image_block_controlClick(TObject*) { TypeImageClick(); }
  void Image_block_controlDblClick(TObject*) { TypeImageDblClick(); }
  void Image_block_controlMouseMove(TObject*, TShiftState, int x, int y) { TypeImageMouseMove(x, y); }
};

PAGE_UNIT_DECLARE(Vc2frm_inout_control)
namespace Vc2frm_inout_control {
TVC2Frame_inout_control* Instance(uint8_t view);
extern uint8_t PageReady;
}  // namespace Vc2frm_inout_control

// The frame both VC1 control type pages share: a control bar with the
// type's caption and its combo box, and below it the control block diagram
// of the chosen type in a scroll box. Pointing at a block highlights it, a
// click commits the hovered selector row, a double click opens the block's
// page in the block window. The frame registers its diagram with the
// engine while it exists, so that pages changing what the diagram shows
// can redraw it (Vc1DrawPageDiagram).
//
// Two ready flags: the pattern's PageReady gates the combo handler; the
// frame's DiagramReady keeps PageTexts and the scroll box's resize from
// drawing while PageCreate runs, so that PageCreate draws the diagram once
// (in PageLoad). User-interface thread only.
#pragma once
#include "pages/ControlTypeBar.h"
#include "vc1/pages/Vc1PagePattern.h"

struct Vc1BlockDiagramDesc;

class TVC1ControlTypeFrame : public TVC1PageFrame, public ControlTypeBar {
 public:
  // busType: 0 I/O control, 1 Modbus control (offset 110); modeOffset the
  // image field of the control mode that selects the diagram.
  TVC1ControlTypeFrame(TComponent* owner, uint8_t view, unsigned busType, const Vc1ImageField& mode);
  ~TVC1ControlTypeFrame() override;

  bool DiagramReady = false;

  uint16_t ControlMode() const { return ImageU16(mode_.offset); }
  Vc1BlockDiagramDesc* Diagram() const;
  void DrawDiagram();
  // The combo's items (index = control mode), selected by the image.
  void FillTypeItems(std::initializer_list<const LangText4*> items);

  void ComboBox_type_controlChange(TObject*);
  void ScrollBox_BlockResize(TObject*);
  void Image_block_controlClick(TObject*);
  void Image_block_controlDblClick(TObject*);
  void Image_block_controlMouseMove(TObject*, TShiftState, int x, int y);

  void PageExtent(int& height, int& width) const override;

 protected:
  const unsigned busType_;
  const Vc1ImageField mode_;
};

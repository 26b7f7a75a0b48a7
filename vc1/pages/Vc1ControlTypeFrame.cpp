#include "vc1/pages/Vc1ControlTypeFrame.h"

#include "core/Globvar.h"
#include "vc1/diagram/Vc1BlockEngine.h"
#include "vc1/diagram/Vc1ControlDiagrams.h"

TVC1ControlTypeFrame::TVC1ControlTypeFrame(TComponent* owner, uint8_t view, unsigned busType, const Vc1ImageField& mode)
    : TVC1PageFrame(owner, view, 640, 480), busType_(busType), mode_(mode) {
  // The diagram takes the whole page: the frame fills its host, and the
  // scroll box's resize centres the diagram again.
  Align = alClient;
  Panel_frm->Align = alClient;
  // Narrow enough for the frame's page host at its first size (336 wide):
  // the combo must not be cut off at the right.
  BuildControlTypeBar(this, Panel_frm, *this, 334, 170);
  ComboBox_type_control->OnChange = Bind(this, &TVC1ControlTypeFrame::ComboBox_type_controlChange);
  ScrollBox_Block->OnResize = Bind(this, &TVC1ControlTypeFrame::ScrollBox_BlockResize);
  Image_block_control->OnClick = Bind(this, &TVC1ControlTypeFrame::Image_block_controlClick);
  Image_block_control->OnDblClick = Bind(this, &TVC1ControlTypeFrame::Image_block_controlDblClick);
  Image_block_control->OnMouseMove = Bind(this, &TVC1ControlTypeFrame::Image_block_controlMouseMove);
  // A new page starts with no block of an old diagram highlighted.
  if (view < 2) Vc1DiagramState.Highlighted[view] = nullptr;
  Vc1SetControlDiagramPage(view, busType_, Image_block_control, ScrollBox_Block);
}

TVC1ControlTypeFrame::~TVC1ControlTypeFrame() {
  // The engine must not draw into an image that is gone.
  Vc1SetControlDiagramPage(ViewIndex, busType_, nullptr, nullptr);
}

Vc1BlockDiagramDesc* TVC1ControlTypeFrame::Diagram() const { return Vc1ControlDiagramFor(ControlMode()); }

void TVC1ControlTypeFrame::DrawDiagram() {
  Vc1DrawBlockDiagram(Image_block_control, ScrollBox_Block, Diagram(), ViewIndex);
}

void TVC1ControlTypeFrame::FillTypeItems(std::initializer_list<const LangText4*> items) {
  ComboBox_type_control->Items->Clear();
  for (const LangText4* t : items) ComboBox_type_control->Items->Add(Tx(*t));
  const uint16_t mode = ControlMode();
  ComboBox_type_control->ItemIndex = mode < items.size() ? static_cast<int>(mode) : -1;
}

void TVC1ControlTypeFrame::ComboBox_type_controlChange(TObject*) {
  if (!Ready()) return;
  const int index = ComboBox_type_control->ItemIndex;
  if (index < 0) return;
  // Every choice is stored and, live, sent: also the one already stored.
  SetImageU16(mode_.offset, static_cast<uint16_t>(index));
  DrawDiagram();
  if (ViewIndex < 2) Vc1DiagramState.Highlighted[ViewIndex] = nullptr;
  SendIfLive(mode_.offset);
}

void TVC1ControlTypeFrame::ScrollBox_BlockResize(TObject*) {
  if (DiagramReady) DrawDiagram();
}

void TVC1ControlTypeFrame::Image_block_controlClick(TObject*) {
  Vc1BlockDiagramRefresh(Image_block_control, ScrollBox_Block, Diagram(), ViewIndex);
}

void TVC1ControlTypeFrame::Image_block_controlDblClick(TObject*) { Vc1BlockDiagramClick(Image_block_control->Canvas); }

void TVC1ControlTypeFrame::Image_block_controlMouseMove(TObject*, TShiftState, int x, int y) {
  Vc1BlockDiagramMouseMove(Image_block_control->Canvas, Diagram(), x, y);
}

void TVC1ControlTypeFrame::PageExtent(int& height, int& width) const {
  height = Height();
  width = Width();
}

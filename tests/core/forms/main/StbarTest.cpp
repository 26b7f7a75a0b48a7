// The status bar: cell layout, sunken frames, filler and size grip as
// drawn (recording canvas), single-cell redraws, redraws after a resize
// and the self-check message.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/Globvar.h"
#include "core/forms/WindowParts.h"
#include "core/forms/Stbar.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"

namespace {

std::vector<int>& Painted() {
  static std::vector<int> p;
  return p;
}
void Painter(TImage* image, StbarCell** cells, uint16_t index) {
  ASSERT_NE(image, nullptr);
  ASSERT_NE(cells, nullptr);
  Painted().push_back(index);
}

// The main VC2 frame's layout: seven cells, the last only a grip area.
StbarCell g_cells[7];
StbarCell* g_table[8];
void ResetCells(std::initializer_list<uint16_t> widths) {
  int i = 0;
  for (uint16_t w : widths) {
    g_cells[i] = StbarCell{0, 0, 0, w, &Painter};
    g_table[i] = &g_cells[i];
    ++i;
  }
  g_table[i] = nullptr;
}

constexpr TColor kGrey = 0x808080;

class StbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UiTest::EnsureApplication();
    form_ = new TForm(Application);
    form_->ClientWidth = 1200;
    form_->ClientHeight = 200;
    panel_ = PlacedControl<TPanel>(form_, form_, 0, 100, 700, 20);
    ResetCells({170, 210, 85, 100, 100, 60, 20});
    Painted().clear();
  }
  void TearDown() override {
    DeleteStbarx(bar_);
    delete form_;
  }
  // A bar whose drawing from now on goes to the recording canvas.
  void Record() {
    rec_.Clear();
    bar_->canvas = &rec_;
    Painted().clear();
  }
  // Sunken cell frames drawn: the left edge polygon starts at (x, 1) in grey.
  std::vector<int> FrameLefts() const {
    std::vector<int> xs;
    for (const CanvasOp& op : rec_.OfKind(CanvasOp::Polygon))
      if (op.points.size() == 4 && op.points[0].y == 1 && op.points[1] == TPoint(op.points[0].x + 1, 2) &&
          op.points[2].x == op.points[0].x + 1 && op.brushColor == kGrey)
        xs.push_back(op.points[0].x);
    return xs;
  }
  // Size-grip strokes: white single lines across the corner (R, B).
  int GripStrokes(int R, int B) const {
    int n = 0;
    for (const CanvasOp& op : rec_.OfKind(CanvasOp::Polygon))
      if (op.penColor == clWhite && op.points.size() == 4 && op.points[1].x == R && op.points[0].y == B &&
          op.points[1] == op.points[2])
        ++n;
    return n;
  }

  TForm* form_ = nullptr;
  TPanel* panel_ = nullptr;
  Stbarx* bar_ = nullptr;
  TRecordingCanvas rec_{2000, 40};
};

TEST_F(StbarTest, LaysCellsOutWithTwoPixelGapsAndTheImageHeight) {
  bar_ = new Stbarx(panel_, g_table, true);
  const int xs[] = {0, 172, 384, 471, 573, 675, 737};
  ASSERT_EQ(bar_->cellCount, 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(g_cells[i].x, xs[i]);
    EXPECT_EQ(g_cells[i].y, 1);
    EXPECT_EQ(g_cells[i].height, 20);
  }
  EXPECT_EQ(bar_->lastWidth, 700);
  EXPECT_EQ(bar_->errorBits, 0u);
  // The bitmap is wider than the screen, so growing rarely widens it.
  EXPECT_GE(bar_->image->Picture->GetBitmap()->GetWidth(), Screen->GetWidth() + 10);
  EXPECT_EQ(bar_->image->Picture->GetBitmap()->GetHeight(), 20);
}

TEST_F(StbarTest, RedrawDrawsEveryFramePainterFillerAndGrip) {
  panel_->Width = 900;
  bar_ = new Stbarx(panel_, g_table, true);
  Record();
  bar_->Redraw();
  EXPECT_EQ(Painted(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  // Seven cell frames, then the filler from 757 + 2 to the panel's width.
  EXPECT_EQ(FrameLefts(), (std::vector<int>{0, 172, 384, 471, 573, 675, 737, 759}));
  const auto fills = rec_.OfKind(CanvasOp::FillRect);
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills[0].brushColor, clBtnFace);
  EXPECT_EQ(GripStrokes(899, 19), 3);
}

TEST_F(StbarTest, EmptyTableGivesOneFillerAndTheGripOnlyWhenAsked) {
  StbarCell* none[] = {nullptr};
  bar_ = new Stbarx(panel_, none, true);
  Record();
  bar_->Redraw();
  EXPECT_EQ(bar_->cellCount, 0);
  EXPECT_EQ(FrameLefts(), (std::vector<int>{0}));
  EXPECT_EQ(GripStrokes(699, 19), 3);

  DeleteStbarx(bar_);
  bar_ = new Stbarx(panel_, none, false);
  Record();
  bar_->Redraw();
  EXPECT_EQ(FrameLefts(), (std::vector<int>{0}));
  EXPECT_EQ(GripStrokes(699, 19), 0);
}

TEST_F(StbarTest, CellsWiderThanThePanelLeaveNoFiller) {
  ResetCells({400, 400});
  bar_ = new Stbarx(panel_, g_table, false);
  Record();
  bar_->Redraw();
  EXPECT_EQ(FrameLefts(), (std::vector<int>{0, 402}));
}

TEST_F(StbarTest, OneCellRedrawsItsPainterAndTheGripOnlyNearTheEdge) {
  ResetCells({170, 210, 85, 100, 100, 60, 20});
  panel_->Width = 760;  // the last cell ends at 757, within 15 pixels
  bar_ = new Stbarx(panel_, g_table, true);
  Record();
  bar_->RedrawCell(2);
  EXPECT_EQ(Painted(), (std::vector<int>{2}));
  EXPECT_TRUE(FrameLefts().empty());
  EXPECT_EQ(GripStrokes(759, 19), 0);

  Record();
  bar_->RedrawCell(6);
  EXPECT_EQ(Painted(), (std::vector<int>{6}));
  EXPECT_EQ(GripStrokes(759, 19), 3);

  Record();
  bar_->RedrawCell(7);  // past the table: nothing
  EXPECT_TRUE(Painted().empty());
  EXPECT_TRUE(rec_.Ops.empty());
}

TEST_F(StbarTest, GrowingRedrawsOnlyTheCellsNearTheOldAndNewEdges) {
  bar_ = new Stbarx(panel_, g_table, true);  // 700 wide
  Record();
  panel_->Width = 800;  // through the panel's resize event
  // Cell 5 (675..735) crosses the old grip area and edge; cell 6
  // (737..757) lies between the old and the new edge.
  EXPECT_EQ(Painted(), (std::vector<int>{5, 6}));
  EXPECT_EQ(FrameLefts(), (std::vector<int>{675, 737, 759}));
  EXPECT_EQ(GripStrokes(799, 19), 3);
  EXPECT_EQ(bar_->lastWidth, 800);

  Record();
  panel_->Width = 700;  // shrinking: only the cell under the new grip area
  EXPECT_EQ(Painted(), (std::vector<int>{5}));
  EXPECT_EQ(GripStrokes(699, 19), 3);
  EXPECT_EQ(bar_->lastWidth, 700);
}

TEST_F(StbarTest, APanelWiderThanTheBitmapWidensIt) {
  bar_ = new Stbarx(panel_, g_table, true);
  const int wide = bar_->image->Picture->GetBitmap()->GetWidth() + 50;
  form_->ClientWidth = wide + 10;
  panel_->Width = wide;
  EXPECT_EQ(bar_->image->Picture->GetBitmap()->GetWidth(), wide);
  EXPECT_EQ(bar_->lastWidth, wide);
}

TEST_F(StbarTest, SelfCheckReportsMissingPartsWithAllBitsSeen) {
  UiTest::MessageBoxRecorder boxes;
  bar_ = new Stbarx(panel_, g_table, true);
  EXPECT_EQ(boxes.Count(), 0);
  delete bar_->image;  // the picture went with its window
  bar_->Redraw();
  ASSERT_GE(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Caption, L"Class Stbarx Error");
  EXPECT_EQ(boxes.Last().Text, L"Code Error: 00000002");
  EXPECT_EQ(boxes.Last().Flags & 0xF0, MB_ICONERROR);
  const int shown = boxes.Count();
  Painted().clear();
  bar_->RedrawCell(0);  // nothing to draw on: no painter call, no crash
  EXPECT_TRUE(Painted().empty());
  bar_->DrawSizeGrip();
  EXPECT_GT(boxes.Count(), shown);

  boxes.Clear();
  Stbarx orphan(nullptr, g_table, true);
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Text, L"Code Error: 00000003");
}

TEST_F(StbarTest, DeletingDetachesFromThePanel) {
  bar_ = new Stbarx(panel_, g_table, true);
  EXPECT_TRUE(static_cast<bool>(panel_->OnResize));
  DeleteStbarx(bar_);
  EXPECT_EQ(bar_, nullptr);
  EXPECT_FALSE(static_cast<bool>(panel_->OnResize));
  DeleteStbarx(bar_);  // a second time does nothing
  panel_->Width = 650;
}

}  // namespace

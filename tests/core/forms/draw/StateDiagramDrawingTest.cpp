// State diagrams drawn on the recording canvas and on a real bitmap: box
// drawing, the arrows' fill, and pictures of every diagram (written to
// $FVS_DIAGRAM_PNG_DIR when set, for a look by eye).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Settings.h"
#include "core/forms/StateDiagramDrawing.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"

namespace {

// Checks the state diagram code at two levels: the operations that drawing one box or one diagram
// records on a TRecordingCanvas, and the pixels a whole diagram leaves on a TBitmap. The bitmap
// tests draw a diagram, then call PlanStateDiagram with the same arguments and use the coordinates
// of its items to choose which pixels to read. The global Settings is shared by all of them, so
// SetUp clears it and selects language 1 before each test; a language set by one test does not
// reach the next.
class StateDiagramDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&Settings, 0, sizeof(Settings));
    Settings.UiLanguage = 1;
    UiTest::EnsureApplication();
  }
  static void Save(TBitmap& bmp, const char* name) {
    const char* dir = std::getenv("FVS_DIAGRAM_PNG_DIR");
    if (!dir) return;
    const std::string path = std::string(dir) + "/" + name + ".png";
    bmp.SaveToPngFile(UnicodeString(path.begin(), path.end()));
  }
};

}  // namespace

TEST_F(StateDiagramDrawingTest, PlainBoxHasBevelPanelAndTwoCentredLines) {
  TRecordingCanvas c;
  // The returned plan is dropped: the call is made for the state it sets on the boxes that
  // StateDiagramBoxes hands out next. Without it box 5 would not be sure to have its active
  // colours.
  PlanStateDiagram(StateDiagram::Cia402, 300, 400, 5, 0, true);
  unsigned n;
  DiagramStateBox* const* l = StateDiagramBoxes(StateDiagram::Cia402, n);
  const DiagramStateBox& b = *l[5];  // "Operation" / "Enabled", active
  DrawStateBox(&c, b, TRect(10, 10, 100, 50));
  const auto rects = c.OfKind(CanvasOp::Rectangle);
  ASSERT_GE(rects.size(), 2u);
  // The first rectangle is the whole box and the last one the panel, 4 pixels in at the left and
  // top and 3 at the right and bottom: 10 becomes 14, 100 becomes 97. What is drawn between them
  // is left open.
  EXPECT_EQ(rects.front().args, (std::vector<int>{10, 10, 100, 50}));
  EXPECT_EQ(rects.front().brushColor, clRed);
  EXPECT_EQ(rects.back().args, (std::vector<int>{14, 14, 97, 47}));
  EXPECT_EQ(rects.back().brushColor, kStatePaleYellow);
  std::vector<UnicodeString> texts;
  for (const auto& op : c.Ops)
    if (op.kind == CanvasOp::TextRect || op.kind == CanvasOp::TextOut) {
      texts.push_back(op.text);
      EXPECT_EQ(op.fontColor, clBlue);
      EXPECT_EQ(op.fontSize, 9);
    }
  EXPECT_EQ(texts, (std::vector<UnicodeString>{L"Operation", L"Enabled"}));
  // A box of another shape draws nothing.
  c.Clear();
  // A copy, so that the changed shape does not stay in the shared box.
  DiagramStateBox odd = b;
  odd.Shape = 7;
  DrawStateBox(&c, odd, TRect(0, 0, 50, 50));
  EXPECT_TRUE(c.Ops.empty());
}

TEST_F(StateDiagramDrawingTest, LanguageChangeShowsAtTheNextDraw) {
  TRecordingCanvas c(600, 500);
  // Changed after SetUp chose language 1 and just before the draw, with no other call between: the
  // texts must be looked up while drawing.
  Settings.UiLanguage = 2;
  DrawStateDiagram(&c, 600, 500, StateDiagram::Modbus, 6, 0, true);
  bool found = false;
  for (const auto& op : c.Ops) found = found || op.text == L"Réaction défaut";
  EXPECT_TRUE(found);
}

TEST_F(StateDiagramDrawingTest, EveryDiagramDrawsWithFilledArrows) {
  const struct {
    StateDiagram d;
    uint16_t state, status;
    bool enabled;
    const char* name;
    int w, h;
  } cases[] = {
      {StateDiagram::Cia402, 5, 0, true, "cia402", 300, 360},
      {StateDiagram::Ecat, 2, 0, true, "ecat", 220, 260},
      {StateDiagram::EcatSecond, 1, 0, false, "afe_ecat_disabled", 220, 260},
      {StateDiagram::Modbus, 7, 0, true, "modbus", 300, 340},
      {StateDiagram::SensorInterface, 13, 0, true, "sensor", 600, 420},
      {StateDiagram::Profinet, 4, 0x0008, true, "profinet", 280, 300},
      {StateDiagram::Profibus, 8, 0, true, "profibus", 280, 360},
  };
  for (const auto& c : cases) {
    TBitmap bmp;
    bmp.SetSize(c.w, c.h);
    TCanvas* cv = bmp.Canvas();
    cv->Brush->Color = clWhite;
    // A white ground makes an unfilled arrow show up, as its inside would read white and not the
    // fill.
    cv->FillRect(TRect(0, 0, c.w, c.h));
    DrawStateDiagram(cv, c.w, c.h, c.d, c.state, c.status, c.enabled);
    Save(bmp, c.name);
    // Every arrow's inside carries the fill: the pixel just beside the
    // start of each arrow's centre line, inside the shaft.
    const StateDiagramPlan p = PlanStateDiagram(c.d, c.w, c.h, c.state, c.status, c.enabled);
    for (const auto& it : p.items) {
      if (it.kind != StateDiagramItem::Straight) continue;
      // Steps 3 pixels from the start towards the end, along x if the arrow is horizontal, else
      // along y. From x 50 to 80 dx is 3 and dy 0; from y 100 up to 60 dx is 0 and dy -3.
      const int dx = it.x[1] > it.x[0] ? 3 : it.x[1] < it.x[0] ? -3 : 0;
      const int dy = dx ? 0 : (it.y[1] > it.y[0] ? 3 : -3);
      // Arrows under 10 pixels long are passed over, as so short a shaft leaves little room for
      // the sample.
      if (std::abs(it.x[1] - it.x[0]) + std::abs(it.y[1] - it.y[0]) < 10) continue;
      EXPECT_EQ(ColorToRGB(cv->GetPixel(it.x[0] + dx, it.y[0] + dy)), p.arrowFill)
          << c.name << " arrow at " << it.x[0] << "," << it.y[0];
    }
    // The active box's panel shows its colour (a plain box's panel corner).
    for (const auto& it : p.items) {
      if (it.kind != StateDiagramItem::Box || it.box->Shape != kStateBoxPlain) continue;
      EXPECT_EQ(ColorToRGB(cv->GetPixel(it.rect.Left + 6, it.rect.Top + 6)), ColorToRGB(it.box->InnerColor))
          << c.name << " box " << it.box->StateKey;
    }
  }
}

TEST_F(StateDiagramDrawingTest, ElbowArrowsAreFilledInside) {
  TBitmap bmp;
  bmp.SetSize(300, 360);
  TCanvas* cv = bmp.Canvas();
  cv->Brush->Color = clWhite;
  cv->FillRect(TRect(0, 0, 300, 360));
  DrawStateDiagram(cv, 300, 360, StateDiagram::Cia402, 2, 0, true);
  const StateDiagramPlan p = PlanStateDiagram(StateDiagram::Cia402, 300, 360, 2, 0, true);
  int elbows = 0;
  for (const auto& it : p.items) {
    if (it.kind != StateDiagramItem::Elbow) continue;
    ++elbows;
    // Midway along the first segment, on the centre line.
    const int x = (it.x[0] + it.x[1]) / 2, y = (it.y[0] + it.y[1]) / 2;
    EXPECT_EQ(ColorToRGB(cv->GetPixel(x, y)), kStateArrowGreen) << x << "," << y;
  }
  // Without this count the test would pass on a plan that holds no elbow at all.
  EXPECT_EQ(elbows, 2);
}

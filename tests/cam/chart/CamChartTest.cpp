// The cam chart drawn on the recording canvas (7 pixels per character,
// text height = size * 4 / 3) and driven by the mouse as the cam editor's
// chart host drives it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cam/CMxGraph.h"
#include "core/Globvar.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "tests/support/CoreMessageLog.h"

namespace {

// Draws the cam chart on a recording canvas and works it with mouse, scroll bar and timer calls
// made by hand. Load fills the store, computes both curves and redraws; the tests then read the
// scale, markers, ticks and recorded drawing operations. Load has to come first, because mouse
// positions are taken from the scale and markers of the last redraw. Point drags, pans and
// scrolling take effect when the test fires the matching timer, while a zoom band acts when the
// button is released.
class CamChart : public ::testing::Test {
 protected:
  void SetUp() override {
    // The form below is created with Application as its owner, so that has to exist first.
    UiTest::EnsureApplication();
    GlobvarInit();
    InstallCoreMessageLog();
    form = std::make_unique<TForm>(Application);
    panel = new TPanel(form.get());
    panel->Parent = form.get();
    panel->SetBounds(0, 0, 800, 600);
    chart = std::make_unique<CMxGraph>(panel, 2, 20002);
    rec = std::make_unique<TRecordingCanvas>(800, 500);
    chart->RedirectScreen(rec.get(), 800, 500);
  }
  void TearDown() override {
    // The chart was built on the panel, which the form owns, so it goes before the form. The
    // canvas it draws on is a member and is still there.
    chart.reset();
    form.reset();
    g_MessageBoxHook = nullptr;
    GlobvarDone();
  }
  // Loads a cam as the editor does and draws it.
  void Load(const std::vector<int32_t>& keys) {
    chart->Clear();
    for (size_t i = 0; i < keys.size(); ++i) chart->AppendKey(keys[i], static_cast<int32_t>(i), i + 1 == keys.size());
    chart->InterpolateLinearAll();
    chart->InterpolateCubicAll();
    // Drops what was recorded so far, so that counted operations belong to this one redraw.
    rec->Clear();
    chart->Redraw();
  }
  // The curves are told apart by the colour of their pen.
  std::vector<CanvasOp> Polylines(TColor colour) const {
    std::vector<CanvasOp> out;
    for (const CanvasOp& op : rec->OfKind(CanvasOp::Polyline))
      if (op.penColor == colour) out.push_back(op);
    return out;
  }
  static TShiftState Held(TMouseButton b) {
    TShiftState s;
    s << (b == mbLeft ? ssLeft : ssRight);
    return s;
  }
  // Fires no timer, so it serves for zoom bands; point drags and pans are spelled out in their
  // tests. The release passes an empty shift state because the button is no longer held.
  void Drag(TMouseButton b, int x0, int y0, int x1, int y1) {
    chart->OnChartMouseDown(nullptr, b, Held(b), x0, y0);
    chart->OnChartMouseMove(nullptr, Held(b), x1, y1);
    chart->OnChartMouseUp(nullptr, b, TShiftState(), x1, y1);
  }
  const CamGraphScale& S() const { return chart->scale; }

  std::unique_ptr<TForm> form;
  TPanel* panel = nullptr;
  std::unique_ptr<CMxGraph> chart;
  std::unique_ptr<TRecordingCanvas> rec;
};

TEST_F(CamChart, AnEmptyChartShowsTheDefaultRanges) {
  Load({});
  EXPECT_DOUBLE_EQ(S().xMin, 0);
  EXPECT_DOUBLE_EQ(S().xMax, 1);
  EXPECT_DOUBLE_EQ(S().curve[0].min, -1);
  EXPECT_DOUBLE_EQ(S().curve[0].max, 1);
  EXPECT_TRUE(Polylines(chart->curveColor[0]).empty());
  EXPECT_GT(chart->YTickCount(), 0);
  EXPECT_EQ(chart->MarkerCount(), 0);
}

TEST_F(CamChart, TheWidenedRangeChoosesTheLabelFormat) {
  Load({0, 500, 1000});
  // The range is widened by 5 percent of its height on both sides. The widened top of 1050 brings
  // the exponent format, while 900 widens to 945 and keeps the plain one.
  EXPECT_DOUBLE_EQ(S().curve[0].max, 1050);
  EXPECT_DOUBLE_EQ(S().curve[0].min, -50);
  EXPECT_EQ(chart->YAxis().Format, L"0.###e+");
  Load({0, 450, 900});
  EXPECT_DOUBLE_EQ(S().curve[0].max, 945);
  EXPECT_EQ(chart->YAxis().Format, L"0.");
  Load({700});  // one key: x 0 +- 1, y +- 10
  EXPECT_DOUBLE_EQ(S().xMin, -1);
  EXPECT_DOUBLE_EQ(S().xMax, 1);
  EXPECT_DOUBLE_EQ(S().curve[0].max, 710);
}

TEST_F(CamChart, PixelsCurvesMarkersAndCursorLinesLieWhereTheFormulaPutsThem) {
  chart->showMarkers = 1;
  chart->xCursorsOn = chart->yCursorsOn = 1;
  // The form owns the label and frees it.
  auto* x1 = new TLabel(form.get());
  chart->xReadout1 = x1;
  const std::vector<int32_t> keys = {100, 900, 300, 700, 500};
  Load(keys);
  const CamCurveScale& c = S().curve[0];
  ASSERT_GT(chart->YTickCount(), 1);
  for (int i = 0; i < chart->YTickCount(); ++i) {
    const double v = chart->YTick(i).Value;
    // Canvas y grows downwards, so the height is taken off the bottom: the minimum lands on
    // plotBottom, the maximum on plotBottom - plotHeight. Adding 0.5 before the cut rounds to the
    // nearest pixel.
    EXPECT_EQ(chart->YTick(i).Pixel,
              S().plotBottom - static_cast<int>(S().plotHeight * (v - c.min) / (c.max - c.min) + 0.5));
  }
  const auto lines = Polylines(chart->curveColor[0]);
  ASSERT_EQ(lines.size(), 1u);
  for (const TPoint& p : lines[0].points) {
    EXPECT_GE(p.x, S().plotLeft);
    EXPECT_LE(p.x, S().plotLeft + S().plotWidth);
    EXPECT_GE(p.y, S().plotBottom - S().plotHeight);
    EXPECT_LE(p.y, S().plotBottom);
  }
  EXPECT_EQ(rec->OfKind(CanvasOp::Ellipse).size(), keys.size());
  ASSERT_EQ(chart->MarkerCount(), 5);
  EXPECT_EQ(chart->Marker(2).y,
            S().plotBottom - static_cast<int>(S().plotHeight * (300 - c.min) / (c.max - c.min) + 0.5));
  // Cursors at a quarter and three quarters, a vertical line from each x
  // handle to the plot bottom.
  const double range = S().xMax - S().xMin;
  // Five keys span x from 0 to 4, which puts the cursors at 1 and 3; the caption checked below is
  // the first of them.
  EXPECT_DOUBLE_EQ(chart->Cursor(0).Offset, range / 4);
  EXPECT_DOUBLE_EQ(chart->Cursor(1).Offset, 3 * range / 4);
  int downLines = 0;
  for (const CanvasOp& op : rec->OfKind(CanvasOp::LineTo))
    if (op.penColor == clBlack && op.args.size() == 2 && op.args[1] == S().plotBottom) ++downLines;
  // Other black lines may also end at the plot bottom, so two is a lower bound.
  EXPECT_GE(downLines, 2);
  EXPECT_EQ(x1->Caption, L"1.0000000");  // on the grid line at x = 1
}

TEST_F(CamChart, APointDragMovesByWholeUnitsHalvesAwayFromZeroAndStopsAtTheLimits) {
  chart->showMarkers = 1;
  Load({1000, 2000, 65000, 1000});
  // One pixel worth 2.5 units on both curves.
  for (int k = 0; k < 2; ++k) {
    chart->scale.curve[k].fixed = 1;
    chart->scale.curve[k].fixedMin = 0;
    // A fixed range of 2.5 times the plot height in pixels makes each pixel worth 2.5 units
    // whatever the plot size.
    chart->scale.curve[k].fixedMax = 2.5 * S().plotHeight;
  }
  // The markers must be placed on the fixed scale before a drag reads their pixels.
  chart->Redraw();
  std::vector<std::pair<uint16_t, uint32_t>> changed;
  chart->onPointChanged = [&](uint16_t v, uint32_t k) { changed.push_back({v, k}); };
  auto dragKey = [&](uint32_t key, int dy) {
    // Read anew for each drag, since the one before may have moved the key.
    const CamPointMarker m = chart->Marker(static_cast<int>(key));
    chart->OnChartMouseDown(nullptr, mbLeft, Held(mbLeft), m.x, m.y);
    // Mode 2 is the drag of a point. A failure here leaves only the lambda, not the test.
    ASSERT_EQ(chart->DragMode(), 2);
    chart->OnChartMouseMove(nullptr, Held(mbLeft), m.x, m.y + dy);
    // The mouse move alone is not enough; the timer applies it to the key.
    chart->OnDragTimer(nullptr);
    chart->OnChartMouseUp(nullptr, mbLeft, TShiftState(), m.x, m.y + dy);
  };
  dragKey(1, -1);  // up: +2.5 -> +3
  // Rounding halves to the even number would give 2002 here.
  EXPECT_EQ(chart->GetKeyValue(1), 2003);
  dragKey(1, 1);  // down: -2.5 -> -3
  EXPECT_EQ(chart->GetKeyValue(1), 2000);
  // 400 pixels are 1000 units, so 65000 would become 66000 and has to stop at 65535, the largest
  // 16-bit point.
  dragKey(2, -400);  // far above the top of the range
  EXPECT_EQ(chart->GetKeyValue(2), 65535);
  // One call for each of the three drags, the last with the limited value and not the one the
  // mouse asked for.
  ASSERT_EQ(changed.size(), 3u);
  EXPECT_EQ(changed[2], (std::pair<uint16_t, uint32_t>{65535, 2}));
  // The curves follow the dragged key.
  EXPECT_DOUBLE_EQ(chart->Store().At(20).value[0], 2000);

  chart->pointsDraggable = 0;
  const CamPointMarker m = chart->Marker(1);
  chart->OnChartMouseDown(nullptr, mbLeft, Held(mbLeft), m.x, m.y);
  EXPECT_EQ(chart->DragMode(), 0);
  EXPECT_FALSE(chart->BandActive());  // the hidden point took the press
}

TEST_F(CamChart, AClickZoomsNothingABandZoomsAndABandUpOrLeftShowsEverything) {
  Load({0, 100, 50, 300, 200, 400, 100, 0});
  const uint64_t before = chart->Redraws();
  const int x = S().plotLeft + 50, y = S().plotBottom - 50;
  chart->OnChartMouseDown(nullptr, mbLeft, Held(mbLeft), x, y);
  chart->OnChartMouseUp(nullptr, mbLeft, TShiftState(), x, y);
  // Press and release on the same pixel make a band without size, which must not even cost a
  // redraw.
  EXPECT_EQ(chart->Redraws(), before);
  EXPECT_EQ(S().fullView, 1);

  // Dragged to the right and down, the direction that zooms in. Eight keys span 0 to 7, and the
  // new window lies inside that.
  Drag(mbLeft, x, y - 100, x + 200, y);
  EXPECT_EQ(S().fullView, 0);
  EXPECT_GT(S().xMin, 0);
  EXPECT_LT(S().xMax, 7);
  // A band with no height: neither zoomed nor redrawn.
  const double xMin = S().xMin;
  const uint64_t zoomed = chart->Redraws();
  Drag(mbLeft, x, y, x + 100, y);
  EXPECT_EQ(chart->Redraws(), zoomed);
  EXPECT_DOUBLE_EQ(S().xMin, xMin);

  Drag(mbLeft, x + 200, y, x, y - 100);  // up and to the left
  EXPECT_EQ(S().fullView, 1);
  EXPECT_DOUBLE_EQ(S().xMin, 0);
  EXPECT_DOUBLE_EQ(S().xMax, 7);
}

TEST_F(CamChart, PanningKeepsTheWindowWidthAndStopsAtBothEnds) {
  Load({0, 100, 50, 300, 200, 400, 100, 0});
  const int x = S().plotLeft + 100, y = S().plotBottom - 100;
  // Zooms in first, as the full view already reaches both ends and leaves nothing to pan.
  Drag(mbLeft, x, y - 100, x + 200, y);
  const double width = S().xMax - S().xMin;
  chart->OnChartMouseDown(nullptr, mbRight, Held(mbRight), x, y);
  ASSERT_EQ(chart->DragMode(), 1);
  chart->OnChartMouseMove(nullptr, Held(mbRight), x + 5000, y);  // far right: the window goes to 0
  chart->OnDragTimer(nullptr);
  chart->Redraw();
  EXPECT_NEAR(S().xMin, 0, 1e-9);
  // The width may differ by 0.05, which is one sample at twenty samples per key.
  EXPECT_NEAR(S().xMax - S().xMin, width, 0.05 + 1e-9);
  // Pressed again without a release in between; this pan must still reach the other end.
  chart->OnChartMouseDown(nullptr, mbRight, Held(mbRight), x, y);
  chart->OnChartMouseMove(nullptr, Held(mbRight), x - 5000, y);
  chart->OnDragTimer(nullptr);
  EXPECT_NEAR(S().xMax, 7, 1e-9);
  chart->OnChartMouseUp(nullptr, mbRight, TShiftState(), x, y);
  EXPECT_EQ(chart->DragMode(), 0);
}

TEST_F(CamChart, TheScrollBarMovesAZoomedWindowPacedByItsTimer) {
  Load({0, 100, 50, 300, 200, 400, 100, 0});
  EXPECT_FALSE(chart->ScrollBar()->Enabled());  // everything is shown
  const int x = S().plotLeft + 100, y = S().plotBottom - 100;
  Drag(mbLeft, x, y - 100, x + 150, y);
  ASSERT_TRUE(chart->ScrollBar()->Enabled());
  const double width = S().xMax - S().xMin;
  // 10000 sends the window to the end of the cam and 0 to its start, but the scale follows only
  // when the scroll timer fires.
  chart->ScrollBar()->UserScroll(scPosition, 10000);
  EXPECT_TRUE(chart->ScrollTimer()->Enabled());
  chart->OnScrollTimer(nullptr);
  EXPECT_NEAR(S().xMax, 7, 1e-9);  // the end of the cam, the width kept
  EXPECT_NEAR(S().xMax - S().xMin, width, 0.05 + 1e-9);
  chart->OnScrollTimer(nullptr);  // nothing moved since: the timer stops
  EXPECT_FALSE(chart->ScrollTimer()->Enabled());
  // A scroll after the timer has stopped must still be carried out.
  chart->ScrollBar()->UserScroll(scPosition, 0);
  chart->OnScrollTimer(nullptr);
  EXPECT_NEAR(S().xMin, 0, 1e-9);
}

TEST_F(CamChart, MoreThanTenCurvesMakeAnInertChartThatSaysSo) {
  CoreMessages().clear();
  CMxGraph inert(panel, 11, 100);
  EXPECT_TRUE(inert.Inert());
  // The constructor reports the count once and still returns an object, so callers have to look at
  // Inert.
  ASSERT_EQ(CoreMessages().size(), 1u);
  EXPECT_EQ(CoreMessages()[0].Text, L"Errore numero diagram, max: 10!");
  // Nothing is compared after these calls; the test is that an inert chart gets through them
  // without drawing tools or data to work on.
  inert.Redraw();
  inert.OnChartMouseDown(nullptr, mbLeft, TShiftState(), 1, 1);
}

}  // namespace

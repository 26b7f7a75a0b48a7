// DiagramxLt: the ring, the ranges it draws, the grid tables and the
// drawing on the recording canvas (7 pixels per character, text height =
// size * 4 / 3), and the mouse: zoom band, pan, cursors and readouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "core/Messaggi.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "scope/Diagramxlt/Diagramxlt.h"
#include "tests/scope/ChartFixture.h"

namespace {

// Drives DiagramxLt through its public members and checks what it computes and what it draws.
// Charts made with Make draw on rec, whose recorded operations the tests count and inspect. Tests
// that need the panel's resize handler or real pixels construct chart on panel instead. Samples go
// in first, Redraw then works out ranges, ticks and grid tables, and only after that do the
// getters and the mouse calls have a view to work from.
class LightChart : public ChartFixture<DiagramxLt> {
 protected:
  LightChart() : ChartFixture(600, 400) {}
  DiagramxLt& Make(uint8_t channels, uint32_t capacity, int w = 600, int h = 400) {
    return Build(channels, capacity, w, h);
  }
  // Each channel gets the same value f(i), and passing ChannelCount() keeps AddSample from
  // refusing the call. The index starts at 0 on every call.
  void Fill(int n, double (*f)(int)) {
    for (int i = 0; i < n; ++i) {
      double v[kLtMaxChannels];
      std::fill(v, v + kLtMaxChannels, f(i));
      chart->AddSample(v, chart->ChannelCount());
    }
  }
  // Counts since the last rec->Clear(), so a test that wants the operations of one step alone has
  // to clear first.
  size_t Count(CanvasOp::Kind k) const { return rec->OfKind(k).size(); }
};

double Index(int i) { return i; }
double Three(int) { return 3; }
double Ramp10(int i) { return i; }  // 11 samples: 0..10
double Wave(int i) { return std::sin(i * 0.1); }

}  // namespace

// ---------------------------------------------------------------- ring

TEST_F(LightChart, RingDropsTheOldestOnceFullAndTimeStartsAtZero) {
  // The usable size is one less than the capacity passed in: 257 gives 256 samples, and the 201
  // used in most tests gives 200.
  auto& c = Make(1, 257);
  EXPECT_EQ(c.MaxSamples(), 256u);
  Fill(256, Index);
  EXPECT_EQ(c.StoredCount(), 256u);
  EXPECT_EQ(c.RingStart(), 0u);
  double v = 256;
  // Sample 257 finds the ring full: the count stays at 256 and the start moves from slot 0 to slot
  // 1.
  c.AddSample(&v, 1);
  EXPECT_EQ(c.StoredCount(), 256u);
  EXPECT_EQ(c.RingStart(), 1u);
  c.Redraw();
  EXPECT_EQ(c.TimeBottom(), 0.0);
  // 256 samples span 255 periods, and time is counted from the oldest sample still held, so
  // dropping one does not shift the axis.
  EXPECT_EQ(c.TimeTop(), 255.0);
  ASSERT_GT(c.TimeGridCount(), 0);
  EXPECT_EQ(c.TimeGrid()[0].Value, 0.0);
  // The dropped sample (0) no longer counts: the range runs 1..256 plus 5 %.
  EXPECT_DOUBLE_EQ(c.ChannelScale[0].ShownMin, 1 - 0.05 * 255);
  // The span is 256 - 1 = 255 and 5 % of it is 12.75, so the shown range is -11.75 to 268.75.
  EXPECT_DOUBLE_EQ(c.ChannelScale[0].ShownMax, 256 + 0.05 * 255);
}

TEST_F(LightChart, WrongValueCountIsRefusedWithAMessage) {
  UiTest::MessageBoxRecorder boxes;
  auto& c = Make(1, 101);
  double v[2] = {1, 2};
  c.AddSample(v, 2);
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Text, L"Error Diagram Num. Dat");
  EXPECT_EQ(boxes.Last().Caption, LangText(TXT_WARNING));
  EXPECT_EQ(c.StoredCount(), 0u);
  // A correct count is stored without a message. That also gives SetSample an existing slot 0, so
  // its refusal below can only come from the count of 2.
  c.AddSample(v, 1);
  c.SetSample(v, 2, 0);
  EXPECT_EQ(boxes.Count(), 2);
}

TEST_F(LightChart, EachSlotHoldsEveryChannelOfAWideChart) {
  auto& c = Make(8, 101);
  for (int i = 0; i < 5; ++i) {
    double v[8];
    // Channel k holds 10k to 10k + 4, so the channels never overlap and a value landing in the
    // wrong one would change that channel's range.
    for (int k = 0; k < 8; ++k) v[k] = 10.0 * k + i;
    c.AddSample(v, 8);
  }
  // The first seven values equal what slot 2 already holds; only channel 7 changes, from 72 to
  // 500. Its range becomes 70..500 plus 21.5 at each end, while channel 3 must stay at 30..34 plus
  // 0.2.
  double seven[8] = {2, 12, 22, 32, 42, 52, 62, 500};
  c.SetSample(seven, 8, 2);
  c.SetSample(seven, 8, 5);  // not stored yet: ignored
  c.Redraw();
  EXPECT_DOUBLE_EQ(c.ChannelScale[7].ShownMax, 500 + 0.05 * (500 - 70));
  EXPECT_DOUBLE_EQ(c.ChannelScale[3].ShownMin, 30 - 0.05 * 4);
  EXPECT_EQ(c.StoredCount(), 5u);
}

// ---------------------------------------------------------------- ranges

TEST_F(LightChart, AutoscaleFixedAndZoomRanges) {
  // Expected ranges by case. Automatic scaling adds 5 % of the span at each end (0..10 gives
  // -0.5..10.5); a span of zero is widened by 1 each way (3 gives 2..4). Fixed limits are used as
  // given, without a margin. Time runs over samples - 1 periods of 0.5, except that an empty chart
  // shows its whole capacity, 199 periods, and a single sample shows -1..1.
  struct Case {
    const char* name;
    int samples;
    double (*f)(int);
    uint8_t fixed;
    double fixedMax, fixedMin;
    double shownMax, shownMin, timeBottom, timeTop;
  } cases[] = {
      {"empty", 0, Index, 0, 0, 0, 1, -1, 0, 199 * 0.5},
      {"one sample", 1, Index, 0, 0, 0, 1, -1, -1, 1},
      {"constant 3", 20, Three, 0, 0, 0, 4, 2, 0, 19 * 0.5},
      {"0..10", 11, Ramp10, 0, 0, 0, 10.5, -0.5, 0, 5},
      {"fixed", 11, Ramp10, 1, 1.5, -1.5, 1.5, -1.5, 0, 5},
      {"fixed equal ends", 11, Ramp10, 1, 2, 2, 3, 1, 0, 5},
      {"fixed reversed: automatic", 11, Ramp10, 1, -1, 1, 10.5, -0.5, 0, 5},
      {"fixed not finite: automatic", 11, Ramp10, 1, std::numeric_limits<double>::infinity(), 0, 10.5, -0.5, 0, 5},
      {"empty fixed", 0, Index, 1, 1.5, -1.5, 1.5, -1.5, 0, 199 * 0.5},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case needs its own chart: samples left from the case before would change both the value
    // range and the time range.
    auto& c = Make(1, 201);
    c.SamplePeriod = 0.5;
    c.ChannelScale[0].Fixed = k.fixed;
    c.ChannelScale[0].FixedMax = k.fixedMax;
    c.ChannelScale[0].FixedMin = k.fixedMin;
    Fill(k.samples, k.f);
    c.Redraw();
    EXPECT_DOUBLE_EQ(c.ChannelScale[0].ShownMax, k.shownMax);
    EXPECT_DOUBLE_EQ(c.ChannelScale[0].ShownMin, k.shownMin);
    EXPECT_DOUBLE_EQ(c.TimeBottom(), k.timeBottom);
    EXPECT_DOUBLE_EQ(c.TimeTop(), k.timeTop);
  }
}

TEST_F(LightChart, ZoomRangeWinsOverFixedAndBadZoomFallsBack) {
  auto& c = Make(1, 201);
  Fill(11, Ramp10);
  c.ChannelScale[0].Fixed = 1;
  c.ChannelScale[0].FixedMax = 1.5;
  c.ChannelScale[0].FixedMin = -1.5;
  c.Redraw();
  // Dragging right and down zooms. The band lies inside the fixed range, so the zoomed limits must
  // fall strictly between -1.5 and 1.5 although Fixed is still set.
  Drag(mbLeft, 100, 50, 200, 120);
  ASSERT_EQ(c.AutoScale, 0);
  EXPECT_DOUBLE_EQ(c.ChannelScale[0].ShownMax, c.ChannelScale[0].ZoomMax);
  EXPECT_LT(c.ChannelScale[0].ShownMax, 1.5);
  EXPECT_GT(c.ChannelScale[0].ShownMin, -1.5);

  // A zoom limit that is not a number must not reach the scale. The test asks only for a finite,
  // ordered range, not for a particular one.
  c.ChannelScale[0].ZoomMax = std::numeric_limits<double>::quiet_NaN();
  c.Redraw();
  EXPECT_TRUE(std::isfinite(c.ChannelScale[0].ShownMax));
  EXPECT_GT(c.ChannelScale[0].ShownMax, c.ChannelScale[0].ShownMin);
}

// ---------------------------------------------------------------- drawing

TEST_F(LightChart, GridTablesFollowTheTicksAndTheTraceIsDrawn) {
  auto& c = Make(1, 201);
  Fill(101, Wave);
  c.Redraw();
  ASSERT_GT(c.ValueGridCount(), 2);
  ASSERT_GT(c.TimeGridCount(), 2);
  for (int i = 1; i < c.ValueGridCount(); ++i) {
    EXPECT_LT(c.ValueGrid()[i].Pixel, c.ValueGrid()[i - 1].Pixel);  // rising values, rising lines
    // The tolerance absorbs rounding in the tick values; neighbouring lines are otherwise exactly
    // one step apart.
    EXPECT_NEAR(c.ValueGrid()[i].Value - c.ValueGrid()[i - 1].Value, c.LeftTicks().Step, 1e-9);
  }
  for (int i = 0; i < c.TimeGridCount(); ++i) {
    const auto& m = c.TimeGrid()[i];
    EXPECT_GE(m.Pixel, c.PlotLeft());
    EXPECT_LE(m.Pixel, c.PlotLeft() + c.PlotWidth());
    // Recomputes the pixel from the value: linear across the plot width, then rounded to the
    // nearest pixel with halves going up, so 120.5 becomes 121.
    const double x = c.PlotLeft() + c.PlotWidth() * (m.Value - c.TimeBottom()) / (c.TimeTop() - c.TimeBottom());
    EXPECT_EQ(m.Pixel, static_cast<int>(std::floor(x + 0.5)));
  }
  // Every grid line is dotted grey; the trace is one polyline in channel 0's
  // colour, clipped to the plot.
  auto polylines = rec->OfKind(CanvasOp::Polyline);
  ASSERT_EQ(polylines.size(), 1u);
  EXPECT_EQ(polylines[0].penColor, 0xFF0000u);
  // One point for each stored sample: the trace is not thinned out at this size.
  EXPECT_EQ(polylines[0].points.size(), 101u);
  bool dotted = false;
  // Needs just one dotted grey line, because other LineTo calls may use a different pen.
  for (const auto& op : rec->OfKind(CanvasOp::LineTo)) dotted |= op.penStyle == psDot && op.penColor == 0x808080;
  EXPECT_TRUE(dotted);
  auto clips = rec->OfKind(CanvasOp::Clip);
  ASSERT_GE(clips.size(), 1u);
  EXPECT_EQ(clips[0].args[0], c.PlotLeft());
  // The frame.
  auto frames = rec->OfKind(CanvasOp::FrameRect);
  ASSERT_FALSE(frames.empty());
  // The plot includes both its edge pixels while FrameRect excludes right and bottom, hence the +
  // 1: a left edge of 50 and a width of 500 give a right argument of 551 and a last drawn column
  // of 550. The frame is looked up as the last FrameRect drawn.
  EXPECT_EQ(frames.back().args,
            (std::vector<int>{c.PlotLeft(), c.PlotBottom() - c.PlotHeight(), c.PlotLeft() + c.PlotWidth() + 1,
                              c.PlotBottom() + 1}));
}

TEST_F(LightChart, TicksAcrossZeroPrintZero) {
  auto& c = Make(1, 201);
  c.ChannelScale[0].Fixed = 1;
  c.ChannelScale[0].FixedMax = 0.7;
  c.ChannelScale[0].FixedMin = -0.7;
  Fill(10, Wave);
  c.Redraw();
  bool zero = false;
  // The comparison is exact on purpose: stepping up from a negative limit in fractions can leave a
  // tiny remainder instead of zero, which would fail here.
  for (int i = 0; i < c.ValueGridCount(); ++i) zero |= c.ValueGrid()[i].Value == 0.0;
  EXPECT_TRUE(zero);
  const auto texts = Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), UnicodeString(L"0.0")), texts.end());
  // Catches a negative zero, which the numeric comparison above lets through: "-0.0" fails, while
  // "-0.5" passes because it holds a digit other than 0.
  for (const auto& t : texts) EXPECT_FALSE(t.rfind(L"-0", 0) == 0 && t.find_first_of(L"123456789") == t.npos) << t;
}

TEST_F(LightChart, NarrowChartKeepsHorizontalGridWithoutTimeLabels) {
  auto& c = Make(1, 257, 80, 300);
  Fill(256, Index);
  c.Redraw();
  ASSERT_GT(c.PlotWidth(), 0);
  // At 80 pixels there is still a plot but no room for time labels. An empty format marks that
  // state, and the vertical grid lines go with the labels; the value grid and the trace stay.
  EXPECT_TRUE(c.TimeTicks().Format.empty());
  EXPECT_EQ(c.TimeGridCount(), 0);
  EXPECT_GT(c.ValueGridCount(), 0);
  EXPECT_EQ(Count(CanvasOp::Polyline), 1u);
}

TEST_F(LightChart, TooSmallImageShowsOnlyTheBackground) {
  // Ten pixels narrower than the chart above, and no plot is left: the background is filled once,
  // and the grid table stays empty.
  auto& c = Make(1, 201, 70, 300);
  Fill(10, Index);
  c.Redraw();
  EXPECT_EQ(Count(CanvasOp::FillRect), 1u);
  EXPECT_EQ(Count(CanvasOp::Polyline), 0u);
  EXPECT_EQ(c.ValueGridCount(), 0);
}

TEST_F(LightChart, HeaderAndTimeTitle) {
  auto& c = Make(1, 201);
  std::wcscpy(c.ChannelScale[0].ChannelName, L"I[A]");
  Fill(10, Index);
  c.Redraw();
  auto texts = Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), UnicodeString(LangText(TXT_ANALYZER))), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), UnicodeString(L"T [s]")), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), UnicodeString(L"I[A]")), texts.end());
  const int withHeader = c.PlotHeight();
  c.HeaderSecondLine = 1;
  c.Redraw();
  // Size 9 text is 9 * 4 / 3 = 12 pixels high on the recording canvas, and the plot gives up
  // exactly that much.
  EXPECT_EQ(c.PlotHeight(), withHeader - 12);  // one more line of Arial 9 bold
  c.HeaderSecondLine = 0;

  c.ShowHeader = 0;
  c.ShowXTitle = 0;
  // Without this the titles recorded by the earlier redraws would still be found and the checks
  // for their absence would fail.
  rec->Clear();
  c.Redraw();
  texts = Texts();
  EXPECT_EQ(std::find(texts.begin(), texts.end(), UnicodeString(L"T [s]")), texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), UnicodeString(L"I[A]")), texts.end());
  EXPECT_GT(c.PlotHeight(), withHeader);
}

TEST_F(LightChart, RightAxisNarrowsThePlot) {
  auto& c = Make(2, 201);
  for (int i = 0; i < 10; ++i) {
    // Channel 1 runs to 9000 and channel 0 to 9, so the two axes need very different steps. A
    // right axis scaled from the wrong channel would show equal steps.
    double v[2] = {double(i), 1000.0 * i};
    c.AddSample(v, 2);
  }
  c.Redraw();
  const int without = c.PlotWidth();
  c.ShowRightAxis = 1;
  c.RightAxisChannel = 1;
  rec->Clear();
  c.Redraw();
  EXPECT_LT(c.PlotWidth(), without);
  EXPECT_GT(c.RightTicks().Step, c.LeftTicks().Step);
}

TEST_F(LightChart, ShowChannelHidesAndIgnoresMissingChannels) {
  auto& c = Make(4, 201);
  Fill(10, Index);
  // Cleared beforehand so that a call which wrongly set the flag would show. The chart has
  // channels 0 to 3; channel 7 has a flag but no data.
  c.ChannelVisible[7] = 0;
  c.ShowChannel(1, 7);
  EXPECT_EQ(c.ChannelVisible[7], 0);
  EXPECT_TRUE(rec->Ops.empty());
  // The first argument is the visibility, the second the channel. A valid call redraws by itself:
  // four channels less the hidden one leave three polylines.
  c.ShowChannel(0, 0);
  EXPECT_EQ(c.ChannelVisible[0], 0);
  EXPECT_EQ(Count(CanvasOp::Polyline), 3u);
}

TEST_F(LightChart, ElevenChannelsGiveAnInertChart) {
  UiTest::MessageBoxRecorder boxes;
  chart = std::make_unique<DiagramxLt>(panel, 11, 201);
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Text, L"Errore numero diagram, max: 10!");
  EXPECT_TRUE(chart->Inert());
  EXPECT_EQ(chart->Image(), nullptr);
  EXPECT_FALSE(panel->OnResize);
  // From here on each entry point is used on the inert chart: adding, drawing, resizing the panel
  // and pressing the mouse must all do nothing. The box count stays at 1, so even AddSample is
  // silent.
  double v[11] = {};
  chart->AddSample(v, 11);
  chart->Redraw();
  panel->SetBounds(0, 0, 300, 200);
  chart->ImageMouseDown(nullptr, mbLeft, TShiftState(), 10, 10);
  EXPECT_EQ(chart->StoredCount(), 0u);
  EXPECT_EQ(boxes.Count(), 1);
  chart.reset();
}

TEST_F(LightChart, PanelResizeRedrawsIntoTheNewSize) {
  chart = std::make_unique<DiagramxLt>(panel, 1, 201);
  ASSERT_TRUE(panel->OnResize);
  Fill(10, Index);
  // The size change alone has to trigger the redraw through the panel's OnResize; the test never
  // calls Redraw, so a plot width above 0 proves that the handler ran.
  panel->SetBounds(0, 0, 300, 200);
  EXPECT_EQ(chart->Image()->Picture->GetWidth(), 300);
  EXPECT_EQ(chart->Image()->Picture->GetHeight(), 200);
  EXPECT_GT(chart->PlotWidth(), 0);
  EXPECT_LT(chart->PlotWidth(), 300);
  chart.reset();
  // The panel outlives the chart, so the destructor must take its handler off; a later resize
  // would otherwise call into a destroyed object.
  EXPECT_FALSE(panel->OnResize);
}

// ---------------------------------------------------------------- zoom and pan

TEST_F(LightChart, DragZoomsReverseDragReturnsClickDoesNothing) {
  auto& c = Make(1, 201);
  Fill(101, Wave);
  c.Redraw();
  // The view before the drag is saved because the band's pixels are converted with the scales that
  // were on screen while it was drawn.
  const double tb = c.TimeBottom(), tt = c.TimeTop();
  const double vmin = c.ChannelScale[0].ShownMin, vmax = c.ChannelScale[0].ShownMax;
  const int pl = c.PlotLeft(), pw = c.PlotWidth(), pb = c.PlotBottom(), ph = c.PlotHeight();

  rec->Clear();
  chart->ImageMouseDown(nullptr, mbLeft, TShiftState{ssLeft}, 100, 50);
  chart->ImageMouseUp(nullptr, mbLeft, TShiftState(), 100, 50);
  // A redraw starts by filling the background, so no FillRect means that the click did not redraw
  // at all.
  EXPECT_EQ(Count(CanvasOp::FillRect), 0u);
  EXPECT_EQ(c.AutoScale, 1);

  Drag(mbLeft, 100, 50, 200, 120);
  EXPECT_EQ(c.AutoScale, 0);
  // Pixels turn into time linearly: with a plot starting at 70, 500 wide and showing 0..100, the
  // drag from 100 to 200 would select 6 to 26. Values are measured up from PlotBottom because
  // pixel rows grow downwards, so the upper edge, row 50, gives the maximum.
  EXPECT_NEAR(c.TimeBottom(), tb + (100 - pl) * (tt - tb) / pw, 1e-9);
  EXPECT_NEAR(c.TimeTop(), tb + (200 - pl) * (tt - tb) / pw, 1e-9);
  EXPECT_NEAR(c.ChannelScale[0].ShownMax, vmin + (pb - 50) * (vmax - vmin) / ph, 1e-9);
  EXPECT_NEAR(c.ChannelScale[0].ShownMin, vmin + (pb - 120) * (vmax - vmin) / ph, 1e-9);

  // Dragging left and up ignores the band's size and goes back to the automatic ranges, which are
  // computed afresh and so match exactly.
  Drag(mbLeft, 200, 120, 100, 50);
  EXPECT_EQ(c.AutoScale, 1);
  EXPECT_DOUBLE_EQ(c.TimeBottom(), tb);
  EXPECT_DOUBLE_EQ(c.TimeTop(), tt);
  EXPECT_DOUBLE_EQ(c.ChannelScale[0].ShownMax, vmax);
}

TEST_F(LightChart, BandIsDrawnWhiteAndClampedToThePlot) {
  auto& c = Make(1, 201);
  Fill(101, Wave);
  c.Redraw();
  const double tt = c.TimeTop(), vmin = c.ChannelScale[0].ShownMin;
  chart->ImageMouseDown(nullptr, mbLeft, TShiftState{ssLeft}, 100, 50);
  rec->Clear();
  chart->ImageMouseMove(nullptr, TShiftState{ssLeft}, 5000, 5000);
  auto frames = rec->OfKind(CanvasOp::FrameRect);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].brushColor, clWhite);
  EXPECT_EQ(Count(CanvasOp::CopyRect), 4u);  // the previous band's edges
  // The release point is limited like the moves: the right edge gives the old end of time and the
  // bottom edge the old minimum.
  chart->ImageMouseUp(nullptr, mbLeft, TShiftState(), 5000, 5000);
  EXPECT_EQ(c.AutoScale, 0);
  EXPECT_DOUBLE_EQ(c.TimeTop(), tt);
  EXPECT_NEAR(c.ChannelScale[0].ShownMin, vmin, 1e-9);
}

TEST_F(LightChart, PanStopsAtTheNewestSampleAndAtZeroKeepingTheSpan) {
  auto& c = Make(1, 201);
  Fill(101, Wave);
  c.Redraw();
  // Zooming first leaves hidden time on both sides; the full view already touches both limits and
  // could not show a pan in time.
  Drag(mbLeft, 200, 60, 300, 200);
  const double span = c.TimeTop() - c.TimeBottom();
  ASSERT_GT(span, 0);

  c.ImageMouseDown(nullptr, mbRight, TShiftState{ssRight}, 300, 150);
  EXPECT_TRUE(c.Panning());
  EXPECT_TRUE(c.PanTimer()->Enabled);
  EXPECT_EQ(c.PanTimer()->Interval, 5u);
  c.ImageMouseMove(nullptr, TShiftState{ssRight}, -5000, 150);
  // The tick is called by hand, so the test does not depend on the real timer. Dragging left goes
  // to later times and stops at 100, the time of the last of 101 samples. Both ends must shift by
  // the same limited amount, or the span would shrink.
  c.PanTimerTimer(nullptr);
  EXPECT_NEAR(c.TimeTop(), 100.0, 1e-9);
  EXPECT_NEAR(c.TimeTop() - c.TimeBottom(), span, 1e-9);
  c.ImageMouseUp(nullptr, mbRight, TShiftState(), -5000, 150);
  EXPECT_FALSE(c.Panning());
  EXPECT_FALSE(c.PanTimer()->Enabled);

  c.ImageMouseDown(nullptr, mbRight, TShiftState{ssRight}, 300, 150);
  // The opposite direction, towards older samples, stops at time 0.
  c.ImageMouseMove(nullptr, TShiftState{ssRight}, 5000, 150);
  c.PanTimerTimer(nullptr);
  EXPECT_NEAR(c.TimeBottom(), 0.0, 1e-9);
  EXPECT_NEAR(c.TimeTop() - c.TimeBottom(), span, 1e-9);
  c.ImageMouseUp(nullptr, mbRight, TShiftState(), 5000, 150);
}

TEST_F(LightChart, PanMovesValuesWithTheMouseAndIdleTicksDoNothing) {
  auto& c = Make(1, 201);
  Fill(101, Wave);
  c.Redraw();
  const double vmax = c.ChannelScale[0].ShownMax, vmin = c.ChannelScale[0].ShownMin;
  c.ImageMouseDown(nullptr, mbRight, TShiftState{ssRight}, 300, 150);
  rec->Clear();
  // The mouse has not moved since the press, so the tick must not redraw.
  c.PanTimerTimer(nullptr);
  EXPECT_TRUE(rec->Ops.empty());
  c.ImageMouseMove(nullptr, TShiftState{ssRight}, 300, 150 + c.PlotHeight() / 10);
  c.PanTimerTimer(nullptr);
  // Uses the same whole-number division as the move above: with a height of 333 the mouse moves 33
  // pixels, which is 33/333 of the span and not a tenth. Moving down raises both limits, even past
  // the full range, since values have no stop like the one for time.
  const double d = (vmax - vmin) * (c.PlotHeight() / 10) / c.PlotHeight();
  EXPECT_NEAR(c.ChannelScale[0].ShownMax, vmax + d, 1e-9);
  EXPECT_NEAR(c.ChannelScale[0].ShownMin, vmin + d, 1e-9);
  c.ImageMouseUp(nullptr, mbRight, TShiftState(), 300, 150);
}

TEST_F(LightChart, RightButtonOnAnEmptyChartDoesNotPan) {
  auto& c = Make(1, 201);
  c.Redraw();
  c.ImageMouseDown(nullptr, mbRight, TShiftState{ssRight}, 300, 150);
  EXPECT_FALSE(c.Panning());
  EXPECT_FALSE(c.PanTimer()->Enabled);
  c.ImageMouseUp(nullptr, mbRight, TShiftState(), 300, 150);
}

// ---------------------------------------------------------------- cursors

TEST_F(LightChart, TimeCursorsKeepTheirPlaceRelativeToThePlotAfterAZoom) {
  TEdit* t1 = new TEdit(form.get());
  TEdit* t2 = new TEdit(form.get());
  TEdit* dt = new TEdit(form.get());
  auto& c = Make(1, 201);
  Fill(11, Ramp10);
  c.Redraw();
  // Widening the image by one pixel changes the parity of the plot width. With an odd width, say
  // 501, the middle pixel 250 would read 4.99 of 10 instead of 5.
  if (c.PlotWidth() % 2) {  // an even plot width puts 5 s on a pixel
    rec = std::make_unique<TRecordingCanvas>(601, 400);
    c.RedirectDrawing(rec.get(), 601, 400);
  }
  c.ShowTimeCursors = 1;
  c.ReadoutT1 = t1;
  c.ReadoutT2 = t2;
  c.ReadoutDt = dt;
  c.Redraw();
  ASSERT_EQ(c.PlotWidth() % 2, 0);
  // The cursors start at a quarter and three quarters of the plot, here showing 0..10. The
  // difference is T1 - T2, hence negative.
  EXPECT_EQ(t1->Text, L"2.5000000");
  EXPECT_EQ(t2->Text, L"7.5000000");
  EXPECT_EQ(dt->Text, L"-5.0000000");
  EXPECT_EQ(Count(CanvasOp::Polygon), 2u * 3);  // two handles: outline, shading, face

  // The start lies left of the plot and is limited to time 0; the end is at half the width, time
  // 5. The cursors keep their quarter positions, so over 0..5 they read 1.25 and 3.75.
  Drag(mbLeft, c.PlotLeft() - 20, c.PlotBottom() - c.PlotHeight() + 15, c.PlotLeft() + c.PlotWidth() / 2,
       c.PlotBottom() + 20);
  EXPECT_DOUBLE_EQ(c.TimeBottom(), 0.0);
  EXPECT_DOUBLE_EQ(c.TimeTop(), 5.0);
  EXPECT_EQ(t1->Text, L"1.2500000");
  EXPECT_EQ(t2->Text, L"3.7500000");
  EXPECT_EQ(dt->Text, L"-2.5000000");
}

TEST_F(LightChart, AHandleDroppedOnAGridLineReadsTheGridValue) {
  TEdit* y1 = new TEdit(form.get());
  auto& c = Make(1, 201);
  c.ChannelScale[0].Fixed = 1;
  c.ChannelScale[0].FixedMax = 10;
  c.ChannelScale[0].FixedMin = 0;
  Fill(11, Ramp10);
  c.ShowLevelCursors = 1;
  c.ReadoutY1[0] = y1;
  c.Redraw();
  int gridY = -1;
  for (int i = 0; i < c.ValueGridCount(); ++i)
    if (c.ValueGrid()[i].Value == 2.0) gridY = c.ValueGrid()[i].Pixel;
  ASSERT_GE(gridY, 0);
  const ChartZone& h = c.HandleZone(2);  // value cursor 1
  // Top + 10 is the row the cursor itself stands on, as the check after the drop shows. Grabbing
  // the handle there makes the drop row equal the cursor row, with no offset to allow for.
  const int hx = h.Left + 10, hy = h.Top + 10;
  c.ImageMouseDown(nullptr, mbLeft, TShiftState{ssLeft}, hx, hy);
  EXPECT_FALSE(c.BandActive());
  c.ImageMouseMove(nullptr, TShiftState{ssLeft}, hx, gridY);
  c.ImageMouseUp(nullptr, mbLeft, TShiftState(), hx, gridY);
  EXPECT_EQ(c.HandleZone(2).Top + 10, gridY);
  // Grid lines sit on rounded pixels, so converting the row back would be slightly off: at 333
  // pixels for 0..10, the value 2 falls at 66.6, is drawn at 67 and would read 2.012. On a grid
  // line the readout takes the line's own value instead.
  EXPECT_EQ(y1->Text, L"2.0000000");
  EXPECT_EQ(c.AutoScale, 1);
}

TEST_F(LightChart, HiddenHandleZonesTakeTheTopLeftCorner) {
  auto& c = Make(1, 201);
  Fill(50, Wave);
  c.Redraw();
  // No cursors are shown, yet their handle zones still catch presses in this corner: the left
  // button starts no band and the right button no pan.
  c.ImageMouseDown(nullptr, mbLeft, TShiftState{ssLeft}, 5, 5);
  c.ImageMouseMove(nullptr, TShiftState{ssLeft}, 300, 300);
  EXPECT_FALSE(c.BandActive());
  c.ImageMouseUp(nullptr, mbLeft, TShiftState(), 300, 300);
  c.ImageMouseDown(nullptr, mbRight, TShiftState{ssRight}, 20, 20);
  EXPECT_FALSE(c.Panning());
  c.ImageMouseUp(nullptr, mbRight, TShiftState(), 20, 20);
  EXPECT_EQ(c.AutoScale, 1);
}

TEST_F(LightChart, ResetEmptiesTheRingAndReturnsToTheFullView) {
  auto& c = Make(1, 201);
  c.SamplePeriod = 0.25;
  Fill(50, Wave);
  c.Redraw();
  Drag(mbLeft, 100, 50, 200, 120);
  ASSERT_EQ(c.AutoScale, 0);
  c.BackColor = clWhite;
  rec->Clear();
  c.Reset();
  // Reset changes state only; the picture stays as it was until the next Redraw.
  EXPECT_TRUE(rec->Ops.empty());
  EXPECT_EQ(c.StoredCount(), 0u);
  EXPECT_EQ(c.AutoScale, 1);
  EXPECT_EQ(c.BackColor, 0xDDDDDDu);
  // The sample period survives a reset, unlike the back colour and the zoom, and the empty chart's
  // time range is built from it: 199 * 0.25 = 49.75.
  EXPECT_EQ(c.SamplePeriod, 0.25);
  c.Redraw();
  EXPECT_DOUBLE_EQ(c.TimeTop(), 199 * 0.25);
}

TEST_F(LightChart, TheBandIsErasedFromTheBackingCopyOnARealImage) {
  // Built on the panel because this test reads pixels back from the chart's own image.
  chart = std::make_unique<DiagramxLt>(panel, 1, 201);
  panel->SetBounds(0, 0, 500, 300);
  Fill(100, Wave);
  chart->Redraw();
  TCanvas* canvas = chart->Image()->Canvas;
  const int x = 150, y = 100;  // inside the plot, on the band's later top edge
  const TColor before = canvas->GetPixel(x, y);
  // If the pixel were white already, finding it white under the band would prove nothing.
  ASSERT_NE(before, clWhite);
  chart->ImageMouseDown(nullptr, mbLeft, TShiftState{ssLeft}, 100, y);
  chart->ImageMouseMove(nullptr, TShiftState{ssLeft}, 200, 200);
  EXPECT_EQ(canvas->GetPixel(x, y), clWhite);
  chart->ImageMouseMove(nullptr, TShiftState{ssLeft}, 200, 250);
  // The band now runs from (100, 100) to (120, 140), so its top edge ends before x = 150 and the
  // pixel must have its old colour again. The move before kept the top edge in place, so the pixel
  // was covered by two bands in a row and white must not have got into the backing copy.
  chart->ImageMouseMove(nullptr, TShiftState{ssLeft}, 120, y + 40);
  EXPECT_EQ(canvas->GetPixel(x, y), before);
  chart->ImageMouseUp(nullptr, mbLeft, TShiftState(), 120, y + 40);
  EXPECT_EQ(chart->AutoScale, 0);
  chart.reset();
}

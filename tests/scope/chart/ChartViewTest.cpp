// Dgrmx on the recording canvas (7 pixels per character, text height =
// size * 4 / 3): ring, ranges, value and time scales, traces and their
// point reduction, target scaling, and the mouse: zoom band, pan, cursors
// with their readouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>

#include "core/Messaggi.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiTest.h"
#include "scope/Diagramx/Dgrmx.h"
#include "tests/scope/ChartFixture.h"

namespace {

class ChartView : public ChartFixture<Dgrmx> {
 protected:
  ChartView() : ChartFixture(1000, 500) {}
  Dgrmx& Make(uint8_t channels = 4, int32_t capacity = 40002, int w = 1000, int h = 500) {
    return Build(channels, capacity, w, h);
  }
  void Fill(int n, double (*f)(int)) {
    for (int i = 0; i < n; ++i) {
      const double v = f(i);
      const double values[4] = {v, v, v, v};
      chart->AddSample(values);
    }
  }
  void Redraw() {
    rec->Clear();
    chart->Redraw();
  }
  bool HasText(const UnicodeString& s) const {
    auto t = Texts();
    return std::find(t.begin(), t.end(), s) != t.end();
  }
  // Polylines drawn while the plot clip is set.
  std::vector<CanvasOp> Traces() const {
    std::vector<CanvasOp> out;
    bool clipped = false;
    for (const auto& op : rec->Ops) {
      if (op.kind == CanvasOp::Clip) clipped = !clipped;
      if (clipped && op.kind == CanvasOp::Polyline) out.push_back(op);
    }
    return out;
  }
};

double Index(int i) { return i; }
double Wave(int i) { return std::sin(i * 0.001) + 0.3 * std::sin(i * 0.37); }

}  // namespace

// ---------------------------------------------------------------- ring and ranges

// Values a scale the drive did not give shrank to about 1e-42 draw as a
// flat channel: labels are plain numbers around the value, never "0e+0"
// beside "-1.4e-42".
TEST_F(ChartView, ValuesNearTheSmallestDoublesGiveReadableLabels) {
  auto& v = Make();
  Fill(1000, [](int i) { return (i % 2 ? -1.4e-42 : 0.0); });
  Redraw();
  EXPECT_DOUBLE_EQ(v.Channels[0].Max, 1.0);
  EXPECT_DOUBLE_EQ(v.Channels[0].Min, -1.0);
  ASSERT_GT(v.LeftGridCount, 1);
  for (int i = 0; i < v.LeftGridCount; ++i) {
    EXPECT_TRUE(std::isfinite(v.LeftGrid[i].Value));
    EXPECT_TRUE(v.LeftGrid[i].Value == 0.0 || std::fabs(v.LeftGrid[i].Value) >= 0.1) << v.LeftGrid[i].Value;
  }
  for (const UnicodeString& t : Texts()) EXPECT_EQ(t.find(L"e-"), UnicodeString::npos) << t;
}

TEST_F(ChartView, EmptyViewSpansTheFullScaleAndPlusMinusOne) {
  auto& v = Make();
  EXPECT_EQ(v.FullScaleSamples, 40000);
  v.Channels[2].Fixed = 1;
  v.Channels[2].FixedMax = 50;
  v.Channels[2].FixedMin = -20;
  Redraw();
  EXPECT_DOUBLE_EQ(v.TimeMin, 0.0);
  EXPECT_DOUBLE_EQ(v.TimeMax, 40.0);
  EXPECT_EQ(v.Channels[0].Min, -1.0);
  EXPECT_EQ(v.Channels[0].Max, 1.0);
  EXPECT_EQ(v.Channels[2].Min, -20.0);
  EXPECT_EQ(v.Channels[2].Max, 50.0);
  EXPECT_TRUE(Traces().empty());
  EXPECT_GT(v.PlotWidth, 0);
  EXPECT_TRUE(HasText(LangText(TXT_ANALYZER)));
  EXPECT_TRUE(HasText(L"s"));  // time unit
  EXPECT_TRUE(HasText(L"CH1  []"));
}

TEST_F(ChartView, OneSampleGetsOneSecondEitherSide) {
  auto& v = Make();
  v.TriggerOffset = 3;  // its time is -3 ms
  const double s[4] = {2, 2, 2, 2};
  v.AddSample(s);
  Redraw();
  EXPECT_DOUBLE_EQ(v.TimeMin, -0.003 - 1);
  EXPECT_DOUBLE_EQ(v.TimeMax, -0.003 + 1);
  EXPECT_DOUBLE_EQ(v.Channels[0].Min, 1.0);
  EXPECT_DOUBLE_EQ(v.Channels[0].Max, 3.0);
}

TEST_F(ChartView, FullRingDropsTheOldest) {
  auto& v = Make(1, 40002);
  Fill(40001, Index);
  EXPECT_EQ(v.SampleCount(), 40001);
  EXPECT_EQ(v.RingStart, 0);
  const double next = 40001;
  v.AddSample(&next);
  EXPECT_EQ(v.SampleCount(), 40001);
  EXPECT_EQ(v.RingStart, 1);
  EXPECT_EQ(v.RingEnd, 0);
  Redraw();
  // Sample 0 is gone: the range runs 1..40001 plus 5 %.
  EXPECT_DOUBLE_EQ(v.Channels[0].Min, 1 - 0.05 * 40000);
  EXPECT_DOUBLE_EQ(v.Channels[0].Max, 40001 + 0.05 * 40000);
  EXPECT_DOUBLE_EQ(v.TimeMax, 40.0);
}

TEST_F(ChartView, AutoModeShowsTheOldestFullScalePlusOne) {
  auto& v = Make(1, 100);
  v.FullScaleSamples = 10;
  Fill(30, Index);
  Redraw();
  EXPECT_EQ(v.WindowCount(), 11);
  EXPECT_DOUBLE_EQ(v.TimeMin, 0.0);
  EXPECT_DOUBLE_EQ(v.TimeMax, 0.010);
  EXPECT_DOUBLE_EQ(v.Channels[0].Max, 10.5);
  EXPECT_DOUBLE_EQ(v.Channels[0].Min, -0.5);
}

TEST_F(ChartView, RangesThatCannotBeDrawnFallBackToTheAutomaticOne) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    double fixedMax, fixedMin;
  } cases[] = {{0, 1}, {nan, 0}, {5, -inf}, {inf, inf}};
  for (const auto& c : cases) {
    auto& v = Make(1, 100);
    Fill(11, Index);  // 0..10
    v.Channels[0].Fixed = 1;
    v.Channels[0].FixedMax = c.fixedMax;
    v.Channels[0].FixedMin = c.fixedMin;
    Redraw();
    EXPECT_DOUBLE_EQ(v.Channels[0].Max, 10.5) << c.fixedMax;
    EXPECT_DOUBLE_EQ(v.Channels[0].Min, -0.5) << c.fixedMax;
    EXPECT_FALSE(v.LeftAxis.Format.empty());
  }
  // A zoom range that cannot be drawn: the automatic range of the window.
  {
    auto& z = Make(1, 100);
    Fill(51, Index);
    z.AutoScale = 0;
    z.ZoomOffset = 10;
    z.ZoomLength = 20;  // samples 10..30
    z.Channels[0].ZoomMax = -5;
    z.Channels[0].ZoomMin = 5;
    Redraw();
    EXPECT_DOUBLE_EQ(z.Channels[0].Max, 31.0);
    EXPECT_DOUBLE_EQ(z.Channels[0].Min, 9.0);
    z.Channels[0].ZoomMax = 100;
    z.Channels[0].ZoomMin = -100;
    Redraw();
    EXPECT_EQ(z.Channels[0].Max, 100.0);
    // A window beyond what the ring holds is pulled back inside it.
    z.ZoomOffset = 500;
    z.ZoomLength = 1 << 30;
    Redraw();
    EXPECT_DOUBLE_EQ(z.TimeMin, 0.050 - 1);
    EXPECT_DOUBLE_EQ(z.TimeMax, 0.050 + 1);
  }
  // Equal fixed ends are widened by one.
  auto& v = Make(1, 100);
  v.Channels[0].Fixed = 1;
  v.Channels[0].FixedMax = v.Channels[0].FixedMin = 4;
  Redraw();
  EXPECT_EQ(v.Channels[0].Max, 5.0);
  EXPECT_EQ(v.Channels[0].Min, 3.0);
}

// A running capture draws between every few samples: the automatic range
// always spans what the ring holds then, a spike leaves it once it is
// overwritten, and a ring filled directly after a reset (a loaded capture)
// gets the range of what was filled.
TEST_F(ChartView, TheRangeFollowsTheRingBetweenFramesAndAfterAFill) {
  auto& v = Make(2, 2000);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto expectWindowRange = [&](const char* when, int i) {
    double hi[2] = {-1e300, -1e300}, lo[2] = {1e300, 1e300};
    for (int32_t k = 0; k < v.WindowCount(); ++k)
      for (int ch = 0; ch < 2; ++ch) {
        const double x = v.Samples[static_cast<std::size_t>(v.RingAdd(v.ZoomStart, k))].Value[ch];
        if (!std::isfinite(x)) continue;
        hi[ch] = std::max(hi[ch], x);
        lo[ch] = std::min(lo[ch], x);
      }
    for (int ch = 0; ch < 2; ++ch) {
      const double d = hi[ch] - lo[ch];
      ASSERT_DOUBLE_EQ(v.Channels[ch].Max, hi[ch] + 0.05 * d) << when << " " << i << " ch " << ch;
      ASSERT_DOUBLE_EQ(v.Channels[ch].Min, lo[ch] - 0.05 * d) << when << " " << i << " ch " << ch;
    }
  };
  for (int i = 0; i < 6000; ++i) {
    double values[2] = {Wave(i), -Wave(i)};
    if (i == 100 || i == 2500) values[0] = 50;      // spikes that scroll out
    if (i == 700) values[1] = -40;
    if (i % 331 == 0) values[1] = nan;
    v.AddSample(values);
    if ((i > 10 && i % 37 == 0) || i == 2098 || i == 2099 || i == 2100) {
      Redraw();
      expectWindowRange("rolling", i);
    }
  }
  EXPECT_LT(v.Channels[0].Max, 10.0);  // both spikes are gone
  // Filled the way a loaded capture is: reset, samples written, bounds set.
  v.Reset();
  for (int k = 0; k < 1500; ++k)
    v.Samples[static_cast<std::size_t>(k)] = OscSample{{-2.0 - k * 0.001, 7.0 + k * 0.002, 0, 0}};
  v.RingStart = 0;
  v.RingEnd = 1500;
  Redraw();
  expectWindowRange("filled", 0);
  EXPECT_DOUBLE_EQ(v.Channels[0].Max, -2.0 + 0.05 * 1.499);
  // Fed again after another reset.
  v.Reset();
  Fill(900, Index);
  Redraw();
  expectWindowRange("fed again", 0);
  EXPECT_DOUBLE_EQ(v.Channels[0].Max, 899 + 0.05 * 899);
}

TEST_F(ChartView, SamplesThatAreNotFiniteAreLeftOut) {
  auto& v = Make(1, 100);
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (double s : {nan, 1.0, inf, 3.0, -inf, 2.0, nan}) v.AddSample(&s);
  v.ShowTimeCursors = v.ShowRms = 1;
  Redraw();
  Redraw();  // the cursors are placed: RMS between them
  EXPECT_DOUBLE_EQ(v.Channels[0].Max, 3.1);
  EXPECT_DOUBLE_EQ(v.Channels[0].Min, 0.9);
  // Each finite sample stands alone between values that are not: three
  // pieces of two points each, gaps between them.
  const auto traces = Traces();
  ASSERT_EQ(traces.size(), 3u);
  for (const auto& t : traces) {
    EXPECT_EQ(t.points.size(), 2u);
    for (const auto& p : t.points) {
      EXPECT_GE(p.y, v.PlotBottom - v.PlotHeight);
      EXPECT_LE(p.y, v.PlotBottom);
    }
  }
  EXPECT_TRUE(std::isfinite(v.Rms[0]));
  EXPECT_TRUE(std::isfinite(v.Mean[0]));
  // All values unusable: the automatic -1..1.
  auto& w = Make(1, 100);
  for (double s : {nan, inf}) w.AddSample(&s);
  Redraw();
  EXPECT_EQ(w.Channels[0].Max, 1.0);
  EXPECT_EQ(w.Channels[0].Min, -1.0);
}

TEST_F(ChartView, MoreThanFourChannelsAreRefused) {
  UiTest::MessageBoxRecorder boxes;
  for (uint8_t n : {uint8_t{5}, uint8_t{10}, uint8_t{11}, uint8_t{0}}) {
    boxes.Clear();
    Dgrmx v(panel, n, 100);
    EXPECT_TRUE(v.Inert());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().Text, L"Errore numero diagram, max: 4!");
    EXPECT_EQ(boxes.Last().Caption, LangText(TXT_WARNING));
    const double s[10] = {};
    v.AddSample(s);
    v.Redraw();
    v.ShowChannel(1, 0);
    EXPECT_EQ(v.SampleCount(), 0);
    EXPECT_EQ(v.Image, nullptr);
  }
  EXPECT_FALSE(Make(4).Inert());
}

TEST_F(ChartView, ShowChannelBeyondTheCountChangesNothing) {
  auto& v = Make(2);
  rec->Clear();
  v.ShowChannel(0, 2);
  v.ShowChannel(0, 9);
  EXPECT_TRUE(rec->Ops.empty());
  EXPECT_EQ(v.Visible[2], 1);
  v.ShowChannel(0, 1);
  EXPECT_FALSE(rec->Ops.empty());
  EXPECT_EQ(v.Visible[1], 0);
}

// ---------------------------------------------------------------- traces

TEST_F(ChartView, DenseTraceKeepsTwoPointsPerColumn) {
  auto& v = Make(4);
  Fill(40001, Wave);
  v.Visible[1] = v.Visible[2] = v.Visible[3] = 0;
  Redraw();
  auto traces = Traces();
  ASSERT_EQ(traces.size(), 1u);
  const auto& pts = traces[0].points;
  EXPECT_LE(pts.size(), 2u * (v.PlotWidth + 2));
  std::map<int, int> perColumn;
  for (const auto& p : pts) ++perColumn[p.x];
  for (const auto& [x, n] : perColumn) EXPECT_EQ(n, 2) << x;
  // Each column spans its extremes: the band is filled, not sampled.
  int tallest = 0;
  for (std::size_t i = 0; i + 1 < pts.size(); i += 2) tallest = std::max(tallest, std::abs(pts[i].y - pts[i + 1].y));
  EXPECT_GT(tallest, 5);
  // Each column but the last is entered from its end nearer to the trace
  // before it.
  for (std::size_t i = 2; i + 3 < pts.size(); i += 2)
    EXPECT_LE(std::abs(pts[i - 1].y - pts[i].y), std::abs(pts[i - 1].y - pts[i + 1].y)) << i;
  EXPECT_EQ(traces[0].penColor, v.Colors[0]);
}

TEST_F(ChartView, TraceIsClippedToThePlotAndDrawsOneSampleBeyondEachEdge) {
  auto& v = Make(1, 1000);
  Fill(101, Index);
  Redraw();
  v.AutoScale = 0;
  v.ZoomOffset = 40;
  v.ZoomLength = 20;
  v.Channels[0].ZoomMax = 60;
  v.Channels[0].ZoomMin = 40;
  Redraw();
  EXPECT_DOUBLE_EQ(v.TimeMin, 0.040);
  EXPECT_DOUBLE_EQ(v.TimeMax, 0.060);
  auto traces = Traces();
  ASSERT_EQ(traces.size(), 1u);
  // Samples 39..60: one before the window; the walk ends with the sample
  // at the right edge.
  EXPECT_EQ(traces[0].points.size(), 2u * 22);
  EXPECT_LT(traces[0].points.front().x, v.PlotLeft);
  auto clips = rec->OfKind(CanvasOp::Clip);
  ASSERT_GE(clips.size(), 2u);
  EXPECT_EQ(clips[0].args, (std::vector<int>{v.PlotLeft, v.PlotBottom - v.PlotHeight, v.PlotLeft + v.PlotWidth,
                                              v.PlotBottom}));
}

namespace {

// The traces as a walk a sample at a time draws them, from the view's
// layout after a drawing: each shown sample's column and row, a column's
// smallest row then its largest, a column turned round when that brings it
// nearer to the one before, a value that is not finite ending the line.
// Pieces in the order they are drawn, each with its channel.
struct Piece {
  int channel;
  std::vector<TPoint> points;
};
std::vector<Piece> WalkedTraces(const Dgrmx& v, double rms[4], double mean[4]) {
  auto pixel = [](double p) { return static_cast<int>(std::min(std::max(p, -1048576.0), 1048576.0) + 0.5); };
  std::vector<Piece> out;
  std::vector<TPoint> pts[4];
  int colX[4], colMin[4], colMax[4];
  double sum[4] = {}, sumSq[4] = {};
  int count[4] = {};
  std::fill(colX, colX + 4, std::numeric_limits<int>::min());
  auto close = [&](int ch) {
    pts[ch].push_back(TPoint(colX[ch], colMin[ch]));
    pts[ch].push_back(TPoint(colX[ch], colMax[ch]));
  };
  auto flush = [&](int ch) {
    if (v.Visible[ch] && !pts[ch].empty()) out.push_back({ch, pts[ch]});
    pts[ch].clear();
  };
  const double t1 = std::min(v.CursorT1.Value, v.CursorT2.Value), t2 = std::max(v.CursorT1.Value, v.CursorT2.Value);
  int i = v.ZoomStart;
  if (v.ZoomStart != v.RingStart) i = i == 0 ? v.Capacity - 1 : i - 1;
  double last = v.SampleTime(i, v.RingStart);
  for (; i != v.RingEnd && last < v.TimeMax; i = v.RingAdd(i, 1)) {
    const double t = v.SampleTime(i, v.RingStart);
    last = t;
    const int x = pixel(v.PlotLeft + (t - v.TimeMin) * (v.PlotWidth / (v.TimeMax - v.TimeMin)));
    for (int ch = 0; ch < v.ChannelCount; ++ch) {
      const double value = v.Samples[i].Value[ch];
      if (!std::isfinite(value)) {
        if (colX[ch] != std::numeric_limits<int>::min()) {
          close(ch);
          flush(ch);
          colX[ch] = std::numeric_limits<int>::min();
        }
        continue;
      }
      if (t >= t1 && t <= t2) {
        sum[ch] += value;
        sumSq[ch] += value * value;
        ++count[ch];
      }
      const DgrmxChannel& k = v.Channels[ch];
      const int y = pixel(v.PlotBottom - (value - k.Min) * (v.PlotHeight / (k.Max - k.Min)));
      if (x == colX[ch]) {
        colMin[ch] = std::min(colMin[ch], y);
        colMax[ch] = std::max(colMax[ch], y);
        continue;
      }
      if (colX[ch] != std::numeric_limits<int>::min()) {
        close(ch);
        const std::size_t n = pts[ch].size();
        if (n > 3 && std::abs(pts[ch][n - 3].y - pts[ch][n - 2].y) > std::abs(pts[ch][n - 3].y - pts[ch][n - 1].y))
          std::swap(pts[ch][n - 2].y, pts[ch][n - 1].y);
      }
      colX[ch] = x;
      colMin[ch] = colMax[ch] = y;
    }
  }
  for (int ch = 0; ch < v.ChannelCount; ++ch) {
    if (colX[ch] != std::numeric_limits<int>::min()) close(ch);
    flush(ch);
    rms[ch] = count[ch] ? std::sqrt(sumSq[ch] / count[ch]) : 0;
    mean[ch] = count[ch] ? sum[ch] / count[ch] : 0;
  }
  return out;
}

}  // namespace

// The view reduces a column at a time from each channel's extremes; what
// it draws is what the plain walk a sample at a time draws, point for
// point and in the same order, with the same RMS and mean: dense and sparse
// windows, a wrapped ring, gaps (two channels in one column), values beyond
// a fixed range, a range too narrow to scale, zoom with trims, a trigger
// offset, and time running backwards.
TEST_F(ChartView, ColumnWalkDrawsWhatASampleWalkDraws) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  auto sample = [&](int i) {
    double s[4] = {std::sin(i * 0.003) + 0.2 * std::sin(i * 0.7), (i % 97 == 5) ? nan : 3 * std::cos(i * 0.011),
                   (i % 501 < 3) ? (i % 2 ? inf : -inf) : (i % 200) * 0.01,
                   (i % 97 == 4) ? nan : 1e6 * std::sin(i * 0.05)};
    return std::array<double, 4>{s[0], s[1], s[2], s[3]};
  };
  struct Case {
    const char* what;
    int32_t capacity, samples, fullScale;
    std::function<void(Dgrmx&)> set;
    std::size_t leastPoints = 100;
  };
  const Case cases[] = {
      {"dense, ring wrapped", 40002, 50000, 40000, [](Dgrmx&) {}},
      {"sparse", 3000, 700, 2998, [](Dgrmx&) {}},
      {"fixed ranges, crossed and too narrow", 8000, 9000, 7000,
       [](Dgrmx& v) {
         v.Channels[0].Fixed = v.Channels[2].Fixed = 1;
         v.Channels[0].FixedMax = 0.5;
         v.Channels[0].FixedMin = -0.3;
         v.Channels[2].FixedMax = 1e-320;
         v.Channels[2].FixedMin = 0;
       }},
      {"trigger offset and cursors", 8000, 7999, 7000,
       [](Dgrmx& v) {
         v.TriggerOffset = 2500;
         v.ShowTimeCursors = v.ShowRms = 1;
       }},
      {"zoom with trims", 8000, 12000, 7000,
       [](Dgrmx& v) {
         v.AutoScale = 0;
         v.ZoomOffset = 1234;
         v.ZoomLength = 3100;
         v.ZoomLeftTrim = 0.00037;
         v.ZoomRightTrim = 0.00011;
         v.Channels[1].ZoomMax = 2;
         v.Channels[1].ZoomMin = -1;
       }},
      {"time backwards", 3000, 2500, 2000, [](Dgrmx& v) { v.SamplePeriod = -0.001; }},
      {"window ending before its first sample", 3000, 2500, 2000,
       [](Dgrmx& v) {
         v.AutoScale = 0;
         v.ZoomOffset = 0;
         v.ZoomLength = 10;
         v.ZoomLeftTrim = -1;
         v.ZoomRightTrim = 0.02;
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& v = Make(4, c.capacity);
    v.FullScaleSamples = c.fullScale;
    for (int i = 0; i < c.samples; ++i) v.AddSample(sample(i).data());
    c.set(v);
    Redraw();
    Redraw();  // cursors placed by the first drawing
    double rms[4], mean[4];
    const auto expected = WalkedTraces(v, rms, mean);
    const auto traces = Traces();
    ASSERT_EQ(traces.size(), expected.size());
    std::size_t points = 0;
    for (std::size_t k = 0; k < traces.size(); ++k) {
      EXPECT_EQ(traces[k].penColor, v.Colors[expected[k].channel]) << k;
      ASSERT_EQ(traces[k].points.size(), expected[k].points.size()) << k;
      for (std::size_t j = 0; j < traces[k].points.size(); ++j) {
        EXPECT_EQ(traces[k].points[j].x, expected[k].points[j].x) << k << " " << j;
        EXPECT_EQ(traces[k].points[j].y, expected[k].points[j].y) << k << " " << j;
      }
      points += traces[k].points.size();
    }
    EXPECT_GE(points, c.leastPoints);
    for (int ch = 0; ch < 4; ++ch) {
      EXPECT_EQ(v.Rms[ch], rms[ch]) << ch;
      EXPECT_EQ(v.Mean[ch], mean[ch]) << ch;
    }
  }
}

// ---------------------------------------------------------------- scales

TEST_F(ChartView, ValueStepFollowsTheRoomForLabels) {
  // Plot height = area height - 48 (title band 24, tick 5, text 12, 2 + 5);
  // labels take 3 text heights of 11 pixels.
  struct Case {
    int height;  // room: (height - 48) / 33 labels
    double step;
    const wchar_t* format;
    int labels;
  } cases[] = {{450, 0.1, L"0.0", 11}, {220, 0.2, L"0.0", 6}, {190, 0.25, L"0.00", 5}};
  for (const auto& c : cases) {
    auto& v = Make(1, 100, 1000, c.height + 38);
    v.Channels[0].Fixed = 1;
    v.Channels[0].FixedMax = 1;
    v.Channels[0].FixedMin = 0;
    Redraw();
    SCOPED_TRACE(c.height);
    EXPECT_EQ(v.PlotHeight, c.height - 48);
    EXPECT_DOUBLE_EQ(v.LeftAxis.Step, c.step);
    EXPECT_EQ(v.LeftAxis.Format, c.format);
    EXPECT_EQ(v.LeftGridCount, c.labels);
    EXPECT_EQ(v.LeftGrid[0].Value, 0.0);
    EXPECT_EQ(v.LeftGrid[0].Pixel, v.PlotBottom);
    EXPECT_EQ(v.LeftGrid[v.LeftGridCount - 1].Pixel, v.PlotBottom - v.PlotHeight);
    // The left margin holds the widest label.
    EXPECT_EQ(v.PlotLeft, 5 + 7 * static_cast<int>(std::wcslen(c.format)) + 3 + 2);
  }
}

TEST_F(ChartView, LabelsBeyondAThousandUseScientificNotation) {
  auto& v = Make(2, 100);
  v.RightAxisChannel = 1;
  v.Channels[0].Fixed = v.Channels[1].Fixed = 1;
  v.Channels[0].FixedMax = 12345;
  v.Channels[1].FixedMax = 5;
  Redraw();
  EXPECT_EQ(v.LeftAxis.Format, L"0.###e+");
  EXPECT_TRUE(HasText(L"1e+4"));
  // The right axis keeps its own scale.
  EXPECT_EQ(v.RightAxis.Format, L"0.0");
  EXPECT_TRUE(HasText(L"5.0"));
  EXPECT_EQ(v.RightLabelX, 6 + v.PlotLeft + v.PlotWidth + 2);
  EXPECT_EQ(v.PlotWidth, 1000 - (5 + v.PlotLeft + v.RightAxis.LabelWidth + 6 + 2));
}

TEST_F(ChartView, AccumulatedLabelNearZeroPrintsZero) {
  auto& v = Make(1, 100, 1000, 400);
  v.Channels[0].Fixed = 1;
  v.Channels[0].FixedMax = 0.3;
  v.Channels[0].FixedMin = -0.3;
  Redraw();
  ASSERT_DOUBLE_EQ(v.LeftAxis.Step, 0.1);
  bool zero = false;
  for (int i = 0; i < v.LeftGridCount; ++i) zero |= v.LeftGrid[i].Value == 0.0;
  EXPECT_TRUE(zero);
  EXPECT_TRUE(HasText(L"0.0"));
  EXPECT_FALSE(HasText(L"-0.0"));
}

TEST_F(ChartView, TimeAxisOfTwelveMillisecondsLabelsEveryMillisecond) {
  auto& v = Make(1, 1000, 1040, 400);
  v.SamplePeriod = 0.0001;
  Fill(124, Index);  // 0 .. 0.0123 s
  Redraw();
  EXPECT_NEAR(v.PlotWidth, 1000, 30);
  EXPECT_DOUBLE_EQ(v.TimeMax, 0.0123);
  EXPECT_DOUBLE_EQ(v.TimeAxis.Step, 0.001);
  EXPECT_EQ(v.TimeAxis.Format, L"0.000");
  EXPECT_EQ(v.TimeGridCount, 13);
  EXPECT_TRUE(HasText(L"0.012"));
  EXPECT_EQ(v.TimeGrid[0].Pixel, v.PlotLeft);
}

TEST_F(ChartView, NarrowPlotHasNoTimeLabelsButKeepsValueAxes) {
  auto& v = Make(1, 100, 110, 300);
  v.SamplePeriod = 1;
  Fill(256, Index);
  Redraw();
  ASSERT_GT(v.PlotWidth, 0);
  EXPECT_TRUE(v.TimeAxis.Format.empty());
  EXPECT_EQ(v.TimeGridCount, 0);
  EXPECT_GT(v.LeftGridCount, 0);
}

TEST_F(ChartView, TooSmallAreaDrawsOnlyTheBackground) {
  auto& v = Make(1, 100, 60, 300);
  Redraw();
  ASSERT_EQ(rec->Ops.size(), 1u);
  EXPECT_EQ(rec->Ops[0].kind, CanvasOp::FillRect);
  EXPECT_EQ(rec->Ops[0].brushColor, v.BackColor);
}

TEST_F(ChartView, PrintTargetScalesEveryFixedLength) {
  auto& v = Make(2, 100);
  Fill(50, Index);
  TRecordingCanvas page(6000, 4000);
  page.Font->PixelsPerInch = 600;
  DgrmxArea area = v.PlotArea;
  area.Canvas = &page;
  area.Left = 100;
  area.Top = 200;
  area.Width = 5000;
  area.Height = 3000;
  v.DrawChart(area);
  EXPECT_EQ(v.TickLength, 31);  // 5 x 600 / 96
  EXPECT_EQ(v.ScaleToTarget(5), 5);  // outside a drawing: the own canvas
  // Same proportions as on screen: margins grow by 600 / 96.
  EXPECT_EQ(v.TitleBand, 2 * 75);  // Arial 9 at 600 ppi
  EXPECT_GT(v.PlotLeft, 5 * 6);
  // Everything lies inside the area; no cursors or strip on a page.
  for (const auto& op : page.Ops) {
    if (op.kind == CanvasOp::FillRect || op.kind == CanvasOp::FrameRect || op.kind == CanvasOp::TextRect) {
      EXPECT_GE(op.args[0], 100);
      EXPECT_GE(op.args[1], 200);
      EXPECT_LE(op.args[2], 5100);
      EXPECT_LE(op.args[3], 3200);
    }
  }
  EXPECT_EQ(page.OfKind(CanvasOp::Polygon).size(), 0u);
}

// ---------------------------------------------------------------- cursors and mouse

TEST_F(ChartView, CursorsStartAtAQuarterAndThreeQuarters) {
  auto& v = Make(1, 1000);
  Fill(101, Index);
  v.ShowTimeCursors = v.ShowLevelCursors = 1;
  Redraw();
  EXPECT_EQ(v.CursorT1.Pixel, static_cast<int>(v.PlotWidth / 4.0 + 0.5));
  EXPECT_EQ(v.CursorT2.Pixel, static_cast<int>(3 * v.PlotWidth / 4.0 + 0.5));
  EXPECT_EQ(v.CursorY1.Pixel, static_cast<int>(v.PlotHeight / 4.0 + 0.5));
  EXPECT_EQ(v.CursorY2.Pixel, static_cast<int>(3 * v.PlotHeight / 4.0 + 0.5));
  EXPECT_EQ(v.T1Handle.Left + 10, v.PlotLeft + v.CursorT1.Pixel);
  EXPECT_EQ(v.T1Handle.Top + 10, v.PlotBottom - v.PlotHeight);
  EXPECT_EQ(v.Y1Handle.Left + 10, v.PlotLeft + v.PlotWidth);
  EXPECT_DOUBLE_EQ(v.CursorT1.Value, 0.1 / 4);
}

TEST_F(ChartView, ZoomKeepsCursorsOnScreenAndChangesTheirValues) {
  auto& v = Make(1, 1000);
  Fill(1000 - 1, Index);
  v.ShowTimeCursors = 1;
  Redraw();
  const double f1 = double(v.CursorT1.Pixel) / v.PlotWidth, f2 = double(v.CursorT2.Pixel) / v.PlotWidth;
  const double before = v.CursorT1.Value;
  const int top = v.PlotBottom - v.PlotHeight, w0 = v.PlotWidth;
  Drag(mbLeft, v.PlotLeft + 100, top + 20, v.PlotLeft + 400, v.PlotBottom - 20);
  EXPECT_EQ(v.AutoScale, 0);
  EXPECT_NEAR(v.TimeMin, 0.998 * 100 / w0, 1e-9);
  EXPECT_NEAR(v.TimeMax, 0.998 * 400 / w0, 1e-9);
  // The same fraction of the plot width (the labels may change the width).
  EXPECT_NEAR(v.CursorT1.Pixel, f1 * v.PlotWidth, 1);
  EXPECT_NEAR(v.CursorT2.Pixel, f2 * v.PlotWidth, 1);
  EXPECT_NE(v.CursorT1.Value, before);
  EXPECT_NEAR(v.CursorT1.Value, v.TimeMin + (v.TimeMax - v.TimeMin) / 4, 1e-9);
}

TEST_F(ChartView, ReversedBandReturnsToAutoAndClickDoesNothing) {
  auto& v = Make(1, 1000);
  Fill(500, Index);
  Redraw();
  const int top = v.PlotBottom - v.PlotHeight;
  Drag(mbLeft, v.PlotLeft + 100, top + 20, v.PlotLeft + 300, top + 200);
  ASSERT_EQ(v.AutoScale, 0);
  const double zoomed = v.TimeMax;
  Drag(mbLeft, v.PlotLeft + 10, top + 10, v.PlotLeft + 10, top + 10);  // a click
  EXPECT_EQ(v.AutoScale, 0);
  EXPECT_EQ(v.TimeMax, zoomed);
  Drag(mbLeft, v.PlotLeft + 300, top + 200, v.PlotLeft + 100, top + 20);
  EXPECT_EQ(v.AutoScale, 1);
  EXPECT_DOUBLE_EQ(v.TimeMax, 0.499);
}

TEST_F(ChartView, BandIsCutAboveTheStrip) {
  auto& v = Make(1, 1000);
  Fill(500, Index);
  Redraw();
  TShiftState s;
  s << ssLeft;
  v.ImageMouseDown(nullptr, mbLeft, s, v.PlotLeft + 10, v.PlotBottom - 100);
  v.ImageMouseMove(nullptr, s, v.PlotLeft + 200, 495);
  EXPECT_EQ(v.Band.Rect.Bottom, v.StripRect.Top - 1);
  v.ImageMouseUp(nullptr, mbLeft, TShiftState(), v.PlotLeft + 200, 495);
  EXPECT_EQ(v.Band.Active, false);
}

TEST_F(ChartView, PanStopsAtTheFirstSample) {
  auto& v = Make(1, 1000);
  Fill(999, Index);
  Redraw();
  const int top = v.PlotBottom - v.PlotHeight;
  Drag(mbLeft, v.PlotLeft + 400, top + 10, v.PlotLeft + 600, v.PlotBottom - 10);
  const double span = v.TimeMax - v.TimeMin;
  TShiftState s;
  s << ssRight;
  v.ImageMouseDown(nullptr, mbRight, s, v.PlotLeft + 100, top + 50);
  EXPECT_TRUE(v.RedrawTimer->Enabled);
  v.ImageMouseMove(nullptr, s, v.PlotLeft + 9000, top + 50);
  v.OnRedrawTimer(nullptr);
  EXPECT_DOUBLE_EQ(v.TimeMin, 0.0);
  EXPECT_NEAR(v.TimeMax - v.TimeMin, span, 2e-3);
  v.ImageMouseUp(nullptr, mbRight, TShiftState(), v.PlotLeft + 900, top + 50);
  EXPECT_FALSE(v.RedrawTimer->Enabled);
  // And the other way at the newest.
  v.ImageMouseDown(nullptr, mbRight, s, v.PlotLeft + 900, top + 50);
  v.ImageMouseMove(nullptr, s, v.PlotLeft - 5000, top + 50);
  v.OnRedrawTimer(nullptr);
  EXPECT_DOUBLE_EQ(v.TimeMax, 0.998);
}

TEST_F(ChartView, TimeCursorOnAGridLineReadsTheGridValue) {
  auto& v = Make(1, 1000, 1040, 400);
  v.SamplePeriod = 0.0001;
  Fill(124, Index);
  auto* t1 = new TPanel(form.get());
  t1->Parent = form.get();
  t1->SetBounds(0, 0, 200, 20);
  auto* dt = new TPanel(form.get());
  dt->Parent = form.get();
  dt->SetBounds(0, 0, 200, 20);
  v.ReadoutT1 = t1;
  v.ReadoutDt = dt;
  v.ShowTimeCursors = 1;
  Redraw();
  ASSERT_GE(v.TimeGridCount, 6);
  const int gridX = v.TimeGrid[5].Pixel;
  ASSERT_DOUBLE_EQ(v.TimeGrid[5].Value, 0.005);
  const int hx = v.T1Handle.Left + 10, hy = v.T1Handle.Top + 10;
  TShiftState s;
  s << ssLeft;
  v.ImageMouseDown(nullptr, mbLeft, s, hx, hy);
  v.ImageMouseMove(nullptr, s, gridX, hy);
  EXPECT_TRUE(v.RedrawTimer->Enabled);
  v.OnRedrawTimer(nullptr);  // the move: one redraw
  v.ImageMouseUp(nullptr, mbLeft, TShiftState(), gridX, hy);
  v.OnRedrawTimer(nullptr);  // nothing moved since: the timer stops
  EXPECT_FALSE(v.RedrawTimer->Enabled);
  EXPECT_EQ(v.T1Handle.Left + 10, gridX);
  EXPECT_EQ(t1->Caption, L"0.0050000");
  EXPECT_NE(v.CursorT1.Value, 0.005);  // off the grid it would read this
  EXPECT_NEAR(v.CursorT1.Value, 0.005, 2e-5);
}

TEST_F(ChartView, LevelCursorMovesWithoutRedrawingTheChart) {
  auto& v = Make(1, 1000);
  v.Channels[0].Fixed = 1;
  v.Channels[0].FixedMax = 1;
  v.Channels[0].FixedMin = 0;
  auto* y1 = new TPanel(form.get());
  y1->Parent = form.get();
  y1->SetBounds(0, 0, 200, 20);
  v.ReadoutY1[0] = y1;
  v.ShowLevelCursors = 1;
  Redraw();
  ASSERT_GE(v.LeftGridCount, 4);
  const DgrmxGridMark mark = v.LeftGrid[3];
  const int hx = v.Y1Handle.Left + 10, hy = v.Y1Handle.Top + 10;
  rec->Clear();
  TShiftState s;
  s << ssLeft;
  v.ImageMouseDown(nullptr, mbLeft, s, hx, hy);
  v.ImageMouseMove(nullptr, s, hx, mark.Pixel);
  v.ImageMouseUp(nullptr, mbLeft, TShiftState(), hx, mark.Pixel);
  EXPECT_FALSE(v.RedrawTimer->Enabled);
  // Old handle and line restored from the backing copy; no full redraw.
  EXPECT_EQ(rec->OfKind(CanvasOp::CopyRect).size(), 2u);
  for (const auto& op : rec->OfKind(CanvasOp::FillRect)) EXPECT_LT(op.args[2] - op.args[0], 100);
  EXPECT_EQ(v.Y1Handle.Top + 10, mark.Pixel);
  EXPECT_EQ(y1->GetCaption(), chartscale::FormatGrouped(mark.Value, 7));
  EXPECT_EQ(v.HandleOrder[3], &v.Y1Handle);  // drawn on top now
}

TEST_F(ChartView, ReadoutsTakeTheDecimalsThatFit) {
  auto& v = Make(2, 1000);
  Fill(101, Index);
  auto* narrow = new TPanel(form.get());
  narrow->Parent = form.get();
  narrow->SetBounds(0, 0, 2, 20);
  auto* wide = new TPanel(form.get());
  wide->Parent = form.get();
  wide->SetBounds(0, 0, 400, 20);
  auto* mean = new TPanel(form.get());
  mean->Parent = form.get();
  mean->SetBounds(0, 0, 400, 20);
  v.ReadoutY1[0] = narrow;
  v.ReadoutY2[0] = wide;
  v.ReadoutY1[1] = wide;
  v.ReadoutMean[0] = mean;
  v.ShowLevelCursors = v.ShowTimeCursors = v.ShowRms = 1;
  v.Channels[1].Fixed = 1;
  v.Channels[1].FixedMax = 20000;
  v.Channels[1].FixedMin = 0;
  Redraw();
  Redraw();
  EXPECT_EQ(narrow->GetCaption().find(L'.'), UnicodeString::npos);  // "#,##0": nothing fits
  // Channel 1 is not on the left axis: same height, its own range.
  EXPECT_EQ(wide->Caption, L"5,000.0000000");
  EXPECT_FALSE(mean->GetCaption().empty());
}

TEST_F(ChartView, ShadingAndTriggerMarkersFollowTheSwitches) {
  auto& v = Make(1, 1000);
  Fill(101, Index);
  v.ShowTimeCursors = v.ShowRms = 1;
  Redraw();
  Redraw();
  int shades = 0;
  for (const auto& op : rec->OfKind(CanvasOp::FillRect)) shades += op.brushColor == 0xB8C5C9;
  EXPECT_EQ(shades, 2);
  // Mean of samples between the cursors (times 0.025 .. 0.075).
  EXPECT_NEAR(v.Mean[0], 50, 1);
  v.ShowTriggerMarkers = 1;
  v.TriggerSample = -50;  // before the window: an arrow at the left edge
  v.TriggerLevel = 40;
  Redraw();
  bool arrow = false, level = false;
  for (const auto& op : rec->OfKind(CanvasOp::Polygon)) {
    if (op.points.size() == 5 && op.points[0] == TPoint(v.PlotLeft + 2, v.PlotBottom) && op.penColor == clBlack)
      arrow = true;
    if (op.points.size() == 6 && op.points[0].x == v.PlotLeft - 3 && op.penColor == clYellow) level = true;
  }
  EXPECT_TRUE(arrow);
  EXPECT_TRUE(level);
}

TEST_F(ChartView, ScrollThumbMovesTheWindow) {
  auto& v = Make(1, 1000);
  Fill(999, Index);
  Redraw();
  const int top = v.PlotBottom - v.PlotHeight;
  Drag(mbLeft, v.PlotLeft + 10, top + 10, v.PlotLeft + 110, v.PlotBottom - 10);
  const TRect thumb = v.ThumbRect();
  ASSERT_LT(thumb.Width(), v.InnerRect.Width());
  EXPECT_EQ(thumb.Left, v.InnerRect.Left + v.ThumbOffset);
  const double span = v.TimeMax - v.TimeMin;
  TShiftState s;
  s << ssLeft;
  v.ImageMouseDown(nullptr, mbLeft, s, thumb.Left + 2, thumb.Top + 2);
  EXPECT_EQ(v.ThumbDragging, 1);
  v.ImageMouseMove(nullptr, s, thumb.Left + 2 + 5000, thumb.Top + 2);  // kept inside the track
  EXPECT_EQ(v.ThumbRect().Right, v.InnerRect.Right);
  v.OnScrollTimer(nullptr);
  EXPECT_NEAR(v.TimeMax, 0.998, 1e-9);
  EXPECT_NEAR(v.TimeMax - v.TimeMin, span, 2e-3);
  v.ImageMouseUp(nullptr, mbLeft, TShiftState(), thumb.Left + 2, thumb.Top + 2);
  v.OnScrollTimer(nullptr);
  EXPECT_FALSE(v.ScrollTimer->Enabled);
  EXPECT_EQ(v.ThumbDragging, 0);
}

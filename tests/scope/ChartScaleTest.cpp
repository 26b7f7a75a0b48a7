// Scale arithmetic shared by the charts: value and time steps, picture
// formats, minor subdivisions, readouts and the grid search. Labels are
// measured at 7 pixels per character, as on the recording canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "scope/core/ChartScale.h"

using namespace chartscale;

namespace {

int Seven(const UnicodeString& s) { return 7 * static_cast<int>(s.size()); }

}  // namespace

TEST(ChartValueTicks, StepFollowsTheRoomForLabels) {
  struct Case {
    double bottom, top;
    int plotHeight;  // with a text height of 10: room for plotHeight / 30 labels
    double step;
    const wchar_t* format;
  } cases[] = {
      {0, 1, 360, 0.1, L"0.0"},    // 12 labels
      {0, 1, 150, 0.2, L"0.0"},    // 5 labels
      {0, 1, 120, 0.25, L"0.00"},  // 4 labels, quarter step with a fraction
      {0, 100, 120, 25, L"0."},    // quarter step without fraction
      {2, 4, 300, 0.2, L"0.0"},
      {0, 12345, 300, 2000, L"0.###e+"},
      {-1.5, 1.5, 300, 0.5, L"0.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.top);
    AxisTicks t = ValueAxisTicks(c.bottom, c.top, c.plotHeight, 10, Seven);
    EXPECT_DOUBLE_EQ(t.Step, c.step);
    EXPECT_EQ(t.Format, c.format);
    EXPECT_GE(t.First, c.bottom);
    EXPECT_LT(t.First - t.Step, c.bottom);
    EXPECT_GT(t.LabelWidth, 0);
  }
}

TEST(ChartValueTicks, UnusableRangesGiveNoLabelsInsteadOfLooping) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    double bottom, top;
  } cases[] = {{1, 1}, {2, 1}, {0, nan}, {nan, 0}, {-inf, inf}, {0, inf}};
  for (const auto& c : cases) {
    AxisTicks t = ValueAxisTicks(c.bottom, c.top, 300, 10, Seven);
    EXPECT_TRUE(t.Format.empty());
    EXPECT_EQ(t.LabelWidth, 0);
  }
}

TEST(ChartTimeTicks, FinestFittingRowIsChosen) {
  AxisTicks t = TimeAxisTicks(0, 0.0123, 1000, 14, Seven);
  EXPECT_DOUBLE_EQ(t.Step, 0.001);
  EXPECT_EQ(t.Format, L"0.000");
  t = TimeAxisTicks(0, 12345, 1000, 14, Seven);
  EXPECT_EQ(t.Format, L"0.###e+");
  t = TimeAxisTicks(0, 10, 500, 14, Seven);
  EXPECT_GT(t.Step, 0);
  EXPECT_FALSE(t.Format.empty());
  // The row at this step is narrower than the plot.
  int n = 0, widest = 0;
  for (double v = t.First; v <= 10; v = SnapZero(v + t.Step), ++n)
    widest = std::max(widest, Seven(FormatPicture(t.Format, v)));
  EXPECT_LT((widest + 14) * n, 500);
}

TEST(ChartTimeTicks, NoRowFitsANarrowPlot) {
  EXPECT_TRUE(TimeAxisTicks(0, 255, 31, 14, Seven).Format.empty());
  EXPECT_TRUE(TimeAxisTicks(0, 10, 0, 14, Seven).Format.empty());
  EXPECT_TRUE(TimeAxisTicks(0, std::numeric_limits<double>::infinity(), 500, 14, Seven).Format.empty());
}

TEST(ChartFormat, PictureFormats) {
  struct Case {
    const wchar_t* format;
    double v;
    const wchar_t* text;
  } cases[] = {
      {L"0.", 3.0, L"3"},           {L"0.", 2.5, L"3"},          {L"0.00", 0.25, L"0.25"},
      {L"0.0", -1e-17, L"0.0"},     {L"0.", -0.2, L"0"},          {L"0.###e+", 12345, L"1.235e+4"},
      {L"0.###e+", 0.00015, L"1.5e-4"}, {L"0.###e+", -2000, L"-2e+3"}, {L"0.###e+", 0, L"0e+0"},
      {L"0.0000000", 2, L"2.0000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatPicture(c.format, c.v), c.text) << c.v;
}

TEST(ChartFormat, ReadoutsHaveSevenDecimalsOrDashes) {
  EXPECT_EQ(FormatReadout(2.0), L"2.0000000");
  EXPECT_EQ(FormatReadout(-1.25), L"-1.2500000");
  EXPECT_EQ(FormatReadout(std::numeric_limits<double>::quiet_NaN()), L"-----");
  EXPECT_EQ(FormatReadout(-std::numeric_limits<double>::infinity()), L"-----");
}

TEST(ChartFormat, GroupedReadoutFormats) {
  struct Case {
    double v;
    int decimals;
    const wchar_t* text;
  } cases[] = {
      {1234567.891, 2, L"1,234,567.89"}, {-1234.5, 0, L"-1,235"}, {999.9996, 3, L"1,000.000"},
      {0.005, 7, L"0.0050000"},          {-0.00000001, 7, L"0.0000000"}, {123, 1, L"123.0"},
      {-123456, 0, L"-123,456"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatGrouped(c.v, c.decimals), c.text) << c.v;
  EXPECT_EQ(FormatGrouped(std::numeric_limits<double>::infinity(), 2), L"-----");
  EXPECT_EQ(FormatGrouped(1e300, 0).size(), 401u);  // 301 digits and 100 separators, not cut
}

TEST(ChartFormat, AccumulatedTicksAcrossZeroSnapToZero) {
  double v = -0.3;
  for (int i = 0; i < 3; ++i) v = SnapZero(v + 0.1);
  EXPECT_EQ(v, 0.0);
  EXPECT_EQ(FormatPicture(L"0.0", v), L"0.0");
}

TEST(ChartMinorTicks, SubdivisionsKeepEightPixels) {
  struct Case {
    double px;
    int k;
  } cases[] = {{40, 5}, {39, 4}, {32, 4}, {24, 3}, {16, 2}, {15.9, 1}, {0, 1}};
  for (const auto& c : cases) EXPECT_EQ(MinorSubdivisions(c.px), c.k) << c.px;
}

// The marks of a value axis 0.1..1.1 with labels every 0.25 on a plot 100
// pixels high whose bottom is at y 200: labels 25 pixels apart get three
// subdivisions; minor ticks sit at the truncated distance from the bottom.
TEST(ChartAxisMarks, LabelsAndMinorTicksInDrawingOrder) {
  AxisTicks t{0.25, 0.25, L"0.00", 0};
  const AxisPlace place{200, 100, 0.1, 1.1, true};
  GridMark marks[10];
  const int n = GridMarks(t, place, marks, 10);
  ASSERT_EQ(n, 4);  // 0.25, 0.5, 0.75, 1.0
  EXPECT_EQ(marks[0].Pixel, 185);
  EXPECT_EQ(marks[3].Pixel, 110);
  std::vector<std::pair<bool, int>> seen;
  ForEachAxisMark(t, place, marks, n, [&](bool major, double, int y) { seen.emplace_back(major, y); });
  const std::vector<std::pair<bool, int>> expected = {
      {false, 194},                               // 0.1667 below the first label (0.0833 is under the bottom)
      {true, 185}, {false, 177}, {false, 169},    // 0.25, 0.333, 0.4167
      {true, 160}, {false, 152}, {false, 144},    // 0.5
      {true, 135}, {false, 127}, {false, 119},    // 0.75
      {true, 110}, {false, 102},                  // 1.0, 1.0833 (the next would pass the top)
  };
  EXPECT_EQ(seen, expected);
}

// Each chart's rounding of a label and of its minor ticks, at a distance
// of 25.5 and of 25.75 pixels above a bottom at y 200.
TEST(ChartAxisMarks, EachChartRoundsItsMarksItsOwnWay) {
  struct Case {
    const char* chart;
    bool roundDistance, belowRounded, afterRounded;
    int majorHalf, major, minorBelow, minorAfter;
  } cases[] = {
      {"oscilloscope value axis", false, false, false, 175, 174, 175, 175},
      {"oscilloscope time axis, light chart", false, true, true, 175, 174, 174, 174},
      {"cam value axis", true, true, false, 174, 174, 174, 175},
      {"cam position axis", true, false, false, 174, 174, 175, 175},
  };
  const double half = 25.5 / 128, quarter = 25.75 / 128;  // exact in binary
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chart);
    const AxisPlace p{200, 128, 0, 1, true, c.roundDistance, c.belowRounded, c.afterRounded};
    EXPECT_EQ(p.Major(half), c.majorHalf);
    EXPECT_EQ(p.Major(quarter), c.major);
    EXPECT_EQ(p.Minor(quarter, true), c.minorBelow);
    EXPECT_EQ(p.Minor(quarter, false), c.minorAfter);
  }
}

// A step that does not advance draws nothing instead of looping, and the
// table stops at its size.
TEST(ChartAxisMarks, StepsThatDoNotAdvanceDrawNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const AxisPlace place{200, 100, 0, 1, true};
  GridMark marks[5];
  for (double step : {0.0, -0.1, nan, inf}) {
    AxisTicks t{0, step, L"0.0", 0};
    EXPECT_EQ(GridMarks(t, place, marks, 5), 0) << step;
    int calls = 0;
    ForEachAxisMark(t, place, marks, 5, [&](bool, double, int) { ++calls; });
    EXPECT_EQ(calls, 0) << step;
  }
  AxisTicks fine{0, 0.01, L"0.00", 0};
  EXPECT_EQ(GridMarks(fine, place, marks, 5), 5);
  EXPECT_EQ(GridMarks(AxisTicks{0, 0.1, L"", 0}, place, marks, 5), 0);  // no labels
}

TEST(ChartGridSearch, FindsExactPixelInEitherOrder) {
  GridMark up[] = {{0, 10}, {1, 20}, {2, 30}, {3, 40}};
  GridMark down[] = {{0, 300}, {1, 250}, {2, 200}};
  EXPECT_EQ(FindGridMark(up, 4, 30), 2);
  EXPECT_EQ(FindGridMark(up, 4, 10), 0);
  EXPECT_EQ(FindGridMark(up, 4, 31), -1);
  EXPECT_EQ(FindGridMark(down, 3, 200), 2);
  EXPECT_EQ(FindGridMark(down, 3, 300), 0);
  EXPECT_EQ(FindGridMark(down, 3, 260), -1);
  EXPECT_EQ(FindGridMark(up, 0, 10), -1);
  EXPECT_EQ(FindGridMark(nullptr, 3, 10), -1);
}

// A label's width is the sum of its characters' widths, each character
// measured once until the widths are forgotten; a text with a character
// outside ASCII is measured whole (its width is not a sum).
TEST(ChartLabelWidths, EachCharacterMeasuredOnceUntilForgotten) {
  std::vector<UnicodeString> asked;
  auto measure = [&asked](const UnicodeString& s) {
    asked.push_back(s);
    return s == L"µs" ? 20 : (s == L"-" ? 4 : 7 * static_cast<int>(s.size()));
  };
  LabelWidths widths;
  EXPECT_EQ(widths.Of(L"-1.5", measure), 4 + 7 + 7 + 7);
  EXPECT_EQ(asked, (std::vector<UnicodeString>{L"-", L"1", L".", L"5"}));
  asked.clear();
  EXPECT_EQ(widths.Of(L"15-1", measure), 7 + 7 + 4 + 7);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(widths.Of(L"µs", measure), 20);
  EXPECT_EQ(asked, (std::vector<UnicodeString>{L"µs"}));
  asked.clear();
  widths.Forget();
  EXPECT_EQ(widths.Of(L"11", measure), 14);
  EXPECT_EQ(asked, (std::vector<UnicodeString>{L"1"}));
}

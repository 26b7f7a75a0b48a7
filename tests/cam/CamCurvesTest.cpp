// The three curve laws on an edited cam and the range the editors keep.
#include <functional>
#include <vector>

#include "cam/CamCurves.h"
#include "tests/cam/CamFixture.h"

namespace {

// Runs the line, cosine and parabola laws and the range helpers on the shared cam record, with a
// chart store holding the same points. Load fills both sides and has to run before a law, which
// then writes its result into EditPoints and the chart; Points reads the cam side back for
// comparison. The range tests work on the curve fields of the record and use the chart only where
// a law has to refuse the range.
class CamCurvesTest : public CamTest {
 protected:
  // An edited cam of the given points, loaded into the chart as the editor
  // loads it.
  void Load(const std::vector<uint16_t>& points) {
    AppCamRecord& a = Cam();
    // Entries past the new count keep what an earlier Load put there; the count alone tells where
    // the cam ends.
    a.PointCount = static_cast<uint16_t>(points.size());
    chart_.Clear();
    for (size_t i = 0; i < points.size(); ++i) {
      a.EditPoints[i] = points[i];
      // The flag is true for the final key only, which has no samples after it: 30 points give 20
      // * 29 + 1 = 581 samples.
      chart_.AppendKey(points[i], static_cast<int32_t>(i), i + 1 == points.size());
    }
    chart_.InterpolateLinearAll();
    chart_.InterpolateCubicAll();
  }
  std::vector<uint16_t> Points(int from, int to) {
    std::vector<uint16_t> v;
    // Both ends are included, so Points(10, 20) gives eleven values.
    for (int i = from; i <= to; ++i) v.push_back(Cam().EditPoints[i]);
    return v;
  }
  CamSampleStore chart_;
};

std::vector<uint16_t> Zeros(size_t n) { return std::vector<uint16_t>(n, 0); }

TEST_F(CamCurvesTest, LinearFillsBetweenTheEndsWithARealStepTruncated) {
  auto p = Zeros(30);
  p[10] = 1000;
  p[20] = 2000;
  Load(p);
  std::vector<std::pair<int, uint16_t>> told;
  // The hook is told of the nine inner points 11 to 19, not of the two ends, which the law reads
  // but does not change.
  ASSERT_TRUE(CurveLinear(Cam(), chart_, 10, 20, [&](int32_t i, uint16_t v) { told.push_back({i, v}); }));
  EXPECT_EQ(Points(10, 20), (std::vector<uint16_t>{1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000}));
  ASSERT_EQ(told.size(), 9u);
  EXPECT_EQ(told.front(), (std::pair<int, uint16_t>{11, 1100}));
  // The chart holds the new keys and its curves follow them.
  EXPECT_EQ(chart_.GetKeyValue(15), 1500);
  // Sample 310 lies halfway between key 15 (1500) and key 16 (1600), so 1550 shows that the line
  // was recomputed and not just the key replaced.
  EXPECT_DOUBLE_EQ(chart_.At(15 * 20 + 10).value[0], 1550);

  struct Case {
    uint16_t ya, yb;
    int a, b;
    std::vector<uint16_t> inner;
  };
  // For 0 to 10 over three steps the real values are 3.33 and 6.67; rounding would give 7 for the
  // second, truncation gives 6.
  const Case cases[] = {
      {1000, 0, 0, 4, {750, 500, 250}},
      {0, 10, 0, 3, {3, 6}},
      {0, 11, 0, 3, {3, 7}},  // an integer step would give 3 and 6
  };
  for (const Case& c : cases) {
    auto q = Zeros(8);
    q[c.a] = c.ya;
    q[c.b] = c.yb;
    Load(q);
    ASSERT_TRUE(CurveLinear(Cam(), chart_, c.a, c.b));
    EXPECT_EQ(Points(c.a + 1, c.b - 1), c.inner);
    EXPECT_EQ(Cam().EditPoints[c.a], c.ya);
    EXPECT_EQ(Cam().EditPoints[c.b], c.yb);
  }
}

TEST_F(CamCurvesTest, LinearBackwardsEqualsForwards) {
  auto p = Zeros(30);
  // The step is 59964 / 10 = 5996.4. Point 11 is 6033 counted up from 37, but cutting the distance
  // down from 60001 (53967.6) before subtracting would give 6034.
  p[10] = 37;
  p[20] = 60001;
  Load(p);
  ASSERT_TRUE(CurveLinear(Cam(), chart_, 10, 20));
  const auto forwards = Points(10, 20);
  // Loading again puts the zeros back, so the second run cannot pass on the points the first one
  // left.
  Load(p);
  ASSERT_TRUE(CurveLinear(Cam(), chart_, 20, 10));
  EXPECT_EQ(Points(10, 20), forwards);
}

TEST_F(CamCurvesTest, CosineRunsBetweenTheEndsWithFlatEnds) {
  auto p = Zeros(21);
  p[20] = 20000;
  Load(p);
  ASSERT_TRUE(CurveCosine(Cam(), chart_, 0, 20));
  const auto v = Points(0, 20);
  // The middle may lose one unit when the real value is cut to an integer.
  EXPECT_NEAR(v[10], 10000, 1);
  for (int i = 1; i < 20; ++i) EXPECT_LE(v[i - 1], v[i]) << i;
  // A half cosine climbs about 123 in the first step and about 1564 in the step after the middle.
  EXPECT_LT(v[1] - v[0], v[11] - v[10]);    // flat at the start
  EXPECT_LT(v[20] - v[19], v[11] - v[10]);  // and at the end
}

TEST_F(CamCurvesTest, ParabolaIsClampedToTheValueRange) {
  auto p = Zeros(6);
  // The parabola through (0, 0), (1, 65535) and (4, 0) is 21845 * x * (4 - x). At 2 it reaches
  // 87380, which would wrap to 21844 in 16 bits, and at 3 it is exactly 65535.
  p[1] = 65535;
  Load(p);
  ASSERT_TRUE(CurveParabola(Cam(), chart_, 0, 1, 4));
  EXPECT_EQ(Points(0, 4), (std::vector<uint16_t>{0, 65535, 65535, 65535, 0}));

  // Through (2, 100), (5, 400), (8, 100): symmetric about 5, 400 at the top.
  auto q = Zeros(10);
  q[2] = 100;
  q[5] = 400;
  q[8] = 100;
  Load(q);
  ASSERT_TRUE(CurveParabola(Cam(), chart_, 2, 5, 8));
  const auto v = Points(2, 8);
  // Points starts at 2, so v[1] and v[5] are points 3 and 7, and v[3] is the top at point 5.
  EXPECT_EQ(v[1], v[5]);
  EXPECT_EQ(v[2], v[4]);
  EXPECT_GE(v[3], 399);
  EXPECT_EQ(v[1], 100 + 300 * 5 / 9);  // 266.6 truncated
}

TEST_F(CamCurvesTest, PointsTheChartDoesNotHoldComeFromTheEditedCam) {
  // A level cam of 40 points of which the chart holds the first 30 (a
  // longer count typed, not yet applied): each law keeps it level.
  using Law = std::function<bool(AppCamRecord&, CamSampleStore&, const CamPointHook&)>;
  struct Case {
    const char* law;
    int a, b;
    Law run;
  };
  const Case cases[] = {
      {"line", 25, 35, [](AppCamRecord& c, CamSampleStore& s, const CamPointHook& h) {
         return CurveLinear(c, s, 25, 35, h);
       }},
      {"cosine", 20, 39, [](AppCamRecord& c, CamSampleStore& s, const CamPointHook& h) {
         return CurveCosine(c, s, 20, 39, h);
       }},
      {"parabola", 28, 38, [](AppCamRecord& c, CamSampleStore& s, const CamPointHook& h) {
         return CurveParabola(c, s, 28, 33, 38, h);
       }},
  };
  for (const Case& c : cases) {
    Load(std::vector<uint16_t>(30, 30000));
    AppCamRecord& a = Cam();
    // The count is raised after Load, so the chart still holds 30 keys. It answers 0 for a key it
    // does not hold, so a law taking its end from there would slope down to 0.
    a.PointCount = 40;
    for (int i = 30; i < 40; ++i) a.EditPoints[i] = 30000;
    std::vector<int32_t> told;
    ASSERT_TRUE(c.run(a, chart_, [&](int32_t i, uint16_t) { told.push_back(i); })) << c.law;
    for (int i = c.a; i <= c.b; ++i) EXPECT_EQ(a.EditPoints[i], 30000) << c.law << " " << i;
    // Points past the chart's end are reported too, and so is the parabola's intermediate point:
    // 38 - 28 - 1 = 9.
    EXPECT_EQ(told.size(), static_cast<size_t>(c.b - c.a - 1)) << c.law;
    EXPECT_EQ(chart_.KeyCount(), 30u) << "the chart keeps its length";
  }
}

TEST_F(CamCurvesTest, NoLawRunsOnARangeOutsideTheCamOrWithoutAnInside) {
  Load({5, 6, 7, 8});
  const auto before = Points(0, 3);
  // Start and end coincide, so there is nothing between them to fill.
  EXPECT_FALSE(CurveLinear(Cam(), chart_, 2, 2));
  EXPECT_FALSE(CurveLinear(Cam(), chart_, 0, 4));   // past the last point
  EXPECT_FALSE(CurveCosine(Cam(), chart_, -1, 3));
  // The intermediate point must differ from both ends; here it sits on the start, in the next call
  // on the end.
  EXPECT_FALSE(CurveParabola(Cam(), chart_, 0, 0, 3));
  EXPECT_FALSE(CurveParabola(Cam(), chart_, 0, 3, 3));
  EXPECT_EQ(Points(0, 3), before);
}

TEST_F(CamCurvesTest, ConstrainingPullsTheEndInThenTheIntermediateAndTheStart) {
  AppCamRecord& a = Cam();
  std::vector<uint16_t> p(100);
  // Each value is ten times its index, so a CurveEndValue of 490 proves it was read at point 49.
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint16_t>(i * 10);
  Load(p);
  // The intermediate point goes to the middle, 99 / 2 = 49. The end stays two or more above the
  // start, which gives the limits 2 and 97.
  CurveRangeLimits r = ResetCurveRange(a);
  ASSERT_TRUE(r.Valid);
  EXPECT_EQ(a.CurveStart, 0);
  EXPECT_EQ(a.CurveEnd, 99);
  EXPECT_EQ(a.CurveInter, 49);
  EXPECT_EQ(r.EndMin, 2);
  EXPECT_EQ(r.EndMax, 99);
  EXPECT_EQ(r.StartMax, 97);

  a.CurveStart = 60;
  a.CurveInter = 70;
  a.PointCount = 50;  // the count lowered below the end
  // The end drops to the last point, 49; the intermediate point must lie below it, so 48; the
  // start must lie below that, so 47.
  r = ConstrainCurveRange(a);
  EXPECT_EQ(a.CurveEnd, 49);
  EXPECT_EQ(a.CurveEndValue, 490);
  EXPECT_EQ(a.CurveInter, 48);
  EXPECT_EQ(a.CurveInterValue, 480);
  EXPECT_EQ(a.CurveStart, 47);
  EXPECT_EQ(a.CurveStartValue, 470);
  EXPECT_TRUE(r.EndMoved && r.InterMoved && r.StartMoved);
  EXPECT_LE(a.CurveStart + 2, a.CurveEnd);
  EXPECT_LT(a.CurveStart, a.CurveInter);
  EXPECT_LT(a.CurveInter, a.CurveEnd);
  EXPECT_EQ(r.InterMin, 48);  // from the start where it ended, not where it was
  EXPECT_EQ(r.InterMax, 48);
  EXPECT_EQ(r.EndMin, 49);
  EXPECT_EQ(r.StartMax, 47);
}

TEST_F(CamCurvesTest, ACamOfFewerThanThreePointsLeavesNoRange) {
  for (uint16_t n : {0, 1, 2}) {
    Load(Zeros(n));
    AppCamRecord& a = Cam();
    // Values left over from a longer cam. Both range calls must leave them alone, and the law must
    // refuse 4 to 6 on a cam of at most two points.
    a.CurveStart = 4;
    a.CurveInter = 5;
    a.CurveEnd = 6;
    EXPECT_FALSE(ResetCurveRange(a).Valid);
    EXPECT_FALSE(ConstrainCurveRange(a).Valid);
    EXPECT_EQ(a.CurveEnd, 6);
    EXPECT_FALSE(CurveLinear(a, chart_, a.CurveStart, a.CurveEnd));
  }
}

}  // namespace

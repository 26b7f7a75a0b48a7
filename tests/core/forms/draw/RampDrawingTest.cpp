// The speed-ramp picture: the line primitive, the ramp geometry (linear and
// S-shaped, with zero values that must not divide by zero) and the
// painting on the recording canvas (direction of the speed axis, marked
// segment, background).
#include <gtest/gtest.h>

#include <cmath>

#include "core/forms/RampDrawing.h"

namespace {

struct LineCase {
  int fromX, fromY;  // origin
  int h, v, direction;
  int endX, endY;
};

TEST(RampLineTo, EndsAtTheOffsetAboveOrBelowTheOrigin) {
  const LineCase cases[] = {
      {18, 200, 10, 20, 1, 28, 180},
      {18, 15, 10, 20, 2, 28, 36},
      {18, 15, 0, 0, 2, 18, 16},  // the downward picture is one pixel lower
      {18, 200, 0, 0, 1, 18, 200},
  };
  for (const LineCase& c : cases) {
    TRecordingCanvas cv;
    cv.MoveTo(3, 4);
    RampLineTo(&cv, c.fromX, c.fromY, c.h, c.v, c.direction);
    const auto lines = cv.OfKind(CanvasOp::LineTo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].args, (std::vector<int>{c.endX, c.endY})) << c.direction;
    EXPECT_EQ(cv.GetPenPos().x, c.endX);
    EXPECT_EQ(cv.GetPenPos().y, c.endY);
  }
}

TEST(RampGeometry, LinearTimesPlateauAndTopSpeed) {
  const RampGeometry g = RampLinearGeometry(10, 10);
  EXPECT_DOUBLE_EQ(g.Ta, 100);
  EXPECT_DOUBLE_EQ(g.Td, 100);
  EXPECT_DOUBLE_EQ(g.Plateau, 40);
  EXPECT_DOUBLE_EQ(g.Top, 1000);
  EXPECT_DOUBLE_EQ(g.Total, 240);
  // Thirds of the acceleration, the plateau, thirds of the deceleration.
  ASSERT_EQ(g.Segments.size(), 7u);
  EXPECT_EQ(g.Segments[1].Pen, RampPen::AccelDotted);
  EXPECT_DOUBLE_EQ(g.Segments[2].Points[0].t, 100);
  EXPECT_DOUBLE_EQ(g.Segments[3].Points[0].t, 140);
  EXPECT_DOUBLE_EQ(g.Segments[6].Points[0].t, 240);
  EXPECT_DOUBLE_EQ(g.Segments[6].Points[0].v, 0);
  // Floating point: an uneven ramp keeps its fraction.
  EXPECT_NEAR(RampLinearGeometry(3, 7).Ta, 333.333, 0.001);
}

TEST(RampGeometry, ZeroValuesDrawAsOneAndAJerkOfZeroAsTwo) {
  const RampGeometry lin = RampLinearGeometry(0, 0);
  EXPECT_DOUBLE_EQ(lin.Ta, 1000);
  EXPECT_DOUBLE_EQ(lin.Td, 1000);
  const RampGeometry s0 = RampSGeometry(0, 0, 0);
  const RampGeometry s1 = RampSGeometry(1, 1, 2);
  EXPECT_TRUE(std::isfinite(s0.Top) && std::isfinite(s0.Total));
  EXPECT_GT(s0.Top, 0);
  EXPECT_GT(s0.Total, 0);
  EXPECT_DOUBLE_EQ(s0.Top, s1.Top);
  EXPECT_DOUBLE_EQ(s0.Total, s1.Total);
  const RampGeometry s = RampSGeometry(10, 10, 0);
  EXPECT_DOUBLE_EQ(s.Ta, 5);
  EXPECT_DOUBLE_EQ(s.Td, 5);
  for (const RampSegment& seg : s.Segments)
    for (const RampPoint& p : seg.Points) EXPECT_TRUE(std::isfinite(p.t) && std::isfinite(p.v));
}

TEST(RampGeometry, SShapeReachesTheTopAndEndsAtZero) {
  struct Case {
    uint32_t a, d, j;
  };
  for (const Case c : {Case{1000, 500, 100}, Case{200, 800, 50}, Case{7, 7, 3}}) {
    const RampGeometry g = RampSGeometry(c.a, c.d, c.j);
    const double ja = double(c.a) / c.j, jd = double(c.d) / c.j;
    EXPECT_DOUBLE_EQ(g.Top, c.j * ja * ja + c.a * g.Ca);
    const double r = 2 * (ja + jd) + g.Ca + g.Cd;
    EXPECT_NEAR(g.Plateau, 0.1 * r, 1e-9);
    EXPECT_NEAR(g.Total, 1.1 * r, 1e-9);
    EXPECT_GE(g.Ca, 0);
    EXPECT_GE(g.Cd, 0);
    // Jerk up, constant thirds, jerk in, plateau, jerk down, thirds, jerk out.
    ASSERT_EQ(g.Segments.size(), 11u);
    EXPECT_DOUBLE_EQ(g.Segments[4].Points.back().v, g.Top);
    EXPECT_DOUBLE_EQ(g.Segments[5].Points[0].v, g.Top);
    EXPECT_DOUBLE_EQ(g.Segments[10].Points.back().t, g.Total);
    EXPECT_DOUBLE_EQ(g.Segments[10].Points.back().v, 0);
    // The speed never leaves 0..V.
    for (const RampSegment& seg : g.Segments)
      for (const RampPoint& p : seg.Points) {
        EXPECT_GE(p.v, -1e-6 * g.Top);
        EXPECT_LE(p.v, g.Top * (1 + 1e-9));
      }
  }
}

// The ramp's own lines: those drawn in one of the ramp colours.
std::vector<CanvasOp> RampLines(const TRecordingCanvas& cv) {
  std::vector<CanvasOp> out;
  for (const CanvasOp& o : cv.OfKind(CanvasOp::LineTo))
    if (o.penColor == RGB(0, 0, 255) || o.penColor == RGB(0, 0, 160) || o.penColor == RGB(255, 0, 0)) out.push_back(o);
  return out;
}

TEST(RampPicture, ClockwiseRisesFromTheBottomLeftAndCounterClockwiseFalls) {
  const int w = 375, h = 211;
  for (int dir : {1, 2}) {
    TRecordingCanvas cv(w, h);
    DrawRampPicture(&cv, w, h, RampLinearGeometry(10, 10), RampMark::None, dir);
    const auto fills = cv.OfKind(CanvasOp::FillRect);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0].brushColor, RGB(250, 249, 241));
    const auto lines = RampLines(cv);
    ASSERT_EQ(lines.size(), 7u);
    // The top of the acceleration: P x 100 / 240 across, Q up or down.
    const int topX = 18 + (w - 36) * 100 / 240;
    if (dir == 1) {
      EXPECT_EQ(lines[2].args, (std::vector<int>{topX, h - 15 - (h - 35)}));
      EXPECT_EQ(lines[6].args, (std::vector<int>{18 + w - 36, h - 15}));
    } else {
      EXPECT_EQ(lines[2].args, (std::vector<int>{topX, 15 + (h - 35) + 1}));
      EXPECT_EQ(lines[6].args, (std::vector<int>{18 + w - 36, 16}));
    }
    // The speed axis' head points the speed's way.
    const auto heads = cv.OfKind(CanvasOp::Polygon);
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(heads[1].points[1].y, dir == 1 ? 15 : h - 15);
  }
}

TEST(RampPicture, TheMarkedSegmentIsDrawnWideInBlue) {
  struct Case {
    RampMark mark;
    int wideFrom, wideTo;  // indices of the wide lines among the ramp's
  };
  for (const Case c : {Case{RampMark::Accel, 0, 2}, Case{RampMark::Decel, 4, 6}, Case{RampMark::None, -1, -1}}) {
    TRecordingCanvas cv;
    DrawRampPicture(&cv, 375, 211, RampLinearGeometry(10, 20), c.mark, 1);
    const auto lines = RampLines(cv);
    ASSERT_EQ(lines.size(), 7u);
    for (int i = 0; i < 7; ++i) {
      const bool wide = (i == c.wideFrom || i == c.wideTo);
      EXPECT_EQ(lines[i].penWidth, wide ? 2 : 1) << i;
      if (wide) { EXPECT_EQ(lines[i].penColor, RGB(0, 0, 255)); }
    }
  }
  // The jerk curves of an S ramp.
  TRecordingCanvas cv;
  DrawRampPicture(&cv, 375, 211, RampSGeometry(100, 100, 10), RampMark::Jerk, 1);
  int wideRed = 0;
  for (const CanvasOp& o : RampLines(cv))
    if (o.penColor == RGB(255, 0, 0) && o.penWidth == 2) ++wideRed;
  EXPECT_EQ(wideRed, 40);
}

}  // namespace

/*
 * Turns ramp parameters into time and speed points and paints them on a canvas with axes and a
 * grid. The two geometry functions only fill a RampGeometry; DrawRampPicture then divides its
 * points by Total and Top, so their proportions decide the picture and not their units. A segment
 * does not store its starting point: it goes on from where the previous one left the canvas pen,
 * so segments must be added and drawn in time order. Both directions share the same geometry, and
 * RampPointOf turns a speed offset upward or downward.
 */
#include "core/forms/RampDrawing.h"

#include <cmath>

namespace {

constexpr int kMargin = 15;
constexpr int kArrow = 3;
constexpr int kRampX = 18;
const TColor kBlue = RGB(0, 0, 255);
const TColor kDarkBlue = RGB(0, 0, 160);
const TColor kRed = RGB(255, 0, 0);
const TColor kSilver = RGB(0xC0, 0xC0, 0xC0);

// Offsets in pixels are truncated toward zero, as the picture's scale asks.
int Trunc(double x) {
  // Casting a NaN, an infinity or a value beyond the int range is undefined in C++, so these are
  // caught first. The limit of 1e9 also leaves room to add the picture's origin without overflow.
  if (!std::isfinite(x)) return 0;
  if (x > 1e9) return 1000000000;
  if (x < -1e9) return -1000000000;
  return static_cast<int>(x);
}

// Three equal thirds of a straight line from `from` to `to`: solid,
// dotted, solid.
void AddThirds(RampGeometry& g, RampPoint from, RampPoint to, RampPen solid, RampPen dotted) {
  // The start point is left out because the pen already stands there. A rise from 0 to 900 adds
  // 300 solid, 600 dotted and 900 solid.
  for (int k = 1; k <= 3; ++k) {
    const RampPoint p{from.t + (to.t - from.t) * k / 3.0, from.v + (to.v - from.v) * k / 3.0};
    g.Segments.push_back({k == 2 ? dotted : solid, {p}});
  }
}

// Each case sets colour, width and style together, since the canvas pen keeps whatever the
// previous segment left in it.
void SetPen(TCanvas* cv, RampPen pen, RampMark mark) {
  const bool accelMarked = mark == RampMark::Accel;
  const bool decelMarked = mark == RampMark::Decel;
  switch (pen) {
    case RampPen::AccelSolid:
    case RampPen::DecelSolid: {
      const bool marked = pen == RampPen::AccelSolid ? accelMarked : decelMarked;
      cv->Pen->Color = marked ? kBlue : kDarkBlue;
      cv->Pen->Width = marked ? 2 : 1;
      cv->Pen->Style = psSolid;
      break;
    }
    case RampPen::AccelDotted:
    case RampPen::DecelDotted: {
      const bool marked = pen == RampPen::AccelDotted ? accelMarked : decelMarked;
      cv->Pen->Color = marked ? kBlue : kDarkBlue;
      // Stays 1 even when marked, because Windows draws a plain dotted pen only at that width; the
      // mark shows in the colour alone.
      cv->Pen->Width = 1;
      cv->Pen->Style = psDot;
      break;
    }
    case RampPen::Plateau:
      cv->Pen->Color = kBlue;
      cv->Pen->Width = 1;
      cv->Pen->Style = psDot;
      break;
    case RampPen::Jerk:
      cv->Pen->Color = kRed;
      cv->Pen->Width = mark == RampMark::Jerk ? 2 : 1;
      cv->Pen->Style = psSolid;
      break;
  }
}

}  // namespace

const TColor kRampBackground = RGB(250, 249, 241);

// Canvas y grows downward, so speed is subtracted for direction 1 and added otherwise. From (18,
// 15) an offset of (10, 20) in the downward case gives (28, 36), the extra pixel included.
TPoint RampPointOf(int x, int y, int h, int v, int direction) {
  return direction == 1 ? TPoint(x + h, y - v) : TPoint(x + h, y + v + 1);
}

void RampLineTo(TCanvas* canvas, int x, int y, int h, int v, int direction) {
  if (!canvas) return;
  const TPoint p = RampPointOf(x, y, h, v, direction);
  canvas->LineTo(p.x, p.y);
}

// Each time is the top speed of 1000 divided by its rate. For accel 100 and decel 50, Ta is 10, Td
// 20, the plateau 6 and Total 36.
RampGeometry RampLinearGeometry(uint32_t accel, uint32_t decel) {
  RampGeometry g;
  const double a = accel ? accel : 1.0;
  const double d = decel ? decel : 1.0;
  g.Ta = 1000.0 / a;
  g.Td = 1000.0 / d;
  g.Plateau = 0.2 * (g.Ta + g.Td);
  g.Top = 1000.0;
  g.Total = g.Ta + g.Td + g.Plateau;
  AddThirds(g, {0, 0}, {g.Ta, g.Top}, RampPen::AccelSolid, RampPen::AccelDotted);
  g.Segments.push_back({RampPen::Plateau, {{g.Ta + g.Plateau, g.Top}}});
  AddThirds(g, {g.Ta + g.Plateau, g.Top}, {g.Total, 0}, RampPen::DecelSolid, RampPen::DecelDotted);
  return g;
}

// The rise is a jerk phase, constant acceleration and a mirrored jerk phase, and the fall is built
// likewise. Each jerk phase changes the speed by j * ja * ja / 2 (jd in the fall), so the pair
// gives j * ja * ja. For accel 10, decel 5 and jerk 1, ja is 10, jd 5, ca almost 0, Top about 100
// and cd about 15; the fall then also covers 25 + 5 * 15 = 100.
RampGeometry RampSGeometry(uint32_t accel, uint32_t decel, uint32_t jerk) {
  RampGeometry g;
  g.SShaped = true;
  const double a = accel ? accel : 1.0;
  const double d = decel ? decel : 1.0;
  const double j = jerk ? jerk : 2.0;
  const double ja = a / j;
  const double jd = d / j;
  // 2147483647 - j + 1 is at least 1 for any 32-bit jerk the dictionary allows;
  // a larger value from the drive is kept off zero as well.
  const double span = std::fmax(2147483647.0 - j + 1.0, 1.0);
  double ca, cd;
  // The steeper side gets its constant time from the formula, and the other is solved so that rise
  // and fall cover the same speed. Choosing it this way keeps both times from going negative, as
  // the steeper side's jerk phases already cover at least as much speed. Equal rates take the
  // second branch and give equal times.
  if (a > d) {
    ca = 2.0 * ja * (j + 1000.0) / span;
    cd = (j * ja * ja + a * ca - j * jd * jd) / d;
  } else {
    cd = 2.0 * jd * (j + 1000.0) / span;
    ca = (j * jd * jd + d * cd - j * ja * ja) / a;
  }
  g.Ta = ja;
  g.Td = jd;
  g.Ca = ca;
  g.Cd = cd;
  g.Top = j * ja * ja + a * ca;
  const double ramp = 2.0 * (ja + jd) + ca + cd;
  g.Plateau = 0.1 * ramp;
  g.Total = ramp + g.Plateau;

  RampSegment up{RampPen::Jerk, {}};
  for (int k = 1; k <= 10; ++k) {
    const double t = k * ja / 10.0;
    up.Points.push_back({t, j * t * t / 2.0});
  }
  g.Segments.push_back(up);
  const double e1 = j * ja * ja / 2.0;
  AddThirds(g, {ja, e1}, {ja + ca, e1 + a * ca}, RampPen::AccelSolid, RampPen::AccelDotted);
  const double e2 = e1 + a * ca;
  RampSegment in{RampPen::Jerk, {}};
  for (int k = 1; k <= 10; ++k) {
    // r is the time left until the acceleration reaches zero, so the speed is Top less j * r * r /
    // 2, the first parabola mirrored.
    const double r = ja - k * ja / 10.0;
    in.Points.push_back({ja + ca + k * ja / 10.0, e2 + j * ja * ja / 2.0 - j * r * r / 2.0});
  }
  // Sets the end to exactly Top, so rounding in the sums cannot tilt the plateau that follows.
  in.Points.back().v = g.Top;
  g.Segments.push_back(in);
  const double t4 = 2.0 * ja + ca + g.Plateau;
  g.Segments.push_back({RampPen::Plateau, {{t4, g.Top}}});
  RampSegment down{RampPen::Jerk, {}};
  for (int k = 1; k <= 10; ++k) {
    const double s = k * jd / 10.0;
    down.Points.push_back({t4 + s, g.Top - j * s * s / 2.0});
  }
  g.Segments.push_back(down);
  const double t6 = t4 + jd;
  const double e5 = g.Top - j * jd * jd / 2.0;
  AddThirds(g, {t6, e5}, {t6 + cd, e5 - d * cd}, RampPen::DecelSolid, RampPen::DecelDotted);
  const double e6 = e5 - d * cd;
  const double t7 = t6 + cd;
  RampSegment out{RampPen::Jerk, {}};
  for (int k = 1; k <= 10; ++k) {
    const double r = jd - k * jd / 10.0;
    out.Points.push_back({t7 + k * jd / 10.0, e6 - (j * jd * jd / 2.0 - j * r * r / 2.0)});
  }
  // In exact arithmetic the fall ends here at Total and 0; writing the values directly keeps
  // rounding from leaving the curve off the time axis.
  out.Points.back() = {g.Total, 0.0};
  g.Segments.push_back(out);
  return g;
}

void DrawRampAxes(TCanvas* cv, int width, int height, int direction) {
  if (!cv) return;
  const int x0 = kMargin;
  const int y0 = direction == 1 ? kMargin + height : kMargin;
  cv->Pen->Color = kSilver;
  cv->Pen->Width = 1;
  cv->Pen->Style = psDot;
  for (int k = 1; k <= 4; ++k) {
    // Multiplying before dividing keeps each grid line within a pixel of its place: a height of
    // 170 gives 42, 85, 127 and 170.
    const int v = k * height / 4;
    const TPoint from = RampPointOf(x0, y0, 0, v, direction);
    cv->MoveTo(from.x, from.y);
    RampLineTo(cv, x0, y0, width, v, direction);
  }
  for (int k = 1; k <= 4; ++k) {
    const int h = k * width / 4;
    cv->MoveTo(x0 + h, y0);
    RampLineTo(cv, x0, y0, h, height, direction);
  }
  cv->Pen->Color = clBlack;
  cv->Pen->Style = psSolid;
  cv->Brush->Color = clBlack;
  cv->Brush->Style = bsSolid;
  // Time axis with its head at x = 15 + A.
  const int tip = x0 + width;
  cv->MoveTo(x0 - kArrow, y0);
  cv->LineTo(tip - kArrow, y0);
  cv->Polygon({TPoint(tip - kArrow, y0 - kArrow), TPoint(tip, y0), TPoint(tip - kArrow, y0 + kArrow)});
  // Speed axis toward the speed direction: up for 1, down otherwise.
  const int s = direction == 1 ? -1 : 1;
  // s is the sign of the speed direction in canvas y, so one set of formulas draws the axis and
  // its arrow head either way up.
  const int speedTip = y0 + s * height;
  cv->MoveTo(x0, y0 - s * kArrow);
  cv->LineTo(x0, speedTip - s * kArrow);
  cv->Polygon(
      {TPoint(x0 - kArrow, speedTip - s * kArrow), TPoint(x0, speedTip), TPoint(x0 + kArrow, speedTip - s * kArrow)});
  // The former brush is not restored, so a caller that fills afterwards must set its own.
  cv->Brush->Color = clWhite;
}

// The background comes first because it covers the whole canvas, then the axes, and the ramp last
// so that it lies over the grid.
void DrawRampPicture(TCanvas* cv, int w, int h, const RampGeometry& g, RampMark mark, int direction) {
  if (!cv || w <= 0 || h <= 0) return;
  cv->Brush->Color = kRampBackground;
  cv->Brush->Style = bsSolid;
  cv->FillRect(TRect(0, 0, w, h));
  DrawRampAxes(cv, w - 2 * kMargin, h - 2 * kMargin, direction);
  const int x0 = kRampX;
  const int y0 = direction == 1 ? h - kMargin : kMargin;
  // Leaves 18 pixels on either side, so the curve ends 3 pixels before the tip of the time axis.
  // With w = 336, p is 300, and a point at t = 10 of 36 lies 83 pixels from the start.
  const double p = w - 36;
  const double q = h - 35;
  // An empty geometry has Total and Top of 0; dividing by 1 instead keeps the scaling defined.
  const double total = g.Total > 0 ? g.Total : 1.0;
  const double top = g.Top > 0 ? g.Top : 1.0;
  cv->MoveTo(x0, y0);
  for (const RampSegment& s : g.Segments) {
    SetPen(cv, s.Pen, mark);
    for (const RampPoint& pt : s.Points)
      RampLineTo(cv, x0, y0, Trunc(p * pt.t / total), Trunc(q * pt.v / top), direction);
  }
  cv->Pen->Width = 1;
  cv->Pen->Style = psSolid;
}

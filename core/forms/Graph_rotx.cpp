/*
 * Paints a rotor dial from layers that share one centre and one angle. DrawAngleDial lays down the
 * background, then the sector and the needle if their flags are set, then the toothed wheel and
 * the index tab; each layer builds a Frame from the same rectangle and turns its points through
 * RotatePoint. Wheel and tab are outlined in black and then flood-filled up to black, so an
 * outline has to be closed before its fill starts. The wheel must precede the tab, whose outer
 * fill is held in by the wheel's hub circle.
 */
#include "core/forms/Graph_rotx.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/ui/ExtCtrls.h"

namespace {

constexpr double kTurn = 2.0 * std::numbers::pi;

// Centre of a rectangle and placement of rotated local points.
struct Frame {
  // Kept as doubles so that an odd size keeps its half pixel: a width of 101 gives cx 50.5, and
  // truncation happens once, after the rotation.
  double cx, cy;
  explicit Frame(const TRect& r) : cx((r.Left + r.Right) / 2.0), cy((r.Top + r.Bottom) / 2.0) {}
  Frame(double x, double y) : cx(x), cy(y) {}
  // Screen y grows downwards, hence cy - yr: around (100, 100) the local point (0, 50) at a
  // quarter turn lands on (150, 100), 3 o'clock.
  TPoint Place(double x, double y, double angle) const {
    double xr, yr;
    RotatePoint(x, y, xr, yr, angle);
    return TPoint(static_cast<int>(cx + xr), static_cast<int>(cy - yr));
  }
  // Point on the circle of radius at the angle (0 = 12 o'clock, clockwise).
  TPoint OnCircle(double radius, double angle) const { return Place(0, radius, angle); }
  TRect Box(double radius) const {
    return TRect(static_cast<int>(cx - radius), static_cast<int>(cy - radius), static_cast<int>(cx + radius),
                 static_cast<int>(cy + radius));
  }
};

// Clockwise arc on the screen from a1 to a2 (the canvas's arcs run
// counter-clockwise, so from a2 back to a1).
void ArcClockwise(TCanvas* c, const Frame& f, double radius, double a1, double a2) {
  const TRect b = f.Box(radius);
  const TPoint from = f.OnCircle(radius, a2), to = f.OnCircle(radius, a1);
  c->Arc(b.Left, b.Top, b.Right, b.Bottom, from.x, from.y, to.x, to.y);
}

void RadialLine(TCanvas* c, const Frame& f, double r1, double r2, double angle) {
  const TPoint a = f.OnCircle(r1, angle), b = f.OnCircle(r2, angle);
  c->MoveTo(a.x, a.y);
  c->LineTo(b.x, b.y);
}

// Outline only: the clear brush keeps what is already painted inside. The style is put back
// because FillFrom sets just the colour and fills with whatever style the brush has.
void Circle(TCanvas* c, const Frame& f, double radius) {
  const TBrushStyle saved = c->Brush->Style;
  c->Brush->Style = bsClear;
  c->Ellipse(f.Box(radius));
  c->Brush->Style = saved;
}

// The fill spreads from p over any colour until it meets black, so p must lie inside a closed
// black outline and not on a line.
void FillFrom(TCanvas* c, const TPoint& p, TColor colour) {
  c->Brush->Color = colour;
  c->FloodFill(p.x, p.y, clBlack, fsBorder);
}

void BlackLines(TCanvas* c) {
  c->Pen->Color = clBlack;
  c->Pen->Width = 2;
  c->Pen->Style = psSolid;
}

}  // namespace

// x and y are copies, so a caller may pass the same variables for xr and yr.
void RotatePoint(double x, double y, double& xr, double& yr, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  xr = x * c + y * s;
  yr = -x * s + y * c;
}

void DrawRotatedArrow(TCanvas* canvas, int cx, int cy, int d, double angle) {
  if (!canvas) return;
  const Frame f(cx, cy);
  canvas->Pen->Color = clBlack;
  canvas->Pen->Width = 1;
  canvas->Brush->Color = clSkyBlue;
  canvas->Polygon({f.Place(0, d, angle), f.Place(-10, d - 15, angle), f.Place(10, d - 15, angle)});
}

void DrawAngleSector(TCanvas* canvas, const TRect& r, int radius, double angle, TColor colour) {
  if (!canvas || angle == 0.0 || radius < 1 || !std::isfinite(angle)) return;
  const Frame f(r);
  // Reduced to 0 up to one turn, so a negative angle sweeps the long way round clockwise: -90
  // degrees becomes 270.
  double a = std::fmod(angle, kTurn);
  if (a < 0) a += kTurn;
  canvas->Pen->Color = colour;
  canvas->Pen->Width = 1;
  canvas->Brush->Color = colour;
  const TRect b = f.Box(radius);
  if (a == 0.0) {  // a whole number of turns: the full disc
    canvas->Ellipse(b);
    return;
  }
  // Clockwise from 12 o'clock to the angle = counter-clockwise from the
  // angle back to 12 o'clock.
  const TPoint from = f.OnCircle(radius, a), to = f.OnCircle(radius, 0);
  canvas->Pie(b.Left, b.Top, b.Right, b.Bottom, from.x, from.y, to.x, to.y);
}

void DrawDialNeedle(TCanvas* canvas, const TRect& r, int radius, double angle, TColor colour) {
  if (!canvas || radius < 1) return;
  const Frame f(r);
  canvas->Pen->Color = clBlack;
  canvas->Pen->Width = 1;
  canvas->Brush->Color = colour;
  canvas->Polygon({f.Place(-10, radius, angle), f.Place(10, radius, angle), f.Place(0, radius - 10, angle)});
}

void DrawToothedWheel(TCanvas* canvas, const TRect& r, int outer, int inner, int hub, int divisions, double angle) {
  if (!canvas || outer < 1 || inner < 1 || hub < 1 || divisions < 2) return;
  const Frame f(r);
  BlackLines(canvas);
  const double div = kTurn / divisions;
  // Starts half a division early so that the first tooth is centred on the angle. Each pass draws
  // one tooth and the gap after it, two divisions: 22 divisions make 11 passes and end where they
  // began. The count must be even for the outline to close.
  double a = angle - div / 2;
  for (int i = 0; i < divisions / 2; ++i) {
    RadialLine(canvas, f, inner, outer, a);
    ArcClockwise(canvas, f, outer, a, a + div);
    RadialLine(canvas, f, outer, inner, a + div);
    ArcClockwise(canvas, f, inner, a + div, a + 2 * div);
    a += 2 * div;
  }
  Circle(canvas, f, hub);
  // The seed sits between the hub circle and the root of the first tooth; no line crosses a tooth
  // at the inner radius, so one fill reaches the ring and all the teeth.
  FillFrom(canvas, f.OnCircle((hub + inner) / 2.0, angle), clSilver);
  FillFrom(canvas, f.Place(0, 0, 0), 0x408080);
}

void DrawIndexTab(TCanvas* canvas, const TRect& r, int inner, int outer, int circle, int hub, int divisions,
                  double angle) {
  if (!canvas || inner < 1 || outer < 1 || circle < 1 || divisions < 1) return;
  const Frame f(r);
  BlackLines(canvas);
  const double half = kTurn / divisions / 2;
  RadialLine(canvas, f, inner, outer, angle - half);
  ArcClockwise(canvas, f, outer, angle - half, angle + half);
  RadialLine(canvas, f, outer, inner, angle + half);
  ArcClockwise(canvas, f, inner, angle - half, angle + half);
  Circle(canvas, f, circle);
  // Seed opposite the tab, half-way between the circle and the hub.
  FillFrom(canvas, f.OnCircle((circle + hub) / 2.0, angle + kTurn / 2), 0x404080);
  // The tab itself gets no fill here and keeps the hub colour the wheel gave it.
  FillFrom(canvas, f.Place(0, 0, 0), 0x804000);
}

void DrawAngleDial(TCanvas* canvas, int width, int height, double angle, unsigned flags) {
  if (!canvas) return;
  const TRect r(0, 0, width, height);
  // For a height of 200 the radius is 100: sector 95, needle base 92, wheel 78 and 72 with hub 62,
  // tab 37 to 42, inner circle 29. The last hub argument must equal the wheel's, as it places the
  // tab's fill seed.
  const int rad = height / 2;
  canvas->Brush->Color = 0xE2FEF9;
  canvas->FillRect(r);
  if (flags & DIAL_SECTOR) DrawAngleSector(canvas, r, rad - 5, angle, clYellow);
  if (flags & DIAL_NEEDLE) DrawDialNeedle(canvas, r, rad - 8, angle, clRed);
  DrawToothedWheel(canvas, r, rad - 22, rad - 28, rad - 38, 22, angle);
  DrawIndexTab(canvas, r, rad - 63, rad - 58, rad - 71, rad - 38, 10, angle);
}

void DrawAngleDial(TImage* image, double angle, unsigned flags) {
  if (!image) return;
  DrawAngleDial(image->Canvas(), image->Width(), image->Height(), angle, flags);
  image->Invalidate();
}

/*
 * Paints a Hall sensor dial and the cells of its signal grid. PaintHallDial clears the canvas,
 * sets the label font and passes a radius to DrawHallDial, which works from the outside in: base
 * disc, six sectors, inner disc, optional rotor and hub. Sectors and rotor bands are outlined in
 * black and then flood-filled from a point inside, so outlines come before fills and labels after
 * them. HallDialOffsetCounts turns an offset in hundredths of a degree into the counts the dial
 * takes.
 */
#include "core/forms/HallDial.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/forms/PhaseWheel.h"
#include "core/forms/Utxgraph.h"
#include "platform/ui/ExtCtrls.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A point at radius r on the line `turns` (65536 per turn, clockwise from
// the top) through the centre.
TPoint Polar(int cx, int cy, double r, double radians) {
  // The angle is in radians, so callers convert with Rad or Deg first. Rounding to the nearest
  // pixel puts radius 40 at a quarter turn around (50, 50) on (90, 50).
  return TPoint(static_cast<int>(std::lround(cx + r * std::sin(radians))),
                static_cast<int>(std::lround(cy - r * std::cos(radians))));
}

double Rad(double units) { return units * 2.0 * kPi / 65536.0; }
double Deg(double degrees) { return degrees * kPi / 180.0; }

void Disc(TCanvas* c, int cx, int cy, int r, TColor fill) {
  c->Brush->Style = bsSolid;
  c->Brush->Color = fill;
  c->Ellipse(cx - r, cy - r, cx + r, cy + r);
}

// An arc of radius r centred on `mid` spanning `span` radians, drawn
// counter-clockwise on the screen from its clockwise end.
void ArcAt(TCanvas* c, int cx, int cy, int r, double mid, double span) {
  const TPoint a = Polar(cx, cy, r, mid + span / 2), b = Polar(cx, cy, r, mid - span / 2);
  c->Arc(cx - r, cy - r, cx + r, cy + r, a.x, a.y, b.x, b.y);
}

}  // namespace

// Sets the pen colour but not its width, so the outline takes the caller's; DrawHallDial leaves it
// at 2.
void DrawHallDialRotorArrow(TCanvas* canvas, int cx, int cy, int r, uint16_t angle) {
  const double t = Rad(angle);
  auto rot = [&](double x, double y) {
    const double xr = x * std::cos(t) + y * std::sin(t), yr = -x * std::sin(t) + y * std::cos(t);
    return TPoint(static_cast<int>(std::lround(cx + xr)), static_cast<int>(std::lround(cy - yr)));
  };
  canvas->Pen->Color = clBlack;
  canvas->Brush->Style = bsSolid;
  canvas->Brush->Color = RGB(166, 202, 240);
  canvas->Polygon({rot(0, r), rot(-10, r - 15), rot(10, r - 15)});
}

void DrawHallDial(TCanvas* canvas, const TRect& rect, int radius, unsigned hall, uint16_t angle, uint16_t offset,
                  int mode, bool highlight) {
  TCanvas* c = canvas;
  const int cx = (rect.Left + rect.Right) / 2, cy = (rect.Top + rect.Bottom) / 2;
  const int R = radius;
  if (R <= 45) return;  // too small for the rings
  c->Pen->Color = clBlack;
  c->Pen->Style = psSolid;
  c->Pen->Width = 2;
  Disc(c, cx, cy, R, RGB(235, 235, 233));

  const int outer = R - 5, inner = R - 31;
  const double outerSpan = Deg(57.0);
  // The gap between sectors is 3 degrees at the outer radius; scaling it by outer / inner keeps
  // the same width in pixels at the inner one. For R = 100 the radii are 95 and 69, the inner gap
  // is 4.13 degrees and the span 55.87.
  const double innerSpan = Deg(60.0 - 3.0 * outer / inner);
  // -1 equals no sector index, so without highlight, or for a code with no sector, all six stay
  // white.
  const int lit = highlight && HallSectorOf(hall) != kNoHallSector ? HallSectorOf(hall) : -1;
  const double mid = (outer + inner) / 2.0;
  for (int i = 0; i < 6; ++i) {
    const double a = Rad(offset) + Deg(60.0 * i);
    c->Pen->Width = 2;
    c->Brush->Style = bsClear;
    ArcAt(c, cx, cy, outer, a, outerSpan);
    ArcAt(c, cx, cy, inner, a, innerSpan);
    for (int side : {-1, 1}) {
      const TPoint p = Polar(cx, cy, inner, a + side * innerSpan / 2),
                   q = Polar(cx, cy, outer, a + side * outerSpan / 2);
      c->MoveTo(p.x, p.y);
      c->LineTo(q.x, q.y);
    }
    c->Brush->Style = bsSolid;
    c->Brush->Color = i == lit ? RGB(255, 0, 0) : clWhite;
    // Middle of the sector, used both as fill seed and as label centre. The fill must come first:
    // the label's black ellipse would enclose the seed and stop it.
    const TPoint fill = Polar(cx, cy, mid, a);
    c->FloodFill(fill.x, fill.y, clBlack, fsBorder);
    // The sector's Hall code on a white ellipse.
    const UnicodeString label = std::to_wstring(HallCodeOfSector[i]);
    const int tw = c->TextWidth(label), th = c->TextHeight(label);
    const int side = std::max(tw, th);
    c->Pen->Width = 1;
    c->Brush->Color = clWhite;
    c->Ellipse(fill.x - side / 2 - 3, fill.y - side / 2 - 2, fill.x + side / 2 + 3, fill.y + side / 2 + 2);
    c->TextOut(fill.x - tw / 2, fill.y - th / 2, label);
  }
  c->Pen->Width = 2;
  Disc(c, cx, cy, R - 36, RGB(128, 128, 64));
  if (highlight && mode == 1) {
    // The rotor: a dark band on the electrical angle, a grey one opposite.
    c->Brush->Style = bsClear;
    c->Ellipse(cx - (R - 43), cy - (R - 43), cx + (R - 43), cy + (R - 43));
    const double t = Rad(angle);
    // Four edges cut the ring between R - 43 and R - 36 into two 150-degree bands, centred on t
    // and on t + 180, with two 30-degree gaps that keep the disc's colour. The seeds lie at R -
    // 39.5, midway between the circles.
    for (double edge : {t - Deg(75), t + Deg(75), t + Deg(105), t + Deg(255)}) {
      const TPoint p = Polar(cx, cy, R - 43, edge), q = Polar(cx, cy, R - 36, edge);
      c->MoveTo(p.x, p.y);
      c->LineTo(q.x, q.y);
    }
    c->Brush->Style = bsSolid;
    const double ringMid = R - 39.5;
    TPoint p = Polar(cx, cy, ringMid, t);
    c->Brush->Color = RGB(128, 0, 0);
    c->FloodFill(p.x, p.y, clBlack, fsBorder);
    p = Polar(cx, cy, ringMid, t + kPi);
    c->Brush->Color = RGB(128, 128, 128);
    c->FloodFill(p.x, p.y, clBlack, fsBorder);
    DrawHallDialRotorArrow(c, cx, cy, R - 45, angle);
  }
  // Drawn last so that the hub stays on top when a small radius brings the arrow's base to the
  // centre.
  Disc(c, cx, cy, 10, RGB(0, 0, 128));
  Disc(c, cx, cy, 5, clWhite);
}

void PaintHallDialImage(TImage* image, unsigned hall, uint16_t angle, uint16_t offset, int mode, bool highlight) {
  PaintHallDial(image->Canvas, image->Width, image->Height, hall, angle, offset, mode, highlight);
}

void PaintHallDial(TCanvas* c, int w, int h, unsigned hall, uint16_t angle, uint16_t offset, int mode, bool highlight) {
  FillCanvas(c, kHallDialBackground);
  c->Font->Name = L"Arial";
  c->Font->Size = 8;
  // 200 x 160 gives radius 78. If the smaller side is below 96 the radius is at most 45 and only
  // the background appears.
  DrawHallDial(c, TRect(0, 0, w, h), (std::min(w, h) >> 1) - 2, hall, angle, offset, mode, highlight);
}

uint16_t HallDialOffsetCounts(uint16_t hundredthsOfDegree) {
  // The product fits 32 bits even for 65535. 9000 gives 16384, a quarter turn; 36000 gives 65536,
  // which the cast wraps to 0, the same direction.
  return static_cast<uint16_t>(static_cast<uint32_t>(hundredthsOfDegree) * 65536u / 36000u);
}

void DrawHallGridCell(TCanvas* c, int col, int row, const TRect& rect, unsigned hall, bool shown) {
  if (row == 0) {
    c->Font->Name = L"Arial";
    c->Font->Size = 9;
    c->Font->Style = TFontStyles() << fsBold;
    c->Font->Color = clBlue;
    const wchar_t* t = col == 0 ? L"C" : col == 1 ? L"B" : col == 2 ? L"A" : L"";
    DrawTextInRect(c, rect, TEXT_ALIGN_CENTER, t);
  } else {
    // Name and size are not set here, so the digits use whatever font the canvas already has.
    c->Font->Style = TFontStyles();
    c->Font->Color = clBlack;
    c->Brush->Color = clWhite;
    c->FillRect(rect);
    UnicodeString t = L"-";
    // Column 0 is the highest bit: code 5 shows 1, 0, 1 under C, B, A.
    if (shown && col >= 0 && col <= 2) t = ((hall >> (2 - col)) & 1u) ? L"1" : L"0";
    DrawTextInRect(c, rect, TEXT_ALIGN_CENTER, t);
  }
  c->Font->Color = clBlack;
}

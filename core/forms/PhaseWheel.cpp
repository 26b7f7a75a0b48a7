/*
 * Draws the round phasing pictures for encoder, absolute and resolver feedback, and the cells of a
 * small Hall signal grid. PaintPhaseWheel clears the canvas, derives the radius and hands over to
 * the drawing for the input's kind. Angles arrive as 16-bit counts, 65536 to a turn, and become
 * radians; points are computed around the centre with y upwards and converted to pixels by Wheel.
 * Painting goes from the outside inwards, with discs covering what earlier steps left in the
 * middle. Areas are flood-filled up to a border colour, so outlines must be closed and in the
 * right pen colour before a fill.
 */
#include "core/forms/PhaseWheel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/forms/Graph_draw.h"
#include "core/forms/Graph_rotx.h"
#include "core/forms/Utxgraph.h"
#include "platform/ui/ExtCtrls.h"

// Codes 0 and 7 belong to no sector and give 255. The next table is the inverse for codes 1 to 6,
// so the two have to be changed together.
const uint8_t HallSectorOfCode[8] = {255, 2, 4, 3, 0, 1, 5, 255};
const uint8_t HallCodeOfSector[6] = {4, 5, 1, 3, 2, 6};

uint8_t HallSectorOf(unsigned hallCode) { return hallCode < 8 ? HallSectorOfCode[hallCode] : kNoHallSector; }

// 10923 is a sixth of 65536 rounded up. Sector 0 gives 10923, about 60 degrees, and sector 5 gives
// 65538, which wraps to 2, about 0 degrees.
uint16_t HallSectorCounts(uint8_t sector) { return static_cast<uint16_t>(((sector + 1u) * 10923u) % 65536u); }

int HallSectorAngle(uint8_t sector) {
  const double degrees = HallSectorCounts(sector) * 360.0 / 65536.0;
  // Removes the small rounding excess of the counts by cutting down to a multiple of 60: sector 4
  // has 54615 counts, about 300.01 degrees, and gives 300.
  return static_cast<int>((degrees + 0.5) / 60.0) * 60;
}

double PhasingSignedDegrees(uint16_t counts) {
  const double d = counts * 360.0 / 65536.0;
  // Exactly half a turn stays +180; above it the value turns negative, so 49152 counts are 270
  // degrees and come out as -90.
  return counts > 32768 ? d - 360.0 : d;
}

UnicodeString PhasingDegreesText(double degrees) { return FormatFixedPattern(degrees, L"0.00") + L"°"; }

namespace {

constexpr double kPi = std::numbers::pi;
// TColor holds blue, green and red from the high byte to the low one, so 0x000080 is a dark red
// and 0x800000 a dark blue.
constexpr TColor kOlive = 0x408080;
constexpr TColor kMaroon = 0x000080;
constexpr TColor kGrey = 0x808080;
constexpr TColor kNavy = 0x800000;

double Deg(double d) { return d * kPi / 180.0; }
double Counts(uint16_t c) { return c * 2.0 * kPi / 65536.0; }

struct Pt {
  double x = 0, y = 0;
};

Pt Rot(const Pt& p, double a) {
  Pt o;
  RotatePoint(p.x, p.y, o.x, o.y, a);
  return o;
}
// Angle 0 is the point straight above the centre.
Pt OnCircle(double r, double a) { return Rot(Pt{0, r}, a); }

// Where the wheel is drawn: the centre and the placement of points.
struct Wheel {
  TCanvas* c;
  int cx, cy;
  // Canvas y grows downwards, hence the minus. The sums are cut to whole pixels, not rounded.
  TPoint At(const Pt& p) const { return TPoint(static_cast<int>(cx + p.x), static_cast<int>(cy - p.y)); }
  void Line(const Pt& a, const Pt& b) const {
    const TPoint pa = At(a), pb = At(b);
    c->MoveTo(pa.x, pa.y);
    c->LineTo(pb.x, pb.y);
  }
  // The canvas arc on radius r running counter-clockwise from p to q.
  void Arc(double r, const Pt& p, const Pt& q) const {
    const int ri = static_cast<int>(r);
    const TPoint pp = At(p), pq = At(q);
    // The first four values are the box around the full circle; the two points set where the arc
    // starts and ends.
    c->Arc(cx - ri, cy - ri, cx + ri, cy + ri, pp.x, pp.y, pq.x, pq.y);
  }
  void Fill(const Pt& p, TColor border) const {
    const TPoint pp = At(p);
    // The fill spreads until it meets `border`, so a gap in the outline, or one drawn in another
    // colour, lets it run out over the picture.
    c->FloodFill(pp.x, pp.y, border, fsBorder);
  }
  void Disc(int r) const { c->Ellipse(cx - r, cy - r, cx + r, cy + r); }
};

// The yellow sector between the angles a and a + f on radius r, the
// shorter way round; nothing when its two ends fall on the same pixel.
void OffsetSector(const Wheel& w, double r, double a, double f) {
  const Pt p1 = OnCircle(r, a);
  const Pt p2 = Rot(p1, f);
  // Two coinciding radii enclose no area, and the fill further down would then spread outside the
  // sector.
  if (w.At(p1) == w.At(p2)) return;
  w.c->Pen->Color = clRed;
  // Arc runs one way round, so past half a turn the ends are swapped to stay on the shorter side.
  if (f < kPi)
    w.Arc(r, p2, p1);
  else
    w.Arc(r, p1, p2);
  w.Line(Pt{}, p1);
  w.Line(Pt{}, p2);
  w.c->Brush->Color = clYellow;
  // The fill starts on the sector's middle line. With f at 90 degrees that is a + 45; with f at
  // 270 the drawn part is the remaining 90 degrees on the other side, so it is a - 45.
  const double m = f < kPi ? a + f / 2 : a - (2 * kPi - f) / 2;
  w.Fill(OnCircle(r - 5, m), clRed);
}

// The outline of the six ring sectors between R1 and R2, turned by f;
// each is filled at its middle on Rm with the brush `fill(k)` leaves set
// and, when `label`, carries its Hall code.
template <class FillFn>
void Ring(const Wheel& w, int R1, int R2, double f, FillFn fill, bool label) {
  TCanvas* c = w.c;
  const int Rm = (R1 + R2) / 2;
  // R1 is the outer radius here. The gap angle grows on the inner circle so that the gap stays
  // equally wide: R1 = 78 and R2 = 50 turn 4 degrees into 6.24.
  const double g = R1 * Deg(4) / R2;
  Pt P = OnCircle(R1, f - Deg(28));
  Pt Q = OnCircle(R2, f - (Deg(60) - g) / 2);
  Pt L = OnCircle(Rm, f);
  for (int k = 0; k < 6; ++k) {
    // Set again in each round, because drawing a label leaves the pen at width 1.
    c->Pen->Width = 2;
    w.Line(Q, P);
    const Pt P2 = Rot(P, Deg(56));
    w.Arc(R1, P2, P);
    const Pt Q2 = Rot(Q, Deg(60) - g);
    w.Arc(R2, Q2, Q);
    w.Line(P2, Q2);
    fill(k);
    // The pen still has the colour the outline was drawn in, which makes it the border for the
    // fill.
    w.Fill(L, c->Pen->Color);
    // The label comes after the fill, since its disc sits on the very point where the fill starts.
    if (label) {
      c->Pen->Width = 1;
      const UnicodeString text = std::to_wstring(HallCodeOfSector[k]);
      const int tw = c->TextWidth(text), th = c->TextHeight(text);
      // The larger of width and height serves for both directions, which makes the label's
      // background round.
      const int d = std::max(tw, th);
      Pt l = L;
      if (l.x < 0) l.x += 1.5;
      if (l.y < 0) l.y += 1.5;
      c->Brush->Color = clWhite;
      const int x0 = static_cast<int>(w.cx + l.x - d / 2), y0 = static_cast<int>(w.cy - (d / 2 + l.y));
      c->Ellipse(x0 - 3, y0 - 2, x0 + d + 2, y0 + d + 3);
      const int left = static_cast<int>(w.cx + l.x - tw / 2), top = static_cast<int>(w.cy - (th / 2 + l.y));
      DrawTextInRect(c, TRect(left, top, left + tw, top + th), TEXT_ALIGN_CENTER, text);
    }
    L = OnCircle(Rm, (k + 1) * Deg(60) + f);
    // Both edges move on by 60 degrees in a round: 56 plus 4 outside, and 60 - g plus g inside.
    P = Rot(P2, Deg(4));
    Q = Rot(Q2, g);
  }
}

// North half maroon around a, south half grey, between Ri and Ro, and the
// pointer of length `pointer`.
void Rotor(const Wheel& w, int Ro, int Ri, int pointer, double a) {
  TCanvas* c = w.c;
  // Each half spans 150 degrees around its middle, which leaves 30 degrees free between the two.
  for (int half = 0; half < 2; ++half) {
    const double m = a + half * kPi;
    const Pt X1 = OnCircle(Ro, m + Deg(75)), X2 = OnCircle(Ro, m - Deg(75));
    const Pt Y1 = OnCircle(Ri, m + Deg(75)), Y2 = OnCircle(Ri, m - Deg(75));
    // The outer arc on Ro is not drawn here. The caller's disc of the same radius closes the
    // shape, so it must already be there, with a black outline, before the fill below.
    w.Line(Y2, X2);
    w.Arc(Ri, Y1, Y2);
    w.Line(X1, Y1);
    c->Brush->Color = half == 0 ? kMaroon : kGrey;
    w.Fill(OnCircle((Ro + Ri) / 2, m), clBlack);
  }
  DrawRotatedArrow(c, w.cx, w.cy, pointer, a);
}

// Drawn last by both wheels, so it covers the inner end of the rotor's pointer.
void Hub(const Wheel& w) {
  w.c->Brush->Color = kNavy;
  w.Disc(10);
  w.c->Brush->Color = clWhite;
  w.Disc(5);
}

void BlackPen(TCanvas* c) {
  c->Pen->Color = clBlack;
  c->Pen->Width = 2;
  c->Pen->Style = psSolid;
}

void HallLegend(TCanvas* c, uint8_t hall) {
  c->Brush->Color = clBtnFace;
  c->Font->Color = kNavy;
  c->Font->Style = TFontStyles{};
  c->Font->Size = 8;
  const int h = c->TextHeight(L"0");
  // One width for all three columns, at least as wide as a line is high.
  const int cw = std::max(c->TextWidth(L"A"), h) + 2;
  const wchar_t* heads[3] = {L"C", L"B", L"A"};
  for (int i = 0; i < 3; ++i) {
    const TRect head(5 + i * cw, 5, 5 + (i + 1) * cw, 5 + h);
    DrawButtonFace(c, head, clBtnFace, 1, true, false, TEXT_ALIGN_CENTER, heads[i]);
    const TRect value(head.Left, head.Bottom, head.Right, head.Bottom + h);
    // The columns run from bit 2 down to bit 0: code 4 shows 1 under C and 0 under B and A.
    DrawButtonFace(c, value, clWhite, 1, false, true, TEXT_ALIGN_CENTER, ((hall >> (2 - i)) & 1) ? L"1" : L"0");
  }
}

void DrawAbsOrResolver(TCanvas* c, const TRect& r, int R, uint8_t state, uint16_t angle, uint16_t offset,
                       bool highlight, uint8_t doneAt, int labelMeasureSize = 10) {
  if (!c) return;
  // Until the state reaches `doneAt` the offset counts as not final: its sector is left out, the
  // label is grey, the hatching red and the inner disc hatched.
  const bool early = state < doneAt;
  const Wheel w{c, r.Left + (r.Right - r.Left) / 2, r.Top + (r.Bottom - r.Top) / 2};
  const double A = Counts(angle), B = Counts(offset);
  BlackPen(c);
  const int R16 = R - 16;
  // Reference line straight up, as far as the label's top.
  c->Pen->Color = clBlue;
  c->Pen->Width = 3;
  // The label's box (and the line's length) may be measured in a smaller
  // size than the label is written in.
  c->Font->Size = labelMeasureSize;
  // The box is sized by a sample text, so it does not change width with the value.
  const int lw = c->TextWidth(L"-000,00 °"), lh = c->TextHeight(L"0");
  c->Font->Size = 10;
  c->MoveTo(w.cx, w.cy);
  c->LineTo(w.cx, static_cast<int>(w.cy - (R16 + lh)));
  if (!early) {
    c->Pen->Width = 2;
    OffsetSector(w, R16, A, B);
  }
  c->Font->Color = early ? kGrey : clBlack;
  c->Brush->Color = kPhaseWheelBackground;
  const int left = w.cx + 10, top = static_cast<int>(w.cy - (R16 + lh));
  DrawTextInRect(c, TRect(left, top, left + lw, top + lh), TEXT_ALIGN_RIGHT,
                 PhasingDegreesText(PhasingSignedDegrees(offset)));
  BlackPen(c);
  c->Brush->Color = clWhite;
  // Covers the inner part of the reference line and the offset sector, and gives the ring an even
  // ground for its fills.
  w.Disc(R - 36);
  const TColor hatch = early ? clRed : clBlue;
  Ring(
      w, R - 41, R - 61, B,
      [&](int) {
        c->Brush->Color = hatch;
        c->Brush->Style = bsDiagCross;
      },
      false);
  c->Brush->Style = bsSolid;
  c->Pen->Width = 2;
  c->Brush->Color = kOlive;
  c->Brush->Style = early ? bsDiagCross : bsSolid;
  // Its radius equals the rotor's outer radius, and its outline closes the rotor halves; change
  // both together.
  w.Disc(R - 66);
  c->Brush->Style = bsSolid;
  if (highlight) Rotor(w, R - 66, R - 73, R - 75, A);
  Hub(w);
}

}  // namespace

void DrawEncoderPhaseWheel(TCanvas* c, const TRect& r, int R, uint8_t hallCode, uint16_t angle, uint16_t offset,
                           uint16_t feedbackType, bool highlight) {
  if (!c) return;
  const bool encoderMode = feedbackType == 1;
  const uint8_t s = HallSectorOf(hallCode);
  Wheel w{c, r.Left + (r.Right - r.Left) / 2, r.Top + (r.Bottom - r.Top) / 2};
  const double A = Counts(angle);
  double F;
  if (encoderMode) {
    F = Counts(offset);
  } else {
    // Hall mode: the offset is the sector's own angle.
    offset = HallSectorCounts(s);
    F = Deg(HallSectorAngle(s));
    w.cx += 5;
  }
  BlackPen(c);
  const int R7 = R - 7;
  OffsetSector(w, R7, A, F);

  c->Pen->Color = clBlue;
  c->Pen->Width = 3;
  // The line ends 5 pixels beyond the sector's rim, and the label is placed from that end point:
  // to its right in encoder mode, above it at the left edge in Hall mode.
  const Pt T = OnCircle(R7 + 5, Deg(encoderMode ? 30 : 270));
  w.Line(Pt{}, T);

  // The label keeps the font colour the canvas has.
  c->Brush->Color = kPhaseWheelBackground;
  c->Font->Size = 10;
  const int h = c->TextHeight(L"0");
  if (encoderMode) {
    const int lw = c->TextWidth(L"-000,00 °");
    const int left = static_cast<int>(w.cx + T.x + 10), top = static_cast<int>(w.cy - T.y - h / 2.0);
    DrawTextInRect(c, TRect(left, top, left + lw, top + h), TEXT_ALIGN_RIGHT,
                   PhasingDegreesText(PhasingSignedDegrees(offset)));
  } else {
    const int lw = c->TextWidth(L"-000°");
    const int top = static_cast<int>(w.cy - T.y - h - 10);
    DrawTextInRect(c, TRect(2, top, 2 + lw, top + h), TEXT_ALIGN_RIGHT,
                   FormatFixedPattern(PhasingSignedDegrees(offset), L"0") + L"°");
  }

  HallLegend(c, hallCode);

  BlackPen(c);
  c->Brush->Color = clWhite;
  w.Disc(R - 17);

  c->Font->Size = 8;
  const int R1 = R - 22;
  Ring(
      w, R1, R1 - 28, feedbackType == 2 ? 0.0 : F,
      [&](int k) { c->Brush->Color = highlight && k == s ? clRed : clWhite; }, true);

  c->Pen->Width = 2;
  c->Brush->Color = kOlive;
  // Must have the radius given to Rotor as Ro, because its outline is the rotor's outer edge.
  w.Disc(R - 55);
  if (highlight && encoderMode) Rotor(w, R - 55, R - 62, R - 64, A);
  Hub(w);
}

void DrawAbsPhaseWheel(TCanvas* c, const TRect& r, int R, uint8_t state, uint16_t angle, uint16_t offset,
                       bool highlight, int labelMeasureSize) {
  DrawAbsOrResolver(c, r, R, state, angle, offset, highlight, kAbsWheelDoneState, labelMeasureSize);
}

void DrawResolverPhaseWheel(TCanvas* c, const TRect& r, int R, uint8_t state, uint16_t angle, uint16_t offset,
                            bool highlight) {
  DrawAbsOrResolver(c, r, R, state, angle, offset, highlight, kResolverWheelDoneState);
}

// Half the shorter side less a margin of 2: a picture of 200 by 180 gives 88.
int PhaseWheelRadius(int width, int height) { return std::min(width, height) / 2 - 2; }

void PaintPhaseWheel(TCanvas* c, int width, int height, const PhaseWheelInput& in) {
  if (!c) return;
  FillCanvas(c, kPhaseWheelBackground);
  c->Font->Name = L"Arial";
  c->Font->Size = 8;
  const TRect r(0, 0, width, height);
  const int R = PhaseWheelRadius(width, height);
  // Too small a picture has no room for the rings.
  if (R < 80) return;
  switch (in.Kind) {
    case PhaseWheelKind::Encoder:
      DrawEncoderPhaseWheel(c, r, R, in.HallCode, in.Angle, in.Offset, in.FeedbackType, in.Highlight);
      break;
    case PhaseWheelKind::Absolute:
      DrawAbsPhaseWheel(c, r, R, in.State, in.Angle, in.Offset, in.Highlight, in.LabelMeasureSize);
      break;
    case PhaseWheelKind::Resolver: DrawResolverPhaseWheel(c, r, R, in.State, in.Angle, in.Offset, in.Highlight); break;
  }
}

void PaintPhaseWheelImage(TImage* image, const PhaseWheelInput& in) {
  if (!image) return;
  PaintPhaseWheel(image->Canvas(), image->Width(), image->Height(), in);
  // The drawing went straight to the image's canvas, so the control is asked to repaint itself.
  image->Invalidate();
}

void DrawHallGridCell(TCanvas* c, const TRect& rect, int col, int row, uint8_t hallCode) {
  if (!c) return;
  c->Font->Name = L"Arial";
  c->Font->Size = 9;
  if (row == 0) {
    static const wchar_t* const kHeads[3] = {L"C", L"B", L"A"};
    c->Font->Style = TFontStyles{fsBold};
    c->Font->Color = clBlue;
    // A clear brush keeps the heading's text from painting over the cell's existing background.
    c->Brush->Style = bsClear;
    if (col >= 0 && col < 3) DrawTextInRect(c, rect, TEXT_ALIGN_CENTER, kHeads[col]);
  } else {
    c->Brush->Style = bsSolid;
    c->Brush->Color = clWhite;
    c->FillRect(rect);
    c->Font->Style = TFontStyles{};
    c->Font->Color = clBlack;
    // Column 0 shows bit 2 and column 2 shows bit 0. A column outside 0 to 2 falls back to bit 0
    // here, while the heading row leaves it blank.
    const unsigned bit = col >= 0 && col < 3 ? 2u - static_cast<unsigned>(col) : 0u;
    DrawTextInRect(c, rect, TEXT_ALIGN_CENTER, ((hallCode >> bit) & 1) ? L"1" : L"0");
  }
  // Leaves a solid brush and black text for whatever is drawn on this canvas next, since the
  // heading row sets a clear brush and blue.
  c->Brush->Style = bsSolid;
  c->Font->Color = clBlack;
}

// Blocks, boxes, frames and connectors of the VC1 diagrams.
#include "vc1/diagram/Vc1DiagramDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/Globvar.h"
#include "core/LinkRecords.h"
#include "core/UiHooks.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/Utxgraph.h"
#include "platform/ui/Vcl.h"

// Paints the VC1 diagrams on a canvas: blocks, state boxes and the connectors between them.
// Vc1DrawBlock picks the painter by block kind, while the connector functions turn two rectangles
// and a side into end points, build an outline and fill it. The painters leave pen, brush and font
// changed, so each shape sets what it needs first. This flag is shared by them: while it is set,
// colours passed through Vc1DiagramInk::Of turn grey, so it must be set before drawing starts and
// reset afterwards.
bool Vc1DiagramInk::Greyed = false;

// White stays white so that backgrounds do not change; black lines and text become grey, and the
// remaining colours collapse into one.
TColor Vc1DiagramInk::Of(TColor c) {
  if (!Greyed || c == kVc1White || c == clWhite) return c;
  return c == kVc1Black || c == clBlack ? kVc1Grey : kVc1ArrowOff;
}

namespace {

TColor Ink(TColor c) { return Vc1DiagramInk::Of(c); }

// Passes a missing text on as null, so callers must test for it before building a string.
const wchar_t* Lang(const LangText4* t) { return t ? Tx(*t) : nullptr; }

void Pen(TCanvas* c, TColor colour, int width = 1, TPenStyle style = psSolid) {
  c->Pen->Color = Ink(colour);
  c->Pen->Width = width;
  c->Pen->Style = style;
}

void Font(TCanvas* c, const wchar_t* name, int size, bool bold, TColor colour) {
  // Set before Size, because the pixel height follows from both; a fixed 96 keeps text at the size
  // the block dimensions were chosen for, 9 points being 12 pixels.
  c->Font->PixelsPerInch = 96;
  c->Font->Name = name;
  c->Font->Size = size;
  c->Font->Style = bold ? TFontStyles{fsBold} : TFontStyles{};
  c->Font->Color = Ink(colour);
}

TPoint Sub(TPoint a, TPoint b) { return TPoint(a.x - b.x, a.y - b.y); }
TPoint Add(TPoint a, TPoint b) { return TPoint(a.x + b.x, a.y + b.y); }
TPoint Mul(TPoint a, int k) { return TPoint(a.x * k, a.y * k); }
// Unit direction of an axis-parallel run (zero for a point).
TPoint Dir(TPoint from, TPoint to) {
  const TPoint d = Sub(to, from);
  // Each difference of two comparisons gives the sign: a run of (-30, 0) becomes (-1, 0). A
  // slanted run would give a diagonal direction, which the outlines are not made for.
  return TPoint((d.x > 0) - (d.x < 0), (d.y > 0) - (d.y < 0));
}
// Left-hand normal of a direction (screen coordinates).
TPoint Normal(TPoint d) { return TPoint(-d.y, d.x); }

void ShapePens(TCanvas* c, TColor fill, TPenStyle style) {
  Pen(c, kVc1Black, 1, style);
  c->Brush->Color = Ink(fill);
}

}  // namespace

// ---- Geometry ----------------------------------------------------------------------

TRect Vc1BlockRect(const Vc1DiagramBlock& b, int ox, int oy) {
  // The sums are cut to 16 bits, so position, origin and size together must stay below 32768 or
  // the rectangle wraps round.
  const int16_t l = static_cast<int16_t>(b.X + ox), t = static_cast<int16_t>(b.Y + oy);
  return TRect(l, t, static_cast<int16_t>(l + b.Width), static_cast<int16_t>(t + b.Height));
}

TRect Vc1StateBoxRect(const Vc1StateBox& b, int ox, int oy) {
  const int16_t l = static_cast<int16_t>(b.X + ox), t = static_cast<int16_t>(b.Y + oy);
  return TRect(l, t, static_cast<int16_t>(l + b.Width), static_cast<int16_t>(t + b.Height));
}

namespace {
template <class T, class RectFn>
TRect Bounds(T* const* list, uint16_t count, RectFn rect) {
  // Starts at (0, 0), so the origin is part of the result even when the blocks lie further in, and
  // an empty list gives an empty rectangle. The walk ends at the first null, so a list must have
  // no holes.
  TRect r(0, 0, 0, 0);
  for (uint16_t i = 0; i < count && list[i]; ++i) {
    const TRect b = rect(*list[i]);
    r.Left = std::min(r.Left, b.Left);
    r.Top = std::min(r.Top, b.Top);
    r.Right = std::max(r.Right, b.Right);
    r.Bottom = std::max(r.Bottom, b.Bottom);
  }
  return r;
}
}  // namespace

TRect Vc1BlockListBounds(Vc1DiagramBlock* const* list, uint16_t count) {
  return Bounds(list, count, [](const Vc1DiagramBlock& b) { return Vc1BlockRect(b, 0, 0); });
}

TRect Vc1StateBoxBounds(Vc1StateBox* const* list, uint16_t count) {
  return Bounds(list, count, [](const Vc1StateBox& b) { return Vc1StateBoxRect(b, 0, 0); });
}

int Vc1SideFraction(int length, int code) {
  // Codes for one third, half and two thirds, rounded down: a side of 75 gives 25, 37 and 50. An
  // unknown code gives the start of the side.
  switch (code) {
    case 0: return length / 3;
    case 1: return length / 2;
    case 2: return 2 * length / 3;
    default: return 0;
  }
}

void Vc1SeriesMinMax(const double* v, unsigned count, double& max, double& min, double& range) {
  // No values give zeros for all three results instead of a read from an empty array.
  max = min = count ? v[0] : 0.0;
  for (unsigned i = 1; i < count; ++i) {
    max = std::max(max, v[i]);
    min = std::min(min, v[i]);
  }
  range = max - min;
}

// The outline runs along one side of the centre line from the tail to the
// head, round the head and back along the other side: for side s the shaft
// edge lies h to that side, the corners of a bend at h on both normals.
std::vector<TPoint> Vc1StraightArrowOutline(int w, TPoint a, TPoint b) {
  const int h = w / 2;
  const TPoint d = Dir(a, b), n = Normal(d);
  // Both ends are drawn in by one pixel to stay off the block frames, and the head is as long as 2
  // * h. With w = 10 from (0, 0) to (40, 0) the shaft runs from x = 1 to 29, 5 to each side, and
  // the head from 29 to 39, 10 to each side.
  const TPoint start = Add(a, d), tip = Sub(b, d), base = Sub(tip, Mul(d, 2 * h));
  return {Add(start, Mul(n, h)),    Add(base, Mul(n, h)), Add(base, Mul(n, 2 * h)), tip,
          Sub(base, Mul(n, 2 * h)), Sub(base, Mul(n, h)), Sub(start, Mul(n, h))};
}

namespace {
// Takes the centre line as two or more points joined by axis-parallel runs with a right-angle turn
// at each inner point. Unlike the straight arrow it does not pull in the ends.
std::vector<TPoint> BentOutline(int w, const std::vector<TPoint>& p) {
  const int h = w / 2;
  const size_t k = p.size();
  std::vector<TPoint> dirs;
  for (size_t i = 0; i + 1 < k; ++i) dirs.push_back(Dir(p[i], p[i + 1]));
  const TPoint dl = dirs.back(), nl = Normal(dl);
  const TPoint tip = p[k - 1], base = Sub(tip, Mul(dl, 2 * h));
  std::vector<TPoint> one, other;
  for (int s : {1, -1}) {
    std::vector<TPoint>& side = s == 1 ? one : other;
    side.push_back(Add(p[0], Mul(Normal(dirs[0]), s * h)));
    // The sum of the two normals reaches the mitred corner. Going right and then up with h = 5,
    // they are (0, 1) and (1, 0), so one side gets the corner at (+5, +5) and the other at (-5,
    // -5).
    for (size_t i = 1; i + 1 < k; ++i) side.push_back(Add(p[i], Mul(Add(Normal(dirs[i - 1]), Normal(dirs[i])), s * h)));
    side.push_back(Add(base, Mul(nl, s * h)));
    side.push_back(Add(base, Mul(nl, s * 2 * h)));
  }
  std::vector<TPoint> out = one;
  out.push_back(tip);
  // The second side is added backwards, from head to tail, so that the points run once round the
  // shape; in forward order the polygon would cross itself.
  out.insert(out.end(), other.rbegin(), other.rend());
  return out;
}
}  // namespace

std::vector<TPoint> Vc1ElbowArrowOutline(int w, TPoint a, TPoint c, TPoint b) { return BentOutline(w, {a, c, b}); }

std::vector<TPoint> Vc1UArrowOutline(int w, TPoint a, TPoint c1, TPoint c2, TPoint b) {
  return BentOutline(w, {a, c1, c2, b});
}

// ---- Shapes -----------------------------------------------------------------------

void Vc1DrawStraightArrow(TCanvas* c, int w, TPoint a, TPoint b, TColor fill, TPenStyle style) {
  ShapePens(c, fill, style);
  c->Polygon(Vc1StraightArrowOutline(w, a, b));
}

void Vc1DrawBar(TCanvas* c, int w, TPoint a, TPoint b, TColor fill, TPenStyle style) {
  // Rectangle leaves out its right and bottom edge, hence the + 1 on the far side: with w = 10 the
  // bar covers y - 5 to y + 5, as thick as the shaft of an arrow. A vertical bar is also kept
  // short at both ends.
  const int h = w / 2;
  ShapePens(c, fill, style);
  if (a.y == b.y)
    c->Rectangle(std::min(a.x, b.x), a.y - h, std::max(a.x, b.x), a.y + h + 1);
  else
    c->Rectangle(a.x - h, std::min(a.y, b.y) + 1, a.x + h + 1, std::max(a.y, b.y) - 1);
}

void Vc1DrawElbowArrow(TCanvas* c, int w, TPoint a, TPoint corner, TPoint b, TColor fill, TPenStyle style) {
  ShapePens(c, fill, style);
  c->Polygon(Vc1ElbowArrowOutline(w, a, corner, b));
}

void Vc1DrawUArrow(TCanvas* c, int w, TPoint a, TPoint c1, TPoint c2, TPoint b, TColor fill, TPenStyle style) {
  ShapePens(c, fill, style);
  c->Polygon(Vc1UArrowOutline(w, a, c1, c2, b));
}

// ---- Frames -----------------------------------------------------------------------

// The shared bevel, in the colours as drawn now.
void Vc1DrawBevel(TCanvas* c, const TRect& r, int d, TColor left, TColor top, TColor right, TColor bottom) {
  // The colours go through Ink here because the shared routine knows nothing of the grey state.
  DrawBevel(c, r, d, Ink(left), Ink(top), Ink(right), Ink(bottom));
}

void Vc1DrawNormalFrame(TCanvas* c, const TRect& r) {
  Pen(c, kVc1Black);
  Vc1DrawBevel(c, r, 3, kVc1White, kVc1White, kVc1Grey, kVc1LightGrey);
}

void Vc1DrawHighlightFrame(TCanvas* c, const TRect& r) {
  Pen(c, kVc1Blue);
  Vc1DrawBevel(c, r, 3, kVc1Yellow, kVc1Yellow, kVc1Silver, kVc1LightGrey);
}

void Vc1HighlightBlock(TCanvas* c, const Vc1DiagramBlock* b, int ox, int oy) {
  if (c && b) Vc1DrawHighlightFrame(c, Vc1BlockRect(*b, ox, oy));
}

void Vc1UnhighlightBlock(TCanvas* c, const Vc1DiagramBlock* b, int ox, int oy) {
  if (c && b) Vc1DrawNormalFrame(c, Vc1BlockRect(*b, ox, oy));
}

// ---- Blocks -----------------------------------------------------------------------

bool Vc1SelectorEditable(const Vc1DiagramBlock* b, uint8_t view) {
  // The offline image needs no drive, so it is editable without further tests. For the live drive
  // the variable must be bound, the link must be flagged compatible and the edit rights must allow
  // this parameter.
  if (view == 1) return true;
  if (!b || !b->Variable[0]) return false;
  if (!(_VC1.Link.LinkFlags[0].load() & VC1_LF0_COMPATIBLE)) return false;
  return IsParamEditable(b->Variable[0], _VC1.EditRightsWord);
}

namespace {

UnicodeString Caption(const Vc1DiagramBlock* b, unsigned row) {
  if (!b->Captions || b->CaptionStride == 0) return L"";
  // The table is ordered by language, then row, in cells of equal length. The row is not checked,
  // so it must be below CaptionRows.
  const wchar_t* s = b->Captions + (static_cast<size_t>(UiLang()) * b->CaptionRows + row) * b->CaptionStride;
  // Bounded by the cell length, so a caption that fills its cell without a terminator does not run
  // into the next.
  size_t n = 0;
  while (n < b->CaptionStride && s[n]) ++n;
  return UnicodeString(s, n);
}

}  // namespace

void Vc1DrawSelectorBlock(TCanvas* c, Vc1DiagramBlock* b, uint8_t view, const TRect& r, bool highlighted) {
  // Read anew at each drawing, so the marked row follows the image. Without a getter row 0 is
  // marked; a value beyond the rows marks none.
  const int selected = b->GetValue ? b->GetValue(b, view) : 0;
  const bool editable = Vc1SelectorEditable(b, view);
  Pen(c, kVc1Black);
  c->Brush->Color = clWhite;
  c->Rectangle(r);
  if (highlighted)
    Vc1DrawHighlightFrame(c, r);
  else
    Vc1DrawNormalFrame(c, r);
  const TRect in(r.Left + 3, r.Top + 3, r.Right - 2, r.Bottom - 2);
  const TRect t(in.Left, in.Top, in.Right, in.Top + 15);
  Pen(c, kVc1Black);
  c->Brush->Color = clWhite;
  c->Rectangle(t);
  Font(c, L"Arial", 9, true, kVc1DarkGreen);
  const UnicodeString title = Lang(b->Text1) ? Lang(b->Text1) : L"";
  // Width of the grey panels on both sides of the title. In a bar of 105 a title of 61 leaves (105
  // - 61) / 2 - 4 = 18 each; with 1 or less no panels are drawn and the title gets the whole bar.
  const int g = ((t.Right - t.Left) - c->TextWidth(title)) / 2 - 4;
  const int side = g > 1 ? g : 0;
  if (g > 1) {
    c->Brush->Color = Ink(kVc1SideGrey);
    c->Rectangle(t.Left, t.Top, t.Left + g, t.Bottom);
    c->Rectangle(t.Right - g, t.Top, t.Right, t.Bottom);
  }
  c->Brush->Color = clWhite;
  DrawTextInRect(c, TRect(t.Left + side + 2, t.Top + 2, t.Right - side - 2, t.Bottom - 2), TEXT_ALIGN_CENTER, title);
  // Also guards the division by the row count below.
  if (b->CaptionRows == 0) return;
  const int top = t.Bottom + 1, bottom = in.Bottom - 2;
  // Kept as a fraction so that rounding does not add up. In a block 90 high the rows share 67
  // pixels, 22.33 each, and start at offsets 19, 41 and 63.
  const double h = static_cast<double>(bottom - top) / b->CaptionRows;
  Font(c, L"Arial", 8, false, kVc1Grey);
  const int e = (c->TextHeight(L"X") + 2) / 2;
  const int rowLeft = in.Left + 1, rowRight = in.Right - 2;
  for (unsigned k = 0; k < b->CaptionRows; ++k) {
    const int y0 = static_cast<int>(top + k * h), y1 = static_cast<int>(top + (k + 1) * h);
    const int cy = (y0 + y1) / 2;
    if (static_cast<int>(k) == selected) {
      // The thick pen is for the frame of the row; it goes back to 1 before the small mark is
      // drawn.
      Pen(c, kVc1Red, 2);
      c->Brush->Color = Ink(kVc1RowYellow);
      c->Rectangle(rowLeft + 2, cy - e - 1, rowRight, cy + e + 2);
      Font(c, L"Arial", 8, true, kVc1Black);
      Pen(c, kVc1Red, 1);
    } else {
      Pen(c, kVc1Grey, 1);
      c->Brush->Color = clWhite;
      // A row reacts to the mouse just where a click could change it: the block must be
      // highlighted and the setting editable.
      const bool hover = highlighted && editable && static_cast<int>(k) == b->HoverRow;
      Font(c, L"Arial", 8, hover, hover ? kVc1Blue : kVc1Grey);
    }
    c->Rectangle(rowLeft + 5, cy - 1, rowLeft + 7, cy + 1);
    DrawTextInRect(c, TRect(rowLeft + 8, cy - e, rowRight - 3, cy + e), TEXT_ALIGN_LEFT, Caption(b, k));
  }
}

void Vc1DrawCurvePlot(TCanvas* c, const TRect& p, const double* x, const double* response, const double* reference,
                      unsigned n) {
  // The inset of 4 leaves room for the axis ends and arrow heads, which reach 2 pixels outside
  // this rectangle.
  const TRect q(p.Left + 4, p.Top + 4, p.Right - 4, p.Bottom - 4);
  c->Brush->Color = clWhite;
  Pen(c, kVc1CrossGrey, 1, psDot);
  const int my = (q.Top + q.Bottom) / 2, mx = (q.Left + q.Right) / 2;
  c->MoveTo(q.Left - 2, my);
  c->LineTo(q.Right, my);
  c->MoveTo(mx, q.Bottom + 2);
  c->LineTo(mx, q.Top);
  Pen(c, kVc1Black);
  c->Brush->Color = Ink(kVc1Black);
  c->MoveTo(q.Left - 2, q.Bottom);
  c->LineTo(q.Right - 2, q.Bottom);
  c->Polygon({TPoint(q.Right - 2, q.Bottom - 2), TPoint(q.Right - 2, q.Bottom + 2), TPoint(q.Right, q.Bottom)});
  c->MoveTo(q.Left, q.Bottom + 2);
  c->LineTo(q.Left, q.Top + 2);
  c->Polygon({TPoint(q.Left - 2, q.Top + 2), TPoint(q.Left + 2, q.Top + 2), TPoint(q.Left, q.Top)});
  c->Brush->Color = clWhite;
  // Missing data leaves the bare axes, which are complete by now.
  if (!x || !response || !reference || n == 0) return;
  double xmax, xmin, xr, amax, amin, ar, bmax, bmin, br;
  Vc1SeriesMinMax(x, n, xmax, xmin, xr);
  Vc1SeriesMinMax(response, n, amax, amin, ar);
  Vc1SeriesMinMax(reference, n, bmax, bmin, br);
  // Both curves share one vertical scale so that they can be compared. For the current regulator
  // the response spans -10 to 110 and the reference 0 to 100, so the scale starts at -10 and
  // covers 120.
  const double ymin = std::min(amin, bmin), yr = std::max(amax, bmax) - ymin;
  const int wq = q.Right - q.Left, hq = q.Bottom - q.Top;
  // A flat series (range 0) lies on its axis instead of dividing by zero.
  auto px = [&](double v) { return xr > 0 ? q.Left + static_cast<int>((v - xmin) * wq / xr + 0.5) : q.Left; };
  // Subtracted from the bottom because screen y grows downwards; the 0.5 rounds to the nearest
  // pixel. On that scale in a plot 24 high, the value 0 lies 2 pixels above the axis.
  auto py = [&](double v) { return yr > 0 ? q.Bottom - static_cast<int>((v - ymin) * hq / yr + 0.5) : q.Bottom; };
  // The reference goes first so that the response lies on top where they overlap.
  for (int pass = 0; pass < 2; ++pass) {
    const double* curve = pass == 0 ? reference : response;
    Pen(c, pass == 0 ? kVc1Blue : kVc1Red);
    // Both lines start in the corner of the axes, whatever their first value is.
    std::vector<TPoint> pts{TPoint(q.Left, q.Bottom)};
    for (unsigned i = 0; i < n; ++i) pts.push_back(TPoint(px(x[i]), py(curve[i])));
    c->Polyline(pts);
  }
}

void Vc1DrawCurveBlock(TCanvas* c, Vc1DiagramBlock* b, uint8_t, const TRect& r) {
  Pen(c, kVc1Black);
  c->Brush->Color = clWhite;
  c->Rectangle(r);
  Vc1DrawNormalFrame(c, r);
  const TRect in(r.Left + 3, r.Top + 3, r.Right - 2, r.Bottom - 2);
  Pen(c, kVc1Black);
  c->Brush->Color = Ink(kVc1Olive);
  c->Rectangle(in.Left, in.Top, in.Left + 6, in.Bottom);
  c->Rectangle(in.Right - 6, in.Top, in.Right, in.Bottom);
  const TRect cr(in.Left + 6, in.Top, in.Right - 6, in.Bottom);
  Font(c, L"Arial", 10, true, kVc1Navy);
  c->Brush->Color = clWhite;
  // The text height fixes two title lines even when a text is missing, so the plots of blocks of
  // equal size line up.
  const int lh = c->TextHeight(L"X");
  int y = cr.Top + 1;
  if (b->Text1) DrawTextInRect(c, TRect(cr.Left + 1, y, cr.Right - 1, cr.Top + lh), TEXT_ALIGN_CENTER, Lang(b->Text1));
  y = cr.Top + lh;
  if (b->Text2) DrawTextInRect(c, TRect(cr.Left + 1, y, cr.Right - 1, y + lh), TEXT_ALIGN_CENTER, Lang(b->Text2));
  const int line2Bottom = y + lh;
  // SeriesX is untyped and holds doubles in a curve block; a picture block keeps BMP bytes there,
  // so this cast relies on the block's kind.
  Vc1DrawCurvePlot(c, TRect(cr.Left + 3, line2Bottom + 2, cr.Right - 3, cr.Bottom - 2),
                   static_cast<const double*>(b->SeriesX), b->Series1, b->Series2, b->Points);
}

void Vc1DrawPictureBlock(TCanvas* c, Vc1DiagramBlock* b, uint8_t, const TRect& r) {
  Pen(c, kVc1Black);
  c->Brush->Color = Ink(b->FrameColour);
  c->Rectangle(r);
  Vc1DrawNormalFrame(c, r);
  const TRect j(r.Left + 6, r.Top + 6, r.Right - 5, r.Bottom - 5);
  Pen(c, kVc1Black);
  c->Brush->Color = clWhite;
  c->Rectangle(j);
  Font(c, L"Arial", 9, true, kVc1Navy);
  int y = j.Top + 1;
  for (const LangText4* t : {b->Text1, b->Text2}) {
    // A missing title takes no height, and the picture area below grows by that much.
    if (!t) continue;
    const int th = c->TextHeight(Lang(t));
    DrawTextInRect(c, TRect(j.Left + 1, y, j.Right - 1, y + th), TEXT_ALIGN_CENTER, Lang(t));
    y += th;
  }
  const TRect pic(j.Left + 2, y + 2, j.Right - 2, j.Bottom - 2);
  c->Brush->Color = Ink(b->InnerColour);
  c->Rectangle(pic);
  // A bitmap brings its own colours, which Ink cannot change, so a grey diagram shows the empty
  // inner area instead.
  if (Vc1DiagramInk::Greyed || !b->SeriesX || b->PictureLength == 0) return;
  TBitmap bmp;
  // Data that does not load leaves the block with its frame and titles.
  if (!bmp.LoadFromBytes(static_cast<const uint8_t*>(b->SeriesX), b->PictureLength)) return;
  bmp.Transparent = true;
  bmp.TransparentColor = clDefault;  // the lower-left pixel
  // Centred without scaling, so a bitmap larger than the area would reach over its edges.
  c->Draw(pic.Left + (pic.Width() - bmp.Width) / 2, pic.Top + (pic.Height() - bmp.Height) / 2, &bmp);
}

void Vc1DrawJunction(TCanvas* c, Vc1DiagramBlock* b, uint8_t, const TRect& r0) {
  Pen(c, kVc1Black);
  c->Brush->Color = clWhite;
  // Moved down by one pixel, for the signs as well as for the circle.
  const TRect r(r0.Left, r0.Top + 1, r0.Right, r0.Bottom + 1);
  Font(c, L"MS Serif", 14, true, kVc1Black);
  auto sign = [&](const LangText4* t, double fx, double fy, bool right, bool bottom) {
    if (!t) return;
    // Takes the first language whatever the current one is, which suits signs that are the same in
    // each.
    const wchar_t* s = t->Text[0];
    const int w = c->TextWidth(s), h = c->TextHeight(s);
    // The factors shift the text by parts of its own size from a corner: at -0.6 a sign 10 wide
    // starts 6 pixels left of the edge.
    c->TextOut((right ? r.Right : r.Left) + static_cast<int>(fx * w),
               (bottom ? r.Bottom : r.Top) + static_cast<int>(fy * h), s);
  };
  sign(b->Text1, -0.6, -0.5, false, false);
  sign(b->Text2, -0.3, -0.5, true, false);
  sign(b->Text3, -0.3, -0.3, true, true);
  sign(b->Text4, -0.6, -0.3, false, true);
  // Drawn last with a white fill, so it covers the parts of the signs that reach into the circle.
  c->Ellipse(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
}

void Vc1DrawBlock(TCanvas* c, Vc1DiagramBlock* b, uint8_t view, const TRect& r) {
  if (!c || !b) return;
  switch (b->Kind) {
    case Vc1BlockCurve: Vc1DrawCurveBlock(c, b, view, r); break;
    // Selectors are drawn without highlight here, so a full redraw drops the hover marks until
    // they are drawn again.
    case Vc1BlockSelector: Vc1DrawSelectorBlock(c, b, view, r, false); break;
    case Vc1BlockPicture: Vc1DrawPictureBlock(c, b, view, r); break;
    case Vc1BlockJunction: Vc1DrawJunction(c, b, view, r); break;
    default: break;
  }
}

// ---- State boxes --------------------------------------------------------------------

namespace {
void BoxTexts(TCanvas* c, const Vc1StateBox* b, const TRect& area) {
  // Two lines share the height equally and one line takes it all; a second line without a first is
  // not drawn.
  if (b->Line1 && b->Line2) {
    const int split = area.Top + (area.Bottom - area.Top) / 2;
    DrawTextInRect(c, TRect(area.Left, area.Top, area.Right, split), TEXT_ALIGN_CENTER, Lang(b->Line1));
    DrawTextInRect(c, TRect(area.Left, split, area.Right, area.Bottom), TEXT_ALIGN_CENTER, Lang(b->Line2));
  } else if (b->Line1) {
    DrawTextInRect(c, area, TEXT_ALIGN_CENTER, Lang(b->Line1));
  }
}
}  // namespace

void Vc1DrawStateBox(TCanvas* c, const Vc1StateBox* b, const TRect& r) {
  if (!c || !b) return;
  if (b->Shape == Vc1StateBevelled) {
    Pen(c, kVc1Black);
    // Fill and inner colours are used as given, past Ink, so state boxes keep them while the grey
    // flag is set.
    c->Brush->Color = b->FillColour;
    c->Rectangle(r);
    c->Pen->Color = clBlack;
    Vc1DrawBevel(c, r, 2, kVc1White, kVc1White, kVc1Grey, kVc1LightGrey);
    c->Brush->Color = b->InnerColour;
    c->Rectangle(r.Left + 4, r.Top + 4, r.Right - 3, r.Bottom - 3);
    Font(c, L"Arial", 9, true, b->TextColour);
    // Replaces the colour that Font has just passed through Ink, for the same reason.
    c->Font->Color = b->TextColour;
    BoxTexts(c, b, TRect(r.Left + 5, r.Top + 5, r.Right - 4, r.Bottom - 4));
  } else if (b->Shape == Vc1StateRounded) {
    Pen(c, kVc1Black);
    c->Brush->Color = b->InnerColour;
    c->RoundRect(r.Left, r.Top, r.Right, r.Bottom, 10, 10);
    Font(c, L"Arial", 9, true, b->TextColour);
    c->Font->Color = b->TextColour;
    BoxTexts(c, b, TRect(r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3));
  }
}

// ---- Connectors -------------------------------------------------------------------------

namespace {

// Straight ends: the leaving point on the source's side and the same line
// at the target's facing edge; false for an unknown side.
bool StraightEnds(const TRect& s, const TRect& d, int side, int fraction, TPoint& a, TPoint& b) {
  // The end takes its cross coordinate from the source, not from the target. The target must
  // therefore lie across that line on the chosen side, or the connector ends beside it.
  switch (side) {
    case 0:
      a = TPoint(s.Left, s.Top + Vc1SideFraction(s.Height(), fraction));
      b = TPoint(d.Right, a.y);
      return true;
    case 1:
      a = TPoint(s.Right, s.Top + Vc1SideFraction(s.Height(), fraction));
      b = TPoint(d.Left, a.y);
      return true;
    case 2:
      a = TPoint(s.Left + Vc1SideFraction(s.Width(), fraction), s.Top);
      b = TPoint(a.x, d.Bottom);
      return true;
    case 3:
      a = TPoint(s.Left + Vc1SideFraction(s.Width(), fraction), s.Bottom);
      b = TPoint(a.x, d.Top);
      return true;
    default: return false;
  }
}

// Elbow: out of the side, to the corner line (x for sides 0/1, y for 2/3),
// then to the near edge of the target.
bool ElbowEnds(const TRect& s, const TRect& d, int side, int fraction, int cornerLine, TPoint& a, TPoint& k,
               TPoint& b) {
  // Used just to obtain the leaving point and to reject an unknown side; the straight end itself
  // is dropped.
  TPoint straightEnd;
  if (!StraightEnds(s, d, side, fraction, a, straightEnd)) return false;
  if (side <= 1) {
    k = TPoint(cornerLine, a.y);
    // A target lying wholly below the run is entered from its top, otherwise from its bottom. With
    // the motor line at y = 200 and the sensor from 109 to 164 the arrow goes up to 164.
    b = TPoint(cornerLine, a.y < d.Top ? d.Top : d.Bottom);
  } else {
    k = TPoint(a.x, cornerLine);
    b = TPoint(a.x < d.Left ? d.Left : d.Right, cornerLine);
  }
  return true;
}

void Arrow(TCanvas* c, const TRect& s, const TRect& d, int side, int fraction, int w, TColor fill, TPenStyle style) {
  TPoint a, b;
  if (c && StraightEnds(s, d, side, fraction, a, b)) Vc1DrawStraightArrow(c, w, a, b, fill, style);
}

}  // namespace

void Vc1ConnectArrow(TCanvas* c, const Vc1DiagramBlock* s, const Vc1DiagramBlock* d, int side, int fraction, int w,
                     TColor fill, TPenStyle style, int ox, int oy) {
  Arrow(c, Vc1BlockRect(*s, ox, oy), Vc1BlockRect(*d, ox, oy), side, fraction, w, fill, style);
}

void Vc1ConnectBar(TCanvas* c, const Vc1DiagramBlock* s, const Vc1DiagramBlock* d, int side, int fraction, int w,
                   TColor fill, TPenStyle style, int ox, int oy) {
  TPoint a, b;
  if (c && StraightEnds(Vc1BlockRect(*s, ox, oy), Vc1BlockRect(*d, ox, oy), side, fraction, a, b))
    Vc1DrawBar(c, w, a, b, fill, style);
}

void Vc1ConnectElbow(TCanvas* c, const Vc1DiagramBlock* s, const Vc1DiagramBlock* d, int side, int fraction, int w,
                     TColor fill, TPenStyle style, int ox, int oy) {
  const TRect sr = Vc1BlockRect(*s, ox, oy), dr = Vc1BlockRect(*d, ox, oy);
  // Aims at the centre of the target, across for sides 0 and 1 and down for 2 and 3, so an elbow
  // enters a block at the middle of an edge.
  const int line = side <= 1 ? dr.Left + d->Width / 2 : dr.Top + d->Height / 2;
  TPoint a, k, b;
  if (c && ElbowEnds(sr, dr, side, fraction, line, a, k, b)) Vc1DrawElbowArrow(c, w, a, k, b, fill, style);
}

void Vc1ConnectStatesArrow(TCanvas* c, const Vc1StateBox* s, const Vc1StateBox* d, int side, int fraction, int w,
                           TColor fill, TPenStyle style, int ox, int oy) {
  Arrow(c, Vc1StateBoxRect(*s, ox, oy), Vc1StateBoxRect(*d, ox, oy), side, fraction, w, fill, style);
}

void Vc1ConnectStatesElbow(TCanvas* c, const Vc1StateBox* s, const Vc1StateBox* d, int side, int fraction,
                           int fraction2, int w, TColor fill, TPenStyle style, int ox, int oy) {
  const TRect sr = Vc1StateBoxRect(*s, ox, oy), dr = Vc1StateBoxRect(*d, ox, oy);
  // Here the caller picks the entry point, so several arrows can reach one box without meeting.
  const int line =
      side <= 1 ? dr.Left + Vc1SideFraction(d->Width, fraction2) : dr.Top + Vc1SideFraction(d->Height, fraction2);
  TPoint a, k, b;
  if (c && ElbowEnds(sr, dr, side, fraction, line, a, k, b)) Vc1DrawElbowArrow(c, w, a, k, b, fill, style);
}

void Vc1ConnectStatesU(TCanvas* c, const Vc1StateBox* s, const Vc1StateBox* d, int side, int fraction, int fraction2,
                       int distance, int w, TColor fill, TPenStyle style, int ox, int oy) {
  // A U leaves and enters on the same side, left or right; top and bottom are ignored.
  if (!c || side > 1) return;
  const TRect sr = Vc1StateBoxRect(*s, ox, oy), dr = Vc1StateBoxRect(*d, ox, oy);
  const int y0 = sr.Top + Vc1SideFraction(s->Height, fraction);
  const int y1 = dr.Top + Vc1SideFraction(d->Height, fraction2);
  // The distance is measured from the source alone. If the target sticks out 30 further on that
  // side, it must be more than 30 plus the length of the head, or the arrow would come from inside
  // the target.
  const int sx = side == 0 ? sr.Left : sr.Right, out = side == 0 ? sr.Left - distance : sr.Right + distance;
  const int ex = side == 0 ? dr.Left : dr.Right;
  Vc1DrawUArrow(c, w, TPoint(sx, y0), TPoint(out, y0), TPoint(out, y1), TPoint(ex, y1), fill, style);
}

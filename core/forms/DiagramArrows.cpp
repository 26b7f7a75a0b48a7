// Thick arrows and bands on a canvas (see the header).
#include "core/forms/DiagramArrows.h"

#include <vector>

#include "core/drive/DiagramGeometry.h"

namespace {

// The colour must stay black: DrawElbowArrow floods up to clBlack, so another pen colour would no
// longer stop its fill.
void ArrowPen(TCanvas* c, TColor fill, TPenStyle style) {
  c->Pen->Width = 1;
  c->Pen->Color = clBlack;
  c->Pen->Style = style;
  c->Brush->Color = fill;
}

// An arrow drawn as one filled outline.
void FillArrowOutline(TCanvas* c, TColor fill, TPenStyle style, const std::vector<TPoint>& outline) {
  ArrowPen(c, fill, style);
  c->Polygon(outline);
}

}  // namespace

void DrawStraightArrow(TCanvas* canvas, uint16_t width, const int16_t x[2], const int16_t y[2], TColor fill,
                       TPenStyle style) {
  FillArrowOutline(canvas, fill, style, StraightArrowPolygon(width, x, y));
}

void DrawElbowArrow(TCanvas* canvas, uint16_t width, int16_t x[3], int16_t y[3], TColor fill, TPenStyle style) {
  ArrowPen(canvas, fill, style);
  // The outline comes as two open lines, which Polyline draws without filling, unlike Polygon. The
  // inside is therefore flooded from Seed, which must lie within the arrow. With fsBorder the fill
  // spreads until it meets black, so a gap between the lines would let it run out over the
  // diagram.
  const ElbowArrowShape s = ElbowArrowOutline(width, x, y);
  canvas->Polyline(s.First);
  canvas->Polyline(s.Second);
  canvas->Brush->Color = fill;
  canvas->FloodFill(s.Seed.x, s.Seed.y, clBlack, fsBorder);
}

void DrawDoubleBendArrow(TCanvas* canvas, uint16_t width, const int16_t x[4], const int16_t y[4], TColor fill,
                         TPenStyle style) {
  FillArrowOutline(canvas, fill, style, DoubleBendArrowPolygon(width, x, y));
}

void DrawElbowBand(TCanvas* canvas, uint16_t width, int16_t x[3], int16_t y[3], TColor fill, TPenStyle style) {
  FillArrowOutline(canvas, fill, style, ElbowBandPolygon(width, x, y));
}

// Arrow outlines, connector helpers and block-diagram geometry.
#include "core/drive/DiagramGeometry.h"

#include <cmath>

namespace {

struct Dir {
  int dx, dy;
};

// Direction of the segment from a to b: vertical when the x values agree
// (equal points count as upward), horizontal otherwise, so a segment that
// shares neither coordinate is taken as horizontal.
Dir SegmentDir(int x0, int y0, int x1, int y1) {
  if (x0 == x1) return {0, y1 > y0 ? 1 : -1};
  return {x1 > x0 ? 1 : -1, 0};
}

// Normal of a direction on the right hand of the traveller (y downwards).
Dir RightHand(Dir d) { return {-d.dy, d.dx}; }
Dir LeftHand(Dir d) { return {d.dy, -d.dx}; }
Dir Neg(Dir d) { return {-d.dx, -d.dy}; }

// The side an outline starts on: +x for a vertical first segment, -y for
// a horizontal one; true when that is the right hand of the traveller.
bool StartsRightHanded(Dir first) {
  const Dir r = RightHand(first);
  return first.dx == 0 ? r.dx > 0 : r.dy < 0;
}

Dir SideNormal(Dir d, bool rightHanded) { return rightHanded ? RightHand(d) : LeftHand(d); }

// Side points of a band along the path, offset by h on one side: the
// tail, each bend's corner on that side (the bend moved h along both axes,
// a mitred corner) and the end.
std::vector<TPoint> SideLine(const int* x, const int* y, int n, int h, bool rightHanded) {
  std::vector<Dir> dirs;
  for (int i = 0; i + 1 < n; ++i) dirs.push_back(SideNormal(SegmentDir(x[i], y[i], x[i + 1], y[i + 1]), rightHanded));
  std::vector<TPoint> out;
  for (int i = 0; i < n; ++i) {
    Dir off{0, 0};
    if (i > 0) off = dirs[i - 1];
    if (i + 1 < n && (i == 0 || dirs[i].dx != off.dx || dirs[i].dy != off.dy)) {
      off.dx += dirs[i].dx;
      off.dy += dirs[i].dy;
    }
    out.push_back(TPoint(x[i] + off.dx * h, y[i] + off.dy * h));
  }
  return out;
}

// Polygon of an arrow along n points: one side from the tail to the head's
// base, the head, the other side back to the tail.
std::vector<TPoint> ArrowPolygon(uint16_t width, const int* x, const int* y, int n) {
  const int h = width >> 1, H = width & ~1;
  const Dir first = SegmentDir(x[0], y[0], x[1], y[1]);
  const Dir last = SegmentDir(x[n - 2], y[n - 2], x[n - 1], y[n - 1]);
  const bool rh = StartsRightHanded(first);
  const Dir na = SideNormal(last, rh), nb = Neg(na);
  const int tx = x[n - 1], ty = y[n - 1];
  const int bx = tx - last.dx * H, by = ty - last.dy * H;  // head's base on the centre line
  std::vector<TPoint> a = SideLine(x, y, n, h, rh);
  std::vector<TPoint> b = SideLine(x, y, n, h, !rh);
  std::vector<TPoint> poly(a.begin(), a.end() - 1);
  poly.push_back(TPoint(bx + na.dx * h, by + na.dy * h));
  poly.push_back(TPoint(bx + na.dx * H, by + na.dy * H));
  poly.push_back(TPoint(tx, ty));
  poly.push_back(TPoint(bx + nb.dx * H, by + nb.dy * H));
  poly.push_back(TPoint(bx + nb.dx * h, by + nb.dy * h));
  for (int i = n - 2; i >= 0; --i) poly.push_back(b[i]);
  return poly;
}

}  // namespace

std::vector<TPoint> StraightArrowPolygon(uint16_t width, const int16_t x[2], const int16_t y[2]) {
  const int xs[2] = {x[0], x[1]}, ys[2] = {y[0], y[1]};
  return ArrowPolygon(width, xs, ys, 2);
}

std::vector<TPoint> DoubleBendArrowPolygon(uint16_t width, const int16_t x[4], const int16_t y[4]) {
  const int xs[4] = {x[0], x[1], x[2], x[3]}, ys[4] = {y[0], y[1], y[2], y[3]};
  return ArrowPolygon(width, xs, ys, 4);
}

ElbowArrowShape ElbowArrowOutline(uint16_t width, int16_t x[3], int16_t y[3]) {
  const Dir first = SegmentDir(x[0], y[0], x[1], y[1]);
  const Dir last = SegmentDir(x[1], y[1], x[2], y[2]);
  // The end stops one pixel short so the closing line lands on the tip.
  x[2] = static_cast<int16_t>(x[2] - last.dx);
  y[2] = static_cast<int16_t>(y[2] - last.dy);
  if (first.dy == 0) x[0] = static_cast<int16_t>(x[0] + first.dx);
  const int xs[3] = {x[0], x[1], x[2]}, ys[3] = {y[0], y[1], y[2]};
  const std::vector<TPoint> poly = ArrowPolygon(width, xs, ys, 3);
  // poly: tail A, corner A, base A (h), base A (H), tip, base B (H), base B (h), corner B, tail B.
  ElbowArrowShape s;
  s.First = {TPoint(xs[0], ys[0]), poly[0], poly[1], poly[2], poly[3], poly[4]};
  // The second side's head line runs on one pixel past the tip, so the
  // tip itself is drawn (a line leaves out its end point) and the outline
  // is closed for the fill.
  const TPoint tip(xs[2], ys[2]), from = poly[5];
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  s.Second = {poly[0], poly[8], poly[7], poly[6], poly[5],
              TPoint(tip.x + sign(tip.x - from.x), tip.y + sign(tip.y - from.y))};
  s.Seed = TPoint(xs[0] + first.dx, ys[0] + first.dy);
  return s;
}

std::vector<TPoint> ElbowBandPolygon(uint16_t width, int16_t x[3], int16_t y[3]) {
  const int h = width >> 1;
  const Dir first = SegmentDir(x[0], y[0], x[1], y[1]);
  const Dir last = SegmentDir(x[1], y[1], x[2], y[2]);
  x[2] = static_cast<int16_t>(x[2] - last.dx);
  y[2] = static_cast<int16_t>(y[2] - last.dy);
  if (first.dy == 0 || (first.dy > 0 && last.dx > 0)) {
    x[0] = static_cast<int16_t>(x[0] + first.dx);
    y[0] = static_cast<int16_t>(y[0] + first.dy);
  }
  const int xs[3] = {x[0], x[1], x[2]}, ys[3] = {y[0], y[1], y[2]};
  // The band starts on the right hand of the traveller.
  const std::vector<TPoint> a = SideLine(xs, ys, 3, h, true);
  const std::vector<TPoint> b = SideLine(xs, ys, 3, h, false);
  return {a[0], a[1], a[2], b[2], b[1], b[0]};
}

int SideOffset(uint16_t length, int code) {
  switch (code) {
    case 0: return length / 3;
    case 1: return length / 2;
    case 2: return 2 * static_cast<int>(length) / 3;
    default: return 0;
  }
}

void RotatePointInt(int x, int y, double angle, int& xr, int& yr) {
  const double c = std::cos(angle), s = std::sin(angle);
  xr = static_cast<int>(std::trunc(c * x + s * y));
  yr = static_cast<int>(std::trunc(-s * x + c * y));
}

int FractionPoint(int position, int length, int k, int n) {
  const double f = static_cast<double>(k) / n;
  const long double v = static_cast<long double>(position) + static_cast<long double>(length) * f;
  return static_cast<int>(std::trunc(v));
}

TRect BlockRect(const DiagramBlock& b, uint16_t originX, uint16_t originY) {
  return TRect(originX + b.X, originY + b.Y, originX + b.X + b.Width, originY + b.Y + b.Height);
}

TRect DiagramBounds(DiagramBlock* const* list, uint16_t capacity) {
  TRect r(0, 0, 0, 0);
  for (uint16_t i = 0; i < capacity && list[i]; ++i) {
    const TRect br = BlockRect(*list[i], 0, 0);
    if (br.Left < r.Left) r.Left = br.Left;
    if (br.Top < r.Top) r.Top = br.Top;
    if (br.Right > r.Right) r.Right = br.Right;
    if (br.Bottom > r.Bottom) r.Bottom = br.Bottom;
  }
  return r;
}

DiagramBlock* HitTestBlock(DiagramBlock* const* list, uint16_t capacity, int x, int y) {
  if (x <= 0 || y <= 0) return nullptr;
  for (uint16_t i = 0; i < capacity && list[i]; ++i) {
    const TRect r = BlockRect(*list[i], 0, 0);
    if (x > r.Left && x < r.Right && y > r.Top && y < r.Bottom) return list[i];
  }
  return nullptr;
}

int ChoiceIndexAt(const DiagramBlock& b, int y) {
  if (y <= 0 || b.ValueCount == 0) return -1;
  const int top = b.Y + 21, bottom = b.Y + b.Height - 5;
  if (!(top < y && y < bottom)) return -1;
  const float step = static_cast<float>(bottom - top) / static_cast<float>(b.ValueCount);
  return static_cast<int>(static_cast<float>(y - top) / step);
}

DiagramPlacement PlaceDiagram(uint16_t availableWidth, uint16_t availableHeight, const TRect& bounds, int scrollX,
                              int scrollY) {
  const uint16_t needW = static_cast<uint16_t>(bounds.Right - bounds.Left + 20);
  const uint16_t needH = static_cast<uint16_t>(bounds.Bottom - bounds.Top + 20);
  DiagramPlacement p{};
  if (availableWidth >= needW && availableHeight >= needH) {
    p.FitsClient = true;
    p.OriginX = ((availableWidth - needW) >> 1) + 10;
    p.OriginY = ((availableHeight - needH) >> 1) + 10;
    p.ImageLeft = 0;
    p.ImageTop = 0;
    p.PictureWidth = p.ImageWidth = availableWidth;
    p.PictureHeight = p.ImageHeight = availableHeight;
    return p;
  }
  p.FitsClient = false;
  if (availableWidth > needW) {
    p.PictureWidth = availableWidth;
    p.OriginX = ((availableWidth - needW) >> 1) + 10;
  } else {
    p.PictureWidth = needW;
    p.OriginX = 10;
  }
  if (availableHeight > needH) {
    p.PictureHeight = availableHeight;
    p.OriginY = ((availableHeight - needH) >> 1) + 10;
  } else {
    p.PictureHeight = needH;
    p.OriginY = 10;
  }
  // Keep the box's scroll position: the image moves with the content.
  p.ImageLeft = -scrollX;
  p.ImageTop = -scrollY;
  p.ImageWidth = p.PictureWidth;
  p.ImageHeight = p.PictureHeight;
  return p;
}

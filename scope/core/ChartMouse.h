// Mouse interaction of every chart (oscilloscope chart, light chart, cam
// chart): the region a press captures until the release, the zoom band
// (its rectangle, the strips that erase it, what its release asks for and
// the window it marks), the pan of a window kept inside the chart's range,
// the cursor a handle drag moves and the order the handles are drawn in.
// What a chart does its own way stands in its chartmouse::Record and in
// what it passes (its pan range, its plot, its canvas calls); the chart
// keeps its own fields and canvas. Header-only like ChartAxisDraw.h, so the
// window-free scale unit stays free of canvases. User-interface thread.
#pragma once
#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"

namespace chartmouse {

// The plot rectangle of the last drawing.
struct Plot {
  int Left = 0, Bottom = 0, Width = 0, Height = 0;
  int Top() const { return Bottom - Height; }
};

// How a chart erases what it drew over its backing bitmap, and how a move
// with both buttons held is taken.
struct Record {
  // Band edges: 1 = the edge lines alone; 2 = strips two pixels wide that
  // reach one pixel past the band's corners.
  int EraseWidth = 1;
  // With 2: the second pixel lies outside the band on every edge (true),
  // or at the smaller coordinate of each edge (false).
  bool EraseOutside = true;
  // The strip over a dragged cursor's old line: pixels before and after it.
  int LineBefore = 0, LineAfter = 0;
  // A move with both buttons held leaves the pan where it was.
  bool LeftHeldHoldsPan = false;
};

// Part of an axis: Min .. Max.
struct Window {
  double Min = 0, Max = 0;
};

// The zoom band from the left press to the release.
struct Band {
  TPoint Start;
  TRect Rect, Prev;
  bool Active = false;
  void Begin(int x, int y) {
    Start = TPoint(x, y);
    Rect = Prev = TRect(x, y, x, y);
    Active = true;
  }
  // The band spanned by Start and (x, y), its top and bottom at most limit.
  void Drag(int x, int y, int limit = INT_MAX) {
    Prev = Rect;
    Rect = TRect(std::min(Start.x, x), std::min(std::min(Start.y, y), limit), std::max(Start.x, x),
                 std::min(std::max(Start.y, y), limit));
  }
};

// A press on the plot: the left button begins the band, the right one a
// pan (startPan, with the four-way pointer) when the view holds samples.
template <class StartPan>
void PressPlot(Band& band, TMouseButton b, int x, int y, bool hasSamples, StartPan&& startPan) {
  if (b == mbLeft) {
    band.Begin(x, y);
  } else if (b == mbRight && hasSamples) {
    if (Screen) Screen->Cursor = crSizeAll;
    startPan();
  }
}

// A move on the plot: with the left button an active band follows the
// mouse (its top and bottom at most limit) and drawBand shows it; with the
// right one `to` is where the pan goes.
template <class DrawBand>
void MovePlot(Band& band, TShiftState s, int x, int y, int limit, TPoint& to, const Record& k, DrawBand&& drawBand) {
  if (s.Contains(ssLeft) && band.Active) {
    band.Drag(x, y, limit);
    drawBand();
  } else if (s.Contains(ssRight) && !(k.LeftHeldHoldsPan && s.Contains(ssLeft))) {
    to = TPoint(x, y);
  }
}

// Whether the mouse pointer lies outside the image's screen rectangle
// (edges inside): a pan or a drag ends there.
inline bool PointerOutside(const TControl* image) {
  if (!Mouse || !image) return false;
  const TPoint m = Mouse->CursorPos, o = image->ClientToScreen(TPoint(0, 0));
  return m.x < o.x || m.y < o.y || m.x > o.x + image->Width || m.y > o.y + image->Height;
}

// The four strips of the backing bitmap that erase the band r.
inline std::array<TRect, 4> BandStrips(const TRect& r, const Record& k) {
  if (k.EraseWidth < 2)
    return {TRect(r.Left, r.Top, r.Right + 1, r.Top + 1), TRect(r.Left, r.Bottom, r.Right + 1, r.Bottom + 1),
            TRect(r.Left, r.Top, r.Left + 1, r.Bottom + 1), TRect(r.Right, r.Top, r.Right + 1, r.Bottom + 1)};
  const int bottom = k.EraseOutside ? r.Bottom : r.Bottom - 1, right = k.EraseOutside ? r.Right : r.Right - 1;
  return {TRect(r.Left - 1, r.Top - 1, r.Right + 2, r.Top + 1), TRect(r.Left - 1, bottom, r.Right + 2, bottom + 2),
          TRect(r.Left - 1, r.Top - 1, r.Left + 1, r.Bottom + 2), TRect(right, r.Top - 1, right + 2, r.Bottom + 2)};
}

// What the release of a band asks for: nothing (a click, a band without
// width or height, a chart not drawn), everything shown again (a band
// dragged up or to the left), the band (Zoom: `zoom` is the band held to
// the plot) or only a redraw (the band lay outside the plot).
enum class BandEnd { Nothing, ShowAll, Zoom, Redraw };
inline BandEnd FinishBand(const Band& b, const Plot& p, TRect& zoom) {
  const TRect& r = b.Rect;
  if (r.Left >= r.Right || r.Top >= r.Bottom) return BandEnd::Nothing;
  if (b.Start.x >= r.Right || b.Start.y >= r.Bottom) return BandEnd::ShowAll;
  if (p.Width <= 0 || p.Height <= 0) return BandEnd::Nothing;
  zoom = TRect(std::clamp(r.Left, p.Left, p.Left + p.Width), std::clamp(r.Top, p.Top(), p.Bottom),
               std::clamp(r.Right, p.Left, p.Left + p.Width), std::clamp(r.Bottom, p.Top(), p.Bottom));
  return zoom.Width() != 0 && zoom.Height() != 0 ? BandEnd::Zoom : BandEnd::Redraw;
}

// The parts of a time axis (min, span over the plot width) and of a value
// axis (over the plot height) that the band z covers.
inline Window BandTime(double min, double span, const TRect& z, const Plot& p) {
  return {min + span * (z.Left - p.Left) / p.Width, min + span * (z.Right - p.Left) / p.Width};
}
inline Window BandValue(double min, double span, const TRect& z, const Plot& p) {
  return {min + (p.Bottom - z.Bottom) * span / p.Height, min + (p.Bottom - z.Top) * span / p.Height};
}

// The release of band b on plot p (a chart not drawn passes an empty plot):
// on Zoom, setTime gets the part of the time axis `time` the band covers,
// then setValue(i, part) that of each value axis i < count (axis(i) its
// shown range). A span below 1e-12 ends the zoom as Nothing, without a
// redraw; the caller shows everything on ShowAll and redraws on all but
// Nothing.
template <class Axis, class SetTime, class SetValue>
BandEnd ReleaseBand(const Band& b, const Plot& p, Window time, int count, Axis&& axis, SetTime&& setTime,
                    SetValue&& setValue) {
  constexpr double kTiny = 1e-12;
  TRect z;
  const BandEnd end = FinishBand(b, p, z);
  if (end != BandEnd::Zoom) return end;
  if (!(time.Max - time.Min >= kTiny)) return BandEnd::Nothing;
  setTime(BandTime(time.Min, time.Max - time.Min, z, p));
  for (int i = 0; i < count; ++i)
    if (!(axis(i).Max - axis(i).Min >= kTiny)) return BandEnd::Nothing;
  for (int i = 0; i < count; ++i) setValue(i, BandValue(axis(i).Min, axis(i).Max - axis(i).Min, z, p));
  return end;
}

// How far d pixels move an axis of `span` drawn over `length` pixels.
inline double Shift(int d, double span, int length) { return d * span / length; }

// The window min..max after the mouse moved dx pixels on a plot `width`
// pixels wide (the content follows the mouse), kept inside lo..hi with its
// span: past either end it rests on that end.
inline Window Pan(double min, double max, int dx, int width, double lo, double hi) {
  const double span = max - min, d = Shift(dx, span, width);
  if (max - d > hi) return {hi - span, hi};
  if (min - d < lo) return {lo, lo + span};
  return {min - d, max - d};
}

// The offset of a cursor stated for refSpan whose handle was dragged
// `pixel` pixels from the plot's origin along a side `length` long.
inline double CursorOffset(int pixel, int length, double refSpan) {
  return std::clamp(pixel, 0, length) * refSpan / length;
}

// What a handle's drag erases: its old rectangle grown by a pixel on every
// side, and the strip over its old line across the plot (a time cursor's
// column, a value cursor's row).
inline std::array<TRect, 2> CursorStrips(int left, int top, int width, int height, bool timeCursor, const Plot& p,
                                         const Record& k) {
  const TRect handle(left - 1, top - 1, left + width + 1, top + height + 1);
  if (timeCursor) {
    const int col = left + width / 2;
    return {handle, TRect(col - k.LineBefore, p.Top(), col + 1 + k.LineAfter, p.Bottom + 1)};
  }
  const int row = top + height / 2;
  return {handle, TRect(p.Left, row - k.LineBefore, p.Left + p.Width + 1, row + 1 + k.LineAfter)};
}

// Handles are drawn in `order`; a moved one goes last (on top), the others
// keeping their order.
template <class Zone, std::size_t N>
void RaiseLast(std::array<Zone*, N>& order, Zone* top) {
  auto it = std::find(order.begin(), order.end(), top);
  if (top && it != order.end()) std::rotate(it, it + 1, order.end());
}

// The shown cursors placed (place(i): 0 and 1 the time cursors, 2 and 3
// the value cursors), then their handles drawn in order, `top` last
// (draw(zone, isTimeHandle)).
template <class Zone, std::size_t N, class Place, class IsTime, class Draw>
void DrawCursorLayer(std::array<Zone*, N>& order, Zone* top, bool timeOn, bool valueOn, Place&& place,
                     IsTime&& isTime, Draw&& draw) {
  RaiseLast(order, top);
  for (int i = 0; i < 4; ++i)
    if (i < 2 ? timeOn : valueOn) place(i);
  for (Zone* z : order)
    if (isTime(z) ? timeOn : valueOn) draw(*z, isTime(z));
}

// The region a press captured, until the release: each mouse event goes to
// its handler (the zone's member named by Down, Move, Up).
template <class Zone, auto Down, auto Move, auto Up>
class Capture {
 public:
  Zone* Held() const { return held_; }
  template <class Chart, class... A>
  void Press(Chart* chart, Zone* found, A... a) {
    held_ = found;
    Call<Down>(chart, a...);
  }
  template <class Chart, class... A>
  void Moved(Chart* chart, A... a) {
    Call<Move>(chart, a...);
  }
  template <class Chart, class... A>
  void Release(Chart* chart, A... a) {
    Call<Up>(chart, a...);
    held_ = nullptr;
  }

 private:
  template <auto Handler, class Chart, class... A>
  void Call(Chart* chart, A... a) {
    if (held_ && held_->*Handler) (chart->*(held_->*Handler))(held_, a...);
  }
  Zone* held_ = nullptr;
};

}  // namespace chartmouse

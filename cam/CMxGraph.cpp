/*
 * Draws a cam's curves with axes, grid, key markers and cursors on an image inside a host panel,
 * and lets the mouse zoom, pan, scroll and move keys. The samples live in store_, while scale
 * holds the axis windows: handlers write its zoom fields, ComputeVisibleRange turns them into
 * sample indexes, and Redraw passes the result to DrawCamChart. That drawing also lays out the
 * ticks, marker slots and hit regions that the mouse handlers and readouts use afterwards.
 * backing_ keeps a copy of the chart without band or cursors, and both are erased by copying
 * strips back from it. Pans, key drags and scrolling are sampled by two timers, so a burst of
 * events merges into one step per tick.
 */
#include "cam/CMxGraph.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/ChartCursorShare.h"
#include "core/Messaggi.h"
#include "core/UiHooks.h"
#include "core/forms/Utxgraph.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "scope/core/ChartAxisDraw.h"

namespace {

constexpr TColor kGrey = 0x808080;
constexpr TColor kOverviewBack = 0xDDDDDD;
constexpr int kCoordLimit = 1048576;
constexpr int kHandle = 20;
// Half the side of a marker: the circle and its hit region both span 10 x 10 pixels around the
// point.
constexpr int kMarkerHalf = 5;
// The band and a dragged cursor's old line are erased with the pixel
// before them, a cursor's line also with the pixel after it; a right drag
// pans only while the left button is up.
constexpr chartmouse::Record kMouse{2, false, 1, 1, true};
// Places in regions_: 0 is the whole picture, 1 and 2 the X cursor handles, 3 and 4 the Y cursor
// handles, 5 the parent of the key markers, and from 6 on one region per marker slot.
constexpr int kArea = 0, kPointGroup = 5, kFirstPoint = 6;

// For values from 0 upwards halves go up: 2.5 gives 3 and 2.4 gives 2.
int Round(double v) { return static_cast<int>(std::trunc(v + 0.5)); }

// The clamp comes before the conversion: under a strong zoom a sample can lie further outside the
// plot than an int can hold, and converting such a double is undefined in C++.
int ClampCoord(double v) { return Round(std::clamp(v, -double(kCoordLimit), double(kCoordLimit))); }

const LangText4 kTxtCam = {{L"CAMMA", L"CAM", L"CAME", L"凸轮"}};

}  // namespace

// ---------------------------------------------------------------- construction

CMxGraph::CMxGraph(TPanel* host, int curveCount, uint32_t capacity) : host_(host), store_(capacity) {
  // A count of 0 is accepted and gives a chart with axes but neither curves nor markers.
  if (curveCount < 0 || curveCount > kCamChartCurves) {
    // No controls, no timers: resizes and events find nothing to do.
    inert_ = true;
    CoreMessageBox(L"Errore numero diagram, max: " + std::to_wstring(kCamChartCurves) + L"!", LangText(TXT_WARNING),
                   kMbOk | kMbIconWarning);
    return;
  }
  curveCount_ = curveCount;
  curveColor = {0x008000, 0xFF0000, 0x000080, 0x0000FF, 0x800000, 0x800080, 0xFF00FF, 0x00FF00, 0x000000, 0x00FFFF};
  curveVisible.fill(0);
  curveVisible[0] = curveVisible[1] = 1;
  title = Tx(kTxtCam);
  // The full view takes maxVisible + 1 samples at most: a capacity of 1000 gives 998 here and 999
  // samples on screen.
  scale.maxVisible = static_cast<int32_t>(store_.Capacity()) - 2;

  TComponent* owner = host ? host->GetOwner() : nullptr;
  overview_ = new TImage(owner);
  overview_->Parent = host;
  overview_->Align = alBottom;
  overview_->Height = 44;
  bottom_ = new TPanel(owner);
  bottom_->Parent = host;
  bottom_->Height = 36;
  bottom_->Align = alBottom;
  bottom_->Top = overview_->Top + overview_->Height;
  bottom_->BevelInner = bvLowered;
  bottom_->BevelOuter = bvSpace;
  bottom_->BorderWidth = 5;
  bottom_->BevelWidth = 1;
  bottom_->TabStop = false;
  scrollBar_ = new TScrollBar(owner);
  scrollBar_->Parent = bottom_;
  scrollBar_->Align = alClient;
  // The bar runs from 0 to 10000 whatever the cam's length; UpdateScrollBar and ScrollTo convert
  // between bar positions and x values by proportion.
  scrollBar_->SetParams(0, 0, 10000);
  scrollBar_->TabStop = false;
  scrollBar_->OnScroll = [this](TObject* s, TScrollCode code, int& pos) { OnScrollBarScroll(s, code, pos); };
  chartImage_ = new TImage(owner);
  chartImage_->Parent = host;
  chartImage_->Align = alClient;
  chartImage_->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    OnChartMouseDown(s, b, sh, x, y);
  };
  chartImage_->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { OnChartMouseMove(s, sh, x, y); };
  chartImage_->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    OnChartMouseUp(s, b, sh, x, y);
  };
  // Both timers start switched off. The mouse and scroll handlers record a position or start a
  // timer, and the tick does the costly redraw.
  dragTimer_ = std::make_unique<TTimer>(nullptr, 5, false, [this](TObject* s) { OnDragTimer(s); });
  scrollTimer_ = std::make_unique<TTimer>(nullptr, 5, false, [this](TObject* s) { OnScrollTimer(s); });
  chartImage_->Canvas->Font->Name = L"Arial";
  chartImage_->Canvas->Font->Size = 8;

  // Next, Child and dragged_ are raw pointers into these two vectors, so neither may be resized
  // after this point.
  regions_.resize(kFirstPoint + CamSampleStore::kMaxMarkers);
  markers_.resize(CamSampleStore::kMaxMarkers);
  CamHitRegion& area = regions_[kArea];
  area.Next = &regions_[kPointGroup];
  area.OnDown = &CMxGraph::AreaDown;
  area.OnUp = &CMxGraph::AreaUp;
  area.OnMove = &CMxGraph::AreaMove;
  cursorOrder_ = ChainCursorHandles<CMxGraph>(area, {&regions_[1], &regions_[2], &regions_[3], &regions_[4]},
                                              {&cursors_[0], &cursors_[1], &cursors_[2], &cursors_[3]}, kHandle,
                                              &CMxGraph::XCursorMove, &CMxGraph::YCursorMove);
  // The size and handlers of a marker region are fixed here; DrawCurves later fills in the
  // position and links as many regions as there are markers on screen.
  for (uint32_t i = 0; i < CamSampleStore::kMaxMarkers; ++i) {
    CamHitRegion& z = regions_[kFirstPoint + i];
    z.Width = z.Height = 2 * kMarkerHalf;
    z.OnDown = &CMxGraph::PointDown;
    z.OnUp = &CMxGraph::PointUp;
    z.OnMove = &CMxGraph::PointMove;
  }
  // Reserved once so that building a polyline does not allocate again and again while drawing.
  points_.reserve(std::max<std::size_t>(store_.Capacity() + 10, 10010));
  labelWidths_.Forget();
  backing_ = std::make_unique<TBitmap>();
  backing_->SetSize(chartImage_->Width, chartImage_->Height);
  // A value beyond the bar's range, so that the first tick of the scroll timer counts as a
  // movement.
  lastScroll_ = scrollBar_->Max + 1;
  Clear();
  // The lambda holds this object's address, which is why the destructor takes the handler off the
  // host again.
  if (host_) host_->OnResize = [this](TObject*) { HandleResize(); };
}

CMxGraph::~CMxGraph() {
  // An inert chart returned from its constructor before creating a control or a timer, so there is
  // nothing to take down.
  if (inert_) return;
  dragTimer_->Enabled = false;
  scrollTimer_->Enabled = false;
  if (host_) host_->OnResize = nullptr;
  delete chartImage_;
  // The scroll bar is a child of bottom_ and goes before it.
  delete scrollBar_;
  delete bottom_;
  delete overview_;
}

// ---------------------------------------------------------------- store and view

void CMxGraph::Clear() {
  // Empties the store and returns to the full view without redrawing. The plot size of 0 makes
  // PanStep, DragPointStep and the cursor moves return early until the next drawing has laid out
  // the plot.
  store_.Clear();
  viewFirst_ = viewLast_ = 0;
  band_ = chartmouse::Band();
  if (!inert_) {
    regions_[kArea].Width = chartImage_->Width;
    regions_[kArea].Height = chartImage_->Height;
  }
  scale.fracEnd = scale.fracStart = 0;
  scale.visibleStart = 0;
  scale.plotWidth = scale.plotHeight = scale.plotLeft = scale.plotBottom = 0;
  scale.background = 0xDDDDDD;
  scale.fullView = 1;
  scale.tickLength = 5;
}

// Does not redraw, so a whole cam can be appended key by key and then shown with one ShowAll or
// Redraw.
bool CMxGraph::AppendKey(int32_t value, int32_t keyNo, bool last) { return store_.AppendKey(value, keyNo, last); }

// Takes the windows now on screen as the zoom. Followed by ComputeVisibleRange, which leaves the
// full view, this keeps the axes still when a key's value changes; otherwise the automatic ranges
// would rescale the chart.
void CMxGraph::KeepZoomOfCurrentView() {
  for (CamCurveScale& c : scale.curve) {
    c.zoomMax = c.max;
    c.zoomMin = c.min;
  }
  scale.zoomXEnd = scale.xMax;
  scale.zoomXStart = scale.xMin;
}

// Selects the key, moves it and redraws under unchanged axes. With fewer than two samples
// ComputeVisibleRange changes nothing, so a chart in full view then still rescales.
void CMxGraph::EditKey(int32_t value, uint32_t keyNo) {
  selectedKey = keyNo;
  keySelected = 1;
  store_.MoveKey(value, keyNo);
  KeepZoomOfCurrentView();
  ComputeVisibleRange(scale);
  Redraw();
}

void CMxGraph::SelectKey(uint32_t keyNo) {
  selectedKey = keyNo;
  keySelected = 1;
  Redraw();
}

void CMxGraph::ShowAll() {
  scale.fullView = 1;
  Redraw();
}

// A curve number out of range is ignored. A hidden curve still counts in the automatic value
// range, and hiding curve 0 leaves its key markers in place.
void CMxGraph::SetCurveVisible(bool visible, int curve) {
  if (curve < 0 || curve >= curveCount_) return;
  curveVisible[curve] = visible ? 1 : 0;
  Redraw();
}

// The drawing surface is the redirected canvas if there is one, otherwise the chart image. The two
// size methods below follow the same choice and must stay in step with it.
TCanvas* CMxGraph::ScreenCanvas() const { return screen_ ? screen_ : chartImage_->Canvas; }
int CMxGraph::ScreenWidth() const { return screen_ ? screenW_ : chartImage_->Picture->GetWidth(); }
int CMxGraph::ScreenHeight() const { return screen_ ? screenH_ : chartImage_->Picture->GetHeight(); }

// Sends screen drawing to another canvas, or back to the chart image when canvas is null. The
// fields are set first because ScreenWidth and ScreenHeight read them when backing_ is sized.
// Nothing is redrawn here, so backing_ holds no chart until the next Redraw.
void CMxGraph::RedirectScreen(TCanvas* canvas, int width, int height) {
  if (inert_) return;
  screen_ = canvas;
  screenW_ = width;
  screenH_ = height;
  backing_->SetSize(ScreenWidth(), ScreenHeight());
}

// The picture's hit region takes the surface's present size along with the drawing, so a changed
// size needs no extra step before the next press.
void CMxGraph::Redraw() {
  if (inert_) return;
  CamRegion r;
  r.canvas = ScreenCanvas();
  r.width = regions_[kArea].Width = ScreenWidth();
  r.height = regions_[kArea].Height = ScreenHeight();
  ++redraws_;
  DrawCamChart(r, scale);
  chartImage_->Invalidate();
}

void CMxGraph::ComputeVisibleRange(CamGraphScale& s) {
  const uint32_t n = store_.SampleCount();
  if (n < 2) return;
  const double step = CamSampleStore::kStep;
  if (s.zoomXStart <= 0) {
    s.zoomXStart = 0;
    s.visibleStart = 0;
    s.fracStart = 0;
  } else {
    s.visibleStart = static_cast<int32_t>(std::min<double>(std::trunc(s.zoomXStart / step), n - 1));
    s.fracStart = s.zoomXStart - s.visibleStart * step;
  }
  // An end at or past the last sample is pulled back to it, and the caller's zoom value is changed
  // accordingly.
  const double last = (n - 1) * step;
  int32_t end;
  if (s.zoomXEnd >= last) {
    s.zoomXEnd = last;
    s.fracEnd = 0;
    end = static_cast<int32_t>(n - 1);
  } else {
    end = static_cast<int32_t>(std::clamp<double>(std::trunc(s.zoomXEnd / step) + 1, 0, n - 1));
    s.fracEnd = end * step - s.zoomXEnd;
  }
  s.visibleCount = std::max(0, end - s.visibleStart);
  s.fullView = 0;
}

// ---------------------------------------------------------------- drawing

int CMxGraph::ScaleLength(int n) const {
  const int screen = chartImage_ ? chartImage_->Canvas->Font->PixelsPerInch : 96;
  const int target = r_.canvas ? r_.canvas->Font->PixelsPerInch : screen;
  return screen > 0 ? n * target / screen : n;
}

void CMxGraph::Font(TCanvas* c, int size, bool bold, TColor colour) const {
  c->Font->Name = L"Arial";
  c->Font->Size = size;
  c->Font->Style = bold ? TFontStyles{fsBold} : TFontStyles{};
  c->Font->Color = colour;
}

// Labels hold digits, sign, point and exponent: their width is the sum of
// the character widths, measured once per drawing.
int CMxGraph::Measure(TCanvas* c, const UnicodeString& s) {
  return labelWidths_.Of(s, [c](const UnicodeString& t) { return c->TextWidth(t); });
}

// Pixels count downwards, so the reference curve's minimum falls on plotBottom and its maximum
// plotHeight pixels above. The range must not be empty, and the scale must have been laid out.
int CMxGraph::YPixel(const CamGraphScale& s, double v) const {
  const CamCurveScale& c = s.curve[s.refCurve];
  return r_.top + s.plotBottom - Round(s.plotHeight * (v - c.min) / (c.max - c.min));
}

int CMxGraph::XPixel(const CamGraphScale& s, double v) const {
  return r_.left + s.plotLeft + Round(s.plotWidth * (v - s.xMin) / (s.xMax - s.xMin));
}

// Lays out and draws the chart for one canvas. The order is fixed by what depends on what: text
// heights give plotHeight, the sample window gives the ranges, the Y labels give plotLeft, and the
// remaining width gives the X ticks.
void CMxGraph::DrawCamChart(const CamRegion& region, CamGraphScale& s) {
  if (inert_ || !region.canvas) return;
  r_ = region;
  TCanvas* c = r_.canvas;
  labelWidths_.Forget();
  // Stays false when the region is too small for a plot, which keeps DrawCursors from placing
  // cursors by a layout that was not made.
  drawn_ = false;
  yTickCount_ = xTickCount_ = markerCount_ = 0;
  s.tickLength = static_cast<uint16_t>(ScaleLength(5));
  c->Brush->Style = bsSolid;
  c->Brush->Color = s.background;
  c->FillRect(TRect(r_.left, r_.top, r_.left + r_.width, r_.top + r_.height));

  Font(c, 10, true, clBlue);
  xTitleHeight_ = static_cast<uint16_t>(c->TextHeight(xTitle));
  bottomBand_ = static_cast<uint16_t>(ScaleLength(2) + xTitleHeight_ + ScaleLength(5));
  Font(c, 9, true, clBlue);
  const int h = c->TextHeight(L"0");
  topBand_ = static_cast<uint16_t>(3 * h);
  // With a height of 400, a text height of 14, a title height of 16 and unscaled lengths, topBand_
  // is 42 and bottomBand_ 23, leaving 400 - 4 - 42 - 5 - 14 - 23 = 312 pixels of plot.
  s.plotHeight = r_.height - ScaleLength(4) - topBand_ - s.tickLength - h - bottomBand_;
  // Drawing on a canvas other than the screen's leaves backing_, the cursors and the overview
  // strip untouched.
  const bool screen = chartImage_ && c == ScreenCanvas();
  if (s.plotHeight > 0 && 2 * ScaleLength(35) < r_.width) {
    s.plotBottom = topBand_ + s.plotHeight;
    const uint32_t n = store_.SampleCount();
    if (s.fullView) {
      viewFirst_ = 0;
      // In the full view viewLast_ is one past the last sample shown. Both indexes must be set
      // before the two range computations, which read them.
      viewLast_ = std::min<uint32_t>(n, static_cast<uint32_t>(std::max(0, s.maxVisible)) + 1);
      ComputeYRanges(s);
      ComputeXRange(s);
    } else {
      for (CamCurveScale& cs : s.curve) {
        cs.max = cs.zoomMax;
        cs.min = cs.zoomMin;
      }
      // In a zoomed view viewLast_ is the index of the sample at or beyond the right edge, not one
      // past it, so its own x less fracEnd is the window's end.
      viewFirst_ = std::min<uint32_t>(static_cast<uint32_t>(std::max(0, s.visibleStart)), n);
      viewLast_ = std::min<uint32_t>(viewFirst_ + static_cast<uint32_t>(std::max(0, s.visibleCount)), n);
      s.xMin = store_.SampleX(viewFirst_, 0) + s.fracStart;
      s.xMax = store_.SampleX(viewLast_, 0) - s.fracEnd;
      // An empty window, or one that is not a number, falls back to the range of the samples so
      // that the divisions by the span stay valid.
      if (!(s.xMax > s.xMin)) ComputeXRange(s);
    }
    // Must come before the reference curve is used as an index below.
    if (s.refCurve >= kCamChartCurves) s.refCurve = 0;
    const CamCurveScale& ref = s.curve[s.refCurve];
    Font(c, 8, false, clBlack);
    const int h8 = c->TextHeight(L"0");
    const chartscale::MeasureFn measure = [this, c](const UnicodeString& t) { return Measure(c, t); };
    yAxis_ = chartscale::ValueAxisTicks(ref.min, ref.max, s.plotHeight, h8, measure);
    // The plot starts to the right of the widest Y label, so the Y ticks have to be known first.
    // With labels 30 wide and a tick length of 5, plotLeft is 5 + 30 + 3 + 2 = 40, and a width of
    // 600 leaves 600 - (5 + 40 + 6 + 2) = 547 for the plot.
    s.plotLeft = ScaleLength(5) + yAxis_.LabelWidth + ScaleLength(3) + s.tickLength / 2;
    s.plotWidth = r_.width - (ScaleLength(5) + s.plotLeft + ScaleLength(6) + s.tickLength / 2);
    if (s.plotWidth > 0) {
      xAxis_ = chartscale::TimeAxisTicks(s.xMin, s.xMax, s.plotWidth, ScaleLength(14), measure);
      DrawGrid(s);
      DrawCurves(s);
      DrawYLabels(s);
      DrawTitlesAndXLabels(s);
      c->Brush->Style = bsSolid;
      c->Brush->Color = clBlack;
      // A rectangle's right and bottom are exclusive, so the added 1 puts the frame on the plot's
      // last column and row. It is drawn after the curves and grid to stay on top of them.
      c->FrameRect(TRect(r_.left + s.plotLeft, r_.top + s.plotBottom - s.plotHeight,
                         r_.left + s.plotLeft + s.plotWidth + 1, r_.top + s.plotBottom + 1));
      c->Brush->Color = s.background;
      drawn_ = true;
    }
  }
  if (screen) {
    // The copy must be taken before the band and cursors are drawn; otherwise Restore would bring
    // old ones back instead of erasing them.
    SaveBacking();
    if (band_.Active) DrawBand();
    DrawCursors(nullptr);
    DrawOverview();
  }
}

// An empty store gives 0 to 1, and a single x value is widened by 1 on both sides, so the span is
// never 0 here.
void CMxGraph::ComputeXRange(CamGraphScale& s) {
  if (store_.SampleCount() == 0) {
    s.xMin = 0;
    s.xMax = 1;
    return;
  }
  s.xMin = store_.SampleX(viewFirst_, 0);
  s.xMax = viewLast_ > viewFirst_ ? store_.SampleX(viewLast_ - 1, 0) : s.xMin;
  if (s.xMax == s.xMin) {
    s.xMax += 1;
    s.xMin -= 1;
  }
}

// Sets the value window of each curve for the full view. A fixed range is taken as it is, a curve
// without samples gets -1 to 1, and the others get the extremes of the visible samples plus a
// margin.
void CMxGraph::ComputeYRanges(CamGraphScale& s) {
  const bool any = viewLast_ > viewFirst_;
  const int stored = std::min<int>(curveCount_, CamSampleStore::kStoredCurves);
  for (int k = 0; k < kCamChartCurves; ++k) {
    CamCurveScale& cs = s.curve[k];
    if (cs.fixed) {
      cs.max = cs.fixedMax;
      cs.min = cs.fixedMin;
      if (cs.max == cs.min) {
        cs.max += 1;
        cs.min -= 1;
      }
      continue;
    }
    if (!any || k >= stored) {
      cs.max = 1;
      cs.min = -1;
      continue;
    }
    cs.max = cs.min = store_.At(viewFirst_).value[k];
    for (uint32_t i = viewFirst_; i < viewLast_; ++i) {
      const double v = store_.At(i).value[k];
      cs.max = std::max(cs.max, v);
      cs.min = std::min(cs.min, v);
    }
  }
  if (!any) return;
  // The linear and the cubic curve share one scale.
  if (stored == 2 && !s.curve[0].fixed && !s.curve[1].fixed) {
    // The shared range is formed before the margin is added, so both curves get the same one.
    // Values of 0 to 100 and -20 to 90 give -20 to 100, then a margin of 6 on both sides: -26 to
    // 106.
    const double top = std::max(s.curve[0].max, s.curve[1].max);
    const double bottom = std::min(s.curve[0].min, s.curve[1].min);
    s.curve[0].max = s.curve[1].max = top;
    s.curve[0].min = s.curve[1].min = bottom;
  }
  for (int k = 0; k < stored; ++k) {
    CamCurveScale& cs = s.curve[k];
    if (cs.fixed) continue;
    // A flat curve has no span to take 5 % of, so it gets 10 units on both sides and runs through
    // the middle.
    if (cs.max == cs.min) {
      cs.max += 10;
      cs.min -= 10;
    } else {
      const double widen = 0.05 * (cs.max - cs.min);
      cs.max += widen;
      cs.min -= widen;
    }
  }
}

chartscale::AxisPlace CMxGraph::YPlace(const CamGraphScale& s) const {
  const CamCurveScale& ref = s.curve[s.refCurve];
  // The cam chart rounds the distance of a label and of a minor tick below
  // the first label; the other minor ticks are truncated.
  return {double(r_.top + s.plotBottom), s.plotHeight, ref.min, ref.max, true, true, true, false};
}

chartscale::AxisPlace CMxGraph::XPlace(const CamGraphScale& s) const {
  // Minor position ticks are truncated.
  return {double(r_.left + s.plotLeft), s.plotWidth, s.xMin, s.xMax, false, true, false, false};
}

// Besides drawing the dotted lines, this fills yTicks_ and xTicks_. The label methods and the
// cursor readouts read those tables, so it has to run before them.
void CMxGraph::DrawGrid(CamGraphScale& s) {
  TCanvas* c = r_.canvas;
  c->Pen->Color = kGrey;
  c->Pen->Style = psDot;
  c->Pen->Width = 1;
  c->Brush->Style = bsClear;
  yTickCount_ = chartscale::GridMarks(yAxis_, YPlace(s), yTicks_.data(), int(yTicks_.size()));
  xTickCount_ = chartscale::GridMarks(xAxis_, XPlace(s), xTicks_.data(), int(xTicks_.size()));
  for (int i = 0; i < yTickCount_; ++i) {
    c->MoveTo(r_.left + s.plotLeft, yTicks_[i].Pixel);
    c->LineTo(r_.left + s.plotLeft + s.plotWidth, yTicks_[i].Pixel);
  }
  for (int i = 0; i < xTickCount_; ++i) {
    c->MoveTo(xTicks_[i].Pixel, r_.top + s.plotBottom);
    c->LineTo(xTicks_[i].Pixel, r_.top + s.plotBottom - s.plotHeight);
  }
  c->Pen->Style = psSolid;
}

// Builds one polyline per stored curve and, while going through curve 0, the table of key markers
// with their hit regions.
void CMxGraph::DrawCurves(CamGraphScale& s) {
  TCanvas* c = r_.canvas;
  const TRect previous = c->GetClipRect();
  // Samples just outside the window are part of the line, so the clip cuts it at the plot's edges.
  // The old clip has to be put back at the end or the labels outside the plot would be cut off.
  c->SetClipRect(TRect(r_.left + s.plotLeft, r_.top + s.plotBottom - s.plotHeight, r_.left + s.plotLeft + s.plotWidth,
                       r_.top + s.plotBottom));
  const uint32_t n = store_.SampleCount();
  const double xSpan = s.xMax - s.xMin;
  const int stored = std::min<int>(curveCount_, CamSampleStore::kStoredCurves);
  const double step = CamSampleStore::kStep;
  // Scale and origin are worked out once per curve; a point then costs one multiplication and one
  // addition per axis instead of a division.
  const double xScale = s.plotWidth / xSpan;
  const double xOrigin = r_.left + s.plotLeft - s.xMin * xScale;
  for (int k = 0; k < stored; ++k) {
    const CamCurveScale& cs = s.curve[k];
    const double yScale = s.plotHeight / (cs.max - cs.min);
    const double yOrigin = r_.top + s.plotBottom + cs.min * yScale;
    points_.clear();
    // Runs towards the end of the store and not to viewLast_, leaving the stop to the test below.
    // If kStep were 0.5 with xMax 3.2, sample 7 is taken because sample 6 at 3.0 is still inside,
    // and sample 8 ends the loop.
    for (uint32_t i = viewFirst_; i < n; ++i) {
      // The first sample beyond the window is still taken: the line reaches
      // the plot's edge.
      if (i > viewFirst_ && !((i - 1) * step < s.xMax)) break;
      const CamSample& smp = store_.At(i);
      const TPoint p(ClampCoord(xOrigin + i * step * xScale), ClampCoord(yOrigin - smp.value[k] * yScale));
      // Neighbouring samples that fall on the same pixel are stored once, which shortens the
      // polyline when many samples share a column.
      if (points_.empty() || !(points_.back() == p)) points_.push_back(p);
      // Markers are collected even when curve 0 is hidden, up to the number of slots; further keys
      // get none in this drawing.
      if (k == 0 && smp.isKey && markerCount_ < static_cast<int>(markers_.size())) {
        markers_[markerCount_] = {p.x, p.y, smp.keyValue, smp.keyNo, i};
        CamHitRegion& z = regions_[kFirstPoint + markerCount_];
        z.Left = p.x - kMarkerHalf;
        z.Top = p.y - kMarkerHalf;
        // The newest region ends the list before the previous one is linked to it. Links left from
        // an earlier drawing with more markers are thereby cut off.
        z.Next = nullptr;
        if (markerCount_ > 0) regions_[kFirstPoint + markerCount_ - 1].Next = &z;
        ++markerCount_;
      }
    }
    if (curveVisible[k] && !points_.empty()) {
      c->Pen->Color = curveColor[k];
      c->Pen->Width = 1;
      c->Pen->Style = psSolid;
      c->Polyline(points_);
    }
  }
  // Without a marker on screen the group is emptied, so regions from the previous drawing can no
  // longer be hit.
  regions_[kPointGroup].Child = markerCount_ > 0 ? &regions_[kFirstPoint] : nullptr;
  if (showMarkers) {
    c->Brush->Style = bsClear;
    for (int i = 0; i < markerCount_; ++i) {
      const CamPointMarker& m = markers_[i];
      // The selection is highlighted only while keys can be dragged, and it takes precedence over
      // the colour of the key range.
      const bool selected = keySelected && pointsDraggable && static_cast<uint32_t>(m.keyNo) == selectedKey;
      const bool inRange =
          rangeOn && static_cast<uint32_t>(m.keyNo) >= rangeFirst && static_cast<uint32_t>(m.keyNo) <= rangeLast;
      c->Pen->Width = selected ? 2 : 1;
      c->Pen->Color = selected ? selectedColor : inRange ? rangeColor : clBlack;
      c->Ellipse(m.x - kMarkerHalf, m.y - kMarkerHalf, m.x + kMarkerHalf, m.y + kMarkerHalf);
    }
    c->Pen->Width = 1;
  }
  c->Brush->Style = bsSolid;
  c->SetClipRect(previous);
}

void CMxGraph::DrawYLabels(CamGraphScale& s) {
  TCanvas* c = r_.canvas;
  Font(c, 9, true, clBlue);
  const int h = c->TextHeight(L"0");
  c->Brush->Style = bsSolid;
  c->Brush->Color = s.background;
  const int tw = c->TextWidth(yTitle);
  DrawTextInRect(c, TRect(r_.left + h / 2, r_.top + h, r_.left + h / 2 + tw, r_.top + 2 * h), TEXT_ALIGN_LEFT, yTitle);
  // Without a label format the title above is all that is drawn.
  if (yAxis_.Format.empty()) return;
  Font(c, 8, false, clBlack);
  const int h8 = c->TextHeight(L"0");
  c->Brush->Style = bsClear;
  const int half = s.tickLength / 2;
  const int axisX = r_.left + s.plotLeft;
  // Minor marks lie outside the plot and major ones cross its edge: with a tick length of 5 they
  // run from 2 pixels left of the axis to the axis, and from 3 left to 4 right.
  chartscale::AxisMarkStyle style;
  style.MinorFrom = axisX - half;
  style.MinorTo = axisX;
  style.MajorFrom = axisX - half - 1;
  style.MajorTo = axisX + s.tickLength - 1;
  style.LabelFrom = r_.left + ScaleLength(5);
  style.LabelTo = axisX - ScaleLength(3) - half;
  style.TextHeight = h8;
  style.MinorColour = kGrey;
  chartscale::DrawAxisMarks(c, yAxis_, YPlace(s), yTicks_.data(), yTickCount_, style);
  c->Pen->Color = clBlack;
  c->Brush->Style = bsSolid;
}

void CMxGraph::DrawTitlesAndXLabels(CamGraphScale& s) {
  TCanvas* c = r_.canvas;
  c->Brush->Style = bsClear;
  Font(c, 12, true, clNavy);
  DrawTextInRect(c, TRect(r_.left, r_.top, r_.left + r_.width, r_.top + topBand_), TEXT_ALIGN_CENTER, title);
  Font(c, 10, true, clBlue);
  const int xTop = r_.top + r_.height - bottomBand_ + 2;
  DrawTextInRect(c, TRect(r_.left, xTop, r_.left + r_.width, xTop + xTitleHeight_), TEXT_ALIGN_CENTER, xTitle);
  Font(c, 8, false, clBlack);
  const int h8 = c->TextHeight(L"0");
  const int half = s.tickLength / 2;
  const int axisY = r_.top + s.plotBottom;
  // Same scheme as on the Y axis, turned downwards: with a tick length of 5 minor marks start 2
  // pixels below the axis, and major ones run from 3 below to 5 above.
  chartscale::AxisMarkStyle style;
  style.ValueAxis = false;
  style.MinorFrom = axisY + half;
  style.MinorTo = axisY;
  style.MajorFrom = axisY + half + 1;
  style.MajorTo = axisY - s.tickLength;
  style.LabelFrom = r_.top + s.plotBottom + s.tickLength + 4;
  style.TextHeight = h8;
  style.MinorColour = kGrey;
  chartscale::DrawAxisMarks(c, xAxis_, XPlace(s), xTicks_.data(), xTickCount_, style);
  c->Pen->Color = clBlack;
  c->Brush->Style = bsSolid;
}

// Draws the strip with the whole cam as a blue bar and the visible part as a button on it, then
// brings the scroll bar in line. It reads the member scale, so that has to hold the window just
// drawn.
void CMxGraph::DrawOverview() {
  TCanvas* c = overview_->Canvas;
  const int w = overview_->Picture->GetWidth();
  c->Brush->Style = bsSolid;
  c->Brush->Color = kOverviewBack;
  c->FillRect(TRect(0, 0, w, overview_->Picture->GetHeight()));
  DrawButtonFace(c, TRect(10, 10, w - 10, 22), clWhite, 1, false, false, TEXT_ALIGN_LEFT, L"");
  const uint32_t n = store_.SampleCount();
  const int t = std::max(2, w - 24);
  if (n > 1) {
    c->Brush->Color = clBlue;
    c->FillRect(TRect(12, 12, 12 + t, 20));
    const double total = (n - 1) * CamSampleStore::kStep;
    // With a strip 424 wide t is 400; for a cam 8 long showing 2 to 4, both a and b are 100 and
    // the button covers 112 to 212.
    const int a = Round(t * scale.xMin / total);
    const int b = Round(t * (scale.xMax - scale.xMin) / total);
    DrawButtonFace(c, TRect(12 + a, 12, 12 + a + b, 19), clGreen, 2, true, true, TEXT_ALIGN_LEFT, L"");
  }
  const int right = 12 + t + 1;
  c->Pen->Color = clBlack;
  c->Pen->Width = 1;
  c->MoveTo(10, 22);
  c->LineTo(10, 38);
  c->MoveTo(right, 22);
  c->LineTo(right, 38);
  if (right - 10 > 14) {
    c->Brush->Color = clBlack;
    c->Polygon({{11, 30}, {16, 27}, {16, 33}});
    c->Polygon({{right - 1, 30}, {right - 6, 27}, {right - 6, 33}});
    Font(c, 8, false, clBlack);
    const UnicodeString first = chartscale::FormatPicture(L"0.000", 0);
    const UnicodeString last = chartscale::FormatPicture(L"0.000", n > 1 ? (n - 1) * CamSampleStore::kStep : 0);
    const int fw = c->TextWidth(first), lw = c->TextWidth(last);
    // The two end values are left out when they would run into each other.
    if (fw + lw + 22 <= right - 10 - 12) {
      c->Brush->Color = kOverviewBack;
      const int th = c->TextHeight(first);
      DrawTextInRect(c, TRect(18, 30 - th / 2, 18 + fw + 2, 30 + th / 2 + 1), TEXT_ALIGN_LEFT, first);
      DrawTextInRect(c, TRect(right - 8 - lw - 2, 30 - th / 2, right - 8, 30 + th / 2 + 1), TEXT_ALIGN_RIGHT, last);
    }
  }
  c->Brush->Color = kOverviewBack;
  overview_->Invalidate();
  UpdateScrollBar();
}

void CMxGraph::SaveBacking() {
  if (!screen_) {
    // A plain copy of the picture: cheaper than a raster operation.
    backing_->Assign(*chartImage_->Picture->GetBitmap());
    return;
  }
  const TRect all(0, 0, ScreenWidth(), ScreenHeight());
  backing_->Canvas()->CopyRect(all, screen_, all);
}

// Source and target use the same rectangle, which requires backing_ to have the size of the screen
// surface.
void CMxGraph::Restore(const TRect& r) { ScreenCanvas()->CopyRect(r, backing_->Canvas(), r); }

void CMxGraph::HandleResize() {
  if (inert_ || !host_) return;
  // The 80 pixels are the overview strip's 44 and the scroll panel's 36; a lower host gives height
  // 0. The bitmaps must have their new size before Redraw, which reads the chart's size from its
  // picture.
  chartImage_->Picture->GetBitmap()->SetSize(host_->ClientWidth, std::max(0, host_->ClientHeight - 80));
  overview_->Picture->GetBitmap()->SetSize(host_->ClientWidth, 44);
  backing_->SetSize(chartImage_->Picture->GetWidth(), chartImage_->Picture->GetHeight());
  scrollBar_->Enabled = false;
  regions_[kArea].Width = chartImage_->Picture->GetWidth();
  regions_[kArea].Height = chartImage_->Picture->GetHeight();
  Redraw();
  scrollBar_->Invalidate();
}

void CMxGraph::UpdateScrollBar() {
  // While the user scrolls, the bar leads and the chart follows. Setting the position here would
  // pull it from under the pointer.
  if (scrollTimer_->Enabled) return;
  const uint32_t n = store_.SampleCount();
  const double total = n ? (n - 1) * CamSampleStore::kStep : 0;
  const double view = scale.xMax - scale.xMin;
  if (total <= view) {
    scrollBar_->Enabled = false;
    return;
  }
  const int max = scrollBar_->Max;
  // For a cam 8 long with 3 to 5 visible and a maximum of 10000, the page is 2500 and the position
  // 3750. A view ending exactly at the cam's end gets 10000 - 2500 = 7500, free of rounding.
  const int page = std::max(1, static_cast<int>(static_cast<uint16_t>(static_cast<int>(view * max / total))));
  scrollBar_->PageSize = page;
  scrollBar_->Enabled = true;
  int pos = 0;
  if (scale.xMax == total)
    pos = max - page;
  else if (scale.xMin != 0)
    pos = static_cast<int>(scale.xMin * max / total);
  scrollBar_->Position = pos;
  scrollBar_->PageSize = page;
}

// ---------------------------------------------------------------- mouse

CamHitRegion* CMxGraph::FindRegion(int x, int y) {
  // Goes through the groups in order, and the first child that contains the point wins. The
  // picture's own region is the fallback, so handles and markers take a press ahead of the plot
  // behind them. A point outside the picture gives null.
  for (CamHitRegion* g = &regions_[kArea]; g; g = g->Next)
    for (CamHitRegion* z = g->Child; z; z = z->Next)
      if (z->Contains(x, y)) return z;
  return regions_[kArea].Contains(x, y) ? &regions_[kArea] : nullptr;
}

void CMxGraph::OnChartMouseDown(TObject*, TMouseButton button, TShiftState shift, int x, int y) {
  // Only the press looks up a region. Moves and the release go to captured_ without a new lookup,
  // so a drag stays with the region where it began.
  if (!inert_) captured_.Press(this, FindRegion(x, y), button, shift, x, y);
}

void CMxGraph::OnChartMouseMove(TObject*, TShiftState shift, int x, int y) {
  if (!inert_) captured_.Moved(this, mbLeft, shift, x, y);
}

void CMxGraph::OnChartMouseUp(TObject*, TMouseButton button, TShiftState shift, int x, int y) {
  if (!inert_) captured_.Release(this, button, shift, x, y);
}

void CMxGraph::AreaDown(CamHitRegion*, TMouseButton button, TShiftState, int x, int y) {
  // The callback starts a pan. Both points begin at the press, so the first tick sees no movement.
  chartmouse::PressPlot(band_, button, x, y, ViewCount() > 0, [&] {
    dragMode_ = 1;
    current_ = last_ = TPoint(x, y);
    dragTimer_->Enabled = true;
  });
}

void CMxGraph::AreaMove(CamHitRegion*, TMouseButton, TShiftState shift, int x, int y) {
  // A pan is not carried out here: current_ is kept up to date, and PanStep picks it up at the
  // next tick.
  chartmouse::MovePlot(band_, shift, x, y, INT_MAX, current_, kMouse, [this] { DrawBand(); });
}

void CMxGraph::AreaUp(CamHitRegion*, TMouseButton, TShiftState, int, int) {
  // The band is applied before the drag state is cleared; without a band the release just ends the
  // pan.
  if (band_.Active) ApplyBandZoom();
  StopDrag();
}

void CMxGraph::RestoreBandEdges(const TRect& r) {
  // Copies back the strips along the band's edges, not its whole inside, which keeps following the
  // mouse cheap.
  for (const TRect& strip : chartmouse::BandStrips(r, kMouse)) Restore(strip);
}

void CMxGraph::DrawBand() {
  // The old outline is erased first. The copied strips hold no cursors, so the cursors are drawn
  // again afterwards.
  RestoreBandEdges(band_.Prev);
  TCanvas* c = ScreenCanvas();
  c->Brush->Color = clWhite;
  const TRect& b = band_.Rect;
  c->FrameRect(TRect(b.Left, b.Top, b.Right + 1, b.Bottom + 1));
  c->Brush->Color = scale.background;
  DrawCursors(nullptr);
  chartImage_->Invalidate();
}

void CMxGraph::ApplyBandZoom() {
  RestoreBandEdges(band_.Rect);
  // Must be off before Redraw, since DrawCamChart draws an active band again.
  band_.Active = false;
  chartImage_->Invalidate();
  using chartmouse::Window;
  CamGraphScale& s = scale;
  // Each curve's own value window is handed in and its zoom window taken back, so one band zooms
  // curves with different scales alike. The results go into the zoom fields and leave the present
  // window untouched until the redraw.
  const chartmouse::BandEnd end = chartmouse::ReleaseBand(
      band_, PlotBox(), {s.xMin, s.xMax}, static_cast<int>(s.curve.size()),
      [&s](int k) { return Window{s.curve[k].min, s.curve[k].max}; },
      [&s](Window x) { s.zoomXStart = x.Min, s.zoomXEnd = x.Max; },
      [&s](int k, Window v) { s.curve[k].zoomMin = v.Min, s.curve[k].zoomMax = v.Max; });
  if (end == chartmouse::BandEnd::Nothing) return;
  if (end == chartmouse::BandEnd::ShowAll) s.fullView = 1;
  if (end == chartmouse::BandEnd::Zoom) ComputeVisibleRange(s);
  Redraw();
}

// Moves both axes by the pointer's way since the previous step. last_ is advanced after the
// redraw, so the next step starts from the window just drawn and counts no movement twice.
void CMxGraph::PanStep() {
  if (current_ == last_) return;
  CamGraphScale& s = scale;
  if (s.plotWidth <= 0 || s.plotHeight <= 0) return;
  for (CamCurveScale& cs : s.curve) {
    const double shift = chartmouse::Shift(current_.y - last_.y, cs.max - cs.min, s.plotHeight);
    cs.zoomMin = cs.min + shift;
    cs.zoomMax = cs.max + shift;
  }
  // The cam runs from its first key at x 0 to its last stored sample.
  const uint32_t n = store_.SampleCount();
  const chartmouse::Window w = chartmouse::Pan(s.xMin, s.xMax, current_.x - last_.x, s.plotWidth, 0,
                                               n ? (n - 1) * CamSampleStore::kStep : 0);
  s.zoomXStart = w.Min;
  s.zoomXEnd = w.Max;
  ComputeVisibleRange(s);
  Redraw();
  last_ = current_;
}

void CMxGraph::OnDragTimer(TObject*) {
  if (dragMode_ == 1) PanStep();
  if (dragMode_ == 2) DragPointStep();
  // Mode 1 is a pan and 2 a key drag. The mode is tested again because DragPointStep may already
  // have ended the drag. A pointer outside the image ends it as well.
  if (dragMode_ != 0 && chartmouse::PointerOutside(chartImage_)) StopDrag();
}

void CMxGraph::StopDrag() {
  // The pointer shape is reset only if a drag was running; a plain click leaves it alone.
  if (Screen && dragMode_ != 0) Screen->Cursor = crDefault;
  dragTimer_->Enabled = false;
  dragMode_ = 0;
  dragged_ = nullptr;
}

void CMxGraph::PointDown(CamHitRegion* z, TMouseButton button, TShiftState, int x, int y) {
  if (button != mbLeft || !showMarkers || !pointsDraggable) return;
  // Marker regions and marker slots run in parallel, so the distance from the first marker region
  // is the slot number.
  dragged_ = &markers_[static_cast<std::size_t>(z - &regions_[kFirstPoint])];
  dragMode_ = 2;
  current_ = last_ = TPoint(x, y);
  // Start value and start height are kept for the whole drag; DragPointStep measures from them.
  dragStartValue_ = store_.At(dragged_->sampleIndex).keyValue;
  dragStartY_ = y;
  selectedKey = static_cast<uint32_t>(dragged_->keyNo);
  keySelected = 1;
  if (Screen) Screen->Cursor = crHandPoint;
  dragTimer_->Enabled = true;
  Redraw();
  // Called last, when selection, drag state and picture already agree.
  if (onPointSelected) onPointSelected(selectedKey);
}

void CMxGraph::PointMove(CamHitRegion*, TMouseButton, TShiftState shift, int x, int y) {
  // Just records the pointer; the key itself is moved by the timer.
  if (shift.Contains(ssLeft) && showMarkers) current_ = TPoint(x, y);
}

void CMxGraph::PointUp(CamHitRegion*, TMouseButton, TShiftState, int, int) {
  if (showMarkers) StopDrag();
}

void CMxGraph::DragPointStep() {
  if (!showMarkers || !dragged_ || current_.y == last_.y || scale.plotHeight <= 0) return;
  const CamCurveScale& c0 = scale.curve[0];
  // The change is taken from the whole way since the press, so rounding does not add up from step
  // to step. With a range of 1000 on 400 pixels, 31 pixels upwards give -77.5, rounded to -78, and
  // a start value of 1000 becomes 1078.
  const double exact = (current_.y - dragStartY_) * (c0.max - c0.min) / scale.plotHeight;
  // Whole units, halves away from zero.
  const double delta = std::trunc(exact > 0 ? exact + 0.5 : exact - 0.5);
  const int32_t value = static_cast<int32_t>(std::clamp(dragStartValue_ - delta, 0.0, 65535.0));
  const uint32_t keyNo = static_cast<uint32_t>(dragged_->keyNo);
  // Movements too small to change the value cost no redraw and no callback.
  if (store_.At(dragged_->sampleIndex).keyValue == value) return;
  // Holding the windows keeps the value of a pixel constant during the drag, even when the key
  // leaves the old value range.
  KeepZoomOfCurrentView();
  store_.MoveKey(value, keyNo);
  ComputeVisibleRange(scale);
  // The pointer refers to a slot, and the redraw may put another key there, so the key is looked
  // up again by its number below.
  dragged_ = nullptr;
  Redraw();
  // The markers were laid out again; the dragged key keeps its place in
  // the table.
  for (int i = 0; i < markerCount_; ++i)
    if (static_cast<uint32_t>(markers_[i].keyNo) == keyNo) dragged_ = &markers_[i];
  // The key no longer has a marker on screen, so there is nothing left to drag.
  if (!dragged_) StopDrag();
  last_ = TPoint(0, current_.y);
  if (onPointChanged) onPointChanged(static_cast<uint16_t>(value), keyNo);
}

// ---------------------------------------------------------------- scrolling

void CMxGraph::OnScrollBarScroll(TObject*, TScrollCode, int&) { scrollTimer_->Enabled = true; }

void CMxGraph::OnScrollTimer(TObject*) {
  const int pos = scrollBar_->Position;
  // Two equal readings in a row mean the bar has come to rest. The timer then stops until the next
  // scroll event starts it again.
  if (pos == lastScroll_) {
    scrollTimer_->Enabled = false;
    return;
  }
  lastScroll_ = pos;
  ScrollTo(pos, scrollBar_->Max);
}

void CMxGraph::ScrollTo(int pos, int max) {
  const uint32_t n = store_.SampleCount();
  if (n < 2 || max <= 0) return;
  const double total = (n - 1) * CamSampleStore::kStep;
  const double start = pos * total / max;
  const double extent = scale.xMax - scale.xMin;
  scale.zoomXStart = start;
  scale.zoomXEnd = start + extent;
  // The view keeps its width and stops at the cam's end. With a maximum of 10000, a cam 8 long and
  // a view of 2, position 9000 asks for 7.2 to 9.2; it becomes 6 to 8 and the bar goes back to
  // 7500. lastScroll_ takes the same value so the next tick does not see a new movement.
  if (start + extent > total) {
    scale.zoomXStart = total - extent;
    scale.zoomXEnd = total;
    lastScroll_ = static_cast<int>(max * (total - extent) / total);
    scrollBar_->Position = lastScroll_;
  }
  // Scrolling moves the x window alone; the value windows are carried over as the zoom.
  for (CamCurveScale& cs : scale.curve) {
    cs.zoomMax = cs.max;
    cs.zoomMin = cs.min;
  }
  ComputeVisibleRange(scale);
  Redraw();
}

// ---------------------------------------------------------------- cursors

void CMxGraph::XCursorMove(CamHitRegion* z, TMouseButton, TShiftState, int x, int y) {
  if (TPoint(x, y) == last_ || scale.plotWidth <= 0) return;
  ChartCursor& cur = *z->Cursor;
  cur.Offset = chartmouse::CursorOffset(x - scale.plotLeft, scale.plotWidth, cur.RefSpan);
  // The region still holds the old place here, which is what has to be erased. DrawCursors then
  // moves it, so the order cannot be swapped.
  for (const TRect& r : chartmouse::CursorStrips(z->Left, z->Top, z->Width, z->Height, true, PlotBox(), kMouse))
    Restore(r);
  DrawCursors(z);
  last_ = TPoint(x, y);
}

void CMxGraph::YCursorMove(CamHitRegion* z, TMouseButton, TShiftState, int x, int y) {
  if (TPoint(x, y) == last_ || scale.plotHeight <= 0) return;
  ChartCursor& cur = *z->Cursor;
  // Measured from the plot's bottom upwards, because values grow against the pixel direction.
  cur.Offset = chartmouse::CursorOffset(scale.plotBottom - y, scale.plotHeight, cur.RefSpan);
  for (const TRect& r : chartmouse::CursorStrips(z->Left, z->Top, z->Width, z->Height, false, PlotBox(), kMouse))
    Restore(r);
  DrawCursors(z);
  last_ = TPoint(x, y);
}

void CMxGraph::DrawCursors(CamHitRegion* top) {
  // Without a finished layout the plot's position means nothing, so no cursor is placed.
  if (!drawn_ || inert_) return;
  TCanvas* c = ScreenCanvas();
  chartmouse::DrawCursorLayer(
      cursorOrder_, top, xCursorsOn, yCursorsOn, [this](int i) { i < 2 ? PlaceXCursor(i) : PlaceYCursor(i); },
      [this](const CamHitRegion* z) { return z == &regions_[1] || z == &regions_[2]; },
      [&](const CamHitRegion& z, bool xCursor) {
        Font(c, 8, false, clBlack);
        DrawCursorHandle(c, z.Left, z.Top, kHandle, xCursor,
                         z.Cursor->Number == 1 ? L"1" : L"2");
      });
  c->Brush->Style = bsSolid;
  c->Brush->Color = scale.background;
  // The readouts use the handle positions and offsets set while placing, so they come after the
  // drawing.
  if (xCursorsOn) WriteXReadouts();
  if (yCursorsOn) WriteYReadouts();
  chartImage_->Invalidate();
}

// Keeps the cursor's place relative to the range (a quarter and three
// quarters at first) and returns its pixel along a plot side of `side`
// pixels; -1 when the range is empty.
int CMxGraph::CursorPixel(ChartCursor& cur, double range, int side) {
  // Written as a negation so that a range that is not a number is refused too.
  if (!(range > 0)) return -1;
  KeepCursorShare(cur.Pixel, cur.Number, range, cur.RefSpan, cur.Offset);
  // An offset of 2 in a range of 8 on a side of 400 pixels gives pixel 100.
  const int pixel = Round(side * cur.Offset / range);
  cur.Pixel = std::min(pixel, side);
  return pixel;
}

void CMxGraph::CursorLine(int x0, int y0, int x1, int y1) {
  TCanvas* c = ScreenCanvas();
  c->Pen->Color = clBlack;
  c->Pen->Style = psSolid;
  c->Pen->Width = 1;
  c->MoveTo(x0, y0);
  c->LineTo(x1, y1);
}

void CMxGraph::PlaceXCursor(int i) {
  // Cursor 0 or 1 belongs to region 1 or 2. The handle is centred on the pixel: with plotLeft 40
  // and pixel 100 it starts at 130 and its line runs at 140.
  CamHitRegion& z = regions_[1 + i];
  const int pixel = CursorPixel(cursors_[i], scale.xMax - scale.xMin, scale.plotWidth);
  if (pixel < 0) return;
  // The handle sits on the plot's top edge, its line runs down.
  z.Left = scale.plotLeft + pixel - kHandle / 2;
  z.Top = scale.plotBottom - scale.plotHeight - kHandle / 2;
  CursorLine(z.Left + kHandle / 2, z.Top + kHandle, z.Left + kHandle / 2, scale.plotBottom);
}

void CMxGraph::PlaceYCursor(int i) {
  // The index is 2 or 3 here, giving regions 3 and 4. The place is reckoned on the reference
  // curve's range.
  CamHitRegion& z = regions_[1 + i];
  const CamCurveScale& ref = scale.curve[scale.refCurve];
  const int pixel = CursorPixel(cursors_[i], ref.max - ref.min, scale.plotHeight);
  if (pixel < 0) return;
  // The handle sits on the plot's right edge, its line runs left.
  z.Left = scale.plotLeft + scale.plotWidth - kHandle / 2;
  z.Top = scale.plotBottom - pixel - kHandle / 2;
  CursorLine(z.Left, z.Top + kHandle / 2, scale.plotLeft, z.Top + kHandle / 2);
}

void CMxGraph::WriteXReadouts() {
  double x[2];
  for (int i = 0; i < 2; ++i) {
    const CamHitRegion& z = regions_[1 + i];
    const int idx = chartscale::FindGridMark(xTicks_.data(), xTickCount_, z.Left + z.Width / 2);
    // On a grid line the tick's own value is shown instead of one derived from the pointer's
    // pixel. The difference below is the first cursor minus the second, so it is negative when the
    // first lies further left.
    x[i] = idx >= 0 ? xTicks_[idx].Value : scale.xMin + cursors_[i].Offset;
  }
  if (xReadout1) xReadout1->Text = chartscale::FormatReadout(x[0]);
  if (xReadout2) xReadout2->Text = chartscale::FormatReadout(x[1]);
  if (xReadoutDelta) xReadoutDelta->Text = chartscale::FormatReadout(x[0] - x[1]);
}

void CMxGraph::WriteYReadouts() {
  const CamCurveScale& ref = scale.curve[scale.refCurve];
  const double refSpan = ref.max - ref.min;
  for (int k = 0; k < 4 && k < kCamChartCurves; ++k) {
    const CamCurveScale& cs = scale.curve[k];
    double y[2];
    for (int i = 0; i < 2; ++i) {
      const CamHitRegion& z = regions_[3 + i];
      const ChartCursor& cur = cursors_[2 + i];
      if (k == scale.refCurve) {
        const int idx = chartscale::FindGridMark(yTicks_.data(), yTickCount_, z.Top + z.Height / 2);
        y[i] = idx >= 0 ? yTicks_[idx].Value : cs.min + cur.Offset;
      } else {
        // The cursor's offset is in units of the reference curve, so for the others its share of
        // the range counts: offset 25 in a reference range of 100 reads -10 + 25 * 20 / 100 = -5
        // on a curve from -10 to 10.
        y[i] = cs.min + cur.Offset * (cs.max - cs.min) / refSpan;
      }
    }
    if (yReadout1[k]) yReadout1[k]->Text = chartscale::FormatReadout(y[0]);
    if (yReadout2[k]) yReadout2[k]->Text = chartscale::FormatReadout(y[1]);
    if (yReadoutDelta[k]) yReadoutDelta[k]->Text = chartscale::FormatReadout(y[0] - y[1]);
  }
}

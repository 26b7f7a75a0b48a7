// CMxGraph: the x-y chart of the cam editor. It builds its own controls on
// a host panel (overview bar, scroll bar, chart image, two 5 ms timers),
// keeps the cam as a sample store (cam/CamSampleStore) and draws the
// linear and the cubic curve with axes, dotted grid, titles, key markers,
// two pairs of measuring cursors and an overview bar. A left drag zooms, a
// right drag pans, a left drag on a marker moves that key up or down.
//
// One drawing routine serves the screen and a printed page: DrawCamChart
// takes a region (canvas and rectangle) and a scale record; on screen the
// region is the whole chart image and the scale is `scale`.
//
// Curves: up to 10 have attributes; the samples hold two (linear and
// cubic), so only curves 0 and 1 have data to draw. A chart asked for more
// than 10 says so and stays inert.
//
// User-interface thread only.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "cam/CamSampleStore.h"
#include "core/forms/ChartZone.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "scope/core/ChartMouse.h"
#include "scope/core/ChartScale.h"

class TImage;
class TPanel;
class TScrollBar;
class TTimer;
class CMxGraph;

constexpr int kCamChartCurves = 10;

struct CamCurveScale {
  double max = 0, min = 0;            // range of the last drawing
  double fixedMax = 0, fixedMin = 0;  // range of a fixed scale
  double zoomMax = 0, zoomMin = 0;    // range while zoomed, panned or scrolled
  uint8_t fixed = 0;
};

struct CamGraphScale {
  std::array<CamCurveScale, kCamChartCurves> curve{};
  uint8_t refCurve = 0;
  double zoomXEnd = 0, zoomXStart = 0;
  double xMax = 0, xMin = 0;
  double fracEnd = 0, fracStart = 0;
  int32_t plotWidth = 0, plotHeight = 0, plotLeft = 0, plotBottom = 0;
  int32_t maxVisible = 0;
  int32_t visibleCount = 0, visibleStart = 0;
  uint16_t tickLength = 5;
  TColor background = 0xDDDDDD;
  uint8_t fullView = 1;
};

// Where a drawing goes: a canvas and a rectangle of it.
struct CamRegion {
  TCanvas* canvas = nullptr;
  int left = 0, top = 0, width = 0, height = 0;
};

struct CamPointMarker {
  int x = 0, y = 0;
  int32_t keyValue = 0, keyNo = 0;
  uint32_t sampleIndex = 0;
};

class CMxGraph;
// A rectangle of the chart image that takes mouse events: the plot, the
// four cursor handles, the group of key points and each point.
using CamHitRegion = ChartZoneOf<CMxGraph>;

class CMxGraph {
 public:
  CMxGraph(TPanel* host, int curveCount, uint32_t capacity);
  ~CMxGraph();
  CMxGraph(const CMxGraph&) = delete;
  CMxGraph& operator=(const CMxGraph&) = delete;

  // Store and view, as the cam editor drives them.
  void Clear();
  bool AppendKey(int32_t value, int32_t keyNo, bool last);
  void InterpolateLinearAll() { store_.InterpolateLinearAll(); }
  void InterpolateCubicAll() { store_.InterpolateCubicAll(); }
  void SetKeyValue(int32_t value, uint32_t keyNo) { store_.SetKeyValue(value, keyNo); }
  int32_t GetKeyValue(uint32_t keyNo) const { return store_.GetKeyValue(keyNo); }
  void EditKey(int32_t value, uint32_t keyNo);
  void SelectKey(uint32_t keyNo);
  void Redraw();
  void ShowAll();
  void SetCurveVisible(bool visible, int curve);
  uint32_t SampleCount() const { return store_.SampleCount(); }
  uint32_t ViewCount() const { return viewLast_ - viewFirst_; }
  double SampleX(uint32_t a, uint32_t origin) const { return store_.SampleX(a, origin); }

  // Screen drawings go from now on into canvas (width x height) instead of
  // the chart image: a recording canvas in tests. Mouse events still come
  // from the image.
  void RedirectScreen(TCanvas* canvas, int width, int height);

  // The whole drawing into region with scale s.
  void DrawCamChart(const CamRegion& region, CamGraphScale& s);
  // Turns the requested x window of s into its sample window; clears
  // fullView.
  void ComputeVisibleRange(CamGraphScale& s);
  void HandleResize();

  // Events of the chart's controls.
  void OnChartMouseDown(TObject*, TMouseButton button, TShiftState shift, int x, int y);
  void OnChartMouseMove(TObject*, TShiftState shift, int x, int y);
  void OnChartMouseUp(TObject*, TMouseButton button, TShiftState shift, int x, int y);
  void OnScrollBarScroll(TObject*, TScrollCode code, int& pos);
  void OnDragTimer(TObject*);
  void OnScrollTimer(TObject*);

  // Settings of the owner.
  std::array<TColor, kCamChartCurves> curveColor{};
  std::array<uint8_t, kCamChartCurves> curveVisible{};
  uint32_t selectedKey = 0;
  uint8_t keySelected = 0;
  TColor selectedColor = clRed, rangeColor = clYellow;
  UnicodeString title, xTitle = L"[x]", yTitle = L"F( x )";
  CamGraphScale scale;
  uint8_t xCursorsOn = 0, yCursorsOn = 0;
  uint32_t rangeFirst = 0, rangeLast = 2;
  uint8_t rangeOn = 0;
  uint8_t pointsDraggable = 1;
  uint8_t showMarkers = 0;
  std::array<TControl*, kCamChartCurves> yReadout1{}, yReadout2{}, yReadoutDelta{};
  TControl* xReadout1 = nullptr;
  TControl* xReadout2 = nullptr;
  TControl* xReadoutDelta = nullptr;
  std::function<void(uint32_t keyNo)> onPointSelected;
  std::function<void(uint16_t value, uint32_t keyNo)> onPointChanged;

  // Results of the last drawing, for the owner and for tests.
  bool Inert() const { return inert_; }
  int CurveCount() const { return curveCount_; }
  const CamSampleStore& Store() const { return store_; }
  const chartscale::AxisTicks& YAxis() const { return yAxis_; }
  const chartscale::AxisTicks& XAxis() const { return xAxis_; }
  int YTickCount() const { return yTickCount_; }
  const chartscale::GridMark& YTick(int i) const { return yTicks_[i]; }
  int XTickCount() const { return xTickCount_; }
  const chartscale::GridMark& XTick(int i) const { return xTicks_[i]; }
  int MarkerCount() const { return markerCount_; }
  const CamPointMarker& Marker(int i) const { return markers_[i]; }
  const ChartCursor& Cursor(int i) const { return cursors_[i]; }  // x1, x2, y1, y2
  const CamHitRegion& CursorRegion(int i) const { return regions_[1 + i]; }
  int DragMode() const { return dragMode_; }
  bool BandActive() const { return band_.Active; }
  // Screen drawings so far (a click that changes nothing adds none).
  uint64_t Redraws() const { return redraws_; }
  TImage* ChartImage() const { return chartImage_; }
  TImage* OverviewImage() const { return overview_; }
  TScrollBar* ScrollBar() const { return scrollBar_; }
  TTimer* DragTimer() const { return dragTimer_.get(); }
  TTimer* ScrollTimer() const { return scrollTimer_.get(); }
  const TBitmap* Backing() const { return backing_.get(); }

 private:
  TCanvas* ScreenCanvas() const;
  int ScreenWidth() const;
  int ScreenHeight() const;
  int ScaleLength(int n) const;
  void Font(TCanvas* c, int size, bool bold, TColor colour) const;
  int Measure(TCanvas* c, const UnicodeString& s);
  void ComputeYRanges(CamGraphScale& s);
  void ComputeXRange(CamGraphScale& s);
  void DrawGrid(CamGraphScale& s);
  // Where the values of the value axis and of the position axis fall.
  chartscale::AxisPlace YPlace(const CamGraphScale& s) const;
  chartscale::AxisPlace XPlace(const CamGraphScale& s) const;
  void DrawCurves(CamGraphScale& s);
  void DrawYLabels(CamGraphScale& s);
  void DrawTitlesAndXLabels(CamGraphScale& s);
  void DrawOverview();
  void UpdateScrollBar();
  void SaveBacking();
  void Restore(const TRect& r);
  int YPixel(const CamGraphScale& s, double v) const;
  int XPixel(const CamGraphScale& s, double v) const;
  void KeepZoomOfCurrentView();

  CamHitRegion* FindRegion(int x, int y);
  void AreaDown(CamHitRegion*, TMouseButton button, TShiftState shift, int x, int y);
  void AreaUp(CamHitRegion*, TMouseButton button, TShiftState shift, int x, int y);
  void AreaMove(CamHitRegion*, TMouseButton button, TShiftState shift, int x, int y);
  void PointDown(CamHitRegion*, TMouseButton button, TShiftState shift, int x, int y);
  void PointUp(CamHitRegion*, TMouseButton button, TShiftState shift, int x, int y);
  void PointMove(CamHitRegion*, TMouseButton button, TShiftState shift, int x, int y);
  void XCursorMove(CamHitRegion*, TMouseButton button, TShiftState shift, int x, int y);
  void YCursorMove(CamHitRegion*, TMouseButton button, TShiftState shift, int x, int y);
  void DrawBand();
  void RestoreBandEdges(const TRect& r);
  void ApplyBandZoom();
  chartmouse::Plot PlotBox() const { return {scale.plotLeft, scale.plotBottom, scale.plotWidth, scale.plotHeight}; }
  void PanStep();
  void DragPointStep();
  void StopDrag();
  void ScrollTo(int pos, int max);
  void DrawCursors(CamHitRegion* top);
  int CursorPixel(ChartCursor& cur, double range, int side);
  void CursorLine(int x0, int y0, int x1, int y1);
  void PlaceXCursor(int i);
  void PlaceYCursor(int i);
  void WriteXReadouts();
  void WriteYReadouts();

  bool inert_ = false;
  int curveCount_ = 0;
  TPanel* host_ = nullptr;
  TImage* overview_ = nullptr;
  TPanel* bottom_ = nullptr;
  TScrollBar* scrollBar_ = nullptr;
  TImage* chartImage_ = nullptr;
  std::unique_ptr<TTimer> dragTimer_, scrollTimer_;
  std::unique_ptr<TBitmap> backing_;
  TCanvas* screen_ = nullptr;
  int screenW_ = 0, screenH_ = 0;
  CamSampleStore store_;

  // The drawing in progress.
  CamRegion r_;
  uint32_t viewFirst_ = 0, viewLast_ = 0;
  uint16_t topBand_ = 0, bottomBand_ = 0, xTitleHeight_ = 0;
  chartscale::AxisTicks yAxis_, xAxis_;
  std::array<chartscale::GridMark, CamSampleStore::kMaxTicks> yTicks_{}, xTicks_{};
  int yTickCount_ = 0, xTickCount_ = 0;
  std::vector<CamPointMarker> markers_;
  int markerCount_ = 0;
  std::vector<TPoint> points_;
  chartscale::LabelWidths labelWidths_;
  bool drawn_ = false;
  uint64_t redraws_ = 0;

  // Regions: 0 chart area, 1..4 cursors x1 x2 y1 y2, 5 point group, then
  // one per marker.
  std::vector<CamHitRegion> regions_;
  chartmouse::Capture<CamHitRegion, &CamHitRegion::OnDown, &CamHitRegion::OnMove, &CamHitRegion::OnUp> captured_;
  std::array<ChartCursor, 4> cursors_{};
  std::array<CamHitRegion*, 4> cursorOrder_{};

  TPoint last_, current_;
  int dragStartY_ = 0;
  int32_t dragStartValue_ = 0;
  CamPointMarker* dragged_ = nullptr;
  int dragMode_ = 0;
  chartmouse::Band band_;
  int lastScroll_ = 0;
};

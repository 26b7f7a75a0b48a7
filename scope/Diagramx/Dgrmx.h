// Dgrmx: one view of the oscilloscope chart (the time view, or the FFT view
// of Diagramx). An image on a parent panel showing up to four channels as
// traces with a left and a right value axis, a time axis, a dotted grid, a
// legend per value axis, a title, two time and two level cursors with
// readouts, RMS and mean between the time cursors, trigger markers and a
// scroll strip along the bottom edge.
//
// DrawChart draws the whole chart into any DgrmxArea: the view's own image
// (PlotArea) or a printer, preview or test canvas. Fixed lengths go through
// ScaleToTarget, so a 600 ppi page keeps the screen's proportions. The
// owner configures the view through its public fields and then redraws.
//
// Ring: Capacity slots of OscSample, at most Capacity - 1 samples; the
// oldest is dropped when a new one arrives on a full ring. A sample holds
// four values, so a view takes at most four channels: a larger count (or
// zero) says so once and leaves the view inert (no image, no ring, nothing
// drawn). Ranges that cannot be drawn (top not above bottom, a bound that
// is not finite) show the automatic range; values that are not finite are
// left out of ranges and RMS, and break the trace (a gap where they are).
//
// Trace points: at most two per pixel column (the column's extremes), so a
// frame costs a few thousand points whatever the window length; a column's
// extremes come from its largest and smallest value, not from every
// sample's pixel. The point buffer is allocated once; drawing the traces
// allocates nothing.
//
// Background: on the view's own image, everything but the traces (fill,
// shading between the time cursors, grid, axes, labels, legends, title,
// frame) is drawn into a cached bitmap and reused while what it shows is
// the same: size, the labels and marks the axis channels' ranges give,
// time span, colours, texts (names, units, title: the language) and the
// shaded cursor band. A redraw
// then copies the cache, draws the traces, and draws again the few tick
// marks and the frame edge that lie over them, so the picture equals a
// drawing from scratch. Prints and redirected drawings are always drawn
// whole. Backing (the chart without cursors) is made from the cache when a
// cursor or the zoom band first needs it. The scroll strip below the plot
// is kept on the own image while it shows the same and nothing drew over
// it. While no cursor, trigger marker or zoom band is drawn, the image
// around the plot keeps what the last frame left there, so a frame over
// the same background draws the plot alone and shows only the part of the
// image it changed (a running capture moves its traces, not its axes).
// Anyone else who takes the image's canvas meanwhile may have drawn around
// the plot: the next frame is drawn whole.
//
// User-interface thread only (the owner's timers and the view's own two
// 5 ms timers); nothing is locked.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/OscRecords.h"
#include "core/forms/ChartZone.h"
#include "platform/sys/NonCopyable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "scope/core/ChartMouse.h"
#include "scope/core/ChartScale.h"

class TImage;
class TTimer;
class TWinControl;

// Slots of the per-channel tables (owners address up to ten).
constexpr uint8_t kDgrmxChannelSlots = 10;
// Channels a view can show: the values of one OscSample.
constexpr uint8_t kDgrmxMaxChannels = 4;

using DgrmxAxis = chartscale::AxisTicks;
using DgrmxGridMark = chartscale::GridMark;

struct DgrmxChannel {
  double Max = 0, Min = 0;            // range of the last drawing
  double FixedMax = 0, FixedMin = 0;  // used when Fixed is set
  double ZoomMax = 0, ZoomMin = 0;    // used in zoom mode
  uint8_t Fixed = 0;
  int32_t FftRealSource = 0;  // FFT view: 1-based time-view channel, 0 none
  int32_t FftImagSource = 0;
  wchar_t Name[25] = {};
  wchar_t Unit[10] = {};
};

class Dgrmx;

using DgrmxCursor = ChartCursor;
// A drawing area and a rectangular mouse region at once.
using DgrmxArea = ChartZoneOf<Dgrmx>;

class Dgrmx : NonCopyable {
 public:
  Dgrmx(TWinControl* parent, uint8_t channelCount, int32_t capacity);
  ~Dgrmx();

  void Reset();
  // Copies ChannelCount values into the ring; no redraw.
  void AddSample(const double* values);
  void AddSample(const OscSample& sample) { AddSample(sample.Value); }
  int32_t SampleCount() const;
  int32_t WindowCount() const;
  void ShowChannel(uint8_t shown, uint8_t channel);
  void Redraw();
  void Unzoom();
  // After the owner changed the image's size.
  void Resize();
  void DrawChart(DgrmxArea& area);
  // Places one t cursor (T1Handle or T2Handle) for the current span and
  // draws its line.
  void PlaceTimeCursor(DgrmxArea& handle);

  // Ring arithmetic.
  int32_t RingAdd(int32_t i, int32_t n) const;
  int32_t RingDiff(int32_t a, int32_t b) const;
  double SampleTime(int32_t i, int32_t ref) const;
  // n in the target canvas's pixels (ratio of the fonts' pixels per inch).
  int ScaleToTarget(int n) const;

  // Draws from now on into canvas (width x height) instead of the image:
  // the own canvas becomes that one (tests, snapshots).
  void RedirectDrawing(TCanvas* canvas, int width, int height);

  // Image events and timers.
  void ImageMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void ImageMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void ImageMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void OnRedrawTimer(TObject* sender);
  void OnScrollTimer(TObject* sender);

  bool Inert() const { return inert_; }
  // How many times the cached background was drawn (a size, range, colour
  // or text change draws it again; a plain redraw does not).
  uint32_t BackgroundBuilds() const { return backgroundBuilds_; }
  // Frames drawn into the view's own image.
  uint32_t FramesDrawn() const { return framesDrawn_; }

  // ---- fields (defaults set by construction; see Reset)
  TImage* Image = nullptr;
  uint8_t TitleMode = 0;
  std::array<DgrmxChannel, kDgrmxChannelSlots> Channels{};
  uint8_t LeftAxisChannel = 0;
  uint8_t RightAxisChannel = 0;
  double ZoomTimeMax = 0, ZoomTimeMin = 0;
  double TimeMax = 0, TimeMin = 0;
  double ZoomRightTrim = 0, ZoomLeftTrim = 0;
  std::array<double, kDgrmxChannelSlots> Rms{}, Mean{};
  int32_t PlotWidth = 0, PlotHeight = 0, PlotLeft = 0, PlotBottom = 0;
  int32_t FullScaleSamples = 0;
  int32_t ZoomLength = 0;
  int32_t ZoomOffset = 0;
  int32_t TriggerOffset = 0;
  uint16_t TickLength = 5;
  TColor BackColor = 0xDDDDDD;
  uint8_t AutoScale = 1;
  TCanvas* Canvas = nullptr;
  std::unique_ptr<TBitmap> Backing;
  std::unique_ptr<TTimer> RedrawTimer, ScrollTimer;
  uint8_t ChannelCount = 0;
  int32_t Capacity = 0;
  std::vector<OscSample> Samples;
  std::array<TColor, kDgrmxChannelSlots> Colors{};
  std::array<uint8_t, kDgrmxChannelSlots> Visible{};
  int32_t RingStart = 0, RingEnd = 0;
  double SamplePeriod = 0.001;
  DgrmxAxis LeftAxis, RightAxis, TimeAxis;
  int32_t ZoomStart = 0, ZoomEnd = 0;
  uint16_t TitleBand = 0;
  uint8_t LegendRows = 1;  // rows of the title band's legends (1 or 2)
  UnicodeString TimeUnit = L"s";
  int32_t RightLabelX = 0;
  UnicodeString Title;
  // Mouse state.
  TPoint LastMouse, CurrentMouse;
  uint8_t RedrawPending = 0;
  chartmouse::Band Band;
  std::array<DgrmxGridMark, 100> LeftGrid{};
  uint16_t LeftGridCount = 0;
  std::array<DgrmxGridMark, 200> TimeGrid{};
  uint16_t TimeGridCount = 0;
  // Readouts (null = not shown).
  std::array<TControl*, kDgrmxChannelSlots> ReadoutY1{}, ReadoutY2{}, ReadoutDy{}, ReadoutRms{}, ReadoutMean{};
  TControl* ReadoutT1 = nullptr;
  TControl* ReadoutT2 = nullptr;
  TControl* ReadoutDt = nullptr;
  DgrmxCursor CursorT1, CursorT2, CursorY1, CursorY2;
  uint8_t ShowTimeCursors = 0, ShowLevelCursors = 0, ShowRms = 0;
  DgrmxArea PlotArea;
  DgrmxArea T1Handle, T2Handle, Y1Handle, Y2Handle, StripArea;
  TRect StripRect, TrackRect, InnerRect;
  int32_t ThumbDragX = 0;
  int32_t ThumbOffset = 0, ThumbPrevOffset = 0;
  uint8_t ThumbDragging = 0;
  std::array<DgrmxArea*, 4> HandleOrder{};
  DgrmxArea* Regions = nullptr;
  chartmouse::Capture<DgrmxArea, &DgrmxArea::OnDown, &DgrmxArea::OnMove, &DgrmxArea::OnUp> Captured;
  uint8_t ShowTriggerMarkers = 0;
  int32_t TriggerSample = 0;
  double TriggerLevel = 0;
  uint8_t TriggerChannel = 0;

  // Thumb rectangle of the last strip drawing (tests, owner layout).
  TRect ThumbRect() const;

 private:
  friend class DgrmxLayoutGuard;
  TCanvas* OwnCanvas() const;
  int OwnWidth() const;
  int OwnHeight() const;
  void SetGeometry();
  void Font(TCanvas* c, int size, bool bold, TColor colour) const;
  int TextH(TCanvas* c, int size, bool bold) const;
  // Width of a text in the 8-point regular font (set by the caller).
  int LabelWidth(TCanvas* c, const UnicodeString& s) const;
  // Drops the kept text measures unless they were taken on c at its
  // present pixels per inch; true when c is the own canvas (the only one
  // whose measures are kept).
  bool MeasuresFor(TCanvas* c) const;
  uint8_t AxisChannel(uint8_t ch) const { return ch < ChannelCount ? ch : 0; }

  // Drawing steps.
  void ComputeRanges();
  void ChannelRangesAuto(int32_t n, bool zoomed = false);
  void ScanWindow(int32_t from, int32_t count, double* top, double* bottom, bool* found) const;
  void ScanRun(int32_t from, int32_t to, double* hi, double* lo) const;
  void ColumnExtremes(int32_t from, int32_t count, double* hi, double* lo, bool* gap) const;
  bool ScanBlocksHold() const;
  void ComputeValueAxis(const DgrmxArea& a, bool right);
  void ComputeTimeAxis(const DgrmxArea& a);
  void RefreshTimeCursors();
  void ShadeOutsideCursors(const DgrmxArea& a);
  void DrawGrid(const DgrmxArea& a);
  void DrawTraces(const DgrmxArea& a);
  void DrawValueAxis(const DgrmxArea& a, bool right);
  void DrawTitleAndTimeAxis(const DgrmxArea& a);
  // The title band holds the legend of each value axis (its channel's
  // colour, CH number, name and unit; the name alone in TitleMode 1) at its
  // ends and the title between them. The legends share one row when they
  // fit side by side with a gap, else the right one takes a second row;
  // the title shows only where the first row has room for it whole.
  UnicodeString LegendText(bool right) const;
  // Box, gap and text in the legends' font (set by the caller).
  int LegendWidth(TCanvas* c, bool right) const;
  int LegendRowsFor(TCanvas* c, int width) const;
  // Draws the legend and returns its rectangle.
  TRect DrawLegend(const DgrmxArea& a, bool right);
  // The marks that reach into the plot: major ticks of the three axes and
  // the plot's frame.
  void DrawMarksOverPlot(const DgrmxArea& a);
  void DrawValueTicks(const DgrmxArea& a, bool right);
  template <class F>
  void ForEachValueMark(const DgrmxArea& a, bool right, F&& f) const;
  // Where the values of a value axis and of the time axis fall in the area.
  chartscale::AxisPlace ValuePlace(const DgrmxArea& a, bool right) const;
  chartscale::AxisPlace TimePlace(const DgrmxArea& a) const;
  // Backing again from the background and the traces, when the last frame
  // left it out of date.
  void MakeBacking();

  // What the background shows; equal keys draw equal backgrounds.
  struct BackgroundKey {
    int Width = 0, Height = 0, PixelsPerInch = 0;
    TColor Back = 0;
    double TimeMin = 0, TimeMax = 0;
    uint8_t TitleMode = 0, LeftChannel = 0, RightChannel = 0;
    // What the axis channels' ranges draw, not the ranges themselves: an
    // automatic range moves a little with every frame of a running
    // capture while its labels and marks mostly stay.
    struct Axis {
      double First = 0, Step = 0;
      UnicodeString Format;
      int LabelWidth = 0;
      uint16_t MarkCount = 0;
      std::array<int32_t, 600> Marks{};  // 2 * row, + 1 for a label's tick
      bool operator==(const Axis&) const = default;
    } Left, Right;
    int PlotLeft = 0, PlotWidth = 0;
    bool Complete = true;  // false: more marks than the key holds, never reused
    TColor LeftColour = 0, RightColour = 0;
    std::array<wchar_t, 25> LeftName{}, RightName{};
    std::array<wchar_t, 10> LeftUnit{}, RightUnit{};
    UnicodeString Title, TimeUnit;
    int Shade1 = -1, Shade2 = -1;  // shaded cursor band, -1 none
    bool operator==(const BackgroundKey&) const = default;
  };
  // The key of the layout just computed (ranges, axes, cursors).
  BackgroundKey CurrentBackgroundKey(const DgrmxArea& a) const;
  // The shading band of the time cursors in plot pixels, {-1, -1} when
  // none is shown.
  std::pair<int, int> ShadeBand() const;

  // Interaction (DgrmxInteraction.cpp).
  DgrmxArea* FindRegionAt(int x, int y);
  void PlotDown(DgrmxArea* a, TMouseButton b, TShiftState s, int x, int y);
  void PlotMove(DgrmxArea* a, TMouseButton b, TShiftState s, int x, int y);
  void PlotUp(DgrmxArea* a, TMouseButton b, TShiftState s, int x, int y);
  void THandleMove(DgrmxArea* a, TMouseButton b, TShiftState s, int x, int y);
  void YHandleMove(DgrmxArea* a, TMouseButton b, TShiftState s, int x, int y);
  void StripDown(DgrmxArea* a, TMouseButton b, TShiftState s, int x, int y);
  void StripMove(DgrmxArea* a, TMouseButton b, TShiftState s, int x, int y);
  void StripUp(DgrmxArea* a, TMouseButton b, TShiftState s, int x, int y);
  void RestoreFromBacking(const TRect& r);
  void FrameBand(const TRect& r);
  void RestoreBandEdges(const TRect& r);
  void FinishZoomRect();
  void StopPan();
  void PanStep();
  void ApplyTimeWindow();
  void UpdateTimeCursor(DgrmxCursor& c);
  void PlaceLevelCursor(DgrmxArea& handle);
  void DrawCursors(DgrmxArea* moved);
  void DrawHandle(const DgrmxArea& h, bool timeHandle);
  void WriteTimeReadouts();
  void WriteLevelReadouts(uint8_t ch);
  void WriteRmsReadouts();
  void DrawTriggerMarkers();
  // True when it drew the strip again.
  bool DrawStrip();
  void PaintStrip(int32_t total, const UnicodeString& from, const UnicodeString& to);
  bool SameStripPixels() const;
  void DrawThumb();
  void ScrollToThumb();
  double NewestTime() const;
  int32_t StripTotal() const;

  TWinControl* parent_ = nullptr;
  bool inert_ = false;
  // The canvas of the drawing under way (ScaleToTarget) and whether it is
  // the own one.
  TCanvas* target_ = nullptr;
  TCanvas* redirect_ = nullptr;
  int redirectW_ = 0, redirectH_ = 0;
  std::array<std::vector<TPoint>, kDgrmxMaxChannels> points_;  // capacities fixed at construction
  std::size_t pointLimit_ = 0;
  TRect thumb_;
  bool panning_ = false;
  bool drawn_ = false;  // the last own drawing reached the plot
  // Cached background of the own image and what it shows.
  std::unique_ptr<TBitmap> background_;
  BackgroundKey backgroundKey_;
  bool backgroundValid_ = false;
  uint32_t backgroundBuilds_ = 0;
  uint32_t framesDrawn_ = 0;
  // Extremes of each block of kScanBlock ring slots (by index, whatever
  // the window), kept between frames for the automatic range: a running
  // capture adds a few samples a frame, and the range scanned the whole
  // window again every frame. A block is forgotten when AddSample writes
  // into it. Kept only while every sample since the last Reset came
  // through AddSample: a writer that fills Samples itself sets the ring's
  // bounds after it, which no longer match the ones AddSample left.
  // The ring's bounds at the last frame of the own image: a frame with new
  // samples is shown without the image's pixel comparison.
  int32_t shownStart_ = 0, shownEnd_ = 0;
  static constexpr int32_t kScanBlock = 256;
  struct ScanBlock {
    double hi[kDgrmxMaxChannels], lo[kDgrmxMaxChannels];
    bool valid = false;
  };
  mutable std::vector<ScanBlock> scanBlocks_;
  mutable bool scanTracked_ = false;
  // The same for the trace columns, in finer blocks (a column of a full
  // window spans a few dozen samples), with whether a value that is not
  // finite lies in the block (the column is then walked a sample at a
  // time). Kept and forgotten as the scan blocks are.
  static constexpr int32_t kColumnBlock = 16;
  struct ColumnBlock {
    double hi[kDgrmxMaxChannels], lo[kDgrmxMaxChannels];
    bool gap[kDgrmxMaxChannels];
    bool valid = false;
  };
  mutable std::vector<ColumnBlock> columnBlocks_;
  int32_t trackedStart_ = 0, trackedEnd_ = 0;
  bool backingStale_ = false;  // Backing not yet made for the last frame
  // The next frame over the same background may draw the plot alone: the
  // last one drew nothing around it, and nothing else drew there since.
  bool plotOnlyNext_ = false;
  TRect plotOnlyRect_;
  // The image canvas taken by the view itself, and by others as counted at
  // the last frame.
  mutable uint32_t ownTakes_ = 0;
  uint32_t othersTakes_ = 0;
  // The part of the image the own frames changed since it was last marked
  // to be shown.
  TRect changed_;
  void AddChanged(const TRect& r);
  // Text measures on the own canvas, kept between frames: a running
  // capture measures the same labels with the same fonts every frame, and
  // shaping them costs more than the rest of its axes.
  mutable TCanvas* measureCanvas_ = nullptr;
  mutable int measurePpi_ = 0;
  mutable std::unordered_map<UnicodeString, int> labelWidths_;
  mutable std::array<int, 32> textHeights_{};  // by 2 * size + bold, 0 = not measured
  // What the strip of the own image shows, its pixels and the canvas's
  // pens as its drawing left them (DrawStrip).
  struct StripKey {
    TRect Strip, Thumb, Clip;
    TColor Back = 0;
    bool Total = false;
    uint8_t Dragging = 0;
    UnicodeString From, To;
    int PixelsPerInch = 0;
    TPenMode PenMode = pmCopy;
    TBrushStyle BrushStyle = bsSolid;
    bool operator==(const StripKey&) const = default;
  };
  StripKey stripKey_;
  std::unique_ptr<TBitmap> strip_;
  TPen stripPen_;
  TBrush stripBrush_;
  TFont stripFont_;
};

// Gives a print drawing its own scales: the view's computed layout
// (ranges, plot rectangle, axes, grids, cursors, RMS) is saved on
// construction and put back on destruction, so the screen view and its
// mouse handling keep describing the screen after a print.
class DgrmxLayoutGuard : NonCopyable {
 public:
  explicit DgrmxLayoutGuard(Dgrmx& view);
  ~DgrmxLayoutGuard();

 private:
  Dgrmx& v_;
  std::array<double, kDgrmxChannelSlots> max_{}, min_{}, rms_{}, mean_{};
  double timeMax_, timeMin_;
  int32_t plotWidth_, plotHeight_, plotLeft_, plotBottom_, zoomStart_, zoomEnd_, rightLabelX_;
  uint16_t tickLength_, titleBand_, leftGridCount_, timeGridCount_;
  uint8_t legendRows_;
  DgrmxAxis left_, right_, time_;
  std::array<DgrmxGridMark, 100> leftGrid_;
  std::array<DgrmxGridMark, 200> timeGrid_;
  DgrmxCursor t1_, t2_, y1_, y2_;
};

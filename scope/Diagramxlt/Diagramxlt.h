// DiagramxLt: the small time chart of the tool windows (procedure windows,
// cogging table, motor page curve). One to ten channels drawn into the
// chart's own image on a panel: left and optional right value axis, time
// axis, dotted grid, autoscale or fixed scales; a left drag zooms, a right
// drag pans (paced by a 5 ms timer), and two time and two value cursors
// with draggable handles write readouts into text controls of the user.
//
// Ring: Capacity slots, at most Capacity - 1 samples; each slot holds
// ChannelCount values, so every count the chart accepts fits its slot. The
// oldest stored sample is always at time 0. The step search and the label
// formats are those of scope/core/ChartScale.
//
// Initial flags: ShowHeader 1, ShowXTitle 1, HeaderSecondLine 0,
// ShowRightAxis 0, every channel visible. A FixedMax below FixedMin, or a
// fixed or zoom range that is not finite, is drawn with the automatic
// range instead; equal fixed ends are widened by 1.
//
// A chart built with more than 10 channels is inert: it says so once,
// stores nothing, draws nothing and ignores resizes.
//
// User-interface thread only; nothing is locked. Drawing allocates nothing.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/forms/ChartZone.h"
#include "scope/core/ChartMouse.h"
#include "platform/sys/NonCopyable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "scope/core/ChartScale.h"

class TImage;
class TTimer;

constexpr uint8_t kLtMaxChannels = 10;

struct LtChannelScale {
  double ShownMax = 0, ShownMin = 0;  // range drawn at the last redraw
  double FixedMax = 0, FixedMin = 0;  // range set by the user of the chart
  double ZoomMax = 0, ZoomMin = 0;    // range chosen by zoom or pan
  uint8_t Fixed = 0;                  // 1: full view shows FixedMax..FixedMin
  wchar_t ChannelName[25] = {};       // shown above its axis in the header
};

class DiagramxLt;
// The plot zone and, as its children, the four handle zones.
using ChartZone = ChartZoneOf<DiagramxLt>;

class DiagramxLt : NonCopyable {
 public:
  DiagramxLt(TWinControl* parent, uint8_t channelCount, uint32_t capacity);
  ~DiagramxLt();

  void AddSample(const double* values, uint8_t count);
  void SetSample(const double* values, uint8_t count, uint32_t position);
  void ShowChannel(uint8_t show, uint8_t channel);
  void Reset();
  void Redraw();

  // Draws from now on into canvas (width x height pixels) instead of the
  // image: a printer page, or a recording canvas in tests. Mouse events
  // still come from the image.
  void RedirectDrawing(TCanvas* canvas, int width, int height);

  // Event handlers hooked to the image, the pan timer and the panel.
  void ImageMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void ImageMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void ImageMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void PanTimerTimer(TObject* sender);
  void PanelResize(TObject* sender);

  // Written by the users.
  double SamplePeriod = 1.0;
  UnicodeString Title;
  UnicodeString XTitle = L"T [s]";
  uint8_t ShowHeader = 1;
  uint8_t HeaderSecondLine = 0;
  uint8_t ShowXTitle = 1;
  uint8_t ShowRightAxis = 0;
  int PenWidth = 1;
  uint8_t LeftAxisChannel = 0;
  uint8_t RightAxisChannel = 0;
  uint8_t AutoScale = 1;
  TColor BackColor = 0xDDDDDD;
  std::array<TColor, kLtMaxChannels> ChannelColour{};
  std::array<uint8_t, kLtMaxChannels> ChannelVisible{};
  std::array<LtChannelScale, kLtMaxChannels> ChannelScale{};
  // Cursors and their readouts (null = not shown).
  uint8_t ShowTimeCursors = 0;
  uint8_t ShowLevelCursors = 0;
  std::array<TControl*, kLtMaxChannels> ReadoutY1{}, ReadoutY2{}, ReadoutDy{};
  TControl* ReadoutT1 = nullptr;
  TControl* ReadoutT2 = nullptr;
  TControl* ReadoutDt = nullptr;

  // Read by the users.
  uint8_t ChannelCount() const { return channelCount_; }
  uint32_t Capacity() const { return capacity_; }
  uint32_t MaxSamples() const { return maxSamples_; }

  // State of the last redraw, for the owner's layout and for tests.
  bool Inert() const { return inert_; }
  uint32_t RingStart() const { return ringStart_; }
  uint32_t RingEnd() const { return ringEnd_; }
  uint32_t StoredCount() const;
  double TimeBottom() const { return timeBottom_; }
  double TimeTop() const { return timeTop_; }
  int PlotLeft() const { return plotLeft_; }
  int PlotWidth() const { return plotWidth_; }
  int PlotHeight() const { return plotHeight_; }
  int PlotBottom() const { return plotBottom_; }
  const chartscale::AxisTicks& LeftTicks() const { return leftTicks_; }
  const chartscale::AxisTicks& RightTicks() const { return rightTicks_; }
  const chartscale::AxisTicks& TimeTicks() const { return timeTicks_; }
  int ValueGridCount() const { return valueGridCount_; }
  const chartscale::GridMark* ValueGrid() const { return valueGrid_.data(); }
  int TimeGridCount() const { return timeGridCount_; }
  const chartscale::GridMark* TimeGrid() const { return timeGrid_.data(); }
  const ChartCursor& Cursor(int i) const { return cursors_[i]; }
  const ChartZone& HandleZone(int i) const { return zones_[1 + i]; }
  bool Panning() const { return panning_; }
  bool BandActive() const { return band_.Active; }
  TImage* Image() const { return image_; }
  TTimer* PanTimer() const { return panTimer_.get(); }
  // Time of slot i (distance from the ring start times SamplePeriod).
  double SlotTime(uint32_t slot) const;

 private:
  uint32_t Advance(uint32_t i, uint32_t k) const;
  uint32_t Distance(uint32_t a, uint32_t b) const;
  uint32_t ViewCount() const;
  double LastTime() const;
  TCanvas* Canvas() const;
  int CanvasWidth() const;
  int CanvasHeight() const;
  void CopyToBacking();
  void RestoreFromBacking(const TRect& r);
  void FontArial(int size, bool bold, TColor colour);
  int LabelWidth(const UnicodeString& text);
  int TextH(int size, bool bold);

  // Drawing steps.
  void ChooseRanges();
  void Autoscale();
  void DrawGrid();
  // Where the values of a value axis and of the time axis fall.
  chartscale::AxisPlace ValuePlace(bool right) const;
  chartscale::AxisPlace TimePlace() const;
  void DrawTraces();
  void DrawValueAxis(bool right);
  void DrawHeaderAndTimeAxis();

  // Interaction.
  ChartZone* HitTest(int x, int y);
  void PlotDown(ChartZone* z, TMouseButton b, TShiftState s, int x, int y);
  void PlotMove(ChartZone* z, TMouseButton b, TShiftState s, int x, int y);
  void PlotUp(ChartZone* z, TMouseButton b, TShiftState s, int x, int y);
  void TimeHandleMove(ChartZone* z, TMouseButton b, TShiftState s, int x, int y);
  void ValueHandleMove(ChartZone* z, TMouseButton b, TShiftState s, int x, int y);
  void HandleMove(ChartZone* z, int x, int y, bool time);
  void EraseBand(const TRect& band);
  void Restore(const std::array<TRect, 2>& strips);
  chartmouse::Plot PlotBox() const { return {plotLeft_, plotBottom_, plotWidth_, plotHeight_}; }
  void DrawBand();
  void FinishZoom();
  void ToZoomWindow();
  void StopPanning();
  void PanStep();
  void DrawCursorLayer(ChartZone* top);
  void PlaceTimeCursor(int i);
  void PlaceValueCursor(int i);
  void DrawHandle(const ChartZone& z, bool timeHandle);
  void WriteTimeReadouts();
  void WriteValueReadouts();

  TWinControl* parent_ = nullptr;
  TImage* image_ = nullptr;
  std::unique_ptr<TTimer> panTimer_;
  std::unique_ptr<TBitmap> backing_;
  // Widths of the label characters in Arial 8: the step search measures a
  // few hundred labels per redraw.
  chartscale::LabelWidths labelWidths_;
  TCanvas* redirect_ = nullptr;
  int redirectW_ = 0, redirectH_ = 0;
  bool inert_ = false;

  uint8_t channelCount_ = 0;
  uint32_t capacity_ = 0, maxSamples_ = 0, fullWindow_ = 0;
  std::vector<double> samples_;  // capacity_ x channelCount_
  std::vector<TPoint> points_;   // trace points, sized once
  uint32_t ringStart_ = 0, ringEnd_ = 0, viewStart_ = 0, viewEnd_ = 0;

  chartscale::AxisTicks leftTicks_, rightTicks_, timeTicks_;
  double reqTimeTop_ = 0, reqTimeBottom_ = 0, timeTop_ = 0, timeBottom_ = 0;
  double rightFraction_ = 0, leftFraction_ = 0;
  int plotWidth_ = 0, plotHeight_ = 0, plotLeft_ = 0, plotBottom_ = 0;
  uint32_t zoomLength_ = 0, zoomOffset_ = 0;
  int tickLength_ = 5;
  int headerBand_ = 0, bottomBand_ = 0;
  bool drawn_ = false;  // the last redraw reached the plot
  std::array<chartscale::GridMark, 100> valueGrid_{};
  int valueGridCount_ = 0;
  std::array<chartscale::GridMark, 200> timeGrid_{};
  int timeGridCount_ = 0;

  // Interaction state.
  TPoint lastMouse_, curMouse_;
  chartmouse::Band band_;
  bool panning_ = false;
  std::array<ChartCursor, 4> cursors_{};  // time 1, time 2, value 1, value 2
  std::array<ChartZone, 5> zones_{};      // plot, then the four handles
  std::array<ChartZone*, 4> zOrder_{};
  chartmouse::Capture<ChartZone, &ChartZone::OnDown, &ChartZone::OnMove, &ChartZone::OnUp> captured_;
};

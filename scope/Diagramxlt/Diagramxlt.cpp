/*
 * Stores multi-channel samples in a ring and draws them as a chart with grid, axes, traces, a zoom
 * band, panning and two pairs of cursors. AddSample only stores; Redraw picks the ranges, lays out
 * the plot, paints it and copies the result to a backing bitmap before the band and cursors go on
 * top. Mouse moves then repair just the touched strips from that bitmap. A released band or a pan
 * step writes requested ranges, ToZoomWindow turns them into a ring offset and length, and the
 * next Redraw applies them while AutoScale is 0.
 */
#include "scope/Diagramxlt/Diagramxlt.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/ChartCursorShare.h"
#include "core/Messaggi.h"
#include "core/forms/Utxgraph.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "scope/core/ChartAxisDraw.h"

namespace {

constexpr TColor kGrid = 0x808080;
constexpr int kCoordLimit = 1048576;
constexpr int kHandle = 20;
// The band is erased with the pixel outside each edge, a dragged cursor's
// old line with the pixel before it.
constexpr chartmouse::Record kMouse{2, true, 1, 0};

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// The limit is applied while the value is still a double, since a far off-screen point of a deep
// zoom could exceed the range of int in the cast.
int ClampCoord(double v) {
  if (v > kCoordLimit) return kCoordLimit;
  if (v < -kCoordLimit) return -kCoordLimit;
  return Round(v);
}

void Warn(const UnicodeString& text) {
  if (Application) Application->MessageBox(text, LangText(TXT_WARNING), MB_OK | MB_ICONERROR);
}

// Equal limits pass here, so callers handle a zero span themselves: Autoscale widens it and
// ChooseRanges falls back to the automatic range.
bool UsableRange(double top, double bottom) { return std::isfinite(top) && std::isfinite(bottom) && top >= bottom; }

}  // namespace

// ---------------------------------------------------------------- construction

DiagramxLt::DiagramxLt(TWinControl* parent, uint8_t channelCount, uint32_t capacity) : parent_(parent) {
  if (channelCount > kLtMaxChannels || channelCount == 0) {
    // An inert chart: no image, no ring, and no resize handler, so a resize
    // of its panel finds nothing to draw.
    inert_ = true;
    Warn(L"Errore numero diagram, max: " + std::to_wstring(kLtMaxChannels) + L"!");
    return;
  }
  channelCount_ = channelCount;
  // One slot of the ring stays free, so a full ring can be told from an empty one. A capacity of
  // 10 holds at most 9 samples, and fullWindow_ is 8, the number of intervals between them. The
  // minimum of 2 keeps both subtractions from wrapping.
  capacity_ = std::max<uint32_t>(capacity, 2);
  maxSamples_ = capacity_ - 1;
  fullWindow_ = capacity_ - 2;

  image_ = new TImage(parent ? parent->GetOwner() : nullptr);
  image_->Parent = parent;
  image_->Align = alClient;
  image_->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    ImageMouseDown(s, b, sh, x, y);
  };
  image_->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { ImageMouseMove(s, sh, x, y); };
  image_->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    ImageMouseUp(s, b, sh, x, y);
  };

  // Zone 0 is the plot and the root of the hit test. Zones 1 and 2 are the time handles for
  // cursors 0 and 1, zones 3 and 4 the value handles for cursors 2 and 3; the placing and readout
  // code relies on this numbering.
  ChartZone& plot = zones_[0];
  plot.OnDown = &DiagramxLt::PlotDown;
  plot.OnUp = &DiagramxLt::PlotUp;
  plot.OnMove = &DiagramxLt::PlotMove;
  zOrder_ = ChainCursorHandles<DiagramxLt>(plot, {&zones_[1], &zones_[2], &zones_[3], &zones_[4]},
                                           {&cursors_[0], &cursors_[1], &cursors_[2], &cursors_[3]}, kHandle,
                                           &DiagramxLt::TimeHandleMove, &DiagramxLt::ValueHandleMove);

  // The timer stays off until PlotDown starts a pan, and then drives PanStep every 5 ms, so
  // redraws do not depend on how many mouse events arrive.
  panTimer_ = std::make_unique<TTimer>(nullptr);
  panTimer_->Enabled = false;
  panTimer_->Interval = 5;
  panTimer_->OnTimer = [this](TObject* s) { PanTimerTimer(s); };

  ChannelColour = {0xFF0000, 0x008000, 0x000080, 0x0000FF, 0x800000,
                   0x800080, 0xFF00FF, 0x00FF00, 0x000000, 0x00FFFF};
  ChannelVisible.fill(1);
  labelWidths_.Forget();
  Title = LangText(TXT_ANALYZER);
  FontArial(8, false, clBlack);

  // Samples are interleaved: channel ch of a slot is at slot * channelCount_ + ch.
  samples_.assign(static_cast<std::size_t>(capacity_) * channelCount_, 0.0);
  points_.reserve(std::max<std::size_t>(static_cast<std::size_t>(capacity_) + 10, 10010));

  backing_ = std::make_unique<TBitmap>();
  backing_->SetSize(image_->Width, image_->Height);
  // Reset reads the picture size through CanvasWidth, so the image must exist by now.
  Reset();

  // Installed last, because PanelResize uses the image, the backing bitmap and the sample storage.
  if (parent_) parent_->OnResize = [this](TObject* s) { PanelResize(s); };
}

DiagramxLt::~DiagramxLt() {
  // The timer and the panel both hold handlers that capture this, so they are silenced before the
  // image goes. A null image_ marks an inert chart, which set no panel handler.
  if (panTimer_) panTimer_->Enabled = false;
  if (image_ && parent_) parent_->OnResize = nullptr;
  delete image_;
}

// ---------------------------------------------------------------- ring

uint32_t DiagramxLt::Advance(uint32_t i, uint32_t k) const {
  // The sum is taken in 64 bits so it cannot wrap. One subtraction is enough while i is a valid
  // slot and k is at most the capacity: with 10 slots, 8 plus 5 gives 13 and so slot 3.
  const uint64_t v = static_cast<uint64_t>(i) + k;
  return static_cast<uint32_t>(v >= capacity_ ? v - capacity_ : v);
}

// Counts the steps forward from b to a. With 10 slots, a = 2 and b = 8 give 10 - 6 = 4; equal
// slots give 0, which is why the ring must not fill completely.
uint32_t DiagramxLt::Distance(uint32_t a, uint32_t b) const { return b <= a ? a - b : capacity_ - (b - a); }

uint32_t DiagramxLt::StoredCount() const {
  return ringStart_ == 0 && ringEnd_ == 0 ? 0 : Distance(ringEnd_, ringStart_);
}

uint32_t DiagramxLt::ViewCount() const {
  return viewStart_ == 0 && viewEnd_ == 0 ? 0 : Distance(viewEnd_, viewStart_);
}

// Time is relative to the oldest stored sample, so a sample's time falls as older ones are
// dropped.
double DiagramxLt::SlotTime(uint32_t slot) const { return Distance(slot, ringStart_) * SamplePeriod; }

// The newest sample lies n - 1 periods after the oldest: 5 samples at 0.001 s end at 0.004 s.
double DiagramxLt::LastTime() const {
  const uint32_t n = StoredCount();
  return n ? (n - 1) * SamplePeriod : 0.0;
}

void DiagramxLt::AddSample(const double* values, uint8_t count) {
  if (inert_) return;
  if (count != channelCount_ || !values) {
    Warn(L"Error Diagram Num. Dat");
    return;
  }
  // ringEnd_ is the free slot, so writing there overwrites no stored sample.
  std::memcpy(&samples_[static_cast<std::size_t>(ringEnd_) * channelCount_], values, count * sizeof(double));
  const uint32_t n = Distance(ringEnd_, ringStart_);
  // Drops the oldest sample once the ring is full. With a capacity of 10, the tenth call finds n =
  // 9 above fullWindow_ = 8 and moves the start by one, so the count stays at 9 after the end
  // moves on.
  if (n > fullWindow_) ringStart_ = Advance(ringStart_, n - fullWindow_);
  ringEnd_ = Advance(ringEnd_, 1);
}

void DiagramxLt::SetSample(const double* values, uint8_t count, uint32_t position) {
  if (inert_) return;
  if (count != channelCount_ || !values) {
    Warn(L"Error Diagram Num. Dat");
    return;
  }
  if (position >= StoredCount()) return;
  std::memcpy(&samples_[static_cast<std::size_t>(position) * channelCount_], values, count * sizeof(double));
}

void DiagramxLt::ShowChannel(uint8_t show, uint8_t channel) {
  if (inert_ || channel >= channelCount_) return;
  ChannelVisible[channel] = show;
  Redraw();
}

void DiagramxLt::Reset() {
  if (inert_) return;
  // Emptying the ring only resets the indices; the old values stay in samples_ but are no longer
  // reachable through the view. Nothing is repainted until the next Redraw.
  ringStart_ = ringEnd_ = viewStart_ = viewEnd_ = 0;
  band_.Active = false;
  zones_[0].Left = zones_[0].Top = 0;
  zones_[0].Width = CanvasWidth();
  zones_[0].Height = CanvasHeight();
  leftFraction_ = rightFraction_ = 0;
  zoomOffset_ = 0;
  plotWidth_ = plotHeight_ = plotLeft_ = plotBottom_ = 0;
  BackColor = 0xDDDDDD;
  // Leaving the zoom matters here, as the offset and length refer to samples that are gone.
  AutoScale = 1;
  tickLength_ = 5;
}

// ---------------------------------------------------------------- canvas

void DiagramxLt::RedirectDrawing(TCanvas* canvas, int width, int height) {
  if (inert_) return;
  redirect_ = canvas;
  // Cached label widths belong to the previous canvas and would misplace the axes on one with
  // another resolution.
  labelWidths_.Forget();
  redirectW_ = width;
  redirectH_ = height;
  backing_->SetSize(width, height);
  zones_[0].Width = width;
  zones_[0].Height = height;
}

TCanvas* DiagramxLt::Canvas() const { return redirect_ ? redirect_ : image_->Canvas; }
int DiagramxLt::CanvasWidth() const { return redirect_ ? redirectW_ : image_->Picture->GetWidth(); }
int DiagramxLt::CanvasHeight() const { return redirect_ ? redirectH_ : image_->Picture->GetHeight(); }

void DiagramxLt::CopyToBacking() {
  if (!redirect_) {
    // A plain copy of the picture: much cheaper than a raster operation.
    backing_->Assign(*image_->Picture->GetBitmap());
    return;
  }
  const TRect all(0, 0, CanvasWidth(), CanvasHeight());
  backing_->Canvas()->CopyRect(all, Canvas(), all);
}

// Source and target rectangle are the same, which requires the backing bitmap to have the canvas's
// size.
void DiagramxLt::RestoreFromBacking(const TRect& r) { Canvas()->CopyRect(r, backing_->Canvas(), r); }

void DiagramxLt::FontArial(int size, bool bold, TColor colour) {
  TFont* f = Canvas()->Font;
  f->Name = L"Arial";
  f->Size = size;
  f->Style = bold ? TFontStyles{fsBold} : TFontStyles{};
  f->Color = colour;
}

// Labels hold digits, sign, point and exponent only; their width is the
// sum of the character widths (Arial's digits have no kerning).
int DiagramxLt::LabelWidth(const UnicodeString& text) {
  // Measures with the font selected at that moment, so Redraw selects Arial 8 before it asks for
  // any ticks.
  return labelWidths_.Of(text, [this](const UnicodeString& t) { return Canvas()->TextWidth(t); });
}

int DiagramxLt::TextH(int size, bool bold) {
  // The font stays selected afterwards, in black. Callers that need another colour or size must
  // call FontArial again after measuring.
  FontArial(size, bold, clBlack);
  return Canvas()->TextHeight(L"0");
}

void DiagramxLt::PanelResize(TObject*) {
  if (inert_ || !parent_) return;
  const int w = parent_->ClientWidth, h = parent_->ClientHeight;
  // The picture is sized first, because CanvasWidth and CanvasHeight read it when drawing goes to
  // the image.
  image_->Picture->GetBitmap()->SetSize(w, h);
  backing_->SetSize(CanvasWidth(), CanvasHeight());
  zones_[0].Width = CanvasWidth();
  zones_[0].Height = CanvasHeight();
  Redraw();
}

// ---------------------------------------------------------------- drawing

void DiagramxLt::Redraw() {
  if (inert_) return;
  TCanvas* c = Canvas();
  const int w = CanvasWidth(), h = CanvasHeight();
  tickLength_ = 5;
  // Cleared until the whole chart is painted, so the early returns below leave a blank chart on
  // which no cursors are drawn.
  drawn_ = false;
  c->Brush->Color = BackColor;
  c->FillRect(TRect(0, 0, w, h));

  const int h9 = TextH(9, true);
  const int h8 = TextH(8, false);
  headerBand_ = ShowHeader ? h9 + 10 + (HeaderSecondLine ? h9 : 0) : h9 / 2;
  bottomBand_ = ShowHeader ? 4 : 0;
  if (ShowXTitle) {
    FontArial(10, true, clBlue);
    bottomBand_ += 5 + c->TextHeight(XTitle);
  }
  // What is left after the margins, the header, the time labels and the X title. With h = 300, h9
  // = 15, a one-line header and no X title, the header takes 25 and the bottom band 4, so the plot
  // gets 300 - 4 - 25 - 5 - 15 - 4 = 247 pixels.
  plotHeight_ = h - 4 - headerBand_ - 5 - h9 - bottomBand_;
  valueGridCount_ = timeGridCount_ = 0;
  if (plotHeight_ <= 0 || w <= 70) {
    plotWidth_ = 0;
    CopyToBacking();
    return;
  }
  plotBottom_ = headerBand_ + plotHeight_;
  // The ranges must be known before the ticks, and the value ticks before the plot width, because
  // the width of their labels sets the left edge. The time ticks come last since they need the
  // final width.
  ChooseRanges();

  FontArial(8, false, clBlack);
  const chartscale::MeasureFn measure = [this](const UnicodeString& s) { return LabelWidth(s); };
  const uint8_t lc = LeftAxisChannel < channelCount_ ? LeftAxisChannel : 0;
  const uint8_t rc = RightAxisChannel < channelCount_ ? RightAxisChannel : 0;
  leftTicks_ = chartscale::ValueAxisTicks(ChannelScale[lc].ShownMin, ChannelScale[lc].ShownMax, plotHeight_, h8,
                                          measure);
  rightTicks_ = chartscale::ValueAxisTicks(ChannelScale[rc].ShownMin, ChannelScale[rc].ShownMax, plotHeight_, h8,
                                           measure);
  // Labels 30 pixels wide put the left edge at 5 + 30 + 3 + 2 = 40. A 400-pixel canvas then leaves
  // 400 - 6 - 40 - 5 = 349 pixels, or 317 with a right axis whose labels are also 30 wide.
  plotLeft_ = 5 + leftTicks_.LabelWidth + 3 + tickLength_ / 2;
  plotWidth_ = w - 6 - plotLeft_ - 5;
  if (ShowRightAxis) plotWidth_ -= rightTicks_.LabelWidth + tickLength_ / 2;
  if (plotWidth_ <= 0) {
    plotWidth_ = 0;
    CopyToBacking();
    return;
  }
  timeTicks_ = chartscale::TimeAxisTicks(timeBottom_, timeTop_, plotWidth_, 14, measure);
  // The grid comes first because it fills the mark tables that the left axis, the time axis and
  // the cursor readouts use, and because the traces must lie over its lines.
  DrawGrid();
  DrawTraces();
  DrawValueAxis(false);
  if (ShowRightAxis) DrawValueAxis(true);
  DrawHeaderAndTimeAxis();

  c->Brush->Color = clBlack;
  // FrameRect leaves out the right and bottom edge of its rectangle, hence the + 1.
  c->FrameRect(TRect(plotLeft_, plotBottom_ - plotHeight_, plotLeft_ + plotWidth_ + 1, plotBottom_ + 1));
  c->Brush->Color = BackColor;
  drawn_ = true;

  // Copied before the band and cursors are drawn, so restoring a strip from the backing bitmap
  // removes them. drawn_ is already set, as DrawCursorLayer does nothing without it.
  CopyToBacking();
  if (band_.Active) DrawBand();
  DrawCursorLayer(nullptr);
}

// Largest and smallest finite value of channel ch over the view; false when
// the view holds none.
static bool ScanRange(const std::vector<double>& samples, uint8_t count, uint8_t ch, uint32_t start, uint32_t n,
                      uint32_t capacity, double& top, double& bottom) {
  // The first finite value replaces whatever the caller passed in; without one, top and bottom
  // keep the caller's defaults. The values 3, NaN and -1 give 3 and -1.
  bool found = false;
  uint32_t slot = start;
  for (uint32_t k = 0; k < n; ++k) {
    const double v = samples[static_cast<std::size_t>(slot) * count + ch];
    if (std::isfinite(v)) {
      if (!found || v > top) top = found ? std::max(top, v) : v;
      if (!found || v < bottom) bottom = found ? std::min(bottom, v) : v;
      found = true;
    }
    if (++slot >= capacity) slot = 0;
  }
  return found;
}

void DiagramxLt::Autoscale() {
  const uint32_t n = ViewCount();
  for (uint8_t ch = 0; ch < channelCount_; ++ch) {
    LtChannelScale& s = ChannelScale[ch];
    const bool fixed = s.Fixed && UsableRange(s.FixedMax, s.FixedMin);
    // These defaults remain when the view is empty or the channel has no finite value in it.
    double top = 1.0, bottom = -1.0;
    bool autoscaled = false;
    if (fixed) {
      top = s.FixedMax;
      bottom = s.FixedMin;
    } else if (n > 0) {
      autoscaled = ScanRange(samples_, channelCount_, ch, viewStart_, n, capacity_, top, bottom);
    }
    // A flat trace needs a span to divide by: a constant 5 is shown from 4 to 6. Otherwise a
    // scanned range gets 5 % on both sides, so 0 to 10 becomes -0.5 to 10.5, while a fixed range
    // is shown exactly as set.
    if (top == bottom) {
      top += 1;
      bottom -= 1;
    } else if (autoscaled) {
      const double margin = (top - bottom) * 0.05;
      top += margin;
      bottom -= margin;
    }
    s.ShownMax = top;
    s.ShownMin = bottom;
  }
  if (n == 0) {
    // An empty chart shows the time a full ring would span: 998 periods for a capacity of 1000.
    timeBottom_ = 0;
    timeTop_ = fullWindow_ * SamplePeriod;
  } else {
    timeBottom_ = SlotTime(viewStart_);
    timeTop_ = SlotTime(Advance(viewStart_, n - 1));
    // A single sample has no duration, so the axis gets one unit on either side of it.
    if (timeTop_ == timeBottom_) {
      timeBottom_ -= 1;
      timeTop_ += 1;
    }
  }
}

void DiagramxLt::ChooseRanges() {
  const uint32_t stored = StoredCount();
  if (AutoScale) {
    viewStart_ = ringStart_;
    viewEnd_ = stored > fullWindow_ + 1 ? Advance(viewStart_, fullWindow_ + 1) : ringEnd_;
    Autoscale();
    return;
  }
  // The zoom window is kept inside what the ring holds now.
  const uint32_t offset = stored ? std::min(zoomOffset_, stored - 1) : 0;
  const uint32_t length = stored ? std::min(zoomLength_, stored - 1 - offset) : 0;
  viewStart_ = Advance(ringStart_, offset);
  // In a zoom viewEnd_ is the last slot shown, whereas under AutoScale it is the slot after it.
  // That is why n is length + 1 here and is not taken from ViewCount.
  viewEnd_ = Advance(viewStart_, length);
  const uint32_t n = stored ? length + 1 : 0;
  for (uint8_t ch = 0; ch < channelCount_; ++ch) {
    LtChannelScale& s = ChannelScale[ch];
    double top = s.ZoomMax, bottom = s.ZoomMin;
    if (!UsableRange(top, bottom) || top == bottom) {
      // A zoom range that cannot be drawn shows the automatic one.
      top = 1.0;
      bottom = -1.0;
      if (n && ScanRange(samples_, channelCount_, ch, viewStart_, n, capacity_, top, bottom) && top > bottom) {
        const double margin = (top - bottom) * 0.05;
        top += margin;
        bottom -= margin;
      } else if (top == bottom) {
        top += 1;
        bottom -= 1;
      }
    }
    s.ShownMax = top;
    s.ShownMin = bottom;
  }
  // The window may begin and end between two samples; the fractions move the axis limits from the
  // enclosing samples to the requested times.
  timeBottom_ = SlotTime(viewStart_) + leftFraction_;
  timeTop_ = SlotTime(viewEnd_) - rightFraction_;
  // Written as a negation so that a NaN limit is caught too.
  if (!(timeTop_ > timeBottom_)) {
    timeBottom_ -= 1;
    timeTop_ += 1;
  }
}

chartscale::AxisPlace DiagramxLt::ValuePlace(bool right) const {
  const uint8_t ch0 = right ? RightAxisChannel : LeftAxisChannel;
  const uint8_t ch = ch0 < channelCount_ ? ch0 : 0;
  // Every mark of the light chart is rounded to the nearest pixel.
  return {double(plotBottom_), plotHeight_, ChannelScale[ch].ShownMin, ChannelScale[ch].ShownMax, true, false, true, true};
}

chartscale::AxisPlace DiagramxLt::TimePlace() const {
  return {double(plotLeft_), plotWidth_, timeBottom_, timeTop_, false, false, true, true};
}

void DiagramxLt::DrawGrid() {
  TCanvas* c = Canvas();
  c->Pen->Color = kGrid;
  c->Pen->Style = psDot;
  c->Pen->Width = 1;
  c->Brush->Style = bsClear;
  // The tables keep each line's value beside its pixel, so a cursor standing on a line can show
  // that line's value.
  valueGridCount_ = chartscale::GridMarks(leftTicks_, ValuePlace(false), valueGrid_.data(), int(valueGrid_.size()));
  timeGridCount_ = chartscale::GridMarks(timeTicks_, TimePlace(), timeGrid_.data(), int(timeGrid_.size()));
  for (int i = 0; i < valueGridCount_; ++i) {
    c->MoveTo(plotLeft_, valueGrid_[i].Pixel);
    c->LineTo(plotLeft_ + plotWidth_, valueGrid_[i].Pixel);
  }
  for (int i = 0; i < timeGridCount_; ++i) {
    c->MoveTo(timeGrid_[i].Pixel, plotBottom_);
    c->LineTo(timeGrid_[i].Pixel, plotBottom_ - plotHeight_);
  }
  c->Pen->Style = psSolid;
  c->Brush->Color = BackColor;
}

void DiagramxLt::DrawTraces() {
  const double span = timeTop_ - timeBottom_;
  if (!(span > 0) || ViewCount() == 0) return;
  TCanvas* c = Canvas();
  const TRect all(0, 0, CanvasWidth(), CanvasHeight());
  const TRect previous = c->GetClipRect();
  // Clipping lets a trace run past the plot edges to its next point without painting over the
  // labels.
  c->SetClipRect(TRect(plotLeft_, plotBottom_ - plotHeight_, plotLeft_ + plotWidth_ + 1, plotBottom_ + 1));
  c->Pen->Width = PenWidth;
  c->Pen->Style = psSolid;
  for (uint8_t ch = 0; ch < channelCount_; ++ch) {
    if (!ChannelVisible[ch]) continue;
    const LtChannelScale& s = ChannelScale[ch];
    const double vspan = s.ShownMax - s.ShownMin;
    if (!(vspan > 0) || !std::isfinite(vspan)) continue;
    points_.clear();
    // Runs on towards the ring end instead of stopping at viewEnd_; the test on t below ends the
    // loop after the first sample at or beyond the right edge, so the line reaches that edge.
    for (uint32_t slot = viewStart_; slot != ringEnd_; slot = Advance(slot, 1)) {
      const double t = SlotTime(slot);
      const double v = samples_[static_cast<std::size_t>(slot) * channelCount_ + ch];
      // Non-finite values are skipped without breaking the polyline, so the neighbouring points
      // are joined by a straight line.
      if (std::isfinite(v)) {
        // With plotLeft_ = 40, a width of 400 and a span of 0.1 s, a sample 0.025 s into the
        // window lands at 40 + 100 = 140. Values are subtracted from plotBottom_ because y grows
        // downwards.
        const TPoint p(ClampCoord(plotLeft_ + (t - timeBottom_) * plotWidth_ / span),
                       ClampCoord(plotBottom_ - (v - s.ShownMin) * plotHeight_ / vspan));
        // With many samples per pixel column, successive equal points add nothing to the line and
        // are dropped.
        if (points_.empty() || !(points_.back() == p)) points_.push_back(p);
      }
      if (t >= timeTop_) break;
    }
    if (points_.empty()) continue;
    c->Pen->Color = ChannelColour[ch];
    c->Polyline(points_);
  }
  c->Pen->Width = 1;
  c->SetClipRect(previous == all ? TRect() : previous);
}

void DiagramxLt::DrawValueAxis(bool right) {
  TCanvas* c = Canvas();
  const int w = CanvasWidth();
  const uint8_t ch0 = right ? RightAxisChannel : LeftAxisChannel;
  const uint8_t ch = ch0 < channelCount_ ? ch0 : 0;
  const chartscale::AxisTicks& ticks = right ? rightTicks_ : leftTicks_;
  const double top = ChannelScale[ch].ShownMax, bottom = ChannelScale[ch].ShownMin;
  const double r = top - bottom;
  const int plotRight = plotLeft_ + plotWidth_;
  c->Brush->Style = bsClear;
  if (ShowHeader) {
    const int h9 = TextH(9, true);
    FontArial(9, true, clNavy);
    const UnicodeString name(ChannelScale[ch].ChannelName, wcsnlen(ChannelScale[ch].ChannelName, 25));
    const int tw = c->TextWidth(name);
    if (right)
      DrawTextInRect(c, TRect(w - h9 / 2 - tw - 2, 0, w - h9 / 2, h9), TEXT_ALIGN_RIGHT, name);
    else
      DrawTextInRect(c, TRect(h9 / 2, 0, h9 / 2 + tw + 2, h9), TEXT_ALIGN_LEFT, name);
  }
  if (ticks.Format.empty() || !(r > 0)) return;
  const int h8 = TextH(8, false);
  FontArial(8, false, clBlack);
  // Major positions: the grid table on the left, computed on the right.
  const chartscale::AxisPlace place = ValuePlace(right);
  chartscale::GridMark marks[100];
  // Grid lines are drawn for the left axis alone, so the right axis has no stored table and works
  // out its own marks.
  const int count = right ? chartscale::GridMarks(ticks, place, marks, 100) : valueGridCount_;
  if (!right) std::copy(valueGrid_.begin(), valueGrid_.begin() + count, marks);
  const int labelLeft = right ? plotRight + 2 + 6 : 5;
  const int labelRight = right ? labelLeft + ticks.LabelWidth : plotLeft_ - 3 - 2;
  chartscale::AxisMarkStyle style;
  style.MinorFrom = right ? plotRight + 1 : plotLeft_ - 2;
  style.MinorTo = right ? plotRight + 3 : plotLeft_;
  style.MajorFrom = right ? plotRight - 3 : plotLeft_ - 3;
  style.MajorTo = right ? plotRight + 4 : plotLeft_ + 4;
  style.LabelFrom = labelLeft;
  style.LabelTo = labelRight;
  style.TextHeight = h8;
  style.MinorColour = kGrid;
  chartscale::DrawAxisMarks(c, ticks, place, marks, count, style);
  c->Pen->Color = clBlack;
  c->Brush->Color = BackColor;
}

void DiagramxLt::DrawHeaderAndTimeAxis() {
  TCanvas* c = Canvas();
  const int w = CanvasWidth(), h = CanvasHeight();
  c->Brush->Style = bsClear;
  if (ShowHeader) {
    FontArial(10, true, clNavy);
    DrawTextInRect(c, TRect(0, 0, w, headerBand_), TEXT_ALIGN_CENTER, Title);
  }
  if (ShowXTitle) {
    FontArial(10, true, clBlue);
    const int top = h - bottomBand_ + 2;
    DrawTextInRect(c, TRect(0, top, w, top + c->TextHeight(XTitle)), TEXT_ALIGN_CENTER, XTitle);
  }
  // Uses the marks DrawGrid stored, so it has to run after it in the same redraw.
  if (!timeTicks_.Format.empty()) {
    const int h8 = TextH(8, false);
    FontArial(8, false, clBlack);
    chartscale::AxisMarkStyle style;
    style.ValueAxis = false;
    style.MinorFrom = plotBottom_ + 2;
    style.MinorTo = plotBottom_;
    style.MajorFrom = plotBottom_ + 3;
    style.MajorTo = plotBottom_ - 5;
    style.LabelFrom = plotBottom_ + 5 + 4;
    style.TextHeight = h8;
    style.MinorColour = kGrid;
    chartscale::DrawAxisMarks(c, timeTicks_, TimePlace(), timeGrid_.data(), timeGridCount_, style);
  }
  c->Pen->Color = clBlack;
  c->Brush->Color = BackColor;
}

// ---------------------------------------------------------------- mouse

ChartZone* DiagramxLt::HitTest(int x, int y) {
  ChartZone* root = &zones_[0];
  // The handles are tried in chain order before the plot, so a handle lying over the plot gets the
  // press.
  for (ChartZone* z = root->Child; z; z = z->Next)
    if (z->Contains(x, y)) return z;
  return root->Contains(x, y) ? root : nullptr;
}

void DiagramxLt::ImageMouseDown(TObject*, TMouseButton button, TShiftState shift, int x, int y) {
  // The hit test happens at the press alone; moves and the release go through captured_ without
  // looking up a zone again.
  if (!inert_) captured_.Press(this, HitTest(x, y), button, shift, x, y);
}

void DiagramxLt::ImageMouseMove(TObject*, TShiftState shift, int x, int y) {
  if (!inert_) captured_.Moved(this, mbLeft, shift, x, y);
}

void DiagramxLt::ImageMouseUp(TObject*, TMouseButton button, TShiftState shift, int x, int y) {
  if (!inert_) captured_.Release(this, button, shift, x, y);
}

void DiagramxLt::PanTimerTimer(TObject*) {
  if (panning_) PanStep();
}

void DiagramxLt::PlotDown(ChartZone*, TMouseButton button, TShiftState, int x, int y) {
  // The callback starts a pan. Both mouse points begin equal, so the first timer tick sees no
  // movement and does not shift the chart.
  chartmouse::PressPlot(band_, button, x, y, ViewCount() >= 1, [&] {
    lastMouse_ = curMouse_ = TPoint(x, y);
    panning_ = true;
    panTimer_->Enabled = true;
  });
}

void DiagramxLt::PlotMove(ChartZone*, TMouseButton, TShiftState shift, int x, int y) {
  chartmouse::MovePlot(band_, shift, x, y, INT_MAX, curMouse_, kMouse, [this] {
    // The old frame goes first, then the new one is drawn. The cursors follow because the restored
    // strips may have cut through their lines.
    EraseBand(band_.Prev);
    DrawBand();
    DrawCursorLayer(nullptr);
  });
}

void DiagramxLt::PlotUp(ChartZone*, TMouseButton, TShiftState, int, int) {
  // The zoom is finished while the band is still active; StopPanning does no harm when no pan was
  // running.
  if (band_.Active) FinishZoom();
  StopPanning();
}

void DiagramxLt::EraseBand(const TRect& r) {
  // Only strips along the edges are restored, not the whole area, which keeps dragging a large
  // band cheap.
  for (const TRect& strip : chartmouse::BandStrips(r, kMouse)) RestoreFromBacking(strip);
}

void DiagramxLt::Restore(const std::array<TRect, 2>& strips) {
  for (const TRect& strip : strips) RestoreFromBacking(strip);
}

void DiagramxLt::DrawBand() {
  TCanvas* c = Canvas();
  c->Brush->Color = clWhite;
  c->FrameRect(TRect(band_.Rect.Left, band_.Rect.Top, band_.Rect.Right + 1, band_.Rect.Bottom + 1));
  c->Brush->Color = BackColor;
}

void DiagramxLt::StopPanning() {
  // The pointer shape is touched only if a pan was under way, so a plain click or a zoom leaves it
  // as it is.
  if (Screen && (panning_ || panTimer_->Enabled)) Screen->Cursor = crDefault;
  panTimer_->Enabled = false;
  panning_ = false;
}

void DiagramxLt::FinishZoom() {
  // The frame is removed first, because a result of Nothing returns without a redraw that would
  // cover it.
  EraseBand(band_.Rect);
  band_.Active = false;
  using chartmouse::Window;
  const chartmouse::BandEnd end = chartmouse::ReleaseBand(
      band_, drawn_ ? PlotBox() : chartmouse::Plot{}, {timeBottom_, timeTop_}, channelCount_,
      [this](int ch) { return Window{ChannelScale[ch].ShownMin, ChannelScale[ch].ShownMax}; },
      [this](Window t) { reqTimeBottom_ = t.Min, reqTimeTop_ = t.Max; },
      [this](int ch, Window v) { ChannelScale[ch].ZoomMin = v.Min, ChannelScale[ch].ZoomMax = v.Max; });
  if (end == chartmouse::BandEnd::Nothing) return;
  if (end == chartmouse::BandEnd::ShowAll) AutoScale = 1;
  if (end == chartmouse::BandEnd::Zoom) ToZoomWindow();
  Redraw();
}

void DiagramxLt::ToZoomWindow() {
  const uint32_t n = StoredCount();
  const double p = SamplePeriod;
  // With fewer than two samples or an unusable period there is no window to zoom into, and
  // AutoScale keeps its value.
  if (n < 2 || !(p > 0) || !std::isfinite(p)) return;
  const double last = LastTime();
  uint32_t k0 = 0, k1 = n - 1;
  if (reqTimeBottom_ > 0) {
    // Takes the sample at or before the requested start. With a period of 0.001 s, a request from
    // 0.0025 to 0.0065 s gives k0 = 2 and k1 = 7, with 0.0005 s cut off at each side. The minimum
    // is taken as a double so that a huge quotient is limited before the cast.
    k0 = static_cast<uint32_t>(std::min<double>(std::trunc(reqTimeBottom_ / p), n - 1));
    leftFraction_ = reqTimeBottom_ - k0 * p;
  } else {
    reqTimeBottom_ = 0;
    leftFraction_ = 0;
  }
  if (reqTimeTop_ < last) {
    k1 = static_cast<uint32_t>(std::min<double>(std::max(0.0, std::trunc(reqTimeTop_ / p) + 1), n - 1));
    rightFraction_ = k1 * p - reqTimeTop_;
  } else {
    reqTimeTop_ = last;
    rightFraction_ = 0;
  }
  if (k1 < k0) k1 = k0;
  zoomLength_ = k1 - k0;
  zoomOffset_ = k0;
  // Set last, once offset, length and fractions are all valid, so that ChooseRanges switches to
  // the zoom window.
  AutoScale = 0;
}

void DiagramxLt::PanStep() {
  const int dx = curMouse_.x - lastMouse_.x, dy = curMouse_.y - lastMouse_.y;
  if (dx == 0 && dy == 0) return;
  if (plotWidth_ <= 0 || plotHeight_ <= 0) return;
  for (uint8_t ch = 0; ch < channelCount_; ++ch) {
    LtChannelScale& s = ChannelScale[ch];
    const double d = chartmouse::Shift(dy, s.ShownMax - s.ShownMin, plotHeight_);
    // Starts from the shown range, not the stored zoom range, so a pan out of the automatic view
    // begins without a jump.
    s.ZoomMax = s.ShownMax + d;
    s.ZoomMin = s.ShownMin + d;
  }
  // The record starts at time 0 (no samples before a trigger): the window
  // pans between 0 and the newest sample.
  const chartmouse::Window w = chartmouse::Pan(timeBottom_, timeTop_, dx, plotWidth_, 0, LastTime());
  reqTimeBottom_ = w.Min;
  reqTimeTop_ = w.Max;
  ToZoomWindow();
  Redraw();
  // Marks this distance as used; the next tick moves the chart only by what the mouse has
  // travelled since.
  lastMouse_ = curMouse_;
  if (chartmouse::PointerOutside(image_)) StopPanning();
}

// ---------------------------------------------------------------- cursors

void DiagramxLt::TimeHandleMove(ChartZone* z, TMouseButton, TShiftState, int x, int y) {
  if (ShowTimeCursors) HandleMove(z, x, y, true);
}

void DiagramxLt::ValueHandleMove(ChartZone* z, TMouseButton, TShiftState, int x, int y) {
  if (ShowLevelCursors) HandleMove(z, x, y, false);
}

// The handle's old place and line are copied back; the cursors drawn again.
void DiagramxLt::HandleMove(ChartZone* z, int x, int y, bool time) {
  const int length = time ? plotWidth_ : plotHeight_;
  // Skips repeated events at the same point, and a chart without a plot, where the offset would be
  // divided by a zero length.
  if (TPoint(x, y) == lastMouse_ || length <= 0) return;
  z->Cursor->Offset = chartmouse::CursorOffset(time ? x - plotLeft_ : plotBottom_ - y, length, z->Cursor->RefSpan);
  // Must come before the redraw, since z still holds the handle's old position here;
  // DrawCursorLayer moves it to the new one.
  Restore(chartmouse::CursorStrips(z->Left, z->Top, z->Width, z->Height, time, PlotBox(), kMouse));
  DrawCursorLayer(z);
  lastMouse_ = TPoint(x, y);
}

void DiagramxLt::DrawCursorLayer(ChartZone* top) {
  if (!drawn_) return;
  chartmouse::DrawCursorLayer(
      zOrder_, top, ShowTimeCursors, ShowLevelCursors,
      [this](int i) { i < 2 ? PlaceTimeCursor(i) : PlaceValueCursor(i); },
      [this](const ChartZone* z) { return z == &zones_[1] || z == &zones_[2]; },
      [this](const ChartZone& z, bool timeHandle) {
        DrawHandle(z, timeHandle);
        if (timeHandle) WriteTimeReadouts();
      });
  if (ShowLevelCursors) WriteValueReadouts();
}

void DiagramxLt::PlaceTimeCursor(int i) {
  ChartCursor& cur = cursors_[i];
  ChartZone& z = zones_[1 + i];
  const double span = timeTop_ - timeBottom_;
  if (!(span > 0)) return;
  // Runs before the pixel is worked out, because it may change the offset that the pixel depends
  // on when the span is no longer the one the offset was set for.
  KeepCursorShare(cur.Pixel, cur.Number, span, cur.RefSpan, cur.Offset);
  // An offset of 0.025 in a span of 0.1 on a 400-pixel plot gives pixel 100. The handle is centred
  // on that column and straddles the top edge of the plot, and the line runs from below it to the
  // bottom.
  cur.Pixel = Round(plotWidth_ * cur.Offset / span);
  z.Left = plotLeft_ + cur.Pixel - z.Width / 2;
  z.Top = plotBottom_ - plotHeight_ - z.Height / 2;
  cur.Pixel = std::clamp(cur.Pixel, 0, plotWidth_);
  TCanvas* c = Canvas();
  c->Pen->Color = clBlack;
  c->Pen->Style = psSolid;
  c->Pen->Width = 1;
  c->MoveTo(z.Left + z.Width / 2, z.Top + z.Height);
  c->LineTo(z.Left + z.Width / 2, plotBottom_);
}

void DiagramxLt::PlaceValueCursor(int i) {
  ChartCursor& cur = cursors_[i];
  ChartZone& z = zones_[1 + i];
  const uint8_t lc = LeftAxisChannel < channelCount_ ? LeftAxisChannel : 0;
  // Value cursors are measured on the left axis, upwards from its lower limit; the other channels'
  // readings are derived from that in WriteValueReadouts.
  const double span = ChannelScale[lc].ShownMax - ChannelScale[lc].ShownMin;
  if (!(span > 0)) return;
  KeepCursorShare(cur.Pixel, cur.Number, span, cur.RefSpan, cur.Offset);
  cur.Pixel = Round(plotHeight_ * cur.Offset / span);
  // The handle sits on the right edge of the plot and its line runs left across it.
  z.Left = plotLeft_ + plotWidth_ - z.Width / 2;
  z.Top = plotBottom_ - cur.Pixel - z.Height / 2;
  cur.Pixel = std::clamp(cur.Pixel, 0, plotHeight_);
  TCanvas* c = Canvas();
  c->Pen->Color = clBlack;
  c->Pen->Style = psSolid;
  c->Pen->Width = 1;
  c->MoveTo(z.Left, z.Top + z.Height / 2);
  c->LineTo(plotLeft_, z.Top + z.Height / 2);
}

void DiagramxLt::DrawHandle(const ChartZone& z, bool timeHandle) {
  FontArial(8, false, clBlack);
  DrawCursorHandle(Canvas(), z.Left, z.Top, kHandle, timeHandle, z.Cursor->Number == 1 ? L"1" : L"2");
  Canvas()->Brush->Color = BackColor;
}

void DiagramxLt::WriteTimeReadouts() {
  double t[2];
  for (int i = 0; i < 2; ++i) {
    const ChartZone& z = zones_[1 + i];
    const int idx = chartscale::FindGridMark(timeGrid_.data(), timeGridCount_, z.Left + z.Width / 2);
    // On a grid line the readout shows the line's own value, so rounding to pixels does not turn a
    // round number into a nearby odd one. Elsewhere it is the axis start plus the cursor offset.
    // The zones must have been placed before this.
    t[i] = idx >= 0 ? timeGrid_[idx].Value : timeBottom_ + cursors_[i].Offset;
  }
  if (ReadoutT1) ReadoutT1->Text = chartscale::FormatReadout(t[0]);
  if (ReadoutT2) ReadoutT2->Text = chartscale::FormatReadout(t[1]);
  // Signed: negative when cursor 1 stands left of cursor 2.
  if (ReadoutDt) ReadoutDt->Text = chartscale::FormatReadout(t[0] - t[1]);
}

void DiagramxLt::WriteValueReadouts() {
  const uint8_t lc = LeftAxisChannel < channelCount_ ? LeftAxisChannel : 0;
  const LtChannelScale& left = ChannelScale[lc];
  const double leftSpan = left.ShownMax - left.ShownMin;
  for (uint8_t ch = 0; ch < channelCount_; ++ch) {
    const LtChannelScale& s = ChannelScale[ch];
    double y[2];
    for (int i = 0; i < 2; ++i) {
      const ChartZone& z = zones_[3 + i];
      const ChartCursor& cur = cursors_[2 + i];
      if (ch == lc) {
        const int idx = chartscale::FindGridMark(valueGrid_.data(), valueGridCount_, z.Top + z.Height / 2);
        y[i] = idx >= 0 ? valueGrid_[idx].Value : s.ShownMin + cur.Offset;
      } else {
        // Reads the same height on the channel's own scale. With the left axis from 0 to 10 and an
        // offset of 2.5, a channel shown from -1 to 1 reads 2.5 * (2 / 10) - 1 = -0.5.
        y[i] = cur.Offset * ((s.ShownMax - s.ShownMin) / leftSpan) + s.ShownMin;
      }
    }
    if (ReadoutY1[ch]) ReadoutY1[ch]->Text = chartscale::FormatReadout(y[0]);
    if (ReadoutY2[ch]) ReadoutY2[ch]->Text = chartscale::FormatReadout(y[1]);
    if (ReadoutDy[ch]) ReadoutDy[ch]->Text = chartscale::FormatReadout(y[0] - y[1]);
  }
}

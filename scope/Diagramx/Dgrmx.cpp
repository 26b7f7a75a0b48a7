#include "scope/Diagramx/Dgrmx.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "core/Messaggi.h"
#include "core/forms/Utxgraph.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImageDrawn.h"
#include "scope/core/ChartAxisDraw.h"

namespace {

constexpr TColor kGrid = 0x808080;
constexpr TColor kShade = 0xB8C5C9;
constexpr double kCoordLimit = 1048576;
constexpr int kStripHeight = 38;
constexpr int kHandleSize = 20;

// Limited to +-1048576, then made an integer by adding 0.5 and truncating.
int ToPixel(double v) { return static_cast<int>(std::min(std::max(v, -kCoordLimit), kCoordLimit) + 0.5); }

constexpr double kMinimumSpan = 1e-20;

bool Drawable(double top, double bottom) { return std::isfinite(top) && std::isfinite(bottom) && top > bottom; }

// A major tick at y across a value axis at axisX: from half a tick left of
// it to a whole tick right of it, one pixel short at each end.
void MajorValueTick(TCanvas* c, int axisX, int half, int length, int y) {
  c->MoveTo(axisX - half - 1, y);
  c->LineTo(axisX + length - 1, y);
}

}  // namespace

// ---------------------------------------------------------------- construction

Dgrmx::Dgrmx(TWinControl* parent, uint8_t channelCount, int32_t capacity) : parent_(parent) {
  SamplePeriod = 0.001;
  RingStart = RingEnd = 0;
  TriggerOffset = 0;
  if (channelCount == 0 || channelCount > kDgrmxMaxChannels) {
    inert_ = true;
    if (Application)
      Application->MessageBox(L"Errore numero diagram, max: " + std::to_wstring(kDgrmxMaxChannels) + L"!",
                              LangText(TXT_WARNING), MB_OK | MB_ICONERROR);
    return;
  }
  ChannelCount = channelCount;
  Capacity = std::max<int32_t>(capacity, 2);
  FullScaleSamples = Capacity - 2;

  Image = new TImage(parent ? parent->GetOwner() : nullptr);
  Image->Parent = parent;
  // The chart fills its whole image before drawing on it.
  Image->Opaque = true;
  if (parent) Image->SetBounds(0, 0, parent->ClientWidth, parent->ClientHeight);
  Image->Picture->GetBitmap()->SetSize(Image->Width, Image->Height);
  Image->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    ImageMouseDown(s, b, sh, x, y);
  };
  Image->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { ImageMouseMove(s, sh, x, y); };
  Image->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    ImageMouseUp(s, b, sh, x, y);
  };
  ImageCanvasTakes(Image);  // counted from here on
  Canvas = OwnCanvas();

  RedrawTimer = std::make_unique<TTimer>(nullptr);
  RedrawTimer->Enabled = false;
  RedrawTimer->Interval = 5;
  RedrawTimer->OnTimer = [this](TObject* s) { OnRedrawTimer(s); };
  ScrollTimer = std::make_unique<TTimer>(nullptr);
  ScrollTimer->Enabled = false;
  ScrollTimer->Interval = 5;
  ScrollTimer->OnTimer = [this](TObject* s) { OnScrollTimer(s); };

  Colors = {0x008000, 0xFF0000, 0x000080, 0x0000FF, 0x800000, 0x800080, 0xFF00FF, 0x00FF00, 0x000000, 0x00FFFF};
  for (int i = 0; i < 4; ++i) Visible[i] = 1;
  TimeUnit = L"s";
  Title = LangText(TXT_ANALYZER);
  Font(Canvas, 8, false, clBlack);

  Samples.assign(static_cast<std::size_t>(Capacity), OscSample{});
  scanBlocks_.assign(static_cast<std::size_t>((Capacity + kScanBlock - 1) / kScanBlock), ScanBlock{});
  columnBlocks_.assign(static_cast<std::size_t>((Capacity + kColumnBlock - 1) / kColumnBlock), ColumnBlock{});
  pointLimit_ = std::max<std::size_t>(10010, static_cast<std::size_t>(Capacity) + 10);
  for (auto& pts : points_) pts.reserve(pointLimit_);
  Backing = std::make_unique<TBitmap>();
  Backing->SetSize(Image->Width, Image->Height);

  PlotArea.OnDown = &Dgrmx::PlotDown;
  PlotArea.OnUp = &Dgrmx::PlotUp;
  PlotArea.OnMove = &Dgrmx::PlotMove;
  PlotArea.Next = &StripArea;
  StripArea.OnDown = &Dgrmx::StripDown;
  StripArea.OnUp = &Dgrmx::StripUp;
  StripArea.OnMove = &Dgrmx::StripMove;
  HandleOrder = ChainCursorHandles<Dgrmx>(PlotArea, {&T1Handle, &T2Handle, &Y1Handle, &Y2Handle},
                                         {&CursorT1, &CursorT2, &CursorY1, &CursorY2}, kHandleSize,
                                         &Dgrmx::THandleMove, &Dgrmx::YHandleMove);
  Regions = &PlotArea;
  Reset();
}

Dgrmx::~Dgrmx() {
  if (RedrawTimer) RedrawTimer->Enabled = false;
  if (ScrollTimer) ScrollTimer->Enabled = false;
  delete Image;
}

void Dgrmx::Reset() {
  if (inert_) return;
  RingStart = RingEnd = ZoomStart = ZoomEnd = ZoomOffset = 0;
  for (ScanBlock& b : scanBlocks_) b.valid = false;
  for (ColumnBlock& b : columnBlocks_) b.valid = false;
  scanTracked_ = true;
  trackedStart_ = trackedEnd_ = 0;
  ZoomLeftTrim = ZoomRightTrim = 0;
  PlotWidth = PlotHeight = PlotLeft = PlotBottom = 0;
  BackColor = 0xDDDDDD;
  AutoScale = 1;
  TickLength = 5;
  Band = chartmouse::Band();
  ThumbDragging = 0;
  plotOnlyNext_ = false;
  SetGeometry();
}

TCanvas* Dgrmx::OwnCanvas() const {
  if (redirect_) return redirect_;
  ++ownTakes_;
  return Image->Canvas;
}
int Dgrmx::OwnWidth() const { return redirect_ ? redirectW_ : Image->Picture->Width; }
int Dgrmx::OwnHeight() const { return redirect_ ? redirectH_ : Image->Picture->Height; }

void Dgrmx::SetGeometry() {
  const int w = OwnWidth(), h = OwnHeight();
  Canvas = OwnCanvas();
  PlotArea.Canvas = Canvas;
  PlotArea.Width = w;
  PlotArea.Height = h - kStripHeight;
  PlotArea.Left = PlotArea.Top = 0;
  for (DgrmxArea* a : {&T1Handle, &T2Handle, &Y1Handle, &Y2Handle, &StripArea}) a->Canvas = Canvas;
  StripRect = TRect(0, h - kStripHeight, w, h);
  TrackRect = TRect(10, h - kStripHeight, w - 10, h - 22);
  InnerRect = TRect(12, h - 36, w - 12, h - 24);
}

void Dgrmx::RedirectDrawing(TCanvas* canvas, int width, int height) {
  if (inert_) return;
  redirect_ = canvas;
  redirectW_ = width;
  redirectH_ = height;
  backgroundValid_ = false;
  plotOnlyNext_ = false;
  measureCanvas_ = nullptr;  // a new canvas may sit where the last one was
  Backing->SetSize(width, height);
  SetGeometry();
}

void Dgrmx::Resize() {
  if (inert_) return;
  if (!redirect_) {
    Image->Picture->GetBitmap()->SetSize(Image->Width, Image->Height);
    Backing->SetSize(Image->Width, Image->Height);
  }
  backgroundValid_ = false;
  plotOnlyNext_ = false;
  measureCanvas_ = nullptr;
  SetGeometry();
  Redraw();
}

// ---------------------------------------------------------------- ring

int32_t Dgrmx::RingAdd(int32_t i, int32_t n) const {
  const int64_t v = static_cast<int64_t>(i) + n;
  return static_cast<int32_t>(v >= Capacity ? v - Capacity : v);
}

int32_t Dgrmx::RingDiff(int32_t a, int32_t b) const { return a >= b ? a - b : Capacity - (b - a); }

double Dgrmx::SampleTime(int32_t i, int32_t ref) const {
  return (static_cast<double>(RingDiff(i, ref)) - TriggerOffset) * SamplePeriod;
}

int32_t Dgrmx::SampleCount() const { return RingStart == 0 && RingEnd == 0 ? 0 : RingDiff(RingEnd, RingStart); }
int32_t Dgrmx::WindowCount() const { return ZoomStart == 0 && ZoomEnd == 0 ? 0 : RingDiff(ZoomEnd, ZoomStart); }

void Dgrmx::AddSample(const double* values) {
  if (inert_ || !values) return;
  if (scanTracked_ && (RingStart != trackedStart_ || RingEnd != trackedEnd_)) scanTracked_ = false;
  if (scanTracked_) {
    scanBlocks_[static_cast<std::size_t>(RingEnd / kScanBlock)].valid = false;
    columnBlocks_[static_cast<std::size_t>(RingEnd / kColumnBlock)].valid = false;
  }
  std::memcpy(Samples[static_cast<std::size_t>(RingEnd)].Value, values, ChannelCount * sizeof(double));
  RingEnd = RingAdd(RingEnd, 1);
  if (RingEnd == RingStart) RingStart = RingAdd(RingStart, 1);
  trackedStart_ = RingStart;
  trackedEnd_ = RingEnd;
}

void Dgrmx::ShowChannel(uint8_t shown, uint8_t channel) {
  if (inert_ || channel >= ChannelCount) return;
  Visible[channel] = shown;
  Redraw();
}

void Dgrmx::Redraw() {
  if (inert_) return;
  DrawChart(PlotArea);
}

void Dgrmx::Unzoom() {
  if (inert_) return;
  AutoScale = 1;
  Redraw();
}

int Dgrmx::ScaleToTarget(int n) const {
  if (inert_) return n;
  const TCanvas* own = OwnCanvas();
  const TCanvas* target = target_ ? target_ : own;
  const int from = own->Font->PixelsPerInch, to = target->Font->PixelsPerInch;
  if (from <= 0 || to <= 0) return n;
  return static_cast<int>(static_cast<int64_t>(n) * to / from);
}

void Dgrmx::Font(TCanvas* c, int size, bool bold, TColor colour) const {
  TFont* f = c->Font;
  f->Name = L"Arial";
  f->Size = size;
  f->Style = bold ? TFontStyles{fsBold} : TFontStyles{};
  f->Color = colour;
}

int Dgrmx::TextH(TCanvas* c, int size, bool bold) const {
  Font(c, size, bold, clBlack);
  const std::size_t slot = static_cast<std::size_t>(2 * size + (bold ? 1 : 0));
  if (!MeasuresFor(c) || slot >= textHeights_.size()) return c->TextHeight(L"0");
  int& h = textHeights_[slot];
  if (h == 0) h = c->TextHeight(L"0") + 1;  // stored + 1: a height of 0 is kept too
  return h - 1;
}

int Dgrmx::LabelWidth(TCanvas* c, const UnicodeString& s) const {
  if (!MeasuresFor(c)) return c->TextWidth(s);
  // Labels of a drifting automatic range keep coming: bounded.
  if (labelWidths_.size() >= 4096) labelWidths_.clear();
  auto [it, added] = labelWidths_.try_emplace(s, 0);
  if (added) it->second = c->TextWidth(s);
  return it->second;
}

bool Dgrmx::MeasuresFor(TCanvas* c) const {
  if (c != OwnCanvas()) return false;
  const int ppi = c->Font->PixelsPerInch;
  if (c != measureCanvas_ || ppi != measurePpi_) {
    measureCanvas_ = c;
    measurePpi_ = ppi;
    labelWidths_.clear();
    textHeights_.fill(0);
  }
  return true;
}

// ---------------------------------------------------------------- drawing

void Dgrmx::DrawChart(DgrmxArea& area) {
  if (inert_ || !area.Canvas) return;
  // Someone else took the image's canvas since the last frame: what lies
  // around the plot may no longer be the background.
  const uint32_t othersTakes = redirect_ ? 0 : ImageCanvasTakes(Image) - ownTakes_;
  if (othersTakes != othersTakes_) plotOnlyNext_ = false;
  TCanvas* c = area.Canvas;
  target_ = c;
  const bool own = c == OwnCanvas();
  // Only the view's own image keeps a background; prints and redirected
  // drawings (recording canvases) get every primitive each time.
  const bool cacheable = own && !redirect_ && &area == &PlotArea;
  if (own) ++framesDrawn_;
  const int L = area.Left, T = area.Top, W = area.Width, H = area.Height;
  TickLength = static_cast<uint16_t>(ScaleToTarget(5));
  const int h9 = TextH(c, 9, true);
  LegendRows = LegendRowsFor(c, W);
  const int band = 2 * h9 + (LegendRows - 1) * (h9 + ScaleToTarget(2));
  const int plotHeight = H - band - TickLength - h9 - ScaleToTarget(2) - ScaleToTarget(5);
  if (plotHeight <= 0 || 2 * ScaleToTarget(35) >= W) {
    c->Brush->Style = bsSolid;
    c->Brush->Color = BackColor;
    c->FillRect(TRect(L, T, L + W, T + H));
    if (own) {
      drawn_ = false;
      backingStale_ = false;
      plotOnlyNext_ = false;
      AddChanged(TRect(L, T, L + W, T + H));
      Backing->Canvas()->CopyRect(TRect(0, 0, OwnWidth(), OwnHeight()), c, TRect(0, 0, OwnWidth(), OwnHeight()));
    }
    target_ = nullptr;
    return;
  }
  TitleBand = static_cast<uint16_t>(band);
  PlotHeight = plotHeight;
  PlotBottom = TitleBand + PlotHeight;
  ComputeRanges();
  ComputeValueAxis(area, false);
  ComputeValueAxis(area, true);
  // With the key unchanged (size, texts, colours, time span, and what the
  // value ranges draw) the cached background still holds, and so does its
  // time axis; the shaded band is compared once the cursors follow the span.
  bool reuse = false;
  if (cacheable && backgroundValid_ && PlotWidth > 0 && background_->Width == Image->Picture->Width &&
      background_->Height == Image->Picture->Height) {
    BackgroundKey key = CurrentBackgroundKey(area);
    key.Shade1 = backgroundKey_.Shade1;
    key.Shade2 = backgroundKey_.Shade2;
    if (key.Complete && key == backgroundKey_) {
      RefreshTimeCursors();
      reuse = ShadeBand() == std::make_pair(backgroundKey_.Shade1, backgroundKey_.Shade2);
    }
  }
  const TRect plot(L + PlotLeft, T + PlotBottom - PlotHeight, L + PlotLeft + PlotWidth, T + PlotBottom);
  if (reuse) {
    // Around the plot the image still holds the background when the last
    // frame drew nothing there (no cursor, marker or zoom band) and nothing
    // drew there since: only the plot is drawn again. Otherwise the
    // chart's own rows; the strip below them is DrawStrip's.
    const bool plotOnly = plotOnlyNext_ && plot == plotOnlyRect_ && !ShowTimeCursors && !ShowLevelCursors &&
                          !ShowTriggerMarkers && !Band.Active;
    const TRect copied = plotOnly ? plot : TRect(L, T, L + W, T + H);
    c->CopyRect(copied, background_->Canvas(), copied);
    DrawTraces(area);
    DrawMarksOverPlot(area);
    AddChanged(copied);
  } else {
    c->Brush->Style = bsSolid;
    c->Brush->Color = BackColor;
    c->FillRect(TRect(L, T, L + W, T + H));
    RefreshTimeCursors();
    LeftGridCount = TimeGridCount = 0;
    if (PlotWidth > 0) {
      ComputeTimeAxis(area);
      ShadeOutsideCursors(area);
      DrawGrid(area);
      if (!cacheable) DrawTraces(area);
      DrawValueAxis(area, false);
      DrawValueAxis(area, true);
      DrawTitleAndTimeAxis(area);
      c->Pen->Style = psSolid;
      c->Brush->Color = clBlack;
      c->FrameRect(TRect(L + PlotLeft, T + PlotBottom - PlotHeight, L + PlotLeft + PlotWidth + 1, T + PlotBottom + 1));
      c->Brush->Color = BackColor;
      if (cacheable) {
        if (!background_) background_ = std::make_unique<TBitmap>();
        background_->Assign(*Image->Picture->GetBitmap());
        backgroundKey_ = CurrentBackgroundKey(area);
        backgroundValid_ = true;
        ++backgroundBuilds_;
        DrawTraces(area);
        DrawMarksOverPlot(area);
      }
    } else {
      TimeAxis = DgrmxAxis();
      backgroundValid_ = false;
    }
    AddChanged(TRect(L, T, L + W, T + H));
  }
  if (own) {
    drawn_ = PlotWidth > 0;
    // With a background at hand the copy without cursors is made when a
    // cursor or the zoom band first needs it (RestoreFromBacking), not on
    // every frame.
    backingStale_ = cacheable && backgroundValid_;
    if (!backingStale_) {
      if (redirect_)
        Backing->Canvas()->CopyRect(TRect(0, 0, OwnWidth(), OwnHeight()), c, TRect(0, 0, OwnWidth(), OwnHeight()));
      else
        Backing->Assign(*Image->Picture->GetBitmap());
    }
    if (Band.Active) FrameBand(Band.Rect);
    DrawCursors(nullptr);
    if (DrawStrip()) AddChanged(StripRect);
    // What this frame drew outside the plot decides whether the next one
    // may draw the plot alone.
    plotOnlyNext_ = cacheable && backgroundValid_ && PlotWidth > 0 && !ShowTimeCursors && !ShowLevelCursors &&
                    !ShowTriggerMarkers && !Band.Active;
    plotOnlyRect_ = plot;
    othersTakes_ = redirect_ ? 0 : ImageCanvasTakes(Image) - ownTakes_;
    if (!redirect_ && (RingStart != shownStart_ || RingEnd != shownEnd_)) {
      shownStart_ = RingStart;
      shownEnd_ = RingEnd;
        ImageShowDrawn(Image, changed_);
      changed_ = TRect();
    }
  }
  target_ = nullptr;
}

void Dgrmx::AddChanged(const TRect& r) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  if (changed_.Width() <= 0 || changed_.Height() <= 0) {
    changed_ = r;
    return;
  }
  changed_ = TRect(std::min(changed_.Left, r.Left), std::min(changed_.Top, r.Top), std::max(changed_.Right, r.Right),
                   std::max(changed_.Bottom, r.Bottom));
}

std::pair<int, int> Dgrmx::ShadeBand() const {
  if (!ShowTimeCursors || !ShowRms || CursorT1.Pixel < 0 || CursorT2.Pixel < 0) return {-1, -1};
  return {std::clamp(std::min(CursorT1.Pixel, CursorT2.Pixel), 0, PlotWidth),
          std::clamp(std::max(CursorT1.Pixel, CursorT2.Pixel), 0, PlotWidth)};
}

Dgrmx::BackgroundKey Dgrmx::CurrentBackgroundKey(const DgrmxArea& a) const {
  BackgroundKey k;
  k.Width = a.Width;
  k.Height = a.Height;
  k.PixelsPerInch = a.Canvas ? a.Canvas->Font->PixelsPerInch : 0;
  k.Back = BackColor;
  k.TimeMin = TimeMin;
  k.TimeMax = TimeMax;
  k.TitleMode = TitleMode;
  k.LeftChannel = AxisChannel(LeftAxisChannel);
  k.RightChannel = AxisChannel(RightAxisChannel);
  const DgrmxChannel& l = Channels[k.LeftChannel];
  const DgrmxChannel& r = Channels[k.RightChannel];
  for (bool right : {false, true}) {
    const DgrmxAxis& from = right ? RightAxis : LeftAxis;
    BackgroundKey::Axis& to = right ? k.Right : k.Left;
    to.First = from.First;
    to.Step = from.Step;
    to.Format = from.Format;
    to.LabelWidth = from.LabelWidth;
    ForEachValueMark(a, right, [&](bool major, double, int y) {
      if (to.MarkCount < to.Marks.size())
        to.Marks[to.MarkCount++] = 2 * y + (major ? 1 : 0);
      else
        k.Complete = false;
    });
  }
  k.PlotLeft = PlotLeft;
  k.PlotWidth = PlotWidth;
  k.LeftColour = Colors[k.LeftChannel];
  k.RightColour = Colors[k.RightChannel];
  std::copy(std::begin(l.Name), std::end(l.Name), k.LeftName.begin());
  std::copy(std::begin(r.Name), std::end(r.Name), k.RightName.begin());
  std::copy(std::begin(l.Unit), std::end(l.Unit), k.LeftUnit.begin());
  std::copy(std::begin(r.Unit), std::end(r.Unit), k.RightUnit.begin());
  k.Title = Title;
  k.TimeUnit = TimeUnit;
  const auto band = ShadeBand();
  k.Shade1 = band.first;
  k.Shade2 = band.second;
  return k;
}

// Inside the plot the traces lie under the axes' major ticks and the
// frame: drawn again over them, clipped to the plot, as a drawing from
// scratch leaves them.
void Dgrmx::DrawMarksOverPlot(const DgrmxArea& a) {
  TCanvas* c = a.Canvas;
  const TRect previous = c->GetClipRect();
  const TRect whole(0, 0, c->Width(), c->Height());
  const int top = a.Top + PlotBottom - PlotHeight, bottom = a.Top + PlotBottom;
  c->SetClipRect(TRect(a.Left + PlotLeft, top, a.Left + PlotLeft + PlotWidth, bottom));
  c->Pen->Style = psSolid;
  c->Pen->Width = 1;
  c->Pen->Color = clBlack;
  DrawValueTicks(a, false);
  DrawValueTicks(a, true);
  if (!TimeAxis.Format.empty() && chartscale::StepAdvances(TimeAxis.Step)) {
    const int half = TickLength / 2;
    for (int i = 0; i < TimeGridCount; ++i) {
      c->MoveTo(TimeGrid[i].Pixel, bottom + half + 1);
      c->LineTo(TimeGrid[i].Pixel, bottom - TickLength);
    }
  }
  c->Brush->Color = clBlack;
  c->FrameRect(TRect(a.Left + PlotLeft, top, a.Left + PlotLeft + PlotWidth + 1, bottom + 1));
  c->Brush->Color = BackColor;
  c->SetClipRect(previous == whole ? TRect() : previous);
}

// The major ticks of a value axis (DrawValueAxis draws them with their
// labels; here the tick lines alone).
void Dgrmx::DrawValueTicks(const DgrmxArea& a, bool right) {
  TCanvas* c = a.Canvas;
  const int plotX = a.Left + PlotLeft, plotRight = plotX + PlotWidth, half = TickLength / 2;
  ForEachValueMark(a, right, [&](bool major, double, int y) {
    if (major) MajorValueTick(c, right ? plotRight : plotX, half, TickLength, y);
  });
}

void Dgrmx::MakeBacking() {
  if (!backingStale_) return;
  backingStale_ = false;
  if (!backgroundValid_ || !background_) return;
  Backing->Assign(*background_);
  DgrmxArea a = PlotArea;
  a.Canvas = Backing->Canvas();
  TCanvas* previous = target_;
  target_ = OwnCanvas();  // same pixels per inch as the image
  DrawTraces(a);
  DrawMarksOverPlot(a);
  target_ = previous;
}

// Largest and smallest finite value of each channel over count samples
// from `from`, in one pass (the samples of all channels lie together);
// found[ch] false when a channel has none.
void Dgrmx::ScanWindow(int32_t from, int32_t count, double* top, double* bottom, bool* found) const {
  const uint8_t channels = ChannelCount;
  const double inf = std::numeric_limits<double>::infinity();
  double hi[kDgrmxMaxChannels], lo[kDgrmxMaxChannels];
  for (uint8_t ch = 0; ch < kDgrmxMaxChannels; ++ch) {
    hi[ch] = -inf;
    lo[ch] = inf;
  }
  // The window lies in at most two runs of the ring: no index wraps inside
  // the loop that runs every frame over every shown sample.
  int32_t i = from, left = count;
  while (left > 0 && i >= 0 && i < Capacity) {
    const int32_t run = std::min(left, Capacity - i);
    ScanRun(i, i + run, hi, lo);
    left -= run;
    i = 0;
  }
  for (uint8_t ch = 0; ch < channels; ++ch) {
    found[ch] = hi[ch] >= lo[ch];  // a finite value came
    top[ch] = found[ch] ? hi[ch] : 0;
    bottom[ch] = found[ch] ? lo[ch] : 0;
  }
}

bool Dgrmx::ScanBlocksHold() const {
  if (scanTracked_ && (RingStart != trackedStart_ || RingEnd != trackedEnd_)) scanTracked_ = false;
  return scanTracked_ && scanBlocks_.size() * kScanBlock >= static_cast<std::size_t>(Capacity);
}

// Folds the slots from..to-1 into hi and lo: whole blocks from their kept
// extremes (made when missing), the ends sample by sample. The extremes of
// finite values are the same whichever way they are grouped, and folding
// in order with the same comparison keeps the earlier of equal values.
void Dgrmx::ScanRun(int32_t from, int32_t to, double* hi, double* lo) const {
  const double inf = std::numeric_limits<double>::infinity();
  // All four slots of a sample, without a branch: the compiler keeps the
  // four extremes in vector registers (slots past ChannelCount are
  // scanned and not used).
  auto scan = [this](int32_t a, int32_t b, double* h, double* l) {
    const OscSample* s = &Samples[static_cast<std::size_t>(a)];
    for (int32_t k = 0; k < b - a; ++k)
      for (int ch = 0; ch < kDgrmxMaxChannels; ++ch) {
        const double v = s[k].Value[ch];
        const bool finite = std::isfinite(v);
        h[ch] = finite && v > h[ch] ? v : h[ch];
        l[ch] = finite && v < l[ch] ? v : l[ch];
      }
  };
  if (!ScanBlocksHold()) {
    scan(from, to, hi, lo);
    return;
  }
  int32_t k = from;
  while (k < to) {
    const int32_t start = k / kScanBlock * kScanBlock;
    const int32_t end = std::min(start + kScanBlock, Capacity);
    if (k != start || end > to) {
      const int32_t stop = std::min(end, to);
      scan(k, stop, hi, lo);
      k = stop;
      continue;
    }
    ScanBlock& b = scanBlocks_[static_cast<std::size_t>(start / kScanBlock)];
    if (!b.valid) {
      for (int ch = 0; ch < kDgrmxMaxChannels; ++ch) {
        b.hi[ch] = -inf;
        b.lo[ch] = inf;
      }
      scan(start, end, b.hi, b.lo);
      b.valid = true;
    }
    for (int ch = 0; ch < kDgrmxMaxChannels; ++ch) {
      hi[ch] = b.hi[ch] > hi[ch] ? b.hi[ch] : hi[ch];
      lo[ch] = b.lo[ch] < lo[ch] ? b.lo[ch] : lo[ch];
    }
    k = end;
  }
}

// Folds count ring slots from `from` (wrapping) into hi and lo (finite
// values only) and gap (a value that is not finite came). Whole blocks of
// kColumnBlock slots from their kept extremes (made when missing), the ends
// sample by sample: a trace column spans a few dozen samples of a full
// window, and the block extremes of the frame before mostly still hold.
void Dgrmx::ColumnExtremes(int32_t from, int32_t count, double* hi, double* lo, bool* gap) const {
  // All four slots of a sample, without a branch (as ScanRun).
  auto scan = [this](int32_t a, int32_t b, double* h, double* l, bool* g) {
    const OscSample* s = &Samples[static_cast<std::size_t>(a)];
    for (int32_t k = 0; k < b - a; ++k)
      for (int ch = 0; ch < kDgrmxMaxChannels; ++ch) {
        const double v = s[k].Value[ch];
        const bool finite = std::isfinite(v);
        g[ch] = g[ch] || !finite;
        h[ch] = finite && v > h[ch] ? v : h[ch];
        l[ch] = finite && v < l[ch] ? v : l[ch];
      }
  };
  const bool blocks = ScanBlocksHold() && columnBlocks_.size() * kColumnBlock >= static_cast<std::size_t>(Capacity);
  const double inf = std::numeric_limits<double>::infinity();
  int32_t i = from, left = count;
  while (left > 0 && i >= 0 && i < Capacity) {
    const int32_t to = i + std::min(left, Capacity - i);
    left -= to - i;
    if (!blocks) {
      scan(i, to, hi, lo, gap);
      i = 0;
      continue;
    }
    int32_t k = i;
    while (k < to) {
      const int32_t start = k / kColumnBlock * kColumnBlock;
      const int32_t end = std::min(start + kColumnBlock, Capacity);
      if (k != start || end > to) {
        const int32_t stop = std::min(end, to);
        scan(k, stop, hi, lo, gap);
        k = stop;
        continue;
      }
      ColumnBlock& b = columnBlocks_[static_cast<std::size_t>(start / kColumnBlock)];
      if (!b.valid) {
        for (int ch = 0; ch < kDgrmxMaxChannels; ++ch) {
          b.hi[ch] = -inf;
          b.lo[ch] = inf;
          b.gap[ch] = false;
        }
        scan(start, end, b.hi, b.lo, b.gap);
        b.valid = true;
      }
      for (int ch = 0; ch < kDgrmxMaxChannels; ++ch) {
        hi[ch] = b.hi[ch] > hi[ch] ? b.hi[ch] : hi[ch];
        lo[ch] = b.lo[ch] < lo[ch] ? b.lo[ch] : lo[ch];
        gap[ch] = gap[ch] || b.gap[ch];
      }
      k = end;
    }
    i = 0;
  }
}

// Automatic range of every channel over the window ZoomStart.. (count
// samples): fixed ranges as set, data ranges widened by 5 %, a flat
// channel by 1 around its value. In zoom mode (zoomed) a channel takes its
// zoom range, and the automatic one only when that cannot be drawn.
void Dgrmx::ChannelRangesAuto(int32_t count, bool zoomed) {
  double top[kDgrmxMaxChannels], bottom[kDgrmxMaxChannels];
  bool found[kDgrmxMaxChannels];
  bool scan = false;
  for (uint8_t ch = 0; ch < ChannelCount; ++ch) {
    const DgrmxChannel& k = Channels[ch];
    scan |= !(zoomed && Drawable(k.ZoomMax, k.ZoomMin)) &&
            !(k.Fixed && std::isfinite(k.FixedMax) && std::isfinite(k.FixedMin) && k.FixedMax >= k.FixedMin);
  }
  if (scan && count > 0)
    ScanWindow(ZoomStart, count, top, bottom, found);
  else
    std::fill(found, found + kDgrmxMaxChannels, false);
  for (uint8_t ch = 0; ch < ChannelCount; ++ch) {
    DgrmxChannel& k = Channels[ch];
    if (zoomed && Drawable(k.ZoomMax, k.ZoomMin)) {
      k.Max = k.ZoomMax;
      k.Min = k.ZoomMin;
    } else if (k.Fixed && std::isfinite(k.FixedMax) && std::isfinite(k.FixedMin) && k.FixedMax >= k.FixedMin) {
      k.Max = k.FixedMax;
      k.Min = k.FixedMin;
      if (k.Max == k.Min) {
        k.Max += 1;
        k.Min -= 1;
      }
    } else if (!found[ch]) {
      k.Max = 1;
      k.Min = -1;
    } else {
      k.Max = top[ch];
      k.Min = bottom[ch];
      const double d = k.Max - k.Min;
      // A span no label format can show (values near 1e-40 from a scale
      // the drive did not give) is drawn as a flat channel.
      if (d >= kMinimumSpan) {
        k.Max += 0.05 * d;
        k.Min -= 0.05 * d;
      } else {
        k.Max = std::clamp(k.Max, -2147483648.0, 2147483648.0);
        k.Min = std::clamp(k.Min, -2147483648.0, 2147483648.0);
        k.Max += 1;
        k.Min -= 1;
      }
    }
    if (!Drawable(k.Max, k.Min)) {
      k.Max = 1;
      k.Min = -1;
    }
  }
}

void Dgrmx::ComputeRanges() {
  const int32_t n = SampleCount();
  if (AutoScale || n == 0) {
    if (n > 0) {
      const int32_t full = std::clamp(FullScaleSamples, 0, Capacity - 2);
      ZoomStart = RingStart;
      ZoomEnd = full + 1 < n ? RingAdd(RingStart, full + 1) : RingEnd;
    } else {
      ZoomStart = ZoomEnd = 0;
    }
    ChannelRangesAuto(n > 0 ? RingDiff(ZoomEnd, ZoomStart) : 0);
    if (n > 0) {
      TimeMin = SampleTime(ZoomStart, RingStart);
      TimeMax = SampleTime(RingDiff(ZoomEnd, 1), RingStart);
    } else {
      TimeMin = 0;
      TimeMax = FullScaleSamples * SamplePeriod;
    }
  } else {
    // The stored window, kept inside what the ring holds now.
    const int32_t offset = std::clamp(ZoomOffset, 0, n - 1);
    const int32_t length = std::clamp(ZoomLength, 0, n - 1 - offset);
    ZoomStart = RingAdd(RingStart, offset);
    ZoomEnd = RingAdd(ZoomStart, length);
    ChannelRangesAuto(length + 1, true);
    TimeMin = SampleTime(ZoomStart, RingStart) + ZoomLeftTrim;
    TimeMax = SampleTime(ZoomEnd, RingStart) - ZoomRightTrim;
  }
  if (!Drawable(TimeMax, TimeMin)) {
    const double mid = std::isfinite(TimeMin) ? TimeMin : 0.0;
    TimeMin = mid - 1;
    TimeMax = mid + 1;
  }
}

void Dgrmx::ComputeValueAxis(const DgrmxArea& a, bool right) {
  TCanvas* c = a.Canvas;
  const int h8 = TextH(c, 8, false);
  const DgrmxChannel& k = Channels[AxisChannel(right ? RightAxisChannel : LeftAxisChannel)];
  DgrmxAxis& axis = right ? RightAxis : LeftAxis;
  axis = chartscale::ValueAxisTicks(k.Min, k.Max, PlotHeight, h8,
                                    [this, c](const UnicodeString& s) { return LabelWidth(c, s); });
  if (!right)
    PlotLeft = ScaleToTarget(5) + axis.LabelWidth + ScaleToTarget(3) + TickLength / 2;
  else
    PlotWidth = a.Width - (ScaleToTarget(5) + PlotLeft + axis.LabelWidth + ScaleToTarget(6) + TickLength / 2);
}

void Dgrmx::ComputeTimeAxis(const DgrmxArea& a) {
  TCanvas* c = a.Canvas;
  Font(c, 8, false, clBlack);
  // The step search measures a few hundred labels: measure each character
  // once per drawing (labels are digits, sign, point and exponent only).
  chartscale::LabelWidths widths;
  TimeAxis = chartscale::TimeAxisTicks(TimeMin, TimeMax, PlotWidth, ScaleToTarget(14),
                                       [c, &widths](const UnicodeString& s) {
                                         return widths.Of(s, [c](const UnicodeString& t) { return c->TextWidth(t); });
                                       });
}

void Dgrmx::RefreshTimeCursors() {
  const double span = TimeMax - TimeMin;
  if (span == 0 || CursorT1.RefSpan == 0 || CursorT2.RefSpan == 0) return;
  for (DgrmxCursor* cur : {&CursorT1, &CursorT2}) {
    UpdateTimeCursor(*cur);
    cur->Value = TimeMin + span * cur->Offset / cur->RefSpan;
  }
}

void Dgrmx::ShadeOutsideCursors(const DgrmxArea& a) {
  TCanvas* c = a.Canvas;
  c->Brush->Color = BackColor;
  if (!ShowTimeCursors || !ShowRms || CursorT1.Pixel < 0 || CursorT2.Pixel < 0) return;
  const int p1 = std::clamp(std::min(CursorT1.Pixel, CursorT2.Pixel), 0, PlotWidth);
  const int p2 = std::clamp(std::max(CursorT1.Pixel, CursorT2.Pixel), 0, PlotWidth);
  const int x0 = a.Left + PlotLeft, top = a.Top + PlotBottom - PlotHeight, bottom = a.Top + PlotBottom;
  c->Brush->Color = kShade;
  if (p1 > 0) c->FillRect(TRect(x0, top, x0 + p1, bottom));
  if (p2 < PlotWidth) c->FillRect(TRect(x0 + p2, top, x0 + PlotWidth, bottom));
  c->Brush->Color = BackColor;
}

void Dgrmx::DrawGrid(const DgrmxArea& a) {
  TCanvas* c = a.Canvas;
  c->Pen->Color = kGrid;
  c->Pen->Style = psDot;
  c->Pen->Width = 1;
  c->Brush->Style = bsClear;  // the gaps keep the background (or the shading)
  LeftGridCount = chartscale::GridMarks(LeftAxis, ValuePlace(a, false), LeftGrid.data(), LeftGrid.size());
  TimeGridCount = chartscale::GridMarks(TimeAxis, TimePlace(a), TimeGrid.data(), TimeGrid.size());
  for (int i = 0; i < LeftGridCount; ++i) {
    c->MoveTo(a.Left + PlotLeft, LeftGrid[i].Pixel);
    c->LineTo(a.Left + PlotLeft + PlotWidth, LeftGrid[i].Pixel);
  }
  for (int i = 0; i < TimeGridCount; ++i) {
    c->MoveTo(TimeGrid[i].Pixel, a.Top + PlotBottom);
    c->LineTo(TimeGrid[i].Pixel, a.Top + PlotBottom - PlotHeight);
  }
  c->Pen->Style = psSolid;
  c->Brush->Color = BackColor;
}

// The shown samples feed every channel's point buffer. A column's extremes
// are written when the column ends: its smallest y first, its largest
// second, the previous column turned round when that brings it nearer to
// the trace before it; a value that is not finite ends the line (a gap).
//
// While time runs forward across the plot (the usual case) the walk goes a
// column at a time: a sample's y only falls as its value rises, so a
// column's extremes are those of its largest and smallest value, and only
// two values a column and channel are turned into pixels, not every one.
// A column holding a value that is not finite, or a scale where that
// order does not hold, is walked a sample at a time, as the whole walk was.
void Dgrmx::DrawTraces(const DgrmxArea& a) {
  TCanvas* c = a.Canvas;
  const TRect previous = c->GetClipRect();
  const TRect whole(0, 0, c->Width(), c->Height());
  c->SetClipRect(TRect(a.Left + PlotLeft, a.Top + PlotBottom - PlotHeight, a.Left + PlotLeft + PlotWidth,
                       a.Top + PlotBottom));
  c->Pen->Width = 1;
  c->Pen->Style = psSolid;
  const double t1 = std::min(CursorT1.Value, CursorT2.Value), t2 = std::max(CursorT1.Value, CursorT2.Value);
  const double xScale = PlotWidth / (TimeMax - TimeMin);
  const double x0 = a.Left + PlotLeft, yBase = a.Top + PlotBottom;
  constexpr int kNoColumn = std::numeric_limits<int>::min();
  struct Trace {
    double min = 0, yScale = 0, sumSq = 0, sum = 0;
    int64_t count = 0;
    int x = kNoColumn, colMax = 0, colMin = 0;
  } tr[kDgrmxMaxChannels];
  const uint8_t channels = ChannelCount;
  for (uint8_t ch = 0; ch < channels; ++ch) {
    tr[ch].min = Channels[ch].Min;
    tr[ch].yScale = PlotHeight / (Channels[ch].Max - Channels[ch].Min);
    points_[ch].clear();
  }
  auto closeColumn = [this](std::vector<TPoint>& pts, const Trace& k) {
    if (pts.size() + 2 > pointLimit_) return;  // never reached: two points per column
    pts.push_back(TPoint(k.x, k.colMin));
    pts.push_back(TPoint(k.x, k.colMax));
  };
  // Draws the points gathered for a channel and starts its next segment.
  auto drawSegment = [this, c](uint8_t ch) {
    if (Visible[ch] && !points_[ch].empty()) {
      c->Pen->Color = Colors[ch];
      c->Polyline(points_[ch]);
    }
    points_[ch].clear();
  };
  // A column of channel ch opens at x with its extremes.
  auto openColumn = [&](uint8_t ch, int x, int yMin, int yMax) {
    Trace& k = tr[ch];
    std::vector<TPoint>& pts = points_[ch];
    if (k.x != kNoColumn) {
      closeColumn(pts, k);
      const std::size_t n = pts.size();
      if (n > 3 && std::abs(pts[n - 3].y - pts[n - 2].y) > std::abs(pts[n - 3].y - pts[n - 1].y))
        std::swap(pts[n - 2].y, pts[n - 1].y);
    }
    k.x = x;
    k.colMin = yMin;
    k.colMax = yMax;
  };
  auto yOf = [&](const Trace& k, double v) { return ToPixel(yBase - (v - k.min) * k.yScale); };
  // One value of channel ch in column x.
  auto feed = [&](uint8_t ch, int x, double v) {
    Trace& k = tr[ch];
    if (!std::isfinite(v)) {
      if (k.x != kNoColumn) {
        closeColumn(points_[ch], k);
        drawSegment(ch);
        k.x = kNoColumn;
      }
      return;
    }
    const int y = yOf(k, v);
    if (x == k.x) {
      k.colMax = std::max(k.colMax, y);
      k.colMin = std::min(k.colMin, y);
    } else {
      openColumn(ch, x, y, y);
    }
  };
  auto addBetween = [&](const OscSample& sample) {
    for (uint8_t ch = 0; ch < channels; ++ch) {
      const double v = sample.Value[ch];
      if (!std::isfinite(v)) continue;
      tr[ch].sumSq += v * v;
      tr[ch].sum += v;
      ++tr[ch].count;
    }
  };

  int32_t first = ZoomStart;
  if (ZoomStart != RingStart) first = first == 0 ? Capacity - 1 : first - 1;
  // The distance from RingStart runs along with the index: the time is
  // SampleTime(i, RingStart) without the ring arithmetic per sample.
  const int32_t d0 = RingDiff(first, RingStart);
  auto timeOf = [&](int64_t k) { return (static_cast<double>(d0 + k) - TriggerOffset) * SamplePeriod; };
  auto xOf = [&](int64_t k) { return ToPixel(x0 + (timeOf(k) - TimeMin) * xScale); };
  auto sampleAt = [&](int64_t k) -> const OscSample& {
    int64_t i = first + k;
    if (i >= Capacity) i -= Capacity;
    return Samples[static_cast<std::size_t>(i)];
  };
  const int64_t held = first == RingEnd ? 0 : RingDiff(RingEnd, first);
  const bool forward = SamplePeriod > 0 && std::isfinite(SamplePeriod) && xScale > 0 && std::isfinite(xScale);
  if (!forward) {
    // A sample at a time, up to the first sample at or past TimeMax.
    double last = timeOf(0);
    for (int64_t k = 0; k < held && last < TimeMax; ++k) {
      const double t = timeOf(k);
      last = t;
      const OscSample& sample = sampleAt(k);
      if (t >= t1 && t <= t2) addBetween(sample);
      const int x = xOf(k);
      for (uint8_t ch = 0; ch < channels; ++ch) feed(ch, x, sample.Value[ch]);
    }
  } else {
    // Time rises with k: the first k in [lo, hi] where pred holds (hi when
    // none does).
    auto firstWhere = [](int64_t lo, int64_t hi, auto&& pred) {
      while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (pred(mid))
          hi = mid;
        else
          lo = mid + 1;
      }
      return lo;
    };
    // The walk takes the samples up to the first at or past TimeMax.
    const int64_t past = firstWhere(0, held, [&](int64_t k) { return timeOf(k) >= TimeMax; });
    const int64_t n = past == 0 ? 0 : std::min(held, past + 1);
    const int64_t b0 = firstWhere(0, n, [&](int64_t k) { return timeOf(k) >= t1; });
    const int64_t b1 = firstWhere(b0, n, [&](int64_t k) { return timeOf(k) > t2; });
    for (int64_t k = b0; k < b1; ++k) addBetween(sampleAt(k));
    bool columnWise[kDgrmxMaxChannels];
    for (uint8_t ch = 0; ch < channels; ++ch) columnWise[ch] = tr[ch].yScale > 0 && std::isfinite(tr[ch].yScale);
    const double inf = std::numeric_limits<double>::infinity();
    int64_t k = 0;
    while (k < n) {
      const int x = xOf(k);
      // The column's end: guessed from the scale, then set exactly.
      const double guess = ((x + 0.5 - x0) / xScale + TimeMin) / SamplePeriod + TriggerOffset - d0;
      int64_t e =
          std::isfinite(guess) ? static_cast<int64_t>(std::clamp(std::ceil(guess), double(k + 1), double(n))) : k + 1;
      while (e > k + 1 && xOf(e - 1) != x) --e;
      while (e < n && xOf(e) == x) ++e;
      double top[kDgrmxMaxChannels], bottom[kDgrmxMaxChannels];
      bool gap[kDgrmxMaxChannels];
      for (uint8_t ch = 0; ch < kDgrmxMaxChannels; ++ch) {
        top[ch] = -inf;
        bottom[ch] = inf;
        gap[ch] = false;
      }
      int64_t at = first + k;
      if (at >= Capacity) at -= Capacity;
      ColumnExtremes(static_cast<int32_t>(at), static_cast<int32_t>(e - k), top, bottom, gap);
      bool bySample = false;
      for (uint8_t ch = 0; ch < channels; ++ch) {
        gap[ch] = gap[ch] || !columnWise[ch];
        if (gap[ch])
          bySample = true;
        else
          openColumn(ch, x, yOf(tr[ch], top[ch]), yOf(tr[ch], bottom[ch]));
      }
      // Sample by sample, channel after channel: segments end (and are
      // drawn) in the order of a walk a sample at a time.
      if (bySample)
        for (int64_t s = k; s < e; ++s) {
          const OscSample& sample = sampleAt(s);
          for (uint8_t ch = 0; ch < channels; ++ch)
            if (gap[ch]) feed(ch, x, sample.Value[ch]);
        }
      k = e;
    }
  }
  for (uint8_t ch = 0; ch < channels; ++ch) {
    if (tr[ch].x != kNoColumn) closeColumn(points_[ch], tr[ch]);
    Rms[ch] = Mean[ch] = 0;
    if (tr[ch].count > 0) {
      Rms[ch] = std::sqrt(tr[ch].sumSq / tr[ch].count);
      Mean[ch] = tr[ch].sum / tr[ch].count;
    }
    drawSegment(ch);
  }
  c->SetClipRect(previous == whole ? TRect() : previous);
}

UnicodeString Dgrmx::LegendText(bool right) const {
  const uint8_t ch = AxisChannel(right ? RightAxisChannel : LeftAxisChannel);
  const DgrmxChannel& k = Channels[ch];
  const UnicodeString name(k.Name, wcsnlen(k.Name, 25)), unit(k.Unit, wcsnlen(k.Unit, 10));
  return TitleMode == 1 ? name : L"CH" + std::to_wstring(ch + 1) + L" " + name + L" [" + unit + L"]";
}

int Dgrmx::LegendWidth(TCanvas* c, bool right) const {
  return c->TextHeight(L"0") + ScaleToTarget(3) + c->TextWidth(LegendText(right));
}

int Dgrmx::LegendRowsFor(TCanvas* c, int width) const {
  Font(c, 9, true, clNavy);
  const int h = c->TextHeight(L"0");
  return h / 2 + LegendWidth(c, false) + h + LegendWidth(c, true) + h / 2 <= width ? 1 : 2;
}

TRect Dgrmx::DrawLegend(const DgrmxArea& a, bool right) {
  TCanvas* c = a.Canvas;
  const uint8_t ch = AxisChannel(right ? RightAxisChannel : LeftAxisChannel);
  Font(c, 9, true, clNavy);
  const int h = c->TextHeight(L"0");
  const UnicodeString text = LegendText(right);
  const int tw = c->TextWidth(text);
  const int x = right ? std::max(a.Left + a.Width - (tw + ScaleToTarget(3) + h) - h / 2, a.Left + h / 2)
                      : a.Left + h / 2;
  const int y = a.Top + h / 2 + (right && LegendRows == 2 ? h + ScaleToTarget(2) : 0);
  c->Pen->Color = clBlack;
  c->Pen->Style = psSolid;
  c->Pen->Width = 2;
  c->Brush->Style = bsSolid;
  c->Brush->Color = Colors[ch];
  c->Rectangle(x, y, x + h, y + h);
  c->Pen->Width = 1;
  c->Brush->Style = bsClear;
  const int tx = x + h + ScaleToTarget(3);
  DrawTextInRect(c, TRect(tx, y, tx + tw + 2, y + h), TEXT_ALIGN_LEFT, text);
  c->Brush->Color = BackColor;
  return TRect(x, y, tx + tw + 1, y + h);
}

// The marks of a value axis in drawing order: minor ticks below the first
// label, then each label's major tick and the minor ticks above it.
// f(major, value, y). The grid, the axis, the marks redrawn over the plot
// and the background's key all take their rows from here.
chartscale::AxisPlace Dgrmx::ValuePlace(const DgrmxArea& a, bool right) const {
  const DgrmxChannel& k = Channels[AxisChannel(right ? RightAxisChannel : LeftAxisChannel)];
  return {double(a.Top + PlotBottom), PlotHeight, k.Min, k.Max, true};
}

chartscale::AxisPlace Dgrmx::TimePlace(const DgrmxArea& a) const {
  // Time minor ticks are rounded like the labels.
  return {double(a.Left + PlotLeft), PlotWidth, TimeMin, TimeMax, false, false, true, true};
}

// The marks of a value axis in drawing order: minor ticks below the first
// label, then each label's major tick and the minor ticks above it.
// f(major, value, y). The axis, the marks redrawn over the plot and the
// background's key all take their rows from here; the right axis computes
// its labels' rows, the left takes those of the grid's walk.
template <class F>
void Dgrmx::ForEachValueMark(const DgrmxArea& a, bool right, F&& f) const {
  const DgrmxAxis& axis = right ? RightAxis : LeftAxis;
  const chartscale::AxisPlace place = ValuePlace(a, right);
  chartscale::GridMark marks[100];
  const int n = chartscale::GridMarks(axis, place, marks, 100);
  chartscale::ForEachAxisMark(axis, place, marks, n, f);
}

void Dgrmx::DrawValueAxis(const DgrmxArea& a, bool right) {
  TCanvas* c = a.Canvas;
  const DgrmxAxis& axis = right ? RightAxis : LeftAxis;
  const int plotX = a.Left + PlotLeft, plotRight = plotX + PlotWidth, half = TickLength / 2;
  if (right) RightLabelX = ScaleToTarget(6) + plotRight + half;
  if (axis.Format.empty() || !chartscale::StepAdvances(axis.Step)) return;
  const int h8 = TextH(c, 8, false);
  Font(c, 8, false, clBlack);
  c->Brush->Color = BackColor;
  const int labelLeft = right ? RightLabelX : a.Left + ScaleToTarget(5);
  const int labelRight = right ? RightLabelX + axis.LabelWidth : plotX - ScaleToTarget(3) - half;
  const int axisX = right ? plotRight : plotX;
  chartscale::AxisMarkStyle style;
  style.MinorFrom = right ? plotRight + 1 : plotX - half;
  style.MinorTo = right ? plotRight + 1 + half : plotX;
  style.MajorFrom = axisX - half - 1;  // as MajorValueTick
  style.MajorTo = axisX + TickLength - 1;
  style.LabelFrom = labelLeft;
  style.LabelTo = labelRight;
  style.TextHeight = h8;
  style.MinorColour = kGrid;
  const chartscale::AxisPlace place = ValuePlace(a, right);
  chartscale::GridMark marks[100];
  chartscale::DrawAxisMarks(c, axis, place, marks, chartscale::GridMarks(axis, place, marks, 100), style);
}

void Dgrmx::DrawTitleAndTimeAxis(const DgrmxArea& a) {
  TCanvas* c = a.Canvas;
  // The legends after the value axes: the cells of their top labels reach
  // up into the band, under the legends' ends.
  const TRect left = DrawLegend(a, false), right = DrawLegend(a, true);
  // The title, centred, where the first row has room for it between the
  // legends; left out where it has none.
  const int h9 = TextH(c, 9, true);
  c->Brush->Style = bsClear;
  Font(c, 12, true, clNavy);
  const int tw = c->TextWidth(Title);
  const int from = left.Right + h9, to = (LegendRows == 1 ? right.Left : a.Left + a.Width - h9 / 2) - h9;
  if (tw <= to - from) {
    const int x = std::clamp(a.Left + (a.Width - tw) / 2, from, to - tw);
    DrawTextInRect(c, TRect(x - 1, a.Top, x + tw, a.Top + 2 * h9), TEXT_ALIGN_LEFT, Title);
  }
  const int row = a.Top + PlotBottom + TickLength;
  const int h10 = TextH(c, 10, true);
  Font(c, 10, true, clBlue);
  DrawTextInRect(c, TRect(RightLabelX, row, RightLabelX + RightAxis.LabelWidth, row + h10), TEXT_ALIGN_CENTER,
                 TimeUnit);
  c->Brush->Color = BackColor;
  if (TimeAxis.Format.empty() || !chartscale::StepAdvances(TimeAxis.Step)) return;
  const int h8 = TextH(c, 8, false);
  Font(c, 8, false, clBlack);
  const int bottom = a.Top + PlotBottom, half = TickLength / 2;
  chartscale::AxisMarkStyle style;
  style.ValueAxis = false;
  style.MinorFrom = bottom + half;
  style.MinorTo = bottom;
  style.MajorFrom = bottom + half + 1;
  style.MajorTo = bottom - TickLength;
  style.LabelFrom = row;
  style.TextHeight = h8;
  style.LabelPadLeft = 1;
  style.MinorColour = kGrid;
  chartscale::DrawAxisMarks(c, TimeAxis, TimePlace(a), TimeGrid.data(), TimeGridCount, style);
}

// ---------------------------------------------------------------- print guard

DgrmxLayoutGuard::DgrmxLayoutGuard(Dgrmx& v)
    : v_(v),
      timeMax_(v.TimeMax),
      timeMin_(v.TimeMin),
      plotWidth_(v.PlotWidth),
      plotHeight_(v.PlotHeight),
      plotLeft_(v.PlotLeft),
      plotBottom_(v.PlotBottom),
      zoomStart_(v.ZoomStart),
      zoomEnd_(v.ZoomEnd),
      rightLabelX_(v.RightLabelX),
      tickLength_(v.TickLength),
      titleBand_(v.TitleBand),
      leftGridCount_(v.LeftGridCount),
      timeGridCount_(v.TimeGridCount),
      legendRows_(v.LegendRows),
      left_(v.LeftAxis),
      right_(v.RightAxis),
      time_(v.TimeAxis),
      leftGrid_(v.LeftGrid),
      timeGrid_(v.TimeGrid),
      t1_(v.CursorT1),
      t2_(v.CursorT2),
      y1_(v.CursorY1),
      y2_(v.CursorY2) {
  for (std::size_t i = 0; i < kDgrmxChannelSlots; ++i) {
    max_[i] = v.Channels[i].Max;
    min_[i] = v.Channels[i].Min;
  }
  rms_ = v.Rms;
  mean_ = v.Mean;
}

DgrmxLayoutGuard::~DgrmxLayoutGuard() {
  for (std::size_t i = 0; i < kDgrmxChannelSlots; ++i) {
    v_.Channels[i].Max = max_[i];
    v_.Channels[i].Min = min_[i];
  }
  v_.Rms = rms_;
  v_.Mean = mean_;
  v_.TimeMax = timeMax_;
  v_.TimeMin = timeMin_;
  v_.PlotWidth = plotWidth_;
  v_.PlotHeight = plotHeight_;
  v_.PlotLeft = plotLeft_;
  v_.PlotBottom = plotBottom_;
  v_.ZoomStart = zoomStart_;
  v_.ZoomEnd = zoomEnd_;
  v_.RightLabelX = rightLabelX_;
  v_.TickLength = tickLength_;
  v_.TitleBand = titleBand_;
  v_.LegendRows = legendRows_;
  v_.LeftGridCount = leftGridCount_;
  v_.TimeGridCount = timeGridCount_;
  v_.LeftAxis = left_;
  v_.RightAxis = right_;
  v_.TimeAxis = time_;
  v_.LeftGrid = leftGrid_;
  v_.TimeGrid = timeGrid_;
  v_.CursorT1 = t1_;
  v_.CursorT2 = t2_;
  v_.CursorY1 = y1_;
  v_.CursorY2 = y2_;
}

// Dgrmx with the mouse: regions and their handlers, rubber-band zoom, pan,
// cursors with handles and readouts, trigger markers and the scroll strip.
// All of it draws on the view's own canvas, in image pixels.
#include <algorithm>
#include <cmath>

#include "core/ChartCursorShare.h"
#include "core/forms/Utxgraph.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImageRects.h"
#include "scope/Diagramx/Dgrmx.h"

namespace {

constexpr TColor kShadow = 0x808080;

// The band's edges are erased as the one-pixel lines framed; a level
// handle's old line as the one-pixel row it was drawn on.
constexpr chartmouse::Record kMouse{1, true, 0, 0};

// Truncated toward zero and kept inside int32 (windows far outside the ring
// are clamped when drawn).
int32_t TruncIndex(double v) {
  // A NaN or infinite value gives 0, because converting it to an integer is undefined. The limit
  // of 2.0e9 lies just inside int32's 2147483647, so the cast cannot overflow.
  if (!std::isfinite(v)) return 0;
  return static_cast<int32_t>(std::clamp(std::trunc(v), -2.0e9, 2.0e9));
}

int Round(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(v + 0.5, -1048576.0, 1048576.0));
}

// Writes the first of the grouped formats, seven decimals down to none,
// that fits the control's width less 5; "#,##0" when none does.
void ShowBestFit(TControl* control, double value) {
  if (!control) return;
  // Tries the longest text first. At d == 0 the width is not tested, so the caption is always
  // replaced and never keeps an old value.
  for (int d = 7; d >= 0; --d) {
    const UnicodeString text = chartscale::FormatGrouped(value, d);
    if (d == 0 || ScreenTextWidth(*control->Font, text) < control->Width - 5) {
      control->Caption = text;
      return;
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- dispatch

DgrmxArea* Dgrmx::FindRegionAt(int x, int y) {
  // Children (the cursor handles) are tested before their root, so a handle lying over the plot
  // gets the click first. Within a list the first hit wins; a point outside every region gives
  // null.
  for (DgrmxArea* root = Regions; root; root = root->Next) {
    for (DgrmxArea* a = root->Child; a; a = a->Next) {
      // A handle of cursors not shown takes no clicks.
      const bool shown = a->Cursor == &CursorT1 || a->Cursor == &CursorT2 ? ShowTimeCursors : ShowLevelCursors;
      if (shown && a->Contains(x, y)) return a;
    }
    if (root->Contains(x, y)) return root;
  }
  return nullptr;
}

void Dgrmx::ImageMouseDown(TObject*, TMouseButton button, TShiftState shift, int x, int y) {
  if (!inert_) Captured.Press(this, FindRegionAt(x, y), button, shift, x, y);
}

void Dgrmx::ImageMouseMove(TObject*, TShiftState shift, int x, int y) {
  // A move event carries no button, so mbLeft is only a filler; PlotMove and StripMove read the
  // held buttons from shift instead.
  if (!inert_) Captured.Moved(this, mbLeft, shift, x, y);
}

void Dgrmx::ImageMouseUp(TObject*, TMouseButton button, TShiftState shift, int x, int y) {
  if (!inert_) Captured.Release(this, button, shift, x, y);
}

// ---------------------------------------------------------------- zoom and pan

void Dgrmx::PlotDown(DgrmxArea*, TMouseButton button, TShiftState, int x, int y) {
  // The callback starts a pan. Both mouse points are set equal so that PanStep does nothing until
  // the pointer moves; from then on the redraw timer, not the move events, drives the pan.
  chartmouse::PressPlot(Band, button, x, y, WindowCount() > 0, [&] {
    CurrentMouse = LastMouse = TPoint(x, y);
    panning_ = true;
    RedrawTimer->Enabled = true;
  });
}

void Dgrmx::PlotMove(DgrmxArea*, TMouseButton, TShiftState shift, int x, int y) {
  // The band stays above the scroll strip.
  chartmouse::MovePlot(Band, shift, x, y, StripRect.Top - 1, CurrentMouse, kMouse, [this] {
    // The old edges must be restored before the new frame is drawn, or they would erase parts of
    // it. Backing holds no cursors, so the restored strips cut holes in them and the cursors are
    // drawn again last.
    RestoreBandEdges(Band.Prev);
    FrameBand(Band.Rect);
    DrawCursors(nullptr);
  });
}

// Ends whichever gesture was under way. StopPan also runs after a zoom, where it finds no pan to
// end.
void Dgrmx::PlotUp(DgrmxArea*, TMouseButton, TShiftState, int, int) {
  if (Band.Active) FinishZoomRect();
  StopPan();
}

// Backing may lag behind the last frame, so it is brought up to date first. The same rectangle
// serves as source and target because both use image coordinates.
void Dgrmx::RestoreFromBacking(const TRect& r) {
  MakeBacking();
  Canvas->CopyRect(r, Backing->Canvas(), r);
}

void Dgrmx::RestoreBandEdges(const TRect& r) {
  for (const TRect& strip : chartmouse::BandStrips(r, kMouse)) RestoreFromBacking(strip);
}

void Dgrmx::FrameBand(const TRect& r) {
  // The band is drawn over the image outside a normal frame, so the next frame may not take the
  // shortcut of drawing the plot alone.
  plotOnlyNext_ = false;
  Canvas->Brush->Color = clWhite;
  // FrameRect leaves out the right and bottom coordinates; adding 1 puts the frame on r.Right and
  // r.Bottom themselves, the lines that RestoreBandEdges later erases.
  Canvas->FrameRect(TRect(r.Left, r.Top, r.Right + 1, r.Bottom + 1));
  Canvas->Brush->Color = BackColor;
}

// Turns the released band into a new view. ReleaseBand hands the chosen time and value windows to
// the two setters, and its result decides whether to show everything, apply the zoom or leave the
// picture alone. If no drawing reached the plot, it gets an empty plot rectangle instead of stale
// geometry.
void Dgrmx::FinishZoomRect() {
  RestoreBandEdges(Band.Rect);
  Band.Active = false;
  using chartmouse::Window;
  const chartmouse::BandEnd end = chartmouse::ReleaseBand(
      Band, drawn_ ? chartmouse::Plot{PlotLeft, PlotBottom, PlotWidth, PlotHeight} : chartmouse::Plot{},
      {TimeMin, TimeMax}, ChannelCount, [this](int ch) { return Window{Channels[ch].Min, Channels[ch].Max}; },
      [this](Window t) { ZoomTimeMin = t.Min, ZoomTimeMax = t.Max; },
      [this](int ch, Window v) { Channels[ch].ZoomMin = v.Min, Channels[ch].ZoomMax = v.Max; });
  if (end == chartmouse::BandEnd::Nothing) return;
  if (end == chartmouse::BandEnd::ShowAll) AutoScale = 1;
  if (end == chartmouse::BandEnd::Zoom) ApplyTimeWindow();
  Redraw();
}

// Turns ZoomTimeMin and ZoomTimeMax into whole samples plus the time trimmed at each end. With a
// period of 0.001, no trigger offset and a window from 0.0105 to 0.0203, start is 10, end 21,
// ZoomLength 11, the left trim 0.0005 and the right trim 0.0007. An early return changes neither
// the sample window nor AutoScale.
void Dgrmx::ApplyTimeWindow() {
  if (SampleCount() < 2) return;
  const double p = SamplePeriod;
  if (!(p > 0) || !std::isfinite(p)) return;
  int32_t start;
  double leftTrim, rightTrim;
  // Without pre-trigger samples nothing lies before time 0, so an earlier start is cut to the
  // first sample.
  if (ZoomTimeMin <= 0 && TriggerOffset == 0) {
    ZoomTimeMin = 0;
    start = 0;
    leftTrim = 0;
  } else {
    start = TruncIndex(ZoomTimeMin / p);
    leftTrim = ZoomTimeMin - start * p;
  }
  const double last = NewestTime();
  int32_t end;
  // A window reaching past the newest sample ends exactly on it, so nothing is trimmed on the
  // right.
  if (ZoomTimeMax >= last) {
    ZoomTimeMax = last;
    rightTrim = 0;
    end = TruncIndex(last / p);
  } else {
    // Rounds up to the sample after the window's end, so the trace can reach the right edge;
    // rightTrim is the part beyond it.
    end = TruncIndex(ZoomTimeMax / p) + 1;
    rightTrim = end * p - ZoomTimeMax;
  }
  ZoomLength = end - start;
  // start counts from time 0, ZoomOffset from the oldest sample. With 100 pre-trigger samples, a
  // start of -40 becomes offset 60.
  ZoomOffset = start + TriggerOffset;
  ZoomRightTrim = rightTrim;
  ZoomLeftTrim = leftTrim;
  AutoScale = 0;
}

// RingEnd is the slot after the newest sample, hence the step back by one. The ring must hold a
// sample: ApplyTimeWindow checks the count, and DrawStrip does not ask when the ring is empty.
double Dgrmx::NewestTime() const { return SampleTime(RingDiff(RingEnd, 1), RingStart); }

void Dgrmx::OnRedrawTimer(TObject*) {
  if (inert_) return;
  // A pending redraw comes from dragging a time cursor and goes before panning. Moves between two
  // ticks share one frame; the first tick that finds the pointer at rest stops the timer.
  if (RedrawPending) {
    if (CurrentMouse == LastMouse) {
      RedrawPending = 0;
      RedrawTimer->Enabled = false;
    } else {
      Redraw();
      LastMouse = CurrentMouse;
    }
    return;
  }
  PanStep();
  // The pan also ends when the pointer has left the image, without waiting for a button release.
  if (chartmouse::PointerOutside(Image)) StopPan();
}

void Dgrmx::StopPan() {
  if (Screen && panning_) Screen->Cursor = crDefault;
  panning_ = false;
  // The timer is shared with the time cursor drag, so it keeps running while that still has a
  // redraw pending.
  if (!RedrawPending) RedrawTimer->Enabled = false;
}

void Dgrmx::PanStep() {
  if (CurrentMouse == LastMouse || PlotWidth <= 0 || PlotHeight <= 0) return;
  // One pixel distance is converted with each channel's own range, so traces of different units
  // move together on screen. Max and Min are those of the last drawing, so every step builds on
  // the one before.
  for (uint8_t ch = 0; ch < ChannelCount; ++ch) {
    DgrmxChannel& k = Channels[ch];
    const double d = chartmouse::Shift(CurrentMouse.y - LastMouse.y, k.Max - k.Min, PlotHeight);
    k.ZoomMin = k.Min + d;
    k.ZoomMax = k.Max + d;
  }
  // The pre-trigger samples lie before time 0: the window may pan back to
  // the oldest of them, and forward to the newest sample.
  const chartmouse::Window w = chartmouse::Pan(TimeMin, TimeMax, CurrentMouse.x - LastMouse.x, PlotWidth,
                                               -SamplePeriod * TriggerOffset, NewestTime());
  ZoomTimeMin = w.Min;
  ZoomTimeMax = w.Max;
  ApplyTimeWindow();
  Redraw();
  // Set only after the redraw, so the next step covers just the further movement and no distance
  // is counted twice.
  LastMouse = CurrentMouse;
}

// ---------------------------------------------------------------- cursors

void Dgrmx::UpdateTimeCursor(DgrmxCursor& c) {
  // Offset is the cursor's distance from TimeMin in time units. In a plot 500 pixels wide showing
  // a span of 1, an offset of 0.2 gives pixel 100. An empty, reversed or NaN span leaves the
  // cursor as it was.
  const double span = TimeMax - TimeMin;
  if (!(span > 0)) return;
  KeepCursorShare(c.Pixel, c.Number, span, c.RefSpan, c.Offset);
  c.Pixel = Round(PlotWidth * c.Offset / span);
}

void Dgrmx::PlaceTimeCursor(DgrmxArea& handle) {
  if (inert_ || !handle.Cursor) return;
  DgrmxCursor& c = *handle.Cursor;
  UpdateTimeCursor(c);
  // The handle is centred on the cursor's pixel and on the plot's top edge. It is placed before
  // the clamp below, which limits only the stored pixel.
  handle.Left = c.Pixel + PlotLeft - handle.Width / 2;
  handle.Top = PlotBottom - PlotHeight - handle.Height / 2;
  c.Pixel = std::clamp(c.Pixel, 0, std::max(PlotWidth, 0));
  Canvas->Pen->Color = clBlack;
  Canvas->Pen->Style = psSolid;
  Canvas->Pen->Width = 1;
  Canvas->MoveTo(handle.Left + handle.Width / 2, handle.Top + handle.Height);
  Canvas->LineTo(handle.Left + handle.Width / 2, PlotBottom);
}

// The level counterpart of PlaceTimeCursor. The offset is in units of the left axis channel and is
// measured upwards from its Min, so the pixel is subtracted from PlotBottom. The handle sits on
// the plot's right edge and its line runs back to the left one. handle.Cursor must be set.
void Dgrmx::PlaceLevelCursor(DgrmxArea& handle) {
  DgrmxCursor& c = *handle.Cursor;
  const DgrmxChannel& k = Channels[AxisChannel(LeftAxisChannel)];
  const double span = k.Max - k.Min;
  if (!(span > 0)) return;
  KeepCursorShare(c.Pixel, c.Number, span, c.RefSpan, c.Offset);
  c.Pixel = Round(PlotHeight * c.Offset / span);
  handle.Left = PlotLeft + PlotWidth - handle.Width / 2;
  handle.Top = PlotBottom - c.Pixel - handle.Height / 2;
  c.Pixel = std::clamp(c.Pixel, 0, std::max(PlotHeight, 0));
  Canvas->Pen->Color = clBlack;
  Canvas->Pen->Style = psSolid;
  Canvas->Pen->Width = 1;
  Canvas->MoveTo(handle.Left, handle.Top + handle.Height / 2);
  Canvas->LineTo(PlotLeft, handle.Top + handle.Height / 2);
}

// Stores only the new offset and leaves the drawing to OnRedrawTimer, because the shaded band and
// the RMS and mean values depend on the time cursors and need a whole frame.
void Dgrmx::THandleMove(DgrmxArea* h, TMouseButton, TShiftState, int x, int y) {
  if (TPoint(x, y) == LastMouse || PlotWidth == 0) return;
  DgrmxCursor& c = *h->Cursor;
  c.Offset = chartmouse::CursorOffset(x - PlotLeft, PlotWidth, c.RefSpan);
  CurrentMouse = TPoint(x, y);
  RedrawPending = 1;
  RedrawTimer->Enabled = true;
}

void Dgrmx::YHandleMove(DgrmxArea* h, TMouseButton, TShiftState, int x, int y) {
  if (TPoint(x, y) == LastMouse || PlotHeight <= 0) return;
  DgrmxCursor& c = *h->Cursor;
  c.Offset = chartmouse::CursorOffset(PlotBottom - y, PlotHeight, c.RefSpan);
  const chartmouse::Plot plot{PlotLeft, PlotBottom, PlotWidth, PlotHeight};
  // A level cursor moves without a full redraw. The strips are taken from the handle's old
  // position, so they must be restored before DrawCursors places it anew. Other cursors crossing
  // them are repaired by the same call.
  for (const TRect& r : chartmouse::CursorStrips(h->Left, h->Top, h->Width, h->Height, false, plot, kMouse))
    RestoreFromBacking(r);
  DrawCursors(h);
  LastMouse = TPoint(x, y);
}

void Dgrmx::DrawCursors(DgrmxArea* moved) {
  // Until a drawing has reached the plot there is no valid geometry to place cursors in.
  if (!drawn_) return;
  if (ShowTimeCursors || ShowLevelCursors || ShowTriggerMarkers) plotOnlyNext_ = false;
  // Handles are painted in this order, so a later one covers an earlier one where they overlap.
  chartmouse::RaiseLast(HandleOrder, moved);
  if (ShowTimeCursors) {
    PlaceTimeCursor(T1Handle);
    PlaceTimeCursor(T2Handle);
  }
  if (ShowLevelCursors) {
    PlaceLevelCursor(Y1Handle);
    PlaceLevelCursor(Y2Handle);
  }
  DrawTriggerMarkers();
  // Lines and trigger markers are already drawn, so the handles lie on top of them. The index
  // serves twice: as a place in HandleOrder and as a channel number for the level readouts, which
  // works because a view has at most four channels. The readouts use the handle positions set
  // above.
  for (uint8_t i = 0; i < 4; ++i) {
    DgrmxArea* h = HandleOrder[i];
    const bool timeHandle = h == &T1Handle || h == &T2Handle;
    if (ShowLevelCursors) {
      if (!timeHandle) DrawHandle(*h, false);
      if (i < ChannelCount) WriteLevelReadouts(i);
    }
    if (ShowTimeCursors && timeHandle) {
      DrawHandle(*h, true);
      WriteTimeReadouts();
    }
  }
  if (ShowTimeCursors && ShowRms) WriteRmsReadouts();
}

void Dgrmx::DrawHandle(const DgrmxArea& z, bool timeHandle) {
  TCanvas* c = Canvas;
  const int x = z.Left, y = z.Top, e = z.Width - 1, m = z.Width / 2;
  // Gives the handle's outline shrunk by in pixels on each side; drawn with 0, 2 and 3 it leaves a
  // yellow rim, a grey line and a white face. A time handle points down to its line, a level
  // handle points left. Width is used for both directions, so handles must be square.
  auto shape = [&](int in) {
    if (timeHandle)
      return std::vector<TPoint>{{x + in, y + in}, {x + e - in, y + in}, {x + e - in, y + m},
                                 {x + m, y + e - in}, {x + in, y + m}};
    return std::vector<TPoint>{{x + in, y + m}, {x + m, y + in}, {x + e - in, y + in},
                               {x + e - in, y + e - in}, {x + m, y + e - in}};
  };
  c->Pen->Color = clBlack;
  c->Pen->Style = psSolid;
  c->Pen->Width = 1;
  c->Brush->Color = clYellow;
  c->Polygon(shape(0));
  c->Pen->Color = kShadow;
  c->Brush->Color = kShadow;
  c->Polygon(shape(2));
  c->Pen->Color = clBlack;
  c->Brush->Color = clWhite;
  c->Polygon(shape(3));
  c->Brush->Style = bsClear;
  Font(c, 8, false, clBlack);
  DrawTextInRect(c, timeHandle ? TRect(x, y, x + z.Width, y + m + 3) : TRect(x + 2, y, x + z.Width + 2, y + z.Height),
                 TEXT_ALIGN_CENTER, z.Cursor && z.Cursor->Number == 2 ? L"2" : L"1");
  c->Brush->Color = BackColor;
}

void Dgrmx::WriteTimeReadouts() {
  double t[2];
  const DgrmxArea* handles[2] = {&T1Handle, &T2Handle};
  const DgrmxCursor* cursors[2] = {&CursorT1, &CursorT2};
  for (int i = 0; i < 2; ++i) {
    const int idx =
        chartscale::FindGridMark(TimeGrid.data(), TimeGridCount, handles[i]->Left + handles[i]->Width / 2);
    // A handle standing on a grid mark shows that mark's value, so the readout agrees with the
    // axis instead of differing by a fraction of a pixel.
    t[i] = idx >= 0 ? TimeGrid[idx].Value : TimeMin + cursors[i]->Offset;
  }
  ShowBestFit(ReadoutT1, t[0]);
  ShowBestFit(ReadoutT2, t[1]);
  ShowBestFit(ReadoutDt, t[0] - t[1]);
  // The stored values come straight from the offsets and are not snapped to the grid as the
  // readouts are.
  CursorT1.Value = TimeMin + CursorT1.Offset;
  CursorT2.Value = TimeMin + CursorT2.Offset;
}

void Dgrmx::WriteLevelReadouts(uint8_t ch) {
  const uint8_t l = AxisChannel(LeftAxisChannel);
  const DgrmxChannel& left = Channels[l];
  const DgrmxChannel& k = Channels[ch];
  const DgrmxArea* handles[2] = {&Y1Handle, &Y2Handle};
  const DgrmxCursor* cursors[2] = {&CursorY1, &CursorY2};
  double y[2];
  for (int i = 0; i < 2; ++i) {
    if (ch == l) {
      const int idx =
          chartscale::FindGridMark(LeftGrid.data(), LeftGridCount, handles[i]->Top + handles[i]->Height / 2);
      y[i] = idx >= 0 ? LeftGrid[idx].Value : left.Min + cursors[i]->Offset;
    } else {
      // The offset is in left axis units and is rescaled to this channel's range. With the left
      // axis from 0 to 10, an offset of 2.5 and a channel from -1 to 1, the reading is -1 + 2.5 *
      // 2 / 10 = -0.5.
      y[i] = k.Min + cursors[i]->Offset * (k.Max - k.Min) / (left.Max - left.Min);
    }
  }
  ShowBestFit(ReadoutY1[ch], y[0]);
  ShowBestFit(ReadoutY2[ch], y[1]);
  ShowBestFit(ReadoutDy[ch], y[0] - y[1]);
}

void Dgrmx::WriteRmsReadouts() {
  for (uint8_t ch = 0; ch < ChannelCount; ++ch) {
    ShowBestFit(ReadoutRms[ch], Rms[ch]);
    ShowBestFit(ReadoutMean[ch], Mean[ch]);
  }
}

// ---------------------------------------------------------------- trigger markers

void Dgrmx::DrawTriggerMarkers() {
  // Time and level are handled separately: each gets a marker with a dotted line when it is inside
  // the shown range, otherwise an arrow at the edge beyond which it lies.
  if (!ShowTriggerMarkers || PlotWidth == 0 || PlotHeight == 0) return;
  TCanvas* c = Canvas;
  const int s = 14, half = s / 2;
  const int top = PlotBottom - PlotHeight, b = PlotBottom;
  auto marker = [&](const std::vector<TPoint>& pts, TColor outline, const TRect& letter) {
    c->Pen->Style = psSolid;
    c->Pen->Width = 1;
    c->Pen->Color = outline;
    c->Brush->Color = clRed;
    c->Polygon(pts);
    c->Brush->Style = bsClear;
    Font(c, 8, false, clWhite);
    DrawTextInRect(c, letter, TEXT_ALIGN_CENTER, L"T");
    c->Brush->Color = BackColor;
  };
  auto dotted = [&](int x0, int y0, int x1, int y1) {
    c->Pen->Color = clRed;
    c->Pen->Style = psDot;
    // A clear brush lets the picture show through the gaps between the dots.
    c->Brush->Style = bsClear;
    c->MoveTo(x0, y0);
    c->LineTo(x1, y1);
    c->Pen->Style = psSolid;
  };
  const double span = TimeMax - TimeMin;
  const double t = TriggerSample * SamplePeriod;
  if (t >= TimeMin && t <= TimeMax && span > 0) {
    const int x = Round(PlotWidth * (t - TimeMin) / span) + PlotLeft;
    // Strictly inside only, so the dotted line never covers the plot's left or right frame edge;
    // the marker itself is still drawn there.
    if (x > PlotLeft && x < PlotLeft + PlotWidth) dotted(x, b, x, top);
    marker({{x, b + 3}, {x - half, b + 3}, {x - half, b - 4}, {x, b - 11}, {x + half, b - 4}, {x + half, b + 3}},
           clYellow, TRect(x - half, b - 7, x + half, b + 3));
  } else if (t < TimeMin) {
    const int xt = PlotLeft + 2;
    marker({{xt, b}, {xt + half, b - half}, {xt + s, b - half}, {xt + s, b + half}, {xt + half, b + half}}, clBlack,
           TRect(xt + 4, b - half, xt + s, b + half));
  } else if (t > TimeMax) {
    const int xt = PlotLeft + PlotWidth - 2;
    marker({{xt, b}, {xt - half, b - half}, {xt - s, b - half}, {xt - s, b + half}, {xt - half, b + half}}, clBlack,
           TRect(xt - s, b - half, xt - 4, b + half));
  }
  // The level is judged against the trigger channel's own range, which need not be that of the
  // left axis.
  const DgrmxChannel& k = Channels[AxisChannel(TriggerChannel)];
  const double v = TriggerLevel;
  if (v >= k.Min && v <= k.Max && k.Max > k.Min) {
    const int y = PlotBottom - Round(PlotHeight * (v - k.Min) / (k.Max - k.Min));
    if (y > top && y < b) dotted(PlotLeft, y, PlotLeft + PlotWidth, y);
    const int a = PlotLeft - 3;
    marker({{a, y}, {a, y + half}, {a + half, y + half}, {a + s, y}, {a + half, y - half}, {a, y - half}}, clYellow,
           TRect(a, y - half, a + 10, y + half));
  } else if (v > k.Max) {
    const int x = PlotLeft, yt = top + 2;
    marker({{x, yt}, {x + half, yt + half}, {x + half, yt + s}, {x - half, yt + s}, {x - half, yt + half}}, clBlack,
           TRect(x - half, yt + 4, x + half, yt + s));
  } else if (v < k.Min) {
    const int x = PlotLeft, yt = b - 2;
    marker({{x, yt}, {x + half, yt - half}, {x + half, yt - s}, {x - half, yt - s}, {x - half, yt - half}}, clBlack,
           TRect(x - half, yt - s, x + half, yt - 4));
  }
}

// ---------------------------------------------------------------- scroll strip

int32_t Dgrmx::StripTotal() const {
  // Counts intervals, not samples: 501 samples span 500. An empty ring stands for the full scale,
  // and a longer recording is capped at it.
  const int32_t n = SampleCount();
  int32_t total = n == 0 ? FullScaleSamples : n - 1;
  return std::min(total, FullScaleSamples);
}

TRect Dgrmx::ThumbRect() const { return thumb_; }

void Dgrmx::DrawThumb() {
  DrawButtonFace(Canvas, thumb_, ThumbDragging ? clRed : clGreen, 2, true, true, TEXT_ALIGN_LEFT, UnicodeString());
}

// The strip is drawn again only when what it shows changed (the thumb,
// the span texts, the size or colour) or its pixels were drawn over: a
// running capture with a full window keeps the same strip every frame.
bool Dgrmx::DrawStrip() {
  TCanvas* c = Canvas;
  const int32_t total = StripTotal();
  if (total <= 0) {
    StripArea.Width = StripArea.Height = 0;  // no thumb to take
    StripArea.Left = StripArea.Top = -1;
  } else {
    const int W = InnerRect.Width();
    const double T = total * SamplePeriod, R = TimeMax - TimeMin;
    // During a drag the thumb belongs to the mouse; computing it from the window here would pull
    // it away from the pointer.
    if (!ThumbDragging) {
      // The thumb takes the share of the track that the window takes of the recording. With a
      // track of 400 pixels, 10 s recorded and 2 s shown from 4 s on, it is 80 wide at offset 4 *
      // 320 / 8 = 160. It stays at least 16 wide so it can still be grabbed.
      int width = Round(R * W / T);
      width = std::clamp(width, 16, std::max(W, 16));
      double offset = T != R ? (TriggerOffset * SamplePeriod + TimeMin) * (W - width) / (T - R) : 0.0;
      if (!std::isfinite(offset)) offset = 0;
      ThumbOffset = ThumbPrevOffset =
          std::clamp(static_cast<int32_t>(std::trunc(std::clamp(offset, -1e9, 1e9))), 0, std::max(W - width, 0));
      thumb_ =
          TRect(InnerRect.Left + ThumbOffset, InnerRect.Top, InnerRect.Left + ThumbOffset + width, InnerRect.Bottom);
    }
    // The mouse region follows the thumb, so a press elsewhere on the track does not start a drag.
    StripArea.Left = thumb_.Left;
    StripArea.Top = thumb_.Top;
    StripArea.Width = thumb_.Width();
    StripArea.Height = thumb_.Height();
  }
  StripKey key;
  key.Strip = StripRect;
  key.Back = BackColor;
  key.Total = total > 0;
  key.Thumb = thumb_;
  key.Dragging = ThumbDragging;
  if (total > 0) {
    key.From = chartscale::FormatPicture(L"0.000", -TriggerOffset * SamplePeriod);
    key.To =
        chartscale::FormatPicture(L"0.000", total < FullScaleSamples ? NewestTime() : FullScaleSamples * SamplePeriod);
  }
  key.PixelsPerInch = c->Font->PixelsPerInch;
  key.PenMode = c->Pen->Mode;
  key.BrushStyle = c->Brush->Style;
  key.Clip = c->GetClipRect();
  // Only the view's own image keeps a copy; a redirected or foreign canvas is painted every time.
  const bool own = !redirect_ && c == OwnCanvas();
  const TRect cache(0, 0, StripRect.Width(), StripRect.Height());
  // Equal keys are not enough, since something may have drawn over the strip meanwhile. The pixel
  // comparison comes last as the costliest test, and it needs strip_ to exist with the right size.
  if (own && strip_ && key == stripKey_ && strip_->Width == cache.Right && strip_->Height == cache.Bottom &&
      SameStripPixels()) {
    // Leaves pen, brush and font as painting the strip would have, so later drawing does not
    // depend on whether the copy was used.
    c->Pen->Assign(stripPen_);
    c->Brush->Assign(stripBrush_);
    c->Font->Assign(stripFont_);
    return false;
  }
  PaintStrip(total, key.From, key.To);
  if (!own) return true;
  if (!strip_) strip_ = std::make_unique<TBitmap>();
  strip_->SetSize(cache.Right, cache.Bottom);
  strip_->Canvas()->CopyRect(cache, c, StripRect);
  stripKey_ = key;
  stripPen_.Assign(*c->Pen);
  stripBrush_.Assign(*c->Brush);
  stripFont_.Assign(*c->Font);
  return true;
}

bool Dgrmx::SameStripPixels() const { return SameImageColours(Canvas, StripRect, strip_->Canvas(), 0, 0); }

void Dgrmx::PaintStrip(int32_t total, const UnicodeString& from, const UnicodeString& to) {
  TCanvas* c = Canvas;
  c->Pen->Style = psSolid;
  c->Pen->Width = 1;
  c->Brush->Color = BackColor;
  c->FillRect(StripRect);
  DrawButtonFace(c, TrackRect, clWhite, 1, false, true, TEXT_ALIGN_LEFT, UnicodeString());
  if (total <= 0) return;
  DrawButtonFace(c, InnerRect, clBlue, 1, false, false, TEXT_ALIGN_LEFT, UnicodeString());
  DrawThumb();

  // The span of the whole recording, the thumb marking the shown window.
  const int x1 = InnerRect.Left - 2, x2 = InnerRect.Right + 1;
  const int y0 = InnerRect.Bottom + 2, mid = InnerRect.Bottom + 10;
  c->Pen->Color = clBlack;
  c->MoveTo(x1, y0);
  c->LineTo(x1, InnerRect.Bottom + 18);
  c->MoveTo(x2, y0);
  c->LineTo(x2, InnerRect.Bottom + 18);
  // Too narrow for both arrow heads, so the arrows and texts are left out.
  if (x2 - x1 <= 14) return;
  c->Brush->Color = clBlack;
  c->Polygon({{x1, mid}, {x1 + 5, mid - 5}, {x1 + 5, mid + 5}});
  c->Polygon({{x2, mid}, {x2 - 5, mid - 5}, {x2 - 5, mid + 5}});
  const int h = TextH(c, 8, false);  // sets the font
  c->Brush->Color = 0xDDDDDD;
  const int w1 = LabelWidth(c, from), w2 = LabelWidth(c, to);
  // The 22 pixels cover the 8 pixel margins and 2 spare pixels of both texts, plus a small gap.
  // Two texts of 30 need more than 82 pixels; otherwise neither is drawn.
  if (w1 + w2 + 22 < x2 - x1) {
    DrawTextInRect(c, TRect(x1 + 8, mid - h / 2, x1 + 8 + w1 + 2, mid - h / 2 + h), TEXT_ALIGN_LEFT, from);
    DrawTextInRect(c, TRect(x2 - 8 - w2 - 2, mid - h / 2, x2 - 8, mid - h / 2 + h), TEXT_ALIGN_RIGHT, to);
  }
  c->Brush->Color = BackColor;
}

void Dgrmx::StripDown(DgrmxArea*, TMouseButton button, TShiftState, int x, int) {
  if (button != mbLeft) return;
  // Holds the last pointer position handled, so StripMove works with differences and the thumb
  // does not jump to the pointer.
  ThumbDragX = x;
  ThumbDragging = 1;
  DrawThumb();
}

void Dgrmx::StripMove(DgrmxArea*, TMouseButton, TShiftState shift, int x, int) {
  if (!shift.Contains(ssLeft) || !ThumbDragging || x == ThumbDragX) return;
  if (thumb_.Width() >= InnerRect.Width()) return;
  // Together with the width test this keeps the clamp's lower bound at or below 0 and its upper
  // one at or above 0. With a track from 10 to 410 and a thumb from 300 to 380, a move of 50 is
  // cut to 30.
  if (thumb_.Left < InnerRect.Left || thumb_.Right > InnerRect.Right) return;
  int d = x - ThumbDragX;
  d = std::clamp(d, InnerRect.Left - thumb_.Left, InnerRect.Right - thumb_.Right);
  thumb_.Left += d;
  thumb_.Right += d;
  ThumbOffset = thumb_.Left - InnerRect.Left;
  // Paints the bare track over the old thumb before the new one is drawn.
  DrawButtonFace(Canvas, InnerRect, clBlue, 1, false, false, TEXT_ALIGN_LEFT, UnicodeString());
  DrawThumb();
  StripArea.Left = thumb_.Left;
  ThumbDragX = x;
  // The complement never equals ThumbOffset itself, so the next scroll tick is sure to see a
  // change.
  ThumbPrevOffset = ~ThumbOffset;
  ScrollTimer->Enabled = true;
}

// Does not stop the scroll timer, so a last movement still waiting is carried out.
void Dgrmx::StripUp(DgrmxArea*, TMouseButton, TShiftState, int, int) {
  ThumbDragging = 0;
  DrawThumb();
}

void Dgrmx::OnScrollTimer(TObject*) {
  if (inert_) return;
  // The chart follows at the timer's pace, not with every mouse move, and the timer stops itself
  // once the thumb rests.
  if (ThumbPrevOffset == ThumbOffset) {
    ScrollTimer->Enabled = false;
    return;
  }
  ScrollToThumb();
  ThumbPrevOffset = ThumbOffset;
}

// The reverse of the thumb placement in DrawStrip: offset 160 of 320 free pixels, with 10 s
// recorded and 2 s shown, gives a start at 160 * 8 / 320 = 4 s. The window keeps its length R.
void Dgrmx::ScrollToThumb() {
  const int32_t total = StripTotal();
  const double T = total * SamplePeriod, R = TimeMax - TimeMin;
  const int cspan = InnerRect.Width() - thumb_.Width();
  // A thumb as wide as the track has no free pixels to divide by and nothing to scroll.
  if (cspan == 0) return;
  const double left = ThumbOffset * (T - R) / cspan - TriggerOffset * SamplePeriod;
  ZoomTimeMin = left;
  ZoomTimeMax = left + R;
  if (ZoomTimeMax > T) {
    ZoomTimeMax = T;
    ZoomTimeMin = T - R;
    ThumbOffset = ThumbPrevOffset = T != R ? TruncIndex(cspan * ZoomTimeMin / (T - R)) : 0;
  }
  // ApplyTimeWindow turns automatic scaling off, so the present ranges are copied to the zoom
  // ranges first; otherwise scrolling in time would bring back old value ranges.
  for (uint8_t ch = 0; ch < ChannelCount; ++ch) {
    Channels[ch].ZoomMax = Channels[ch].Max;
    Channels[ch].ZoomMin = Channels[ch].Min;
  }
  ApplyTimeWindow();
  Redraw();
}

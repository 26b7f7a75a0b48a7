// Every chart takes the mouse alike: a left drag draws a band and zooms to
// it, a right drag pans the zoomed window and rests it on the chart's first
// or last sample, a dragged value handle moves its cursor. Each row is one
// chart (the oscilloscope chart with two samples before its trigger, the
// light chart of the tool windows, the cam chart) drawing on the recording
// canvas; what it does is read back from what it drew: the band's frame,
// the strips it copies back from its backing bitmap, its trace, its cursor
// line.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cam/CMxGraph.h"
#include "platform/ui/ExtCtrls.h"
#include "scope/Diagramx/Dgrmx.h"
#include "scope/Diagramxlt/Diagramxlt.h"
#include "tests/cam/chart/ChartTable.h"

namespace {

// One chart as the table drives it.
struct Chart {
  std::shared_ptr<void> owner;
  std::function<void(TMouseButton, TShiftState, int, int)> down, up;
  std::function<void(TShiftState, int, int)> move;
  std::function<void()> tick;                       // the chart's 5 ms timer
  std::function<void()> showValueCursors;           // and redraw
  std::function<TRect()> plot;                      // left, top, right, bottom
  std::function<TRect()> valueHandle;               // value cursor 1's handle zone
};

TRect ZoneRect(int left, int top, int width, int height) { return TRect(left, top, left + width, top + height); }

// The chart's mouse events and its 5 ms timer, as its image and timer call them.
template <class C>
Chart Wire(std::shared_ptr<C> c, void (C::*down)(TObject*, TMouseButton, TShiftState, int, int),
           void (C::*up)(TObject*, TMouseButton, TShiftState, int, int), void (C::*move)(TObject*, TShiftState, int, int),
           void (C::*tick)(TObject*)) {
  C* p = c.get();
  Chart w;
  w.owner = c;
  w.down = [=](TMouseButton b, TShiftState s, int x, int y) { (p->*down)(nullptr, b, s, x, y); };
  w.up = [=](TMouseButton b, TShiftState s, int x, int y) { (p->*up)(nullptr, b, s, x, y); };
  w.move = [=](TShiftState s, int x, int y) { (p->*move)(nullptr, s, x, y); };
  w.tick = [=] { (p->*tick)(nullptr); };
  return w;
}

Chart Oscilloscope(TPanel* panel, TRecordingCanvas& rec) {
  auto v = std::make_shared<Dgrmx>(panel, 1, 100);
  v->RedirectDrawing(&rec, 900, 500);
  v->SamplePeriod = 1;
  v->TriggerOffset = 2;  // samples at -2 .. 8 s
  for (int i = 0; i < 11; ++i) {
    const double s[4] = {double(i % 3), 0, 0, 0};
    v->AddSample(s);
  }
  Dgrmx* p = v.get();
  Chart w = Wire(v, &Dgrmx::ImageMouseDown, &Dgrmx::ImageMouseUp, &Dgrmx::ImageMouseMove, &Dgrmx::OnRedrawTimer);
  w.showValueCursors = [p] {
    p->ShowLevelCursors = 1;
    p->Redraw();
  };
  w.plot = [p] { return TRect(p->PlotLeft, p->PlotBottom - p->PlotHeight, p->PlotLeft + p->PlotWidth, p->PlotBottom); };
  w.valueHandle = [p] { return ZoneRect(p->Y1Handle.Left, p->Y1Handle.Top, p->Y1Handle.Width, p->Y1Handle.Height); };
  return w;
}

Chart Light(TPanel* panel, TRecordingCanvas& rec) {
  auto c = std::make_shared<DiagramxLt>(panel, 1, 100);
  c->RedirectDrawing(&rec, 900, 500);
  c->SamplePeriod = 1;  // samples at 0 .. 10 s
  for (int i = 0; i < 11; ++i) {
    const double s[kLtMaxChannels] = {double(i % 3)};
    c->AddSample(s, 1);
  }
  DiagramxLt* p = c.get();
  Chart w = Wire(c, &DiagramxLt::ImageMouseDown, &DiagramxLt::ImageMouseUp, &DiagramxLt::ImageMouseMove,
                 &DiagramxLt::PanTimerTimer);
  w.showValueCursors = [p] {
    p->ShowLevelCursors = 1;
    p->Redraw();
  };
  w.plot = [p] {
    return TRect(p->PlotLeft(), p->PlotBottom() - p->PlotHeight(), p->PlotLeft() + p->PlotWidth(), p->PlotBottom());
  };
  w.valueHandle = [p] {
    const ChartZone& z = p->HandleZone(2);
    return ZoneRect(z.Left, z.Top, z.Width, z.Height);
  };
  return w;
}

Chart Cam(TPanel* panel, TRecordingCanvas& rec) {
  auto g = std::make_shared<CMxGraph>(panel, 2, 2002);
  g->RedirectScreen(&rec, 900, 500);
  const int32_t keys[] = {0, 100, 50, 300, 200, 400, 100, 0};  // x 0 .. 7
  for (int i = 0; i < 8; ++i) g->AppendKey(keys[i], i, i == 7);
  g->InterpolateLinearAll();
  g->InterpolateCubicAll();
  CMxGraph* p = g.get();
  Chart w = Wire(g, &CMxGraph::OnChartMouseDown, &CMxGraph::OnChartMouseUp, &CMxGraph::OnChartMouseMove,
                 &CMxGraph::OnDragTimer);
  w.showValueCursors = [p] {
    p->yCursorsOn = 1;
    p->Redraw();
  };
  w.plot = [p] {
    const CamGraphScale& s = p->scale;
    return TRect(s.plotLeft, s.plotBottom - s.plotHeight, s.plotLeft + s.plotWidth, s.plotBottom);
  };
  w.valueHandle = [p] {
    const CamHitRegion& z = p->CursorRegion(2);
    return ZoneRect(z.Left, z.Top, z.Width, z.Height);
  };
  return w;
}

// One row: the chart, and the strips it copies back over the band
// (100, 100)-(300, 250) and over a value handle h with its line at row r.
struct Row {
  const char* name;
  std::function<Chart(TPanel*, TRecordingCanvas&)> make;
  std::array<TRect, 4> bandStrips;
  std::function<TRect(const TRect& plot, int row)> lineStrip;
};

const Row kRows[] = {
    {"oscilloscope chart", Oscilloscope,
     {TRect(100, 100, 301, 101), TRect(100, 250, 301, 251), TRect(100, 100, 101, 251), TRect(300, 100, 301, 251)},
     [](const TRect& p, int r) { return TRect(p.Left, r, p.Right + 1, r + 1); }},
    {"light chart", Light,
     {TRect(99, 99, 302, 101), TRect(99, 250, 302, 252), TRect(99, 99, 101, 252), TRect(300, 99, 302, 252)},
     [](const TRect& p, int r) { return TRect(p.Left, r - 1, p.Right + 1, r + 1); }},
    {"cam chart", Cam,
     {TRect(99, 99, 302, 101), TRect(99, 249, 302, 251), TRect(99, 99, 101, 252), TRect(299, 99, 301, 252)},
     [](const TRect& p, int r) { return TRect(p.Left, r - 1, p.Right + 1, r + 2); }},
};

TShiftState Held(TMouseButton b) {
  TShiftState s;
  s << (b == mbLeft ? ssLeft : ssRight);
  return s;
}

// The destination rectangles of the copies from the backing bitmap.
std::vector<TRect> Copies(const TRecordingCanvas& rec) {
  std::vector<TRect> out;
  for (const CanvasOp& op : rec.Ops)
    if (op.kind == CanvasOp::CopyRect && op.args.size() >= 4)
      out.emplace_back(op.args[0], op.args[1], op.args[2], op.args[3]);
  return out;
}

// The x of each point of the longest trace drawn.
std::vector<int> TraceXs(const TRecordingCanvas& rec) {
  const CanvasOp* longest = nullptr;
  for (const CanvasOp& op : rec.Ops)
    if (op.kind == CanvasOp::Polyline && (!longest || op.points.size() > longest->points.size())) longest = &op;
  std::vector<int> xs;
  if (longest)
    for (const TPoint& p : longest->points) xs.push_back(p.x);
  return xs;
}

using ChartMouseTable = ChartTable;

TEST_F(ChartMouseTable, EveryChartZoomsPansAndMovesItsCursorsAsItsRowSays) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    TRecordingCanvas rec(900, 500);
    Chart c = row.make(panel, rec);
    c.tick();  // nothing to do yet
    rec.Clear();
    c.showValueCursors();
    c.showValueCursors = nullptr;
    const TRect plot = c.plot();
    ASSERT_GT(plot.Width(), 300);

    // A band: framed in white, the previous one copied back as the row says.
    c.down(mbLeft, Held(mbLeft), 100, 100);
    c.move(Held(mbLeft), 300, 250);
    rec.Clear();
    c.move(Held(mbLeft), 320, 260);
    const std::vector<TRect> erased = Copies(rec);
    ASSERT_GE(erased.size(), 4u);
    EXPECT_EQ(std::vector<TRect>(erased.begin(), erased.begin() + 4),
              std::vector<TRect>(row.bandStrips.begin(), row.bandStrips.end()));
    bool framed = false;
    for (const CanvasOp& op : rec.OfKind(CanvasOp::FrameRect))
      framed = framed || (op.args == std::vector<int>{100, 100, 321, 261} && op.brushColor == clWhite);
    EXPECT_TRUE(framed);
    c.move(Held(mbLeft), 300, 250);
    rec.Clear();
    c.up(mbLeft, TShiftState(), 300, 250);
    // Zoomed inside the record: the trace is drawn again across the whole
    // plot.
    std::vector<int> xs = TraceXs(rec);
    ASSERT_GE(xs.size(), 3u);
    EXPECT_LE(xs.front(), plot.Left);
    EXPECT_GE(xs.back(), plot.Right);
    const int spacing = xs[1] - xs[0];

    // A band without height: nothing zoomed, nothing drawn again.
    c.down(mbLeft, Held(mbLeft), 150, 200);
    c.move(Held(mbLeft), 250, 200);
    rec.Clear();
    c.up(mbLeft, TShiftState(), 250, 200);
    EXPECT_TRUE(TraceXs(rec).empty());

    // Panned far to the right: the window rests on the first sample, which
    // is drawn on the plot's left edge; the zoom is kept.
    c.down(mbRight, Held(mbRight), 300, 200);
    c.move(Held(mbRight), 5300, 200);
    rec.Clear();
    c.tick();
    xs = TraceXs(rec);
    ASSERT_GE(xs.size(), 2u);
    EXPECT_EQ(xs.front(), plot.Left);
    EXPECT_NEAR(xs[1] - xs[0], spacing, 1);
    c.up(mbRight, TShiftState(), 5300, 200);
    // Far to the left: it rests on the last sample, on the right edge.
    c.down(mbRight, Held(mbRight), 300, 200);
    c.move(Held(mbRight), -5000, 200);
    rec.Clear();
    c.tick();
    xs = TraceXs(rec);
    ASSERT_GE(xs.size(), 2u);
    EXPECT_EQ(xs.back(), plot.Right);
    EXPECT_NEAR(xs.back() - xs[xs.size() - 2], spacing, 1);
    c.up(mbRight, TShiftState(), -5000, 200);

    // A value handle dragged 30 pixels up: its old place and line copied
    // back as the row says, its line drawn 30 pixels higher.
    const TRect h = c.valueHandle();
    const int line = h.Top + h.Height() / 2;
    c.down(mbLeft, Held(mbLeft), h.Left + 10, line);
    rec.Clear();
    c.move(Held(mbLeft), h.Left + 10, line - 30);
    c.up(mbLeft, TShiftState(), h.Left + 10, line - 30);
    const std::vector<TRect> copies = Copies(rec);
    ASSERT_GE(copies.size(), 2u);
    EXPECT_EQ(copies[0], TRect(h.Left - 1, h.Top - 1, h.Right + 1, h.Bottom + 1));
    EXPECT_EQ(copies[1], row.lineStrip(plot, line));
    bool drawn = false;
    for (const CanvasOp& op : rec.OfKind(CanvasOp::LineTo))
      drawn = drawn || (op.args == std::vector<int>{plot.Left, line - 30});
    EXPECT_TRUE(drawn);
  }
}

}  // namespace

// The value axis of every chart follows one table of steps, first labels,
// formats and label widths: each row is drawn by the oscilloscope chart,
// the light chart of the tool windows and the cam chart, on the recording
// canvas (7 pixels per character; Arial 8 is 11 pixels high, so a label
// needs 33 pixels of plot height), and read back from what they drew.
#include <gtest/gtest.h>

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

// What a chart drew on its value axis: the axis, its grid rows and the
// height of its plot.
struct Drawn {
  chartscale::AxisTicks axis;
  std::vector<chartscale::GridMark> grid;
  int plotHeight = 0;
};

// One chart type: draws the fixed range bottom..top on a canvas of the
// given height (width 900) into rec.
struct ChartKind {
  const char* name;
  std::function<Drawn(TPanel*, TRecordingCanvas&, int height, double bottom, double top)> draw;
};

Drawn DrawOscilloscope(TPanel* panel, TRecordingCanvas& rec, int h, double bottom, double top) {
  Dgrmx v(panel, 1, 100);
  v.RedirectDrawing(&rec, 900, h);
  for (int i = 0; i < 11; ++i) {
    const double s[4] = {double(i), 0, 0, 0};
    v.AddSample(s);
  }
  v.Channels[0].Fixed = 1;
  v.Channels[0].FixedMax = top;
  v.Channels[0].FixedMin = bottom;
  v.Redraw();
  return {v.LeftAxis, {v.LeftGrid.begin(), v.LeftGrid.begin() + v.LeftGridCount}, v.PlotHeight};
}

Drawn DrawLight(TPanel* panel, TRecordingCanvas& rec, int h, double bottom, double top) {
  DiagramxLt c(panel, 1, 100);
  c.RedirectDrawing(&rec, 900, h);
  c.SamplePeriod = 0.5;
  for (int i = 0; i < 11; ++i) {
    const double s[kLtMaxChannels] = {double(i)};
    c.AddSample(s, 1);
  }
  c.ChannelScale[0].Fixed = 1;
  c.ChannelScale[0].FixedMax = top;
  c.ChannelScale[0].FixedMin = bottom;
  c.Redraw();
  return {c.LeftTicks(), {c.ValueGrid(), c.ValueGrid() + c.ValueGridCount()}, c.PlotHeight()};
}

Drawn DrawCam(TPanel* panel, TRecordingCanvas& rec, int h, double bottom, double top) {
  CMxGraph g(panel, 2, 2002);
  g.RedirectScreen(&rec, 900, h);
  const int32_t keys[] = {0, 500, 1000};
  for (int i = 0; i < 3; ++i) g.AppendKey(keys[i], i, i == 2);
  g.InterpolateLinearAll();
  g.InterpolateCubicAll();
  for (int k = 0; k < 2; ++k) {
    g.scale.curve[k].fixed = 1;
    g.scale.curve[k].fixedMax = top;
    g.scale.curve[k].fixedMin = bottom;
  }
  g.Redraw();
  Drawn d{g.YAxis(), {}, g.scale.plotHeight};
  for (int i = 0; i < g.YTickCount(); ++i) d.grid.push_back(g.YTick(i));
  return d;
}

const ChartKind kCharts[] = {
    {"oscilloscope chart", DrawOscilloscope},
    {"light chart", DrawLight},
    {"cam chart", DrawCam},
};

// The form and panel of the chart tests; the charts are built per row.
class ChartScaleTable : public ChartTable {
 protected:
  // Draws with a canvas whose plot is plotHeight pixels high: a first
  // drawing tells the chart's margins.
  Drawn DrawWithPlot(const ChartKind& k, TRecordingCanvas& rec, int plotHeight, double bottom, double top) {
    const Drawn first = k.draw(panel, rec, 500, bottom, top);
    rec.Clear();
    return k.draw(panel, rec, 500 + plotHeight - first.plotHeight, bottom, top);
  }
  // The value-axis labels drawn, centred on the rows of the grid.
  static std::vector<std::wstring> LabelsOnGrid(const TRecordingCanvas& rec, const Drawn& d) {
    std::vector<std::wstring> out;
    for (const auto& m : d.grid)
      for (const auto& op : rec.Ops)
        if (op.kind == CanvasOp::TextRect && op.args.size() >= 4 && (op.args[1] + op.args[3]) / 2 == m.Pixel &&
            op.text == chartscale::FormatPicture(d.axis.Format, m.Value)) {
          out.push_back(op.text);
          break;
        }
    return out;
  }
};

TEST_F(ChartScaleTable, EveryChartDrawsTheSameStepsFormatsAndLabels) {
  struct Row {
    double bottom, top;
    int plotHeight;  // room for plotHeight / 33 labels
    double step, first;
    const wchar_t* format;
    int labelWidth;
    std::vector<std::wstring> labels;
  } rows[] = {
      {0, 1, 410, 0.1, 0, L"0.0", 21,  // 12 labels fit
       {L"0.0", L"0.1", L"0.2", L"0.3", L"0.4", L"0.5", L"0.6", L"0.7", L"0.8", L"0.9", L"1.0"}},
      {0, 1, 180, 0.2, 0, L"0.0", 21, {L"0.0", L"0.2", L"0.4", L"0.6", L"0.8", L"1.0"}},  // 5 labels
      {0, 1, 150, 0.25, 0, L"0.00", 28, {L"0.00", L"0.25", L"0.50", L"0.75", L"1.00"}},    // 4: a quarter
      // The first label is the lowest round value inside the range.
      {-0.35, 1.2, 180, 0.5, 0, L"0.0", 21, {L"0.0", L"0.5", L"1.0"}},
      // Labels that reach 1000 switch to the scientific picture.
      {0, 12345, 180, 2500, 0, L"0.###e+", 42, {L"0e+0", L"2.5e+3", L"5e+3", L"7.5e+3", L"1e+4"}},
      // Accumulated steps across zero print a plain zero.
      {-1, 1, 410, 0.2, -1, L"0.0", 28,
       {L"-1.0", L"-0.8", L"-0.6", L"-0.4", L"-0.2", L"0.0", L"0.2", L"0.4", L"0.6", L"0.8", L"1.0"}},
  };
  for (const ChartKind& k : kCharts)
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(k.name) + " " + std::to_string(r.bottom) + ".." + std::to_string(r.top) + " on " +
                   std::to_string(r.plotHeight));
      TRecordingCanvas rec(900, 700);
      const Drawn d = DrawWithPlot(k, rec, r.plotHeight, r.bottom, r.top);
      ASSERT_EQ(d.plotHeight, r.plotHeight);
      EXPECT_NEAR(d.axis.Step, r.step, r.step * 1e-12);
      EXPECT_NEAR(d.axis.First, r.first, 1e-12);
      EXPECT_EQ(d.axis.Format, r.format);
      EXPECT_EQ(d.axis.LabelWidth, r.labelWidth);
      EXPECT_EQ(LabelsOnGrid(rec, d), r.labels);
    }
}

}  // namespace

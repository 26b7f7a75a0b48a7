/*
 * Draws one curve by passing three calls on to a DiagramxLt with a single channel: Start empties
 * it and sets the spacing, Add appends a sample, Redraw paints what has been added.
 */
#include "vc2/pages/motor/Vc2CurveChart.h"

#include "scope/Diagramxlt/Diagramxlt.h"

namespace {

class LightCurveChart : public Vc2CurveChart {
 public:
  LightCurveChart(TWinControl* parent, const Vc2CurveChartSettings& s) : chart_(parent, 1, s.capacity) {
    // The full view (not a zoom) with the fixed value range.
    chart_.ChannelScale[0].Fixed = 1;
    chart_.ChannelScale[0].FixedMin = s.minimum;
    chart_.ChannelScale[0].FixedMax = s.maximum;
    chart_.PenWidth = s.penWidth;
    chart_.Title = s.title;
    chart_.ShowHeader = 1;
    chart_.ShowXTitle = 0;
    chart_.HeaderSecondLine = 0;
    chart_.ShowRightAxis = 0;
    chart_.ChannelColour[0] = 0x0000C0;
  }
  void Start(double spacing) override {
    chart_.Reset();
    chart_.SamplePeriod = spacing;
  }
  // The chart takes a pointer and a count, so the one value is passed as an array of length one.
  void Add(double value) override { chart_.AddSample(&value, 1); }
  void Redraw() override { chart_.Redraw(); }

 private:
  DiagramxLt chart_;
};

}  // namespace

std::unique_ptr<Vc2CurveChart> NewVc2LightCurveChart(TWinControl* parent, const Vc2CurveChartSettings& settings) {
  return std::make_unique<LightCurveChart>(parent, settings);
}

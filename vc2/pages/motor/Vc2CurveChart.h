// The small chart a page draws one curve on (the V/Hz characteristic of the
// motor page): samples at a fixed spacing on a fixed value range. The page
// talks to this interface only; the light chart of the tool windows
// (DiagramxLt) stands behind it on screen. User-interface thread only.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/sys/Str.h"

class TWinControl;

class Vc2CurveChart {
 public:
  virtual ~Vc2CurveChart() = default;
  // Forgets the samples; the next ones are `spacing` apart from 0.
  virtual void Start(double spacing) = 0;
  virtual void Add(double value) = 0;
  virtual void Redraw() = 0;
};

struct Vc2CurveChartSettings {
  uint32_t capacity = 201;     // samples it can hold, plus one
  double minimum = 0, maximum = 110;
  int penWidth = 2;
  UnicodeString title;
};

// The light chart filling `parent`, one channel, with the settings given.
std::unique_ptr<Vc2CurveChart> NewVc2LightCurveChart(TWinControl* parent, const Vc2CurveChartSettings& settings);

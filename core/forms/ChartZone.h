// What the oscilloscope chart and the light chart of the tool windows share
// for their measuring cursors and mouse regions. User-interface thread.
#pragma once
#include <cstdint>

#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

// A measuring cursor: Offset from the axis minimum in axis units, stated
// for the span RefSpan (0 = not placed; core/ChartCursorShare.h keeps the
// two in step); Value the axis value it stands on; Pixel from the plot's
// left edge (time) or bottom (value), -1 before the first placement;
// Number 1 or 2.
struct ChartCursor {
  double Offset = 0;
  double Value = 0;
  double RefSpan = 0;
  int32_t Pixel = -1;
  uint8_t Number = 1;
};

// A rectangle of a chart's image that takes mouse events (the plot, and
// as its children the cursor handles and other regions), with the canvas
// it is drawn on where the chart draws per region.
template <class Chart>
struct ChartZoneOf {
  using Handler = void (Chart::*)(ChartZoneOf* zone, TMouseButton button, TShiftState shift, int x, int y);
  ChartZoneOf* Next = nullptr;
  ChartZoneOf* Child = nullptr;
  TCanvas* Canvas = nullptr;
  int32_t Width = 0, Height = 0, Left = 0, Top = 0;
  ChartCursor* Cursor = nullptr;  // handle zones
  Handler OnDown = nullptr, OnUp = nullptr, OnMove = nullptr;
  bool Contains(int x, int y) const { return x >= Left && x <= Left + Width && y >= Top && y <= Top + Height; }
};

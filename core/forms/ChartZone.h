// What the oscilloscope chart and the light chart of the tool windows share
// for their measuring cursors and mouse regions. User-interface thread.
#pragma once
#include <array>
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

// The four cursor handles of a chart (time 1, time 2, value 1, value 2):
// the plot's children in that order, each `size` pixels square on its
// cursor, the cursors numbered 1, 2, 1, 2. Returns the order they are
// drawn in: value 2 first, so time 1 lies on top.
template <class Chart>
std::array<ChartZoneOf<Chart>*, 4> ChainCursorHandles(ChartZoneOf<Chart>& plot,
                                                      const std::array<ChartZoneOf<Chart>*, 4>& handles,
                                                      const std::array<ChartCursor*, 4>& cursors, int size,
                                                      typename ChartZoneOf<Chart>::Handler timeMove,
                                                      typename ChartZoneOf<Chart>::Handler valueMove) {
  plot.Child = handles[0];
  for (int i = 0; i < 4; ++i) {
    ChartZoneOf<Chart>& z = *handles[i];
    z.Next = i < 3 ? handles[i + 1] : nullptr;
    z.Width = z.Height = size;
    z.Cursor = cursors[i];
    z.OnMove = i < 2 ? timeMove : valueMove;
    cursors[i]->Number = static_cast<uint8_t>(i % 2 + 1);
  }
  return {handles[3], handles[2], handles[1], handles[0]};
}

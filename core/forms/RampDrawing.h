// The speed-over-time picture of the speed-ramp pages: the line primitive
// every point of it is drawn with (RampLineTo), the window-free geometry
// of a linear or S-shaped ramp (times, top speed and the points of each
// segment, all in floating point), and the painting of axes, grid and
// ramp on any canvas. Clockwise pictures rise from the bottom left,
// counter-clockwise ones fall from the top left.
//
// Bounds: a ramp value of 0 is taken as 1 and a jerk of 0 as 2, so the
// geometry never divides by zero. User-interface thread only (painting).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/ui/Graphics.h"

// A line from the canvas pen position to (x + h, y - v) for direction 1,
// else to (x + h, y + v + 1); the pen stays there. (x, y) is the fixed
// origin of the picture, (h, v) the offset of the point.
void RampLineTo(TCanvas* canvas, int x, int y, int h, int v, int direction);
// The point RampLineTo would end at.
TPoint RampPointOf(int x, int y, int h, int v, int direction);

// The part of the picture marked after a change.
enum class RampMark : uint8_t { None = 0, Accel = 1, Decel = 2, Jerk = 3 };

// How a segment is drawn.
enum class RampPen : uint8_t {
  AccelSolid,   // acceleration, solid (2 px blue when marked, else 1 px dark blue)
  AccelDotted,  // acceleration, dotted 1 px
  DecelSolid,
  DecelDotted,
  Plateau,      // dotted blue 1 px
  Jerk,         // red, 2 px when marked, else 1 px
};

struct RampPoint {
  double t = 0;
  double v = 0;
};

// A run of points joined by lines from the point before (the first run
// starts at (0, 0)).
struct RampSegment {
  RampPen Pen;
  std::vector<RampPoint> Points;
};

struct RampGeometry {
  bool SShaped = false;
  // Linear: acceleration and deceleration times; S: the jerk times.
  double Ta = 0, Td = 0;
  double Ca = 0, Cd = 0;  // S only: constant-acceleration and -deceleration times
  double Plateau = 0;
  double Top = 0;    // V
  double Total = 0;  // T
  std::vector<RampSegment> Segments;
};

// Linear: ta = 1000 / a, td = 1000 / d, plateau 0.2 (ta + td), V = 1000.
RampGeometry RampLinearGeometry(uint32_t accel, uint32_t decel);
// S-shaped: ja = a / j, jd = d / j, V = j ja^2 + a ca, R = 2 (ja + jd) +
// ca + cd, plateau 0.1 R.
RampGeometry RampSGeometry(uint32_t accel, uint32_t decel, uint32_t jerk);

// Background of the picture, RGB 250, 249, 241.
extern const TColor kRampBackground;

// Axes and dotted grid of width A and height B from x = 15 (arrow size 3);
// the origin line is at y = 15 + B for direction 1, y = 15 otherwise.
void DrawRampAxes(TCanvas* canvas, int width, int height, int direction);
// The whole picture into a w x h canvas: background, axes and grid, then
// the ramp of the geometry from (18, h - 15) (direction 1) or (18, 15).
void DrawRampPicture(TCanvas* canvas, int w, int h, const RampGeometry& g, RampMark mark, int direction);

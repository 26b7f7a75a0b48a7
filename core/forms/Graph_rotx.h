// Rotated drawing: the rotor dial of the cogging and position-sensor
// calibration windows and the arrows of the encoder phasing windows.
//
// Shapes are defined in a local frame (x right, y up) centred on the middle
// of the given rectangle; a point is turned by RotatePoint and placed at
// (centre x + x', centre y - y'), so angle 0 points to 12 o'clock and
// positive angles (radians) turn clockwise. Pixels are truncated toward
// zero.
#pragma once
#include <cstdint>

#include "platform/ui/Graphics.h"

class TImage;

// x' = x cos a + y sin a; y' = -x sin a + y cos a.
void RotatePoint(double x, double y, double& xr, double& yr, double angle);

// Filled sky-blue arrowhead with a black outline, pointing outwards at
// distance d from (cx, cy): the triangle (0, d), (-10, d - 15), (10, d - 15).
void DrawRotatedArrow(TCanvas* canvas, int cx, int cy, int d, double angle);

// Flags of DrawAngleDial.
enum : unsigned { DIAL_NEEDLE = 1, DIAL_SECTOR = 2 };

// The rotor dial over a whole picture (radius = height / 2): background,
// the swept sector (flag 2), the red needle (flag 1), the toothed wheel and
// the index tab at the angle.
void DrawAngleDial(TCanvas* canvas, int width, int height, double angle, unsigned flags);
void DrawAngleDial(TImage* image, double angle, unsigned flags);

// The layers of the dial; r is the picture's rectangle (its middle is the
// centre). Radii below 1 draw nothing.
// Yellow pie from 12 o'clock clockwise to the angle (modulo a full turn);
// nothing for an angle of exactly 0.
void DrawAngleSector(TCanvas* canvas, const TRect& r, int radius, double angle, TColor colour);
// Triangle with its 20-pixel base on the circle of the radius and its tip
// 10 pixels nearer the centre, black outline, filled with colour.
void DrawDialNeedle(TCanvas* canvas, const TRect& r, int radius, double angle, TColor colour);
// Wheel of `divisions` alternating teeth between the inner and outer radii,
// the hub circle; ring filled silver, hub 0x408080. Lines black, 2 pixels.
void DrawToothedWheel(TCanvas* canvas, const TRect& r, int outer, int inner, int hub, int divisions, double angle);
// Annular sector between the radii inner and outer, one division of
// `divisions` wide, centred on the angle, and the circle of `circle`; the
// area between that circle and the hub (outside the sector) filled
// 0x404080, the disc 0x804000. Lines black, 2 pixels.
void DrawIndexTab(TCanvas* canvas, const TRect& r, int inner, int outer, int circle, int hub, int divisions,
                  double angle);

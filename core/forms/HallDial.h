// The Hall sensor view of the motor feedback pages (both drive lines): a
// dial of six 60-degree sectors labelled with their Hall codes and turned
// by the encoder offset, the sector of the present Hall code red, and in
// mode 1 the rotor (a dark band on the electrical angle, a grey one
// opposite, an arrow); and the two-row grid with the three Hall signals.
//
// Geometry: angles grow clockwise from 12 o'clock; a point at radius r and
// angle a lies at (cx + r sin a, cy - r cos a); angles in counts are
// 65536 per turn. The sectors are closed outlines flood-filled from a point
// inside, so every line is drawn with a solid pen. No state;
// user-interface thread.
#pragma once
#include <cstdint>

#include "platform/sys/Str.h"
#include "platform/ui/Graphics.h"

class TImage;

constexpr TColor kHallDialBackground = 0xE2FEF9;

// The dial on the rectangle `rect` with radius R: `hall` the code 0..7
// (0, 7 and above light no sector), `angle` the electrical angle and
// `offset` the turn of sector 0, both in counts; the rotor only in mode 1
// with `highlight`; no red sector without `highlight`.
void DrawHallDial(TCanvas* canvas, const TRect& rect, int radius, unsigned hall, uint16_t angle, uint16_t offset,
                  int mode, bool highlight);
// The rotor's arrow: tip at radius r along `angle`, base 15 pixels in, 20 wide.
void DrawHallDialRotorArrow(TCanvas* canvas, int cx, int cy, int r, uint16_t angle);
// Fills the image with the background, Arial 8, and draws the dial with
// radius min(width, height) / 2 - 2.
void PaintHallDialImage(TImage* image, unsigned hall, uint16_t angle, uint16_t offset, int mode, bool highlight);
// The same on any canvas of width x height pixels.
void PaintHallDial(TCanvas* canvas, int width, int height, unsigned hall, uint16_t angle, uint16_t offset, int mode,
                   bool highlight);
// The Hall encoder offset (hundredths of a degree, 0..36000) as a dial
// turn in counts (offset x 65536 / 36000).
uint16_t HallDialOffsetCounts(uint16_t hundredthsOfDegree);

// One cell of a Hall signal grid: row 0 the headers "C", "B", "A" (Arial 9
// bold blue), row 1 bit (2 - col) of the code on white, "-" when no code
// is shown (`shown` false).
void DrawHallGridCell(TCanvas* canvas, int col, int row, const TRect& rect, unsigned hall, bool shown);

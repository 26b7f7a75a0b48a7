// The thick arrows and bands that join the blocks of every line's block
// diagrams and the boxes of the state diagrams, drawn from the outlines of
// core/drive/DiagramGeometry.h. User-interface thread only.
#pragma once
#include <cstdint>

#include "platform/ui/Graphics.h"

// Each sets a 1-pixel black pen of the given style and the brush to fill,
// and leaves them so.

void DrawStraightArrow(TCanvas* canvas, uint16_t width, const int16_t x[2], const int16_t y[2], TColor fill,
                       TPenStyle style);
// Writes the points, moved by a pixel, back into x and y.
void DrawElbowArrow(TCanvas* canvas, uint16_t width, int16_t x[3], int16_t y[3], TColor fill, TPenStyle style);
void DrawDoubleBendArrow(TCanvas* canvas, uint16_t width, const int16_t x[4], const int16_t y[4], TColor fill,
                         TPenStyle style);
// Writes the points, moved by a pixel, back into x and y.
void DrawElbowBand(TCanvas* canvas, uint16_t width, int16_t x[3], int16_t y[3], TColor fill, TPenStyle style);

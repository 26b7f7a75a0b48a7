// What the status-bar painters of every line share (the main frames' and
// the tool windows' cells of the VC2, AFE and VC1 lines): the canvas a
// cell draws on, the cleared inner rectangle with a plain black font, bold
// text, and the lamp square at the cell's right end. Each line's painters
// keep their texts, colours and lamp rules.
//
// User-interface thread only, as the bars (core/forms/Stbar.h).
#pragma once
#include <cstdint>

#include "core/forms/Stbar.h"
#include "platform/ui/Graphics.h"

// A cell being drawn: its canvas and its inner rectangle.
struct StbarCellCanvas {
  TCanvas* cv;
  TRect r;
};

// The canvas of the bar on the image's panel (its bitmap canvas, which a
// test may replace by a recording one); the image's own without a bar.
TCanvas* StbarCanvasOf(TImage* image);
// Starts cell `index`: the inner rectangle (x + 1, y + 1) to
// (x + width - 1, y + height - bottomInset) filled with the button face,
// the font plain black. False, drawing nothing, without an image or cell.
bool StbarBeginCell(TImage* image, StbarCell** cells, uint16_t index, StbarCellCanvas& c, int bottomInset = 2);
void StbarCellBold(StbarCellCanvas& c, bool on);
// The lamp: an 11-pixel square at the right end of the inner rectangle,
// one pixel inside its top and bottom, outlined in pen.
void StbarCellLamp(StbarCellCanvas& c, TColor colour, TColor pen = clBlack);

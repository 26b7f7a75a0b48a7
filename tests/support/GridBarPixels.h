// Whether a grid cell, painted by the grid's own draw handler, shows a
// progress bar of value against maximum in a colour with its percentage in
// a font size: the cell is painted onto the grid's canvas and compared,
// pixel by pixel one pixel inside the cell, with the shared progress bar
// drawn alone with those arguments. So a page's bar is pinned by what it
// shows, colour and text size included, not by the arguments it passes.
//
// Header-only: the support library itself does not link the core.
#pragma once
#include <cstdint>

#include "core/forms/Graph_draw.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Grids.h"

inline bool GridCellShowsBar(TDrawGrid* grid, int col, int row, TColor colour, uint32_t maximum, uint32_t value,
                             int fontSize) {
  if (!grid || !grid->OnDrawCell) return false;
  const TRect cell = grid->CellRect(col, row);
  const TRect inner(cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1);
  const int w = inner.Right - inner.Left, h = inner.Bottom - inner.Top;
  if (w <= 0 || h <= 0) return false;
  TCanvas* shown = grid->GetCanvas();
  grid->OnDrawCell(grid, col, row, cell, TGridDrawState{});
  TBitmap expected;
  expected.SetSize(w, h);
  TCanvas* e = expected.Canvas();
  e->Font->PixelsPerInch = shown->Font->PixelsPerInch;
  e->Brush->Color = clWhite;
  e->FillRect(TRect(0, 0, w, h));
  DrawProgressBar(e, TRect(0, 0, w, h), colour, maximum, value, fontSize);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (shown->GetPixel(inner.Left + x, inner.Top + y) != e->GetPixel(x, y)) return false;
  return true;
}

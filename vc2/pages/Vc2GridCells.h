// What the owner-drawn grids with in-cell editors share (the position
// table, vc2/pages/position/Vc2PosTableGrid.h, and the cam table of the electronic
// cam page): the hidden host panels laid over the current cell, the first
// and last visible rows the 30 ms check keeps the current cell between,
// the fit of an editor into its host and the "Address: " hint of the bound
// field. User-interface thread only.
#pragma once
#include <cstdint>

#include "core/forms/MemoUpDwx.h"
#include "platform/ui/Vcl.h"

// An owner-drawn grid filling its parent: one fixed column and row, the
// given columns, rows and row height, grid lines, Arial 10.
TStringGrid* Vc2NewCellGrid(TComponent* owner, TWinControl* parent, int cols, int rows, int rowHeight);
// The hidden panel of the in-cell combo (a drop-down list filling it).
TPanel* Vc2NewInCellCombo(TComponent* owner, TWinControl* grid, TComboBox*& combo);
// A title cell: button face, bold blue text centred (Arial 10).
void Vc2DrawGridTitle(TCanvas* cv, const TRect& rect, const UnicodeString& text);
// The index cell of the position and cam tables: a raised highlight face
// with a yellow brush when the row is the entry in use, else the plain
// window; the pen black.
void Vc2DrawIndexFace(TCanvas* cv, const TRect& rect, bool active);
// The disc of an index cell, as high as the cell less 3 pixels and
// centred; the font then bold. Returns the disc's box.
TRect Vc2DrawIndexDisc(TCanvas* cv, const TRect& rect);
// An index cell's number, centred in box in the colour given.
void Vc2DrawIndexNumber(TCanvas* cv, const TRect& box, TColor colour, const UnicodeString& text);
// A hidden, borderless host of an in-cell editor, child of the grid.
TFlowPanel* Vc2NewInCellHost(TComponent* owner, TWinControl* grid);
// Lays the host over cell (col, row): 2 pixels in from the cell's corner,
// the cell's size.
void Vc2PlaceInCell(TStringGrid* grid, TWinControl* host, int col, int row);
// The 30 ms check that keeps the in-cell editor on the current cell, on
// the grid's owner. What it watches moves between ticks only at the user's
// hand (a move of the current cell, a scroll) or in the drive's values the
// frame's ticks read: an idle tick waits for another wake-up of the thread
// (one interval at most), and a scroll of the grid brings the next one at
// its own pace. The page's cell selection handler calls Vc2GridMoved.
TTimer* Vc2NewGridCheck(TComponent* owner, TStringGrid* grid, TNotifyEvent check);
// The current cell moved: the next check comes at its own pace.
void Vc2GridMoved(TTimer* check);
// First visible and last fully visible data rows (-1 when none).
void Vc2GridVisibleRows(TStringGrid* grid, int& first, int& last);
// The up/down and the memo of an in-cell editor fill the host's height
// (less 3), the memo the width the up/down leaves.
template <class T>
void Vc2FitInCell(MemoUpDwx<T>& editor, TWinControl* host) {
  const int h = host->Height() - 3;
  editor.UpDown->Height = h;
  editor.Memo->Height = h;
  const int w = host->Width() - editor.UpDown->Width() - 6;
  editor.Memo->Width = w > 10 ? w : 10;
}
// "Address: " and the field's short bus address: on an enabled memo with
// its range hint, on the host while the memo is disabled, and always on a
// host without a memo (a combo's panel). A field without an address the
// drive knows on the bus in use keeps the range hint alone.
void Vc2InCellHint(TWinControl* host, TMemo* memo, const void* field, uint8_t view, const UnicodeString& rangeHint);

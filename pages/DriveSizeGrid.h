// The drive-size list both lines' size pages show: a grid of the sorted
// copy of a size table (core/DriveSizeTable.h), one row per size, the
// size stored in the image marked white on the highlight colour. What a
// cell shows is a window-free function of the table, the marked position
// and the temperature column of the voltage class, so that the size pages of
// every line compose and draw their cells with one implementation.
#pragma once
#include <cstdint>

#include "core/DriveSizeTable.h"
#include "platform/ui/Vcl.h"

constexpr int kDriveSizeGridColumns = 9;

// What a cell of the grid shows and how.
struct DriveSizeGridCell {
  UnicodeString Text;
  TColor Fill = clWhite;
  TColor Colour = clBlack;
  bool Bold = false;
  TAlignment Align = taRightJustify;
};

// The name of a row: its 12 ASCII bytes up to the first zero.
UnicodeString DriveSizeRowName(const DriveSizeRow& row);

// Cell (col, row) of the list of `table`: the title row, the row numbers,
// then sorted row `row` - 1. `marked` is the sorted position of the size in
// the image (anything outside the table marks no row); `temperatureWord` is
// the index into the row's W of the over-temperature threshold of the
// image's voltage class, -1 when the class has none (the column shows
// "-----").
DriveSizeGridCell DriveSizeGridCellOf(const DriveSizeTableDescriptor& table, int col, int row, int32_t marked,
                                      int temperatureWord);

// The grid's columns, fixed row and column, row height and owner drawing.
void SetUpDriveSizeGrid(TStringGrid* grid);
// Draws a cell as DriveSizeGridCellOf composed it.
void DrawDriveSizeGridCell(TStringGrid* grid, int row, const TRect& rect, const DriveSizeGridCell& cell);

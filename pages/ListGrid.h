// The owner-drawn list grids of the pages (alarm lists, CiA 301 tables):
// how one is built and how a cell's text is drawn. User-interface thread.
#pragma once
#include <initializer_list>

#include "platform/ui/Vcl.h"

// A string grid on its parent with `fixedCols` fixed columns and one fixed
// row (the grids of the pages and their windows).
TStringGrid* NewGrid(TComponent* owner, TWinControl* parent, TAlign align, int cols, int rows, int fixedCols,
                     int rowHeight);
// A list grid filling the parent, drawn by its page (one fixed column and
// row, Arial 11 pixels); `widths` are those of the columns.
TStringGrid* NewListGrid(TComponent* owner, TWinControl* parent, int rows, std::initializer_list<int> widths,
                         int rowHeight = 15);
// One cell of an owner-drawn list grid: filled, its text (if any) in Arial
// 11 pixels, centred vertically and `inset` pixels from the side it is
// aligned to; a right-aligned text keeps `rightReserve` more pixels free.
void DrawListCell(TCanvas* cv, const TRect& rect, const UnicodeString& text, TColor fill, TColor colour, bool bold,
                  TAlignment align, int inset, int rightReserve = 0);
// The width a cell's text takes as DrawListCell draws it, with `inset` on
// both sides (a column at least this wide shows it whole).
int ListCellWidth(const UnicodeString& text, bool bold, int inset);

/*
 * Creates string grids and paints their cells for pages that draw lists themselves.
 * SetListCellFont is shared by DrawListCell and ListCellWidth, so that a measured width matches
 * the drawn text; a font change belongs there.
 */
#include "pages/ListGrid.h"

namespace {

// The font of a list cell's text, as drawn and as measured.
void SetListCellFont(TFont* font, bool bold) {
  font->Name = L"Arial";
  font->Height = -11;
  font->Style = bold ? (TFontStyles() << fsBold) : TFontStyles();
}

}  // namespace

TStringGrid* NewGrid(TComponent* owner, TWinControl* parent, TAlign align, int cols, int rows, int fixedCols,
                     int rowHeight) {
  auto* g = new TStringGrid(owner);
  g->Parent = parent;
  g->Align = align;
  // The totals go in before the fixed counts, because a VCL grid requires fewer fixed rows and
  // columns than it has in all.
  g->ColCount = cols;
  g->RowCount = rows;
  g->FixedCols = fixedCols;
  g->FixedRows = 1;
  g->DefaultRowHeight = rowHeight;
  return g;
}

TStringGrid* NewListGrid(TComponent* owner, TWinControl* parent, int rows, std::initializer_list<int> widths,
                         int rowHeight) {
  auto* g = NewGrid(owner, parent, alClient, static_cast<int>(widths.size()), rows, 1, rowHeight);
  int col = 0;
  for (int w : widths) g->ColWidths[col++] = w;
  g->Options = TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine};
  // With default drawing off the grid paints no cell content, so the page must draw it in its cell
  // handler.
  g->DefaultDrawing = false;
  g->Font->Name = L"Arial";
  g->Font->Height = -11;
  return g;
}

void DrawListCell(TCanvas* cv, const TRect& rect, const UnicodeString& text, TColor fill, TColor colour, bool bold,
                  TAlignment align, int inset, int rightReserve) {
  cv->Brush->Color = fill;
  cv->Brush->Style = bsSolid;
  cv->FillRect(rect);
  SetListCellFont(cv->Font, bold);
  cv->Font->Color = colour;
  // An empty text still gets its fill, which wipes what the cell showed before.
  if (text.empty()) return;
  const int h = cv->TextHeight(text);
  const int y = rect.Top + (rect.Bottom - rect.Top - h) / 2;
  const int w = cv->TextWidth(text);
  // In a cell from 0 to 100 with a text 30 wide, inset 4 and reserve 10, x is 4 for left, 35 for
  // centred and 100 - 30 - 4 - 10 = 56 for right alignment. Centring ignores both inset and
  // reserve.
  int x = rect.Left + inset;
  if (align == taCenter) x = rect.Left + (rect.Right - rect.Left - w) / 2;
  if (align == taRightJustify) x = rect.Right - w - inset - rightReserve;
  // The cell is filled already.
  cv->Brush->Style = bsClear;
  cv->TextRect(rect, x, y, text);
}

// A text 30 wide with inset 4 needs 38. The reserve of a right-aligned cell is not included, so
// the caller must add it.
int ListCellWidth(const UnicodeString& text, bool bold, int inset) {
  TFont font;
  SetListCellFont(&font, bold);
  return ScreenTextWidth(font, text) + 2 * inset;
}

/*
 * Composes and draws the cells of the drive-size list. DriveSizeGridCellOf turns a table, a cell
 * position and the marked row into a DriveSizeGridCell without touching a window, and
 * DrawDriveSizeGridCell paints such a cell on the grid's canvas. SetUpDriveSizeGrid comes first:
 * it sets the columns and switches the grid's own drawing off, so that the page's drawing is what
 * shows. Nothing is kept between calls.
 */
#include "pages/DriveSizeGrid.h"

#include <string>

#include "core/Messaggi.h"
#include "core/forms/MemoUpDwx.h"
#include "pages/DriveSizeRows.h"
#include "pages/PagePattern.h"

#include "pages/ParameterTexts.h"

namespace {

// Indexed by column, in the order of the switch in DriveSizeGridCellOf.
constexpr int kColWidths[kDriveSizeGridColumns] = {30, 72, 62, 59, 60, 54, 72, 37, 31};
constexpr int kRowHeight = 18;

// The titles after the six every line's list shows.
const LangText4 kOwnTitles[kDriveSizeGridColumns - kDriveSizeListSharedTitles] = {
    {{L"Freq-nom", L"Nom-freq.", L"Fréq-nom", L"额定频率"}}, {{L"I2t", L"I2t", L"I2t", L"I2t"}}, paramtext::kID};

UnicodeString Fmt(const wchar_t* format, double v) { return memo::FormatFloat(format, v, memo::DecimalSeparator()); }

}  // namespace

UnicodeString DriveSizeRowName(const DriveSizeRow& row) {
  std::wstring s;
  for (char c : row.Name) {
    if (!c) break;
    // Through unsigned char a byte above 0x7F becomes one character from 0x80 to 0xFF; a signed
    // char would be sign-extended to a wrong wide value.
    s.push_back(static_cast<unsigned char>(c));
  }
  return s;
}

DriveSizeGridCell DriveSizeGridCellOf(const DriveSizeTableDescriptor& table, int col, int row, int32_t marked,
                                      int temperatureWord) {
  DriveSizeGridCell c;
  if (col < 0 || col >= kDriveSizeGridColumns || row < 0) return c;
  if (row == 0) {
    SetDriveSizeTitleCell(c, Tx(col < kDriveSizeListSharedTitles ? kDriveSizeListTitles[col]
                                                                 : kOwnTitles[col - kDriveSizeListSharedTitles]));
    return c;
  }
  if (col == 0) {
    c.Text = std::to_wstring(row);
    c.Colour = clNavy;
    c.Align = taCenter;
    return c;
  }
  const uint32_t p = static_cast<uint32_t>(row - 1);
  if (!table.Sorted || p >= table.Rows) return c;
  const DriveSizeRecord& rec = table.Sorted[p];
  // The sign is tested before the cast, as -1 would become 4294967295. Position 2 marks grid row
  // 3, because row 0 holds the titles.
  const bool mine = marked >= 0 && static_cast<uint32_t>(marked) == p;
  c.Fill = mine ? clHighlight : clWhite;
  c.Colour = mine ? clWhite : (col == 1 ? clBlue : clBlack);
  c.Bold = col == 1;
  switch (col) {
    case 1: c.Text = DriveSizeRowName(rec.Row); break;
    // Stored in hundredths: 1250 reads 12.50 A.
    case 2: c.Text = Fmt(L"0.00", rec.Row.A / 100.0) + L" A"; break;
    case 3: c.Text = Fmt(L"0.00", rec.Row.P / 100.0) + L" A"; break;
    case 4: c.Text = Fmt(L"0.00", rec.Row.K / 100.0) + L" A"; break;
    case 5:
      // Columns 6 and 7 show W[0] and W[1], so an index below 2 is refused here like one above 3.
      c.Text = temperatureWord >= 2 && temperatureWord <= 3 ? Fmt(L"0.0", rec.Row.W[temperatureWord] / 10.0) + L"°"
                                                            : UnicodeString(kPageNoValue);
      break;
    case 6: c.Text = Fmt(L"0.0", rec.Row.W[0] / 10.0) + L" kHz"; break;
    case 7: c.Text = Fmt(L"0.0", rec.Row.W[1] / 10.0) + L" s"; break;
    case 8: c.Text = std::to_wstring(rec.RowIndex); break;
  }
  return c;
}

void SetUpDriveSizeGrid(TStringGrid* grid) { SetUpDriveSizeList(grid, kDriveSizeGridColumns, kColWidths, kRowHeight); }

void DrawDriveSizeGridCell(TStringGrid* grid, int row, const TRect& rect, const DriveSizeGridCell& c) {
  TCanvas* cv = grid->Canvas;
  cv->Brush->Color = c.Fill;
  cv->Brush->Style = bsSolid;
  cv->FillRect(rect);
  cv->Font->Name = L"Arial";
  cv->Font->Height = row == 0 ? -13 : -12;
  cv->Font->Style = c.Bold ? (TFontStyles() << fsBold) : TFontStyles();
  cv->Font->Color = c.Colour;
  const int w = cv->TextWidth(c.Text);
  const int h = cv->TextHeight(L"0");
  int x = rect.Right - 2 - w;
  if (c.Align == taCenter) x = rect.Left + (rect.Right - rect.Left - w) / 2;
  cv->TextRect(rect, x, rect.Top + (rect.Bottom - rect.Top - h) / 2, c.Text);
}

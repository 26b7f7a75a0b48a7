/*
 * Builds and paints the parts of owner-drawn grids whose cells are edited by a control laid over
 * them. Editor hosts are made hidden as children of the grid, and Vc2PlaceInCell lays them over a
 * cell. An index cell is painted in a fixed order: the face sets the brush and pen, the disc is
 * drawn with them and returns its box, and the number goes into that box. A timer runs the page's
 * check and may then idle until Vc2GridMoved wakes it.
 */
#include "vc2/pages/Vc2GridCells.h"

#include <string>

#include "core/DevCaption.h"
#include "core/Messaggi.h"
#include "core/forms/Utxgraph.h"
#include "platform/ui/TimerWait.h"

#include "core/texts/DriveControlTexts.h"

namespace {
const LangText4 kAddress = drivetext::kAddress;
}  // namespace

TStringGrid* Vc2NewCellGrid(TComponent* owner, TWinControl* parent, int cols, int rows, int rowHeight) {
  auto* g = new TStringGrid(owner);
  g->Parent = parent;
  g->Align = alClient;
  g->ColCount = cols;
  g->RowCount = rows;
  g->FixedCols = 1;
  g->FixedRows = 1;
  g->DefaultRowHeight = rowHeight;
  g->DefaultDrawing = false;
  g->Options = TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goThumbTracking};
  g->Font->Name = L"Arial";
  g->Font->Size = 10;
  return g;
}

TPanel* Vc2NewInCellCombo(TComponent* owner, TWinControl* grid, TComboBox*& combo) {
  auto* p = new TPanel(owner);
  p->Parent = grid;
  p->BevelOuter = bvNone;
  p->Caption = L"";
  p->Visible = false;
  p->ShowHint = true;
  combo = new TComboBox(owner);
  combo->Parent = p;
  combo->Style = csDropDownList;
  combo->Align = alClient;
  combo->Font->Name = L"Arial";
  combo->Font->Size = 10;
  return p;
}

void Vc2DrawIndexFace(TCanvas* cv, const TRect& rect, bool active) {
  if (active) {
    DrawButtonFace(cv, rect, clHighlight, 1, true, true, TEXT_ALIGN_CENTER, UnicodeString());
    // Left yellow for the disc that follows: Ellipse fills with the current brush and outlines
    // with the current pen.
    cv->Brush->Color = clYellow;
  } else {
    cv->Brush->Color = clWindow;
    cv->Brush->Style = bsSolid;
    cv->FillRect(rect);
  }
  cv->Pen->Color = clBlack;
}

TRect Vc2DrawIndexDisc(TCanvas* cv, const TRect& rect) {
  const int ch = rect.Bottom - rect.Top;
  const int cw = rect.Right - rect.Left;
  // In a cell 40 wide and 24 high the disc is 21 across, 1 pixel below the top and 9 from the left
  // edge.
  const int d = ch - 3;
  const int top = rect.Top + (ch - d) / 2;
  const int left = rect.Left + (cw - d) / 2;
  cv->Ellipse(left, top, left + d, top + d);
  cv->Font->Style = TFontStyles() << fsBold;
  return TRect(left, top, left + d, top + d);
}

void Vc2DrawIndexNumber(TCanvas* cv, const TRect& box, TColor colour, const UnicodeString& text) {
  cv->Font->Color = colour;
  // A clear brush keeps the text from painting a background box over the disc; it is solid again
  // afterwards for the next fill.
  cv->Brush->Style = bsClear;
  DrawTextInRect(cv, box, TEXT_ALIGN_CENTER, text);
  cv->Brush->Style = bsSolid;
}

void Vc2DrawGridTitle(TCanvas* cv, const TRect& rect, const UnicodeString& text) {
  cv->Font->Name = L"Arial";
  cv->Font->Size = 10;
  cv->Brush->Color = clBtnFace;
  cv->Brush->Style = bsSolid;
  cv->FillRect(rect);
  cv->Font->Style = TFontStyles() << fsBold;
  cv->Font->Color = RGB(0, 0, 255);
  cv->Brush->Style = bsClear;
  DrawTextInRect(cv, rect, TEXT_ALIGN_CENTER, text);
  cv->Brush->Style = bsSolid;
  cv->Font->Color = clBlack;
}

TFlowPanel* Vc2NewInCellHost(TComponent* owner, TWinControl* grid) {
  auto* p = new TFlowPanel(owner);
  p->Parent = grid;
  p->BevelOuter = bvNone;
  p->Caption = L"";
  p->SetBounds(0, 0, 100, 26);
  p->Visible = false;
  p->ShowHint = true;
  return p;
}

void Vc2PlaceInCell(TStringGrid* grid, TWinControl* host, int col, int row) {
  const TRect cell = grid->CellRect(col, row);
  host->SetBounds(cell.Left + 2, cell.Top + 2, cell.Right - cell.Left, cell.Bottom - cell.Top);
}

TTimer* Vc2NewGridCheck(TComponent* owner, TStringGrid* grid, TNotifyEvent check) {
  auto* t = new TTimer(owner, 30, false);
  t->OnTimer = [t, check = std::move(check)](TObject* sender) {
    check(sender);
    TimerMayWait(t, true);
  };
  // This takes the grid's only OnTopLeftChanged slot: a page that assigns its own handler later
  // must call Vc2GridMoved from it, or a scroll no longer wakes the check.
  grid->OnTopLeftChanged = [t](TObject*) { Vc2GridMoved(t); };
  return t;
}

void Vc2GridMoved(TTimer* check) { TimerMayWait(check, false); }

void Vc2GridVisibleRows(TStringGrid* g, int& first, int& last) {
  // Rows scrolled out have an empty rectangle and are skipped until the first shown one. With row
  // bottoms at 50, 75, 100 and 125 and a client height of 100, rows 1 to 3 are the answer. If the
  // first shown row is itself cut off, last is first - 1, so callers must expect last below first.
  first = last = -1;
  const int clientH = g->GetClientHeight();
  for (int r = g->FixedRows(); r < g->RowCount(); ++r) {
    const TRect rc = g->CellRect(1, r);
    const bool shown = rc.Right > rc.Left && rc.Bottom > rc.Top;
    if (first < 0) {
      if (shown)
        first = r;
      else
        continue;
    }
    const bool whole = shown && rc.Bottom <= clientH;
    if (!whole) {
      last = r - 1;
      return;
    }
    last = r;
  }
}

void Vc2InCellHint(TWinControl* host, TMemo* memo, const void* field, uint8_t view, const UnicodeString& rangeHint) {
  std::wstring address = DevGetBusAddressShortText(field, view);
  // The limit applies to the address alone; the range hint is added later at its full length.
  if (address.size() > 80) address.resize(80);
  if (address.empty()) {
    // No address the drive knows on this bus: the range alone.
    host->ShowHint = false;
    host->Hint = L"";
    if (memo) memo->Hint = rangeHint;
    return;
  }
  const UnicodeString text = UnicodeString(Tx(kAddress)) + L": " + address;
  if (!memo) {
    host->ShowHint = true;
    host->Hint = text;
  } else if (memo->Enabled()) {
    memo->Hint = text + L" " + rangeHint;
    host->ShowHint = false;
  } else {
    host->ShowHint = true;
    host->Hint = text;
  }
}

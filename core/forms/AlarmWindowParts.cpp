/*
 * Creates the controls and sets their layout only; column texts and alarm rows are left to the
 * caller, and cell contents to onDraw.
 */
#include "core/forms/AlarmWindowParts.h"

#include <utility>

TStringGrid* NewAlarmListGrid(TComponent* owner, TWinControl* parent, TDrawCellEvent onDraw) {
  auto* grid = new TStringGrid(owner);
  grid->Parent = parent;
  grid->Align = alClient;
  grid->ColCount = 4;
  grid->FixedCols = 0;
  grid->FixedRows = 1;
  grid->RowCount = 2;
  grid->DefaultRowHeight = 23;
  grid->ColWidths[0] = 33;
  grid->ColWidths[1] = 222;
  grid->ColWidths[2] = 71;
  grid->ColWidths[3] = 95;
  // With default drawing off, a cell shows only what onDraw paints.
  grid->DefaultDrawing = false;
  grid->OnDrawCell = std::move(onDraw);
  return grid;
}

TBitBtn* NewAlarmCloseRow(TForm* owner, TNotifyEvent onClose, TPanel*& strip) {
  strip = new TPanel(owner);
  strip->Parent = owner;
  strip->Align = alBottom;
  strip->Height = 44;
  auto* close = new TBitBtn(owner);
  close->Parent = strip;
  close->SetBounds(172, 7, 113, 30);
  // Cancel makes Esc press this button, so the key runs onClose too.
  close->Cancel = true;
  close->OnClick = std::move(onClose);
  return close;
}

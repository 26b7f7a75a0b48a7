// Placing a control of a window in one step: owner, parent, name and
// bounds (or, through AlignControl, the side it is aligned to), as the form
// resources of the commissioning windows give them; and a window's own frame.
// User-interface thread.
#pragma once
#include <initializer_list>

#include "core/forms/WindowParts.h"  // PlacedControl, SetUpWindowFrame, AlignControl
#include "platform/ui/Vcl.h"

template <class C>
C* PlaceControl(TComponent* owner, TWinControl* parent, const wchar_t* name, int left, int top, int width,
                int height) {
  C* c = PlacedControl<C>(owner, parent, left, top, width, height);
  c->Name = name;
  return c;
}

// A window with its border, centred on the screen, of the given client size.
inline void PlaceWindow(TForm* form, TFormBorderStyle border, int clientWidth, int clientHeight) {
  SetUpWindowFrame(form, nullptr, border, poScreenCenter, clientWidth, clientHeight);
}

// A small owner-drawn table: columns of the given widths, `rows` rows of
// `rowHeight` pixels, the first row fixed, no fixed column, no scroll bars.
inline void SetUpTableGrid(TStringGrid* g, std::initializer_list<int> widths, int rows, int rowHeight) {
  g->ColCount = static_cast<int>(widths.size());
  g->RowCount = rows;
  g->FixedCols = 0;
  g->FixedRows = 1;
  g->LeftCol = 0;
  int i = 0;
  for (int w : widths) g->ColWidths[i++] = w;
  g->DefaultRowHeight = rowHeight;
  g->ScrollBars = ssNone;
}

// The rows of the input filter pages of every line: the group "Filtro
// ingressi digitali" with a row per digital input, each an "I.n" label and
// the host of the input's filter-time editor. A line gives its number of
// inputs; the rows shown may follow its model and control source.
#pragma once
#include "pages/PagePattern.h"

extern const LangText4 kInputFilterTitle;
constexpr int kInputFilterRows = 11;  // the most inputs a line has
constexpr int kInputFilterRowHeight = 30;
constexpr int kInputFilterFirstRowTop = 24;

// Builds rows 0 .. count-1 one under the other in a new title group of the
// frame's panel.
void MakeInputFilterRows(TPageFrame& frame, TGroupBox*& group, TPanel* rows[], TPanel* labels[], TFlowPanel* hosts[],
                         int count = kInputFilterRows);
// Shows the rows marked, one under the other, and makes the page end 15
// pixels below the last; returns the index of the last row shown.
int LayoutInputFilterRows(TPageFrame& frame, TPanel* const rows[kInputFilterRows],
                          const bool shown[kInputFilterRows]);

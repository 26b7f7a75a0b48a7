/*
 * Creates one panel per listed pointer, in list order, and stores it through that pointer.
 */
#include "pages/FieldPanelRows.h"

void NewFieldPanels(TPageFrame& page, TWinControl* parent, int height, std::initializer_list<TFlowPanel**> rows) {
  for (TFlowPanel** row : rows) *row = page.NewFieldPanel(parent, height);
}

// A group's field panels (TPageFrame::NewFieldPanel) of one height,
// stacked in their parent in the order given: the rows of a group in one
// statement. User-interface thread only.
#pragma once
#include <initializer_list>

#include "pages/PagePattern.h"

void NewFieldPanels(TPageFrame& page, TWinControl* parent, int height, std::initializer_list<TFlowPanel**> rows);

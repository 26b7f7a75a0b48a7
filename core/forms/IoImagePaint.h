// The input and output pictures of the main frames: sizing a picture for
// its rows and painting one row as a line's window-free rules described it
// (IoRowView, core/drive/IoImageRows.h). User-interface thread only.
#pragma once
#include "core/drive/IoImageRows.h"
#include "platform/ui/Vcl.h"

// Sizes the picture for rows of the sample label's height + 1 in 10-point
// Arial (the group box grows or shrinks by the same amount) and returns its
// row geometry; an empty layout when an argument is missing.
IoImageLayout SetupIoImagePicture(TImage* image, const UnicodeString& sample, int rows, TGroupBox* box);

// Row n: the raised label ("I." n or "O." n) and name cells, then the lamp
// (two circles for an input, one for an output) or the value box at the
// right end. valueWidth: width of the value box; 0 for the width of
// "-00000" + 10.
void DrawIoRow(TCanvas* cv, const IoImageLayout& lay, unsigned n, bool input, const IoRowView& v, int valueWidth = 0);

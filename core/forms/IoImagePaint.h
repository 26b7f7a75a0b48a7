// The input and output pictures of the main frames: sizing a picture for
// its rows and painting one row as a line's window-free rules described it
// (IoRowView, core/drive/IoImageRows.h). User-interface thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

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

// What the rows of a picture show, kept from one drawing to the next, so
// that a refresh draws only the rows whose view changed: an analog value
// that moves at every poll draws its own row, not both pictures whole.
struct IoPictureKeep {
  std::vector<IoRowView> shown;  // by row; empty: nothing kept
  IoImageLayout layout{};
  int valueWidth = 0;
  uint32_t takes = 0;  // the picture's canvas takes after the last drawing
};

// Draws a picture's rows 0..rows-1, row n showing viewOf(n); a row whose
// view says Keep is left as it is. Whole (white first when row 0 is drawn)
// when the keep holds nothing for the picture as it is now (another layout,
// value width or row count, or a canvas someone else took meanwhile);
// else only the rows whose view changed, each shown by its rectangle.
// Answers how many rows it drew.
unsigned DrawIoPicture(TImage* image, const IoImageLayout& lay, bool input, unsigned rows, IoPictureKeep& keep,
                       const std::function<IoRowView(unsigned)>& viewOf, int valueWidth = 0);

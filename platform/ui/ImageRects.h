// Rectangles of two image canvases compared without a call per pixel: a
// drawing that keeps a part of its picture from frame to frame checks that
// nothing drew over it before it leaves it as it is.
#pragma once
#include "platform/ui/Graphics.h"

// Whether the colours of rectangle r of canvas a equal those of b from
// (bx, by) on. False when either canvas is not an image or a rectangle
// does not lie wholly inside its image.
bool SameImageColours(TCanvas* a, const TRect& r, TCanvas* b, int bx, int by);

// The smallest rectangle of r (in a's coordinates) holding every pixel of
// a whose colour differs from b's from (bx, by) on: empty when none does,
// r itself when they cannot be compared (as SameImageColours).
TRect DifferingImageColours(TCanvas* a, const TRect& r, TCanvas* b, int bx, int by);

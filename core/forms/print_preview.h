// The print preview of the parameter list, and the zoom, scroll layout and
// paper painting it shares with the chart preview.
#pragma once
#include <cstdint>

#include "core/Globvar.h"
#include "platform/ui/Graphics.h"

// Resolution at which a 210 mm wide page fills an image of that width,
// less 2 (at least 1).
int PreviewBaseResolution(int imageWidth);
// Zoom position (percent, 20..400) that makes the page fill the image's
// width or height at the base resolution.
int PreviewFitWidthPosition(int imageWidth, int baseResolution);
int PreviewFitHeightPosition(int imageHeight, int baseResolution);
// Target resolution of a zoom position.
int PreviewResolution(int position, int baseResolution);
// Page size in preview pixels at a resolution (the printer's physical
// page, A4 without a printer).
void PreviewPageSize(int resolution, int& width, int& height);

// Scroll layout of the page in the image panel. A bar appears along an
// axis where the page is larger than the image; showing a bar takes its
// thickness from the image, which can make the other bar necessary too.
struct PreviewLayout {
  int ImageWidth, ImageHeight;   // the image inside the panel
  bool BarX, BarY;               // scroll bars shown
  int PosX, PosY;                // scroll positions, kept within range
  int OffsetX, OffsetY;          // page corner on the image
};
PreviewLayout PreviewComputeLayout(int panelWidth, int panelHeight, int barThickness, int pageWidth, int pageHeight,
                                   int posX, int posY);

// Paints the paper: white over the whole image when the page covers it,
// else a silver desk with the white page (black outline) at the offsets and
// a 4-pixel black shadow along its right and bottom edges.
void PreviewPaintPaper(TCanvas* canvas, int imageWidth, int imageHeight, int pageWidth, int pageHeight, int offsetX,
                       int offsetY);

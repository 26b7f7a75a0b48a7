#include "core/forms/print_preview.h"

#include <algorithm>

#include "core/forms/Fz_print.h"

int PreviewBaseResolution(int imageWidth) {
  // A very narrow image would give 0 or less and zero resolutions later.
  return std::max(1, imageWidth * 254 / 2100 - 2);
}

namespace {

int ClampZoom(int position) { return std::clamp(position, 20, 400); }

}  // namespace

int PreviewFitWidthPosition(int imageWidth, int baseResolution) {
  if (baseResolution < 1) baseResolution = 1;
  return ClampZoom((imageWidth * 254 / 2100 - 2) * 100 / baseResolution);
}

int PreviewFitHeightPosition(int imageHeight, int baseResolution) {
  if (baseResolution < 1) baseResolution = 1;
  return ClampZoom((imageHeight * 254 / 2970) * 100 / baseResolution);
}

int PreviewResolution(int position, int baseResolution) { return std::max(1, position * baseResolution / 100); }

void PreviewPageSize(int resolution, int& width, int& height) {
  TPrinter* pr = Printer();
  int p = PrinterDeviceCaps(pr, LOGPIXELSX);
  if (p <= 0) p = 360;
  width = PrinterDeviceCaps(pr, PHYSICALWIDTH) * resolution / p;
  height = PrinterDeviceCaps(pr, PHYSICALHEIGHT) * resolution / p;
}

PreviewLayout PreviewComputeLayout(int panelWidth, int panelHeight, int bar, int pageWidth, int pageHeight, int posX,
                                   int posY) {
  PreviewLayout l{};
  // Showing a bar narrows the image, which may call for the other bar: at
  // most two changes settle it.
  for (int i = 0; i < 4; ++i) {
    l.ImageWidth = std::max(0, panelWidth - (l.BarY ? bar : 0));
    l.ImageHeight = std::max(0, panelHeight - (l.BarX ? bar : 0));
    const bool bx = pageWidth > l.ImageWidth, by = pageHeight > l.ImageHeight;
    if (bx == l.BarX && by == l.BarY) break;
    l.BarX = bx;
    l.BarY = by;
  }
  l.ImageWidth = std::max(0, panelWidth - (l.BarY ? bar : 0));
  l.ImageHeight = std::max(0, panelHeight - (l.BarX ? bar : 0));
  if (l.BarX) {
    l.PosX = std::clamp(posX, 0, pageWidth - l.ImageWidth);
    l.OffsetX = -l.PosX;
  } else {
    l.OffsetX = (l.ImageWidth - pageWidth) / 2;
  }
  if (l.BarY) {
    l.PosY = std::clamp(posY, 0, pageHeight - l.ImageHeight);
    l.OffsetY = -l.PosY;
  } else {
    l.OffsetY = (l.ImageHeight - pageHeight) / 2;
  }
  return l;
}

void PreviewPaintPaper(TCanvas* c, int imageWidth, int imageHeight, int pageWidth, int pageHeight, int offsetX,
                       int offsetY) {
  if (!c) return;
  c->Pen->Style = psSolid;
  c->Pen->Width = 1;
  c->Brush->Style = bsSolid;
  if (pageWidth >= imageWidth && pageHeight >= imageHeight) {
    c->Brush->Color = clWhite;
    c->FillRect(TRect(0, 0, imageWidth, imageHeight));
    return;
  }
  c->Brush->Color = clSilver;
  c->FillRect(TRect(0, 0, imageWidth, imageHeight));
  c->Pen->Color = clBlack;
  c->Brush->Color = clWhite;
  c->Rectangle(offsetX, offsetY, offsetX + pageWidth, offsetY + pageHeight);
  c->Brush->Color = clBlack;
  c->FillRect(TRect(offsetX + pageWidth, offsetY + 4, offsetX + pageWidth + 4, offsetY + pageHeight + 4));
  c->FillRect(TRect(offsetX + 4, offsetY + pageHeight, offsetX + pageWidth + 4, offsetY + pageHeight + 4));
  c->Brush->Color = clWhite;
}

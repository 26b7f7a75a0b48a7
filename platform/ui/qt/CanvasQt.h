// Bridge between the VCL-style drawing classes and Qt. Included only by
// platform/ui sources.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include "platform/ui/Graphics.h"

// Creates the Qt application object when none exists yet (tests and tools
// that draw or measure text without starting the window layer). Without a
// display it selects the off-screen platform.
void EnsureQtApplication();

// clNone gives a transparent colour.
QColor ToQColor(TColor c);
TColor FromQColor(const QColor& c);
// Maps the Windows typefaces to installed metric-compatible families, with
// the Chinese family as fallback for glyphs the first one lacks.
QFont ToQFont(const TFont& f);

// Clip, size and the private state both Qt canvases keep behind an Impl.
#define FVS_QT_CANVAS_STATE \
  TRect GetClipRect() const override; \
  int Width() const override; \
  int Height() const override; \
  struct Impl; \
 private: \
  std::unique_ptr<Impl> impl_;

// Canvas over an image owned by someone else (a control's backing image,
// a bitmap). All primitives, pixels and flood fill are available. The image
// may be swapped (after a resize) with SetImage.
class TImageCanvas : public TCanvas {
 public:
  explicit TImageCanvas(QImage* image);
  ~TImageCanvas() override;
  void SetImage(QImage* image);
  QImage* Image() const;

  FVS_CANVAS_DRAW_OVERRIDES
  FVS_CANVAS_PIXEL_OVERRIDES
  FVS_QT_CANVAS_STATE
};

// Canvas over an open painter (printer pages): everything but pixel reads
// and flood fill, which need an image.
class TPainterCanvas : public TCanvas {
 public:
  TPainterCanvas(QPainter* painter, int width, int height);
  ~TPainterCanvas() override;
  void SetPainter(QPainter* painter, int width, int height);
  QPainter* Painter() const;
  // CopyRect draws from an image-backed canvas (a bitmap's) onto the page;
  // pixels and flood fill stay the base's no-ops.
  FVS_CANVAS_DRAW_OVERRIDES
  FVS_QT_CANVAS_STATE
};

// The bitmap's pixels (ARGB32).
QImage& BitmapImage(TBitmap& bmp);

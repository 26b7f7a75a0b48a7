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

// Canvas over an image owned by someone else (a control's backing image,
// a bitmap). All primitives, pixels and flood fill are available. The image
// may be swapped (after a resize) with SetImage.
class TImageCanvas : public TCanvas {
 public:
  explicit TImageCanvas(QImage* image);
  ~TImageCanvas() override;
  void SetImage(QImage* image);
  QImage* Image() const;

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void RoundRect(int x1, int y1, int x2, int y2, int rx, int ry) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void Polygon(const std::vector<TPoint>& pts) override;
  void Polyline(const std::vector<TPoint>& pts) override;
  void FillRect(const TRect& r) override;
  void FrameRect(const TRect& r) override;
  void TextOut(int x, int y, const UnicodeString& text) override;
  void TextRect(const TRect& r, int x, int y, const UnicodeString& text) override;
  int TextWidth(const UnicodeString& text) override;
  int TextHeight(const UnicodeString& text) override;
  TColor GetPixel(int x, int y) override;
  void SetPixel(int x, int y, TColor c) override;
  void FloodFill(int x, int y, TColor color, TFillStyle style) override;
  void Draw(int x, int y, TBitmap* bmp) override;
  void StretchDraw(const TRect& r, TBitmap* bmp) override;
  void CopyRect(const TRect& dest, TCanvas* src, const TRect& source) override;
  void SetClipRect(const TRect& r) override;
  TRect GetClipRect() const override;
  int Width() const override;
  int Height() const override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Canvas over an open painter (printer pages): everything but pixel reads
// and flood fill, which need an image.
class TPainterCanvas : public TCanvas {
 public:
  TPainterCanvas(QPainter* painter, int width, int height);
  ~TPainterCanvas() override;
  void SetPainter(QPainter* painter, int width, int height);
  QPainter* Painter() const;
  // (overrides as TImageCanvas, except pixels and flood fill are no-ops)
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void RoundRect(int x1, int y1, int x2, int y2, int rx, int ry) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void Polygon(const std::vector<TPoint>& pts) override;
  void Polyline(const std::vector<TPoint>& pts) override;
  void FillRect(const TRect& r) override;
  void FrameRect(const TRect& r) override;
  void TextOut(int x, int y, const UnicodeString& text) override;
  void TextRect(const TRect& r, int x, int y, const UnicodeString& text) override;
  int TextWidth(const UnicodeString& text) override;
  int TextHeight(const UnicodeString& text) override;
  void Draw(int x, int y, TBitmap* bmp) override;
  void StretchDraw(const TRect& r, TBitmap* bmp) override;
  // From an image-backed canvas (a bitmap's) onto the page.
  void CopyRect(const TRect& dest, TCanvas* src, const TRect& source) override;
  void SetClipRect(const TRect& r) override;
  TRect GetClipRect() const override;
  int Width() const override;
  int Height() const override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// The bitmap's pixels (ARGB32).
QImage& BitmapImage(TBitmap& bmp);

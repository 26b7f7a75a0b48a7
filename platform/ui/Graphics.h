// Drawing in VCL terms: colours, fonts, pens, brushes, the canvas and
// bitmaps. No Qt here; the implementation sits on QPainter over a backing
// image (platform/ui/qt/CanvasQt.h is the bridge for platform/ui code).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/sys/NonCopyable.h"
#include "platform/sys/Str.h"
#include "platform/ui/Property.h"

// 0x00BBGGRR as in the drive tool's stored colours; 0xFF0000nn are system
// colours (clBtnFace ...), resolved against the current palette.
using TColor = uint32_t;
constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
                 clMoneyGreen = 0xC0DCC0, clSkyBlue = 0xF0CAA6, clCream = 0xF0FBFF, clMedGray = 0xA4A0A0;
constexpr TColor clScrollBar = 0xFF000000, clBackground = 0xFF000001, clActiveCaption = 0xFF000002,
                 clInactiveCaption = 0xFF000003, clMenu = 0xFF000004, clWindow = 0xFF000005,
                 clWindowFrame = 0xFF000006, clMenuText = 0xFF000007, clWindowText = 0xFF000008,
                 clCaptionText = 0xFF000009, clActiveBorder = 0xFF00000A, clInactiveBorder = 0xFF00000B,
                 clAppWorkSpace = 0xFF00000C, clHighlight = 0xFF00000D, clHighlightText = 0xFF00000E,
                 clBtnFace = 0xFF00000F, clBtnShadow = 0xFF000010, clGrayText = 0xFF000011,
                 clBtnText = 0xFF000012, clInactiveCaptionText = 0xFF000013, clBtnHighlight = 0xFF000014,
                 cl3DDkShadow = 0xFF000015, cl3DLight = 0xFF000016, clInfoText = 0xFF000017,
                 clInfoBk = 0xFF000018, clNone = 0x1FFFFFFF, clDefault = 0x20000000;
constexpr TColor RGB(uint8_t r, uint8_t g, uint8_t b) { return r | (g << 8) | (static_cast<TColor>(b) << 16); }
// Resolves system colours to 0x00BBGGRR.
TColor ColorToRGB(TColor c);

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = std::set<TFontStyle>;
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode { pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
                pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor };
enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
enum TFillStyle { fsSurface, fsBorder };
// Raster operation of CopyRect and Draw (the BitBlt codes).
using TCopyMode = uint32_t;
constexpr TCopyMode cmBlackness = 0x00000042, cmDstInvert = 0x00550009, cmMergeCopy = 0x00C000CA,
                    cmMergePaint = 0x00BB0226, cmNotSrcCopy = 0x00330008, cmNotSrcErase = 0x001100A6,
                    cmPatCopy = 0x00F00021, cmPatInvert = 0x005A0049, cmPatPaint = 0x00FB0A09,
                    cmSrcAnd = 0x008800C6, cmSrcCopy = 0x00CC0020, cmSrcErase = 0x00440328,
                    cmSrcInvert = 0x00660046, cmSrcPaint = 0x00EE0086, cmWhiteness = 0x00FF0062;

struct TPoint {
  int x = 0, y = 0;
  TPoint() = default;
  TPoint(int ax, int ay) : x(ax), y(ay) {}
  bool operator==(const TPoint&) const = default;
};
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  TRect() = default;
  TRect(int l, int t, int r, int b) : Left(l), Top(t), Right(r), Bottom(b) {}
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
  bool operator==(const TRect&) const = default;
};
inline TRect Rect(int l, int t, int r, int b) { return TRect(l, t, r, b); }
inline TPoint Point(int x, int y) { return TPoint(x, y); }

// Font, pen and brush fire OnChange when a property changes, so a control
// or canvas using them picks the change up.
class TFont {
 public:
  TFont();
  UnicodeString GetName() const { return name_; }
  void SetName(UnicodeString v);
  int GetSize() const;  // points
  void SetSize(int v);
  int GetHeight() const;  // pixels, negative = character height (VCL rule)
  void SetHeight(int v);
  TColor GetColor() const { return color_; }
  void SetColor(TColor v);
  TFontStyles GetStyle() const { return style_; }
  void SetStyle(TFontStyles v);
  int GetPixelsPerInch() const { return ppi_; }
  void SetPixelsPerInch(int v);
  void Assign(const TFont& other);
  FVS_PROPERTY(TFont, UnicodeString, Name);
  FVS_PROPERTY(TFont, int, Size);
  FVS_PROPERTY(TFont, int, Height);
  FVS_PROPERTY(TFont, TColor, Color);
  FVS_PROPERTY(TFont, TFontStyles, Style);
  FVS_PROPERTY(TFont, int, PixelsPerInch);
  std::function<void()> OnChange;

 private:
  void Changed();
  UnicodeString name_;
  int size_;  // points; height is derived through ppi
  int height_ = 0;  // set through Height (kept exactly until size or ppi change), else 0
  TColor color_;
  TFontStyles style_;
  int ppi_;
};

class TPen {
 public:
  TColor GetColor() const { return color_; }
  void SetColor(TColor v) { color_ = v; Changed(); }
  int GetWidth() const { return width_; }
  void SetWidth(int v) { width_ = v < 1 ? 1 : v; Changed(); }
  TPenStyle GetStyle() const { return style_; }
  void SetStyle(TPenStyle v) { style_ = v; Changed(); }
  TPenMode GetMode() const { return mode_; }
  void SetMode(TPenMode v) { mode_ = v; Changed(); }
  void Assign(const TPen& o) { color_ = o.color_; width_ = o.width_; style_ = o.style_; mode_ = o.mode_; Changed(); }
  FVS_PROPERTY(TPen, TColor, Color);
  FVS_PROPERTY(TPen, int, Width);
  FVS_PROPERTY(TPen, TPenStyle, Style);
  FVS_PROPERTY(TPen, TPenMode, Mode);
  std::function<void()> OnChange;

 private:
  void Changed() { if (OnChange) OnChange(); }
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
  TPenMode mode_ = pmCopy;
};

class TBrush {
 public:
  TColor GetColor() const { return color_; }
  void SetColor(TColor v) { color_ = v; if (style_ == bsClear) style_ = bsSolid; Changed(); }
  TBrushStyle GetStyle() const { return style_; }
  void SetStyle(TBrushStyle v) { style_ = v; Changed(); }
  void Assign(const TBrush& o) { color_ = o.color_; style_ = o.style_; Changed(); }
  FVS_PROPERTY(TBrush, TColor, Color);
  FVS_PROPERTY(TBrush, TBrushStyle, Style);
  std::function<void()> OnChange;

 private:
  void Changed() { if (OnChange) OnChange(); }
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

class TBitmap;

// The drawing surface. The base class records nothing and draws nothing;
// the real canvas (over an image or a printer page) and the recording
// canvas used by tests override the primitives.
// Rules of the image canvas (as window code expects them):
// - Rectangle/Ellipse/RoundRect cover x1..x2-1, y1..y2-1; without a pen the
//   rectangle's fill stops one pixel earlier; FillRect/FrameRect exclude
//   the right and bottom edge; FrameRect draws with the brush colour.
// - LineTo and Polyline leave out the end point; PenPos follows.
// - A solid brush makes the background opaque: gaps of psDot/psDash lines
//   and the text cell of TextOut get the brush colour; any other brush
//   style leaves them untouched. Pens wider than 1 are drawn solid.
// - Pen modes other than pmCopy change each pixel of a figure once, so
//   pmXor/pmNotXor/pmNot drawn twice restore the picture.
// - Arc/Pie run counter-clockwise from the radial through (x3,y3) to the
//   one through (x4,y4).
// - GetPixel outside the canvas answers clNone; SetPixel honours the clip.
// - FloodFill(fsBorder) fills up to the border colour, FloodFill(fsSurface)
//   the 4-connected region of that colour, with the brush; a clear brush
//   fills nothing.
class TCanvas {
 public:
  TCanvas();
  virtual ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TFont* Font;
  TPen* Pen;
  TBrush* Brush;
  // Used by CopyRect and by Draw of an opaque bitmap.
  TCopyMode CopyMode = cmSrcCopy;

  TPoint GetPenPos() const { return penPos_; }
  void SetPenPos(TPoint p) { penPos_ = p; }
  FVS_PROPERTY(TCanvas, TPoint, PenPos);

  virtual void MoveTo(int x, int y);
  virtual void LineTo(int x, int y);
  virtual void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  virtual void RoundRect(int x1, int y1, int x2, int y2, int rx, int ry);
  virtual void Ellipse(int x1, int y1, int x2, int y2);
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  // Counter-clockwise from the radial through (x3,y3) to the one through (x4,y4).
  virtual void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  virtual void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  virtual void Polygon(const std::vector<TPoint>& pts);
  virtual void Polyline(const std::vector<TPoint>& pts);
  virtual void FillRect(const TRect& r);
  virtual void FrameRect(const TRect& r);
  virtual void TextOut(int x, int y, const UnicodeString& text);
  virtual void TextRect(const TRect& r, int x, int y, const UnicodeString& text);
  virtual int TextWidth(const UnicodeString& text);
  virtual int TextHeight(const UnicodeString& text);
  virtual TColor GetPixel(int x, int y);
  virtual void SetPixel(int x, int y, TColor c);
  virtual void FloodFill(int x, int y, TColor color, TFillStyle style);
  virtual void Draw(int x, int y, TBitmap* bmp);
  virtual void StretchDraw(const TRect& r, TBitmap* bmp);
  virtual void CopyRect(const TRect& dest, TCanvas* src, const TRect& source);
  // Rectangular clip; an empty rect or one holding the whole canvas removes it.
  virtual void SetClipRect(const TRect& r);
  virtual TRect GetClipRect() const;
  // Canvas size in pixels (0,0 when unknown).
  virtual int Width() const { return 0; }
  virtual int Height() const { return 0; }

  // Pixels[x][y] as in VCL.
  class PixelRow {
   public:
    PixelRow(TCanvas* c, int x) : c_(c), x_(x) {}
    class Ref {
     public:
      Ref(TCanvas* c, int x, int y) : c_(c), x_(x), y_(y) {}
      operator TColor() const { return c_->GetPixel(x_, y_); }
      Ref& operator=(TColor v) { c_->SetPixel(x_, y_, v); return *this; }
     private:
      TCanvas* c_; int x_, y_;
    };
    Ref operator[](int y) { return Ref(c_, x_, y); }
   private:
    TCanvas* c_; int x_;
  };
  struct PixelsAccess {
    TCanvas* c;
    PixelRow operator[](int x) { return PixelRow(c, x); }
  } Pixels{this};

 protected:
  TPoint penPos_;
  TRect clip_;

 private:
  std::unique_ptr<TFont> font_;
  std::unique_ptr<TPen> pen_;
  std::unique_ptr<TBrush> brush_;
};

// One primitive as drawn, for tests that check geometry.
struct CanvasOp {
  enum Kind { MoveTo, LineTo, Rectangle, RoundRect, Ellipse, Arc, Pie, Polygon, Polyline, FillRect,
              FrameRect, TextOut, TextRect, SetPixel, FloodFill, Draw, StretchDraw, CopyRect, Clip };
  Kind kind;
  std::vector<int> args;      // coordinates in call order
  std::vector<TPoint> points; // polygon/polyline points
  UnicodeString text;
  TColor penColor, brushColor, fontColor;
  int penWidth;
  TPenStyle penStyle;
  TPenMode penMode;
  TBrushStyle brushStyle;
  UnicodeString fontName;
  int fontHeight;
  TFontStyles fontStyle;
  TCopyMode copyMode = cmSrcCopy;
  int fontSize = 0;  // points
};

// Records every primitive; text metrics are fixed (width = 7 px per
// character, height = font size * 4 / 3 rounded, both at 96 pixels per inch
// and scaled by Font->PixelsPerInch / 96 otherwise) unless a measuring
// function is set, so layouts are predictable in tests. Pixels read back
// what SetPixel wrote, white elsewhere.
class TRecordingCanvas : public TCanvas {
 public:
  TRecordingCanvas(int width = 800, int height = 600);
  std::vector<CanvasOp> Ops;
  std::function<int(const UnicodeString&, const TFont&)> MeasureWidth;
  std::function<int(const UnicodeString&, const TFont&)> MeasureHeight;
  void Clear() { Ops.clear(); }
  // Ops of one kind, in order.
  std::vector<CanvasOp> OfKind(CanvasOp::Kind k) const;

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
  int Width() const override { return w_; }
  int Height() const override { return h_; }

 private:
  CanvasOp Make(CanvasOp::Kind k) const;
  int w_, h_;
  std::map<std::pair<int, int>, TColor> pixels_;
};

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };

// An off-screen image with its own canvas.
class TBitmap : NonCopyable {
 public:
  TBitmap();
  ~TBitmap();
  int GetWidth() const;
  void SetWidth(int w);
  int GetHeight() const;
  void SetHeight(int h);
  void SetSize(int w, int h);
  bool GetTransparent() const { return transparent_; }
  void SetTransparent(bool v) { transparent_ = v; }
  // clDefault: the lower-left pixel's colour, as BMP transparency does.
  TColor GetTransparentColor() const;
  void SetTransparentColor(TColor c) { transparentColor_ = c; }
  TPixelFormat GetPixelFormat() const { return pixelFormat_; }
  void SetPixelFormat(TPixelFormat f) { pixelFormat_ = f; }
  FVS_PROPERTY(TBitmap, int, Width);
  FVS_PROPERTY(TBitmap, int, Height);
  FVS_PROPERTY(TBitmap, bool, Transparent);
  FVS_PROPERTY(TBitmap, TColor, TransparentColor);
  FVS_PROPERTY(TBitmap, TPixelFormat, PixelFormat);
  TCanvas* Canvas();
  // BMP, JPEG or PNG bytes; false when they do not decode.
  bool LoadFromBytes(const uint8_t* data, std::size_t size);
  bool LoadFromFile(const UnicodeString& path);
  bool SaveToPngFile(const UnicodeString& path) const;
  void Assign(const TBitmap& other);

  struct Impl;
  Impl* impl() const { return impl_.get(); }

 private:
  std::unique_ptr<Impl> impl_;
  bool transparent_ = false;
  TColor transparentColor_ = clDefault;
  TPixelFormat pixelFormat_ = pfDevice;
};

// Text metrics of a font as laid out on screen (for layout code that has
// no canvas at hand).
int ScreenTextWidth(const TFont& f, const UnicodeString& text);
int ScreenTextHeight(const TFont& f, const UnicodeString& text);
int ScreenPixelsPerInch();

// Qt side of the drawing classes: the canvas over an image (pixel-exact
// where the windows rely on it: edges, XOR pens, dotted lines, flood fill),
// the canvas over a printer page, bitmaps and font mapping.
#include "platform/ui/qt/CanvasQt.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QFontMetrics>
#include <QPainterPath>
#include <QPolygon>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <memory>
#include <numbers>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/sys/LineSteps.h"
#include "platform/sys/WholeFile.h"
#include "platform/ui/ImageRects.h"
#include "platform/ui/ScreenText.h"

// ---------------------------------------------------------------- Qt setup

void EnsureQtApplication() {
  if (QCoreApplication::instance()) return;
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char arg0[] = "fvs-configurator";
  static char* argv[] = {arg0, nullptr};
  // Lives for the rest of the process, like the one the window layer makes.
  new QApplication(argc, argv);
}

namespace {

const QString kChineseFamily = QStringLiteral("WenQuanYi Micro Hei");

QString QStr(const UnicodeString& s) { return QString::fromStdWString(s); }

inline QRgb ToRgb(TColor c) {
  c = ColorToRGB(c);
  return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

inline TColor FromRgb(QRgb p) { return RGB(qRed(p), qGreen(p), qBlue(p)); }

QString MapFamily(const UnicodeString& name) {
  std::wstring n;
  for (wchar_t ch : name) n += static_cast<wchar_t>(std::towlower(ch));
  static const struct {
    const wchar_t* from;
    const char* to;
  } kMap[] = {
      {L"arial", "Liberation Sans"},          {L"ms sans serif", "Liberation Sans"},
      {L"microsoft sans serif", "Liberation Sans"}, {L"tahoma", "Liberation Sans"},
      {L"verdana", "Liberation Sans"},        {L"segoe ui", "Liberation Sans"},
      {L"helvetica", "Liberation Sans"},      {L"ms shell dlg", "Liberation Sans"},
      {L"ms shell dlg 2", "Liberation Sans"}, {L"courier new", "Liberation Mono"},
      {L"courier", "Liberation Mono"},        {L"consolas", "Liberation Mono"},
      {L"lucida console", "Liberation Mono"}, {L"fixedsys", "Liberation Mono"},
      {L"times new roman", "Liberation Serif"}, {L"ms serif", "Liberation Serif"},
      {L"times", "Liberation Serif"},         {L"simsun", "WenQuanYi Micro Hei"},
      {L"simhei", "WenQuanYi Micro Hei"},     {L"microsoft yahei", "WenQuanYi Micro Hei"},
      {L"nsimsun", "WenQuanYi Micro Hei"},    {L"\u5b8b\u4f53", "WenQuanYi Micro Hei"},
      {L"\u5fae\u8f6f\u96c5\u9ed1", "WenQuanYi Micro Hei"},
  };
  for (const auto& m : kMap)
    if (n == m.from) return QString::fromLatin1(m.to);
  if (n.empty()) return QStringLiteral("Liberation Sans");
  return QStr(name);
}

void InstallSubstitutions() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const char* fam : {"Liberation Sans", "Liberation Serif", "Liberation Mono"})
    QFont::insertSubstitution(QString::fromLatin1(fam), kChineseFamily);
}

// ---------------------------------------------------------------- pixel helpers

bool Is32Bit(const QImage& img) {
  auto f = img.format();
  return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

// The pixel-level code works on 32-bit pixels; other formats are converted
// once, in place.
void Make32Bit(QImage* img) {
  if (img && !img->isNull() && !Is32Bit(*img)) *img = img->convertToFormat(QImage::Format_ARGB32);
}

inline QRgb* Row(QImage& img, int y) { return reinterpret_cast<QRgb*>(img.scanLine(y)); }
inline const QRgb* CRow(const QImage& img, int y) { return reinterpret_cast<const QRgb*>(img.constScanLine(y)); }

QRect ToQRect(const TRect& r) { return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)); }

// n pixels copied opaque (their alpha set), sixteen at a time, in the
// widest registers the processor has: a kept row of a table shown again at
// every changed word, most of a chart's picture every frame.
__attribute__((target_clones("avx2", "default"))) void CopyOpaque(QRgb* d, const QRgb* s, int n) {
  typedef uint32_t Oct __attribute__((vector_size(32)));
  const Oct alpha = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u,
                     0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
  int x = 0;
  for (; x + 16 <= n; x += 16) {
    Oct a, b;
    std::memcpy(&a, s + x, sizeof a);
    std::memcpy(&b, s + x + 8, sizeof b);
    a |= alpha;
    b |= alpha;
    std::memcpy(d + x, &a, sizeof a);
    std::memcpy(d + x + 8, &b, sizeof b);
  }
  for (; x < n; ++x) d[x] = s[x] | 0xFF000000u;
}

TRect Normalized(const TRect& r) {
  return TRect(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
               std::max(r.Top, r.Bottom));
}

// Binary raster operation of the pen mode on 24-bit colours.
inline uint32_t Rop2(TPenMode m, uint32_t p, uint32_t d) {
  uint32_t r;
  switch (m) {
    case pmBlack: r = 0; break;
    case pmWhite: r = 0xFFFFFF; break;
    case pmNop: r = d; break;
    case pmNot: r = ~d; break;
    case pmCopy: r = p; break;
    case pmNotCopy: r = ~p; break;
    case pmMergePenNot: r = p | ~d; break;
    case pmMaskPenNot: r = p & ~d; break;
    case pmMergeNotPen: r = ~p | d; break;
    case pmMaskNotPen: r = ~p & d; break;
    case pmMerge: r = p | d; break;
    case pmNotMerge: r = ~(p | d); break;
    case pmMask: r = p & d; break;
    case pmNotMask: r = ~(p & d); break;
    case pmXor: r = p ^ d; break;
    case pmNotXor: r = ~(p ^ d); break;
    default: r = p; break;
  }
  return r & 0xFFFFFF;
}

// Raster operation of CopyRect/Draw (source, destination, pattern).
inline uint32_t Rop3(TCopyMode m, uint32_t s, uint32_t d, uint32_t pat) {
  uint32_t r;
  switch (m) {
    case cmSrcCopy: r = s; break;
    case cmSrcInvert: r = s ^ d; break;
    case cmSrcAnd: r = s & d; break;
    case cmSrcPaint: r = s | d; break;
    case cmNotSrcCopy: r = ~s; break;
    case cmNotSrcErase: r = ~(s | d); break;
    case cmSrcErase: r = s & ~d; break;
    case cmMergePaint: r = ~s | d; break;
    case cmDstInvert: r = ~d; break;
    case cmBlackness: r = 0; break;
    case cmWhiteness: r = 0xFFFFFF; break;
    case cmPatCopy: r = pat; break;
    case cmPatInvert: r = pat ^ d; break;
    case cmMergeCopy: r = pat & s; break;
    case cmPatPaint: r = pat | ~s | d; break;
    default: r = s; break;
  }
  return r & 0xFFFFFF;
}

// Cosmetic line styles, in pixels on/off.
const std::vector<int>& StylePattern(TPenStyle s) {
  static const std::vector<int> kNone, kDash{18, 6}, kDot{3, 3}, kDashDot{9, 6, 3, 6},
      kDashDotDot{9, 3, 3, 3, 3, 3};
  switch (s) {
    case psDash: return kDash;
    case psDot: return kDot;
    case psDashDot: return kDashDot;
    case psDashDotDot: return kDashDotDot;
    default: return kNone;
  }
}

Qt::BrushStyle QtBrushStyle(TBrushStyle s) {
  switch (s) {
    case bsSolid: return Qt::SolidPattern;
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
  }
  return Qt::SolidPattern;
}

// Canvas state as Qt objects. A pen wider than one pixel is always solid
// (as the system draws it); gaps of styled lines get the brush colour when
// the brush is solid and stay untouched otherwise.
struct QtState {
  bool penVisible;
  int penWidth;
  TPenStyle penStyle;
  QRgb penColor;
  bool brushVisible;
  bool brushSolid;
  QRgb brushColor;
  QBrush brush;

  explicit QtState(TCanvas& c) {
    penStyle = c.Pen->Style;
    penWidth = c.Pen->Width;
    if (penWidth < 1) penWidth = 1;
    penVisible = penStyle != psClear && c.Pen->Mode != pmNop;
    if (penWidth > 1 && penStyle != psClear && penStyle != psInsideFrame) penStyle = psSolid;
    penColor = ToRgb(c.Pen->Color);
    TBrushStyle bs = c.Brush->Style;
    brushVisible = bs != bsClear;
    brushSolid = bs == bsSolid;
    brushColor = ToRgb(c.Brush->Color);
    brush = brushVisible ? QBrush(QColor(brushColor), QtBrushStyle(bs)) : QBrush(Qt::NoBrush);
  }

  QPen MakePen(Qt::PenCapStyle cap = Qt::FlatCap) const {
    if (!penVisible) return QPen(Qt::NoPen);
    QPen p{QColor(penColor)};
    if (penWidth <= 1) {
      p.setWidth(1);
      p.setCosmetic(true);
    } else {
      p.setWidth(penWidth);
    }
    p.setCapStyle(penWidth <= 1 ? cap : Qt::RoundCap);
    p.setJoinStyle(penWidth <= 1 ? Qt::MiterJoin : Qt::RoundJoin);
    const auto& pat = StylePattern(penStyle);
    if (!pat.empty()) {
      QList<qreal> d;
      for (int v : pat) d << v;
      p.setDashPattern(d);
    }
    return p;
  }

  void SetupPainter(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBackgroundMode(brushSolid ? Qt::OpaqueMode : Qt::TransparentMode);
    p.setBackground(QBrush(QColor(brushColor)));
  }

  // Brush colour at a pixel; alpha 0 where a hatched brush leaves the
  // background. Hatch patterns repeat every 8 pixels from the origin.
  QRgb BrushAt(int x, int y) const {
    if (brushSolid) return brushColor | 0xFF000000u;
    if (!brushVisible) return 0;
    if (tile.isNull()) {
      tile = QImage(8, 8, QImage::Format_ARGB32);
      tile.fill(0);
      QPainter p(&tile);
      p.fillRect(tile.rect(), brush);
    }
    return tile.pixel(x & 7, y & 7);
  }
  mutable QImage tile;

  // Half the pen width that a psInsideFrame pen keeps inside the figure.
  double InsideInset() const { return penStyle == psInsideFrame && penWidth > 1 ? (penWidth - 1) / 2.0 : 0.0; }
};

// Figure paths in pixel-centre coordinates: the figure covers pixels
// x1 .. x2-1, y1 .. y2-1.
QRectF FigureRect(int x1, int y1, int x2, int y2, double inset = 0) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  return QRectF(x1 + 0.5 + inset, y1 + 0.5 + inset, std::max(0.0, x2 - x1 - 1 - 2 * inset),
                std::max(0.0, y2 - y1 - 1 - 2 * inset));
}

// Angle (degrees, counter-clockwise from 3 o'clock) of the ellipse point
// on the radial through (px, py), in the ellipse's parametric terms that
// Qt's arc functions use.
double RadialAngle(const QRectF& r, int px, int py) {
  double cx = r.center().x(), cy = r.center().y();
  double a = r.width() / 2, b = r.height() / 2;
  double dx = px + 0.5 - cx, dy = cy - (py + 0.5);
  if (a <= 0 || b <= 0) return std::atan2(dy, dx) * 180 / std::numbers::pi;
  return std::atan2(dy * a, dx * b) * 180 / std::numbers::pi;
}

double ArcSpan(double start, double end) {
  double span = end - start;
  while (span <= 0) span += 360;
  while (span > 360) span -= 360;
  return span;
}

QPainterPath ArcPath(const QRectF& r, int x3, int y3, int x4, int y4, bool pie) {
  double a3 = RadialAngle(r, x3, y3), a4 = RadialAngle(r, x4, y4);
  double span = ArcSpan(a3, a4);
  QPainterPath path;
  if (pie) {
    path.moveTo(r.center());
    path.arcTo(r, a3, span);
    path.closeSubpath();
  } else {
    path.arcMoveTo(r, a3);
    path.arcTo(r, a3, span);
  }
  return path;
}

// Aliased fills take the pixels whose centres lie inside the path with the
// left/top edge open, so a fill path sits half a pixel up-left of the
// stroke path for the same pixels.
QPainterPath FillPath(const QPainterPath& strokePath) { return strokePath.translated(-0.5, -0.5); }

// Draws with a prepared painter; shared by the image and the page canvas
// for figures whose edges need not be pixel-exact.
void PaintPath(QPainter& p, const QtState& st, const QPainterPath& path, bool fill) {
  st.SetupPainter(p);
  p.setBrush(fill ? st.brush : QBrush(Qt::NoBrush));
  p.setPen(Qt::NoPen);
  if (fill && st.brushVisible) p.drawPath(FillPath(path));
  if (st.penVisible) {
    if (st.penStyle != psSolid && st.penStyle != psInsideFrame && st.brushSolid) {
      // Opaque gaps: the brush colour under the dashes.
      QPen bg = st.MakePen();
      bg.setStyle(Qt::SolidLine);
      bg.setColor(QColor(st.brushColor));
      p.strokePath(path, bg);
    }
    p.strokePath(path, st.MakePen());
  }
}

// Pixel target of the exact line plotter: an image (the canvas's or a
// scratch layer) whose pixel (0,0) is at canvas point `off`, writable
// inside `clip` (canvas coordinates).
struct PixelTarget {
  QImage* img;
  QPoint off;
  QRect clip;
  // Taken at the first pixel: a dense trace plots millions of pixels, and
  // scanLine() checks for sharing on every call.
  uchar* bits = nullptr;
  qsizetype bytesPerLine = 0;
  void Plot(int x, int y, QRgb c) {
    if (x < clip.left() || x > clip.right() || y < clip.top() || y > clip.bottom()) return;
    if (!bits) {
      bits = img->bits();
      bytesPerLine = img->bytesPerLine();
    }
    reinterpret_cast<QRgb*>(bits + (y - off.y()) * bytesPerLine)[x - off.x()] = c | 0xFF000000u;
  }
  // The n pixels (x, y0), (x, y0 + step), ... (step +1 or -1), as Plot
  // would set them one by one.
  void PlotColumn(int x, int y0, int n, int step, QRgb c) {
    if (n <= 0 || x < clip.left() || x > clip.right()) return;
    int lo = step > 0 ? y0 : y0 - (n - 1), hi = step > 0 ? y0 + (n - 1) : y0;
    lo = std::max(lo, clip.top());
    hi = std::min(hi, clip.bottom());
    if (lo > hi) return;
    if (!bits) {
      bits = img->bits();
      bytesPerLine = img->bytesPerLine();
    }
    uchar* p = bits + (lo - off.y()) * bytesPerLine + static_cast<qsizetype>(x - off.x()) * sizeof(QRgb);
    const QRgb v = c | 0xFF000000u;
    for (int y = lo; y <= hi; ++y, p += bytesPerLine) *reinterpret_cast<QRgb*>(p) = v;
  }
};

// Bresenham line of one pixel width; the end point is not drawn. The style
// position runs on across consecutive segments of one figure.
class LinePlotter {
 public:
  LinePlotter(PixelTarget& t, const QtState& st) : t_(t), st_(st), pat_(StylePattern(st.penStyle)) {
    for (int v : pat_) total_ += v;
  }
  void Segment(int x0, int y0, int x1, int y1) {
    LineSteps line(x0, y0, x1, y1);
    const int n = line.Count();
    const int sy = line.StepY();
    if (line.Vertical() && total_ == 0) {
      // Solid vertical run (dense chart traces are made of them).
      t_.PlotColumn(line.X(), line.Y(), n, sy, st_.penColor);
      return;
    }
    if (total_ == 0 && line.Steep()) {
      // Solid and steep (a trace's step from one column to the next): y
      // moves every step, so the same pixels come as a few vertical runs.
      int runX = line.X(), runY = line.Y(), runLength = 0;
      for (int i = 0; i < n; ++i) {
        if (line.X() != runX) {
          t_.PlotColumn(runX, runY, runLength, sy, st_.penColor);
          runX = line.X();
          runY = line.Y();
          runLength = 0;
        }
        ++runLength;
        line.Next();
      }
      t_.PlotColumn(runX, runY, runLength, sy, st_.penColor);
      return;
    }
    for (int i = 0; i < n; ++i) {
      Dot(line.X(), line.Y());
      line.Next();
    }
  }

 private:
  void Dot(int x, int y) {
    if (total_ == 0) {
      t_.Plot(x, y, st_.penColor);
      return;
    }
    int k = pos_ % total_;
    ++pos_;
    bool on = true;
    for (std::size_t i = 0; i < pat_.size(); ++i) {
      if (k < pat_[i]) {
        on = (i % 2) == 0;
        break;
      }
      k -= pat_[i];
    }
    if (on)
      t_.Plot(x, y, st_.penColor);
    else if (st_.brushSolid)
      t_.Plot(x, y, st_.brushColor);
  }
  PixelTarget& t_;
  const QtState& st_;
  const std::vector<int>& pat_;
  int total_ = 0;
  int pos_ = 0;
};

// Blends `src` (already the destination size) into `dst` at `at` with a
// copy mode, inside `clip`. Pixels of src with zero alpha are skipped when
// `keyed` is set.
void BltCombine(QImage& dst, QPoint at, const QImage& srcIn, TCopyMode mode, const QRect& clip, QRgb pattern,
                bool keyed) {
  QImage src = srcIn.format() == QImage::Format_ARGB32 ? srcIn : srcIn.convertToFormat(QImage::Format_ARGB32);
  QRect area = QRect(at, src.size()) & dst.rect() & clip;
  if (area.isEmpty()) return;
  uint32_t pat = pattern & 0xFFFFFF;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    QRgb* d = Row(dst, y);
    const QRgb* s = CRow(src, y - at.y());
    for (int x = area.left(); x <= area.right(); ++x) {
      QRgb sp = s[x - at.x()];
      if (keyed && qAlpha(sp) == 0) continue;
      d[x] = Rop3(mode, sp & 0xFFFFFF, d[x] & 0xFFFFFF, pat) | 0xFF000000u;
    }
  }
}

bool HasRealAlpha(const QImage& img) {
  if (!img.hasAlphaChannel()) return false;
  QImage a = img.format() == QImage::Format_ARGB32 ? img : img.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < a.height(); ++y) {
    const QRgb* r = CRow(a, y);
    for (int x = 0; x < a.width(); ++x)
      if (qAlpha(r[x]) != 255) return true;
  }
  return false;
}

// The bitmap as drawn: transparent colour knocked out (alpha 0).
QImage KeyedImage(TBitmap& bmp) {
  QImage img = BitmapImage(bmp).convertToFormat(QImage::Format_ARGB32);
  if (!bmp.Transparent) return img;
  QRgb key = ToRgb(bmp.GetTransparentColor()) & 0xFFFFFF;
  for (int y = 0; y < img.height(); ++y) {
    QRgb* r = Row(img, y);
    for (int x = 0; x < img.width(); ++x)
      if ((r[x] & 0xFFFFFF) == key) r[x] = 0;
  }
  return img;
}

QImage* ImageOf(TCanvas* c) {
  if (auto* ic = dynamic_cast<TImageCanvas*>(c)) return ic->Image();
  return nullptr;
}

// A one-pixel frame in the brush, as four fills (FrameRect).
void FillFrame(TCanvas& c, const TRect& rIn) {
  TRect r = Normalized(rIn);
  if (r.Width() <= 0 || r.Height() <= 0) return;
  c.FillRect(TRect(r.Left, r.Top, r.Right, r.Top + 1));
  c.FillRect(TRect(r.Left, r.Bottom - 1, r.Right, r.Bottom));
  c.FillRect(TRect(r.Left, r.Top, r.Left + 1, r.Bottom));
  c.FillRect(TRect(r.Right - 1, r.Top, r.Right, r.Bottom));
}

}  // namespace

// ---------------------------------------------------------------- colours, fonts

QColor ToQColor(TColor c) {
  if (c == clNone) return QColor(Qt::transparent);
  return QColor(ToRgb(c));
}

TColor FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

QFont ToQFont(const TFont& f) {
  // Text-heavy drawing asks for the same font over and over.
  struct Cached {
    UnicodeString name;
    int height = 0, size = 0, ppi = 0;
    TFontStyles style;
    QFont font;
  };
  thread_local Cached last;
  thread_local bool haveLast = false;
  if (haveLast && last.name == f.GetName() && last.height == f.GetHeight() && last.size == f.GetSize() &&
      last.ppi == f.GetPixelsPerInch() && last.style == f.GetStyle())
    return last.font;
  EnsureQtApplication();
  InstallSubstitutions();
  QString fam = MapFamily(f.Name);
  QFont q(fam);
  q.setFamilies({fam, kChineseFamily});
  int h = f.Height;
  int px;
  if (h < 0)
    px = -h;
  else if (h > 0)
    px = static_cast<int>(std::lround(h / 1.15));  // cell height -> character height
  else
    px = static_cast<int>(std::lround(f.Size * f.PixelsPerInch / 72.0));
  q.setPixelSize(std::max(1, px));
  TFontStyles st = f.Style;
  q.setBold(st.count(fsBold) != 0);
  q.setItalic(st.count(fsItalic) != 0);
  q.setUnderline(st.count(fsUnderline) != 0);
  q.setStrikeOut(st.count(fsStrikeOut) != 0);
  // Unhinted design metrics: the same widths on screen, bitmaps and paper.
  q.setHintingPreference(QFont::PreferNoHinting);
  q.setKerning(false);
  last = Cached{f.GetName(), f.GetHeight(), f.GetSize(), f.GetPixelsPerInch(), f.GetStyle(), q};
  haveLast = true;
  return q;
}

// ---------------------------------------------------------------- TImageCanvas

struct TImageCanvas::Impl {
  QImage* img = nullptr;
};

TImageCanvas::TImageCanvas(QImage* image) : impl_(std::make_unique<Impl>()) { impl_->img = image; }
TImageCanvas::~TImageCanvas() = default;
void TImageCanvas::SetImage(QImage* image) { impl_->img = image; }
QImage* TImageCanvas::Image() const { return impl_->img; }
int TImageCanvas::Width() const { return impl_->img ? impl_->img->width() : 0; }
int TImageCanvas::Height() const { return impl_->img ? impl_->img->height() : 0; }

namespace {

// A painter on the target image, opened only when a figure needs one (thin
// straight lines are plotted directly).
class LazyPainter {
 public:
  LazyPainter(QImage* img, QPoint off, QRect clip) : img_(img), off_(off), clip_(clip) {}
  QPainter& operator()() {
    if (!p_) {
      p_.emplace(img_);
      p_->translate(-off_);
      p_->setClipRect(clip_);
    }
    return *p_;
  }

 private:
  QImage* img_;
  QPoint off_;
  QRect clip_;
  std::optional<QPainter> p_;
};

// Runs one figure. With the copy pen mode it paints straight onto the
// image; with any other mode the figure is painted on a scratch layer and
// then combined pixel by pixel, so every pixel of the figure is changed
// exactly once (drawing twice with pmXor restores the image).
template <class F>
void PaintFigure(TImageCanvas& c, QRect bbox, F&& paint) {
  QImage* img = c.Image();
  if (!img || img->isNull()) return;
  Make32Bit(img);
  QRect clip = ToQRect(c.GetClipRect()) & img->rect();
  QRect area = bbox & clip;
  if (area.isEmpty()) return;
  QtState st(c);
  TPenMode mode = c.Pen->Mode;
  if (mode == pmCopy) {
    PixelTarget t{img, QPoint(0, 0), clip};
    LazyPainter p(img, QPoint(0, 0), clip);
    paint(p, t, st);
    return;
  }
  QImage layer(area.size(), QImage::Format_ARGB32);
  layer.fill(0);
  {
    PixelTarget t{&layer, area.topLeft(), area};
    LazyPainter p(&layer, area.topLeft(), area);
    paint(p, t, st);
  }
  for (int y = 0; y < area.height(); ++y) {
    const QRgb* s = CRow(layer, y);
    QRgb* d = Row(*img, y + area.top()) + area.left();
    for (int x = 0; x < area.width(); ++x)
      if (qAlpha(s[x]) != 0) d[x] = Rop2(mode, s[x] & 0xFFFFFF, d[x] & 0xFFFFFF) | 0xFF000000u;
  }
}

QRect PointsBox(const std::vector<TPoint>& pts, int margin) {
  if (pts.empty()) return QRect();
  int l = pts[0].x, r = pts[0].x, t = pts[0].y, b = pts[0].y;
  for (const auto& p : pts) {
    l = std::min(l, p.x);
    r = std::max(r, p.x);
    t = std::min(t, p.y);
    b = std::max(b, p.y);
  }
  return QRect(QPoint(l - margin, t - margin), QPoint(r + margin, b + margin));
}

QRect FigureBox(int x1, int y1, int x2, int y2, int penWidth) {
  int m = penWidth + 1;
  return QRect(QPoint(std::min(x1, x2) - m, std::min(y1, y2) - m), QPoint(std::max(x1, x2) + m, std::max(y1, y2) + m));
}

// Straight outline through the points; closed adds the segment back to the
// first point. Thin pens are plotted pixel by pixel, wide ones stroked.
void StraightOutline(LazyPainter& lp, PixelTarget& t, const QtState& st, const std::vector<TPoint>& pts, bool closed) {
  if (!st.penVisible || pts.empty()) return;
  if (st.penWidth <= 1) {
    LinePlotter lp(t, st);
    for (std::size_t i = 1; i < pts.size(); ++i) lp.Segment(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y);
    if (closed && pts.size() > 1) lp.Segment(pts.back().x, pts.back().y, pts[0].x, pts[0].y);
    if (closed && pts.size() == 1) t.Plot(pts[0].x, pts[0].y, st.penColor);
    return;
  }
  QPolygonF poly;
  for (const auto& q : pts) poly << QPointF(q.x + 0.5, q.y + 0.5);
  QPainterPath path;
  path.addPolygon(poly);
  if (closed) path.closeSubpath();
  QPainter& p = lp();
  st.SetupPainter(p);
  p.strokePath(path, st.MakePen(Qt::RoundCap));
}

}  // namespace

void TImageCanvas::MoveTo(int x, int y) { penPos_ = TPoint(x, y); }

void TImageCanvas::LineTo(int x, int y) {
  TPoint from = penPos_;
  PaintFigure(*this, FigureBox(from.x, from.y, x, y, Pen->Width), [&](LazyPainter& lp, PixelTarget& t, const QtState& st) {
    StraightOutline(lp, t, st, {from, TPoint(x, y)}, false);
  });
  penPos_ = TPoint(x, y);
}

void TImageCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  PaintFigure(*this, FigureBox(x1, y1, x2, y2, Pen->Width), [&](LazyPainter& lp, PixelTarget& t, const QtState& st) {
    if (st.brushVisible) {
      // Pixel centres inside the figure: x1 .. x2-2 without a pen (as the
      // system does), the pen then covers the outer ring.
      QPainter& p = lp();
      st.SetupPainter(p);
      QPainterPath path;
      path.addRect(FigureRect(x1, y1, x2, y2));
      p.setPen(Qt::NoPen);
      p.setBrush(st.brush);
      p.drawPath(FillPath(path));
    }
    if (!st.penVisible) return;
    if (st.penWidth <= 1) {
      int l = std::min(x1, x2), r = std::max(x1, x2) - 1, tp = std::min(y1, y2), b = std::max(y1, y2) - 1;
      if (r < l || b < tp) return;
      StraightOutline(lp, t, st, {TPoint(l, tp), TPoint(r, tp), TPoint(r, b), TPoint(l, b)}, true);
    } else {
      QPainterPath path;
      path.addRect(FigureRect(x1, y1, x2, y2, st.InsideInset()));
      QPainter& p = lp();
      st.SetupPainter(p);
      p.strokePath(path, st.MakePen());
    }
  });
}

void TImageCanvas::RoundRect(int x1, int y1, int x2, int y2, int rx, int ry) {
  PaintFigure(*this, FigureBox(x1, y1, x2, y2, Pen->Width), [&](LazyPainter& lp, PixelTarget&, const QtState& st) {
    QPainter& p = lp();
    QPainterPath path;
    path.addRoundedRect(FigureRect(x1, y1, x2, y2, st.InsideInset()), rx / 2.0, ry / 2.0);
    PaintPath(p, st, path, true);
  });
}

void TImageCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  PaintFigure(*this, FigureBox(x1, y1, x2, y2, Pen->Width), [&](LazyPainter& lp, PixelTarget& t, const QtState& st) {
    bool thin = st.penWidth <= 1 && (st.penStyle == psSolid || st.penStyle == psInsideFrame);
    if (thin || !st.penVisible) {
      // Pixel by pixel: the outline is the edge of the filled pixels, so
      // the figure is closed for a border flood fill and the fill never
      // leaks past the outline.
      int l = std::min(x1, x2), r = std::max(x1, x2), tp = std::min(y1, y2), b = std::max(y1, y2);
      if (r - l <= 0 || b - tp <= 0) return;
      double a = (r - l) / 2.0, bb = (b - tp) / 2.0, cx = l + a, cy = tp + bb;
      auto in = [&](int x, int y) {
        if (x < l || x >= r || y < tp || y >= b) return false;
        double dx = (x + 0.5 - cx) / a, dy = (y + 0.5 - cy) / bb;
        return dx * dx + dy * dy <= 1.0 + 1e-9;
      };
      for (int y = tp; y < b; ++y)
        for (int x = l; x < r; ++x) {
          if (!in(x, y)) continue;
          bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
          if (edge && st.penVisible) {
            t.Plot(x, y, st.penColor);
          } else if (st.brushVisible) {
            QRgb c = st.BrushAt(x, y);
            if (qAlpha(c) != 0) t.Plot(x, y, c);
          }
        }
      return;
    }
    QPainterPath path;
    path.addEllipse(FigureRect(x1, y1, x2, y2, st.InsideInset()));
    PaintPath(lp(), st, path, true);
  });
}

void TImageCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  PaintFigure(*this, FigureBox(x1, y1, x2, y2, Pen->Width), [&](LazyPainter& lp, PixelTarget&, const QtState& st) {
    QPainter& p = lp();
    PaintPath(p, st, ArcPath(FigureRect(x1, y1, x2, y2), x3, y3, x4, y4, false), false);
  });
}

void TImageCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  PaintFigure(*this, FigureBox(x1, y1, x2, y2, Pen->Width), [&](LazyPainter& lp, PixelTarget&, const QtState& st) {
    QPainter& p = lp();
    PaintPath(p, st, ArcPath(FigureRect(x1, y1, x2, y2), x3, y3, x4, y4, true), true);
  });
}

void TImageCanvas::Polygon(const std::vector<TPoint>& pts) {
  if (pts.empty()) return;
  PaintFigure(*this, PointsBox(pts, Pen->Width + 1), [&](LazyPainter& lp, PixelTarget& t, const QtState& st) {
    if (st.brushVisible && pts.size() > 2) {
      QPolygonF poly;
      for (const auto& q : pts) poly << QPointF(q.x, q.y);
      QPainter& p = lp();
      st.SetupPainter(p);
      p.setPen(Qt::NoPen);
      p.setBrush(st.brush);
      p.drawPolygon(poly, Qt::OddEvenFill);
    }
    StraightOutline(lp, t, st, pts, true);
  });
}

void TImageCanvas::Polyline(const std::vector<TPoint>& pts) {
  if (pts.empty()) return;
  PaintFigure(*this, PointsBox(pts, Pen->Width + 1), [&](LazyPainter& lp, PixelTarget& t, const QtState& st) {
    StraightOutline(lp, t, st, pts, false);
  });
  penPos_ = pts.back();
}

void TImageCanvas::FillRect(const TRect& r) {
  QImage* img = impl_->img;
  if (!img || img->isNull() || Brush->Style == bsClear) return;
  QtState st(*this);
  QPainter p(img);
  p.setClipRect(ToQRect(GetClipRect()));
  st.SetupPainter(p);
  p.fillRect(ToQRect(Normalized(r)), st.brush);
}

void TImageCanvas::FrameRect(const TRect& r) { FillFrame(*this, r); }

namespace {

// What a font's texts measure, kept: a chart measures the same labels in
// the same few fonts every frame, and each fresh measure shapes the text
// again. A measure depends only on the font and the text (fonts are sized
// in pixels), so a kept one is the same number.
class FontMeasures {
 public:
  static FontMeasures& Of(const QFont& font) {
    thread_local std::vector<std::unique_ptr<FontMeasures>> fonts;
    thread_local std::size_t next = 0;  // the one to reuse when all are taken
    for (const auto& m : fonts)
      if (m->font_ == font) return *m;
    constexpr std::size_t kFonts = 16;
    if (fonts.size() < kFonts) {
      fonts.push_back(std::unique_ptr<FontMeasures>(new FontMeasures(font)));
      return *fonts.back();
    }
    fonts[next].reset(new FontMeasures(font));
    FontMeasures& m = *fonts[next];
    next = (next + 1) % kFonts;
    return m;
  }

  int Width(const UnicodeString& text) {
    // Texts that keep changing (a drifting range's labels) stay bounded.
    if (widths_.size() >= 2048) widths_.clear();
    auto [it, added] = widths_.try_emplace(text, 0);
    if (added) it->second = metrics_.horizontalAdvance(QStr(text));
    return it->second;
  }
  int Height() const { return height_; }
  int Ascent() const { return ascent_; }

 private:
  explicit FontMeasures(const QFont& font)
      : font_(font), metrics_(font), height_(metrics_.height()), ascent_(metrics_.ascent()) {}

  QFont font_;
  QFontMetrics metrics_;
  int height_, ascent_;
  std::unordered_map<UnicodeString, int> widths_;
};

// Text with its top-left corner at (x, y); the background is the brush
// colour when the brush is solid.
void PaintText(QPainter& p, TCanvas& c, int x, int y, const UnicodeString& text, const QRect* opaqueRect) {
  QFont qf = ToQFont(*c.Font);
  FontMeasures& fm = FontMeasures::Of(qf);
  const int width = fm.Width(text);
  UiTest::NoteDrawnText(c, x, y, width, text, c.Font->Color);
  if (c.Brush->Style == bsSolid) {
    QRect bg = opaqueRect ? *opaqueRect : QRect(x, y, width, fm.Height());
    p.fillRect(bg, QColor(ToRgb(c.Brush->Color)));
  }
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setFont(qf);
  p.setPen(QColor(ToRgb(c.Font->Color)));
  p.drawText(QPointF(x, y + fm.Ascent()), QStr(text));
}

int MeasureWidth(const TFont& f, const UnicodeString& text) { return FontMeasures::Of(ToQFont(f)).Width(text); }

int MeasureHeight(const TFont& f, const UnicodeString&) { return FontMeasures::Of(ToQFont(f)).Height(); }

}  // namespace

void TImageCanvas::TextOut(int x, int y, const UnicodeString& text) {
  QImage* img = impl_->img;
  if (img && !img->isNull()) {
    QPainter p(img);
    p.setClipRect(ToQRect(GetClipRect()));
    PaintText(p, *this, x, y, text, nullptr);
  }
  penPos_ = TPoint(x + TextWidth(text), y);
}

void TImageCanvas::TextRect(const TRect& r, int x, int y, const UnicodeString& text) {
  QImage* img = impl_->img;
  if (!img || img->isNull()) return;
  QRect rr = ToQRect(Normalized(r));
  QRect clip = ToQRect(GetClipRect()) & rr;
  if (clip.isEmpty()) return;
  QPainter p(img);
  p.setClipRect(clip);
  PaintText(p, *this, x, y, text, &rr);
}

int TImageCanvas::TextWidth(const UnicodeString& text) { return MeasureWidth(*Font, text); }
int TImageCanvas::TextHeight(const UnicodeString& text) { return MeasureHeight(*Font, text); }

TColor TImageCanvas::GetPixel(int x, int y) {
  QImage* img = impl_->img;
  if (!img || !img->rect().contains(x, y)) return clNone;
  return FromRgb(img->pixel(x, y));
}

void TImageCanvas::SetPixel(int x, int y, TColor c) {
  QImage* img = impl_->img;
  if (!img || img->isNull()) return;
  Make32Bit(img);
  if (!img->rect().contains(x, y) || !GetClipRect().Contains(x, y)) return;
  Row(*img, y)[x] = ToRgb(c);
}

void TImageCanvas::FloodFill(int x, int y, TColor color, TFillStyle style) {
  QImage* img = impl_->img;
  if (!img || img->isNull() || Brush->Style == bsClear) return;
  Make32Bit(img);
  QRect area = ToQRect(GetClipRect()) & img->rect();
  if (!area.contains(x, y)) return;
  const uint32_t key = ToRgb(color) & 0xFFFFFF;
  auto inside = [&](int px, int py) {
    uint32_t v = Row(*img, py)[px] & 0xFFFFFF;
    return style == fsBorder ? v != key : v == key;
  };
  if (!inside(x, y)) return;

  // Scanline fill with an explicit stack: the region is marked in a mask
  // first, then painted with the brush, so large regions need no deep
  // recursion and a brush of the border colour cannot confuse the search.
  const int w = area.width(), h = area.height(), ox = area.left(), oy = area.top();
  std::vector<uint8_t> mask(static_cast<std::size_t>(w) * h, 0);
  auto marked = [&](int px, int py) { return mask[static_cast<std::size_t>(py - oy) * w + (px - ox)] != 0; };
  std::vector<QPoint> stack;
  stack.emplace_back(x, y);
  int minX = x, maxX = x, minY = y, maxY = y;
  while (!stack.empty()) {
    QPoint s = stack.back();
    stack.pop_back();
    int sy = s.y();
    if (marked(s.x(), sy) || !inside(s.x(), sy)) continue;
    int l = s.x(), r = s.x();
    while (l - 1 >= area.left() && !marked(l - 1, sy) && inside(l - 1, sy)) --l;
    while (r + 1 <= area.right() && !marked(r + 1, sy) && inside(r + 1, sy)) ++r;
    std::fill(mask.begin() + static_cast<std::ptrdiff_t>((sy - oy) * w + (l - ox)),
              mask.begin() + static_cast<std::ptrdiff_t>((sy - oy) * w + (r - ox) + 1), 1);
    minX = std::min(minX, l);
    maxX = std::max(maxX, r);
    minY = std::min(minY, sy);
    maxY = std::max(maxY, sy);
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < area.top() || ny > area.bottom()) continue;
      bool inRun = false;
      for (int px = l; px <= r; ++px) {
        bool ok = !marked(px, ny) && inside(px, ny);
        if (ok && !inRun) stack.emplace_back(px, ny);
        inRun = ok;
      }
    }
  }

  QRect box(QPoint(minX, minY), QPoint(maxX, maxY));
  QtState st(*this);
  QImage fill(box.size(), QImage::Format_ARGB32);
  fill.fill(0);
  {
    QPainter p(&fill);
    p.setBrushOrigin(-box.topLeft());
    p.fillRect(fill.rect(), st.brush);
  }
  for (int py = box.top(); py <= box.bottom(); ++py) {
    QRgb* d = Row(*img, py);
    const QRgb* s = CRow(fill, py - box.top());
    for (int px = box.left(); px <= box.right(); ++px)
      if (marked(px, py) && qAlpha(s[px - box.left()]) != 0) d[px] = s[px - box.left()] | 0xFF000000u;
  }
}

void TImageCanvas::Draw(int x, int y, TBitmap* bmp) {
  QImage* img = impl_->img;
  if (!bmp || !img || img->isNull() || BitmapImage(*bmp).isNull()) return;
  Make32Bit(img);
  QRect clip = ToQRect(GetClipRect());
  QImage& src = BitmapImage(*bmp);
  if (bmp->Transparent) {
    BltCombine(*img, QPoint(x, y), KeyedImage(*bmp), cmSrcCopy, clip, 0, true);
  } else if (HasRealAlpha(src)) {
    QPainter p(img);
    p.setClipRect(clip);
    p.drawImage(QPoint(x, y), src);
  } else {
    BltCombine(*img, QPoint(x, y), src, CopyMode, clip, ToRgb(Brush->Color), false);
  }
}

void TImageCanvas::StretchDraw(const TRect& rIn, TBitmap* bmp) {
  QImage* img = impl_->img;
  TRect r = Normalized(rIn);
  if (!bmp || !img || img->isNull() || BitmapImage(*bmp).isNull() || r.Width() <= 0 || r.Height() <= 0) return;
  Make32Bit(img);
  QRect clip = ToQRect(GetClipRect());
  QImage& src = BitmapImage(*bmp);
  QSize size(r.Width(), r.Height());
  if (bmp->Transparent) {
    QImage k = KeyedImage(*bmp).scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    BltCombine(*img, QPoint(r.Left, r.Top), k, cmSrcCopy, clip, 0, true);
  } else if (HasRealAlpha(src)) {
    QPainter p(img);
    p.setClipRect(clip);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(ToQRect(r), src);
  } else {
    QImage s = src.size() == size ? src : src.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    BltCombine(*img, QPoint(r.Left, r.Top), s, CopyMode, clip, ToRgb(Brush->Color), false);
  }
}

void TImageCanvas::CopyRect(const TRect& destIn, TCanvas* srcCanvas, const TRect& sourceIn) {
  QImage* img = impl_->img;
  QImage* srcImg = ImageOf(srcCanvas);
  TRect dest = Normalized(destIn), source = Normalized(sourceIn);
  if (!img || img->isNull() || !srcImg || srcImg->isNull()) return;
  if (dest.Width() <= 0 || dest.Height() <= 0 || source.Width() <= 0 || source.Height() <= 0) return;
  Make32Bit(img);
  if (CopyMode == cmSrcCopy && srcImg != img && dest.Width() == source.Width() && dest.Height() == source.Height() &&
      srcImg->rect().contains(ToQRect(source)) &&
      (srcImg->format() == QImage::Format_ARGB32 || srcImg->format() == QImage::Format_RGB32)) {
    // A plain copy from another image at the same size, row by row: what
    // the blend below does for it, without the intermediate image (a chart
    // copies most of its picture every frame).
    const QRect area = QRect(dest.Left, dest.Top, dest.Width(), dest.Height()) & img->rect() & ToQRect(GetClipRect());
    if (area.isEmpty()) return;
    const int dx = source.Left - dest.Left, dy = source.Top - dest.Top;
    uchar* d = img->bits();
    const uchar* s = srcImg->constBits();
    const qsizetype dLine = img->bytesPerLine(), sLine = srcImg->bytesPerLine();
    for (int y = area.top(); y <= area.bottom(); ++y)
      CopyOpaque(reinterpret_cast<QRgb*>(d + y * dLine) + area.left(),
                 reinterpret_cast<const QRgb*>(s + (y + dy) * sLine) + area.left() + dx, area.width());
    return;
  }
  QImage part = srcImg->copy(ToQRect(source));  // a copy: source and destination may be the same image
  QSize size(dest.Width(), dest.Height());
  if (part.size() != size) part = part.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  BltCombine(*img, QPoint(dest.Left, dest.Top), part, CopyMode, ToQRect(GetClipRect()), ToRgb(Brush->Color), false);
}

void TImageCanvas::SetClipRect(const TRect& r) { TCanvas::SetClipRect(Normalized(r)); }
TRect TImageCanvas::GetClipRect() const {
  TRect full(0, 0, Width(), Height());
  if (clip_.Width() <= 0 || clip_.Height() <= 0) return full;
  TRect c(std::max(clip_.Left, 0), std::max(clip_.Top, 0), std::min(clip_.Right, full.Right),
          std::min(clip_.Bottom, full.Bottom));
  if (c.Width() <= 0 || c.Height() <= 0) return TRect(0, 0, 0, 0);
  return c;
}

bool SameImageColours(TCanvas* a, const TRect& r, TCanvas* b, int bx, int by) {
  const QImage* ia = ImageOf(a);
  const QImage* ib = ImageOf(b);
  if (!ia || !ib || ia->isNull() || ib->isNull() || !Is32Bit(*ia) || !Is32Bit(*ib)) return false;
  const TRect n = Normalized(r);
  if (n.Width() <= 0 || n.Height() <= 0) return true;
  const QRect ra = ToQRect(n), rb(bx, by, n.Width(), n.Height());
  if (!ia->rect().contains(ra) || !ib->rect().contains(rb)) return false;
  for (int y = 0; y < n.Height(); ++y) {
    const QRgb* pa = CRow(*ia, n.Top + y) + n.Left;
    const QRgb* pb = CRow(*ib, by + y) + bx;
    QRgb diff = 0;
    for (int x = 0; x < n.Width(); ++x) diff |= (pa[x] ^ pb[x]) & 0xFFFFFFu;
    if (diff) return false;
  }
  return true;
}

TRect DifferingImageColours(TCanvas* a, const TRect& r, TCanvas* b, int bx, int by) {
  const QImage* ia = ImageOf(a);
  const QImage* ib = ImageOf(b);
  const TRect n = Normalized(r);
  if (n.Width() <= 0 || n.Height() <= 0) return TRect();
  if (!ia || !ib || ia->isNull() || ib->isNull() || !Is32Bit(*ia) || !Is32Bit(*ib)) return n;
  const QRect ra = ToQRect(n), rb(bx, by, n.Width(), n.Height());
  if (!ia->rect().contains(ra) || !ib->rect().contains(rb)) return n;
  int left = n.Width(), right = -1, top = -1, bottom = -1;
  for (int y = 0; y < n.Height(); ++y) {
    const QRgb* pa = CRow(*ia, n.Top + y) + n.Left;
    const QRgb* pb = CRow(*ib, by + y) + bx;
    for (int x = 0; x < n.Width(); ++x)
      if ((pa[x] ^ pb[x]) & 0xFFFFFFu) {
        left = std::min(left, x);
        right = std::max(right, x);
        if (top < 0) top = y;
        bottom = y;
      }
  }
  if (top < 0) return TRect();
  return TRect(n.Left + left, n.Top + top, n.Left + right + 1, n.Top + bottom + 1);
}

// ---------------------------------------------------------------- TPainterCanvas

struct TPainterCanvas::Impl {
  QPainter* p = nullptr;
  int w = 0, h = 0;
};

TPainterCanvas::TPainterCanvas(QPainter* painter, int width, int height) : impl_(std::make_unique<Impl>()) {
  SetPainter(painter, width, height);
}
TPainterCanvas::~TPainterCanvas() = default;
void TPainterCanvas::SetPainter(QPainter* painter, int width, int height) {
  impl_->p = painter;
  impl_->w = width;
  impl_->h = height;
}
QPainter* TPainterCanvas::Painter() const { return impl_->p; }
int TPainterCanvas::Width() const { return impl_->w; }
int TPainterCanvas::Height() const { return impl_->h; }

namespace {

// Runs a drawing step on the page with the canvas clip; the painter state
// is restored afterwards.
template <class F>
void OnPage(TPainterCanvas& c, F&& f) {
  QPainter* p = c.Painter();
  if (!p || !p->isActive()) return;
  p->save();
  TRect clip = c.GetClipRect();
  if (clip.Width() > 0 && clip.Height() > 0) p->setClipRect(ToQRect(clip));
  QtState st(c);
  st.SetupPainter(*p);
  f(*p, st);
  p->restore();
}

QPainterPath PolyPath(const std::vector<TPoint>& pts, bool closed) {
  QPolygonF poly;
  for (const auto& q : pts) poly << QPointF(q.x + 0.5, q.y + 0.5);
  QPainterPath path;
  path.addPolygon(poly);
  if (closed) path.closeSubpath();
  path.setFillRule(Qt::OddEvenFill);
  return path;
}

}  // namespace

void TPainterCanvas::MoveTo(int x, int y) { penPos_ = TPoint(x, y); }

void TPainterCanvas::LineTo(int x, int y) {
  TPoint from = penPos_;
  OnPage(*this, [&](QPainter& p, const QtState& st) { PaintPath(p, st, PolyPath({from, TPoint(x, y)}, false), false); });
  penPos_ = TPoint(x, y);
}

void TPainterCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  OnPage(*this, [&](QPainter& p, const QtState& st) {
    QPainterPath path;
    path.addRect(FigureRect(x1, y1, x2, y2, st.InsideInset()));
    PaintPath(p, st, path, true);
  });
}

void TPainterCanvas::RoundRect(int x1, int y1, int x2, int y2, int rx, int ry) {
  OnPage(*this, [&](QPainter& p, const QtState& st) {
    QPainterPath path;
    path.addRoundedRect(FigureRect(x1, y1, x2, y2, st.InsideInset()), rx / 2.0, ry / 2.0);
    PaintPath(p, st, path, true);
  });
}

void TPainterCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  OnPage(*this, [&](QPainter& p, const QtState& st) {
    QPainterPath path;
    path.addEllipse(FigureRect(x1, y1, x2, y2, st.InsideInset()));
    PaintPath(p, st, path, true);
  });
}

void TPainterCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  OnPage(*this, [&](QPainter& p, const QtState& st) {
    PaintPath(p, st, ArcPath(FigureRect(x1, y1, x2, y2), x3, y3, x4, y4, false), false);
  });
}

void TPainterCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  OnPage(*this, [&](QPainter& p, const QtState& st) {
    PaintPath(p, st, ArcPath(FigureRect(x1, y1, x2, y2), x3, y3, x4, y4, true), true);
  });
}

void TPainterCanvas::Polygon(const std::vector<TPoint>& pts) {
  if (pts.empty()) return;
  OnPage(*this, [&](QPainter& p, const QtState& st) { PaintPath(p, st, PolyPath(pts, true), true); });
}

void TPainterCanvas::Polyline(const std::vector<TPoint>& pts) {
  if (pts.empty()) return;
  OnPage(*this, [&](QPainter& p, const QtState& st) { PaintPath(p, st, PolyPath(pts, false), false); });
  penPos_ = pts.back();
}

void TPainterCanvas::FillRect(const TRect& r) {
  if (Brush->Style == bsClear) return;
  OnPage(*this, [&](QPainter& p, const QtState& st) { p.fillRect(ToQRect(Normalized(r)), st.brush); });
}

void TPainterCanvas::FrameRect(const TRect& r) { FillFrame(*this, r); }

void TPainterCanvas::TextOut(int x, int y, const UnicodeString& text) {
  OnPage(*this, [&](QPainter& p, const QtState&) { PaintText(p, *this, x, y, text, nullptr); });
  penPos_ = TPoint(x + TextWidth(text), y);
}

void TPainterCanvas::TextRect(const TRect& r, int x, int y, const UnicodeString& text) {
  QRect rr = ToQRect(Normalized(r));
  if (rr.isEmpty()) return;
  OnPage(*this, [&](QPainter& p, const QtState&) {
    p.setClipRect(rr, Qt::IntersectClip);
    PaintText(p, *this, x, y, text, &rr);
  });
}

int TPainterCanvas::TextWidth(const UnicodeString& text) { return MeasureWidth(*Font, text); }
int TPainterCanvas::TextHeight(const UnicodeString& text) { return MeasureHeight(*Font, text); }

void TPainterCanvas::Draw(int x, int y, TBitmap* bmp) {
  if (!bmp || BitmapImage(*bmp).isNull()) return;
  OnPage(*this, [&](QPainter& p, const QtState&) { p.drawImage(QPoint(x, y), KeyedImage(*bmp)); });
}

void TPainterCanvas::StretchDraw(const TRect& rIn, TBitmap* bmp) {
  TRect r = Normalized(rIn);
  if (!bmp || BitmapImage(*bmp).isNull() || r.Width() <= 0 || r.Height() <= 0) return;
  OnPage(*this, [&](QPainter& p, const QtState&) {
    p.setRenderHint(QPainter::SmoothPixmapTransform, !bmp->Transparent);
    p.drawImage(QRectF(r.Left, r.Top, r.Width(), r.Height()), KeyedImage(*bmp));
  });
}

void TPainterCanvas::CopyRect(const TRect& destIn, TCanvas* srcCanvas, const TRect& sourceIn) {
  QImage* srcImg = ImageOf(srcCanvas);
  TRect dest = Normalized(destIn), source = Normalized(sourceIn);
  if (!srcImg || srcImg->isNull() || dest.Width() <= 0 || dest.Height() <= 0 || source.Width() <= 0 ||
      source.Height() <= 0)
    return;
  OnPage(*this, [&](QPainter& p, const QtState&) {
    p.drawImage(QRectF(dest.Left, dest.Top, dest.Width(), dest.Height()), *srcImg, ToQRect(source));
  });
}

void TPainterCanvas::SetClipRect(const TRect& r) { TCanvas::SetClipRect(Normalized(r)); }
TRect TPainterCanvas::GetClipRect() const { return TCanvas::GetClipRect(); }

// ---------------------------------------------------------------- TBitmap

struct TBitmap::Impl {
  QImage image;
  // Extents set while the other one is still 0 (the image is then empty).
  int w = 0, h = 0;
  std::unique_ptr<TImageCanvas> canvas;
};

QImage& BitmapImage(TBitmap& bmp) { return bmp.impl()->image; }

TBitmap::TBitmap() : impl_(std::make_unique<Impl>()) {}
TBitmap::~TBitmap() = default;

int TBitmap::GetWidth() const { return impl_->image.isNull() ? impl_->w : impl_->image.width(); }
int TBitmap::GetHeight() const { return impl_->image.isNull() ? impl_->h : impl_->image.height(); }
void TBitmap::SetWidth(int w) { SetSize(w, GetHeight()); }
void TBitmap::SetHeight(int h) { SetSize(GetWidth(), h); }

void TBitmap::SetSize(int w, int h) {
  w = std::max(0, w);
  h = std::max(0, h);
  if (w == GetWidth() && h == GetHeight()) return;
  impl_->w = w;
  impl_->h = h;
  if (w == 0 || h == 0) {
    impl_->image = QImage();
    return;
  }
  // New area white, old content kept.
  QImage n(w, h, QImage::Format_ARGB32);
  n.fill(QColor(Qt::white));
  const QImage& old = impl_->image;
  if (!old.isNull()) {
    QImage o = old.convertToFormat(QImage::Format_ARGB32);
    int cw = std::min(w, o.width()), ch = std::min(h, o.height());
    for (int y = 0; y < ch; ++y) std::copy(CRow(o, y), CRow(o, y) + cw, Row(n, y));
  }
  impl_->image = std::move(n);
}

TColor TBitmap::GetTransparentColor() const {
  if (transparentColor_ != clDefault) return transparentColor_;
  const QImage& img = impl_->image;
  if (img.isNull()) return clWhite;
  return FromRgb(img.pixel(0, img.height() - 1));
}

TCanvas* TBitmap::Canvas() {
  if (!impl_->canvas) impl_->canvas = std::make_unique<TImageCanvas>(&impl_->image);
  return impl_->canvas.get();
}

namespace {

// Some writers leave the fourth byte of 32-bit pixels at zero; such a
// picture is opaque, not invisible.
QImage Normalize(const QImage& in) {
  QImage img = in.convertToFormat(QImage::Format_ARGB32);
  if (!in.hasAlphaChannel()) return img;
  for (int y = 0; y < img.height(); ++y) {
    const QRgb* r = CRow(img, y);
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(r[x]) != 0) return img;
  }
  for (int y = 0; y < img.height(); ++y) {
    QRgb* r = Row(img, y);
    for (int x = 0; x < img.width(); ++x) r[x] |= 0xFF000000u;
  }
  return img;
}

}  // namespace

bool TBitmap::LoadFromBytes(const uint8_t* data, std::size_t size) {
  if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) return false;
  EnsureQtApplication();
  QImage img;
  if (!img.loadFromData(data, static_cast<int>(size)) || img.isNull()) return false;
  impl_->image = Normalize(img);
  impl_->w = impl_->image.width();
  impl_->h = impl_->image.height();
  return true;
}

bool TBitmap::LoadFromFile(const UnicodeString& path) {
  EnsureQtApplication();
  QImage img;
  if (!img.load(QStr(path)) || img.isNull()) return false;
  impl_->image = Normalize(img);
  impl_->w = impl_->image.width();
  impl_->h = impl_->image.height();
  return true;
}

bool TBitmap::SaveToPngFile(const UnicodeString& path) const {
  if (impl_->image.isNull()) return false;
  // Encoded in memory, then written whole as every file is.
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !impl_->image.save(&buffer, "PNG")) return false;
  return WriteWholeFile(path, png.constData(), static_cast<std::size_t>(png.size()));
}

void TBitmap::Assign(const TBitmap& other) {
  if (&other == this) return;
  QImage& mine = impl_->image;
  const QImage& theirs = other.impl_->image;
  if (!mine.isNull() && mine.size() == theirs.size() && mine.format() == theirs.format() &&
      mine.bytesPerLine() == theirs.bytesPerLine()) {
    // Same shape: copy the pixels into the buffer already there (a chart
    // keeps a copy of every frame; a new buffer each time costs more).
    std::memcpy(mine.bits(), theirs.constBits(), static_cast<std::size_t>(theirs.sizeInBytes()));
  } else {
    mine = theirs.copy();
  }
  impl_->w = other.impl_->w;
  impl_->h = other.impl_->h;
  transparent_ = other.transparent_;
  transparentColor_ = other.transparentColor_;
  pixelFormat_ = other.pixelFormat_;
}

// ---------------------------------------------------------------- screen

int ScreenTextWidth(const TFont& f, const UnicodeString& text) { return MeasureWidth(f, text); }
int ScreenTextHeight(const TFont& f, const UnicodeString& text) { return MeasureHeight(f, text); }
int ScreenPixelsPerInch() { return 96; }

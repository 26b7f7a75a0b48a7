#include "platform/ui/qt/KeptText.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTextOption>
#include <QTransform>
#include <QtMath>
#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

int g_layouts = 0;
int g_fontsMeasured = 0;
int g_glyphRuns = 0;
int g_fromPixels = 0;

// The plain characters: printable ASCII, one glyph each in a font that has
// them, needing no shaping of their own.
constexpr char16_t kFirstPlain = 0x20;
constexpr int kPlain = 0x7f - kFirstPlain;

int PlainIndex(QChar c) {
  const char16_t u = c.unicode();
  return u >= kFirstPlain && u < kFirstPlain + kPlain ? u - kFirstPlain : -1;
}

// A coordinate as the toolkit's text drawing takes it: to 1/64 pixel, the
// fraction cut off toward zero.
qreal Fixed(qreal v) { return static_cast<int>(v * 64) / qreal(64); }

// One glyph as the toolkit draws it alone, at a place within a pixel
// (1/64ths), in a pen's colour on an opaque colour, on an image of a format.
struct CellKey {
  quint32 glyph;
  int fx, fy;
  QRgb pen, background;
  int format, hints;
  bool operator==(const CellKey& o) const {
    return glyph == o.glyph && fx == o.fx && fy == o.fy && pen == o.pen && background == o.background &&
           format == o.format && hints == o.hints;
  }
};
struct CellHash {
  std::size_t operator()(const CellKey& k) const {
    std::size_t h = k.glyph;
    for (std::size_t v : {std::size_t(k.fx), std::size_t(k.fy), std::size_t(k.pen), std::size_t(k.background),
                          std::size_t(k.format), std::size_t(k.hints)})
      h = h * 1000003u ^ v;
    return h;
  }
};
// Two glyphs drawn one after the other, the second `dx`, `dy` whole pixels
// from the first's pixel: what the pixels both touch show.
struct PairKey {
  CellKey first;
  quint32 glyph;
  int fx, fy, dx, dy;
  bool operator==(const PairKey& o) const {
    return first == o.first && glyph == o.glyph && fx == o.fx && fy == o.fy && dx == o.dx && dy == o.dy;
  }
};
struct PairHash {
  std::size_t operator()(const PairKey& k) const {
    std::size_t h = CellHash()(k.first);
    for (std::size_t v : {std::size_t(k.glyph), std::size_t(k.fx), std::size_t(k.fy), std::size_t(k.dx + 4096),
                          std::size_t(k.dy + 4096)})
      h = h * 1000003u ^ v;
    return h;
  }
};
struct GlyphPair {
  QImage pixels;  // the two glyphs drawn on the background
  QPoint first;   // the first glyph's pixel in it
};

// Its pixels: every pixel the glyph's drawing may touch (in any colours),
// from the pixel the glyph's place falls in; empty for a glyph that draws
// nothing.
struct GlyphCell {
  bool kept = true;  // false: the glyph reaches too far to be sure of its pixels
  QRect touched;
  QImage pixels;              // the touched rectangle as drawn, 32 bits a pixel
  std::vector<uint8_t> mask;  // which of its pixels the glyph touches, row by row
  bool Touches(int x, int y) const {  // in the touched rectangle's coordinates
    return mask[static_cast<std::size_t>(y * touched.width() + x)] != 0;
  }
};

// What the toolkit's shaping gives one font's plain characters: each one's
// glyph and advance, and which neighbouring pairs shape as their two
// characters alone.
struct FontGlyphs {
  QFont font;
  int dpi = 0;
  QRawFont raw;  // the font the shaping drew them from
  std::array<quint32, kPlain> glyph{};
  std::array<qreal, kPlain> advance{};
  std::array<bool, kPlain> measured{};  // its advance seen in the shaping of a longer text
  std::bitset<kPlain * kPlain> plainPair;
  qreal ascent = 0, descent = 0;
  // Glyphs drawn alone, as texts on known colours needed them.
  std::unordered_map<CellKey, GlyphCell, CellHash> cells;
  std::unordered_map<PairKey, GlyphPair, PairHash> pairs;

  bool Plain(int a, int b) const { return plainPair[a * kPlain + b]; }
};

// Every ordered pair of plain characters once, side by side: a de Bruijn
// sequence of order 2 over them.
QString EveryPair() {
  QString out;
  std::array<int, 3> a{};
  // The standard recursive construction over Lyndon words.
  auto step = [&](auto& self, int t, int p) -> void {
    if (t > 2) {
      if (2 % p == 0)
        for (int j = 1; j <= p; ++j) out += QChar(char16_t(kFirstPlain + a[j]));
      return;
    }
    a[t] = a[t - p];
    self(self, t + 1, p);
    for (int j = a[t - p] + 1; j < kPlain; ++j) {
      a[t] = j;
      self(self, t + 1, t);
    }
  };
  step(step, 1, 1);
  out += out.front();  // the cycle's last pair
  return out;
}

// One line of text laid out unbounded in the font, left to right.
std::unique_ptr<QTextLayout> OneLine(const QString& s, const QFont& font) {
  auto layout = std::make_unique<QTextLayout>(s, font);
  QTextOption option;
  option.setTextDirection(Qt::LeftToRight);
  option.setAlignment(Qt::AlignLeft);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  layout->beginLayout();
  QTextLine l = layout->createLine();
  if (l.isValid()) l.setLineWidth(0x01000000);
  layout->endLayout();
  return layout;
}

// Measures a font's plain characters against the toolkit's shaping of
// every pair of them. The texts shaped are kept well below the length at
// which the toolkit splits a text into separately shaped items, so that
// each pair is shaped together as in a short text; a pair counts as plain
// only where both characters gave their own glyph, on the baseline, and
// the first advanced by its own advance.
std::unique_ptr<FontGlyphs> Measure(const QFont& font, int dpi) {
  ++g_fontsMeasured;
  auto fg = std::make_unique<FontGlyphs>();
  fg->font = font;
  fg->dpi = dpi;
  static const QString every = EveryPair();
  constexpr int kPiece = 1024;
  for (int from = 0; from + 1 < every.size(); from += kPiece - 1) {
    const QString piece = every.mid(from, kPiece);
    const auto layout = OneLine(piece, font);
    if (layout->lineCount() != 1) continue;
    const QTextLine line = layout->lineAt(0);
    const QList<QGlyphRun> runs = line.glyphRuns();
    // Glyphs from more than one font, or not one glyph a character: the
    // pairs of this piece stay unproven.
    if (runs.size() != 1 || runs.front().glyphIndexes().size() != piece.size()) continue;
    const QGlyphRun& run = runs.front();
    if (!fg->raw.isValid()) {
      fg->raw = run.rawFont();
      QString all;
      for (int i = 0; i < kPlain; ++i) all += QChar(char16_t(kFirstPlain + i));
      const QList<quint32> glyphs = fg->raw.glyphIndexesForString(all);
      if (glyphs.size() != kPlain) return fg;
      const QList<QPointF> advances = fg->raw.advancesForGlyphIndexes(glyphs);
      for (int i = 0; i < kPlain; ++i) {
        fg->glyph[i] = glyphs[i];
        fg->advance[i] = advances[i].x();
      }
      fg->ascent = line.ascent();
      fg->descent = line.descent();
    } else if (run.rawFont() != fg->raw) {
      continue;
    }
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> at = run.positions();
    auto own = [&](int i) {
      const int c = PlainIndex(piece[i]);
      return c >= 0 && fg->glyph[c] != 0 && glyphs[i] == fg->glyph[c] && at[i].y() == at[0].y();
    };
    for (int i = 0; i + 1 < piece.size(); ++i) {
      const int a = PlainIndex(piece[i]), b = PlainIndex(piece[i + 1]);
      if (own(i) && own(i + 1) && at[i + 1].x() - at[i].x() == fg->advance[a]) {
        fg->plainPair[a * kPlain + b] = true;
        fg->measured[a] = true;
      }
    }
  }
  return fg;
}

// The fonts measured, the most recently used first. Their fonts are let go
// while the application ends, before the toolkit's font system goes.
std::vector<std::unique_ptr<FontGlyphs>> g_fonts;

FontGlyphs* GlyphsOf(const QFont& font, int dpi) {
  auto& fonts = g_fonts;
  constexpr std::size_t kFonts = 32;
  auto it = std::find_if(fonts.begin(), fonts.end(),
                         [&](const std::unique_ptr<FontGlyphs>& f) { return f->dpi == dpi && f->font == font; });
  if (it == fonts.end()) {
    if (fonts.empty()) qAddPostRoutine([] { g_fonts.clear(); });
    if (fonts.size() >= kFonts) fonts.pop_back();
    fonts.insert(fonts.begin(), Measure(font, dpi));
  } else if (it != fonts.begin()) {
    std::rotate(fonts.begin(), it, it + 1);
  }
  return fonts.front().get();
}

// A glyph drawn alone at (fx, fy)/64 of a pixel in the painter's pen and
// hints on `background`, on an image of the target's format: the pixels it
// gives there, and every pixel its drawing touches, found by drawing it
// also black on white and white on black (a pixel the glyph covers a little
// may keep its colour in one of them, never in both).
GlyphCell DrawCell(const QRawFont& raw, quint32 glyph, int fx, int fy, const QPainter& like, QRgb background,
                   QImage::Format format) {
  GlyphCell cell;
  const QRectF b = raw.boundingRect(glyph);
  const int pad = 4 + static_cast<int>(std::ceil(raw.pixelSize() / 4));
  const int x0 = pad + std::max(0, -static_cast<int>(std::floor(b.left())));
  const int y0 = pad + std::max(0, -static_cast<int>(std::floor(b.top())));
  const QSize size(x0 + std::max(0, static_cast<int>(std::ceil(b.right()))) + pad,
                   y0 + std::max(0, static_cast<int>(std::ceil(b.bottom()))) + pad);
  QGlyphRun one;
  one.setRawFont(raw);
  one.setGlyphIndexes({glyph});
  one.setPositions({QPointF(0, 0)});
  auto draw = [&](QRgb fill, const QPen& pen) {
    QImage img(size, format);
    img.fill(QColor::fromRgba(fill));
    QPainter q(&img);
    q.setRenderHints(like.renderHints());
    q.setPen(pen);
    q.drawGlyphRun(QPointF(x0 + fx / qreal(64), y0 + fy / qreal(64)), one);
    q.end();
    return img;
  };
  const QImage shown = draw(background, like.pen());
  const QImage dark = draw(qRgb(255, 255, 255), QPen(Qt::black)), light = draw(qRgb(0, 0, 0), QPen(Qt::white));
  const QRgb bg = QColor::fromRgba(background).rgba() & 0xFFFFFFu;
  int left = size.width(), right = -1, top = -1, bottom = -1;
  for (int y = 0; y < size.height(); ++y) {
    const auto* s = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
    const auto* d = reinterpret_cast<const QRgb*>(dark.constScanLine(y));
    const auto* l = reinterpret_cast<const QRgb*>(light.constScanLine(y));
    for (int x = 0; x < size.width(); ++x)
      if ((s[x] & 0xFFFFFFu) != bg || (d[x] & 0xFFFFFFu) != 0xFFFFFFu || (l[x] & 0xFFFFFFu) != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        if (top < 0) top = y;
        bottom = y;
      }
  }
  const QRect touched = top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
  // A glyph reaching the image's border may reach beyond it: not kept.
  if (!touched.isEmpty() && (touched.left() == 0 || touched.top() == 0 || touched.right() == size.width() - 1 ||
                             touched.bottom() == size.height() - 1)) {
    cell.kept = false;
    return cell;
  }
  cell.touched = touched.translated(-x0, -y0);
  if (touched.isEmpty()) return cell;
  cell.pixels = shown.copy(touched);
  cell.mask.resize(static_cast<std::size_t>(touched.width() * touched.height()));
  for (int y = 0; y < touched.height(); ++y) {
    const auto* s = reinterpret_cast<const QRgb*>(shown.constScanLine(touched.top() + y)) + touched.left();
    const auto* d = reinterpret_cast<const QRgb*>(dark.constScanLine(touched.top() + y)) + touched.left();
    const auto* l = reinterpret_cast<const QRgb*>(light.constScanLine(touched.top() + y)) + touched.left();
    for (int x = 0; x < touched.width(); ++x)
      cell.mask[static_cast<std::size_t>(y * touched.width() + x)] =
          (s[x] & 0xFFFFFFu) != bg || (d[x] & 0xFFFFFFu) != 0xFFFFFFu || (l[x] & 0xFFFFFFu) != 0;
  }
  return cell;
}

// Two glyphs drawn as the toolkit draws them in one line, the first at its
// place within a pixel, the second (dx, dy) pixels and its own fraction
// further, on the background (each touching where its cell says).
GlyphPair DrawPair(const QRawFont& raw, const PairKey& k, const GlyphCell& a, const GlyphCell& b, const QPainter& like,
                   QImage::Format format) {
  const QRect both = a.touched | b.touched.translated(k.dx, k.dy);
  constexpr int kPad = 2;
  GlyphPair pair;
  pair.first = QPoint(kPad - both.left(), kPad - both.top());
  pair.pixels = QImage(both.width() + 2 * kPad, both.height() + 2 * kPad, format);
  pair.pixels.fill(QColor::fromRgba(k.first.background));
  QGlyphRun two;
  two.setRawFont(raw);
  two.setGlyphIndexes({k.first.glyph, k.glyph});
  two.setPositions({QPointF(pair.first.x() + k.first.fx / qreal(64), pair.first.y() + k.first.fy / qreal(64)),
                    QPointF(pair.first.x() + k.dx + k.fx / qreal(64), pair.first.y() + k.dy + k.fy / qreal(64))});
  QPainter q(&pair.pixels);
  q.setRenderHints(like.renderHints());
  q.setPen(like.pen());
  q.drawGlyphRun(QPointF(0, 0), two);
  return pair;
}

// Puts a line of plain glyphs together from their kept pixels onto the
// area `filled` of `background`, with the painter, as drawGlyphRun(origin,
// run) draws them: only on a painter that draws into a 32-bit image, moved
// by whole pixels, in a solid opaque pen, where no two glyphs touch one
// pixel and none touches a pixel outside the area.
// False leaves the drawing to the toolkit.
bool DrawFromCells(QPainter& p, const QRect& filled, const QPointF& origin, const QGlyphRun& run, QRgb background,
                   FontGlyphs& fg) {
  if (qAlpha(background) != 255) return false;
  QPaintEngine* engine = p.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster) return false;
  QPaintDevice* device = engine->paintDevice();
  if (!device || device->devType() != QInternal::Image) return false;
  const QImage& target = *static_cast<const QImage*>(device);
  const QImage::Format format = target.format();
  if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) ||
      target.devicePixelRatio() != 1.0)
    return false;
  const QTransform t = p.deviceTransform();
  if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
    return false;
  if (p.compositionMode() != QPainter::CompositionMode_SourceOver || p.opacity() != 1.0) return false;
  const QPen& pen = p.pen();
  if (pen.brush().style() != Qt::SolidPattern || pen.color().alpha() != 255) return false;
  const QList<quint32> glyphs = run.glyphIndexes();
  const QList<QPointF> at = run.positions();
  constexpr int kMost = 64;
  if (glyphs.size() > kMost) return false;
  const GlyphCell* cells[kMost];
  QRect placed[kMost];
  bool sparse[kMost];  // put down where it touches only
  CellKey keys[kMost];
  QPoint origins[kMost];  // each glyph's pixel
  // Pixels two glyphs touch: taken from the two drawn together.
  struct Shared {
    QPoint at;
    int first, second;
  };
  constexpr std::size_t kShared = 64;
  std::vector<Shared> shared;
  QRect all;
  int n = 0;
  const QRawFont raw = run.rawFont();
  for (qsizetype i = 0; i < glyphs.size(); ++i) {
    // Where the toolkit puts the glyph on the device: its place to 1/64
    // pixel, the fraction cut off (so only where it is not left of or
    // above the device's origin, where cutting and flooring part).
    const qreal x = origin.x() + at[i].x() + t.dx(), y = origin.y() + at[i].y() + t.dy();
    if (x < 0 || y < 0 || x > 1e6 || y > 1e6) return false;
    const int x64 = static_cast<int>(x * 64), y64 = static_cast<int>(y * 64);
    const CellKey key{glyphs[i], x64 & 63, y64 & 63, pen.color().rgba(), background, int(format),
                      int(p.renderHints())};
    auto it = fg.cells.find(key);
    if (it == fg.cells.end()) {
      constexpr std::size_t kCells = 4096;
      if (fg.cells.size() >= kCells) fg.cells.clear();
      it = fg.cells.emplace(key, DrawCell(raw, key.glyph, key.fx, key.fy, p, background, format)).first;
    }
    const GlyphCell& cell = it->second;
    if (!cell.kept) return false;
    if (cell.touched.isEmpty()) continue;
    const QRect r = cell.touched.translated(x64 >> 6, y64 >> 6);
    // Glyphs whose rectangles meet are put down pixel by pixel, where each
    // touches; a pixel both touch is the toolkit's to blend.
    bool meets = false;
    for (int j = 0; j < n; ++j) {
      const QRect both = placed[j] & r;
      if (both.isEmpty()) continue;
      for (int y = both.top(); y <= both.bottom(); ++y)
        for (int x = both.left(); x <= both.right(); ++x)
          if (cells[j]->Touches(x - placed[j].left(), y - placed[j].top()) && cell.Touches(x - r.left(), y - r.top())) {
            if (shared.size() >= kShared) return false;
            shared.push_back({QPoint(x, y), j, n});
          }
      meets = sparse[j] = true;
    }
    sparse[n] = meets;
    cells[n] = &cell;
    keys[n] = key;
    origins[n] = QPoint(x64 >> 6, y64 >> 6);
    placed[n++] = r;
    all |= r;
  }
  if (n > 0 && !filled.translated(int(t.dx()), int(t.dy())).contains(all)) return false;
  // A pixel a third glyph touches too is the toolkit's to blend.
  for (const Shared& sh : shared)
    for (int k = 0; k < n; ++k)
      if (k != sh.first && k != sh.second && placed[k].contains(sh.at) &&
          cells[k]->Touches(sh.at.x() - placed[k].left(), sh.at.y() - placed[k].top()))
        return false;
  ++g_fromPixels;
  if (n == 0) return true;
  // The glyphs' rectangle put together on a strip kept from one text to
  // the next (a new image for each would cost more than its pixels).
  static thread_local QImage strip;
  if (strip.width() < all.width() || strip.height() < all.height())
    strip = QImage(std::max(strip.width(), all.width()), std::max(strip.height(), all.height()), QImage::Format_RGB32);
  uchar* bits = strip.bits();
  const qsizetype line = strip.bytesPerLine();
  const QRgb fill = background | 0xFF000000u;
  for (int y = 0; y < all.height(); ++y) std::fill_n(reinterpret_cast<QRgb*>(bits + y * line), all.width(), fill);
  for (int j = 0; j < n; ++j) {
    const GlyphCell& cell = *cells[j];
    const QRect r = placed[j].translated(-all.topLeft());
    const int w = cell.touched.width(), h = cell.touched.height();
    const uchar* from = cell.pixels.constBits();
    const qsizetype fromLine = cell.pixels.bytesPerLine();
    const uint8_t* mask = cell.mask.data();
    for (int y = 0; y < h; ++y, mask += w) {
      auto* to = reinterpret_cast<QRgb*>(bits + (r.top() + y) * line) + r.left();
      const auto* src = reinterpret_cast<const QRgb*>(from + y * fromLine);
      if (!sparse[j]) {
        std::memcpy(to, src, static_cast<std::size_t>(w) * 4);
        continue;
      }
      for (int x = 0; x < w; ++x)
        if (mask[x]) to[x] = src[x];
    }
  }
  for (const Shared& sh : shared) {
    const PairKey key{keys[sh.first], keys[sh.second].glyph, keys[sh.second].fx, keys[sh.second].fy,
                      origins[sh.second].x() - origins[sh.first].x(), origins[sh.second].y() - origins[sh.first].y()};
    auto it = fg.pairs.find(key);
    if (it == fg.pairs.end()) {
      constexpr std::size_t kPairs = 4096;
      if (fg.pairs.size() >= kPairs) fg.pairs.clear();
      it = fg.pairs.emplace(key, DrawPair(raw, key, *cells[sh.first], *cells[sh.second], p, format)).first;
    }
    const GlyphPair& pair = it->second;
    const QPoint in = sh.at - origins[sh.first] + pair.first;
    const QPoint to = sh.at - all.topLeft();
    reinterpret_cast<QRgb*>(bits + to.y() * line)[to.x()] =
        reinterpret_cast<const QRgb*>(pair.pixels.constScanLine(in.y()))[in.x()];
  }
  p.drawImage(QPointF(all.left() - t.dx(), all.top() - t.dy()),
              QImage(bits, all.width(), all.height(), line, QImage::Format_RGB32));
  return true;
}

// What this unit lays out itself; anything else is drawText's.
constexpr int kOwnFlags = Qt::TextShowMnemonic | Qt::TextHideMnemonic | Qt::TextExpandTabs | Qt::TextWrapAnywhere |
                          Qt::TextJustificationForced | Qt::TextForceRightToLeft | Qt::TextDontPrint;

bool LaidOutHere(const QPainter& p, int flags, const QString& text) {
  if ((flags & kOwnFlags) || (flags & Qt::AlignJustify)) return false;
  if (p.transform().type() > QTransform::TxTranslate) return false;
  if (!(flags & Qt::TextForceLeftToRight) && p.layoutDirection() == Qt::RightToLeft) return false;
  // A text of several length variants is drawText's choice among them.
  return !text.contains(QChar(0x9c));
}

}  // namespace

int KeptText::LayoutsMade() { return g_layouts; }

int KeptText::FontsMeasured() { return g_fontsMeasured; }

int KeptText::GlyphRunsDrawn() { return g_glyphRuns; }

int KeptText::TextsFromGlyphPixels() { return g_fromPixels; }

// A single line of plain characters in a font whose pairs were measured:
// the glyphs side by side at their advances, the line placed as Make
// places a line of the same width and height. A text that would wrap,
// ends in blanks (the line's width leaves them out) or has a pair that
// shapes as more than its two characters is laid out. A font's first such
// text measures it (about a millisecond); each later one costs its glyphs'
// drawing alone.
bool KeptText::FromGlyphs(const QString& text, Laid& laid) const {
  if (text.isEmpty() || text.back() == u' ') return false;
  // Decorations, spacing and capitals change what the shaping gives.
  if (font_.underline() || font_.overline() || font_.strikeOut() || font_.letterSpacing() != 0 ||
      font_.wordSpacing() != 0 || font_.capitalization() != QFont::MixedCase)
    return false;
  std::array<int, 64> idx{};  // a caption's word; a longer text is laid out
  if (text.size() > static_cast<qsizetype>(idx.size())) return false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    idx[i] = PlainIndex(text[i]);
    if (idx[i] < 0) return false;
  }
  const FontGlyphs& fg = *GlyphsOf(font_, dpi_);
  if (!fg.raw.isValid()) return false;
  QList<quint32> glyphs(text.size());
  QList<QPointF> at(text.size());
  qreal x = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const int c = idx[i];
    if (fg.glyph[c] == 0 || !fg.measured[c]) return false;
    if (i + 1 < text.size() && !fg.Plain(c, idx[i + 1])) return false;
    glyphs[i] = fg.glyph[c];
    at[i] = QPointF(x, 0);
    x += fg.advance[c];
  }
  const qreal width = x, height = fg.ascent + fg.descent;
  if ((flags_ & Qt::TextWordWrap) && width >= size_.width()) return false;
  laid.glyphs.setRawFont(fg.raw);
  laid.glyphs.setGlyphIndexes(glyphs);
  laid.glyphs.setPositions(at);
  laid.ascent = fg.ascent;
  if (flags_ & Qt::AlignBottom)
    laid.yoff = size_.height() - height;
  else if (flags_ & Qt::AlignVCenter)
    laid.yoff = (size_.height() - height) / 2;
  const qreal xoff = (flags_ & Qt::AlignRight)     ? size_.width() - width
                     : (flags_ & Qt::AlignHCenter) ? (size_.width() - width) / 2
                                                   : 0;
  laid.xoffs.push_back(xoff);
  laid.clip = !(flags_ & Qt::TextDontClip) &&
              !QRectF(0, 0, size_.width(), size_.height()).contains(QRectF(xoff, laid.yoff, width, height));
  return true;
}

// The layout drawText makes of the same text, flags and rectangle: lines
// of the painter's font one below the other on whole pixels, each as wide
// as the rectangle when the text wraps (else unbounded), stopping once a
// line reaches the rectangle's bottom; the block placed by the vertical
// alignment, each line by the horizontal one, and clipped to the
// rectangle when it leaves it.
KeptText::Laid KeptText::Make(const QString& text) const {
  Laid laid;
  laid.text = text;
  if (FromGlyphs(text, laid)) return laid;
  ++g_layouts;
  if (text.isEmpty()) return laid;
  const int flags = flags_;
  const QSize size = size_;
  const bool single = flags & Qt::TextSingleLine;
  QString s = text;
  for (QChar& c : s) {
    if (c == u'\r' || (single && c == u'\n') || c == u'\t')
      c = u' ';
    else if (c == u'\n')
      c = QChar::LineSeparator;
  }
  QTextOption option;
  option.setTextDirection((flags & Qt::TextForceLeftToRight) ? Qt::LeftToRight : direction_);
  option.setAlignment(Qt::AlignLeft);  // the lines are placed below, not by the layout
  laid.layout = std::make_unique<QTextLayout>(s, font_);
  QTextLayout& layout = *laid.layout;
  layout.setTextOption(option);
  layout.setCacheEnabled(true);  // keeps the shaped glyphs for every paint
  const QFontMetricsF fm(font_);
  const bool wrap = flags & Qt::TextWordWrap;
  const bool dontClip = flags & Qt::TextDontClip;
  const qreal lineWidth = wrap ? std::max<qreal>(0, size.width()) : 0x01000000;
  const qreal leading = fm.leading();
  qreal height = -leading, width = 0;
  layout.beginLayout();
  for (;;) {
    QTextLine l = layout.createLine();
    if (!l.isValid()) break;
    l.setLineWidth(lineWidth);
    height = qCeil(height + leading);
    l.setPosition(QPointF(0, height));
    height += l.ascent() + l.descent();
    width = std::max(width, l.naturalTextWidth());
    if (!dontClip && height >= size.height()) break;
  }
  layout.endLayout();
  qreal xoff = 0;
  if (flags & Qt::AlignBottom)
    laid.yoff = size.height() - height;
  else if (flags & Qt::AlignVCenter)
    laid.yoff = (size.height() - height) / 2;
  if (flags & Qt::AlignRight)
    xoff = size.width() - width;
  else if (flags & Qt::AlignHCenter)
    xoff = (size.width() - width) / 2;
  laid.clip =
      !dontClip && !QRectF(0, 0, size.width(), size.height()).contains(QRectF(xoff, laid.yoff, width, height));
  for (int i = 0; i < layout.lineCount(); ++i) {
    const qreal advance = layout.lineAt(i).horizontalAdvance();
    laid.xoffs.push_back((flags & Qt::AlignRight)     ? size.width() - advance
                         : (flags & Qt::AlignHCenter) ? (size.width() - advance) / 2
                                                      : 0);
  }
  return laid;
}

void KeptText::Draw(QPainter& p, const QRect& r, int flags, const QString& text) {
  DrawOn(p, r, flags, text, nullptr);
}

void KeptText::Draw(QPainter& p, const QRect& r, int flags, const QString& text, QRgb background) {
  DrawOn(p, r, flags, text, &background);
}

void KeptText::DrawOn(QPainter& p, const QRect& r, int flags, const QString& text, const QRgb* background) {
  if (!LaidOutHere(p, flags, text)) {
    p.drawText(r, flags, text);
    return;
  }
  // Another font, size or flags: every kept layout is of no more use.
  const int dpi = p.device() ? p.device()->logicalDpiY() : 0;
  if (flags != flags_ || r.size() != size_ || dpi != dpi_ || p.layoutDirection() != direction_ ||
      p.font() != font_) {
    kept_.clear();
    dpi_ = dpi;
    font_ = p.font();
    size_ = r.size();
    flags_ = flags;
    direction_ = p.layoutDirection();
  }
  auto it = std::find_if(kept_.begin(), kept_.end(), [&](const Laid& l) { return l.text == text; });
  if (it == kept_.end()) {
    if (kept_.size() >= kKept) kept_.pop_back();
    kept_.insert(kept_.begin(), Make(text));
  } else if (it != kept_.begin()) {
    std::rotate(kept_.begin(), it, it + 1);
  }
  const Laid& laid = kept_.front();
  // drawText draws nothing with no pen.
  if (p.pen().style() == Qt::NoPen) return;
  const bool fromGlyphs = !laid.glyphs.isEmpty();
  if (!laid.layout && !fromGlyphs) return;
  if (laid.clip) {
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
  }
  // The glyphs where the layout's line would put them: its left edge and
  // top to 1/64 pixel, the baseline its ascent below.
  if (fromGlyphs) {
    const QPointF origin(Fixed(r.x() + laid.xoffs[0]), Fixed(r.y() + laid.yoff) + laid.ascent);
    if (!background || !DrawFromCells(p, r, origin, laid.glyphs, *background, *GlyphsOf(font_, dpi_))) {
      ++g_glyphRuns;
      p.drawGlyphRun(origin, laid.glyphs);
    }
  } else {
    for (int i = 0; i < laid.layout->lineCount(); ++i)
      laid.layout->lineAt(i).draw(&p, QPointF(r.x() + laid.xoffs[i], r.y() + laid.yoff));
  }
  if (laid.clip) p.restore();
}

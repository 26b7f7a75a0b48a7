// A control's text laid out once and drawn from that layout at each paint:
// QPainter::drawText(rect, flags, text) shapes its text again at every
// call, and a caption is painted far more often than it changes (a value
// panel beside one whose word changed, a page drawn again under a dialog).
// A text is laid out once for the painter's font, the flags and the
// rectangle's size (the last few texts are kept: a word taking turns
// between values is laid out once per value), and drawn the way drawText
// lays the same text out, so the pixels are drawText's own. Flags and painters
// it does not lay out itself (mnemonics, tabs expanded, justified text, a
// turned or scaled painter, right-to-left) go to drawText unchanged.
// A new text of one line whose characters are all plain (printable ASCII)
// is not laid out at all: it is drawn from glyphs kept per font, each
// character's glyph and advance as the toolkit's shaping gives them, used
// only where every neighbouring pair of the text shapes as its two
// characters alone (no kerning, ligature or other substitution between
// them), which is measured once per font against the toolkit's own shaping.
// Onto an area its caller filled with one opaque colour, such a text is
// put together from its glyphs' pixels as the toolkit drew each glyph
// alone on that colour (kept per font, glyph, place within a pixel and
// colours), a pixel two neighbours both touch from the two drawn together
// (kept likewise): drawing them one after the other gives those very
// pixels, and copying a few pixels costs far less than the toolkit's
// blending of each glyph. A pixel three glyphs touch, a glyph reaching
// outside the area, a painter moved by part of a pixel or not drawing into
// a 32-bit image leave the glyphs to the toolkit.
// One KeptText per text a control draws; it keeps at most kKept layouts.
// User-interface thread only (the per-font glyphs and their pixels too).
#pragma once
#include <QFont>
#include <QGlyphRun>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

class QPainter;

class KeptText {
 public:
  KeptText() = default;
  KeptText(const KeptText&) = delete;
  KeptText& operator=(const KeptText&) = delete;
  // Draws text in r as p.drawText(r, flags, text) draws it, with the
  // painter's font and pen.
  void Draw(QPainter& p, const QRect& r, int flags, const QString& text);
  // The same where the caller filled r with `background` (opaque): a text
  // whose glyphs stay inside r is put together from their kept pixels.
  void Draw(QPainter& p, const QRect& r, int flags, const QString& text, QRgb background);
  // Layouts made by every KeptText so far (tests count them); a text drawn
  // from kept glyphs makes none.
  static int LayoutsMade();
  // Fonts whose glyphs were measured so far (each once).
  static int FontsMeasured();
  // Texts of plain characters whose glyphs the toolkit drew (blended one
  // by one), and those put together from kept glyph pixels (tests).
  static int GlyphRunsDrawn();
  static int TextsFromGlyphPixels();
  // The texts kept laid out for one font, size and flags: a word that
  // takes turns between a few values (a drive's status word) is laid out
  // once per value.
  static constexpr std::size_t kKept = 4;

 private:
  struct Laid {
    QString text;
    std::unique_ptr<QTextLayout> layout;  // null: nothing to draw (no text) or drawn from glyphs
    QGlyphRun glyphs;                     // a text of plain characters: its glyphs on one line
    qreal ascent = 0;                     // that line's, from its top to its baseline
    std::vector<qreal> xoffs;             // each line's offset from the rectangle's left
    qreal yoff = 0;                       // the lines' offset below the rectangle's top
    bool clip = false;                    // the text leaves the rectangle: drawn clipped to it
  };
  void DrawOn(QPainter& p, const QRect& r, int flags, const QString& text, const QRgb* background);
  Laid Make(const QString& text) const;
  // Places a text of plain characters from its font's kept glyphs, as
  // Make would lay it out; false for any other text.
  bool FromGlyphs(const QString& text, Laid& laid) const;

  // What every kept layout was made for.
  QFont font_;
  QSize size_;
  int flags_ = 0;
  int dpi_ = 0;  // the device's: a font sized in points measures by it
  Qt::LayoutDirection direction_ = Qt::LeftToRight;
  std::vector<Laid> kept_;  // the most recently drawn first
};

// A control's text laid out once and drawn from that layout at each paint:
// QPainter::drawText(rect, flags, text) shapes its text again at every
// call, and a caption is painted far more often than it changes (a value
// panel beside one whose word changed, a page drawn again under a dialog).
// The layout is made again only when the text, the painter's font, the
// flags or the rectangle's size changed; it is drawn the way drawText lays
// the same text out, so the pixels are drawText's own. Flags and painters
// it does not lay out itself (mnemonics, tabs expanded, justified text, a
// turned or scaled painter, right-to-left) go to drawText unchanged.
// One KeptText per text a control draws. User-interface thread only.
#pragma once
#include <QFont>
#include <QRect>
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
  // Layouts made by every KeptText so far (tests count them).
  static int LayoutsMade();

 private:
  bool Fits(const QPainter& p, const QSize& size, int flags, const QString& text) const;
  void Make(const QPainter& p, const QSize& size, int flags, const QString& text);

  std::unique_ptr<QTextLayout> layout_;  // null: nothing to draw (no text)
  std::vector<qreal> xoffs_;             // each line's offset from the rectangle's left
  QString text_;
  QFont font_;
  QSize size_;
  int flags_ = 0;
  bool made_ = false;
  bool clip_ = false;  // the text leaves the rectangle: drawn clipped to it
  qreal yoff_ = 0;     // the lines' offset below the rectangle's top
  Qt::LayoutDirection direction_ = Qt::LeftToRight;
};

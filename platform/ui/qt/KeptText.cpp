#include "platform/ui/qt/KeptText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>
#include <QTransform>
#include <QtMath>
#include <algorithm>

namespace {

int g_layouts = 0;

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

bool KeptText::Fits(const QPainter& p, const QSize& size, int flags, const QString& text) const {
  return flags == flags_ && size == size_ && text == text_ && p.layoutDirection() == direction_ && p.font() == font_;
}

// The layout drawText makes of the same text, flags and rectangle: lines
// of the painter's font one below the other on whole pixels, each as wide
// as the rectangle when the text wraps (else unbounded), stopping once a
// line reaches the rectangle's bottom; the block placed by the vertical
// alignment, each line by the horizontal one,
// and clipped to the rectangle when it leaves it.
void KeptText::Make(const QPainter& p, const QSize& size, int flags, const QString& text) {
  ++g_layouts;
  made_ = true;
  text_ = text;
  font_ = p.font();
  size_ = size;
  flags_ = flags;
  direction_ = p.layoutDirection();
  layout_.reset();
  xoffs_.clear();
  clip_ = false;
  yoff_ = 0;
  if (text.isEmpty()) return;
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
  layout_ = std::make_unique<QTextLayout>(s, font_);
  layout_->setTextOption(option);
  layout_->setCacheEnabled(true);  // keeps the shaped glyphs for every paint
  const QFontMetricsF fm(font_);
  const bool wrap = flags & Qt::TextWordWrap;
  const bool dontClip = flags & Qt::TextDontClip;
  const qreal lineWidth = wrap ? std::max<qreal>(0, size.width()) : 0x01000000;
  const qreal leading = fm.leading();
  qreal height = -leading, width = 0;
  layout_->beginLayout();
  for (;;) {
    QTextLine l = layout_->createLine();
    if (!l.isValid()) break;
    l.setLineWidth(lineWidth);
    height = qCeil(height + leading);
    l.setPosition(QPointF(0, height));
    height += l.ascent() + l.descent();
    width = std::max(width, l.naturalTextWidth());
    if (!dontClip && height >= size.height()) break;
  }
  layout_->endLayout();
  qreal xoff = 0;
  if (flags & Qt::AlignBottom)
    yoff_ = size.height() - height;
  else if (flags & Qt::AlignVCenter)
    yoff_ = (size.height() - height) / 2;
  if (flags & Qt::AlignRight)
    xoff = size.width() - width;
  else if (flags & Qt::AlignHCenter)
    xoff = (size.width() - width) / 2;
  clip_ = !dontClip && !QRectF(0, 0, size.width(), size.height()).contains(QRectF(xoff, yoff_, width, height));
  for (int i = 0; i < layout_->lineCount(); ++i) {
    const qreal advance = layout_->lineAt(i).horizontalAdvance();
    xoffs_.push_back((flags & Qt::AlignRight)     ? size.width() - advance
                     : (flags & Qt::AlignHCenter) ? (size.width() - advance) / 2
                                                  : 0);
  }
}

void KeptText::Draw(QPainter& p, const QRect& r, int flags, const QString& text) {
  if (!LaidOutHere(p, flags, text)) {
    p.drawText(r, flags, text);
    return;
  }
  if (!made_ || !Fits(p, r.size(), flags, text)) Make(p, r.size(), flags, text);
  // drawText draws nothing with no pen.
  if (!layout_ || p.pen().style() == Qt::NoPen) return;
  if (clip_) {
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
  }
  for (int i = 0; i < layout_->lineCount(); ++i)
    layout_->lineAt(i).draw(&p, QPointF(r.x() + xoffs_[i], r.y() + yoff_));
  if (clip_) p.restore();
}

#include "platform/ui/qt/KeptText.h"

#include <QFontMetricsF>
#include <QPaintDevice>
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

// The layout drawText makes of the same text, flags and rectangle: lines
// of the painter's font one below the other on whole pixels, each as wide
// as the rectangle when the text wraps (else unbounded), stopping once a
// line reaches the rectangle's bottom; the block placed by the vertical
// alignment, each line by the horizontal one, and clipped to the
// rectangle when it leaves it.
KeptText::Laid KeptText::Make(const QString& text) const {
  ++g_layouts;
  Laid laid;
  laid.text = text;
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
  if (!laid.layout || p.pen().style() == Qt::NoPen) return;
  if (laid.clip) {
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
  }
  for (int i = 0; i < laid.layout->lineCount(); ++i)
    laid.layout->lineAt(i).draw(&p, QPointF(r.x() + laid.xoffs[i], r.y() + laid.yoff));
  if (laid.clip) p.restore();
}

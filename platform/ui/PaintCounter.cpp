/*
 * Watches the application's events through a filter that consumes none of them and tallies paints,
 * layout requests and posted calls. The constructor installs the filter and the destructor takes
 * it away, so the figures cover the object's life or the time since Clear. Paints are recorded per
 * receiving object, and the queries for a control pick out the records of its widget, some with
 * those of its descendants. Text figures are differences from KeptText's running totals, noted at
 * construction and again at Clear.
 */
#include "platform/ui/PaintCounter.h"

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <map>
#include <set>

#include "platform/ui/Controls.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/qt/KeptText.h"

namespace UiTest {

struct PaintCounter::Impl : QObject {
  struct Seen {
    // Turns null when the widget is destroyed, so the queries by control pass over its record
    // while Describe can still print it.
    QPointer<QWidget> widget;
    int paints = 0;
    QRegion region;
    std::string what;  // class, parent's class and place when first painted
    std::set<int> paintings;  // of its window, that drew it
  };
  std::map<QObject*, Seen> perWidget;
  int paints = 0;
  int layouts = 0;
  int textLayoutsBefore = KeptText::LayoutsMade();
  int glyphRunsBefore = KeptText::GlyphRunsDrawn();
  int fromPixelsBefore = KeptText::TextsFromGlyphPixels();
  int posted = 0;
  // By top window: its updates begun (an update request or an expose each),
  // the update whose painting was last counted, and its paintings.
  struct Window {
    // counted starts at -1 so that a paint arriving before any update was seen (sum 0) still opens
    // a painting.
    int updates = 0, counted = -1, painting = 0;
  };
  std::map<QObject*, Window> windows;
  int paintings = 0;  // every window's paintings, counted as they begin

  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::MetaCall) ++posted;
    if (e->type() == QEvent::UpdateRequest || e->type() == QEvent::Expose) {
      QObject* top = o;
      // A child widget's own request opens no update; a receiver that is no widget, such as a
      // QWindow, is keyed by itself.
      if (auto* w = qobject_cast<QWidget*>(o)) top = w->isWindow() ? w : nullptr;
      if (top) ++windows[top].updates;
    }
    if (e->type() == QEvent::Paint) {
      ++paints;
      if (auto* w = qobject_cast<QWidget*>(o)) {
        // Under either key: the widget window's update request, or its
        // window system window's expose.
        QWidget* top = w->window();
        // Both references stay good together because inserting into a std::map moves no element.
        Window& a = windows[top];
        Window& b = windows[top->windowHandle()];
        const int update = a.updates + b.updates;
        // The first paint after an update opens a new painting and later ones share it: with sums
        // 3 + 1 = 4, paints find counted at 4 until the next update makes it 5.
        if (a.counted != update) {
          a.counted = update;
          a.painting = ++paintings;
        }
        perWidget[o].paintings.insert(a.painting);
      }
      Seen& s = perWidget[o];
      // Taken at the first paint, while the widget is alive, as its class and place can't be asked
      // for later.
      if (!s.widget) {
        s.widget = qobject_cast<QWidget*>(o);
        if (s.widget) {
          const QPoint at = s.widget->mapTo(s.widget->window(), QPoint(0, 0));
          s.what = std::string(s.widget->metaObject()->className()) + " at " + std::to_string(at.x()) + "," +
                   std::to_string(at.y()) + " " + std::to_string(s.widget->width()) + "x" +
                   std::to_string(s.widget->height()) + (s.widget->isVisible() ? "" : " (hidden)");
        }
      }
      ++s.paints;
      // A union: painting the same pixels twice raises the paints but not the area.
      s.region += static_cast<QPaintEvent*>(e)->region();
    } else if (e->type() == QEvent::LayoutRequest) {
      ++layouts;
    }
    return false;
  }
};

PaintCounter::PaintCounter() : impl_(new Impl) {
  EnsureApplication();
  qApp->installEventFilter(impl_);
}

PaintCounter::~PaintCounter() {
  qApp->removeEventFilter(impl_);
  delete impl_;
}

int PaintCounter::Paints() const { return impl_->paints; }
int PaintCounter::Layouts() const { return impl_->layouts; }
int PaintCounter::PostedCalls() const { return impl_->posted; }
int PaintCounter::TextLayouts() const { return KeptText::LayoutsMade() - impl_->textLayoutsBefore; }

int PaintCounter::GlyphsBlended() const { return KeptText::GlyphRunsDrawn() - impl_->glyphRunsBefore; }

int PaintCounter::TextsFromGlyphPixels() const {
  return KeptText::TextsFromGlyphPixels() - impl_->fromPixelsBefore;
}

int PaintCounter::PaintsOf(const TControl* c) const {
  QWidget* top = c ? c->Widget() : nullptr;
  if (!top) return 0;
  int n = 0;
  for (const auto& [o, s] : impl_->perWidget) {
    // isAncestorOf stays within one window, so a separate top-level window owned by the control is
    // not counted.
    if (s.widget && (s.widget == top || top->isAncestorOf(s.widget))) n += s.paints;
  }
  return n;
}

int PaintCounter::PaintingsOf(const TControl* c) const {
  QWidget* top = c ? c->Widget() : nullptr;
  if (!top) return 0;
  // A set, because one painting can draw several widgets: {4, 5} and {5, 6} give 3 paintings, not
  // 4.
  std::set<int> paintings;
  for (const auto& [o, s] : impl_->perWidget)
    if (s.widget && (s.widget == top || top->isAncestorOf(s.widget)))
      paintings.insert(s.paintings.begin(), s.paintings.end());
  return static_cast<int>(paintings.size());
}

TRect PaintCounter::PaintedAreaOf(const TControl* c) const {
  QWidget* w = c ? c->Widget() : nullptr;
  for (const auto& [o, s] : impl_->perWidget)
    if (w && s.widget == w && !s.region.isEmpty()) {
      const QRect area = s.region.boundingRect();
      // QRect's right and bottom are the last pixels inside, TRect's lie one past them: left 10
      // and width 20 give right 29, hence 30.
      return TRect(area.left(), area.top(), area.right() + 1, area.bottom() + 1);
    }
  return TRect();
}

std::vector<TRect> PaintCounter::PaintedRectsOf(const TControl* c) const {
  std::vector<TRect> rects;
  QWidget* w = c ? c->Widget() : nullptr;
  if (!w) return rects;
  for (const auto& [o, s] : impl_->perWidget) {
    if (s.widget != w) continue;
    for (const QRect& r : s.region) rects.push_back(TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
  }
  return rects;
}

std::string PaintCounter::Describe() const {
  std::string out;
  for (const auto& [o, s] : impl_->perWidget) {
    const QRect area = s.region.boundingRect();
    out += s.what + (s.widget ? "" : " (gone)") + ": " + std::to_string(s.paints) + " paints of " +
           std::to_string(area.left()) + "," + std::to_string(area.top()) + " " + std::to_string(area.width()) + "x" +
           std::to_string(area.height()) + "\n";
  }
  return out;
}

// The painting number runs on; with the sets emptied, only distinct numbers from here on matter.
void PaintCounter::Clear() {
  impl_->perWidget.clear();
  impl_->paints = 0;
  impl_->layouts = 0;
  impl_->textLayoutsBefore = KeptText::LayoutsMade();
  impl_->glyphRunsBefore = KeptText::GlyphRunsDrawn();
  impl_->fromPixelsBefore = KeptText::TextsFromGlyphPixels();
  impl_->posted = 0;
  impl_->windows.clear();
}

}  // namespace UiTest

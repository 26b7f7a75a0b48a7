// Private bridge between the VCL-style controls and their Qt widgets.
// Included only by platform/ui sources.
#pragma once
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/ui/Controls.h"
#include "platform/ui/qt/CanvasQt.h"
#include "platform/ui/qt/KeptText.h"

class QPainter;
class QKeyEvent;
class QMouseEvent;

// True under the off-screen (or minimal) platform: no real windows.
bool IsHeadless();

inline QString QStr(const UnicodeString& s) { return QString::fromStdWString(s); }
inline UnicodeString WStr(const QString& s) { return s.toStdWString(); }
// Caption text without VCL accelerator marks ("&&" gives "&").
QString StripAccel(const UnicodeString& s);
// Caption text for Qt widgets that handle "&" themselves (buttons).
inline QString AccelText(const UnicodeString& s) { return QStr(s); }

// Runs f; an exception is shown by the application's exception dialog and
// never unwinds into Qt.
void HandleCurrentException() noexcept;
template <class F>
void Safe(F&& f) noexcept {
  try {
    f();
  } catch (...) {
    HandleCurrentException();
  }
}

// Links a widget back to its control (cleared before the control dies).
struct VclLink {
  TControl* ctrl = nullptr;
  virtual ~VclLink() = default;
};
// The control that owns widget w or its nearest ancestor.
TControl* ControlOf(const QWidget* w);

class VclBridge {
 public:
  // Handles a widget event before the widget's own processing; `base`
  // runs the widget's processing. Returns the event() result.
  static bool Event(TControl* c, QWidget* w, QEvent* e, const std::function<bool(QEvent*)>& base);
  // Events of a viewport (scroll areas): mouse and wheel.
  static bool ViewportEvent(TControl* c, QWidget* viewport, QEvent* e);
  static void FocusChanged(QWidget* now);
  // Moves VCL focus bookkeeping to c (OnExit/OnEnter along the chain).
  static void FocusTo(TWinControl* c);
  // Fires OnExit of the control that has the focus in root's form.
  static void LeaveFocus(TWinControl* root);
  static TWinControl* RootOf(const TControl* c);
  static TShiftState ShiftOf(Qt::KeyboardModifiers m, Qt::MouseButtons b = Qt::NoButton);
  static WORD VirtualKey(int qtKey, Qt::KeyboardModifiers m);
  static int QtKeyForChar(wchar_t ch);
  // Key handling shared by real and simulated key presses; returns true
  // when the key was swallowed. `replace` receives a changed character.
  static bool KeyPress(TWinControl* c, WORD vk, TShiftState shift, wchar_t& ch, bool hasChar);
  static bool KeyRelease(TWinControl* c, WORD vk, TShiftState shift);
  static void MouseDown(TControl* c, TMouseButton b, TShiftState s, int x, int y) { c->MouseDown(b, s, x, y); }
  static void MouseMove(TControl* c, TShiftState s, int x, int y) { c->MouseMove(s, x, y); }
  static void MouseUp(TControl* c, TMouseButton b, TShiftState s, int x, int y) { c->MouseUp(b, s, x, y); }
  static void ApplyCursor(TControl* c);
  static void DropFiles(TControl* target, const std::vector<UnicodeString>& files);
  static void SetBoundsFromLayout(TControl* c, int l, int t, int w, int h) { c->SetBoundsFromLayout(l, t, w, h); }
  static void SyncFromWidget(TControl* c, int l, int t, int w, int h);
  static bool ClickWanted(TControl* c);
  static bool WantsReturn(TWinControl* c) { return c->WantsReturn(); }
  static bool WantsTab(TWinControl* c) { return c->WantsTab(); }
  static TControl* UpDownBuddy(TWinControl* c) { return c->upDownBuddy_; }
  static void SetUpDownBuddy(TWinControl* c, TControl* ud) { c->upDownBuddy_ = ud; }
  static TColor EffectiveColor(const TControl* c) { return c->EffectiveColor(); }
  static bool& MouseDownInside(TControl* c) { return c->mouseDownInside_; }
  // Shifts a control's coordinates without moving it (scrolled content).
  static void ShiftCoordinates(TControl* c, int dx, int dy) {
    c->left_ -= dx;
    c->top_ -= dy;
    c->anchorLeft_ -= dx;
    c->anchorTop_ -= dy;
  }
  static void ApplyAll(TControl* c) {
    c->ApplyFont();
    c->ApplyColor();
  }
};

// A Qt widget class tied to a control: every event first goes through
// VclBridge::Event.
template <class W>
class VclWidget : public W, public VclLink {
 public:
  template <class... A>
  explicit VclWidget(TControl* c, A&&... a) : W(std::forward<A>(a)...) {
    ctrl = c;
  }

 protected:
  bool event(QEvent* e) override {
    if (!ctrl) return W::event(e);
    return VclBridge::Event(ctrl, this, e, [this](QEvent* ev) { return W::event(ev); });
  }
};

// Scroll areas deliver mouse events to their viewport.
template <class W>
class VclScrollWidget : public VclWidget<W> {
 public:
  using VclWidget<W>::VclWidget;

 protected:
  bool viewportEvent(QEvent* e) override {
    if (this->ctrl && VclBridge::ViewportEvent(this->ctrl, this->viewport(), e)) return true;
    bool r = W::viewportEvent(e);
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
        // Handled here: it must not travel on to the control's own widget.
        e->accept();
        return true;
      default: return r;
    }
  }
};

// A widget that fills its whole rectangle with `fill` hides what lies
// beneath when the colour is opaque: the window system then paints no
// parent, group or panel under it when it alone changed (a value panel's
// new text), only the widget. Kept in step with the colour at each paint
// and at each change of the colour (a colour that turns transparent lets
// what lies beneath be painted again at once).
void PaintsOpaque(QWidget* w, const QColor& fill);

// A plain container painted in its control's colour (frames, scroll box
// contents, splitters).
class ColorWidget : public VclWidget<QWidget> {
 public:
  using VclWidget<QWidget>::VclWidget;

 protected:
  void paintEvent(QPaintEvent*) override;
};

// The etched frame and caption of a group box (group boxes, radio groups).
class GroupFrameWidget : public VclWidget<QWidget> {
 public:
  using VclWidget<QWidget>::VclWidget;
  KeptText caption;
  // The caption's width as last measured, for that caption and font.
  QString measuredCaption;
  QFont measuredFont;
  int measuredWidth = -1;

 protected:
  void paintEvent(QPaintEvent*) override;
};

// A backing image with a canvas on it, for controls that hand out a
// Canvas (paint boxes, forms with OnPaint, grids, owner-drawn lists).
class CanvasSurface {
 public:
  CanvasSurface();
  ~CanvasSurface();
  // Makes the image at least w x h (new pixels filled with `fill`);
  // returns true when it was (re)allocated.
  bool Ensure(int w, int h, const QColor& fill);
  TCanvas* Canvas();
  QImage& Image() { return image_; }
  // Makes the image exactly w x h; true when it was reallocated (then
  // filled with `fill`).
  bool Resize(int w, int h, const QColor& fill);
  bool dirty = true;

 private:
  QImage image_;
  std::unique_ptr<TImageCanvas> canvas_;
};

// One colour role of a widget's palette (nothing without a widget).
inline void SetPaletteColor(QWidget* w, QPalette::ColorRole role, const QColor& c) {
  if (!w) return;
  QPalette pal = w->palette();
  pal.setColor(role, c);
  w->setPalette(pal);
}

// A control's surface, made on first use.
inline CanvasSurface& SurfaceOf(std::unique_ptr<CanvasSurface>& s) {
  if (!s) s = std::make_unique<CanvasSurface>();
  return *s;
}

class TMainMenu;
class TImageList;
// Image i of an image list, with its transparency applied.
QImage ImageListImage(TImageList* list, int i);
// The menu bar widget of a main menu (owned by the menu component).
QWidget* MainMenuBar(TMainMenu* m);
// Shows a message box through the hook or the real dialog.
namespace UiTest {
struct MessageBoxCall;
}
int ShowMessageBoxCall(const UiTest::MessageBoxCall& call);
// True while a simulated key is handed to a widget's own processing.
extern bool g_rawKeyDelivery;

// Draws a VCL 3D frame (Frame3D) on a painter.
void DrawFrame3D(QPainter& p, QRect& r, const QColor& topLeft, const QColor& bottomRight, int width);
void DrawBevel(QPainter& p, QRect& r, TBevelCut cut, int width);
QColor QColorOf(TColor c);
// A child's margins in its parent's layout (all 0 without AlignWithMargins).
struct Marg {
  int l = 0, t = 0, r = 0, b = 0;
};
Marg MarginsOf(TControl* c);
// The widget's font as the control's TFont gives it.
QFont QFontOf(const TFont& f);

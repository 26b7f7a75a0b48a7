/*
 * Puts a VCL-style layer of forms, frames, scroll boxes, application, screen and message boxes on
 * top of Qt widgets. A form keeps its own position and size, frame allowance included: changes
 * from code go down to the window through ApplyGeometry, and changes by the user come back up
 * through FormBridge. ShowModal runs a nested event loop, listed in a shared vector so that
 * Terminate and an end request can reach it. The QApplication has to exist before any widget, so
 * constructors and screen queries go through UiTest::EnsureApplication first. Test hooks and a
 * headless mode replace message boxes, modal forms and opened links where no user can answer.
 */
#include "platform/ui/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys/EndSignals.h"
#include "platform/sys/NonCopyable.h"
#include "platform/ui/FaultText.h"
#include "platform/ui/Menus.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/WindowSystem.h"
#include "platform/ui/qt/VclQt.h"

namespace {
TApplication g_application;
TScreen g_screen;
TMouse g_mouse;
UiTest::MessageBoxHook g_msgHook;
UiTest::ModalHook g_modalHook;
// How long a form a test hook left open stays open before it is closed.
constexpr int kModalWatchdogMs = 10000;
std::function<bool(const UnicodeString&)> g_shellHook;
std::vector<TForm*> g_forms;              // every live form, creation order
std::set<TForm*> g_pendingRelease;        // forms released, not yet deleted
// True only while Run is inside QApplication::exec; Terminate reads it to choose between ending
// the main loop and ending just the modal loops.
bool g_inRun = false;
// The loops of the ShowModal calls now running, innermost last. Each points to a local of its
// call, so every way out of ShowModal has to take its own entry out again.
std::vector<QEventLoop*> g_modalLoops;
std::optional<TRect> g_workAreaOverride;  // a test's screen (UiTest::ScreenWorkArea)
std::function<UnicodeString()> g_faultText;  // SetFaultText

bool Headless() { return IsHeadless(); }
}  // namespace

// Goes by the name of Qt's platform plugin, which is settled when the QApplication is made. Code
// that may run earlier, such as ShowBox or ShellOpen, therefore calls UiTest::EnsureApplication
// before asking.
bool IsHeadless() {
  QString p = QGuiApplication::platformName();
  return p == "offscreen" || p == "minimal";
}

TApplication* Application = &g_application;
TScreen* Screen = &g_screen;
TMouse* Mouse = &g_mouse;

// Meant to be called inside a catch block, as HandleException picks up the exception in flight. An
// exception from OnException or from the dialog itself ends here on stderr; let through, it would
// end the program at the noexcept boundary.
void HandleCurrentException() noexcept {
  try {
    Application->HandleException(nullptr);
  } catch (...) {
    std::fputs("fvs: exception while reporting an exception\n", stderr);
  }
}

// ------------------------------------------------------------ form widgets

class FormBridge {
 public:
  // Turns the window's new inner size into the form's Width and Height. With a frame and a 20
  // pixel menu, a window of 400 x 300 has a client area of 400 x 280 and the form becomes 416 x
  // 339.
  static void UserResized(TForm* f, int w, int h) {
    if (f->parent_ || f->Destroying()) return;
    // A window that scrolls its inside shows part of it: the form keeps
    // its size, only the part shown changes.
    if (f->clientScrolls_) {
      f->LayoutChrome();
      return;
    }
    int cw = w, ch = h - f->MenuHeight();
    // The size is already the form's own, as after a resize made by ApplyGeometry. Only the inner
    // parts are laid out, so the change is not reported to the form a second time.
    if (cw == f->GetClientWidth() && ch == f->GetClientHeight()) {
      f->LayoutChrome();
      return;
    }
    Safe([&] {
      VclBridge::SyncFromWidget(f, f->left_, f->top_, cw + f->FrameWidth(), ch + f->FrameHeight() + f->MenuHeight());
    });
    f->LayoutChrome();
  }
  // Only records the position: the window is already there, so nothing is moved. A hosted form's
  // position belongs to its parent's layout and is left alone.
  static void UserMoved(TForm* f, int x, int y) {
    if (f->parent_) return;
    f->left_ = x;
    f->top_ = y;
  }
  static void Paint(TForm* f, QWidget* w) {
    QPainter p(w);
    QColor bg = QColorOf(VclBridge::EffectiveColor(f));
    // Without a handler or a canvas in use no image is kept, only the background is filled. One
    // call of GetCanvas creates the surface, and from then on the form is painted from the image.
    if (!f->OnPaint && !f->surface_) {
      p.fillRect(w->rect(), bg);
      return;
    }
    // Image-backed like a paint box: OnPaint runs when invalidated;
    // drawing on Canvas outside it stays until then.
    CanvasSurface& s = SurfaceOf(f->surface_);
    s.Resize(w->width(), w->height(), bg);
    if (s.dirty) {
      // Cleared before OnPaint runs, so an Invalidate made by the handler sets it again and leads
      // to another painting.
      s.dirty = false;
      s.Image().fill(bg);
      TCanvas* cv = s.Canvas();
      // Clip, font and brush are set before each OnPaint, so the handler starts from the form's
      // font and colour whatever earlier drawing chose.
      cv->SetClipRect(TRect());
      cv->Font->Assign(*f->Font);
      cv->Brush->Color = f->GetColor();
      if (f->OnPaint) Safe([&] { f->OnPaint(f); });
    }
    p.drawImage(0, 0, s.Image());
  }
};

namespace {
// The outer window of a form, which holds the menu bar and the client widget. It passes window
// events on to the form and takes file drops for the whole window, since the client widget refuses
// them and Qt then offers them to this parent.
class FormWidget : public VclWidget<QWidget> {
 public:
  explicit FormWidget(TForm* f) : VclWidget<QWidget>(f) { setAcceptDrops(true); }
  TForm* Form() const { return static_cast<TForm*>(ctrl); }

 protected:
  // The event is refused every time, so Qt does not hide the window itself; Close decides through
  // OnCloseQuery and OnClose what happens to it.
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (ctrl) Safe([&] { Form()->Close(); });
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (ctrl) FormBridge::UserResized(Form(), width(), height());
  }
  // The move is reported for a top-level window only, since x() and y() of a hosted one are
  // relative to its parent widget.
  void moveEvent(QMoveEvent* e) override {
    QWidget::moveEvent(e);
    if (ctrl && isWindow()) FormBridge::UserMoved(Form(), x(), y());
  }
  // Turns Qt's activation change into OnActivate or OnDeactivate. Nothing is fired once
  // destruction has begun, as the handlers could then use a form that is half gone.
  void changeEvent(QEvent* e) override {
    QWidget::changeEvent(e);
    if (!ctrl || ctrl->Destroying()) return;
    if (e->type() == QEvent::ActivationChange) {
      TForm* f = Form();
      if (isActiveWindow()) {
        if (f->OnActivate) Safe([&] { f->OnActivate(f); });
      } else if (f->OnDeactivate) {
        Safe([&] { f->OnDeactivate(f); });
      }
    }
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
  }
  // Keeps the local files of the drop and hands them to the control under the pointer, or to the
  // form where there is none. A drop of web links alone leaves the list empty and is not accepted.
  void dropEvent(QDropEvent* e) override {
    if (!ctrl) return;
    std::vector<UnicodeString> files;
    for (const QUrl& u : e->mimeData()->urls())
      if (u.isLocalFile()) files.push_back(WStr(u.toLocalFile()));
    if (files.empty()) return;
    QWidget* under = childAt(e->position().toPoint());
    TControl* target = under ? ControlOf(under) : ctrl;
    e->acceptProposedAction();
    Safe([&] { VclBridge::DropFiles(target ? target : ctrl, files); });
  }
};

// The client area, where the form's background and OnPaint drawing appear. It lies below the menu
// bar, or inside the scroll area when the form is larger than the screen allows.
class FormClient : public VclWidget<QWidget> {
 public:
  FormClient(TForm* f, QWidget* parent) : VclWidget<QWidget>(f, parent) { setAcceptDrops(false); }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (ctrl) FormBridge::Paint(static_cast<TForm*>(ctrl), this);
  }
};

}  // namespace

// The colour is looked up at each painting, so after a colour change an update() of the widget is
// enough.
void ColorWidget::paintEvent(QPaintEvent*) {
  if (!ctrl) return;
  const QColor fill = QColorOf(VclBridge::EffectiveColor(ctrl));
  PaintsOpaque(this, fill);
  QPainter p(this);
  p.fillRect(rect(), fill);
}

// --------------------------------------------------------------------- TForm

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
  // Qt allows no widget before the QApplication exists, so this comes before the two widgets are
  // made.
  UiTest::EnsureApplication();
  // Forms start hidden, so OnShow and the placement wait for the first SetVisible(true).
  visible_ = false;
  parentFont_ = false;
  parentColor_ = false;
  color_ = clBtnFace;
  width_ = 320;
  height_ = 240;
  auto* top = new FormWidget(this);
  auto* client = new FormClient(this, top);
  client->setFocusPolicy(Qt::NoFocus);
  client->setMouseTracking(true);
  // Set before ApplyWindowFlags, which ends in LayoutChrome; without a client widget that would
  // return and leave the new form's inside without a layout.
  client_ = client;
  AttachWidget(top);
  ApplyWindowFlags();
  g_forms.push_back(this);
}

TForm::~TForm() {
  // Marked first, so that events arriving during the teardown find Destroying() true and leave the
  // form alone.
  MarkDestroying();
  // A form freed while it is shown modally wakes its ShowModal, which then finds the form gone and
  // returns mrCancel.
  if (modalLoop_) modalLoop_->exit();
  // Makes the timer started by Release find nothing to erase, so a form deleted by other means is
  // not deleted twice.
  g_pendingRelease.erase(this);
  g_forms.erase(std::remove(g_forms.begin(), g_forms.end(), this), g_forms.end());
  if (Application->mainForm_ == this) Application->mainForm_ = nullptr;
  if (menu_) RemoveFreeNotification(menu_);
  if (menuBar_) {
    // The bar belongs to the menu component; keep it alive.
    menuBar_->hide();
    menuBar_->setParent(nullptr);
    menuBar_ = nullptr;
  }
}

// What the form's Width has beyond its client width: a fixed allowance, not the frame measured on
// screen. A framed form 320 wide has a client width of 304; a hosted or borderless one uses its
// full width.
int TForm::FrameWidth() const {
  if (parent_ || borderStyle_ == bsNone) return 0;
  return 16;
}

// The same allowance for the height: a framed form 240 high without a menu has a client height of
// 201.
int TForm::FrameHeight() const {
  if (parent_ || borderStyle_ == bsNone) return 0;
  return 39;
}

// Read from the bar's size hint each time, as it can change with the captions; 20 stands in when
// the hint gives no height. A hosted form counts no menu.
int TForm::MenuHeight() const {
  if (!menuBar_ || parent_) return 0;
  int h = menuBar_->sizeHint().height();
  return h > 0 ? h : 20;
}

int TForm::GetClientWidth() const { return std::max(0, width_ - FrameWidth()); }
int TForm::GetClientHeight() const { return std::max(0, height_ - FrameHeight() - MenuHeight()); }
// The inverse of GetClientWidth: the frame allowance is added and SetBounds does the rest, so both
// ways of setting a size take the same path.
void TForm::SetClientWidth(int v) { SetBounds(left_, top_, v + FrameWidth(), height_); }
void TForm::SetClientHeight(int v) { SetBounds(left_, top_, width_, v + FrameHeight() + MenuHeight()); }

void TForm::SetBounds(int l, int t, int w, int h) { TWinControl::SetBounds(l, t, w, h); }

TRect TForm::AlignRect() const { return TWinControl::AlignRect(); }

// Carries the form's bounds down to the widget. A hosted form takes them as they are; a window
// gets the client size plus the menu, because Qt's sizes leave out the frame.
void TForm::ApplyGeometry() {
  if (!widget_) return;
  if (parent_) {
    widget_->setGeometry(left_, top_, width_, height_);
  } else {
    // A window already on screen is moved from here only when its Position is poDesigned; for the
    // others PlaceOnShow chooses the place when they are shown.
    if (!widget_->isVisible() || position_ == poDesigned) widget_->move(left_, top_);
    // At least one pixel each way, as the client size can be 0 for a very small form.
    QSize sz(std::max(1, GetClientWidth()), std::max(1, GetClientHeight() + MenuHeight()));
    // No larger than the work area with the window's frame around it; a
    // larger inside scrolls (LayoutChrome).
    const TRect area = Screen->GetWorkAreaRect();
    const QSize room(std::max(1, area.Width() - FrameWidth()), std::max(1, area.Height() - FrameHeight()));
    clientScrolls_ = sz.width() > room.width() || sz.height() > room.height();
    if (clientScrolls_) {
      // Room for the scroll bar across the side that fits, where there is.
      const int bar = widget_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget_);
      // A client area of 800 x 1000 with room for 1000 x 700 is shown at 800 x 700, then widened
      // to 816 for a 16 pixel vertical bar, so the bar covers none of the content.
      QSize shown = sz.boundedTo(room);
      if (sz.height() > room.height()) shown.setWidth(std::min(room.width(), sz.width() + bar));
      if (sz.width() > room.width()) shown.setHeight(std::min(room.height(), sz.height() + bar));
      sz = shown;
    }
    // A fixed size sets the window's minimum and maximum as well, so the user cannot resize it;
    // ApplyWindowFlags lifts both when the style becomes sizeable.
    if (borderStyle_ != bsSizeable && borderStyle_ != bsSizeToolWin)
      widget_->setFixedSize(sz);
    else
      widget_->resize(sz);
  }
  // Called here as well as from the resize event, because Qt sends no such event when the size
  // stays the same although the menu or the scrolling changed.
  LayoutChrome();
}

// Places the menu bar and the client widget in the window, moving the client in or out of the
// scroll area as clientScrolls_ says. It changes no size of the form itself, so it can be called
// after any change.
void TForm::LayoutChrome() {
  if (!widget_ || !client_) return;
  int mh = MenuHeight();
  int w = widget_->width();
  if (menuBar_) menuBar_->setGeometry(0, 0, w, mh);
  if (clientScrolls_ && !parent_) {
    // The inside at the form's client size in a scroll area that fills
    // the window under the menu.
    if (!scroller_) {
      // Made the first time a form needs it and then kept, hidden while the form fits. It must not
      // resize its content, which has to stay at the form's full client size.
      scroller_ = new QScrollArea(widget_);
      scroller_->setObjectName("fvsFormScroller");
      scroller_->setFrameStyle(QFrame::NoFrame);
      scroller_->setWidgetResizable(false);
      scroller_->setFocusPolicy(Qt::NoFocus);
    }
    // setWidget gives the client a new parent, which hides it in Qt, hence the show(). The test
    // avoids repeating this at each layout.
    if (scroller_->widget() != client_) {
      scroller_->setWidget(client_);
      client_->show();
    }
    client_->resize(GetClientWidth(), GetClientHeight());
    scroller_->setGeometry(0, mh, w, std::max(0, widget_->height() - mh));
    scroller_->show();
  } else {
    if (scroller_) {
      if (scroller_->widget() == client_) {
        // takeWidget hands the client back without deleting it; the scroll area owns its content
        // otherwise. The new parent hides it again, so it is shown once more.
        scroller_->takeWidget();
        client_->setParent(widget_);
        client_->show();
      }
      scroller_->hide();
    }
    client_->setGeometry(0, mh, GetClientWidth(), GetClientHeight());
  }
  // A menu bar whose height changed (its captions set after it was made)
  // changes the client area without a resize: the aligned controls follow,
  // or a bar at the bottom is cut by the menu's growth.
  const QVariant laid = widget_->property("fvsLaidMenuHeight");
  // Stored before Realign, so that a layout started from there finds equal heights and stops. On
  // the very first layout there is no old value, and nothing is realigned.
  widget_->setProperty("fvsLaidMenuHeight", mh);
  if (laid.isValid() && laid.toInt() != mh) Realign();
}

// Translates border style, icons and stay-on-top into Qt window flags and applies the size again,
// as a fixed or sizeable window needs different limits. Hosted forms are left out: window flags
// would turn them into windows of their own.
void TForm::ApplyWindowFlags() {
  if (!widget_ || parent_) return;
  Qt::WindowFlags f = Qt::Window;
  switch (borderStyle_) {
    case bsNone: f |= Qt::FramelessWindowHint; break;
    case bsDialog: f = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint; break;
    case bsToolWindow:
    case bsSizeToolWin: f = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint; break;
    default:
      f |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
      if (borderIcons_.Contains(biSystemMenu)) f |= Qt::WindowCloseButtonHint;
      if (borderIcons_.Contains(biMinimize)) f |= Qt::WindowMinimizeButtonHint;
      // The maximize button appears only on a bsSizeable form, even when biMaximize is among the
      // icons.
      if (borderIcons_.Contains(biMaximize) && borderStyle_ == bsSizeable) f |= Qt::WindowMaximizeButtonHint;
      break;
  }
  if (formStyle_ == fsStayOnTop) f |= Qt::WindowStaysOnTopHint;
  // Noted beforehand because setWindowFlags hides a visible window; it is shown again at the end.
  bool wasVisible = widget_->isVisible();
  widget_->setWindowFlags(f);
  bool fixed = borderStyle_ != bsSizeable && borderStyle_ != bsSizeToolWin;
  // Lifts the limits left by an earlier setFixedSize, which would otherwise hold the window at its
  // old size when ApplyGeometry resizes it.
  if (!fixed) {
    widget_->setMinimumSize(0, 0);
    widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  ApplyGeometry();
  if (wasVisible) widget_->show();
}

void TForm::SetBorderStyle(TFormBorderStyle v) {
  if (v == borderStyle_) return;
  // Read before borderStyle_ changes, as the frame allowance depends on it. A 320 x 240 form
  // without a menu has a client area of 304 x 201 and gets exactly that size when set to bsNone.
  int cw = GetClientWidth(), ch = GetClientHeight();
  borderStyle_ = v;
  // The client area keeps its size (the frame changes around it).
  width_ = cw + FrameWidth();
  height_ = ch + FrameHeight() + MenuHeight();
  ApplyWindowFlags();
  ApplyGeometry();
}

// While shown, the window itself is asked, since the user may have maximized or minimized it;
// while hidden, the stored wish counts.
TWindowState TForm::GetWindowState() const {
  if (widget_ && widget_->isVisible()) {
    if (widget_->isMinimized()) return wsMinimized;
    if (widget_->isMaximized()) return wsMaximized;
    return wsNormal;
  }
  return windowState_;
}

// Always stored, but applied at once only to a visible window that is not hosted. For a hidden one
// SetVisible uses the stored value at the next showing.
void TForm::SetWindowState(TWindowState v) {
  windowState_ = v;
  if (!widget_ || !widget_->isVisible() || parent_) return;
  if (v == wsMaximized)
    widget_->showMaximized();
  else if (v == wsMinimized)
    widget_->showMinimized();
  else
    widget_->showNormal();
}

void TForm::SetMenu(TMainMenu* m) {
  if (m == menu_) return;
  // Taken while the old menu still counts, because the height is worked out anew below. Giving a
  // 320 x 240 form a menu 20 pixels high keeps the client height at 201 and raises the form to
  // 260.
  int cw = GetClientWidth(), ch = GetClientHeight();
  if (menuBar_) {
    // The bar is only taken out of the window, not deleted, because it belongs to the menu
    // component.
    menuBar_->hide();
    menuBar_->setParent(nullptr);
    menuBar_ = nullptr;
  }
  if (menu_) RemoveFreeNotification(menu_);
  menu_ = m;
  if (m) {
    // Asks to be told when the menu is freed, so that Notification can drop both pointers before
    // they are used again.
    FreeNotification(m);
    menuBar_ = MainMenuBar(m);
    // The new parent also hides the bar, so it has to be shown after this.
    menuBar_->setParent(widget_);
    menuBar_->show();
  }
  // The client area keeps its size, as a designed form does.
  height_ = ch + FrameHeight() + MenuHeight();
  width_ = cw + FrameWidth();
  ApplyWindowFlags();
  ApplyGeometry();
}

void TForm::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == menu_) {
    menu_ = nullptr;
    menuBar_ = nullptr;  // deleted with the menu
    // The form keeps its height, so the client area takes over the room the bar had.
    if (!Destroying()) ApplyGeometry();
  }
  if (AComponent == activeControl_) activeControl_ = nullptr;
}

// Setting a result only wakes the modal loop. ShowModal then asks OnCloseQuery and OnClose through
// DoCloseModal and goes on waiting if they refuse; mrNone does not wake it.
void TForm::SetModalResult(TModalResult v) {
  modalResult_ = v;
  if (v != mrNone && modalLoop_) modalLoop_->exit();
}

// Remembered even when the control cannot take the focus yet; SetVisible gives it the focus once
// the form is shown.
void TForm::SetActiveControl(TWinControl* c) {
  activeControl_ = c;
  if (c && GetVisible() && c->CanFocus()) c->SetFocus();
}

bool TForm::GetActive() const { return widget_ && widget_->isActiveWindow(); }

// Creates the surface at first use and keeps it at the client size. An update is asked for at
// every call, since the caller draws after this returns and the drawing shows at the next paint.
TCanvas* TForm::GetCanvas() const {
  QColor bg = QColorOf(EffectiveColor());
  if (SurfaceOf(surface_).Resize(std::max(1, GetClientWidth()), std::max(1, GetClientHeight()), bg)) {
    // A fresh surface starts as the background; OnPaint fills it at the
    // next paint.
    surface_->dirty = true;
  }
  if (client_) client_->update();
  return surface_->Canvas();
}

// Made empty at the first request. PlaceOnShow uses it only when it has a width, so an icon loaded
// later shows from the next showing on.
TBitmap* TForm::GetIcon() const {
  if (!icon_) icon_ = std::make_unique<TBitmap>();
  return icon_.get();
}

void TForm::ApplyColor() {
  TWinControl::ApplyColor();
  if (client_) client_->update();
}

void TForm::ApplyFont() {
  TWinControl::ApplyFont();
  if (client_) client_->setFont(QFontOf(*Font));
}

// Marking the surface dirty makes the next paint run OnPaint again; an update alone would only
// copy the old image to the screen.
void TForm::Invalidate() {
  if (surface_) surface_->dirty = true;
  TWinControl::Invalidate();
  if (client_) client_->update();
}

void TForm::SetText(UnicodeString v) {
  TWinControl::SetText(v);
  if (widget_) widget_->setWindowTitle(QStr(text_));
}

void TForm::SetParent(TWinControl* p) {
  if (p == parent_) return;
  // Read while the old parent still counts, since the frame and menu allowances are 0 for a hosted
  // form.
  int cw = GetClientWidth(), ch = GetClientHeight();
  TWinControl::SetParent(p);
  // Hosted forms have no frame; keep the client size either way.
  width_ = cw + FrameWidth();
  height_ = ch + FrameHeight() + MenuHeight();
  // A form taken out of its host becomes a window again and needs its frame flags back.
  if (!p) ApplyWindowFlags();
  ApplyGeometry();
  // Qt hides a widget given a new parent, so a hosted form gets its own visible state back here.
  if (p && widget_) widget_->setVisible(visible_);
}

// Works out the position from the Position property when a window is shown. poDesigned keeps the
// stored coordinates, even outside the work area; the others are brought inside it where they fit.
void TForm::PlaceOnShow() {
  if (parent_) return;
  shownOnce_ = true;
  if (icon_ && icon_->GetWidth() > 0) widget_->setWindowIcon(QIcon(QPixmap::fromImage(BitmapImage(*icon_))));
  QRect area;
  if (g_workAreaOverride)
    area = QRect(g_workAreaOverride->Left, g_workAreaOverride->Top, g_workAreaOverride->Width(),
                 g_workAreaOverride->Height());
  else if (QScreen* s = QGuiApplication::primaryScreen())
    area = s->availableGeometry();
  // A window larger than the work area is shown at the area's size.
  int w = width_, h = height_;
  // Reduced only for the placement; width_ and height_ keep the form's real size, and
  // ApplyGeometry makes the window scroll.
  if (area.isValid()) w = std::min(w, area.width()), h = std::min(h, area.height());
  switch (position_) {
    case poScreenCenter:
    case poDesktopCenter:
      // In a work area of 1920 x 1040 at the origin, a form of 320 x 240 lands at 800, 400.
      left_ = area.x() + (area.width() - w) / 2;
      top_ = area.y() + (area.height() - h) / 2;
      break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      // The main form is the reference unless poOwnerFormCenter finds an owner that is a form.
      // Without a reference, or with one that is hidden or this form itself, the work area's
      // centre is used.
      TForm* ref = Application->GetMainForm();
      if (position_ == poOwnerFormCenter)
        if (auto* of = dynamic_cast<TForm*>(GetOwner())) ref = of;
      if (ref && ref != this && ref->GetVisible()) {
        left_ = ref->left_ + (ref->width_ - w) / 2;
        top_ = ref->top_ + (ref->height_ - h) / 2;
      } else {
        left_ = area.x() + (area.width() - w) / 2;
        top_ = area.y() + (area.height() - h) / 2;
      }
      break;
    }
    default: break;
  }
  if (position_ != poDesigned && area.isValid()) {
    // Wholly inside the work area where it fits.
    left_ = std::min(left_, area.x() + area.width() - w);
    // The right and bottom edges are pulled in first and the left and top edges last, so the upper
    // left corner wins if both cannot fit. A 600 wide form centred at 1600 in a 1920 wide area
    // moves to 1320.
    top_ = std::min(top_, area.y() + area.height() - h);
  }
  if (left_ < area.x() && position_ != poDesigned) left_ = area.x();
  if (top_ < area.y() && position_ != poDesigned) top_ = area.y();
  widget_->move(left_, top_);
}

void TForm::SetVisible(bool v) {
  // Nothing is left to do when the form and its window agree. For a hosted form the widget is not
  // asked, as Qt calls it invisible whenever its host is hidden.
  if (v == visible_ && (!widget_ || widget_->isVisible() == v || parent_)) {
    if (v && widget_ && !parent_ && !IsHeadless()) widget_->raise();
    return;
  }
  if (v) {
    // Set before OnShow, so the handler sees a visible form and can call it off by hiding it.
    visible_ = true;
    if (parent_) {
      // A hosted form has no placement: OnShow, then the widget, then the host's layout, which has
      // to make room for it.
      if (OnShow) OnShow(this);
      widget_->setVisible(true);
      parent_->Realign();
      return;
    }
    // As VCL: OnShow first (it may size the form), then the placement the
    // Position property asks for; an exception in OnShow is reported.
    if (OnShow) {
      try {
        OnShow(this);
      } catch (...) {
        HandleCurrentException();
      }
    }
    // OnShow may have freed the form, hidden it or begun its destruction; no member may be touched
    // before the first of these tests.
    if (!TComponent::IsAlive(this) || !visible_ || Destroying()) return;
    PlaceOnShow();
    ApplyGeometry();
    if (windowState_ == wsMaximized)
      widget_->showMaximized();
    else if (windowState_ == wsMinimized)
      widget_->showMinimized();
    else
      widget_->show();
    // Windows are not raised without a screen; a hosted form returned earlier.
    if (!IsHeadless()) widget_->raise();
    widget_->activateWindow();
    if (activeControl_ && activeControl_->CanFocus()) {
      activeControl_->Widget()->setFocus(Qt::OtherFocusReason);
      VclBridge::FocusTo(activeControl_);
    }
  } else {
    // Leaving the form ends the edit that has the focus (OnExit).
    VclBridge::LeaveFocus(this);
    visible_ = false;
    if (OnHide) OnHide(this);
    if (widget_) widget_->hide();
    if (parent_) parent_->Realign();
  }
}

// Brings the form to the front even when it was visible already, where SetVisible alone changes
// nothing.
void TForm::Show() {
  SetVisible(true);
  BringToFront();
}

void TForm::BringToFront() {
  if (!widget_) return;
  if (parent_ || !IsHeadless()) widget_->raise();
  if (!parent_ && widget_->isVisible()) widget_->activateWindow();
}

// A window is activated as a whole, while a hosted form takes the focus like any other control.
void TForm::SetFocus() {
  if (!parent_) {
    if (widget_ && widget_->isVisible()) widget_->activateWindow();
    return;
  }
  TWinControl::SetFocus();
}

void TForm::DoCreate() {
  if (created_) return;
  // Set before OnCreate, so the handler runs once even if it leads back here.
  created_ = true;
  if (OnCreate) OnCreate(this);
}

bool TForm::CloseQuery() {
  bool can = true;
  if (OnCloseQuery) OnCloseQuery(this, can);
  return can;
}

// Asks OnCloseQuery, then lets OnClose choose between hiding, minimizing, releasing or staying. A
// modal form only gets mrCancel here; its questions are asked in ShowModal, so they do not come
// twice.
void TForm::Close() {
  if (modal_) {
    SetModalResult(mrCancel);
    return;
  }
  // A second close request while a handler is still asking the user is ignored, so the question is
  // not stacked on itself.
  if (closing_) return;
  closing_ = true;
  struct Reset {
    TForm* f;
    ~Reset() {
      // Runs on each return below. The form is tested first, as a handler may have freed it.
      if (TComponent::IsAlive(f)) f->closing_ = false;
    }
  } reset{this};
  if (!CloseQuery()) return;
  TCloseAction a = caHide;
  if (OnClose) OnClose(this, a);
  if (a == caNone) return;
  // Closing the main form ends the program for any action except caNone, whether it asked to hide,
  // minimize or free the form.
  if (Application->GetMainForm() == this) {
    Application->Terminate();
    return;
  }
  if (a == caHide)
    Hide();
  else if (a == caMinimize)
    SetWindowState(wsMinimized);
  else
    Release();
}

// Hides the form now and deletes it from the event loop, so a handler of the form that called this
// can still finish. After two calls the first timer deletes the form and the second finds nothing
// to erase.
void TForm::Release() {
  g_pendingRelease.insert(this);
  if (widget_) widget_->hide();
  TForm* self = this;
  QTimer::singleShot(0, qApp, [self] {
    if (g_pendingRelease.erase(self)) delete self;
  });
}

// Asks the close questions of a modal form once a result is set. A refusal puts the result back to
// mrNone, which sends ShowModal back to waiting; a form to be freed is only marked, since
// ShowModal still uses it.
void TForm::DoCloseModal() {
  TCloseAction a = caNone;
  if (CloseQuery()) {
    a = caHide;
    if (OnClose) OnClose(this, a);
  }
  if (a == caNone)
    modalResult_ = mrNone;
  else if (a == caFree)
    g_pendingRelease.insert(this);  // deleted after ShowModal returns
}

// Shows the form and waits in a nested event loop until a result is set and accepted. A hidden,
// enabled form without a parent is required. The form may be freed while waiting, so after each
// wait it is tested through a plain pointer before any member is used.
TModalResult TForm::ShowModal() {
  if (GetVisible() || modal_ || !enabled_) throw Exception(L"Cannot make a visible window modal");
  if (parent_) throw Exception(L"Cannot make a hosted window modal");
  UiTest::EnsureApplication();
  // Set before Show, so that a Close called in OnShow cancels the dialog and does not treat it as
  // an ordinary window.
  modal_ = true;
  modalResult_ = mrNone;
  hookCalls_ = 0;
  QEventLoop loop;
  modalLoop_ = &loop;
  g_modalLoops.push_back(&loop);
  TForm* self = this;
  auto finish = [&] {
    // Taken out before the form is tested, as the list must lose this local loop even when the
    // form is gone.
    g_modalLoops.erase(std::remove(g_modalLoops.begin(), g_modalLoops.end(), &loop), g_modalLoops.end());
    if (!TComponent::IsAlive(self)) return;
    modalLoop_ = nullptr;
    if (GetVisible()) Hide();
    // Comes after Hide and lets a later plain Show open the form without blocking the other
    // windows.
    if (widget_) widget_->setWindowModality(Qt::NonModal);
    modal_ = false;
  };
  bool hooked = static_cast<bool>(g_modalHook);
  bool forced = false;
  std::unique_ptr<QTimer> watchdog;
  // The watchdog counts from the hook's return: a hook may keep the form
  // busy as long as its own waits allow (a loaded machine is slow), and
  // only a form it left open is closed.
  auto runHook = [self, &forced, &watchdog] {
    // Delayed to the event loop, so the hook meets the form as a user would, shown and waiting
    // inside exec.
    QTimer::singleShot(0, qApp, [self, &forced, &watchdog] {
      // These tests come before anything captured by reference is used: forced and watchdog are
      // locals of ShowModal and are gone if the timer fires after it returned.
      if (!TComponent::IsAlive(self) || !self->modal_ || self->modalResult_ != mrNone || !g_modalHook) return;
      // The hook gets 100 runs per showing. The next one closes the form, so a hook whose close is
      // refused each time cannot keep a test running without end.
      if (++self->hookCalls_ > 100) {
        std::fputs("fvs: modal hook left the form open; closing it with mrCancel\n", stderr);
        forced = true;
        self->SetModalResult(mrCancel);
        return;
      }
      if (watchdog) watchdog->stop();
      Safe([&] { g_modalHook(*self); });
      if (watchdog && TComponent::IsAlive(self) && self->modal_) watchdog->start(kModalWatchdogMs);
    });
  };
  try {
    widget_->setWindowModality(Qt::ApplicationModal);
    Show();
    if (hooked) {
      watchdog = std::make_unique<QTimer>();
      watchdog->setSingleShot(true);
      QObject::connect(watchdog.get(), &QTimer::timeout, [self, &forced] {
        if (!TComponent::IsAlive(self) || !self->modal_) return;
        std::fputs("fvs: modal form still open 10 s after the test hook; closing it with mrCancel\n", stderr);
        // Marks the close as one that skips OnCloseQuery and OnClose, which might refuse it or
        // open another question.
        forced = true;
        self->SetModalResult(mrCancel);
      });
      // Started before the first hook run, so there is a limit even if the hook does not get its
      // turn.
      watchdog->start(kModalWatchdogMs);
      runHook();
    }
    for (;;) {
      // A result set in OnShow or an earlier Terminate has used up its exit() call; exec would not
      // notice it and would wait for another.
      if (modalResult_ == mrNone && !Application->GetTerminated()) loop.exec();
      if (!TComponent::IsAlive(self)) {
        // The form is gone, so finish() has nothing left to restore; only the loop has to leave
        // the list.
        g_modalLoops.erase(std::remove(g_modalLoops.begin(), g_modalLoops.end(), &loop), g_modalLoops.end());
        return mrCancel;
      }
      // The end of the program cancels the form without asking its close questions.
      if (Application->GetTerminated()) {
        modalResult_ = mrCancel;
        break;
      }
      // The loop was woken without a result, so the form goes on waiting.
      if (modalResult_ == mrNone) continue;
      if (forced) break;
      DoCloseModal();
      if (!TComponent::IsAlive(self)) {
        g_modalLoops.erase(std::remove(g_modalLoops.begin(), g_modalLoops.end(), &loop), g_modalLoops.end());
        return mrCancel;
      }
      if (modalResult_ != mrNone) break;
      // The close was refused and the form waits again, so the hook gets another turn to answer
      // it.
      if (hooked) runHook();
    }
  } catch (...) {
    finish();
    throw;
  }
  // Read before finish(), whose Hide runs OnHide and could change the result.
  TModalResult r = modalResult_;
  finish();
  if (g_pendingRelease.count(this)) {
    // DoCloseModal only marked the form. Release marks it again and starts the timer that deletes
    // it, so the caller can still read the form's fields after this returns.
    g_pendingRelease.erase(this);
    Release();
  }
  return r;
}

// --------------------------------------------------------------------- TFrame

TFrame::TFrame(TComponent* AOwner) : TWinControl(AOwner) {
  UiTest::EnsureApplication();
  width_ = 320;
  height_ = 240;
  parentColor_ = true;
  auto* w = new ColorWidget(this);
  w->setFocusPolicy(Qt::NoFocus);
  // A frame has no menu or scroll area, so one widget serves as both the control and its client
  // area.
  client_ = w;
  AttachWidget(w);
}

void TFrame::ApplyColor() {
  TWinControl::ApplyColor();
  if (widget_) widget_->update();
}

// ---------------------------------------------------------------- TScrollBox

class ScrollBoxBridge {
 public:
  static void Scrolled(TScrollBox* b, int h, int v) { b->Scrolled(h, v); }
};

namespace {
class ScrollBoxWidget : public VclWidget<QScrollArea> {
 public:
  explicit ScrollBoxWidget(TScrollBox* b) : VclWidget<QScrollArea>(b) {
    // Either bar reports both positions, so Scrolled can compare the pair and works the same for
    // both directions.
    auto moved = [this](int) {
      if (ctrl && !ctrl->Destroying())
        ScrollBoxBridge::Scrolled(static_cast<TScrollBox*>(ctrl), horizontalScrollBar()->value(),
                                  verticalScrollBar()->value());
    };
    QObject::connect(horizontalScrollBar(), &QScrollBar::valueChanged, moved);
    QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, moved);
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QScrollArea::resizeEvent(e);
    // The room inside changed, so the need for bars and their ranges are worked out again.
    if (ctrl && !ctrl->Destroying()) static_cast<TScrollBox*>(ctrl)->UpdateRange();
  }
};
int ScrollBarExtent(QWidget* w) { return w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w); }
}  // namespace

TScrollBox::TScrollBox(TComponent* AOwner)
    : TWinControl(AOwner),
      HorzScrollBar(new TControlScrollBar(this, false)),
      VertScrollBar(new TControlScrollBar(this, true)),
      hsb_(HorzScrollBar),
      vsb_(VertScrollBar) {
  UiTest::EnsureApplication();
  width_ = 185;
  height_ = 41;
  color_ = clBtnFace;
  tabStop_ = false;
  auto* area = new ScrollBoxWidget(this);
  area->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // The two pixel frame is counted again as 2 in UpdateRange and as 4 for both sides in
  // ClientExtent; the three have to agree.
  area->setLineWidth(2);
  // UpdateRange sets the size of the content itself, so the scroll area must not stretch it.
  area->setWidgetResizable(false);
  area->setFocusPolicy(Qt::NoFocus);
  auto* inner = new ColorWidget(this);
  inner->setFocusPolicy(Qt::NoFocus);
  inner->setMouseTracking(true);
  area->setWidget(inner);
  inner->show();
  client_ = inner;
  AttachWidget(area);
  // Comes after AttachWidget, as it does nothing without a widget.
  UpdateRange();
}

TScrollBox::~TScrollBox() = default;

void TScrollBox::SetBorderStyle(TBorderStyle v) {
  borderStyle_ = v;
  auto* area = static_cast<QScrollArea*>(widget_);
  if (v == bsNone)
    area->setFrameStyle(QFrame::NoFrame);
  else {
    area->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    area->setLineWidth(2);
  }
  UpdateRange();
  Realign();
}

namespace {
// A scroll box's client width (height): its size less the frame and the
// scroll bar standing across that side when shown.
int ClientExtent(QWidget* w, int outer, bool framed, bool bar) {
  auto* area = static_cast<QScrollArea*>(w);
  if (!area) return outer;
  // A framed box 185 wide with a 16 pixel bar standing at its side leaves 165.
  int v = outer - (framed ? 4 : 0);
  if (bar) v -= ScrollBarExtent(area);
  return std::max(0, v);
}
}  // namespace

// The vertical bar is the one that takes width, so the width depends on needV_ and the height on
// needH_, both as the last UpdateRange left them.
int TScrollBox::GetClientWidth() const { return ClientExtent(widget_, width_, borderStyle_ != bsNone, needV_); }
int TScrollBox::GetClientHeight() const { return ClientExtent(widget_, height_, borderStyle_ != bsNone, needH_); }

// Finds how far the children reach, decides which bars are needed, and sizes the content widget
// and the bar ranges to match. The client size and AlignRect read what it stores, so it has to run
// before either is relied on.
void TScrollBox::UpdateRange() {
  auto* area = static_cast<QScrollArea*>(widget_);
  if (!area || !client_ || Destroying()) return;
  int frame = borderStyle_ == bsNone ? 0 : 2;
  int w0 = width_ - 2 * frame, h0 = height_ - 2 * frame;
  // The scrolled range: children that are not docked, in content
  // coordinates (their position plus the scroll position).
  int maxR = 0, maxB = 0;
  for (TControl* c : controls_) {
    if (!c->GetVisible()) continue;
    TAlign a = c->GetAlign();
    // Only sides a child fixes itself count: a left-docked child gives width and a top-docked one
    // gives height. A docked child's other side follows the range, and counting it would keep the
    // range from shrinking.
    if (a == alNone || a == alLeft) maxR = std::max(maxR, c->GetLeft() + c->GetWidth() + hpos_);
    if (a == alNone || a == alTop) maxB = std::max(maxB, c->GetTop() + c->GetHeight() + vpos_);
  }
  rangeW_ = maxR;
  rangeH_ = maxB;
  int sb = ScrollBarExtent(area);
  bool needV = AutoScroll && vsb_->GetVisible() && maxB > h0;
  // Each bar takes room from the other direction. In a box of 100 x 100 with 16 pixel bars,
  // content of 90 x 120 needs the vertical bar, which leaves 84 across, so the horizontal one is
  // needed too.
  bool needH = AutoScroll && hsb_->GetVisible() && maxR > w0 - (needV ? sb : 0);
  // The same the other way round: content of 120 x 90 needs the horizontal bar, which leaves 84 of
  // height, too little for 90.
  if (needH && !needV) needV = AutoScroll && vsb_->GetVisible() && maxB > h0 - sb;
  needV_ = needV;
  needH_ = needH;
  // Each bar is forced on or off, so Qt shows just the bars that GetClientWidth and
  // GetClientHeight count.
  area->setVerticalScrollBarPolicy(needV ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  area->setHorizontalScrollBarPolicy(needH ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  int cw = std::max(0, w0 - (needV ? sb : 0)), chh = std::max(0, h0 - (needH ? sb : 0));
  // At least as large as the visible part, so the background fills it. Content 300 high with 100
  // visible gives a vertical range from 0 to 200.
  QSize inner(std::max(cw, maxR), std::max(chh, maxB));
  if (client_->size() != inner) client_->resize(inner);
  // The ranges as the scroll area sets them once laid out (now, even while
  // hidden, so positions can be set at once).
  area->verticalScrollBar()->setRange(0, std::max(0, inner.height() - chh));
  area->verticalScrollBar()->setPageStep(std::max(1, chh));
  area->horizontalScrollBar()->setRange(0, std::max(0, inner.width() - cw));
  area->horizontalScrollBar()->setPageStep(std::max(1, cw));
}

void TScrollBox::AlignControls() {
  // Needed before aligning because AlignRect uses the range and the bars, and again afterwards
  // because aligning can change sizes that the range is made from.
  UpdateRange();
  TWinControl::AlignControls();
  UpdateRange();
}

// The rectangle for docked children in the shifted coordinates the children use. With a range of
// 300, a client height of 100 and a scroll position of 50, it runs from -50 to 250.
TRect TScrollBox::AlignRect() const {
  // Docked children fill the scrolled area, from its origin.
  int w = std::max(rangeW_, GetClientWidth()), h = std::max(rangeH_, GetClientHeight());
  return TRect(-hpos_, -vpos_, w - hpos_, h - vpos_);
}

// Follows the Qt bars, whether moved by the user, by SetPosition or by a shrinking range that cuts
// the position. A child at 80 in the content has Top 50 once scrolled to 30, and UpdateRange adds
// the 30 back.
void TScrollBox::Scrolled(int h, int v) {
  int dx = h - hpos_, dy = v - vpos_;
  if (!dx && !dy) return;
  hpos_ = h;
  vpos_ = v;
  // VCL moves the children: their coordinates shift, their place in the
  // content does not (the content widget moved already).
  for (TControl* c : controls_) VclBridge::ShiftCoordinates(c, dx, dy);
}

void TScrollBox::ControlsChanged() {
  // AlignControls updates the range itself before and after its work, so changes it causes are
  // skipped here.
  if (!aligning_) UpdateRange();
}

void TScrollBox::ApplyColor() {
  TWinControl::ApplyColor();
  if (client_) client_->update();
}

int TScrollBox::BarExtent() const {
  auto* area = static_cast<QScrollArea*>(widget_);
  return area ? ScrollBarExtent(area) : 0;
}

void TScrollBox::ScrollInView(TControl* c) {
  auto* area = static_cast<QScrollArea*>(widget_);
  if (!area || !c || !c->Widget()) return;
  // Scrolls no further than needed to show the control; the new position comes back through the
  // bars to Scrolled.
  area->ensureWidgetVisible(c->Widget(), 0, 0);
}

int TControlScrollBar::GetPosition() const { return vertical_ ? box_->vpos_ : box_->hpos_; }

// Goes through the Qt bar, which limits the value to its range; the box's own position then
// follows through Scrolled.
void TControlScrollBar::SetPosition(int v) {
  auto* area = static_cast<QScrollArea*>(box_->Widget());
  (vertical_ ? area->verticalScrollBar() : area->horizontalScrollBar())->setValue(v);
}

int TControlScrollBar::GetRange() const { return vertical_ ? box_->rangeH_ : box_->rangeW_; }

void TControlScrollBar::SetVisible(bool v) {
  visible_ = v;
  // A hidden bar counts as not needed, so the room and the range change with it.
  box_->UpdateRange();
}

void TControlScrollBar::SetIncrement(int v) {
  increment_ = v;
  auto* area = static_cast<QScrollArea*>(box_->Widget());
  (vertical_ ? area->verticalScrollBar() : area->horizontalScrollBar())->setSingleStep(v);
}

namespace {

constexpr const char* kWindowSystemVariables[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};

// While null, OpenWindowSystem leaves Qt's messages alone and a failure ends the way Qt ends it.
void (*g_windowSystemFailureTeller)() = nullptr;

// The window system's notes while it opens: shown once it opened, dropped
// when it could not (the program's own message then says why).
struct OpeningNote {
  QtMsgType type;
  std::string category;
  std::string text;
};
// Points to a local of OpenWindowSystem while the QApplication is being made. Qt takes a plain
// function as message handler, which can reach the list only through a global.
std::vector<OpeningNote>* g_openingNotes = nullptr;

void NoteWhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    // The window system could not be opened; Qt would abort after this.
    g_windowSystemFailureTeller();
    // _Exit neither flushes streams nor runs exit handlers, so the message just written is flushed
    // by hand.
    std::fflush(stderr);
    std::_Exit(1);
  }
  // Category and text are copied, as Qt lends them only for the length of this call.
  g_openingNotes->push_back({type, context.category ? context.category : "", text.toStdString()});
}

void OpenWindowSystem(int& argc, char** argv) {
  if (!g_windowSystemFailureTeller) {
    new QApplication(argc, argv);
    return;
  }
  std::vector<OpeningNote> notes;
  g_openingNotes = &notes;
  const QtMessageHandler previous = qInstallMessageHandler(&NoteWhileOpening);
  new QApplication(argc, argv);
  // Put back before the notes are repeated, so they reach the handler that was there before and
  // are not collected again.
  qInstallMessageHandler(previous);
  g_openingNotes = nullptr;
  for (const OpeningNote& n : notes) {
    // Each note keeps its category, so logging filters treat it as they would have. The text is
    // passed through "%s", as it may contain percent signs.
    const QMessageLogger log(nullptr, 0, nullptr, n.category.empty() ? "default" : n.category.c_str());
    switch (n.type) {
      case QtDebugMsg:
        log.debug("%s", n.text.c_str());
        break;
      case QtInfoMsg:
        log.info("%s", n.text.c_str());
        break;
      case QtWarningMsg:
        log.warning("%s", n.text.c_str());
        break;
      default:
        log.critical("%s", n.text.c_str());
        break;
    }
  }
}

}  // namespace

// --------------------------------------------------------------- TApplication

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
  // Static because QApplication keeps references to argc and argv for as long as it lives.
  static int argc = 1;
  static char arg0[] = "fvs-configurator";
  static char* argv[] = {arg0, nullptr};
  Initialize(argc, argv);
}

void TApplication::Initialize(int& argc, char** argv) {
  static bool done = false;
  if (done) return;
  // An application object made by someone else is used as it is, provided it is a QApplication, as
  // widgets need one.
  if (!QCoreApplication::instance()) {
    // Windows are laid out in device pixels, as designed: no scaling.
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 0);
    OpenWindowSystem(argc, argv);
  }
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    std::fputs("fvs: the window layer needs a QApplication\n", stderr);
    std::abort();
  }
  // Set before the style and fonts are made, so a call that comes back here from that work returns
  // at once.
  done = true;
  // Fusion takes its colours from the palette, so the one set below holds on any desktop.
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  QPalette pal;
  pal.setColor(QPalette::Window, QColorOf(clBtnFace));
  pal.setColor(QPalette::WindowText, QColorOf(clWindowText));
  pal.setColor(QPalette::Base, QColorOf(clWindow));
  pal.setColor(QPalette::AlternateBase, QColorOf(clBtnFace));
  pal.setColor(QPalette::Text, QColorOf(clWindowText));
  pal.setColor(QPalette::Button, QColorOf(clBtnFace));
  pal.setColor(QPalette::ButtonText, QColorOf(clBtnText));
  pal.setColor(QPalette::Highlight, QColorOf(clHighlight));
  pal.setColor(QPalette::HighlightedText, QColorOf(clHighlightText));
  pal.setColor(QPalette::ToolTipBase, QColorOf(clInfoBk));
  pal.setColor(QPalette::ToolTipText, QColorOf(clInfoText));
  pal.setColor(QPalette::Light, QColorOf(clBtnHighlight));
  pal.setColor(QPalette::Mid, QColorOf(clBtnShadow));
  pal.setColor(QPalette::Dark, QColorOf(clBtnShadow));
  pal.setColor(QPalette::Shadow, QColorOf(cl3DDkShadow));
  pal.setColor(QPalette::Disabled, QPalette::WindowText, QColorOf(clGrayText));
  pal.setColor(QPalette::Disabled, QPalette::Text, QColorOf(clGrayText));
  pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColorOf(clGrayText));
  QApplication::setPalette(pal);
  TFont f;
  QApplication::setFont(QFontOf(f));
  QObject::connect(qApp, &QApplication::focusChanged, qApp,
                   [](QWidget*, QWidget* now) { VclBridge::FocusChanged(now); });
  // Forms go before the window system does. The QApplication is never
  // deleted, so its post routines never run; an exit handler registered
  // after it was created runs before Qt's own statics are torn down.
  std::atexit([] { Application->DestroyComponents(); });
}

// A variable that is set but empty counts as not set.
bool WindowSystemNamed() {
  for (const char* name : kWindowSystemVariables) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

// Lists the variables that have a value, in the order of the table, for example "DISPLAY=:0,
// WAYLAND_DISPLAY=wayland-0"; empty when none has one.
std::string WindowSystemNames() {
  std::string names;
  for (const char* name : kWindowSystemVariables) {
    const char* v = std::getenv(name);
    if (!v || !*v) continue;
    if (!names.empty()) names += ", ";
    names += std::string(name) + "=" + v;
  }
  return names;
}

// Has effect only before the first Initialize, which is when the window system is opened.
void SetWindowSystemFailureTeller(void (*tell)()) { g_windowSystemFailureTeller = tell; }

void TApplication::FormCreated(TForm* f) {
  // The first form created becomes the main form, and does so before its OnCreate, so forms made
  // by that handler cannot take its place.
  if (!mainForm_) mainForm_ = f;
  f->DoCreate();
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == mainForm_) mainForm_ = nullptr;
}

namespace {

// An end request (a signal: a logout, `kill`, Ctrl+C) under way: a second
// one ends the loop at once.
bool g_endUnderWay = false;
// How often the end waits for the modal windows it cancelled to go, 20 ms
// apart, before it ends the loop without them.
constexpr int kEndModalTries = 250;

// The modal windows cancelled as their Esc or frame button would; true
// while one still stands or its loop has not returned yet.
bool CancelModalWindows() {
  // A loop still listed counts as open even when its form is hidden already, because its ShowModal
  // has not returned to its caller yet.
  bool open = !g_modalLoops.empty();
  // Walks a copy, since g_forms may change on the way; each form is tested before use for the same
  // reason.
  for (TForm* f : std::vector<TForm*>(g_forms)) {
    if (!TComponent::IsAlive(f) || !f->Widget() || !f->Widget()->isModal() || !f->Widget()->isVisible()) continue;
    f->ModalResult = mrCancel;
    open = true;
  }
  // Message boxes and other Qt dialogs are not forms and are cancelled through reject().
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* d = qobject_cast<QDialog*>(w);
    if (!d || !d->isVisible() || !d->isModal()) continue;
    d->reject();
    open = true;
  }
  return open;
}

// The main form closed as the user's File > Exit closes it (its questions
// asked, its size and settings stored) once no modal window stands above
// it; a modal window that will not go does not keep the program.
void EndStep(int tries) {
  if (Application->GetTerminated()) return;
  if (CancelModalWindows()) {
    // Counted from 0, so the wait is given up after 250 pauses of 20 ms, about 5 seconds.
    if (tries >= kEndModalTries) {
      Application->Terminate();
      return;
    }
    // Waits by timer, not by sleeping, as the cancelled windows need the event loop to return from
    // their calls.
    QTimer::singleShot(20, qApp, [tries] { EndStep(tries + 1); });
    return;
  }
  TForm* main = Application->GetMainForm();
  if (!main || !main->GetVisible()) {
    Application->Terminate();
    return;
  }
  // The close may be refused. g_endUnderWay then stays set, and the next request ends the program
  // without asking.
  main->Close();
}

void EndRequested() {
  if (g_endUnderWay) {
    // Asked again, or the close was refused (a question answered so):
    // this end does not ask.
    Application->Terminate();
    return;
  }
  g_endUnderWay = true;
  EndStep(0);
}

// The end signals watched while the message loop runs; their handlers go
// with it.
class EndSignalWatch : NonCopyable {
 public:
  EndSignalWatch() {
    fd_ = OpenEndSignalPipe();
    if (fd_ < 0) {
      std::fputs("fvs: no handling of the end signals; they end the program without storing its size\n", stderr);
      return;
    }
    // The pipe is read from the event loop, where EndRequested may open windows and run handlers,
    // which a signal handler may not do.
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, qApp, [fd = fd_] {
      // Signals taken together make one request, so a burst does not count as asking twice.
      if (TakeEndSignals(fd) > 0) EndRequested();
    });
  }
  ~EndSignalWatch() {
    // The notifier goes before the pipe is closed, so it does not watch a descriptor that is no
    // longer open.
    notifier_.reset();
    if (fd_ >= 0) CloseEndSignalPipe();
    g_endUnderWay = false;
  }

 private:
  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace

int TApplication::Run() {
  Initialize();
  if (mainForm_ && ShowMainForm && !terminated_) mainForm_->Show();
  // Tested again because showing the main form runs its handlers, which may already have ended the
  // program; exec would then wait for an exit that has passed.
  if (!terminated_) {
    EndSignalWatch endSignals;
    g_inRun = true;
    QApplication::exec();
    g_inRun = false;
  }
  DestroyComponents();
  return 0;
}

void TApplication::ProcessMessages() {
  Initialize();
  // Handles what is waiting and returns without waiting for more.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::Terminate() {
  // Set before any loop is woken, so ShowModal sees it and cancels. Inside Run, exit() ends the
  // nested loops of the main thread along with the main one.
  terminated_ = true;
  if (g_inRun) {
    // exit(), not quit(): quit() first asks the windows to close, and ours
    // answer through OnCloseQuery/OnClose themselves.
    QCoreApplication::exit(0);
    return;
  }
  // No main loop yet: end the modal loops only.
  for (QEventLoop* l : g_modalLoops) l->exit();
}

void TApplication::SetTitle(UnicodeString v) {
  // Kept for message boxes only: as the application's display name the
  // window system would add it to every window title, which already says
  // what it needs to.
  title_ = std::move(v);
}

// Qt knows the path only once the application object exists; before that the name is empty.
UnicodeString TApplication::GetExeName() const {
  if (!QCoreApplication::instance()) return UnicodeString();
  return WStr(QCoreApplication::applicationFilePath());
}

namespace {
// Answers a message box in one of three ways: a test hook decides, a headless run writes the text
// to stderr and takes the default answer, or a real dialog asks the user. The result is one of the
// ID values in each case of the dialog.
int ShowBox(const UiTest::MessageBoxCall& call) {
  if (g_msgHook) return g_msgHook(call);
  UiTest::EnsureApplication();
  if (Headless()) {
    std::fprintf(stderr, "fvs message box [%s]: %s\n", WideToUtf8(call.Caption).c_str(),
                 WideToUtf8(call.Text).c_str());
    return UiTest::DefaultAnswer(call.Flags);
  }
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // The flags pack several choices into one number: these four bits hold the icon, the lowest four
  // the set of buttons, so each is masked out on its own.
  switch (call.Flags & 0xF0) {
    case MB_ICONERROR: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONWARNING: icon = QMessageBox::Warning; break;
    case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
    default: break;
  }
  QMessageBox box(icon, QStr(call.Caption), QStr(call.Text), QMessageBox::NoButton, QApplication::activeWindow());
  struct B {
    QMessageBox::StandardButton b;
    int id;
  };
  std::vector<B> buttons;
  switch (call.Flags & 0xF) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
      buttons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
      break;
    case MB_YESNOCANCEL:
      buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
      break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
  }
  for (auto& b : buttons) box.addButton(b.b);
  size_t def = (call.Flags & MB_DEFBUTTON3) ? 2 : (call.Flags & MB_DEFBUTTON2) ? 1 : 0;
  // A default beyond the set falls back to the first button: MB_DEFBUTTON3 with MB_YESNO makes Yes
  // the default.
  if (def >= buttons.size()) def = 0;
  box.setDefaultButton(buttons[def].b);
  if (call.Flags & MB_TOPMOST) box.setWindowFlag(Qt::WindowStaysOnTopHint);
  int r = box.exec();
  for (auto& b : buttons)
    if (r == b.b) return b.id;
  // Closed from the frame: Cancel (or No, or the only button).
  for (auto& b : buttons)
    if (b.id == IDCANCEL) return IDCANCEL;
  return buttons.size() == 1 ? buttons[0].id : IDNO;
}
}  // namespace

int ShowMessageBoxCall(const UiTest::MessageBoxCall& call) { return ShowBox(call); }

int TApplication::MessageBox(const UnicodeString& Text, const UnicodeString& Caption, int Flags) {
  UiTest::MessageBoxCall call;
  call.kind = UiTest::MessageBoxCall::kMessageBox;
  call.Text = Text;
  call.Caption = Caption;
  call.Flags = Flags;
  return ShowBox(call);
}

// Kept as a function and called at each showing, so the text can follow a change of language.
void SetFaultText(std::function<UnicodeString()> text) { g_faultText = std::move(text); }

void TApplication::ShowException(const std::exception& E) {
  // Stays empty for a fault without words of its own when no fault text is set. "Disk full" is
  // shown as "Disk full.", while an empty text gets no full stop.
  UnicodeString msg;
  if (auto* ve = dynamic_cast<const Exception*>(&E))
    msg = ve->Message;
  else if (g_faultText)
    msg = g_faultText();
  // As the framework's dialog does: a final full stop unless the text ends
  // in punctuation.
  if (!msg.empty() && msg.back() > L'.') msg += L'.';
  UiTest::MessageBoxCall call;
  call.kind = UiTest::MessageBoxCall::kException;
  call.Text = msg;
  call.Caption = title_;
  call.Flags = MB_OK | MB_ICONERROR;
  ShowBox(call);
}

// Works on the exception in flight, so it has to be called from a catch block; elsewhere it
// returns without doing anything. OnException, when set, replaces the dialog.
void TApplication::HandleException(TObject* Sender) {
  std::exception_ptr ep = std::current_exception();
  if (!ep) return;
  try {
    // Thrown again so that the catch clauses can sort it by type.
    std::rethrow_exception(ep);
  } catch (const std::exception& e) {
    if (OnException)
      OnException(Sender, e);
    else
      ShowException(e);
  } catch (...) {
    // Something thrown that is no std::exception has no text to read, so an Exception with an
    // empty message stands for it.
    Exception e(L"");
    if (OnException)
      OnException(Sender, e);
    else
      ShowException(e);
  }
}

void TApplication::BringToFront() {
  if (mainForm_) mainForm_->BringToFront();
}

void TApplication::Minimize() {
  if (mainForm_ && mainForm_->Widget()) mainForm_->Widget()->showMinimized();
}

void TApplication::Restore() {
  if (mainForm_ && mainForm_->Widget()) mainForm_->Widget()->showNormal();
}

// -------------------------------------------------------------------- TScreen

void TScreen::SetCursor(TCursor c) {
  if (c == cursor_) return;
  cursor_ = c;
  UiTest::EnsureApplication();
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  // The loop above removed the override, so each widget shows its own cursor again. Only one
  // override is kept at a time, which is why it empties Qt's stack first.
  if (c == crDefault) return;
  Qt::CursorShape shape = Qt::ArrowCursor;
  switch (c) {
    case crHourGlass:
    case crSQLWait: shape = Qt::WaitCursor; break;
    case crAppStart: shape = Qt::BusyCursor; break;
    case crCross: shape = Qt::CrossCursor; break;
    case crIBeam: shape = Qt::IBeamCursor; break;
    case crHandPoint: shape = Qt::PointingHandCursor; break;
    case crNo:
    case crNoDrop: shape = Qt::ForbiddenCursor; break;
    case crSizeAll: shape = Qt::SizeAllCursor; break;
    case crSizeNS: shape = Qt::SizeVerCursor; break;
    case crSizeWE: shape = Qt::SizeHorCursor; break;
    case crHSplit: shape = Qt::SplitHCursor; break;
    case crVSplit: shape = Qt::SplitVCursor; break;
    default: break;
  }
  QApplication::setOverrideCursor(QCursor(shape));
}

int TScreen::GetWidth() const {
  UiTest::EnsureApplication();
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().width() : 1024;
}

int TScreen::GetHeight() const {
  UiTest::EnsureApplication();
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() : 768;
}

// A test's area comes first. Without a real screen the area is half of Qt's largest widget size,
// so forms are not made to scroll in headless runs.
TRect TScreen::GetWorkAreaRect() const {
  if (g_workAreaOverride) return *g_workAreaOverride;
  UiTest::EnsureApplication();
  QScreen* s = Headless() ? nullptr : QGuiApplication::primaryScreen();
  if (!s) return TRect(0, 0, QWIDGETSIZE_MAX / 2, QWIDGETSIZE_MAX / 2);
  const QRect a = s->availableGeometry();
  // Right and bottom are worked out from the size, because QRect::right() and bottom() lie one
  // pixel short of the edge.
  return TRect(a.x(), a.y(), a.x() + a.width(), a.y() + a.height());
}

namespace UiTest {
// Returns the area set before, so a test can put it back afterwards.
std::optional<TRect> SetScreenWorkArea(std::optional<TRect> area) {
  std::optional<TRect> previous = g_workAreaOverride;
  g_workAreaOverride = area;
  return previous;
}
}  // namespace UiTest

// Compares outer windows, so nothing is found while a message box or another program is active.
TForm* TScreen::GetActiveForm() const {
  QWidget* w = QApplication::activeWindow();
  for (TForm* f : g_forms)
    if (f->Widget() == w) return f;
  return nullptr;
}

int TScreen::GetFormCount() const { return static_cast<int>(g_forms.size()); }

TForm* TScreen::GetForms(int i) const {
  // Checked before the cast, which would turn -1 into a huge index.
  CheckListIndex(i, GetFormCount());
  return g_forms[static_cast<size_t>(i)];
}

TPoint TMouse::GetCursorPos() const {
  QPoint p = QCursor::pos();
  return TPoint(p.x(), p.y());
}

void TMouse::SetCursorPos(TPoint p) { QCursor::setPos(p.x, p.y); }

bool GetCursorPos(TPoint* p) {
  if (!p) return false;
  *p = Mouse->GetCursorPos();
  return true;
}

bool ShellOpen(const UnicodeString& urlOrPath) {
  if (g_shellHook) return g_shellHook(urlOrPath);
  UiTest::EnsureApplication();
  // Reports success without opening anything, so headless runs go on as if it had worked.
  if (Headless()) return true;
  QString s = QStr(urlOrPath);
  // An absolute path is made a file URL directly, so a # or ? in a file name is not read as part
  // of a web address; other text is completed by fromUserInput.
  QUrl url = s.startsWith('/') ? QUrl::fromLocalFile(s) : QUrl::fromUserInput(s);
  return QDesktopServices::openUrl(url);
}

// ---------------------------------------------------------------- test hooks

namespace UiTest {

// Hands back the hook that was set, so a caller can restore it when done; the two setters below
// work alike.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) { return std::exchange(g_msgHook, std::move(hook)); }

ModalHook SetModalHook(ModalHook hook) { return std::exchange(g_modalHook, std::move(hook)); }

std::function<bool(const UnicodeString&)> SetShellOpenHook(std::function<bool(const UnicodeString&)> hook) {
  return std::exchange(g_shellHook, std::move(hook));
}

void EnsureApplication() {
  // A test started without a display runs without windows.
  if (!WindowSystemNamed()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Comes after the platform is chosen, as Qt reads that variable while the QApplication is made.
  // Once initialized, this returns at once, so it can be called before any window work.
  Application->Initialize();
}

}  // namespace UiTest

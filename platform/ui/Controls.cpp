/*
 * Implements the VCL control tree on top of Qt widgets: parentage, bounds, docking and anchors,
 * inherited font, colour and hint settings, focus, and the turning of Qt events into VCL ones. A
 * TControl keeps its state in its own fields and copies it to widget_ when there is one, so it can
 * be set up before a widget is attached. Bounds pass through SetBoundsFromLayout, which moves the
 * widget and calls BoundsChanged; in a TWinControl a new size runs Realign, which places the
 * children by the same route. Qt events enter by VclBridge::Event or ViewportEvent, and as
 * handlers may delete the control, the key and mouse paths test that it is still alive. Focus is
 * recorded as entered_ in the topmost control of a tree, and FocusTo and LeaveFocus derive the
 * enter and exit calls from it.
 */
#include "platform/ui/Controls.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/qt/VclQt.h"

// ------------------------------------------------------------------ helpers

QString StripAccel(const UnicodeString& s) {
  QString r;
  r.reserve(static_cast<int>(s.size()));
  for (size_t i = 0; i < s.size(); ++i) {
    // A doubled ampersand stands for a literal one and a single one is dropped: "Save && &Exit"
    // gives "Save & Exit". A lone ampersand at the end is dropped too.
    if (s[i] == L'&') {
      if (i + 1 < s.size() && s[i + 1] == L'&') {
        r += QChar('&');
        ++i;
      }
      continue;
    }
    r += QChar(static_cast<char16_t>(s[i]));
  }
  return r;
}

QColor QColorOf(TColor c) {
  if (c == clDefault) c = clWindow;
  return ToQColor(c);
}

// WA_OpaquePaintEvent tells Qt that the widget paints all its pixels, so Qt does not clear them
// first. It must be off for a translucent fill, or old pixels would show through. The attribute is
// touched only when it has to change.
void PaintsOpaque(QWidget* w, const QColor& fill) {
  const bool opaque = fill.alpha() == 255;
  if (w && w->testAttribute(Qt::WA_OpaquePaintEvent) != opaque) w->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

QFont QFontOf(const TFont& f) { return ToQFont(f); }

// Climbs from an inner widget, such as a viewport, to the nearest one linked to a control. A link
// whose ctrl is null, as ~TControl leaves it, is passed over and the search goes on with the
// parent.
TControl* ControlOf(const QWidget* w) {
  for (; w; w = w->parentWidget()) {
    auto* l = dynamic_cast<const VclLink*>(w);
    if (l && l->ctrl) return l->ctrl;
  }
  return nullptr;
}

// r is both input and output: a 10 by 10 rectangle with width 2 comes back as the 6 by 6 area
// inside the frame. The loop ends early once nothing is left to frame.
void DrawFrame3D(QPainter& p, QRect& r, const QColor& topLeft, const QColor& bottomRight, int width) {
  // VCL's Frame3D: lines inside r, then r shrinks by one per step; the
  // top-right and bottom-left corners take the bottom-right colour. Each
  // line is a one-pixel rectangle filled: the same pixels as a pen's line,
  // without setting up a pen twice for every panel painted.
  for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
    const int l = r.left(), t = r.top(), w = r.width(), h = r.height();
    p.fillRect(QRect(l, t, 1, h), topLeft);
    p.fillRect(QRect(l, t, w, 1), topLeft);
    p.fillRect(QRect(r.right(), t, 1, h), bottomRight);
    p.fillRect(QRect(l, r.bottom(), w, 1), bottomRight);
    r.adjust(1, 1, -1, -1);
  }
}

// Lowered is the raised frame with its two colours swapped. A cut that is neither of these nor
// bvNone draws nothing but still takes its width off r, so the content inside is placed as if a
// frame were there.
void DrawBevel(QPainter& p, QRect& r, TBevelCut cut, int width) {
  if (cut == bvNone) return;
  QColor hi = QColorOf(clBtnHighlight), sh = QColorOf(clBtnShadow);
  if (cut == bvLowered)
    DrawFrame3D(p, r, sh, hi, width);
  else if (cut == bvRaised)
    DrawFrame3D(p, r, hi, sh, width);
  else
    r.adjust(width, width, -width, -width);
}

// ----------------------------------------------------------- CanvasSurface

CanvasSurface::CanvasSurface() = default;
CanvasSurface::~CanvasSurface() = default;

// Grows the image but never shrinks it, and keeps what was drawn: a 100 by 50 image asked for 80
// by 60 becomes 100 by 60, with the old pixels at the top left and fill elsewhere. Returns true
// only when a new image was made.
bool CanvasSurface::Ensure(int w, int h, const QColor& fill) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (!image_.isNull() && image_.width() >= w && image_.height() >= h) return false;
  QImage img(std::max(w, image_.width()), std::max(h, image_.height()), QImage::Format_ARGB32_Premultiplied);
  img.fill(fill);
  if (!image_.isNull()) {
    QPainter p(&img);
    p.drawImage(0, 0, image_);
  }
  image_ = std::move(img);
  // The canvas outlives the image it draws on, so it has to be told whenever image_ is replaced.
  if (canvas_) canvas_->SetImage(&image_);
  dirty = true;
  return true;
}

// Unlike Ensure, this gives exactly the asked size and discards the old drawing. Sizes below 1
// become 1, so the image is never made with an empty size.
bool CanvasSurface::Resize(int w, int h, const QColor& fill) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (!image_.isNull() && image_.width() == w && image_.height() == h) return false;
  image_ = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
  image_.fill(fill);
  if (canvas_) canvas_->SetImage(&image_);
  dirty = true;
  return true;
}

// Both image and canvas are made on first use. The image comes first, so the canvas starts with a
// 1 by 1 white one when no size has been set yet.
TCanvas* CanvasSurface::Canvas() {
  if (image_.isNull()) Ensure(1, 1, Qt::white);
  if (!canvas_) canvas_ = std::make_unique<TImageCanvas>(&image_);
  return canvas_.get();
}

// ------------------------------------------------------------------ TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), Font(new TFont()), font_(Font) {
  // A change made while fontUpdating_ is set comes from ParentFontChanged and keeps the link to
  // the parent's font. Any other change gives the control a font of its own and ends the link.
  Font->OnChange = [this] {
    if (!fontUpdating_) parentFont_ = false;
    ApplyFont();
  };
}

// The order matters: the focus record is reached through parent_, so it is cleared before the
// control leaves its parent. The parent is then left before the widget is deleted.
TControl::~TControl() {
  MarkDestroying();
  if (TWinControl* root = VclBridge::RootOf(this))
    if (root->entered_ == this) root->entered_ = nullptr;
  if (popupMenu_) RemoveFreeNotification(popupMenu_);
  if (parent_) {
    TWinControl* p = parent_;
    // parent_ is cleared first, so the control already counts as detached while the parent drops
    // it from its list and lays out the rest. A parent that is itself being destroyed is not laid
    // out again.
    parent_ = nullptr;
    p->RemoveControl(this);
    if (!p->Destroying() && (align_ != alNone)) p->Realign();
  }
  if (widget_) {
    // The link is cut before the widget is deleted, so ControlOf no longer finds this control if
    // Qt sends events during the deletion.
    if (auto* l = dynamic_cast<VclLink*>(widget_)) l->ctrl = nullptr;
    QWidget* w = widget_;
    widget_ = nullptr;
    delete w;
  }
}

void TControl::AttachWidget(QWidget* w) {
  widget_ = w;
  // An explicit hide keeps Qt from showing the widget along with its parent. SetParent and
  // SetVisible show it later according to visible_.
  w->hide();
  // OnMouseMove comes without a button held too, as in VCL.
  w->setMouseTracking(true);
  // A scroll area receives its mouse events on the viewport, which has a tracking flag of its own.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) area->viewport()->setMouseTracking(true);
  ApplyGeometry();
  w->setEnabled(enabled_);
  ApplyFont();
  ApplyColor();
}

void TControl::SetParent(TWinControl* p) {
  if (p == parent_) return;
  if (p == this) throw Exception(L"A control cannot be its own parent");
  // Walks from the new parent to the top of its tree. Finding this control there would close a
  // loop, and the many walks along parent_ would then never end. Both checks run before anything
  // is changed.
  for (TWinControl* q = p; q; q = q->parent_)
    if (q == this) throw Exception(L"A control cannot be a child of its own child");
  if (parent_) {
    TWinControl* old = parent_;
    // This has to happen while parent_ is still set, because RootOf finds the old form by climbing
    // it.
    if (TWinControl* root = VclBridge::RootOf(this)) {
      // Leaving the form: drop its focus record if it points inside us.
      for (TControl* c = root->entered_; c; c = c->parent_)
        if (c == this) {
          root->entered_ = nullptr;
          break;
        }
    }
    parent_ = nullptr;
    old->RemoveControl(this);
    old->Realign();
  }
  parent_ = p;
  if (widget_) {
    if (p) {
      // Children live inside the parent's client widget if it has a separate one. Qt hides a
      // widget when its parent changes, so visibility is set again below.
      widget_->setParent(p->client_ ? p->client_ : p->widget_);
      ApplyGeometry();
    } else {
      widget_->hide();
      widget_->setParent(nullptr);
    }
  }
  if (p) {
    p->InsertControl(this);
    if (parentFont_) ParentFontChanged();
    ApplyColor();
    ApplyHint();
    // Records the parent's client size as it is now. Without this the Realign below would compare
    // with the former parent's size and shift an anchored control.
    UpdateAnchorRules();
    if (widget_) widget_->setVisible(visible_);
    p->Realign();
  }
}

// The route for a deliberate move: besides placing the control it takes the new bounds as the base
// for its anchors and informs the parent. Layout passes call SetBoundsFromLayout directly and so
// leave the anchor base alone.
void TControl::SetBounds(int l, int t, int w, int h) {
  if (w < 0) w = 0;
  if (h < 0) h = 0;
  if (l == left_ && t == top_ && w == width_ && h == height_) return;
  SetBoundsFromLayout(l, t, w, h);
  UpdateAnchorRules();
  RequestParentRealign();
}

namespace {

// Parents one of whose aligned children set its own size while they were
// aligning (a child's resize handler that changes its height, as a status
// bar taking a second row): their pass is run again once it ends.
std::vector<const TWinControl*>& AlignAgain() {
  // One list shared by all parents. It holds plain pointers that are not owned; Realign takes its
  // own entry out at the end of a pass, also when the pass throws.
  static std::vector<const TWinControl*> parents;
  return parents;
}

}  // namespace

// Three cases. If the parent is in the middle of a pass, an aligned control queues it once for
// another pass. If it is idle, an aligned control starts a pass. A control with plain left and top
// anchors cannot affect the others, so the parent only hears ControlsChanged.
void TControl::RequestParentRealign() {
  const bool aligned = align_ != alNone || alignWithMargins_ || !(anchors_ == TAnchors{akLeft, akTop});
  if (parent_ && parent_->aligning_) {
    if (aligned && std::find(AlignAgain().begin(), AlignAgain().end(), parent_) == AlignAgain().end())
      AlignAgain().push_back(parent_);
  } else if (parent_ && aligned) {
    parent_->Realign();
  } else if (parent_) {
    parent_->ControlsChanged();
  }
}

void TControl::SetBoundsFromLayout(int l, int t, int w, int h) {
  if (w < 0) w = 0;
  if (h < 0) h = 0;
  bool sizeChanged = w != width_ || h != height_;
  // Unchanged bounds stop here, which also ends the chain of layout calls between parents and
  // children once all sizes have settled.
  if (l == left_ && t == top_ && !sizeChanged) return;
  left_ = l;
  top_ = t;
  width_ = w;
  height_ = h;
  // The fields are set before this point, so resize handlers and nested layouts already see the
  // new bounds.
  ApplyGeometry();
  BoundsChanged(sizeChanged);
}

void TControl::ApplyGeometry() {
  if (!widget_) return;
  TPoint o = parent_ ? parent_->ClientOffset() : TPoint(0, 0);
  widget_->setGeometry(left_ + o.x, top_ + o.y, width_, height_);
}

void TControl::BoundsChanged(bool sizeChanged) {
  if (sizeChanged) {
    // The automatic size is settled before OnResize runs, so the handler sees the adjusted bounds.
    if (autoSize_) AdjustSize();
    if (OnResize && !Destroying()) OnResize(this);
  }
}

// The difference between outer and client width is taken as the fixed border: with a width of 200
// and a client width of 196, asking for 100 sets the width to 104.
void TControl::SetClientWidth(int v) { SetWidth(v + (width_ - GetClientWidth())); }
void TControl::SetClientHeight(int v) { SetHeight(v + (height_ - GetClientHeight())); }

// Children's coordinates start at ClientOffset inside the widget, so the offset is added before
// mapping; ScreenToClient takes it off after mapping. Without a widget both return the point
// unchanged.
TPoint TControl::ClientToScreen(const TPoint& p) const {
  TWinControl* self = dynamic_cast<TWinControl*>(const_cast<TControl*>(this));
  QWidget* w = self && self->client_ ? self->client_ : widget_;
  if (!w) return p;
  TPoint o = self ? self->ClientOffset() : TPoint(0, 0);
  QPoint g = w->mapToGlobal(QPoint(p.x + o.x, p.y + o.y));
  return TPoint(g.x(), g.y());
}

TPoint TControl::ScreenToClient(const TPoint& p) const {
  TWinControl* self = dynamic_cast<TWinControl*>(const_cast<TControl*>(this));
  QWidget* w = self && self->client_ ? self->client_ : widget_;
  if (!w) return p;
  TPoint o = self ? self->ClientOffset() : TPoint(0, 0);
  QPoint l = w->mapFromGlobal(QPoint(p.x, p.y));
  return TPoint(l.x() - o.x, l.y() - o.y);
}

void TControl::SetAlign(TAlign a) {
  if (a == align_) return;
  align_ = a;
  // A control that stops docking keeps its present place. Its bounds become the anchor base before
  // the parent's Realign, which would otherwise place it from an older base.
  if (a == alNone) UpdateAnchorRules();
  if (parent_) parent_->Realign();
}

void TControl::SetAnchors(TAnchors a) {
  if (a == anchors_) return;
  anchors_ = a;
  UpdateAnchorRules();
  // Grid panels place their children by anchors.
  if (parent_ && !parent_->aligning_) parent_->ControlsChanged();
}

// Stores the control's bounds together with the parent's client size. AlignControls works out
// anchored positions from this pair. A parent size of -1 means there is no parent to follow, and
// such a control is skipped.
void TControl::UpdateAnchorRules() {
  anchorLeft_ = left_;
  anchorTop_ = top_;
  anchorW_ = width_;
  anchorH_ = height_;
  if (parent_) {
    anchorPW_ = parent_->GetClientWidth();
    anchorPH_ = parent_->GetClientHeight();
  } else {
    anchorPW_ = anchorPH_ = -1;
  }
}

void TControl::SetAlignWithMargins(bool v) {
  if (v == alignWithMargins_) return;
  alignWithMargins_ = v;
  if (parent_) parent_->Realign();
}

TMargins* TControl::GetMargins() const {
  // The margins are made on first request, with 3 on each side. Their change callback starts a
  // layout only while the control has a parent and uses its margins.
  if (!margins_)
    margins_ = std::make_unique<TMargins>(3, 3, 3, 3, [self = const_cast<TControl*>(this)] {
      if (self->parent_ && self->alignWithMargins_) self->parent_->Realign();
    });
  return margins_.get();
}

void TControl::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  // Without a parent only the flag is kept; SetParent applies it to the widget later.
  if (widget_ && parent_) widget_->setVisible(v);
  if (parent_) parent_->Realign();
}

// A control shows only if it and all its parents are visible; the topmost one also needs a widget
// that Qt reports as visible.
bool TControl::GetShowing() const {
  if (!visible_) return false;
  if (parent_) return parent_->GetShowing();
  return widget_ && widget_->isVisible();
}

void TControl::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  if (widget_) widget_->setEnabled(v);
  EnabledChanged();
}

void TControl::SetText(UnicodeString v) {
  if (v == text_) return;
  text_ = std::move(v);
  TextChanged();
  if (autoSize_) AdjustSize();
}

void TControl::SetColor(TColor c) {
  // The old flag is needed because color_ may already equal c while the control was painted in its
  // parent's colour. In that case the repaint must still happen.
  const bool wasParentColor = parentColor_;
  parentColor_ = false;
  // Timers set colours on every tick: the same colour repaints nothing.
  if (c == color_ && !wasParentColor) return;
  color_ = c;
  ApplyColor();
}

void TControl::SetParentColor(bool v) {
  if (v == parentColor_) return;
  parentColor_ = v;
  ApplyColor();
}

// Climbs until a control with a colour of its own is found. The topmost control uses color_ even
// if its parentColor_ is set.
TColor TControl::EffectiveColor() const {
  if (parentColor_ && parent_) return parent_->EffectiveColor();
  return color_;
}

void TControl::ParentColorChanged() {
  if (parentColor_) ApplyColor();
}

void TControl::SetParentFont(bool v) {
  parentFont_ = v;
  if (v) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!parentFont_ || !parent_) return;
  // With the flag up, a change reported by Assign is not taken for a font chosen by the user of
  // the control, so parentFont_ stays set.
  fontUpdating_ = true;
  Font->Assign(*parent_->Font);
  fontUpdating_ = false;
}

void TControl::ApplyFont() {
  if (!widget_) return;
  widget_->setFont(QFontOf(*Font));
  QPalette pal = widget_->palette();
  QColor fc = QColorOf(Font->Color);
  // Labels, edit fields and buttons take their text colour from different palette roles, so the
  // font colour goes into all three.
  pal.setColor(QPalette::WindowText, fc);
  pal.setColor(QPalette::Text, fc);
  pal.setColor(QPalette::ButtonText, fc);
  widget_->setPalette(pal);
  if (autoSize_) AdjustSize();
  widget_->update();
}

void TControl::ApplyColor() {
  if (!widget_) return;
  // Only a ColorWidget gets the opaque mark, and it follows the effective colour, since a parent's
  // colour may be the one that is painted.
  if (dynamic_cast<ColorWidget*>(widget_)) PaintsOpaque(widget_, QColorOf(EffectiveColor()));
  widget_->update();
}

void TControl::SetShowHint(bool v) {
  showHint_ = v;
  parentShowHint_ = false;
  ApplyHint();
}

bool TControl::EffectiveShowHint() const {
  if (parentShowHint_ && parent_) return parent_->EffectiveShowHint();
  return showHint_;
}

void TControl::ApplyHint() {
  if (widget_) {
    // "short|long" hints show the short part.
    UnicodeString h = hint_;
    size_t bar = h.find(L'|');
    // A hint of "Save|Save the file" gives the tooltip "Save".
    if (bar != UnicodeString::npos) h = h.substr(0, bar);
    widget_->setToolTip(EffectiveShowHint() ? QStr(h) : QString());
  }
  // Children that follow their parent are refreshed too, because EffectiveShowHint may now give
  // another answer for them. Those with a setting of their own are left out, along with the
  // controls below them.
  if (auto* wc = dynamic_cast<TWinControl*>(this))
    for (TControl* c : wc->controls_)
      if (c->parentShowHint_) c->ApplyHint();
}

void TControl::SetCursor(TCursor c) {
  cursor_ = c;
  VclBridge::ApplyCursor(this);
}

void TControl::SetPopupMenu(TPopupMenu* m) {
  // The menu may be freed before the control. The notification lets Notification below clear the
  // pointer, and the old menu's request is withdrawn before the new one is made.
  if (popupMenu_) RemoveFreeNotification(popupMenu_);
  popupMenu_ = m;
  if (m) FreeNotification(m);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == popupMenu_) popupMenu_ = nullptr;
}

void TControl::SetAutoSize(bool v) {
  if (v == autoSize_) return;
  autoSize_ = v;
  if (v) AdjustSize();
}

void TControl::SetTransparent(bool v) {
  transparent_ = v;
  ApplyColor();
}

void TControl::BringToFront() {
  if (widget_) widget_->raise();
  if (parent_) {
    // The parent's list runs from back to front, so the control moves to its end. That order also
    // decides between docked controls at equal positions in AlignControls.
    auto& v = parent_->controls_;
    auto it = std::find(v.begin(), v.end(), this);
    if (it != v.end()) {
      v.erase(it);
      v.push_back(this);
    }
  }
}

void TControl::SendToBack() {
  if (widget_) widget_->lower();
  if (parent_) {
    auto& v = parent_->controls_;
    auto it = std::find(v.begin(), v.end(), this);
    if (it != v.end()) {
      v.erase(it);
      v.insert(v.begin(), this);
    }
  }
}

void TControl::Invalidate() {
  if (widget_) widget_->update();
}

void TControl::Repaint() {
  Invalidate();
  // Qt's update only schedules painting, while repaint paints before it returns. A hidden widget
  // is left with the scheduled update.
  if (widget_ && widget_->isVisible()) widget_->repaint();
}

void TControl::Update() {
  if (widget_ && widget_->isVisible()) widget_->repaint();
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, b, s, x, y);
}

void TControl::MouseMove(TShiftState s, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, s, x, y);
}

void TControl::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, b, s, x, y);
}

// --------------------------------------------------------------- TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

// Runs before ~TControl, while this object is still a full TWinControl and its children can still
// reach it through parent_.
TWinControl::~TWinControl() {
  MarkDestroying();
  // Mark the whole subtree first, so no event reaches a half-deleted form.
  std::vector<TWinControl*> stack{this};
  while (!stack.empty()) {
    TWinControl* w = stack.back();
    stack.pop_back();
    w->MarkDestroying();
    w->entered_ = nullptr;
    for (TControl* c : w->controls_) {
      c->MarkDestroying();
      if (auto* cw = dynamic_cast<TWinControl*>(c)) stack.push_back(cw);
    }
  }
  // ~TControl clears the record only if it names the control itself. Here the focused control may
  // be any descendant, so its parents are climbed to see whether this control is among them.
  if (TWinControl* root = VclBridge::RootOf(this))
    for (TControl* c = root->entered_; c; c = c->parent_)
      if (c == this) {
        root->entered_ = nullptr;
        break;
      }
  // VCL deletes the children with their parent, whoever owns them.
  while (!controls_.empty()) {
    // The child's destructor takes it out of controls_ through RemoveControl, which is what makes
    // the loop end. The pointer is therefore not popped here.
    TControl* c = controls_.back();
    delete c;
  }
}

TControl* TWinControl::GetControls(int i) const {
  CheckListIndex(i, GetControlCount());
  return controls_[static_cast<size_t>(i)];
}

// A control counts as containing itself, and null is contained in nothing.
bool TWinControl::ContainsControl(const TControl* c) const {
  for (; c; c = c->parent_)
    if (c == this) return true;
  return false;
}

// Looks at direct children only and returns the first match.
TControl* TWinControl::FindChildControl(const UnicodeString& name) const {
  for (TControl* c : controls_)
    if (c->GetName() == name) return c;
  return nullptr;
}

void TWinControl::InsertControl(TControl* c) {
  controls_.push_back(c);
  // A new child comes last in its parent's tab order.
  if (auto* w = dynamic_cast<TWinControl*>(c)) {
    // Counts the other windowed children: with three of them present, the new one gets order 3.
    // Children that are not TWinControls have no place in the tab order.
    int n = 0;
    for (TControl* o : controls_)
      if (o != c && dynamic_cast<TWinControl*>(o)) ++n;
    w->tabOrder_ = n;
  }
  ControlsChanged();
}

void TWinControl::RemoveControl(TControl* c) {
  auto it = std::find(controls_.begin(), controls_.end(), c);
  if (it == controls_.end()) return;
  controls_.erase(it);
  if (auto* w = dynamic_cast<TWinControl*>(c)) {
    // Closes the gap in the numbering: orders 0, 1, 2, 3 without 1 become 0, 1, 2.
    int removed = w->tabOrder_;
    for (TControl* o : controls_)
      if (auto* ow = dynamic_cast<TWinControl*>(o); ow && ow->tabOrder_ > removed) --ow->tabOrder_;
  }
  if (!Destroying()) ControlsChanged();
}

int TWinControl::GetTabOrder() const { return parent_ ? tabOrder_ : -1; }

void TWinControl::SetTabOrder(int v) {
  if (!parent_) {
    tabOrder_ = v;
    return;
  }
  // Renumber the siblings so the orders stay 0..n-1 with this one at v.
  std::vector<TWinControl*> sib;
  for (TControl* o : parent_->controls_)
    if (auto* w = dynamic_cast<TWinControl*>(o); w && w != this) sib.push_back(w);
  std::stable_sort(sib.begin(), sib.end(), [](TWinControl* a, TWinControl* b) { return a->tabOrder_ < b->tabOrder_; });
  // Positions outside the range are moved to its ends. With A, B, C at 0, 1, 2, setting C to 0
  // gives C, A, B; setting A to 9 gives B, C, A.
  if (v < 0) v = 0;
  if (v > static_cast<int>(sib.size())) v = static_cast<int>(sib.size());
  sib.insert(sib.begin() + v, this);
  QWidget* prev = nullptr;
  for (size_t i = 0; i < sib.size(); ++i) {
    sib[i]->tabOrder_ = static_cast<int>(i);
    if (sib[i]->widget_) {
      // Qt's tab chain is built from pairs of widgets. Siblings without a widget get their number
      // but are left out of the chain.
      if (prev) QWidget::setTabOrder(prev, sib[i]->widget_);
      prev = sib[i]->widget_;
    }
  }
}

void TWinControl::SetTabStop(bool v) {
  tabStop_ = v;
  // Without a tab stop the widget can still be focused by a click. One that takes no focus at all
  // stays that way.
  if (widget_ && widget_->focusPolicy() != Qt::NoFocus)
    widget_->setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus);
}

TPadding* TWinControl::GetPadding() const {
  // Made on first request. AlignRect reads padding_ directly, so laying out a control whose
  // padding was never asked for does not create it.
  if (!padding_)
    padding_ = std::make_unique<TPadding>(0, 0, 0, 0, [self = const_cast<TWinControl*>(this)] { self->Realign(); });
  return padding_.get();
}

void TWinControl::SetBorderWidth(int v) {
  if (v == borderWidth_) return;
  borderWidth_ = v;
  Realign();
  Invalidate();
}

bool TWinControl::Focused() const {
  TWinControl* root = VclBridge::RootOf(this);
  if (!root || root->entered_ != this) return false;
  // Only while the form is active (or nothing else has the focus).
  QWidget* fw = QApplication::focusWidget();
  return !fw || ControlOf(fw) == this;
}

// Stricter than Qt's own focus test: one hidden or disabled control anywhere up the chain is
// enough to refuse, and so is a hidden form.
bool TWinControl::CanFocus() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->visible_ || !c->enabled_) return false;
  TForm* f = GetParentForm(this);
  return !f || f->GetVisible();
}

void TWinControl::SetFocus() {
  if (!widget_) return;
  // The topmost control may still be hidden, so a form can choose its focused control before it is
  // shown. Each control in the chain must be enabled.
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->enabled_ || (!c->visible_ && c->parent_))
      throw Exception(L"Cannot focus a disabled or invisible window");
  if (TForm* f = GetParentForm(this)) {
    if (f->Widget() && f->Widget()->isVisible() && !f->Widget()->isActiveWindow()) f->Widget()->activateWindow();
  }
  widget_->setFocus(Qt::OtherFocusReason);
  // In an inactive window Qt grants the focus only later, so the record is set here at once. If
  // the focus change has already been reported, FocusTo finds nothing to do.
  VclBridge::FocusTo(this);
}

void TWinControl::EnableAlign() {
  // Each call takes back one lock. Requests made while locked were folded into alignPending_, so
  // the last unlock runs a single pass for all of them.
  if (alignLock_ > 0) --alignLock_;
  if (alignLock_ == 0 && alignPending_) {
    alignPending_ = false;
    Realign();
  }
}

void TWinControl::Realign() {
  if (Destroying()) return;
  if (alignLock_ > 0) {
    alignPending_ = true;
    return;
  }
  // A pass moves children, and their changes may ask for a layout again. The flag turns away such
  // nested calls; RequestParentRealign reads it too and queues the parent instead.
  if (aligning_) return;
  aligning_ = true;
  auto again = [this] {
    auto& parents = AlignAgain();
    const auto it = std::find(parents.begin(), parents.end(), this);
    if (it == parents.end()) return false;
    parents.erase(it);
    return true;
  };
  try {
    // A child that changed its own size during the pass gets its place by
    // a second one (a few at most: children that keep changing stop here).
    AlignControls();
    // At most three further passes follow the first one, each only if a child asked for it during
    // the pass before.
    for (int pass = 0; pass < 3 && again(); ++pass) AlignControls();
    // Drops a request left by the last permitted pass, so it does not stay in the shared list and
    // cause needless work in a later layout.
    again();
  } catch (...) {
    // The same clean-up when a child's handler throws; without resetting aligning_ this control
    // would never lay out its children again.
    again();
    aligning_ = false;
    throw;
  }
  aligning_ = false;
}

// The area left for docked children. A client area of 200 by 100 with a border of 5 and a left
// padding of 10 gives a left edge of 15, a right edge of 195, a top of 5 and a bottom of 95.
TRect TWinControl::AlignRect() const {
  TRect r(0, 0, GetClientWidth(), GetClientHeight());
  r.Left += borderWidth_;
  r.Top += borderWidth_;
  r.Right -= borderWidth_;
  r.Bottom -= borderWidth_;
  if (padding_) {
    r.Left += padding_->GetLeft();
    r.Top += padding_->GetTop();
    r.Right -= padding_->GetRight();
    r.Bottom -= padding_->GetBottom();
  }
  return r;
}

Marg MarginsOf(TControl* c) {
  Marg m;
  // GetMargins creates its object on demand, so it is asked only when margins are in use.
  if (c->GetAlignWithMargins()) {
    TMargins* mm = c->GetMargins();
    m.l = mm->GetLeft();
    m.t = mm->GetTop();
    m.r = mm->GetRight();
    m.b = mm->GetBottom();
  }
  return m;
}

namespace {
// A free control follows its parent's change d along one axis: anchored
// on both sides it stretches, on the far side alone it moves, with
// neither it stays centred.
void FollowAnchors(bool nearSide, bool farSide, int d, int& pos, int& size) {
  // With d = 20, both sides anchored widen by 20, the far side alone moves by 20, neither moves by
  // 10, and the near side alone changes nothing.
  if (farSide) {
    if (nearSide)
      size += d;
    else
      pos += d;
  } else if (!nearSide) {
    pos += d / 2;
  }
}
}  // namespace

// Each docked control cuts its strip from r, so those placed later get what is left. In a 200 by
// 100 area, a top control 20 high and a left one 50 wide put the left one at (0, 20) with 50 by
// 80, and a client control at (50, 20) with 150 by 80.
void TWinControl::AlignControls() {
  TRect r = AlignRect();
  auto pick = [this](TAlign a) {
    std::vector<TControl*> v;
    for (TControl* c : controls_)
      if (c->align_ == a && c->visible_) v.push_back(c);
    return v;
  };
  // Docking order: top, bottom, left, right, client. Within one side the
  // current position (with its margins) decides; equal positions keep
  // creation order.
  auto tops = pick(alTop);
  std::stable_sort(tops.begin(), tops.end(),
                   [](TControl* a, TControl* b) { return a->top_ - MarginsOf(a).t < b->top_ - MarginsOf(b).t; });
  for (TControl* c : tops) {
    Marg m = MarginsOf(c);
    c->SetBoundsFromLayout(r.Left + m.l, r.Top + m.t, r.Width() - m.l - m.r, c->height_);
    // The height is read again after placing, because a resize handler or the automatic size may
    // have changed it during the call.
    r.Top += c->height_ + m.t + m.b;
  }
  auto bottoms = pick(alBottom);
  // The lowest bottom edge comes first, so the control nearest the border stays there and the
  // others stack upwards. Right-docked controls are ordered in the same way by their right edges.
  std::stable_sort(bottoms.begin(), bottoms.end(),
                   [](TControl* a, TControl* b) {
                     return a->top_ + a->height_ + MarginsOf(a).b > b->top_ + b->height_ + MarginsOf(b).b;
                   });
  for (TControl* c : bottoms) {
    Marg m = MarginsOf(c);
    c->SetBoundsFromLayout(r.Left + m.l, r.Bottom - c->height_ - m.b, r.Width() - m.l - m.r, c->height_);
    r.Bottom -= c->height_ + m.t + m.b;
  }
  auto lefts = pick(alLeft);
  std::stable_sort(lefts.begin(), lefts.end(),
                   [](TControl* a, TControl* b) { return a->left_ - MarginsOf(a).l < b->left_ - MarginsOf(b).l; });
  for (TControl* c : lefts) {
    Marg m = MarginsOf(c);
    c->SetBoundsFromLayout(r.Left + m.l, r.Top + m.t, c->width_, r.Height() - m.t - m.b);
    r.Left += c->width_ + m.l + m.r;
  }
  auto rights = pick(alRight);
  std::stable_sort(rights.begin(), rights.end(),
                   [](TControl* a, TControl* b) {
                     return a->left_ + a->width_ + MarginsOf(a).r > b->left_ + b->width_ + MarginsOf(b).r;
                   });
  for (TControl* c : rights) {
    Marg m = MarginsOf(c);
    c->SetBoundsFromLayout(r.Right - c->width_ - m.r, r.Top + m.t, c->width_, r.Height() - m.t - m.b);
    r.Right -= c->width_ + m.l + m.r;
  }
  // r is not reduced here, so several client controls all receive the same remaining area, each
  // less its own margins.
  for (TControl* c : pick(alClient)) {
    Marg m = MarginsOf(c);
    c->SetBoundsFromLayout(r.Left + m.l, r.Top + m.t, r.Width() - m.l - m.r, r.Height() - m.t - m.b);
  }
  // Anchors of the free controls follow the parent's size.
  const int pw = GetClientWidth(), ph = GetClientHeight();
  for (TControl* c : controls_) {
    if (c->align_ != alNone || c->anchorPW_ < 0) continue;
    const TAnchors& a = c->anchors_;
    if (a == TAnchors{akLeft, akTop}) continue;
    // The change is measured from the stored base, not from the last pass, so rounding does not
    // add up. A centred control whose parent grows from 200 to 203 moves by 1, and returns exactly
    // when the parent is 200 again.
    int dw = pw - c->anchorPW_, dh = ph - c->anchorPH_;
    int l = c->anchorLeft_, w = c->anchorW_, t = c->anchorTop_, h = c->anchorH_;
    FollowAnchors(a.Contains(akLeft), a.Contains(akRight), dw, l, w);
    FollowAnchors(a.Contains(akTop), a.Contains(akBottom), dh, t, h);
    // Placing by the layout route keeps the anchor base. SetBounds would reset it here, and
    // repeated resizing would drift.
    c->SetBoundsFromLayout(l, t, w, h);
  }
}

void TWinControl::BoundsChanged(bool sizeChanged) {
  // Children are laid out before the base class raises OnResize, so the handler finds them in
  // their new places.
  if (sizeChanged) Realign();
  TControl::BoundsChanged(sizeChanged);
}

void TWinControl::ApplyFont() {
  TControl::ApplyFont();
  // Handing the font to a child that follows it sets off that child's own ApplyFont, and in this
  // way the font travels down the tree. This works even where the parent has no widget yet.
  for (TControl* c : controls_)
    if (c->parentFont_) c->ParentFontChanged();
}

void TWinControl::ApplyColor() {
  TControl::ApplyColor();
  for (TControl* c : controls_) c->ParentColorChanged();
}

bool TWinControl::KeyDownHook(WORD&, TShiftState) { return false; }

void TWinControl::DoEnter() {
  if (OnEnter && !Destroying()) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit && !Destroying()) OnExit(this);
}

TForm* GetParentForm(const TControl* c) {
  // The search starts at the control itself, so a form without a parent is its own answer.
  // Controls outside any form give null.
  for (; c; c = c->GetParent())
    if (auto* f = dynamic_cast<const TForm*>(c)) {
      // A form hosted inside another control belongs to the outer form.
      if (!f->GetParent()) return const_cast<TForm*>(f);
    }
  return nullptr;
}

// ----------------------------------------------------------------- VclBridge

TWinControl* VclBridge::RootOf(const TControl* c) {
  // The topmost control need not be a form, but it must be a TWinControl to hold the focus record;
  // otherwise the result is null.
  if (!c) return nullptr;
  const TControl* top = c;
  while (top->parent_) top = top->parent_;
  return dynamic_cast<TWinControl*>(const_cast<TControl*>(top));
}

TShiftState VclBridge::ShiftOf(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
  TShiftState s;
  if (m & Qt::ShiftModifier) s << ssShift;
  if (m & Qt::ControlModifier) s << ssCtrl;
  if (m & Qt::AltModifier) s << ssAlt;
  if (b & Qt::LeftButton) s << ssLeft;
  if (b & Qt::RightButton) s << ssRight;
  if (b & Qt::MiddleButton) s << ssMiddle;
  return s;
}

WORD VclBridge::VirtualKey(int k, Qt::KeyboardModifiers m) {
  // Qt gives keypad and main keys the same code and tells them apart by the modifier alone, so the
  // keypad is tested first. Key_5 becomes VK_NUMPAD0 + 5 with the modifier and the plain digit
  // code without it. Other keypad keys, such as Enter and the arrows, go on to the general table.
  if (m & Qt::KeypadModifier) {
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<WORD>(VK_NUMPAD0 + (k - Qt::Key_0));
    switch (k) {
      case Qt::Key_Asterisk: return VK_MULTIPLY;
      case Qt::Key_Plus: return VK_ADD;
      case Qt::Key_Minus: return VK_SUBTRACT;
      case Qt::Key_Period:
      case Qt::Key_Comma: return VK_DECIMAL;
      case Qt::Key_Slash: return VK_DIVIDE;
      default: break;
    }
  }
  // Letters and digits have the same values in Qt and in Windows, namely their ASCII codes, so
  // they pass unchanged.
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<WORD>(k);
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<WORD>(k);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<WORD>(VK_F1 + (k - Qt::Key_F1));
  switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_Semicolon: return VK_OEM_1;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return VK_OEM_PLUS;
    case Qt::Key_Comma: return VK_OEM_COMMA;
    case Qt::Key_Minus: return VK_OEM_MINUS;
    case Qt::Key_Period: return VK_OEM_PERIOD;
    case Qt::Key_Slash: return VK_OEM_2;
    case Qt::Key_QuoteLeft: return VK_OEM_3;
    case Qt::Key_BracketLeft: return VK_OEM_4;
    case Qt::Key_Backslash: return VK_OEM_5;
    case Qt::Key_BracketRight: return VK_OEM_6;
    case Qt::Key_Apostrophe: return VK_OEM_7;
    // Zero means there is no matching virtual key; KeyPress then skips the key-down part and
    // handles only the character.
    default: return 0;
  }
}

int VclBridge::QtKeyForChar(wchar_t ch) {
  switch (ch) {
    case L'\r': return Qt::Key_Return;
    case L'\b': return Qt::Key_Backspace;
    case L'\t': return Qt::Key_Tab;
    case 27: return Qt::Key_Escape;
    case L' ': return Qt::Key_Space;
    default: break;
  }
  if (ch >= L'a' && ch <= L'z') return Qt::Key_A + (ch - L'a');
  if (ch >= L'A' && ch <= L'Z') return Qt::Key_A + (ch - L'A');
  if (ch >= L'0' && ch <= L'9') return Qt::Key_0 + (ch - L'0');
  // For the remaining printable ASCII characters Qt's key code is the character code itself.
  if (ch > 32 && ch < 127) return static_cast<int>(ch);
  return Qt::Key_unknown;
}

namespace {
// The form's button that takes Return (Default) or Escape (Cancel).
TButton* FindDialogButton(TWinControl* root, bool cancel) {
  std::vector<TWinControl*> stack{root};
  while (!stack.empty()) {
    TWinControl* w = stack.back();
    stack.pop_back();
    for (int i = 0; i < w->GetControlCount(); ++i) {
      TControl* c = w->GetControls(i);
      // Skipping a hidden or disabled control also skips all that it contains, so a default button
      // on a hidden panel is not found.
      if (!c->GetVisible() || !c->GetEnabled()) continue;
      if (auto* b = dynamic_cast<TButton*>(c)) {
        if (cancel ? b->GetCancel() : b->GetDefault()) return b;
      }
      if (auto* cw = dynamic_cast<TWinControl*>(c)) stack.push_back(cw);
    }
  }
  return nullptr;
}
}  // namespace

// Returns true when the key is used up or the control no longer exists, so the caller must not
// pass it on. Handlers get key and ch by reference: setting one to zero consumes it, and a changed
// ch goes back to the caller.
bool VclBridge::KeyPress(TWinControl* c, WORD vk, TShiftState shift, wchar_t& ch, bool hasChar) {
  TForm* form = GetParentForm(c);
  WORD key = vk;
  if (key) {
    // With KeyPreview the form sees the key before the control, which then receives whatever the
    // form left in it. The test against c keeps a focused form from being called twice.
    if (form && form != c && form->KeyPreview && form->OnKeyDown) {
      form->OnKeyDown(form, key, shift);
      if (!TComponent::IsAlive(c)) return true;
    }
    if (key && c->OnKeyDown && !c->Destroying()) {
      c->OnKeyDown(c, key, shift);
      if (!TComponent::IsAlive(c)) return true;
    }
    if (!key) return true;
    // An up/down control steps with the arrow keys of its associate.
    if ((key == VK_UP || key == VK_DOWN) && c->upDownBuddy_) {
      auto* ud = dynamic_cast<TUpDown*>(c->upDownBuddy_);
      if (ud && ud->GetArrowKeys() && ud->GetEnabled()) {
        ud->Step(key == VK_UP);
        return true;
      }
    }
    if (c->KeyDownHook(key, shift)) return true;
    if (!TComponent::IsAlive(c)) return true;
    // Return and Escape press a dialog button only after the handlers and the control's own hook
    // have let them through, and only if the control does not want them for itself.
    if (form && (key == VK_RETURN || key == VK_ESCAPE) && !c->WantsDialogKey(key)) {
      if (TButton* b = FindDialogButton(form, key == VK_ESCAPE)) {
        // If the focused control is that button, the key is left to its normal handling instead of
        // being turned into a click here.
        if (b != c && b->GetShowing()) {
          b->Click();
          return true;
        }
      }
    }
  }
  if (hasChar) {
    if (form && form != c && form->KeyPreview && form->OnKeyPress) {
      form->OnKeyPress(form, ch);
      if (!TComponent::IsAlive(c)) return true;
    }
    if (ch && c->OnKeyPress && !c->Destroying()) {
      c->OnKeyPress(c, ch);
      if (!TComponent::IsAlive(c)) return true;
    }
    if (!ch) return true;
  }
  return false;
}

bool VclBridge::KeyRelease(TWinControl* c, WORD vk, TShiftState shift) {
  TForm* form = GetParentForm(c);
  WORD key = vk;
  if (form && form != c && form->KeyPreview && form->OnKeyUp) {
    form->OnKeyUp(form, key, shift);
    if (!TComponent::IsAlive(c)) return true;
  }
  if (key && c->OnKeyUp && !c->Destroying()) c->OnKeyUp(c, key, shift);
  // The release is consumed only if a handler, or the caller, set the key to zero.
  return key == 0;
}

void VclBridge::FocusChanged(QWidget* now) {
  // With no widget focused, the record in entered_ stays, so the form still knows which control
  // had the focus.
  if (!now) return;
  TControl* c = ControlOf(now);
  auto* w = dynamic_cast<TWinControl*>(c);
  if (!w) return;
  Safe([&] { FocusTo(w); });
}

void VclBridge::FocusTo(TWinControl* n) {
  if (!n || n->Destroying()) return;
  TWinControl* root = RootOf(n);
  if (!root || root->Destroying()) return;
  TWinControl* old = root->entered_;
  if (old == n) return;
  // The record changes before any handler runs. A handler that moves the focus starts a nested
  // FocusTo with its own events, and the tests below then see another value and end this one.
  root->entered_ = n;
  if (auto* f = dynamic_cast<TForm*>(root)) f->activeControl_ = n;
  // Exits from the old control up to (not including) the common parent,
  // then enters from below the common parent down to the new control.
  std::vector<TWinControl*> oldChain, newChain;
  for (TWinControl* c = old; c && c != root; c = c->parent_) oldChain.push_back(c);
  for (TWinControl* c = n; c && c != root; c = c->parent_) newChain.push_back(c);
  // Going from an edit to its neighbour on the same panel drops the panel from both lists, so only
  // the two edits get an exit and an enter. The lists run from the control upwards, hence the
  // comparison from the back.
  while (!oldChain.empty() && !newChain.empty() && oldChain.back() == newChain.back()) {
    oldChain.pop_back();
    newChain.pop_back();
  }
  for (TWinControl* c : oldChain) {
    if (!TComponent::IsAlive(c) || c->Destroying()) break;
    c->DoExit();
    if (root->entered_ != n) return;  // a handler moved the focus elsewhere
  }
  for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
    if (!TComponent::IsAlive(*it) || (*it)->Destroying()) break;
    (*it)->DoEnter();
    if (root->entered_ != n) return;
  }
}

void VclBridge::LeaveFocus(TWinControl* root) {
  if (!root) return;
  TWinControl* old = root->entered_;
  if (!old) return;
  // Cleared before the exits, so that a later FocusTo to the same control counts as a change and
  // raises its enter events again.
  root->entered_ = nullptr;
  for (TWinControl* c = old; c && c != root; c = c->parent_) {
    if (!TComponent::IsAlive(c) || c->Destroying()) break;
    c->DoExit();
  }
}

void VclBridge::ApplyCursor(TControl* c) {
  if (!c->widget_) return;
  static const std::pair<TCursor, Qt::CursorShape> map[] = {
      {crArrow, Qt::ArrowCursor},       {crCross, Qt::CrossCursor},       {crIBeam, Qt::IBeamCursor},
      {crSizeNESW, Qt::SizeBDiagCursor}, {crSizeNS, Qt::SizeVerCursor},    {crSizeNWSE, Qt::SizeFDiagCursor},
      {crSizeWE, Qt::SizeHorCursor},    {crUpArrow, Qt::UpArrowCursor},   {crHourGlass, Qt::WaitCursor},
      {crDrag, Qt::DragMoveCursor},     {crNoDrop, Qt::ForbiddenCursor},  {crHSplit, Qt::SplitHCursor},
      {crVSplit, Qt::SplitVCursor},     {crMultiDrag, Qt::DragCopyCursor}, {crSQLWait, Qt::WaitCursor},
      {crNo, Qt::ForbiddenCursor},      {crAppStart, Qt::BusyCursor},     {crHelp, Qt::WhatsThisCursor},
      {crHandPoint, Qt::PointingHandCursor}, {crSizeAll, Qt::SizeAllCursor}, {crNone, Qt::BlankCursor}};
  if (c->cursor_ == crDefault) {
    c->widget_->unsetCursor();
    return;
  }
  for (auto& [v, shape] : map)
    if (v == c->cursor_) {
      c->widget_->setCursor(shape);
      return;
    }
  // A cursor value missing from the table is treated like crDefault: the widget shows the cursor
  // of its parent widget.
  c->widget_->unsetCursor();
}

void VclBridge::DropFiles(TControl* target, const std::vector<UnicodeString>& files) {
  // The files go to the nearest control, from the target upwards, that has a handler, and to no
  // other. Without one they are ignored.
  for (TControl* c = target; c; c = c->parent_) {
    auto* w = dynamic_cast<TWinControl*>(c);
    if (w && w->OnDropFiles) {
      w->OnDropFiles(w, files);
      return;
    }
  }
}

bool VclBridge::ClickWanted(TControl* c) { return !c->clickFromWidget_; }

// Uses the layout route, so bounds taken over from the widget neither reset the anchor base nor
// ask the parent for a new layout.
void VclBridge::SyncFromWidget(TControl* c, int l, int t, int w, int h) { c->SetBoundsFromLayout(l, t, w, h); }

namespace {
TMouseButton ButtonOf(Qt::MouseButton b) {
  if (b == Qt::RightButton) return mbRight;
  if (b == Qt::MiddleButton) return mbMiddle;
  return mbLeft;
}

// Position of a widget-local point in the control's client coordinates.
QPoint ToClient(TControl* c, QWidget* w, const QPoint& p) {
  QWidget* target = c->Widget();
  QPoint off(0, 0);
  if (auto* wc = dynamic_cast<TWinControl*>(c); wc && wc->ClientWidget()) {
    target = wc->ClientWidget();
    TPoint o = wc->ClientOffset();
    off = QPoint(o.x, o.y);
  }
  // An event that arrives on another widget, such as an inner one, is mapped by way of screen
  // coordinates. In both cases the client offset is then taken off.
  if (w == target || !target) return p - off;
  return target->mapFromGlobal(w->mapToGlobal(p)) - off;
}

bool IsFocusTarget(TControl* c, QWidget* w) {
  QWidget* fw = QApplication::focusWidget();
  // When Qt has no focused widget, only a form's own widget accepts keys. Otherwise the control
  // owning the focused widget does, which keeps a key that Qt passes up to parent widgets from
  // firing their handlers as well.
  if (!fw) return dynamic_cast<TForm*>(c) && w == c->Widget();
  return ControlOf(fw) == c;
}

bool HandleMouse(TControl* c, QWidget* w, QEvent* e, const std::function<bool(QEvent*)>& base) {
  auto* me = static_cast<QMouseEvent*>(e);
  QPointer<QWidget> guard(w);
  // Position and shift state are read before the widget's own handling, which may move or delete
  // w.
  QPoint p = ToClient(c, w, me->position().toPoint());
  TShiftState s = VclBridge::ShiftOf(me->modifiers(), me->buttons());
  bool r = base ? base(e) : false;
  (void)r;
  if (!guard || !TComponent::IsAlive(c) || c->Destroying()) return true;
  Safe([&] {
    switch (e->type()) {
      case QEvent::MouseButtonPress: {
        s << (me->button() == Qt::LeftButton ? ssLeft : me->button() == Qt::RightButton ? ssRight : ssMiddle);
        if (me->button() == Qt::LeftButton) VclBridge::MouseDownInside(c) = true;
        VclBridge::MouseDown(c, ButtonOf(me->button()), s, p.x(), p.y());
        break;
      }
      case QEvent::MouseButtonDblClick: {
        // The first press and release have already raised Click. The second press raises DblClick
        // and MouseDown but does not set the pressed mark, so its release brings MouseUp without a
        // second Click.
        c->DblClick();
        if (!TComponent::IsAlive(c)) return;
        s << ssDouble;
        VclBridge::MouseDown(c, ButtonOf(me->button()), s, p.x(), p.y());
        break;
      }
      case QEvent::MouseButtonRelease: {
        bool wasDown = VclBridge::MouseDownInside(c) && me->button() == Qt::LeftButton;
        if (me->button() == Qt::LeftButton) VclBridge::MouseDownInside(c) = false;
        // A click needs a left press that began on this control and a release inside its client
        // area; dragging off the control before letting go cancels it. Click comes before MouseUp.
        if (wasDown && VclBridge::ClickWanted(c) && p.x() >= 0 && p.y() >= 0 && p.x() < c->GetClientWidth() &&
            p.y() < c->GetClientHeight() && c->GetEnabled()) {
          c->Click();
          if (!TComponent::IsAlive(c)) return;
        }
        VclBridge::MouseUp(c, ButtonOf(me->button()), s, p.x(), p.y());
        break;
      }
      case QEvent::MouseMove: VclBridge::MouseMove(c, s, p.x(), p.y()); break;
      default: break;
    }
  });
  // The event is accepted whatever the base handling returned, so Qt does not offer it to the
  // parent widget too.
  e->accept();
  return true;
}
}  // namespace

bool VclBridge::ViewportEvent(TControl* c, QWidget* viewport, QEvent* e) {
  (void)viewport;
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      // Let the scroll area do its own work first; then the VCL events.
      auto* me = static_cast<QMouseEvent*>(e);
      QPointer<QWidget> guard(viewport);
      QPoint p = ToClient(c, viewport, me->position().toPoint());
      TShiftState s = ShiftOf(me->modifiers(), me->buttons());
      // Type and button are copied out before the handlers run, since these may do anything to the
      // widget.
      QEvent::Type t = e->type();
      Qt::MouseButton btn = me->button();
      Safe([&] {
        if (t == QEvent::MouseButtonPress) {
          if (btn == Qt::LeftButton) VclBridge::MouseDownInside(c) = true;
          MouseDown(c, ButtonOf(btn), s, p.x(), p.y());
        } else if (t == QEvent::MouseButtonDblClick) {
          c->DblClick();
          if (!TComponent::IsAlive(c)) return;
          s << ssDouble;
          MouseDown(c, ButtonOf(btn), s, p.x(), p.y());
        } else if (t == QEvent::MouseButtonRelease) {
          bool wasDown = VclBridge::MouseDownInside(c) && btn == Qt::LeftButton;
          if (btn == Qt::LeftButton) VclBridge::MouseDownInside(c) = false;
          if (wasDown && ClickWanted(c)) {
            c->Click();
            if (!TComponent::IsAlive(c)) return;
          }
          MouseUp(c, ButtonOf(btn), s, p.x(), p.y());
        } else {
          MouseMove(c, s, p.x(), p.y());
        }
      });
      // True only if a handler destroyed the viewport. Otherwise the event is not claimed, and
      // normal processing can go on.
      return !guard;
    }
    default: return false;
  }
}

// While set, key events go straight to the widget's base handling, past OnKeyDown, OnKeyPress and
// OnKeyUp.
bool g_rawKeyDelivery = false;

bool VclBridge::Event(TControl* c, QWidget* w, QEvent* e, const std::function<bool(QEvent*)>& base) {
  if (c->Destroying()) return base(e);
  if (g_rawKeyDelivery && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) return base(e);
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      // A form's mouse events count only on its client widget; those on its other widgets stay
      // with Qt.
      if (auto* f = dynamic_cast<TForm*>(c); f && w != f->ClientWidget()) return base(e);
      return HandleMouse(c, w, e, base);
    }
    case QEvent::Wheel: {
      if (c->OnMouseWheel) {
        auto* we = static_cast<QWheelEvent*>(e);
        bool handled = false;
        QPoint g = we->globalPosition().toPoint();
        Safe([&] {
          // Qt counts the wheel in eighths of a degree, which makes 120 per notch of a usual
          // mouse, the same unit Windows uses.
          c->OnMouseWheel(c, ShiftOf(we->modifiers(), we->buttons()), we->angleDelta().y(), TPoint(g.x(), g.y()),
                          handled);
        });
        if (handled) {
          e->accept();
          return true;
        }
      }
      return base(e);
    }
    case QEvent::KeyPress: {
      auto* wc = dynamic_cast<TWinControl*>(c);
      if (!wc || !IsFocusTarget(c, w)) return base(e);
      auto* ke = static_cast<QKeyEvent*>(e);
      int k = ke->key();
      // Unless the control wants Tab itself, the key is left to Qt for moving the focus, and no
      // key handler sees it.
      if ((k == Qt::Key_Tab || k == Qt::Key_Backtab) && !wc->WantsTab()) return base(e);
      WORD vk = VirtualKey(k, ke->modifiers());
      QString txt = ke->text();
      // Alt combinations are menu keys, not characters (no OnKeyPress).
      bool hasChar = !txt.isEmpty() && k != Qt::Key_Delete &&
                     !((ke->modifiers() & Qt::AltModifier) && !(ke->modifiers() & Qt::ControlModifier));
      // Ctrl with Alt still counts as a character above, because AltGr is reported that way on
      // Windows.
      wchar_t ch = hasChar ? static_cast<wchar_t>(txt.at(0).unicode()) : 0;
      // Both Return keys give a carriage return whatever text Qt supplies, so handlers can test
      // for one value.
      if (k == Qt::Key_Return || k == Qt::Key_Enter) ch = L'\r', hasChar = true;
      const wchar_t orig = ch;
      QPointer<QWidget> guard(w);
      bool swallow = false;
      Safe([&] { swallow = KeyPress(wc, vk, ShiftOf(ke->modifiers()), ch, hasChar); });
      if (!guard || !TComponent::IsAlive(c)) return true;
      if (swallow) {
        e->accept();
        return true;
      }
      if (hasChar && ch != orig) {
        // If OnKeyPress replaced the character, the widget gets a made-up event in its place: a
        // comma changed to a point arrives as Key_Period with the text ".".
        QKeyEvent repl(QEvent::KeyPress, QtKeyForChar(ch), ke->modifiers(), QString(QChar(static_cast<char16_t>(ch))));
        return base(&repl);
      }
      return base(e);
    }
    case QEvent::KeyRelease: {
      auto* wc = dynamic_cast<TWinControl*>(c);
      if (!wc || !IsFocusTarget(c, w)) return base(e);
      auto* ke = static_cast<QKeyEvent*>(e);
      // For a held key Qt sends a release with each repeat. These are kept from the handlers, so
      // OnKeyUp fires once, when the key really goes up.
      if (ke->isAutoRepeat()) return base(e);
      QPointer<QWidget> guard(w);
      bool swallow = false;
      Safe([&] { swallow = KeyRelease(wc, VirtualKey(ke->key(), ke->modifiers()), ShiftOf(ke->modifiers())); });
      // The widget may be gone after the handler, and then the base handling must not be called on
      // it.
      if (!guard) return true;
      if (swallow) return true;
      return base(e);
    }
    case QEvent::Enter:
      if (c->OnMouseEnter) Safe([&] { c->OnMouseEnter(c); });
      return base(e);
    case QEvent::Leave:
      if (c->OnMouseLeave) Safe([&] { c->OnMouseLeave(c); });
      return base(e);
    case QEvent::ContextMenu: {
      if (TPopupMenu* pm = c->GetPopupMenu()) {
        auto* ce = static_cast<QContextMenuEvent*>(e);
        Safe([&] { pm->Popup(ce->globalPos().x(), ce->globalPos().y()); });
        return true;
      }
      return base(e);
    }
    default: return base(e);
  }
}

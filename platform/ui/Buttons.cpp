/*
 * Joins the VCL-style buttons to Qt widgets. A widget's click goes to its control, and the
 * control's state goes back to the widget: a speed button pushes its own through UpdateLook, while
 * the glyph is pulled in at paint time. The control's fields are the truth and the widget only
 * mirrors them. A group of speed buttons is the set of siblings under one parent with the same
 * non-zero GroupIndex; no separate group object exists.
 */
#include "platform/ui/Buttons.h"

#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include "platform/ui/Forms.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/qt/VclQt.h"

class GlyphBridge {
 public:
  // The first of NumGlyphs glyphs, with the lower-left pixel's colour made
  // transparent; a null image when the glyph is empty.
  static QImage GlyphImage(TBitmap* bmp, int numGlyphs) {
    if (!bmp || bmp->GetWidth() <= 0 || bmp->GetHeight() <= 0) return QImage();
    QImage src = BitmapImage(*bmp);
    // The glyphs stand side by side: a 32-pixel picture with two glyphs gives a 16-pixel icon. A
    // picture narrower than its glyph count would give 0, which the next line raises to 1.
    int w = numGlyphs > 1 ? src.width() / numGlyphs : src.width();
    QImage img = src.copy(0, 0, std::max(1, w), src.height()).convertToFormat(QImage::Format_ARGB32);
    // The colour is read from the whole picture's bottom-left pixel, and alpha is masked off here
    // and in the loop so that only red, green and blue are compared.
    QRgb key = src.pixel(0, src.height() - 1) & 0xFFFFFF;
    for (int y = 0; y < img.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < img.width(); ++x)
        if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
    }
    return img;
  }
  // QImage's cache key changes when the picture's pixels are changed, so comparing keys finds an
  // edited glyph without comparing pixels. An empty glyph has key 0, the value GlyphKey starts
  // with, so a button without a glyph never touches its icon.
  static qint64 Key(TBitmap* bmp) {
    if (!bmp || bmp->GetWidth() <= 0) return 0;
    return BitmapImage(*bmp).cacheKey();
  }
  static void Apply(QAbstractButton* b, TBitmap* glyph, int numGlyphs, qint64& lastKey) {
    qint64 k = Key(glyph);
    // This runs inside paintEvent, and setIcon asks for another repaint. Without the early return
    // an unchanged glyph would keep the button painting without end.
    if (k == lastKey) return;
    lastKey = k;
    QImage img = GlyphImage(glyph, numGlyphs);
    if (img.isNull()) {
      b->setIcon(QIcon());
      return;
    }
    b->setIcon(QIcon(QPixmap::fromImage(img)));
    b->setIconSize(img.size());
  }
  // The button's glyph as its widget shows it.
  static void Apply(QAbstractButton* b, const TButtonGlyph& g, qint64& lastKey) {
    Apply(b, g.glyph_.get(), g.numGlyphs_, lastKey);
  }
  static bool Flat(TSpeedButton* b) { return b->flat_; }
};

namespace {
// The key of the glyph picture a button shows; -1 makes the next paint
// take the glyph again.
struct GlyphKey {
  qint64 lastKey = 0;
};

class BitBtnWidget : public VclWidget<QPushButton>, public GlyphKey {
 public:
  explicit BitBtnWidget(TBitBtn* b) : VclWidget<QPushButton>(b) {
    setAutoDefault(false);
    QObject::connect(this, &QPushButton::clicked, [this] {
      if (ctrl) Safe([&] { ctrl->Click(); });
    });
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    // The glyph may have been drawn into or loaded since the last paint.
    if (auto* b = static_cast<TBitBtn*>(ctrl))
      GlyphBridge::Apply(this, *b, lastKey);
    QPushButton::paintEvent(e);
  }
};

class SpeedButtonWidget : public VclWidget<QToolButton>, public GlyphKey {
 public:
  explicit SpeedButtonWidget(TSpeedButton* b) : VclWidget<QToolButton>(b) {
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QObject::connect(this, &QToolButton::clicked, [this] {
      if (ctrl) Safe([&] { static_cast<TSpeedButton*>(ctrl)->UserClick(); });
    });
  }

 protected:
  // Qt would toggle a checkable button by itself on a click. That is switched off because
  // UserClick and SetDown decide the state by the group's rules.
  void nextCheckState() override {}
  void paintEvent(QPaintEvent* e) override {
    if (auto* b = static_cast<TSpeedButton*>(ctrl)) {
      GlyphBridge::Apply(this, *b, lastKey);
      // Chosen after the glyph is applied, since icon() tells only then whether there is a picture
      // to leave room for.
      setToolButtonStyle(icon().isNull() ? Qt::ToolButtonTextOnly
                         : text().isEmpty() ? Qt::ToolButtonIconOnly
                                            : Qt::ToolButtonTextBesideIcon);
    }
    QToolButton::paintEvent(e);
  }
};

struct KindInfo {
  const wchar_t* caption;
  TModalResult result;
  bool isDefault, isCancel;
};
KindInfo InfoOf(TBitBtnKind k) {
  switch (k) {
    case bkOK: return {L"OK", mrOk, true, false};
    case bkCancel: return {L"Cancel", mrCancel, false, true};
    case bkHelp: return {L"&Help", mrNone, false, false};
    case bkYes: return {L"&Yes", mrYes, true, false};
    case bkNo: return {L"&No", mrNo, false, true};
    case bkClose: return {L"&Close", mrNone, false, false};
    case bkAbort: return {L"Abort", mrAbort, false, true};
    case bkRetry: return {L"&Retry", mrRetry, false, false};
    case bkIgnore: return {L"&Ignore", mrIgnore, false, false};
    case bkAll: return {L"&All", mrAll, true, false};
    default: return {L"", mrNone, false, false};
  }
}
}  // namespace

// -------------------------------------------------------------- TButtonGlyph

TButtonGlyph::TButtonGlyph() : glyph_(std::make_unique<TBitmap>()) {}
TButtonGlyph::~TButtonGlyph() = default;

TBitmap* TButtonGlyph::GetGlyph() const {
  // The caller may draw into the bitmap after this returns. The update is only queued, so the
  // paint that follows sees the finished drawing and compares its key.
  if (QWidget* w = GlyphWidget()) w->update();
  return glyph_.get();
}

void TButtonGlyph::SetNumGlyphs(int v) {
  numGlyphs_ = std::clamp(v, 1, 4);
  if (QWidget* w = GlyphWidget()) {
    // The glyph is cut again at the next paint.
    if (auto* k = dynamic_cast<GlyphKey*>(w)) {
      // The picture's own key does not change with the number of glyphs, so the stored one is made
      // invalid to force a new cut.
      k->lastKey = -1;
      w->update();
    }
  }
}

void TButtonGlyph::SetLayout(TButtonLayout v) {
  layout_ = v;
  if (QWidget* w = GlyphWidget()) w->setLayoutDirection(v == blGlyphRight ? Qt::RightToLeft : Qt::LeftToRight);
}

// ------------------------------------------------------------------- TBitBtn

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner, true) {
  auto* w = new BitBtnWidget(this);
  w->setFocusPolicy(Qt::StrongFocus);
  AttachWidget(w);
}

TBitBtn::~TBitBtn() = default;

void TBitBtn::SetKind(TBitBtnKind v) {
  kind_ = v;
  // A custom button keeps the caption, result and flags it has, also those an earlier kind gave
  // it.
  if (v == bkCustom) return;
  KindInfo info = InfoOf(v);
  SetCaption(info.caption);
  SetModalResult(info.result);
  SetDefault(info.isDefault);
  SetCancel(info.isCancel);
}

void TBitBtn::Click() {
  // Closing takes the place of the normal click; a button with no parent form falls through to
  // TButton's handling.
  if (kind_ == bkClose) {
    if (TForm* f = GetParentForm(this)) {
      f->Close();
      return;
    }
  }
  TButton::Click();
}

// --------------------------------------------------------------- TSpeedButton

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  UiTest::EnsureApplication();
  width_ = 23;
  height_ = 22;
  clickFromWidget_ = true;
  auto* w = new SpeedButtonWidget(this);
  AttachWidget(w);
  UpdateLook();
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::UpdateLook() {
  auto* b = static_cast<QToolButton*>(widget_);
  b->setAutoRaise(flat_);
  b->setCheckable(groupIndex_ != 0);
  b->setChecked(down_);
  b->setDown(down_);
  b->setText(StripAccel(text_));
  b->update();
}

void TSpeedButton::TextChanged() { UpdateLook(); }

void TSpeedButton::SetGroupIndex(int v) {
  groupIndex_ = v;
  // Written directly, as SetDown would refuse to raise a down button while AllowAllUp is false.
  if (v == 0) down_ = false;
  UpdateLook();
}

void TSpeedButton::SetAllowAllUp(bool v) {
  allowAllUp_ = v;
  if (groupIndex_ != 0 && parent_)
    for (int i = 0; i < parent_->GetControlCount(); ++i)
      if (auto* s = dynamic_cast<TSpeedButton*>(parent_->GetControls(i)); s && s->groupIndex_ == groupIndex_)
        s->allowAllUp_ = v;
}

void TSpeedButton::SetDown(bool v) {
  if (groupIndex_ == 0) v = false;
  if (v == down_) return;
  // Reached with down_ true only when the call wants the button up, which a group without
  // AllowAllUp refuses. The button then goes up only when another of its group goes down.
  if (down_ && !allowAllUp_) return;
  down_ = v;
  if (v && parent_)
    for (int i = 0; i < parent_->GetControlCount(); ++i)
      if (auto* s = dynamic_cast<TSpeedButton*>(parent_->GetControls(i));
          s && s != this && s->groupIndex_ == groupIndex_ && s->down_) {
        // The field is set directly because SetDown(false) on the sibling would be refused by the
        // same rule that keeps one button down.
        s->down_ = false;
        s->UpdateLook();
      }
  UpdateLook();
}

void TSpeedButton::UserClick() {
  if (!enabled_) return;
  if (groupIndex_ != 0)
    SetDown(!down_);
  else
    UpdateLook();
  // The click may have led to the button's destruction, so no member is touched before this check.
  if (!TComponent::IsAlive(this)) return;
  // SetDown returns early when the state stays the same, for example on a click on the button
  // already down. The widget has lost its pressed look by then, and this puts it back.
  UpdateLook();
  Click();
}

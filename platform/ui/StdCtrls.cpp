/*
 * Implements the standard controls (labels, buttons, edits, memos, list and combo boxes, group
 * boxes, scroll bars) as objects that each drive one Qt widget. A constructor sets the default
 * size, creates the widget and passes it to AttachWidget; later setters store a value in the
 * control and push it into the widget. User actions travel the other way: a widget signal or
 * overridden event checks that ctrl is set and calls the control inside Safe. Changes made by code
 * are kept apart from the user's by QSignalBlocker, the suppressChange_ counter or the updating_
 * flag. List and combo boxes hold their strings in TControlItems, whose callbacks mirror each
 * change into the widget's rows.
 */
#include "platform/ui/StdCtrls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cwctype>

#include "platform/ui/Forms.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/qt/VclQt.h"

namespace {
// Gives the horizontal part alone, so callers add the vertical flag themselves. A value other than
// right or centre falls back to left.
Qt::Alignment HAlign(TAlignment a) {
  switch (a) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

// Folds case one character at a time with towlower, so the result follows the C locale in force.
// Sorted item lists compare through it.
std::wstring Lower(const std::wstring& s) {
  std::wstring r = s;
  for (auto& ch : r) ch = static_cast<wchar_t>(std::towlower(ch));
  return r;
}

QString Crlf(const UnicodeString& s) {
  // CR LF and lone CR become the document's line breaks.
  QString q = QStr(s);
  // The pair has to go first: were lone CRs replaced before it, "a\r\nb" would become "a\n\nb" and
  // gain an empty line.
  q.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  q.replace(QChar('\r'), QChar('\n'));
  return q;
}
}  // namespace

// -------------------------------------------------------------------- TLabel

class LabelWidget : public VclWidget<QWidget> {
 public:
  using VclWidget<QWidget>::VclWidget;
  KeptText caption;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!ctrl) return;
    auto* l = static_cast<TLabel*>(ctrl);
    QPainter p(this);
    // The background is filled only when the label is neither transparent nor using its parent's
    // colour; otherwise the widget stays translucent and what lies behind it shows through.
    if (!l->GetTransparent() && !l->GetParentColor()) p.fillRect(rect(), QColorOf(l->GetColor()));
    p.setFont(font());
    // AdjustSize picks the text by the same test. Both must agree, or the label is measured for a
    // different text than the one drawn.
    QString text = l->showAccelChar_ ? StripAccel(l->GetCaption()) : QStr(l->GetCaption());
    int flags = static_cast<int>(HAlign(l->alignment_));
    flags |= l->layout_ == tlCenter ? Qt::AlignVCenter : l->layout_ == tlBottom ? Qt::AlignBottom : Qt::AlignTop;
    if (l->wordWrap_) flags |= Qt::TextWordWrap;
    p.setPen(isEnabled() ? QColorOf(l->Font->GetColor()) : QColorOf(clGrayText));
    caption.Draw(p, rect(), flags, text);
  }
};

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  // Comes before the widget is created, because Qt needs a QApplication before any QWidget exists.
  UiTest::EnsureApplication();
  width_ = 31;
  height_ = 13;
  parentColor_ = true;
  autoSize_ = true;
  auto* w = new LabelWidget(this);
  w->setFocusPolicy(Qt::NoFocus);
  w->setAttribute(Qt::WA_TranslucentBackground);
  AttachWidget(w);
  // Has to follow AttachWidget: AdjustSize returns without measuring while widget_ is null.
  AdjustSize();
}

// Fits the label to its caption. With word wrap the width is given and just the height follows the
// text; without it both do. An empty caption is measured as one space, so the label keeps the
// height of a line, and its width drops to 0 when it does not wrap.
void TLabel::AdjustSize() {
  if (!autoSize_ || !widget_) return;
  QFontMetrics fm(QFontOf(*Font));
  QString text = showAccelChar_ ? StripAccel(GetCaption()) : QStr(GetCaption());
  int w = width_, h;
  if (wordWrap_) {
    QRect r = fm.boundingRect(QRect(0, 0, std::max(1, width_), 100000), Qt::TextWordWrap, text.isEmpty() ? " " : text);
    h = r.height();
  } else {
    QRect r = fm.boundingRect(QRect(0, 0, 100000, 100000), 0, text.isEmpty() ? " " : text);
    w = text.isEmpty() ? 0 : r.width();
    h = r.height();
  }
  int l = left_;
  // A right-aligned label grows and shrinks at its left side, so its right edge stays put. With
  // left 100, width 31 and a text 50 wide, the new left is 100 + 31 - 50 = 81, and the right edge
  // is still at 131.
  if (!wordWrap_ && alignment_ == taRightJustify) l = left_ + width_ - w;
  SetBounds(l, top_, w, h);
}

void TLabel::TextChanged() {
  if (widget_) widget_->update();
}

void TLabel::ApplyColor() {
  TGraphicControl::ApplyColor();
}

void TLabel::SetWordWrap(bool v) {
  wordWrap_ = v;
  AdjustSize();
  // Needed as well as AdjustSize, which changes nothing when autoSize_ is off although the lines
  // now break differently.
  Invalidate();
}

void TLabel::SetShowAccelChar(bool v) {
  showAccelChar_ = v;
  AdjustSize();
  Invalidate();
}

// --------------------------------------------------------------- TStaticText

class StaticTextWidget : public VclWidget<QWidget> {
 public:
  using VclWidget<QWidget>::VclWidget;
  KeptText caption;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!ctrl) return;
    auto* l = static_cast<TStaticText*>(ctrl);
    QPainter p(this);
    p.fillRect(rect(), QColorOf(VclBridge::EffectiveColor(l)));
    QRect r = rect();
    if (l->borderStyle_ == sbsSingle) {
      p.setPen(QColorOf(clWindowFrame));
      // With a one-pixel pen drawRect reaches one pixel past the rectangle's width and height, so
      // the rectangle is made smaller by one to keep the right and bottom lines inside the widget.
      p.drawRect(r.adjusted(0, 0, -1, -1));
      // Moves the text area inside the frame just drawn, one pixel on each side.
      r.adjust(1, 1, -1, -1);
    } else if (l->borderStyle_ == sbsSunken) {
      DrawFrame3D(p, r, QColorOf(clBtnShadow), QColorOf(clBtnHighlight), 1);
    }
    p.setFont(font());
    p.setPen(isEnabled() ? QColorOf(l->Font->GetColor()) : QColorOf(clGrayText));
    caption.Draw(p, r, static_cast<int>(HAlign(l->alignment_)) | Qt::AlignTop, StripAccel(l->GetCaption()));
  }
};

TStaticText::TStaticText(TComponent* AOwner) : TWinControl(AOwner) {
  UiTest::EnsureApplication();
  width_ = 65;
  height_ = 17;
  parentColor_ = true;
  autoSize_ = true;
  auto* w = new StaticTextWidget(this);
  w->setFocusPolicy(Qt::NoFocus);
  AttachWidget(w);
  AdjustSize();
}

// Measures the caption as unwrapped text and adds room for the border. A text 40 wide in a font 13
// high gives 40 by 13 without a border, and 42 by 15 with one, as the frame takes a pixel on each
// side. An empty caption leaves just the border's width.
void TStaticText::AdjustSize() {
  if (!autoSize_ || !widget_) return;
  QFontMetrics fm(QFontOf(*Font));
  QString text = StripAccel(GetCaption());
  int extra = borderStyle_ == sbsNone ? 0 : 2;
  int w = (text.isEmpty() ? 0 : fm.boundingRect(QRect(0, 0, 100000, 100000), 0, text).width()) + extra;
  int h = fm.height() + extra;
  SetBounds(left_, top_, w, h);
}

void TStaticText::TextChanged() {
  if (widget_) widget_->update();
}

void TStaticText::ApplyColor() {
  TWinControl::ApplyColor();
}

void TStaticText::SetBorderStyle(TStaticBorderStyle v) {
  borderStyle_ = v;
  AdjustSize();
  Invalidate();
}

// ------------------------------------------------------------------- buttons

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {
  UiTest::EnsureApplication();
  tabStop_ = true;
  // The button widgets below report clicks themselves, through the clicked signal or
  // nextCheckState.
  clickFromWidget_ = true;
}

namespace {
class ButtonWidget : public VclWidget<QPushButton> {
 public:
  explicit ButtonWidget(TControl* c) : VclWidget<QPushButton>(c) {
    // Inside a dialog Qt makes push buttons auto-default, so Enter could press whichever has the
    // focus as the default one. Switched off, the default button is the one SetDefault names.
    setAutoDefault(false);
    QObject::connect(this, &QPushButton::clicked, [this] {
      if (ctrl) Safe([&] { ctrl->Click(); });
    });
  }
};
}  // namespace

TButton::TButton(TComponent* AOwner) : TButton(AOwner, true) { CreateButtonWidget(); }

// Sets the default size and creates no widget. The unnamed bool merely selects this overload;
// whoever delegates here must attach a widget afterwards, as the constructor above does through
// CreateButtonWidget.
TButton::TButton(TComponent* AOwner, bool) : TButtonControl(AOwner) {
  width_ = 75;
  height_ = 25;
}

void TButton::CreateButtonWidget() {
  auto* w = new ButtonWidget(this);
  w->setFocusPolicy(Qt::StrongFocus);
  AttachWidget(w);
}

void TButton::SetDefault(bool v) {
  default_ = v;
  // The cast gives null when there is no widget yet or it is not a push button; then default_
  // alone records the value.
  if (auto* b = dynamic_cast<QPushButton*>(widget_)) b->setDefault(v);
}

void TButton::TextChanged() {
  if (auto* b = dynamic_cast<QPushButton*>(widget_)) b->setText(AccelText(text_));
}

void TButton::Click() {
  // The form gets the result before the inherited Click runs, so code that runs in that Click
  // finds it already set and can still replace it.
  if (TForm* f = GetParentForm(this)) f->SetModalResult(modalResult_);
  // Setting the result may lead to code that destroys this button, so no member is touched again
  // until it is known to be alive.
  if (!TComponent::IsAlive(this)) return;
  TButtonControl::Click();
}

// ------------------------------------------------------------------ TCheckBox

namespace {
class CheckBoxWidget : public VclWidget<QCheckBox> {
 public:
  using VclWidget<QCheckBox>::VclWidget;

 protected:
  // Qt calls this on a click to advance the check mark. The base version is left out on purpose:
  // Toggle chooses the next state and SetState writes it back to the widget, so state_ and the
  // check mark cannot take different steps.
  void nextCheckState() override {
    if (ctrl) Safe([&] { static_cast<TCheckBox*>(ctrl)->Toggle(); });
  }
};
class RadioWidget : public VclWidget<QRadioButton> {
 public:
  using VclWidget<QRadioButton>::VclWidget;

 protected:
  // Replaces Qt's own step in the same way. Clicking a button that is already checked ends in
  // SetChecked's early return, so no Click follows.
  void nextCheckState() override {
    if (ctrl) Safe([&] { static_cast<TRadioButton*>(ctrl)->SetChecked(true); });
  }
};
}  // namespace

TCheckBox::TCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
  width_ = 97;
  height_ = 17;
  auto* w = new CheckBoxWidget(this);
  w->setFocusPolicy(Qt::StrongFocus);
  AttachWidget(w);
}

// Setting the present state does nothing. Any real change ends in Click, whether it came from the
// user or from code, so an OnClick handler that sets the state again to another value re-enters
// this method.
void TCheckBox::SetState(TCheckBoxState v) {
  if (v == state_) return;
  state_ = v;
  if (auto* b = dynamic_cast<QCheckBox*>(widget_)) {
    QSignalBlocker block(b);
    if (v == cbGrayed) b->setTristate(true);
    b->setCheckState(v == cbChecked ? Qt::Checked : v == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
  }
  // Runs last, when state_ and the widget both hold the new state.
  Click();
}

// With allowGrayed_ the cycle is unchecked, grayed, checked, unchecked; without it, unchecked and
// checked alternate. A box that code has set to grayed goes to checked in either case.
void TCheckBox::Toggle() {
  switch (state_) {
    case cbUnchecked: SetState(allowGrayed_ ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
  }
}

void TCheckBox::SetAllowGrayed(bool v) {
  allowGrayed_ = v;
  // A box that is grayed now keeps its three states even when v is false, so the widget can go on
  // showing the state it has.
  if (auto* b = dynamic_cast<QCheckBox*>(widget_)) b->setTristate(v || state_ == cbGrayed);
}

void TCheckBox::SetAlignment(TAlignment v) {
  alignment_ = v;
  // The layout direction decides which side the box stands on: right to left puts the caption on
  // the left and the box on its right.
  if (widget_) widget_->setLayoutDirection(v == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

void TCheckBox::TextChanged() {
  if (auto* b = dynamic_cast<QCheckBox*>(widget_)) b->setText(AccelText(text_));
}

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
  width_ = 113;
  height_ = 17;
  auto* w = new RadioWidget(this);
  // Qt's own exclusion would uncheck sibling widgets without updating their checked_. SetChecked
  // does that work instead and keeps both in step.
  w->setAutoExclusive(false);
  w->setFocusPolicy(Qt::StrongFocus);
  AttachWidget(w);
}

// Checks or unchecks the button and keeps the parent's radio buttons exclusive. Unchecking stops
// at the early return: it raises no Click and checks no other button, so a group may have none
// checked.
void TRadioButton::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  if (auto* b = dynamic_cast<QRadioButton*>(widget_)) {
    QSignalBlocker block(b);
    b->setChecked(v);
  }
  if (!v) return;
  // Only one radio button per parent is checked.
  if (parent_)
    for (int i = 0; i < parent_->GetControlCount(); ++i)
      if (auto* r = dynamic_cast<TRadioButton*>(parent_->GetControls(i)); r && r != this && r->checked_) {
        // The sibling's field and widget are changed directly, without a Click of its own. If A
        // was checked and B gets checked, just B's Click runs, and by then A is already unchecked.
        r->checked_ = false;
        if (auto* b = dynamic_cast<QRadioButton*>(r->widget_)) {
          QSignalBlocker block(b);
          b->setChecked(false);
        }
      }
  Click();
}

void TRadioButton::TextChanged() {
  if (auto* b = dynamic_cast<QRadioButton*>(widget_)) b->setText(AccelText(text_));
}

// ---------------------------------------------------------------- TCustomEdit

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  UiTest::EnsureApplication();
  color_ = clWindow;
  tabStop_ = true;
}

void TCustomEdit::ApplyColor() {
  TWinControl::ApplyColor();
  // Edit widgets paint their text area with the palette's Base role, so the colour has to be set
  // there as well.
  SetPaletteColor(widget_, QPalette::Base, QColorOf(EffectiveColor()));
}

void TCustomEdit::SetBorderStyle(TBorderStyle v) { borderStyle_ = v; }

void TCustomEdit::FireChange() {
  // Stays silent once destruction has begun, as the handler would be given a control that is being
  // taken apart.
  if (Destroying()) return;
  if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------------- TEdit

class EditBridge {
 public:
  // Lets EditWidget's signal handler reach TEdit's suppressChange_ and FireChange. It is defined
  // after the widget, which needs no more than this declaration.
  static void Changed(TEdit* e);
};

namespace {
class EditWidget : public VclWidget<QLineEdit> {
 public:
  explicit EditWidget(TEdit* e) : VclWidget<QLineEdit>(e) {
    // Raised for every change of the text, including those by setText; Changed sorts out which of
    // them are reported.
    QObject::connect(this, &QLineEdit::textChanged, [this](const QString&) {
      if (!ctrl) return;
      auto* ed = static_cast<TEdit*>(ctrl);
      Safe([&] { EditBridge::Changed(ed); });
    });
    // Not raised when setText replaces the text, so assigning the text does not mark the edit as
    // modified by way of this signal.
    QObject::connect(this, &QLineEdit::textEdited, [this](const QString&) {
      if (ctrl) static_cast<TEdit*>(ctrl)->SetModified(true);
    });
  }
};
}  // namespace

// Reports one change of the widget's text, first bringing it to the required case. While
// suppressChange_ is above 0 it does nothing at all, and the caller that raised the counter fires
// OnChange itself.
void EditBridge::Changed(TEdit* e) {
  if (e->suppressChange_ > 0) return;
  if (e->GetCharCase() != ecNormal) {
    auto* le = static_cast<QLineEdit*>(e->Widget());
    QString t = le->text();
    QString c = e->GetCharCase() == ecUpperCase ? t.toUpper() : t.toLower();
    if (c != t) {
      // Typing c after "AB" in an upper-case edit gives "ABc"; setText("ABC") comes back here,
      // finds nothing left to convert and fires OnChange once. The return below keeps the outer
      // call from firing it again. The caret is saved because setText moves it to the end.
      int pos = le->cursorPosition();
      le->setText(c);  // changes again; that call fires OnChange
      le->setCursorPosition(pos);
      return;
    }
  }
  e->FireChange();
}

TEdit::TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
  width_ = 121;
  height_ = 21;
  auto* w = new EditWidget(this);
  w->setFocusPolicy(Qt::StrongFocus);
  // The same figure stands for "no limit" in SetMaxLength.
  w->setMaxLength(32767);
  // Files dropped on an edit go to the window's OnDropFiles, as in VCL.
  w->setAcceptDrops(false);
  AttachWidget(w);
}

UnicodeString TEdit::GetText() const { return WStr(static_cast<QLineEdit*>(widget_)->text()); }

// Assigning the text already shown fires nothing. Otherwise the signal is held back while the text
// is replaced, and OnChange fires once at the end, when the caret is already back at the start.
void TEdit::SetText(UnicodeString v) {
  auto* le = static_cast<QLineEdit*>(widget_);
  QString q = QStr(v);
  if (q == le->text()) return;
  ++suppressChange_;
  le->setText(q);
  --suppressChange_;
  le->setCursorPosition(0);
  FireChange();
}

void TEdit::SetReadOnly(bool v) {
  readOnly_ = v;
  static_cast<QLineEdit*>(widget_)->setReadOnly(v);
}

void TEdit::SetMaxLength(int v) {
  // Zero and negative values both mean no limit: they are stored as 0, and the widget gets 32767.
  maxLength_ = v < 0 ? 0 : v;
  static_cast<QLineEdit*>(widget_)->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
}

int TEdit::GetSelStart() const {
  auto* le = static_cast<QLineEdit*>(widget_);
  // With a selection this is its left end, wherever the caret is in it; without one it is the
  // caret.
  return le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
}

void TEdit::SetSelStart(int v) {
  auto* le = static_cast<QLineEdit*>(widget_);
  le->deselect();
  // Positions outside the text move to its nearest end: in a text of 5 characters, 9 becomes 5 and
  // -1 becomes 0.
  le->setCursorPosition(std::clamp(v, 0, static_cast<int>(le->text().size())));
}

int TEdit::GetSelLength() const { return static_cast<int>(static_cast<QLineEdit*>(widget_)->selectedText().size()); }

void TEdit::SetSelLength(int v) {
  auto* le = static_cast<QLineEdit*>(widget_);
  int start = GetSelStart();
  le->setSelection(start, std::max(0, v));
}

UnicodeString TEdit::GetSelText() const { return WStr(static_cast<QLineEdit*>(widget_)->selectedText()); }

// Replaces the selection, or inserts at the caret when nothing is selected. OnChange fires exactly
// once per call, even if the text ends up the same, since FireChange runs without comparing.
void TEdit::SetSelText(UnicodeString v) {
  auto* le = static_cast<QLineEdit*>(widget_);
  ++suppressChange_;
  le->insert(QStr(v));
  --suppressChange_;
  FireChange();
}

void TEdit::SetAlignment(TAlignment v) {
  alignment_ = v;
  static_cast<QLineEdit*>(widget_)->setAlignment(HAlign(v) | Qt::AlignVCenter);
}

void TEdit::SetBorderStyle(TBorderStyle v) {
  TCustomEdit::SetBorderStyle(v);
  static_cast<QLineEdit*>(widget_)->setFrame(v != bsNone);
}

void TEdit::SelectAll() { static_cast<QLineEdit*>(widget_)->selectAll(); }
void TEdit::CopyToClipboard() { static_cast<QLineEdit*>(widget_)->copy(); }
void TEdit::CutToClipboard() { static_cast<QLineEdit*>(widget_)->cut(); }
void TEdit::PasteFromClipboard() { static_cast<QLineEdit*>(widget_)->paste(); }

void TEdit::SetPasswordChar(wchar_t c) {
  passwordChar_ = c;
  // Any character but 0 turns masking on. The character itself is just stored: in Password mode Qt
  // draws the style's own mask character.
  static_cast<QLineEdit*>(widget_)->setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal);
}

bool TEdit::KeyDownHook(WORD&, TShiftState) { return false; }

// ------------------------------------------------------------------ TMaskEdit

namespace {
// Converts a VCL edit mask ("mask;keepLiterals;blank") to a Qt input mask.
QString QtMask(const UnicodeString& vcl) {
  // An empty mask gives an empty Qt mask, which switches masking off in QLineEdit.
  if (vcl.empty()) return QString();
  std::wstring mask = vcl, blank = L"_";
  size_t p1 = vcl.find(L';');
  // Cuts the mask at the first semicolon and takes the blank from behind the second; the field
  // between them is passed over. Without a third field, or with an empty one, the blank stays an
  // underscore. "!99/99;1;_" is cut to "!99/99" and comes out as "00/00;_".
  if (p1 != std::wstring::npos) {
    mask = vcl.substr(0, p1);
    size_t p2 = vcl.find(L';', p1 + 1);
    if (p2 != std::wstring::npos && p2 + 1 < vcl.size()) blank = vcl.substr(p2 + 1, 1);
  }
  static const QString special = "AaNnXx90Dd#HhBb><!;\\[]{}";
  QString out;
  for (size_t i = 0; i < mask.size(); ++i) {
    wchar_t ch = mask[i];
    switch (ch) {
      case L'L': out += 'A'; break;
      case L'l': out += 'a'; break;
      case L'A': out += 'N'; break;
      case L'a': out += 'n'; break;
      case L'C': out += 'X'; break;
      case L'c': out += 'x'; break;
      // The two digit codes trade places: in a VCL mask 0 is a required digit and 9 an optional
      // one, while Qt uses 9 for required and 0 for optional.
      case L'0': out += '9'; break;
      case L'9': out += '0'; break;
      case L'#': out += '#'; break;
      // Dropped, because in a Qt mask this character would end case conversion.
      case L'!': break;
      case L'>':
        if (i + 1 < mask.size() && mask[i + 1] == L'<') {
          out += '!';
          ++i;
        } else {
          out += '>';
        }
        break;
      case L'<': out += '<'; break;
      // The next character is copied as an escaped literal, and the extra step of i keeps it from
      // being read as a mask code. A backslash at the very end of the mask is dropped.
      case L'\\':
        if (i + 1 < mask.size()) {
          out += '\\';
          out += QChar(static_cast<char16_t>(mask[++i]));
        }
        break;
      default: {
        QChar q(static_cast<char16_t>(ch));
        // A character that is a plain literal in the VCL mask but a code in Qt's has to be
        // escaped: "99H" becomes "00\H", else Qt would ask for a hexadecimal digit there.
        if (special.contains(q)) out += '\\';
        out += q;
      }
    }
  }
  out += ';';
  out += QChar(static_cast<char16_t>(blank[0]));
  return out;
}
}  // namespace

TMaskEdit::TMaskEdit(TComponent* AOwner) : TEdit(AOwner) {}

void TMaskEdit::SetEditMask(UnicodeString v) {
  editMask_ = std::move(v);
  static_cast<QLineEdit*>(widget_)->setInputMask(QtMask(editMask_));
}

// displayText keeps the blanks of places not yet filled in, which text() strips when a mask is
// set.
UnicodeString TMaskEdit::GetEditText() const { return WStr(static_cast<QLineEdit*>(widget_)->displayText()); }

// ---------------------------------------------------------------- TCustomMemo

class MemoWidget : public VclScrollWidget<QTextEdit> {
 public:
  explicit MemoWidget(TCustomMemo* m) : VclScrollWidget<QTextEdit>(m) {
    setAcceptRichText(false);
    setTabChangesFocus(true);
    document()->setDocumentMargin(2);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Qt raises this signal for format changes as well as for text. While suppressChange_ is above
    // 0 the change is merely noted for EndChange and the memo is not marked modified; otherwise it
    // is marked first, so the OnChange handler sees the flag set.
    QObject::connect(this, &QTextEdit::textChanged, [this] {
      if (!ctrl) return;
      auto* memo = static_cast<TCustomMemo*>(ctrl);
      if (memo->suppressChange_ > 0) {
        memo->changePending_ = true;
        return;
      }
      memo->SetModified(true);
      Safe([&] { memo->FireChange(); });
    });
  }
  TCustomMemo* Memo() const { return static_cast<TCustomMemo*>(ctrl); }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    TCustomMemo* m = Memo();
    if (m) {
      int k = e->key();
      // Accepting the key without handling it inserts no line and also keeps Qt from passing it on
      // to the parent widget.
      if ((k == Qt::Key_Return || k == Qt::Key_Enter) && !m->wantReturns_) {
        e->accept();
        return;
      }
      // Keys without printable text, such as arrows or Backspace, pass the limit check, so a full
      // memo can still be edited.
      if (m->maxLength_ > 0 && !e->text().isEmpty() && e->text().at(0).isPrint()) {
        // characterCount includes the paragraph separator that ends each document, hence the minus
        // one. The selection is subtracted because typing replaces it: with a limit of 10, 10
        // characters and 3 selected, 7 remain and the key goes through. Line breaks count as one
        // character here.
        int len = document()->characterCount() - 1;
        int sel = textCursor().selectedText().size();
        if (len - sel >= m->maxLength_) {
          e->accept();
          return;
        }
      }
    }
    QTextEdit::keyPressEvent(e);
  }
  // Qt brings pasted text through here. Without a limit, or without text in the data, the base
  // class handles it; otherwise just the part that fits is inserted.
  void insertFromMimeData(const QMimeData* src) override {
    TCustomMemo* m = Memo();
    if (!m || m->maxLength_ <= 0 || !src->hasText()) {
      QTextEdit::insertFromMimeData(src);
      return;
    }
    int len = document()->characterCount() - 1;
    int sel = textCursor().selectedText().size();
    // With a limit of 10, 8 characters and 2 of them selected, the room is 10 - (8 - 2) = 4, so
    // pasting "abcdef" replaces the selection with "abcd". With no room left the method returns
    // and the selection stays.
    int room = m->maxLength_ - (len - sel);
    if (room <= 0) return;
    textCursor().insertText(src->text().left(room));
  }
};

// Lines and lines_ name the same object. As lines_ is initialised from Lines, Lines must stay
// declared before it in the class.
TCustomMemo::TCustomMemo(TComponent* AOwner)
    : TCustomEdit(AOwner), Lines(new TMemoStrings(this)), lines_(Lines) {
  width_ = 185;
  height_ = 89;
  auto* w = new MemoWidget(this);
  w->setFocusPolicy(Qt::StrongFocus);
  w->setAcceptDrops(false);
  // The viewport is a widget of its own that can take drops, so it is switched off along with the
  // memo.
  w->viewport()->setAcceptDrops(false);
  w->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  AttachWidget(w);
}

TCustomMemo::~TCustomMemo() = default;

namespace {
QTextEdit* TE(QWidget* w) { return static_cast<QTextEdit*>(w); }

// Positions count a line break as two characters (CR LF), as the edit
// control does; the document counts one.
int ToVclPos(QTextDocument* d, int pos) {
  // In "ab", line break, "cd", document position 3 is the start of "cd". It lies in block 1, so
  // the result is 4, as in "ab\r\ncd". A position in no block comes back unchanged.
  QTextBlock b = d->findBlock(pos);
  return pos + (b.isValid() ? b.blockNumber() : 0);
}
// The reverse of ToVclPos: walks the blocks, with acc as the position where the current one starts
// when breaks count as two. In "ab\r\ncd", 4 skips the first block (length 2, next start 4) and
// gives document position 3. A 3, between CR and LF, gives 2, the end of the first line. Positions
// past the end give the end of the document.
int ToDocPos(QTextDocument* d, int vpos) {
  int acc = 0;
  for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
    int len = b.length() - 1;  // without the separator
    if (vpos <= acc + len) return b.position() + (vpos - acc);
    acc += len + 2;
    if (vpos < acc) return b.position() + len;
  }
  return std::max(0, d->characterCount() - 1);
}
}  // namespace

void TCustomMemo::BeginChange() { ++suppressChange_; }

// Calls nest, and the change is reported by the call that brings the counter to 0. A call without
// a matching BeginChange leaves the counter at 0 instead of taking it below.
void TCustomMemo::EndChange() {
  if (suppressChange_ > 0) --suppressChange_;
  if (suppressChange_ == 0 && changePending_) {
    // Cleared before the handler runs, so text the handler changes under a new BeginChange is
    // noted and reported afresh.
    changePending_ = false;
    FireChange();
  }
}

UnicodeString TCustomMemo::GetText() const {
  QString t = TE(widget_)->toPlainText();
  // Gives line breaks the two characters that ToVclPos counts, so GetSelStart and GetSelLength
  // index into this text.
  t.replace(QLatin1String("\n"), QLatin1String("\r\n"));
  return WStr(t);
}

// Compares after the line breaks are converted, so a text that differs from the present one just
// in CR LF against LF fires nothing. Any other text gives one OnChange, from EndChange.
void TCustomMemo::SetText(UnicodeString v) {
  QString q = Crlf(v);
  if (q == TE(widget_)->toPlainText()) return;
  BeginChange();
  TE(widget_)->setPlainText(q);
  // Gives the newly made paragraphs the stored alignment again. SetAlignment restores
  // changePending_, so the change noted by setPlainText still reaches EndChange.
  SetAlignment(alignment_);
  EndChange();
}

// Inserts at a document position, where a line break counts as one, unlike the positions of
// SetSelStart. It works through a cursor of its own and so leaves the user's selection in place.
// It does not group changes itself: TMemoStrings::Insert wraps it in BeginChange and EndChange.
void TCustomMemo::InsertRaw(int docPos, const UnicodeString& s) {
  QTextCursor c(TE(widget_)->document());
  c.setPosition(docPos);
  c.insertText(Crlf(s));
}

void TCustomMemo::AppendRaw(const UnicodeString& s) {
  InsertRaw(std::max(0, TE(widget_)->document()->characterCount() - 1), s);
}

void TCustomMemo::SetReadOnly(bool v) {
  readOnly_ = v;
  TE(widget_)->setReadOnly(v);
}

// Just stored; MemoWidget reads it on each key press and paste. Text assigned by code is not cut
// to it.
void TCustomMemo::SetMaxLength(int v) { maxLength_ = v < 0 ? 0 : v; }

int TCustomMemo::GetSelStart() const {
  QTextCursor c = TE(widget_)->textCursor();
  return ToVclPos(TE(widget_)->document(), c.selectionStart());
}

void TCustomMemo::SetSelStart(int v) {
  QTextEdit* te = TE(widget_);
  QTextCursor c = te->textCursor();
  c.setPosition(ToDocPos(te->document(), std::max(0, v)));
  te->setTextCursor(c);
  te->ensureCursorVisible();  // the caret scrolls into view, as in the edit control
}

int TCustomMemo::GetSelLength() const {
  QTextEdit* te = TE(widget_);
  QTextCursor c = te->textCursor();
  // Converts both ends before subtracting, so each line break inside the selection counts as two.
  return ToVclPos(te->document(), c.selectionEnd()) - ToVclPos(te->document(), c.selectionStart());
}

// Selects v characters from the present start of the selection, counting a break as two. In
// "ab\r\ncd" with start 1, a length of 3 ends at 4, which is document position 3: the "b" and the
// line break. The first setPosition drops the old selection and sets the anchor, the second moves
// the caret alone.
void TCustomMemo::SetSelLength(int v) {
  QTextEdit* te = TE(widget_);
  QTextCursor c = te->textCursor();
  int start = c.selectionStart();
  int vstart = ToVclPos(te->document(), start);
  c.setPosition(start);
  c.setPosition(ToDocPos(te->document(), vstart + std::max(0, v)), QTextCursor::KeepAnchor);
  te->setTextCursor(c);
}

UnicodeString TCustomMemo::GetSelText() const {
  QString s = TE(widget_)->textCursor().selectedText();
  // selectedText marks paragraph breaks with U+2029 instead of a newline, so that is the character
  // to replace.
  s.replace(QChar(0x2029), QLatin1String("\r\n"));
  return WStr(s);
}

void TCustomMemo::SetSelText(UnicodeString v) {
  BeginChange();
  QTextCursor c = TE(widget_)->textCursor();
  c.insertText(Crlf(v));
  // textCursor() returns a copy, so the edited cursor is set back; the caret then stands behind
  // the inserted text with nothing selected.
  TE(widget_)->setTextCursor(c);
  EndChange();
}

void TCustomMemo::SetAlignment(TAlignment v) {
  alignment_ = v;
  // Re-aligning changes formats only: it is no change of the text.
  const bool pending = changePending_;
  // Raised and lowered by hand because EndChange would fire OnChange for the signal that the
  // format change raises. Putting changePending_ back also keeps a real change, noted earlier
  // within an open BeginChange, waiting for its own EndChange.
  ++suppressChange_;
  QTextDocument* d = TE(widget_)->document();
  QTextOption opt = d->defaultTextOption();
  opt.setAlignment(HAlign(v));
  d->setDefaultTextOption(opt);
  QTextCursor c(d);
  c.select(QTextCursor::Document);
  QTextBlockFormat bf;
  bf.setAlignment(HAlign(v));
  c.mergeBlockFormat(bf);
  --suppressChange_;
  changePending_ = pending;
}

void TCustomMemo::SetBorderStyle(TBorderStyle v) {
  TCustomEdit::SetBorderStyle(v);
  TE(widget_)->setFrameStyle(v == bsNone ? QFrame::NoFrame : (QFrame::StyledPanel | QFrame::Sunken));
}

void TCustomMemo::SelectAll() { TE(widget_)->selectAll(); }
void TCustomMemo::CopyToClipboard() { TE(widget_)->copy(); }
void TCustomMemo::CutToClipboard() { TE(widget_)->cut(); }
void TCustomMemo::PasteFromClipboard() { TE(widget_)->paste(); }

void TCustomMemo::SetScrollBars(TScrollStyle v) {
  scrollBars_ = v;
  QTextEdit* te = TE(widget_);
  te->setHorizontalScrollBarPolicy(v == ssHorizontal || v == ssBoth ? Qt::ScrollBarAlwaysOn
                                                                     : Qt::ScrollBarAlwaysOff);
  te->setVerticalScrollBarPolicy(v == ssVertical || v == ssBoth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TCustomMemo::SetWordWrap(bool v) {
  wordWrap_ = v;
  TE(widget_)->setLineWrapMode(v ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TCustomMemo::SetWantTabs(bool v) {
  wantTabs_ = v;
  // Tab either types a tab or moves the focus, hence the negation.
  TE(widget_)->setTabChangesFocus(!v);
}

void TCustomMemo::ScrollToCaret() { TE(widget_)->ensureCursorVisible(); }

TPoint TCustomMemo::GetCaretPos() const {
  QTextCursor c = TE(widget_)->textCursor();
  // Both values start at 0. The line is the paragraph's number, so lines that exist only through
  // word wrapping are not counted.
  return TPoint(c.positionInBlock(), c.blockNumber());
}

bool TCustomMemo::KeyDownHook(WORD&, TShiftState) { return false; }

// ---------------------------------------------------------------- TMemoStrings

int TMemoStrings::GetCount() const {
  QTextDocument* d = TE(memo_->Widget())->document();
  int n = d->blockCount();
  // An empty last block is what follows a final line break, not a line: "a\nb\n" has three blocks
  // and counts 2. An empty memo has one empty block and counts 0.
  if (n > 0 && d->lastBlock().length() <= 1) --n;
  return n;
}

UnicodeString TMemoStrings::Get(int i) const {
  CheckListIndex(i, GetCount());
  return WStr(TE(memo_->Widget())->document()->findBlockByNumber(i).text());
}

void TMemoStrings::Put(int i, const UnicodeString& s) {
  CheckListIndex(i, GetCount());
  QTextBlock b = TE(memo_->Widget())->document()->findBlockByNumber(i);
  memo_->BeginChange();
  QTextCursor c(b);
  // Selects the line's text without its line break, so replacing it leaves the lines around it
  // alone. A text with breaks of its own turns the line into several.
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  c.insertText(Crlf(s));
  memo_->EndChange();
}

void TMemoStrings::Insert(int i, const UnicodeString& s) {
  QTextDocument* d = TE(memo_->Widget())->document();
  int count = GetCount();
  // An index equal to the count is allowed and means appending, which is why the check is called
  // just for values outside that range.
  if (i < 0 || i > count) CheckListIndex(i, count);
  memo_->BeginChange();
  // Appending at index 2 takes either way: "a\nb\n" has a third, empty block, and the text goes in
  // before it with a break behind; "a\nb" has two blocks, so the break goes in front. Both keep
  // the lines already there whole.
  if (i < d->blockCount()) {
    // The line exists (possibly the empty last one): insert before it.
    memo_->InsertRaw(d->findBlockByNumber(i).position(), s + L"\n");
  } else {
    // After a last line without a line end.
    memo_->AppendRaw(L"\n" + s);
  }
  memo_->EndChange();
}

void TMemoStrings::Delete(int i) {
  CheckListIndex(i, GetCount());
  QTextDocument* d = TE(memo_->Widget())->document();
  QTextBlock b = d->findBlockByNumber(i);
  memo_->BeginChange();
  QTextCursor c(d);
  c.setPosition(b.position());
  QTextBlock next = b.next();
  if (next.isValid())
    c.setPosition(next.position(), QTextCursor::KeepAnchor);
  else
    c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
  c.removeSelectedText();
  memo_->EndChange();
}

void TMemoStrings::Clear() { memo_->SetText(UnicodeString()); }

UnicodeString TMemoStrings::GetText() const { return memo_->GetText(); }

void TMemoStrings::SetText(UnicodeString text) { memo_->SetText(text); }

void TMemoStrings::BeginUpdate() {
  TStrings::BeginUpdate();
  // Holds back OnChange too, so a batch of edits to Lines is reported once, when the outermost
  // EndChange is reached.
  memo_->BeginChange();
}

void TMemoStrings::EndUpdate() {
  TStrings::EndUpdate();
  memo_->EndChange();
}

// -------------------------------------------------------------- TControlItems

void TControlItems::Put(int i, const UnicodeString& s) {
  CheckListIndex(i, GetCount());
  items_[static_cast<size_t>(i)].s = s;
  // The box's callback reads the new text back out of items_, so the item must be stored before it
  // is called. Insert keeps the same order.
  if (Changed) Changed(i);
  Done();
}

void TControlItems::PutObject(int i, TObject* o) {
  CheckListIndex(i, GetCount());
  // The objects are not shown by the widget, so no callback is needed.
  items_[static_cast<size_t>(i)].o = o;
}

void TControlItems::Insert(int i, const UnicodeString& s) {
  if (i < 0 || i > GetCount()) CheckListIndex(i, GetCount());
  items_.insert(items_.begin() + i, Item{s, nullptr});
  if (Inserted) Inserted(i);
  Done();
}

// In a sorted list the place is found by a linear scan without regard to case, which relies on the
// items being in order already. An equal text goes behind those present: adding "b" to "A", "B",
// "c" returns 2. Unsorted, the item goes to the end.
int TControlItems::Add(const UnicodeString& s) {
  int i = GetCount();
  if (Sorted) {
    std::wstring ls = Lower(s);
    i = 0;
    while (i < GetCount() && Lower(items_[static_cast<size_t>(i)].s) <= ls) ++i;
  }
  Insert(i, s);
  return i;
}

void TControlItems::Delete(int i) {
  CheckListIndex(i, GetCount());
  items_.erase(items_.begin() + i);
  // The index is the one the item had before it was erased; the widget still has that row and
  // removes it.
  if (Deleted) Deleted(i);
  Done();
}

void TControlItems::Clear() {
  items_.clear();
  if (Cleared) Cleared();
  Done();
}

// Equal texts keep their order. The widget is not sorted but rebuilt: its rows are cleared and
// inserted again in ascending order, each index being the next free row. This loses the widget's
// selection, which TComboBox::SetSorted therefore restores.
void TControlItems::Sort() {
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return Lower(a.s) < Lower(b.s); });
  if (Cleared) Cleared();
  for (int i = 0; i < GetCount(); ++i)
    if (Inserted) Inserted(i);
  Done();
}

void TControlItems::EndUpdate() {
  TStrings::EndUpdate();
  Done();
}

// Updated waits until no update is open, and EndUpdate calls this again to deliver it once for the
// whole batch. The callbacks for single rows are not held back.
void TControlItems::Done() {
  if (UpdateCount() == 0 && Updated) Updated();
}

// --------------------------------------------------- owner-drawn list items

namespace {
// One item of an owner-drawn combo or list box (index -1: the combo's edit
// part with nothing chosen), drawn on the box's canvas by OnDrawItem or
// as plain text, then copied to the widget. Combo boxes start each item
// with a black pen.
template <class Box>
void DrawOwnerItem(Box* box, std::unique_ptr<CanvasSurface>& surface, bool blackPen, QPainter* p, const QRect& r,
                   int index, TOwnerDrawState st) {
  CanvasSurface& s = SurfaceOf(surface);
  // The surface reaches from the widget's origin to the item's lower right corner, so OnDrawItem
  // gets the rectangle in the widget's own coordinates. An item of 100 by 20 at (0, 40) has
  // right() 99 and bottom() 59, so 100 by 60 is asked for.
  s.Ensure(r.right() + 1, r.bottom() + 1, QColorOf(clWindow));
  TCanvas* cv = s.Canvas();
  // The canvas is reused for the next item, so clip, font and brush are set anew each time;
  // otherwise what one OnDrawItem call changed would show in the following item.
  cv->SetClipRect(TRect());
  cv->Font->Assign(*box->Font);
  cv->Brush->Color = VclBridge::EffectiveColor(box);
  if (blackPen) cv->Pen->Color = clBlack;
  // With index -1 there is no item to highlight, even when the focused edit part passes
  // odSelected.
  if (index >= 0 && st.Contains(odSelected)) {
    cv->Brush->Color = clHighlight;
    cv->Font->Color = clHighlightText;
  }
  // TRect's right and bottom lie just outside the area, while QRect's lie on its last pixel, hence
  // the added ones.
  TRect rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
  if (box->OnDrawItem) {
    Safe([&] { box->OnDrawItem(box, index, rect, st); });
  } else {
    cv->FillRect(rect);
    if (index >= 0 && index < box->Items->GetCount()) cv->TextOut(rect.Left + 2, rect.Top, box->Items->Get(index));
  }
  // Copies the item's own rectangle alone, so anything else left on the shared surface does not
  // reach the widget.
  p->drawImage(r, s.Image(), r);
}
}  // namespace

// ------------------------------------------------------------------ TComboBox

class ComboBridge {
 public:
  static void DrawItem(TComboBox* c, QPainter* p, const QRect& r, int index, TOwnerDrawState st) {
    DrawOwnerItem(c, c->surface_, true, p, r, index, st);
  }
  static bool OwnerDraw(const TComboBox* c) {
    return c->style_ == csOwnerDrawFixed || c->style_ == csOwnerDrawVariable;
  }
  static int ItemHeight(const TComboBox* c) { return c->itemHeight_; }
};

namespace {
class OwnerDrawDelegate : public QStyledItemDelegate {
 public:
  OwnerDrawDelegate(TComboBox* c, QObject* parent) : QStyledItemDelegate(parent), combo_(c) {}
  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
    if (!TComponent::IsAlive(combo_) || !ComboBridge::OwnerDraw(combo_)) {
      QStyledItemDelegate::paint(p, opt, idx);
      return;
    }
    TOwnerDrawState st;
    if (opt.state & QStyle::State_Selected) st << odSelected;
    if (opt.state & QStyle::State_HasFocus) st << odFocused;
    if (!(opt.state & QStyle::State_Enabled)) st << odDisabled;
    ComboBridge::DrawItem(combo_, p, opt.rect, idx.row(), st);
  }
  QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
    QSize s = QStyledItemDelegate::sizeHint(opt, idx);
    // Replaces the height alone; the width is still the one Qt works out.
    if (TComponent::IsAlive(combo_) && ComboBridge::OwnerDraw(combo_)) s.setHeight(ComboBridge::ItemHeight(combo_));
    return s;
  }

 private:
  // Not owned. The delegate belongs to the widget, and both methods ask IsAlive before they use
  // the pointer.
  TComboBox* combo_;
};

class ComboWidget : public VclWidget<QComboBox> {
 public:
  explicit ComboWidget(TComboBox* c) : VclWidget<QComboBox>(c) {
    setItemDelegate(new OwnerDrawDelegate(c, this));
    // Qt raises activated for the user's choices, not for changes by code, and does so even when
    // the same item is chosen again.
    QObject::connect(this, qOverload<int>(&QComboBox::activated), [this](int i) {
      if (ctrl) Safe([&] { static_cast<TComboBox*>(ctrl)->UserSelect(i); });
    });
  }
  // Has to run each time the combo becomes editable, since Qt then creates a new line edit without
  // these connections. textEdited reports typing and not setEditText, so OnChange fires for the
  // user's edits.
  void HookEdit() {
    if (QLineEdit* le = lineEdit()) le->setAcceptDrops(false);
    if (QLineEdit* le = lineEdit())
      QObject::connect(le, &QLineEdit::textEdited, [this](const QString&) {
        if (!ctrl) return;
        auto* c = static_cast<TComboBox*>(ctrl);
        Safe([&] {
          if (c->OnChange) c->OnChange(c);
        });
      });
  }
  void showPopup() override {
    if (ctrl) {
      auto* c = static_cast<TComboBox*>(ctrl);
      // Runs before the list opens, so the handler can still fill or change Items for it.
      if (c->OnDropDown) Safe([&] { c->OnDropDown(c); });
    }
    QComboBox::showPopup();
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    if (ctrl) {
      auto* c = static_cast<TComboBox*>(ctrl);
      if (c->OnCloseUp) Safe([&] { c->OnCloseUp(c); });
    }
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    auto* c = static_cast<TComboBox*>(ctrl);
    if (!c || !ComboBridge::OwnerDraw(c)) {
      QComboBox::paintEvent(e);
      return;
    }
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The style draws the frame and the arrow; text and icon are cleared because DrawItem paints
    // the edit part below.
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    QRect r = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    TOwnerDrawState st{odComboBoxEdit};
    if (hasFocus()) st << odSelected << odFocused;
    if (!isEnabled()) st << odDisabled;
    ComboBridge::DrawItem(c, &p, r, currentIndex(), st);
  }
};
}  // namespace

TComboBox::TComboBox(TComponent* AOwner)
    : TWinControl(AOwner), Items(new TControlItems()), items_(static_cast<TControlItems*>(Items)) {
  UiTest::EnsureApplication();
  width_ = 145;
  height_ = 21;
  color_ = clWindow;
  tabStop_ = true;
  clickFromWidget_ = true;
  auto* w = new ComboWidget(this);
  w->setFocusPolicy(Qt::StrongFocus);
  w->setMaxVisibleItems(dropDownCount_);
  w->setInsertPolicy(QComboBox::NoInsert);
  AttachWidget(w);
  UpdateEditable();
  auto* cb = static_cast<QComboBox*>(widget_);
  // Mirrors a new item into the widget with its signals blocked. The edit text is saved first
  // because inserting a row can change the current item and, with it, the text.
  items_->Inserted = [this, cb](int i) {
    QSignalBlocker b(cb);
    // Adding items selects nothing and leaves the edit text alone.
    int before = cb->currentIndex();
    QString edit = cb->isEditable() ? cb->currentText() : QString();
    cb->insertItem(i, QStr(items_->Get(i)));
    // Qt makes the first item put into an empty combo current by itself; this returns it to no
    // selection.
    if (before < 0) cb->setCurrentIndex(-1);
    if (cb->isEditable() && cb->currentText() != edit) cb->setEditText(edit);
  };
  items_->Deleted = [cb](int i) {
    QSignalBlocker b(cb);
    QString edit = cb->isEditable() ? cb->currentText() : QString();
    // Noted before the row goes, because Qt would then make a neighbour current. Deleting the
    // chosen item leaves nothing chosen, while the edit text stays as it was.
    bool wasCurrent = cb->currentIndex() == i;
    cb->removeItem(i);
    if (wasCurrent) cb->setCurrentIndex(-1);
    if (cb->isEditable()) cb->setEditText(edit);
  };
  items_->Changed = [cb, this](int i) {
    QSignalBlocker b(cb);
    cb->setItemText(i, QStr(items_->Get(i)));
  };
  items_->Cleared = [cb] {
    QSignalBlocker b(cb);
    cb->clear();
    if (cb->isEditable()) cb->setEditText(QString());
  };
}

TComboBox::~TComboBox() = default;

void TComboBox::UpdateEditable() {
  auto* cb = static_cast<ComboWidget*>(widget_);
  bool editable = style_ == csDropDown || style_ == csSimple;
  QSignalBlocker b(cb);
  if (cb->isEditable() != editable) {
    // Fetched before setEditable(false), after which lineEdit() returns null.
    QLineEdit* givenUp = editable ? nullptr : cb->lineEdit();
    cb->setEditable(editable);
    // The combo hides the edit part it gives up and deletes it when the
    // loop next comes round, which may be long after the combo was shown.
    // Deleted then, it would take the combo's focus with it (the combo is
    // its focus proxy) and redraw its area of the combo (a child's
    // deletion does so even when hidden): cut it loose from both.
    if (givenUp) {
      givenUp->setFocusProxy(nullptr);
      givenUp->setGeometry(QRect());
    }
    if (editable) {
      cb->setInsertPolicy(QComboBox::NoInsert);
      // Removes Qt's default completer, which would otherwise complete what the user types from
      // the items.
      cb->setCompleter(nullptr);
      cb->HookEdit();
      // The line edit is new, so a limit set earlier has to be applied to it again.
      if (maxLength_ > 0) cb->lineEdit()->setMaxLength(maxLength_);
    }
  }
}

int TComboBox::GetItemIndex() const { return static_cast<QComboBox*>(widget_)->currentIndex(); }

void TComboBox::SetItemIndex(int i) {
  auto* cb = static_cast<QComboBox*>(widget_);
  // Any index out of range means no selection, which also empties the edit part below. No event
  // fires, as signals are blocked.
  if (i < -1 || i >= Items->GetCount()) i = -1;
  QSignalBlocker b(cb);
  cb->setCurrentIndex(i);
  if (i < 0 && cb->isEditable()) cb->setEditText(QString());
}

UnicodeString TComboBox::GetText() const {
  auto* cb = static_cast<QComboBox*>(widget_);
  return WStr(cb->currentText());
}

// Sets the edit text or, for a fixed list, chooses the item with that text; an unknown text then
// leaves the choice as it is. MatchFixedString ignores case. No event fires.
void TComboBox::SetText(UnicodeString v) {
  auto* cb = static_cast<QComboBox*>(widget_);
  QSignalBlocker b(cb);
  if (cb->isEditable()) {
    cb->setEditText(QStr(v));
    int i = cb->findText(QStr(v), Qt::MatchFixedString);
    if (i != cb->currentIndex()) {
      // The selection follows the text when it names an item.
      cb->setCurrentIndex(i);
      // Changing the index overwrote the edit part with the item's own text, or emptied it for -1.
      // With an item "Red", setting "red" selects it and still shows "red".
      cb->setEditText(QStr(v));
    }
  } else {
    int i = cb->findText(QStr(v), Qt::MatchFixedString);
    if (i >= 0) cb->setCurrentIndex(i);
  }
}

void TComboBox::SetStyle(TComboBoxStyle v) {
  style_ = v;
  UpdateEditable();
  Invalidate();
}

void TComboBox::SetDropDownCount(int v) {
  dropDownCount_ = v;
  static_cast<QComboBox*>(widget_)->setMaxVisibleItems(std::max(1, v));
}

bool TComboBox::GetSorted() const { return items_->Sorted; }

// Sorting rebuilds the rows and loses the choice, so the chosen text is kept and looked up again
// at its new place. Turning sorting off leaves the order as it is.
void TComboBox::SetSorted(bool v) {
  if (v == items_->Sorted) return;
  items_->Sorted = v;
  if (v) {
    int idx = GetItemIndex();
    UnicodeString cur = idx >= 0 ? Items->Get(idx) : UnicodeString();
    items_->Sort();
    if (idx >= 0) SetItemIndex(Items->IndexOf(cur));
  }
}

void TComboBox::SetMaxLength(int v) {
  maxLength_ = v;
  if (QLineEdit* le = static_cast<QComboBox*>(widget_)->lineEdit()) le->setMaxLength(v > 0 ? v : 32767);
}

bool TComboBox::GetDroppedDown() const {
  auto* cb = static_cast<QComboBox*>(widget_);
  return cb->view() && cb->view()->isVisible();
}

void TComboBox::SetDroppedDown(bool v) {
  auto* cb = static_cast<QComboBox*>(widget_);
  if (v)
    cb->showPopup();
  else
    cb->hidePopup();
}

TCanvas* TComboBox::GetCanvas() const {
  // An owner-drawn item may be taller than the closed box, so the larger height is used. This is
  // the surface OnDrawItem draws on as well.
  SurfaceOf(surface_).Ensure(width_, std::max(height_, itemHeight_), QColorOf(clWindow));
  return surface_->Canvas();
}

void TComboBox::Clear() {
  Items->Clear();
  SetItemIndex(-1);
}

void TComboBox::SelectAll() {
  if (QLineEdit* le = static_cast<QComboBox*>(widget_)->lineEdit()) le->selectAll();
}

// Carries out a choice as the user makes it: the index is set without signals, then Click runs,
// then OnSelect or, when that has no handler, OnChange. An index out of range is ignored.
void TComboBox::UserSelect(int i) {
  auto* cb = static_cast<QComboBox*>(widget_);
  if (i < 0 || i >= Items->GetCount()) return;
  {
    QSignalBlocker b(cb);
    if (cb->currentIndex() != i) cb->setCurrentIndex(i);
  }
  Click();
  // The Click handler may have destroyed the box, so the event members are read after this check.
  if (!TComponent::IsAlive(this)) return;
  if (OnSelect)
    OnSelect(this);
  else if (OnChange)
    OnChange(this);
}

void TComboBox::ApplyColor() {
  TWinControl::ApplyColor();
  SetPaletteColor(widget_, QPalette::Base, QColorOf(EffectiveColor()));
}

void TComboBox::ApplyFont() { TWinControl::ApplyFont(); }

void TComboBox::ItemsChanged() {}

// ------------------------------------------------------------------- TListBox

class ListBridge {
 public:
  static void DrawItem(TListBox* l, QPainter* p, const QRect& r, int index, TOwnerDrawState st) {
    DrawOwnerItem(l, l->surface_, false, p, r, index, st);
  }
  static bool OwnerDraw(const TListBox* l) { return l->style_ == lbOwnerDrawFixed || l->style_ == lbOwnerDrawVariable; }
  static int ItemHeight(const TListBox* l) { return l->itemHeight_; }
  static bool Updating(const TListBox* l) { return l->updating_; }
};

namespace {
class ListDelegate : public QStyledItemDelegate {
 public:
  ListDelegate(TListBox* l, QObject* parent) : QStyledItemDelegate(parent), list_(l) {}
  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
    if (!TComponent::IsAlive(list_) || !ListBridge::OwnerDraw(list_)) {
      QStyledItemDelegate::paint(p, opt, idx);
      return;
    }
    TOwnerDrawState st;
    if (opt.state & QStyle::State_Selected) st << odSelected;
    if (opt.state & QStyle::State_HasFocus) st << odFocused;
    ListBridge::DrawItem(list_, p, opt.rect, idx.row(), st);
  }
  QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
    QSize s = QStyledItemDelegate::sizeHint(opt, idx);
    if (TComponent::IsAlive(list_) && ListBridge::OwnerDraw(list_)) s.setHeight(ListBridge::ItemHeight(list_));
    return s;
  }

 private:
  // Not owned; the same IsAlive rule applies as in the combo's delegate.
  TListBox* list_;
};

class ListWidget : public VclScrollWidget<QListWidget> {
 public:
  explicit ListWidget(TListBox* l) : VclScrollWidget<QListWidget>(l) {
    setItemDelegate(new ListDelegate(l, this));
    QObject::connect(this, &QListWidget::currentRowChanged, [this](int) {
      // Keyboard moves click; mouse clicks come from the viewport.
      if (!ctrl || ListBridge::Updating(static_cast<TListBox*>(ctrl))) return;
      // A held button means the row changed through the mouse, and calling Click here too would
      // report that click twice.
      if (QApplication::mouseButtons() != Qt::NoButton) return;
      Safe([&] { ctrl->Click(); });
    });
  }
};
}  // namespace

TListBox::TListBox(TComponent* AOwner)
    : TWinControl(AOwner), Items(new TControlItems()), items_(static_cast<TControlItems*>(Items)) {
  UiTest::EnsureApplication();
  width_ = 121;
  height_ = 97;
  color_ = clWindow;
  tabStop_ = true;
  auto* w = new ListWidget(this);
  w->setFocusPolicy(Qt::StrongFocus);
  // Lets Qt measure one row and use its size for all of them.
  w->setUniformItemSizes(true);
  AttachWidget(w);
  auto* lw = static_cast<QListWidget*>(widget_);
  items_->Inserted = [this, lw](int i) {
    // Adding or removing rows can move the current row. The flag keeps the currentRowChanged
    // handler from taking that for a keyboard move and calling Click.
    updating_ = true;
    lw->insertItem(i, QStr(items_->Get(i)));
    updating_ = false;
  };
  items_->Deleted = [this, lw](int i) {
    updating_ = true;
    // takeItem hands the row over to the caller, who has to delete it.
    delete lw->takeItem(i);
    updating_ = false;
  };
  items_->Changed = [this, lw](int i) { lw->item(i)->setText(QStr(items_->Get(i))); };
  items_->Cleared = [this, lw] {
    updating_ = true;
    lw->clear();
    updating_ = false;
  };
}

TListBox::~TListBox() = default;

int TListBox::GetItemIndex() const { return static_cast<QListWidget*>(widget_)->currentRow(); }

void TListBox::SetItemIndex(int i) {
  auto* lw = static_cast<QListWidget*>(widget_);
  if (i < -1 || i >= Items->GetCount()) i = -1;
  updating_ = true;
  if (i < 0) {
    lw->clearSelection();
    lw->setCurrentRow(-1);
  } else {
    // With multiple selection just the current row moves and the selected rows stay; otherwise the
    // row becomes the single selected one.
    lw->setCurrentRow(i, multiSelect_ ? QItemSelectionModel::Current : QItemSelectionModel::ClearAndSelect);
  }
  updating_ = false;
}

void TListBox::SetMultiSelect(bool v) {
  multiSelect_ = v;
  // ExtendedSelect matters when v is true: with it Shift and Ctrl extend the selection, without it
  // each click toggles one row.
  static_cast<QListWidget*>(widget_)->setSelectionMode(v ? (ExtendedSelect ? QAbstractItemView::ExtendedSelection
                                                                          : QAbstractItemView::MultiSelection)
                                                          : QAbstractItemView::SingleSelection);
}

bool TListBox::GetSelected(int i) const {
  CheckListIndex(i, Items->GetCount());
  return static_cast<QListWidget*>(widget_)->item(i)->isSelected();
}

void TListBox::SetSelected(int i, bool v) {
  CheckListIndex(i, Items->GetCount());
  updating_ = true;
  auto* lw = static_cast<QListWidget*>(widget_);
  // In a single-selection box the current row moves along, so GetItemIndex agrees with the
  // selected row.
  if (!multiSelect_ && v) lw->setCurrentRow(i);
  lw->item(i)->setSelected(v);
  updating_ = false;
}

int TListBox::GetSelCount() const {
  return static_cast<int>(static_cast<QListWidget*>(widget_)->selectedItems().size());
}

bool TListBox::GetSorted() const { return items_->Sorted; }

void TListBox::SetSorted(bool v) {
  if (v == items_->Sorted) return;
  items_->Sorted = v;
  if (v) items_->Sort();
}

void TListBox::SetStyle(TListBoxStyle v) {
  style_ = v;
  // Row heights come from the delegate's sizeHint, which depends on the style and the item height,
  // so the rows have to be laid out anew.
  static_cast<QListWidget*>(widget_)->doItemsLayout();
  Invalidate();
}

void TListBox::SetItemHeight(int v) {
  itemHeight_ = v;
  static_cast<QListWidget*>(widget_)->doItemsLayout();
}

int TListBox::GetTopIndex() const {
  auto* lw = static_cast<QListWidget*>(widget_);
  // Finds the first visible row by looking just inside the top left corner of the view. An empty
  // list gives 0.
  QListWidgetItem* it = lw->itemAt(2, 2);
  return it ? lw->row(it) : 0;
}

void TListBox::SetTopIndex(int v) {
  auto* lw = static_cast<QListWidget*>(widget_);
  if (QListWidgetItem* it = lw->item(v)) lw->scrollToItem(it, QAbstractItemView::PositionAtTop);
}

TCanvas* TListBox::GetCanvas() const {
  SurfaceOf(surface_).Ensure(width_, height_, QColorOf(clWindow));
  return surface_->Canvas();
}

int TListBox::ItemAtPos(const TPoint& p, bool existing) const {
  auto* lw = static_cast<QListWidget*>(widget_);
  QListWidgetItem* it = lw->itemAt(p.x, p.y);
  if (it) return lw->row(it);
  // Below the last row the answer is either -1 or the count, which is the index at which a new
  // item would be appended.
  return existing ? -1 : Items->GetCount();
}

TRect TListBox::ItemRect(int i) const {
  auto* lw = static_cast<QListWidget*>(widget_);
  QListWidgetItem* it = lw->item(i);
  // An index without a row gives an empty rectangle.
  if (!it) return TRect();
  QRect r = lw->visualItemRect(it);
  return TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
}

void TListBox::UserSelect(int i) {
  if (i < 0 || i >= Items->GetCount()) return;
  // SetItemIndex works with updating_ set and so raises no Click; the one below is the only one
  // the caller gets.
  SetItemIndex(i);
  Click();
}

void TListBox::ApplyColor() {
  TWinControl::ApplyColor();
  SetPaletteColor(widget_, QPalette::Base, QColorOf(EffectiveColor()));
}

void TListBox::ItemsChanged() {}

// ------------------------------------------------------------------ TGroupBox

namespace {
void PaintGroupFrame(QPainter& p, GroupFrameWidget* w, TControl* c) {
  p.fillRect(w->rect(), QColorOf(VclBridge::EffectiveColor(c)));
  QFontMetrics fm(w->font());
  QString cap = StripAccel(c->GetCaption());
  int th = fm.height();
  // The frame's top line runs through the middle of the caption: with a font height of 16 in a box
  // 105 high it starts at y 8 and is 97 high.
  QRect frame(0, th / 2, w->width(), w->height() - th / 2);
  // Etched frame: shadow line, then highlight line one pixel in.
  p.setPen(QColorOf(clBtnShadow));
  // The two rectangles are of equal size and one pixel apart: in a box 185 wide the shadow covers
  // x 0 to 183 and the highlight 1 to 184, so together they just fill the width.
  p.drawRect(frame.adjusted(0, 0, -2, -2));
  p.setPen(QColorOf(clBtnHighlight));
  p.drawRect(frame.adjusted(1, 1, -1, -1));
  if (!cap.isEmpty()) {
    // Measured once per caption and font, as it is drawn.
    if (w->measuredWidth < 0 || cap != w->measuredCaption || w->font() != w->measuredFont) {
      // Caption and font are stored together with the width, since the test above compares both to
      // tell whether the width still holds. A negative width means nothing has been measured yet.
      w->measuredCaption = cap;
      w->measuredFont = w->font();
      w->measuredWidth = fm.horizontalAdvance(cap);
    }
    const int tw = w->measuredWidth;
    // Background is painted over the frame behind the caption, with a pixel to spare on each side:
    // a caption 40 wide clears x 8 to 49 and its text starts at 9.
    QRect tr(8, 0, tw + 2, th);
    p.fillRect(tr, QColorOf(VclBridge::EffectiveColor(c)));
    p.setPen(w->isEnabled() ? QColorOf(c->Font->GetColor()) : QColorOf(clGrayText));
    p.setFont(w->font());
    w->caption.Draw(p, tr.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, cap);
  }
}
}  // namespace

void GroupFrameWidget::paintEvent(QPaintEvent*) {
  if (!ctrl) return;
  PaintsOpaque(this, QColorOf(VclBridge::EffectiveColor(ctrl)));
  QPainter p(this);
  PaintGroupFrame(p, this, ctrl);
}

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner) {
  UiTest::EnsureApplication();
  width_ = 185;
  height_ = 105;
  auto* w = new GroupFrameWidget(this);
  w->setFocusPolicy(Qt::NoFocus);
  client_ = w;
  AttachWidget(w);
}

// Keeps aligned children off the caption and the frame. With a font height of 16, an inherited
// rectangle of (0, 0, 185, 105) becomes (2, 18, 183, 103).
TRect TGroupBox::AlignRect() const {
  TRect r = TWinControl::AlignRect();
  QFontMetrics fm(QFontOf(*Font));
  r.Top += fm.height() + 2;
  r.Left += 2;
  r.Right -= 2;
  r.Bottom -= 2;
  return r;
}

void TGroupBox::TextChanged() { Invalidate(); }

void TGroupBox::ApplyColor() {
  TWinControl::ApplyColor();
  PaintsOpaque(widget_, QColorOf(EffectiveColor()));
  Invalidate();
}

// ----------------------------------------------------------------- TScrollBar

namespace {
class ScrollBarWidget : public VclWidget<QScrollBar> {
 public:
  explicit ScrollBarWidget(TScrollBar* s) : VclWidget<QScrollBar>(s, Qt::Horizontal) {
    QObject::connect(this, &QAbstractSlider::actionTriggered, [this](int action) {
      if (!ctrl) return;
      TScrollCode code = scPosition;
      switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = scLineDown; break;
        case QAbstractSlider::SliderSingleStepSub: code = scLineUp; break;
        case QAbstractSlider::SliderPageStepAdd: code = scPageDown; break;
        case QAbstractSlider::SliderPageStepSub: code = scPageUp; break;
        case QAbstractSlider::SliderToMinimum: code = scTop; break;
        case QAbstractSlider::SliderToMaximum: code = scBottom; break;
        // A move while the handle is held is tracking; other moves, such as those by the wheel,
        // count as a position reached.
        case QAbstractSlider::SliderMove: code = isSliderDown() ? scTrack : scPosition; break;
        default: return;
      }
      // Qt raises actionTriggered before value() changes, so the new position has to be read from
      // sliderPosition().
      int pos = sliderPosition();
      Safe([&] { static_cast<TScrollBar*>(ctrl)->UserScroll(code, pos); });
    });
  }
};
}  // namespace

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
  UiTest::EnsureApplication();
  width_ = 121;
  height_ = 17;
  tabStop_ = true;
  auto* w = new ScrollBarWidget(this);
  w->setFocusPolicy(Qt::StrongFocus);
  AttachWidget(w);
  SyncWidget();
}

// Pushes all the control's numbers into the widget with its signals blocked, so that setting them
// does not look like scrolling. The setters that change them call it afterwards.
void TScrollBar::SyncWidget() {
  auto* sb = static_cast<QScrollBar*>(widget_);
  syncing_ = true;
  QSignalBlocker b(sb);
  sb->setOrientation(kind_ == sbHorizontal ? Qt::Horizontal : Qt::Vertical);
  // max_ includes the page, so the handle's furthest position lies a page less one before it: 0 to
  // 100 with a page of 10 ends at 91, and without a page at 100. A page larger than the range
  // leaves min_ as the end.
  sb->setRange(min_, std::max(min_, max_ - std::max(pageSize_ - 1, 0)));
  sb->setSingleStep(smallChange_);
  // Without a page size, clicks beside the handle move by largeChange_, at least 1.
  sb->setPageStep(pageSize_ > 0 ? pageSize_ : std::max(1, largeChange_));
  sb->setValue(position_);
  sb->setSliderPosition(position_);
  syncing_ = false;
}

void TScrollBar::SetKind(TScrollBarKind v) {
  if (v == kind_) return;
  kind_ = v;
  // Width and height trade places, so a bar of 121 by 17 becomes one of 17 by 121 with its top
  // left corner where it was.
  SetBounds(left_, top_, height_, width_);
  SyncWidget();
}

void TScrollBar::SetParams(int pos, int mn, int mx) {
  // Must come before the clamp, as std::clamp requires a lower bound no greater than the upper
  // one. A maximum below the minimum is raised to it.
  if (mx < mn) mx = mn;
  pos = std::clamp(pos, mn, mx);
  // Compared after clamping: asking for 150 in a range of 0 to 100 while already at 100 is no
  // change and fires nothing. OnChange comes last, when fields and widget agree.
  bool changed = pos != position_;
  min_ = mn;
  max_ = mx;
  position_ = pos;
  SyncWidget();
  if (changed && OnChange && !Destroying()) OnChange(this);
}

void TScrollBar::SetPageSize(int v) {
  pageSize_ = std::max(0, v);
  SyncWidget();
}

// Handles one scroll action by the user. OnScroll gets p and may alter it, and the value left in p
// is the position then set.
void TScrollBar::UserScroll(TScrollCode code, int pos) {
  int p = pos;
  if (OnScroll) OnScroll(this, code, p);
  // The handler may have destroyed the bar, in which case there is no position left to set.
  if (!TComponent::IsAlive(this)) return;
  SetPosition(p);
}

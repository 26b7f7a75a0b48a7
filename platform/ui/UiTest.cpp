#include "platform/ui/UiTest.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cwctype>

#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/qt/VclQt.h"

namespace UiTest {

int DefaultAnswer(int flags) {
  int def = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
  auto pick = [def](std::initializer_list<int> ids) {
    int i = 0;
    for (int id : ids)
      if (i++ == def) return id;
    return *ids.begin();
  };
  switch (flags & 0xF) {
    case MB_OKCANCEL: return pick({IDOK, IDCANCEL});
    case MB_ABORTRETRYIGNORE: return pick({IDABORT, IDRETRY, IDIGNORE});
    case MB_YESNOCANCEL: return pick({IDYES, IDNO, IDCANCEL});
    case MB_YESNO: return pick({IDYES, IDNO});
    case MB_RETRYCANCEL: return pick({IDRETRY, IDCANCEL});
    default: return IDOK;
  }
}

MessageBoxRecorder::MessageBoxRecorder() {
  previous_ = SetMessageBoxHook([this](const MessageBoxCall& c) {
    Calls.push_back(c);
    if (!Answers.empty()) {
      int a = Answers.front();
      Answers.pop_front();
      return a;
    }
    return DefaultAnswer(c.Flags);
  });
}

MessageBoxRecorder::~MessageBoxRecorder() { SetMessageBoxHook(std::move(previous_)); }

const MessageBoxCall& MessageBoxRecorder::Last() const {
  static const MessageBoxCall none;
  return Calls.empty() ? none : Calls.back();
}

std::vector<UnicodeString> MessageBoxRecorder::Texts() const {
  std::vector<UnicodeString> r;
  for (auto& c : Calls) r.push_back(c.Text);
  return r;
}

ModalAnswerer::ModalAnswerer(ModalHook hook) {
  previous_ = SetModalHook([this, hook = std::move(hook)](TForm& f) {
    ++Calls;
    Captions.push_back(f.GetCaption());
    if (hook) hook(f);
  });
}

ModalAnswerer::~ModalAnswerer() { SetModalHook(std::move(previous_)); }

ShellOpenRecorder::ShellOpenRecorder() {
  previous_ = SetShellOpenHook([this](const UnicodeString& s) {
    Opened.push_back(s);
    return true;
  });
}

ShellOpenRecorder::~ShellOpenRecorder() { SetShellOpenHook(std::move(previous_)); }

void ProcessMessagesFor(int ms) {
  EnsureApplication();
  QEventLoop loop;
  QTimer::singleShot(std::max(0, ms), &loop, &QEventLoop::quit);
  loop.exec();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void ProcessMessages() {
  EnsureApplication();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool GrabToPng(TControl* c, const UnicodeString& path) {
  if (!c || !c->Widget()) return false;
  QWidget* w = c->Widget();
  w->ensurePolished();
  QPixmap pm = w->grab();
  return pm.save(QStr(path), "PNG");
}

namespace {
// A user can reach the control: it and its parents are enabled and
// visible (the form itself may be hidden: tests need not show it).
bool Usable(TControl* c) {
  for (TControl* p = c; p; p = p->GetParent()) {
    if (!p->GetEnabled()) return false;
    if (!p->GetVisible() && p->GetParent()) return false;
  }
  return true;
}

// The control after (or before) c in tab order within its form.
TWinControl* NextInTabOrder(TWinControl* c, bool forward) {
  TWinControl* root = VclBridge::RootOf(c);
  if (!root) return nullptr;
  std::vector<TWinControl*> order;
  std::function<void(TWinControl*)> walk = [&](TWinControl* w) {
    std::vector<TWinControl*> kids;
    for (int i = 0; i < w->GetControlCount(); ++i)
      if (auto* k = dynamic_cast<TWinControl*>(w->GetControls(i))) kids.push_back(k);
    std::stable_sort(kids.begin(), kids.end(),
                     [](TWinControl* a, TWinControl* b) { return a->GetTabOrder() < b->GetTabOrder(); });
    for (TWinControl* k : kids) {
      if (!k->GetVisible() || !k->GetEnabled()) continue;
      if (k->GetTabStop()) order.push_back(k);
      walk(k);
    }
  };
  walk(root);
  if (order.empty()) return nullptr;
  auto it = std::find(order.begin(), order.end(), c);
  if (it == order.end()) return order.front();
  long i = it - order.begin();
  long n = static_cast<long>(order.size());
  return order[static_cast<size_t>(((i + (forward ? 1 : -1)) % n + n) % n)];
}

wchar_t CharOf(WORD vk, TShiftState shift) {
  if (vk >= 'A' && vk <= 'Z') return shift.Contains(ssShift) ? vk : static_cast<wchar_t>(vk + 32);
  if (vk >= '0' && vk <= '9' && !shift.Contains(ssShift)) return vk;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<wchar_t>(L'0' + (vk - VK_NUMPAD0));
  switch (vk) {
    case VK_RETURN: return L'\r';
    case VK_BACK: return L'\b';
    case VK_ESCAPE: return 27;
    case VK_SPACE: return L' ';
    case VK_TAB: return L'\t';
    case VK_OEM_PERIOD:
    case VK_DECIMAL: return L'.';
    case VK_OEM_COMMA: return L',';
    case VK_OEM_MINUS:
    case VK_SUBTRACT: return L'-';
    case VK_OEM_PLUS: return shift.Contains(ssShift) ? L'+' : L'=';
    case VK_ADD: return L'+';
    default: return 0;
  }
}

WORD VkOf(wchar_t ch) {
  if (ch >= L'a' && ch <= L'z') return static_cast<WORD>(ch - 32);
  if (ch >= L'A' && ch <= L'Z') return static_cast<WORD>(ch);
  if (ch >= L'0' && ch <= L'9') return static_cast<WORD>(ch);
  switch (ch) {
    case L'\r': return VK_RETURN;
    case L'\b': return VK_BACK;
    case 27: return VK_ESCAPE;
    case L' ': return VK_SPACE;
    case L'\t': return VK_TAB;
    case L'.': return VK_OEM_PERIOD;
    case L',': return VK_OEM_COMMA;
    case L'-': return VK_OEM_MINUS;
    case L'+':
    case L'=': return VK_OEM_PLUS;
    default: return 0;
  }
}

int QtKeyOfVk(WORD vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return vk;
  if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + (vk - VK_F1);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return Qt::Key_0 + (vk - VK_NUMPAD0);
  switch (vk) {
    case VK_RETURN: return Qt::Key_Return;
    case VK_BACK: return Qt::Key_Backspace;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_SPACE: return Qt::Key_Space;
    case VK_TAB: return Qt::Key_Tab;
    case VK_DELETE: return Qt::Key_Delete;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_HOME: return Qt::Key_Home;
    case VK_END: return Qt::Key_End;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_LEFT: return Qt::Key_Left;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_UP: return Qt::Key_Up;
    case VK_DOWN: return Qt::Key_Down;
    case VK_OEM_PERIOD:
    case VK_DECIMAL: return Qt::Key_Period;
    case VK_OEM_COMMA: return Qt::Key_Comma;
    case VK_OEM_MINUS:
    case VK_SUBTRACT: return Qt::Key_Minus;
    case VK_OEM_PLUS:
    case VK_ADD: return Qt::Key_Plus;
    default: return Qt::Key_unknown;
  }
}

Qt::KeyboardModifiers ModsOf(TShiftState s) {
  Qt::KeyboardModifiers m;
  if (s.Contains(ssShift)) m |= Qt::ShiftModifier;
  if (s.Contains(ssCtrl)) m |= Qt::ControlModifier;
  if (s.Contains(ssAlt)) m |= Qt::AltModifier;
  return m;
}

// The widget that takes the keys of c (its focus widget when it has one).
QWidget* KeyTarget(TWinControl* c) {
  QWidget* w = c->Widget();
  if (auto* g = dynamic_cast<TDrawGrid*>(c); g && g->InplaceEditor()) return g->InplaceEditor();
  if (QWidget* fw = QApplication::focusWidget(); fw && ControlOf(fw) == c) return fw;
  return w;
}

void Key(TWinControl* c, WORD vk, TShiftState shift, wchar_t ch) {
  if (!c || !Usable(c)) return;
  Focus(c);
  if (!TComponent::IsAlive(c)) return;
  if (vk == VK_TAB && !VclBridge::WantsTab(c)) {
    if (TWinControl* n = NextInTabOrder(c, !shift.Contains(ssShift))) Focus(n);
    return;
  }
  bool hasChar = ch != 0 && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
  if (shift.Contains(ssCtrl) && vk >= 'A' && vk <= 'Z') {
    ch = static_cast<wchar_t>(vk - 'A' + 1);
    hasChar = true;
  }
  const wchar_t orig = ch;
  bool swallow = false;
  Safe([&] { swallow = VclBridge::KeyPress(c, vk, shift, ch, hasChar); });
  if (!TComponent::IsAlive(c)) return;
  if (!swallow) {
    QWidget* target = KeyTarget(c);
    int qk = QtKeyOfVk(vk);
    QString text = hasChar ? QString(QChar(static_cast<char16_t>(ch))) : QString();
    if (hasChar && ch != orig) qk = VclBridge::QtKeyForChar(ch);
    QKeyEvent press(QEvent::KeyPress, qk, ModsOf(shift), text);
    g_rawKeyDelivery = true;
    Safe([&] { QApplication::sendEvent(target, &press); });
    g_rawKeyDelivery = false;
  }
  if (!TComponent::IsAlive(c)) return;
  Safe([&] { VclBridge::KeyRelease(c, vk, shift); });
}
}  // namespace

void Focus(TWinControl* c) {
  if (!c || !TComponent::IsAlive(c)) return;
  QWidget* w = c->Widget();
  if (w && w->isVisible()) {
    QWidget* top = w->window();
    if (top && !top->isActiveWindow()) top->activateWindow();
    // Focus already inside the control (an in-cell editor) stays there.
    QWidget* fw = top ? top->focusWidget() : nullptr;
    if (!fw || ControlOf(fw) != c) w->setFocus(Qt::OtherFocusReason);
  }
  Safe([&] { VclBridge::FocusTo(c); });
}

void Leave(TWinControl* c) {
  if (!c) return;
  TWinControl* root = VclBridge::RootOf(c);
  if (!root) return;
  Safe([&] { VclBridge::LeaveFocus(root); });
  if (TComponent::IsAlive(c) && c->Widget() && c->Widget()->hasFocus()) c->Widget()->clearFocus();
}

void Click(TControl* c) {
  if (!c || !Usable(c)) return;
  auto* wc = dynamic_cast<TWinControl*>(c);
  if (wc && wc->GetTabStop()) Focus(wc);
  if (!TComponent::IsAlive(c)) return;
  Safe([&] {
    if (auto* cb = dynamic_cast<TCheckBox*>(c))
      cb->Toggle();
    else if (auto* rb = dynamic_cast<TRadioButton*>(c))
      rb->SetChecked(true);
    else if (auto* sb = dynamic_cast<TSpeedButton*>(c))
      sb->UserClick();
    else if (auto* tb = dynamic_cast<TToolButton*>(c))
      tb->UserClick();
    else
      c->Click();
  });
}

void DblClick(TControl* c) {
  if (!c || !Usable(c)) return;
  Safe([&] { c->DblClick(); });
}

UnicodeString ShownWindowTitle(TForm* form) {
  if (!form) return UnicodeString();
  QString title = QStr(form->Caption());
  const QString name = QGuiApplication::applicationDisplayName();
  // The display name differs from the application's name only when set.
  if (name != QCoreApplication::applicationName() && !title.endsWith(name)) {
    if (!title.isEmpty()) title += QStringLiteral(" \u2014 ");
    title += name;
  }
  return WStr(title);
}

UnicodeString MenuShownText(TMenuItem* item) {
  return item && item->Action() ? item->Action()->text().toStdWString() : UnicodeString();
}

bool MenuShownAsSeparator(TMenuItem* item) { return item && item->Action() && item->Action()->isSeparator(); }

void ClickMenu(TMenuItem* item) {
  if (!item) return;
  for (TMenuItem* p = item; p; p = p->GetParent())
    if (p->GetParent() && (!p->GetEnabled() || !p->GetVisible())) return;
  // Opening the parent menus clicks them first, as the mouse does.
  std::vector<TMenuItem*> chain;
  for (TMenuItem* p = item->GetParent(); p && p->GetParent(); p = p->GetParent()) chain.push_back(p);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) Safe([&] { (*it)->Click(); });
  if (TComponent::IsAlive(item)) Safe([&] { item->Click(); });
}

void TypeText(TWinControl* c, const UnicodeString& text, bool leave) {
  if (!c || !Usable(c)) return;
  Focus(c);
  if (!TComponent::IsAlive(c)) return;
  // Typing replaces what is there: select everything first.
  if (auto* e = dynamic_cast<TCustomEdit*>(c))
    e->SelectAll();
  else if (auto* cb = dynamic_cast<TComboBox*>(c))
    cb->SelectAll();
  for (wchar_t ch : text) {
    if (!TComponent::IsAlive(c)) return;
    if (ch == L'\n') continue;
    WORD vk = VkOf(ch);
    TShiftState s;
    if (ch >= L'A' && ch <= L'Z') s << ssShift;
    Key(c, vk, s, ch);
  }
  if (leave && TComponent::IsAlive(c)) Leave(c);
}

void PressKey(TWinControl* c, WORD vk, TShiftState shift) { Key(c, vk, shift, CharOf(vk, shift)); }

void PressChar(TWinControl* c, wchar_t ch) {
  TShiftState s;
  if (ch >= L'A' && ch <= L'Z') s << ssShift;
  Key(c, VkOf(ch), s, ch);
}

void SelectComboItem(TComboBox* c, int index) {
  if (!c || !Usable(c)) return;
  Focus(c);
  if (TComponent::IsAlive(c)) Safe([&] { c->UserSelect(index); });
}

void SelectListItem(TListBox* c, int index) {
  if (!c || !Usable(c)) return;
  Focus(c);
  if (TComponent::IsAlive(c)) Safe([&] { c->UserSelect(index); });
}

void SelectRadioItem(TRadioGroup* c, int index) {
  if (!c || !Usable(c)) return;
  Focus(c);
  if (TComponent::IsAlive(c)) Safe([&] { c->SetItemIndex(index); });
}

void SelectTreeNode(TTreeView* t, TTreeNode* node) {
  if (!t || !Usable(t)) return;
  Focus(t);
  if (TComponent::IsAlive(t)) Safe([&] { t->SetSelected(node); });
}

void SelectTab(TPageControl* p, int index) {
  if (!p || !Usable(p)) return;
  Safe([&] { p->UserSelect(index); });
}

void ClickCell(TStringGrid* g, int col, int row) {
  if (!g || !Usable(g)) return;
  Focus(g);
  if (TComponent::IsAlive(g)) Safe([&] { g->UserClickCell(col, row); });
}

void Scroll(TScrollBar* s, int position) {
  if (!s || !Usable(s)) return;
  Safe([&] { s->UserScroll(scPosition, position); });
}

void Scroll(TTrackBar* s, int position) {
  if (!s || !Usable(s)) return;
  Safe([&] { s->SetPosition(position); });
}

void ClickUpDown(TUpDown* u, bool up) {
  if (!u || !Usable(u)) return;
  Safe([&] { u->Step(up); });
}

void MouseDown(TControl* c, TMouseButton b, int x, int y, TShiftState shift) {
  if (!c || !Usable(c)) return;
  if (auto* wc = dynamic_cast<TWinControl*>(c); wc && wc->GetTabStop()) Focus(wc);
  shift << (b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle);
  Safe([&] { VclBridge::MouseDown(c, b, shift, x, y); });
}

void MouseMove(TControl* c, int x, int y, TShiftState shift) {
  if (!c || !Usable(c)) return;
  Safe([&] { VclBridge::MouseMove(c, shift, x, y); });
}

void MouseUp(TControl* c, TMouseButton b, int x, int y, TShiftState shift) {
  if (!c || !Usable(c)) return;
  Safe([&] { VclBridge::MouseUp(c, b, shift, x, y); });
}

void DropFiles(TControl* target, const std::vector<UnicodeString>& files) {
  if (!target) return;
  Safe([&] { VclBridge::DropFiles(target, files); });
}

void CloseFromFrame(TForm* f) {
  if (!f) return;
  Safe([&] { f->Close(); });
}

void ResizeFromFrame(TForm* f, int w, int h) {
  if (!f || !f->Widget()) return;
  f->Widget()->resize(w, h);
  ProcessMessages();
}

void NativeClick(TControl* c, int x, int y) {
  if (!c || !c->Widget()) return;
  QWidget* w = c->Widget();
  if (auto* wc = dynamic_cast<TWinControl*>(c); wc && wc->ClientWidget()) w = wc->ClientWidget();
  // The child widget under the point gets the events, as on screen.
  QPoint pos(x, y);
  QWidget* target = w->childAt(pos);
  if (!target) target = w;
  QPoint local = target->mapFrom(w, pos);
  QPoint global = w->mapToGlobal(pos);
  QPointer<QWidget> guard(target);
  // A click focuses the first widget up the chain that takes click focus.
  for (QWidget* f = target; f; f = f->isWindow() ? nullptr : f->parentWidget())
    if (f->isEnabled() && (f->focusPolicy() & Qt::ClickFocus)) {
      f->setFocus(Qt::MouseFocusReason);
      break;
    }
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  if (!guard) return;
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

void NativeKey(WORD vk, TShiftState shift) {
  QWidget* target = QApplication::focusWidget();
  if (!target) target = QApplication::activeWindow();
  if (!target) return;
  QPointer<QWidget> guard(target);
  wchar_t ch = CharOf(vk, shift);
  QString text = ch ? QString(QChar(static_cast<char16_t>(ch))) : QString();
  QKeyEvent press(QEvent::KeyPress, QtKeyOfVk(vk), ModsOf(shift), text);
  QApplication::sendEvent(target, &press);
  if (!guard) return;
  QKeyEvent release(QEvent::KeyRelease, QtKeyOfVk(vk), ModsOf(shift), text);
  QApplication::sendEvent(target, &release);
}

void NativeChar(wchar_t ch) {
  TShiftState s;
  if (ch >= L'A' && ch <= L'Z') s << ssShift;
  QWidget* target = QApplication::focusWidget();
  if (!target) target = QApplication::activeWindow();
  if (!target) return;
  QPointer<QWidget> guard(target);
  QString text(QChar(static_cast<char16_t>(ch)));
  int qk = VclBridge::QtKeyForChar(ch);
  QKeyEvent press(QEvent::KeyPress, qk, ModsOf(s), text);
  QApplication::sendEvent(target, &press);
  if (!guard) return;
  QKeyEvent release(QEvent::KeyRelease, qk, ModsOf(s), text);
  QApplication::sendEvent(target, &release);
}

namespace {
DrawnTextRecorder* g_drawnTexts = nullptr;
}

DrawnTextRecorder::DrawnTextRecorder() : previous_(g_drawnTexts) { g_drawnTexts = this; }
DrawnTextRecorder::~DrawnTextRecorder() { g_drawnTexts = previous_; }
bool DrawnTextRecorder::Contains(const UnicodeString& text) const {
  for (const DrawnText& t : Texts)
    if (t.Text == text) return true;
  return false;
}

void NoteDrawnText(const UnicodeString& text, TColor colour) {
  if (g_drawnTexts) g_drawnTexts->Texts.push_back({text, colour});
}

}  // namespace UiTest

/*
 * Builds menus from item trees and shows each tree through Qt. An item keeps its own state and a
 * QAction, which UpdateAction refreshes from that state; Rebuild refills the Qt container, a menu
 * bar or a QMenu, from the item's direct children. Inserting or detaching a child rebuilds at
 * once, and a main menu's bar is created and first filled when MainMenuBar asks for it. Clicks
 * travel back from the QAction into Click, which runs the item's handler. Shortcuts are one
 * number, a key code in the low byte with modifier flags above it, converted here to and from text
 * and to Qt's form.
 */
#include "platform/ui/Menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>
#include <cwctype>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/qt/VclQt.h"

namespace {
struct KeyName {
  WORD vk;
  const wchar_t* name;
};
// Read in both directions, by ShortCutToText and TextToShortCut, so a name written by one is
// understood by the other.
const KeyName kKeyNames[] = {
    {VK_BACK, L"BkSp"}, {VK_TAB, L"Tab"},    {VK_ESCAPE, L"Esc"},   {VK_RETURN, L"Enter"}, {VK_SPACE, L"Space"},
    {VK_PRIOR, L"PgUp"}, {VK_NEXT, L"PgDn"}, {VK_END, L"End"},      {VK_HOME, L"Home"},    {VK_LEFT, L"Left"},
    {VK_UP, L"Up"},      {VK_RIGHT, L"Right"}, {VK_DOWN, L"Down"},  {VK_INSERT, L"Ins"},   {VK_DELETE, L"Del"},
};

// Returns 0 for a key without a mapping. Letters and digits have the same codes in Qt; function
// keys are mapped by their distance from F1, so VK_F5 gives Qt::Key_F1 + 4, which is Qt::Key_F5.
int QtKeyOf(WORD vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return vk;
  if (vk >= VK_F1 && vk <= VK_F1 + 23) return Qt::Key_F1 + (vk - VK_F1);
  switch (vk) {
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_RETURN: return Qt::Key_Return;
    case VK_SPACE: return Qt::Key_Space;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_END: return Qt::Key_End;
    case VK_HOME: return Qt::Key_Home;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    default: return 0;
  }
}

QKeySequence SequenceOf(TShortCut s) {
  if (!s) return QKeySequence();
  int k = QtKeyOf(static_cast<WORD>(s & 0xFF));
  // Modifiers alone make no shortcut: an unmapped key gives the empty sequence, which also clears
  // one set on the action before.
  if (!k) return QKeySequence();
  int mods = 0;
  if (s & scShift) mods |= Qt::SHIFT;
  if (s & scCtrl) mods |= Qt::CTRL;
  if (s & scAlt) mods |= Qt::ALT;
  return QKeySequence(k | mods);
}
}  // namespace

// Only the low byte of Key is kept, so that it cannot run into the modifier flags. 'S' with ssCtrl
// gives scCtrl | 0x53.
TShortCut ShortCut(WORD Key, TShiftState Shift) {
  TShortCut s = static_cast<TShortCut>(Key & 0xFF);
  if (Shift.Contains(ssShift)) s |= scShift;
  if (Shift.Contains(ssCtrl)) s |= scCtrl;
  if (Shift.Contains(ssAlt)) s |= scAlt;
  return s;
}

// Modifiers come out in the fixed order Shift, Ctrl, Alt. A key that has no name gives an empty
// text, without the modifiers collected so far.
UnicodeString ShortCutToText(TShortCut s) {
  if (!s) return UnicodeString();
  UnicodeString r;
  if (s & scShift) r += L"Shift+";
  if (s & scCtrl) r += L"Ctrl+";
  if (s & scAlt) r += L"Alt+";
  WORD vk = s & 0xFF;
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return r + static_cast<wchar_t>(vk);
  if (vk >= VK_F1 && vk <= VK_F1 + 23) return r + L"F" + std::to_wstring(vk - VK_F1 + 1);
  for (const auto& k : kKeyNames)
    if (k.vk == vk) return r + k.name;
  return UnicodeString();
}

// Returns 0 when the text names no known key, even if modifiers were read. Case does not matter:
// "ctrl+shift+f5" loses both prefixes, leaving "f5", and gives scCtrl | scShift | (VK_F1 + 4).
TShortCut TextToShortCut(const UnicodeString& text) {
  UnicodeString t = text;
  TShortCut mods = 0;
  auto eat = [&](const wchar_t* prefix, TShortCut flag) {
    size_t n = std::wcslen(prefix);
    // Something must follow the prefix, so a bare "Ctrl+" is not consumed and later matches no
    // key.
    if (t.size() > n) {
      bool eq = true;
      for (size_t i = 0; i < n; ++i)
        if (std::towlower(t[i]) != std::towlower(prefix[i])) eq = false;
      if (eq) {
        t = t.substr(n);
        mods |= flag;
        return true;
      }
    }
    return false;
  };
  // Each round takes one prefix off the front, so the modifiers may stand in any order.
  while (eat(L"Shift+", scShift) || eat(L"Ctrl+", scCtrl) || eat(L"Alt+", scAlt)) {
  }
  // Comes before the function keys, so a lone "F" is the letter.
  if (t.size() == 1) {
    wchar_t c = static_cast<wchar_t>(std::towupper(t[0]));
    if ((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9')) return static_cast<TShortCut>(mods | c);
  }
  if (t.size() >= 2 && (t[0] == L'F' || t[0] == L'f')) {
    int n = 0;
    for (size_t i = 1; i < t.size(); ++i) {
      if (t[i] < L'0' || t[i] > L'9') return 0;
      n = n * 10 + (t[i] - L'0');
    }
    if (n >= 1 && n <= 24) return static_cast<TShortCut>(mods | (VK_F1 + n - 1));
    return 0;
  }
  for (const auto& k : kKeyNames) {
    UnicodeString name = k.name;
    if (name.size() != t.size()) continue;
    bool eq = true;
    for (size_t i = 0; i < t.size(); ++i)
      if (std::towlower(t[i]) != std::towlower(name[i])) eq = false;
    if (eq) return static_cast<TShortCut>(mods | k.vk);
  }
  return 0;
}

class MenuBridge {
 public:
  // Creates the item's QMenu on first use and afterwards returns the same one. The item owns it
  // and deletes it in its destructor. A root item has no action to attach it to, and no parent, so
  // opening a popup's root menu does not click it.
  static QMenu* Submenu(TMenuItem* it) {
    if (!it->submenu_) {
      it->submenu_ = new QMenu();
      it->submenu_->setToolTipsVisible(true);
      QObject::connect(it->submenu_, &QMenu::aboutToShow, [it] {
        // Opening a submenu "clicks" its parent item, so handlers can
        // update the entries first.
        if (TComponent::IsAlive(it) && it->parent_) Safe([&] { it->Click(); });
      });
      if (it->action_) it->action_->setMenu(it->submenu_);
    }
    return it->submenu_;
  }
  static QWidget* Bar(TMainMenu* m) {
    if (!m->bar_) {
      auto* bar = new QMenuBar();
      bar->setNativeMenuBar(false);
      // Must be set before Rebuild, which looks for the bar in bar_ and returns without filling
      // anything while it is null.
      m->bar_ = bar;
      m->Items->Rebuild();
    }
    return m->bar_;
  }
};

QWidget* MainMenuBar(TMainMenu* m) { return MenuBridge::Bar(m); }

// ------------------------------------------------------------------ TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {
  UiTest::EnsureApplication();
  action_ = new QAction();
  QObject::connect(action_, &QAction::triggered, [this](bool) {
    // Qt toggles checkable actions itself; the item decides instead.
    action_->setChecked(checked_);
    Safe([&] { Click(); });
  });
}

// Deleting a child makes it remove itself from items_, which is what ends the loop. The item then
// leaves its parent while its action still exists, because the parent's Rebuild takes the old
// actions out of the container.
TMenuItem::~TMenuItem() {
  while (!items_.empty()) {
    TMenuItem* c = items_.back();
    delete c;
  }
  if (parent_) parent_->Remove(this);
  delete submenu_;
  submenu_ = nullptr;
  delete action_;
  action_ = nullptr;
}

// Only a root item has menu_ set, so this is null for an item whose tree is not yet part of a
// menu.
TMenu* TMenuItem::RootMenu() const {
  const TMenuItem* it = this;
  while (it->parent_) it = it->parent_;
  return it->menu_;
}

void TMenuItem::UpdateAction() {
  if (!action_) return;
  action_->setSeparator(IsLine());
  // A separator with a text is drawn as a titled section by some styles:
  // the line shows no "-".
  action_->setText(IsLine() ? QString() : QStr(caption_));
  // A plain item is checkable only while it is checked, so that it shows no empty check box
  // otherwise.
  action_->setCheckable(checked_ || radioItem_ || autoCheck_);
  action_->setChecked(checked_);
  action_->setEnabled(enabled_);
  action_->setVisible(visible_);
  action_->setShortcut(SequenceOf(shortCut_));
  action_->setStatusTip(QStr(hint_));
  // A menu shows the hint as a tool tip (why an item is disabled); an item
  // without one shows its caption as it reads, without accelerator marks.
  action_->setToolTip(!hint_.empty() ? QStr(hint_) : IsLine() ? QString() : StripAccel(caption_));
  QFont f = action_->font();
  f.setBold(default_);
  action_->setFont(f);
  // The icon depends on the menu at the root, so an item outside a menu, or with an index outside
  // the image list, gets none.
  TMenu* m = RootMenu();
  if (m && m->images_ && imageIndex_ >= 0 && imageIndex_ < m->images_->GetCount())
    action_->setIcon(QIcon(QPixmap::fromImage(ImageListImage(m->images_, imageIndex_))));
  else
    action_->setIcon(QIcon());
}

// Refills the Qt container from items_ and refreshes the direct children, not deeper levels. An
// item that never had children has no container and nothing is done; one that lost its last child
// still has its old QMenu, which is emptied here.
void TMenuItem::Rebuild() {
  QWidget* container = nullptr;
  if (menu_) {
    if (auto* mm = dynamic_cast<TMainMenu*>(menu_))
      container = mm->bar_;
    else
      container = MenuBridge::Submenu(this);
  } else if (!items_.empty()) {
    container = MenuBridge::Submenu(this);
  } else if (submenu_) {
    container = submenu_;
  }
  if (!container) return;
  for (QAction* a : container->actions()) container->removeAction(a);
  for (TMenuItem* c : items_) {
    c->UpdateAction();
    container->addAction(c->action_);
  }
  // An item without children must give up its submenu, or it would still open an empty one instead
  // of acting as a plain entry.
  if (action_ && !menu_) action_->setMenu(items_.empty() ? nullptr : submenu_);
}

// Checking a radio item unchecks the checked radio siblings with the same group index; unchecking
// one leaves the group with none checked.
void TMenuItem::SetChecked(bool v) {
  if (v && radioItem_ && parent_)
    for (TMenuItem* s : parent_->items_)
      if (s != this && s->radioItem_ && s->groupIndex_ == groupIndex_ && s->checked_) {
        s->checked_ = false;
        s->UpdateAction();
      }
  checked_ = v;
  UpdateAction();
}

TMenuItem* TMenuItem::GetItems(int i) const {
  CheckListIndex(i, GetCount());
  return items_[static_cast<size_t>(i)];
}

int TMenuItem::GetMenuIndex() const { return parent_ ? parent_->IndexOf(this) : -1; }

// The index is the position after the move, clamped once the item is out: with three entries, 5
// becomes 2, the last place. Without a parent nothing happens.
void TMenuItem::SetMenuIndex(int v) {
  if (!parent_) return;
  TMenuItem* p = parent_;
  p->Remove(this);
  p->Insert(std::clamp(v, 0, p->GetCount()), this);
}

void TMenuItem::Add(TMenuItem* item) { Insert(GetCount(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item || item == this) return;
  // An item has one parent at a time; it must be removed from the old one before it is inserted
  // again.
  if (item->parent_) throw Exception(L"Menu inserted twice");
  if (index < 0 || index > GetCount()) CheckListIndex(index, GetCount());
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
  Rebuild();
}

// Detaches the entry without destroying it, so the caller still has to keep or delete the item.
// Clear, in contrast, deletes the entries.
void TMenuItem::Delete(int index) {
  CheckListIndex(index, GetCount());
  TMenuItem* item = items_[static_cast<size_t>(index)];
  items_.erase(items_.begin() + index);
  item->parent_ = nullptr;
  Rebuild();
}

void TMenuItem::Remove(TMenuItem* item) {
  int i = IndexOf(item);
  if (i >= 0) Delete(i);
}

void TMenuItem::Clear() {
  while (!items_.empty()) delete items_.back();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

// Searches direct children only and ignores accelerator marks on both sides, so "Open" finds
// "&Open". The comparison is case-sensitive and the first match wins.
TMenuItem* TMenuItem::Find(const UnicodeString& caption) const {
  QString want = StripAccel(caption);
  for (TMenuItem* c : items_)
    if (StripAccel(c->caption_) == want) return c;
  return nullptr;
}

void TMenuItem::Click() {
  if (!enabled_) return;
  // Toggled before the handler runs, so OnClick already sees the new state.
  if (autoCheck_) SetChecked(!checked_);
  if (OnClick) OnClick(this);
}

// ---------------------------------------------------------------------- TMenu

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), Items(new TMenuItem(nullptr)), root_(Items) {
  // Marks this item as the root, where RootMenu ends and Rebuild chooses between bar and popup.
  // The root is not an entry itself, so it needs no action; code using action_ has to allow for
  // null.
  Items->menu_ = this;
  delete Items->action_;
  Items->action_ = nullptr;
}

// The root item (and with it the entries) goes with the menu.
TMenu::~TMenu() { MarkDestroying(); }

void TMenu::SetImages(TImageList* v) {
  if (images_) RemoveFreeNotification(images_);
  images_ = v;
  if (v) FreeNotification(v);
  Items->Rebuild();
  // Rebuild refreshed only the top level; the icons of deeper entries come from the same list, so
  // the whole tree is walked with a stack.
  std::vector<TMenuItem*> stack(Items->items_.begin(), Items->items_.end());
  while (!stack.empty()) {
    TMenuItem* it = stack.back();
    stack.pop_back();
    it->UpdateAction();
    stack.insert(stack.end(), it->items_.begin(), it->items_.end());
  }
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // The list is not owned here, so the pointer is dropped when the list goes away first.
  if (Operation == opRemove && AComponent == images_) images_ = nullptr;
}

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

TMainMenu::~TMainMenu() {
  MarkDestroying();
  // Forms hand the bar back when they go or change menus.
  delete bar_;
  bar_ = nullptr;
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) { MenuBridge::Submenu(Items); }

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Popup(int X, int Y) {
  if (OnPopup) OnPopup(this);
  // The handler may have deleted this menu, so no member may be touched before this check.
  if (!TComponent::IsAlive(this)) return;
  QMenu* m = MenuBridge::Submenu(Items);
  // Takes in whatever the handler changed on the entries; a menu left without any is not shown.
  // The call to popup returns at once and does not wait for a choice.
  Items->Rebuild();
  if (m->actions().isEmpty()) return;
  m->popup(QPoint(X, Y));
}

TMenuItem* NewItem(TComponent* owner, const UnicodeString& caption, TShortCut shortCut, bool checked, bool enabled,
                   TNotifyEvent onClick) {
  auto* it = new TMenuItem(owner);
  it->SetCaption(caption);
  it->SetShortCut(shortCut);
  it->SetChecked(checked);
  it->SetEnabled(enabled);
  it->OnClick = std::move(onClick);
  return it;
}

TMenuItem* NewLine(TComponent* owner) { return NewItem(owner, L"-"); }

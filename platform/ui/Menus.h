// Main and popup menus.
#pragma once
#include <memory>
#include <vector>

#include "platform/ui/Controls.h"

class QAction;
class QMenu;
class TImageList;

using TShortCut = uint16_t;
constexpr TShortCut scNone = 0, scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;
TShortCut ShortCut(WORD Key, TShiftState Shift);
// "Ctrl+S", "F5", "Shift+Del" ...; 0 when not understood.
TShortCut TextToShortCut(const UnicodeString& text);
UnicodeString ShortCutToText(TShortCut s);

class TMenu;

// One menu entry; "-" as caption makes a separator. Items hold sub-items.
class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  FVS_FIELD_PROPERTY_THEN(TMenuItem, UnicodeString, Caption, caption_, UpdateAction);
  // Checking a radio item unchecks the radio items of its group.
  FVS_FIELD_PROPERTY(TMenuItem, bool, Checked, checked_);
  FVS_FIELD_PROPERTY_THEN(TMenuItem, bool, RadioItem, radioItem_, UpdateAction);
  FVS_PLAIN_PROPERTY(TMenuItem, int, GroupIndex, groupIndex_);
  FVS_FIELD_PROPERTY_THEN(TMenuItem, bool, Enabled, enabled_, UpdateAction);
  FVS_FIELD_PROPERTY_THEN(TMenuItem, bool, Visible, visible_, UpdateAction);
  FVS_FIELD_PROPERTY_THEN(TMenuItem, TShortCut, ShortCut, shortCut_, UpdateAction);
  FVS_FIELD_PROPERTY_THEN(TMenuItem, bool, AutoCheck, autoCheck_, UpdateAction);
  FVS_FIELD_PROPERTY_THEN(TMenuItem, UnicodeString, Hint, hint_, UpdateAction);
  FVS_FIELD_PROPERTY_THEN(TMenuItem, int, ImageIndex, imageIndex_, UpdateAction);
  FVS_FIELD_PROPERTY_THEN(TMenuItem, bool, Default, default_, UpdateAction);
  int GetCount() const { return static_cast<int>(items_.size()); }
  TMenuItem* GetItems(int i) const;
  TMenuItem* GetParent() const { return parent_; }
  int GetMenuIndex() const;
  void SetMenuIndex(int v);

  FVS_READ_PROPERTY(TMenuItem, int, Count);
  FVS_INDEXED_READ_PROPERTY(TMenuItem, TMenuItem*, Items);
  FVS_READ_PROPERTY(TMenuItem, TMenuItem*, Parent);
  FVS_PROPERTY(TMenuItem, int, MenuIndex);

  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  // Removes item i from this menu without deleting it (as VCL does).
  void Delete(int index);
  void Remove(TMenuItem* item);
  // Deletes all sub-items.
  void Clear();
  int IndexOf(const TMenuItem* item) const;
  TMenuItem* Find(const UnicodeString& caption) const;
  bool IsLine() const { return caption_ == L"-"; }
  // AutoCheck items toggle; then OnClick runs.
  virtual void Click();
  TNotifyEvent OnClick;

  QAction* Action() const { return action_; }

 private:
  friend class MenuBridge;
  friend class TMenu;
  friend class TMainMenu;
  friend class TPopupMenu;
  void Rebuild();
  void UpdateAction();
  TMenu* RootMenu() const;
  UnicodeString caption_;
  bool checked_ = false, radioItem_ = false, enabled_ = true, visible_ = true, autoCheck_ = false, default_ = false;
  int groupIndex_ = 0;
  int imageIndex_ = -1;
  TShortCut shortCut_ = 0;
  UnicodeString hint_;
  TMenuItem* parent_ = nullptr;
  std::vector<TMenuItem*> items_;
  QAction* action_ = nullptr;
  QMenu* submenu_ = nullptr;
  TMenu* menu_ = nullptr;  // set on the root item of a menu
};

class TMenu : public TComponent {
 public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;
  // The invisible root item; its sub-items are the menu's entries.
  TMenuItem* const Items;
  FVS_FIELD_PROPERTY(TMenu, TImageList*, Images, images_);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class MenuBridge;
  friend class TMenuItem;
  TImageList* images_ = nullptr;
  std::unique_ptr<TMenuItem> root_;
};

class TMainMenu : public TMenu {
 public:
  explicit TMainMenu(TComponent* AOwner);
  ~TMainMenu() override;

 private:
  friend class MenuBridge;
  friend class TMenuItem;
  QWidget* bar_ = nullptr;
};

enum TPopupAlignment { paLeft, paRight, paCenter };

class TPopupMenu : public TMenu {
 public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;
  // Shows the menu at a screen position (returns at once; the chosen
  // item's OnClick runs later).
  virtual void Popup(int X, int Y);
  TComponent* PopupComponent = nullptr;
  bool AutoPopup = true;
  TPopupAlignment Alignment = paLeft;
  TNotifyEvent OnPopup;
};

// Creates a menu item in one call.
TMenuItem* NewItem(TComponent* owner, const UnicodeString& caption, TShortCut shortCut = 0,
                   bool checked = false, bool enabled = true, TNotifyEvent onClick = nullptr);
TMenuItem* NewLine(TComponent* owner);

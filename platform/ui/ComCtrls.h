// Common controls: image lists, tree views, page controls, up/down
// controls, track and progress bars, status bars, tool bars, rich edits.
#pragma once
#include <memory>
#include <vector>

#include "platform/ui/StdCtrls.h"

class TPopupMenu;
class TMenuItem;

// ----------------------------------------------------------------- TImageList

// Images of one size drawn by index (tree nodes, tool buttons, menus).
class TImageList : public TComponent {
 public:
  explicit TImageList(TComponent* AOwner);
  ~TImageList() override;
  int GetWidth() const { return width_; }
  void SetWidth(int v);
  int GetHeight() const { return height_; }
  void SetHeight(int v);
  int GetCount() const;
  FVS_PROPERTY(TImageList, int, Width);
  FVS_PROPERTY(TImageList, int, Height);
  FVS_READ_PROPERTY(TImageList, int, Count);
  // Adds the image (cut into Width-wide pieces when wider); a transparent
  // bitmap or a mask (white = transparent) makes pixels transparent.
  // Returns the index of the first piece added, -1 when empty.
  int Add(TBitmap* image, TBitmap* mask);
  // Pixels of maskColor become transparent.
  int AddMasked(TBitmap* image, TColor maskColor);
  void Replace(int index, TBitmap* image, TBitmap* mask);
  void Delete(int index);
  void Clear();
  void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true);
  // Copies image `index` into dest (transparent pixels take the
  // bitmap's transparent colour, clFuchsia).
  bool GetBitmap(int index, TBitmap* dest);
  TNotifyEvent OnChange;

  struct Impl;
  Impl* impl() const { return impl_.get(); }

 private:
  void Changed();
  int width_ = 16, height_ = 16;
  std::unique_ptr<Impl> impl_;
};

// ------------------------------------------------------------------ TTreeView

class TTreeNodes;
class TTreeView;

class TTreeNode : public TObject {
 public:
  ~TTreeNode() override;
  UnicodeString GetText() const { return text_; }
  void SetText(UnicodeString v);
  int GetImageIndex() const { return imageIndex_; }
  void SetImageIndex(int v);
  int GetSelectedIndex() const { return selectedIndex_; }
  void SetSelectedIndex(int v);
  int GetStateIndex() const { return stateIndex_; }
  void SetStateIndex(int v) { stateIndex_ = v; }
  void* GetData() const { return data_; }
  void SetData(void* v) { data_ = v; }
  TTreeNode* GetParent() const { return parent_; }
  int GetCount() const { return static_cast<int>(children_.size()); }
  TTreeNode* GetItem(int i) const;
  bool GetExpanded() const;
  void SetExpanded(bool v);
  bool GetSelected() const;
  // Selecting from code runs OnChanging and OnChange, as a user's choice.
  void SetSelected(bool v);
  bool GetFocused() const { return GetSelected(); }
  int GetLevel() const;
  int GetIndex() const;
  int GetAbsoluteIndex() const;
  bool GetHasChildren() const { return hasChildren_ || !children_.empty(); }
  void SetHasChildren(bool v);
  TTreeNodes* GetOwner() const { return owner_; }
  TTreeView* GetTreeView() const;

  FVS_PROPERTY(TTreeNode, UnicodeString, Text);
  FVS_PROPERTY(TTreeNode, int, ImageIndex);
  FVS_PROPERTY(TTreeNode, int, SelectedIndex);
  FVS_PROPERTY(TTreeNode, int, StateIndex);
  FVS_PROPERTY(TTreeNode, void*, Data);
  FVS_READ_PROPERTY(TTreeNode, TTreeNode*, Parent);
  FVS_READ_PROPERTY(TTreeNode, int, Count);
  FVS_INDEXED_READ_PROPERTY(TTreeNode, TTreeNode*, Item);
  FVS_PROPERTY(TTreeNode, bool, Expanded);
  FVS_PROPERTY(TTreeNode, bool, Selected);
  FVS_READ_PROPERTY(TTreeNode, bool, Focused);
  FVS_READ_PROPERTY(TTreeNode, int, Level);
  FVS_READ_PROPERTY(TTreeNode, int, Index);
  FVS_READ_PROPERTY(TTreeNode, int, AbsoluteIndex);
  FVS_PROPERTY(TTreeNode, bool, HasChildren);
  FVS_READ_PROPERTY(TTreeNode, TTreeNodes*, Owner);
  FVS_READ_PROPERTY(TTreeNode, TTreeView*, TreeView);

  void Expand(bool recurse);
  void Collapse(bool recurse);
  // Deletes this node and its children.
  void Delete();
  void DeleteChildren();
  TTreeNode* getFirstChild() const { return children_.empty() ? nullptr : children_.front(); }
  TTreeNode* GetLastChild() const { return children_.empty() ? nullptr : children_.back(); }
  TTreeNode* getNextSibling() const;
  TTreeNode* getPrevSibling() const;
  // Depth-first order over the whole tree.
  TTreeNode* GetNext() const;
  TTreeNode* GetPrev() const;
  void MakeVisible();
  bool IsVisible() const;
  TRect DisplayRect(bool textOnly) const;
  bool HasAsParent(const TTreeNode* n) const;

 private:
  friend class TTreeNodes;
  friend class TTreeView;
  friend class TreeBridge;
  explicit TTreeNode(TTreeNodes* owner);
  void UpdateIcon();
  TTreeNodes* owner_;
  TTreeNode* parent_ = nullptr;
  std::vector<TTreeNode*> children_;
  UnicodeString text_;
  int imageIndex_ = 0, selectedIndex_ = 0, stateIndex_ = -1;
  void* data_ = nullptr;
  bool hasChildren_ = false;
  void* item_ = nullptr;  // the Qt item
};

class TTreeNodes : public TObject {
 public:
  explicit TTreeNodes(TTreeView* owner) : owner_(owner) {}
  ~TTreeNodes() override;
  // At the end of sibling's level (the root level when sibling is null).
  TTreeNode* Add(TTreeNode* sibling, const UnicodeString& text);
  TTreeNode* AddObject(TTreeNode* sibling, const UnicodeString& text, void* data);
  TTreeNode* AddFirst(TTreeNode* sibling, const UnicodeString& text);
  TTreeNode* AddObjectFirst(TTreeNode* sibling, const UnicodeString& text, void* data);
  // Last (or first) child of parent (a root node when parent is null).
  TTreeNode* AddChild(TTreeNode* parent, const UnicodeString& text);
  TTreeNode* AddChildObject(TTreeNode* parent, const UnicodeString& text, void* data);
  TTreeNode* AddChildFirst(TTreeNode* parent, const UnicodeString& text);
  TTreeNode* AddChildObjectFirst(TTreeNode* parent, const UnicodeString& text, void* data);
  // Before sibling.
  TTreeNode* Insert(TTreeNode* sibling, const UnicodeString& text);
  TTreeNode* InsertObject(TTreeNode* sibling, const UnicodeString& text, void* data);
  void Delete(TTreeNode* node);
  void Clear();
  void BeginUpdate();
  void EndUpdate();
  int GetCount() const;
  TTreeNode* GetItem(int i) const;
  FVS_READ_PROPERTY(TTreeNodes, int, Count);
  FVS_INDEXED_READ_PROPERTY(TTreeNodes, TTreeNode*, Item);
  TTreeNode* GetFirstNode() const { return roots_.empty() ? nullptr : roots_.front(); }
  TTreeView* GetOwner() const { return owner_; }
  FVS_READ_PROPERTY(TTreeNodes, TTreeView*, Owner);

 private:
  friend class TTreeNode;
  friend class TTreeView;
  friend class TreeBridge;
  TTreeNode* InsertAt(TTreeNode* parent, int index, const UnicodeString& text, void* data);
  std::vector<TTreeNode*>& SiblingsOf(TTreeNode* parent) { return parent ? parent->children_ : roots_; }
  void Flatten() const;
  TTreeView* owner_;
  std::vector<TTreeNode*> roots_;
  mutable std::vector<TTreeNode*> flat_;
  mutable bool flatDirty_ = true;
};

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVExpandingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
using TTVCollapsingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;
using TTVExpandedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;

class TTreeView : public TWinControl {
 public:
  explicit TTreeView(TComponent* AOwner);
  ~TTreeView() override;
  TTreeNodes* const Items;
  TTreeNode* GetSelected() const { return selected_; }
  // From code as from the user: OnChanging may refuse, OnChange follows.
  void SetSelected(TTreeNode* n);
  TImageList* GetImages() const { return images_; }
  void SetImages(TImageList* v);
  bool GetHideSelection() const { return hideSelection_; }
  void SetHideSelection(bool v);
  bool GetShowLines() const { return showLines_; }
  void SetShowLines(bool v);
  bool GetShowRoot() const { return showRoot_; }
  void SetShowRoot(bool v);
  bool GetShowButtons() const { return showButtons_; }
  void SetShowButtons(bool v);
  bool GetRowSelect() const { return rowSelect_; }
  void SetRowSelect(bool v);
  int GetIndent() const;
  void SetIndent(int v);
  TTreeNode* GetTopItem() const;
  void SetTopItem(TTreeNode* n);
  FVS_PROPERTY(TTreeView, TTreeNode*, Selected);
  FVS_PROPERTY(TTreeView, TImageList*, Images);
  FVS_PROPERTY(TTreeView, bool, HideSelection);
  FVS_PROPERTY(TTreeView, bool, ShowLines);
  FVS_PROPERTY(TTreeView, bool, ShowRoot);
  FVS_PROPERTY(TTreeView, bool, ShowButtons);
  FVS_PROPERTY(TTreeView, bool, RowSelect);
  FVS_PROPERTY(TTreeView, int, Indent);
  FVS_PROPERTY(TTreeView, TTreeNode*, TopItem);
  // Labels are never edited in place here.
  bool ReadOnly = false;
  bool AutoExpand = false;
  void FullExpand();
  void FullCollapse();
  TTreeNode* GetNodeAt(int X, int Y) const;

  TTVChangedEvent OnChange;
  TTVChangingEvent OnChanging;
  TTVExpandingEvent OnExpanding;
  TTVExpandedEvent OnExpanded;
  TTVCollapsingEvent OnCollapsing;
  TTVExpandedEvent OnCollapsed;
  TTVExpandedEvent OnDeletion;

 protected:
  void ApplyColor() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TTreeNode;
  friend class TTreeNodes;
  friend class TreeBridge;
  // User or code selection; returns false when OnChanging refused.
  bool ChangeSelection(TTreeNode* n);
  std::unique_ptr<TTreeNodes> nodes_;
  TTreeNode* selected_ = nullptr;
  TImageList* images_ = nullptr;
  bool hideSelection_ = true, showLines_ = true, showRoot_ = true, showButtons_ = true, rowSelect_ = false;
  int updating_ = 0;
  bool syncing_ = false;
  bool expandingFromCode_ = false;
};

// --------------------------------------------------------------- page control

class TPageControl;

class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;
  TPageControl* GetPageControl() const { return pageControl_; }
  void SetPageControl(TPageControl* p);
  bool GetTabVisible() const { return tabVisible_; }
  void SetTabVisible(bool v);
  int GetPageIndex() const;
  void SetPageIndex(int v);
  // Index among the visible tabs; -1 when the tab is hidden.
  int GetTabIndex() const;
  int GetImageIndex() const { return imageIndex_; }
  void SetImageIndex(int v);
  FVS_PROPERTY(TTabSheet, TPageControl*, PageControl);
  FVS_PROPERTY(TTabSheet, bool, TabVisible);
  FVS_PROPERTY(TTabSheet, int, PageIndex);
  FVS_READ_PROPERTY(TTabSheet, int, TabIndex);
  FVS_PROPERTY(TTabSheet, int, ImageIndex);
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  // Parenting to a page control makes the sheet one of its pages.
  void SetParent(TWinControl* p) override;

 protected:
  void TextChanged() override;
  void ApplyColor() override;

 private:
  friend class TPageControl;
  TPageControl* pageControl_ = nullptr;
  bool tabVisible_ = true;
  int imageIndex_ = -1;
};

enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };
enum TTabStyle { tsTabs, tsButtons, tsFlatButtons };
using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

class TPageControl : public TWinControl {
 public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  TTabSheet* GetPages(int i) const;
  TTabSheet* GetActivePage() const;
  // From code: no OnChanging/OnChange (as in VCL).
  void SetActivePage(TTabSheet* p);
  int GetActivePageIndex() const { return active_; }
  void SetActivePageIndex(int i);
  // Index of the active tab among the visible tabs.
  int GetTabIndex() const;
  void SetTabIndex(int v);
  TTabPosition GetTabPosition() const { return tabPosition_; }
  void SetTabPosition(TTabPosition v);
  TImageList* GetImages() const { return images_; }
  void SetImages(TImageList* v);
  TRect GetDisplayRect() const;
  FVS_READ_PROPERTY(TPageControl, int, PageCount);
  FVS_INDEXED_READ_PROPERTY(TPageControl, TTabSheet*, Pages);
  FVS_PROPERTY(TPageControl, TTabSheet*, ActivePage);
  FVS_PROPERTY(TPageControl, int, ActivePageIndex);
  FVS_PROPERTY(TPageControl, int, TabIndex);
  FVS_PROPERTY(TPageControl, TTabPosition, TabPosition);
  FVS_PROPERTY(TPageControl, TImageList*, Images);
  FVS_READ_PROPERTY(TPageControl, TRect, DisplayRect);
  TTabStyle Style = tsTabs;
  bool MultiLine = false;
  bool HotTrack = false;
  int TabHeight = 0;
  int TabWidth = 0;
  // Moves to the next (or previous) visible page, as Ctrl+Tab does.
  void SelectNextPage(bool goForward, bool checkTabVisible = true);
  TTabSheet* FindNextPage(TTabSheet* cur, bool goForward, bool checkTabVisible) const;
  // The user clicks tab `pageIndex`: OnChanging (may refuse), OnChange.
  bool UserSelect(int pageIndex);

  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;

 protected:
  void AlignControls() override;
  void ApplyFont() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TTabSheet;
  friend class PageBridge;
  void InsertPage(TTabSheet* p);
  void RemovePage(TTabSheet* p);
  void SyncTabs();
  void ShowActive();
  int TabBarHeight() const;
  std::vector<TTabSheet*> pages_;
  int active_ = -1;
  TTabPosition tabPosition_ = tpTop;
  TImageList* images_ = nullptr;
  bool syncing_ = false;
};

// --------------------------------------------------------------------- TUpDown

enum TUDBtnType { btNext, btPrev };
enum TUDAlignButton { udLeft, udRight };
enum TUDOrientation { udHorizontal, udVertical };
enum TUpDownDirection { updNone, updUp, updDown };
using TUDClickEvent = std::function<void(TObject* Sender, TUDBtnType Button)>;
using TUDChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;
using TUDChangingEventEx =
    std::function<void(TObject* Sender, bool& AllowChange, int NewValue, TUpDownDirection Direction)>;

class TUpDown : public TWinControl {
 public:
  explicit TUpDown(TComponent* AOwner);
  ~TUpDown() override;
  int GetMin() const { return min_; }
  void SetMin(int v);
  int GetMax() const { return max_; }
  void SetMax(int v);
  int GetPosition() const { return position_; }
  // Fires OnChange (not OnClick) when the position changes.
  void SetPosition(int v);
  int GetIncrement() const { return increment_; }
  void SetIncrement(int v) { increment_ = v; }
  bool GetWrap() const { return wrap_; }
  void SetWrap(bool v) { wrap_ = v; }
  TWinControl* GetAssociate() const { return associate_; }
  // Places the arrows beside the control (which gets narrower) and shows
  // the position in it.
  void SetAssociate(TWinControl* c);
  TUDAlignButton GetAlignButton() const { return alignButton_; }
  void SetAlignButton(TUDAlignButton v) { alignButton_ = v; }
  TUDOrientation GetOrientation() const { return orientation_; }
  void SetOrientation(TUDOrientation v);
  bool GetArrowKeys() const { return arrowKeys_; }
  void SetArrowKeys(bool v) { arrowKeys_ = v; }
  bool GetThousands() const { return thousands_; }
  void SetThousands(bool v) { thousands_ = v; }
  FVS_PROPERTY(TUpDown, int, Min);
  FVS_PROPERTY(TUpDown, int, Max);
  FVS_PROPERTY(TUpDown, int, Position);
  FVS_PROPERTY(TUpDown, int, Increment);
  FVS_PROPERTY(TUpDown, bool, Wrap);
  FVS_PROPERTY(TUpDown, TWinControl*, Associate);
  FVS_PROPERTY(TUpDown, TUDAlignButton, AlignButton);
  FVS_PROPERTY(TUpDown, TUDOrientation, Orientation);
  FVS_PROPERTY(TUpDown, bool, ArrowKeys);
  FVS_PROPERTY(TUpDown, bool, Thousands);
  // One step as an arrow click does: OnChanging, OnChangingEx (either may
  // refuse), then the new position, OnClick and OnChange.
  void Step(bool up);

  TUDClickEvent OnClick;
  TUDChangingEvent OnChanging;
  TUDChangingEventEx OnChangingEx;
  TNotifyEvent OnChange;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class UpDownWidget;
  void UpdateAssociate();
  int min_ = 0, max_ = 100, position_ = 0, increment_ = 1;
  bool wrap_ = false, arrowKeys_ = true, thousands_ = true;
  TWinControl* associate_ = nullptr;
  TUDAlignButton alignButton_ = udRight;
  TUDOrientation orientation_ = udVertical;
};

// ------------------------------------------------------- track, progress bars

enum TTrackBarOrientation { trHorizontal, trVertical };
enum TTickStyle { tsNone, tsAuto, tsManual };
enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };

class TTrackBar : public TWinControl {
 public:
  explicit TTrackBar(TComponent* AOwner);
  int GetMin() const { return min_; }
  void SetMin(int v);
  int GetMax() const { return max_; }
  void SetMax(int v);
  int GetPosition() const { return position_; }
  // Fires OnChange when the position changes (from code as well).
  void SetPosition(int v);
  int GetFrequency() const { return frequency_; }
  void SetFrequency(int v);
  TTrackBarOrientation GetOrientation() const { return orientation_; }
  void SetOrientation(TTrackBarOrientation v);
  int GetPageSize() const { return pageSize_; }
  void SetPageSize(int v);
  int GetLineSize() const { return lineSize_; }
  void SetLineSize(int v);
  TTickStyle GetTickStyle() const { return tickStyle_; }
  void SetTickStyle(TTickStyle v);
  TTickMark GetTickMarks() const { return tickMarks_; }
  void SetTickMarks(TTickMark v);
  FVS_PROPERTY(TTrackBar, int, Min);
  FVS_PROPERTY(TTrackBar, int, Max);
  FVS_PROPERTY(TTrackBar, int, Position);
  FVS_PROPERTY(TTrackBar, int, Frequency);
  FVS_PROPERTY(TTrackBar, TTrackBarOrientation, Orientation);
  FVS_PROPERTY(TTrackBar, int, PageSize);
  FVS_PROPERTY(TTrackBar, int, LineSize);
  FVS_PROPERTY(TTrackBar, TTickStyle, TickStyle);
  FVS_PROPERTY(TTrackBar, TTickMark, TickMarks);
  TNotifyEvent OnChange;

 private:
  void Sync();
  int min_ = 0, max_ = 10, position_ = 0, frequency_ = 1, pageSize_ = 2, lineSize_ = 1;
  TTrackBarOrientation orientation_ = trHorizontal;
  TTickStyle tickStyle_ = tsAuto;
  TTickMark tickMarks_ = tmBottomRight;
};

enum TProgressBarOrientation { pbHorizontal, pbVertical };

class TProgressBar : public TWinControl {
 public:
  explicit TProgressBar(TComponent* AOwner);
  int GetMin() const { return min_; }
  void SetMin(int v);
  int GetMax() const { return max_; }
  void SetMax(int v);
  int GetPosition() const { return position_; }
  void SetPosition(int v);
  int GetStep() const { return step_; }
  void SetStep(int v) { step_ = v; }
  TProgressBarOrientation GetOrientation() const { return orientation_; }
  void SetOrientation(TProgressBarOrientation v);
  FVS_PROPERTY(TProgressBar, int, Min);
  FVS_PROPERTY(TProgressBar, int, Max);
  FVS_PROPERTY(TProgressBar, int, Position);
  FVS_PROPERTY(TProgressBar, int, Step);
  FVS_PROPERTY(TProgressBar, TProgressBarOrientation, Orientation);
  bool Smooth = false;
  void StepIt() { SetPosition(position_ + step_); }
  void StepBy(int delta) { SetPosition(position_ + delta); }

 private:
  void Sync();
  int min_ = 0, max_ = 100, position_ = 0, step_ = 10;
  TProgressBarOrientation orientation_ = pbHorizontal;
};

// ------------------------------------------------------------------ TStatusBar

enum TStatusPanelStyle { psText, psOwnerDraw };
enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };
class TStatusBar;

class TStatusPanel {
 public:
  explicit TStatusPanel(TStatusBar* bar) : bar_(bar) {}
  UnicodeString GetText() const { return text_; }
  void SetText(UnicodeString v);
  int GetWidth() const { return width_; }
  void SetWidth(int v);
  TStatusPanelStyle GetStyle() const { return style_; }
  void SetStyle(TStatusPanelStyle v);
  TAlignment GetAlignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  TStatusPanelBevel GetBevel() const { return bevel_; }
  void SetBevel(TStatusPanelBevel v);
  int GetIndex() const;
  FVS_PROPERTY(TStatusPanel, UnicodeString, Text);
  FVS_PROPERTY(TStatusPanel, int, Width);
  FVS_PROPERTY(TStatusPanel, TStatusPanelStyle, Style);
  FVS_PROPERTY(TStatusPanel, TAlignment, Alignment);
  FVS_PROPERTY(TStatusPanel, TStatusPanelBevel, Bevel);
  FVS_READ_PROPERTY(TStatusPanel, int, Index);

 private:
  TStatusBar* bar_;
  UnicodeString text_;
  int width_ = 50;
  TStatusPanelStyle style_ = psText;
  TAlignment alignment_ = taLeftJustify;
  TStatusPanelBevel bevel_ = pbLowered;
};

class TStatusPanels {
 public:
  explicit TStatusPanels(TStatusBar* bar) : bar_(bar) {}
  TStatusPanel* Add();
  TStatusPanel* Insert(int index);
  void Delete(int index);
  void Clear();
  int GetCount() const { return static_cast<int>(panels_.size()); }
  TStatusPanel* GetItems(int i) const;
  FVS_READ_PROPERTY(TStatusPanels, int, Count);
  FVS_INDEXED_READ_PROPERTY(TStatusPanels, TStatusPanel*, Items);
  void BeginUpdate() {}
  void EndUpdate();

 private:
  friend class TStatusPanel;
  TStatusBar* bar_;
  std::vector<std::unique_ptr<TStatusPanel>> panels_;
};

using TDrawPanelEvent = std::function<void(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect)>;

class TStatusBar : public TWinControl {
 public:
  explicit TStatusBar(TComponent* AOwner);
  ~TStatusBar() override;
  TStatusPanels* const Panels;
  bool GetSimplePanel() const { return simplePanel_; }
  void SetSimplePanel(bool v);
  UnicodeString GetSimpleText() const { return simpleText_; }
  void SetSimpleText(UnicodeString v);
  bool GetSizeGrip() const { return sizeGrip_; }
  void SetSizeGrip(bool v);
  TCanvas* GetCanvas() const;
  FVS_PROPERTY(TStatusBar, bool, SimplePanel);
  FVS_PROPERTY(TStatusBar, UnicodeString, SimpleText);
  FVS_PROPERTY(TStatusBar, bool, SizeGrip);
  FVS_READ_PROPERTY(TStatusBar, TCanvas*, Canvas);
  // The inner rectangle of panel i (what OnDrawPanel receives).
  TRect PanelRect(int i) const;
  TDrawPanelEvent OnDrawPanel;

 private:
  friend class StatusBarWidget;
  std::unique_ptr<TStatusPanels> panels_;
  bool simplePanel_ = false;
  UnicodeString simpleText_;
  bool sizeGrip_ = true;
  mutable std::unique_ptr<class CanvasSurface> surface_;
};

// ------------------------------------------------------------------- tool bars

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider, tbsTextButton };
class TToolBar;

class TToolButton : public TGraphicControl {
 public:
  explicit TToolButton(TComponent* AOwner);
  TToolButtonStyle GetStyle() const { return style_; }
  void SetStyle(TToolButtonStyle v);
  int GetImageIndex() const { return imageIndex_; }
  void SetImageIndex(int v);
  bool GetDown() const { return down_; }
  void SetDown(bool v);
  bool GetGrouped() const { return grouped_; }
  void SetGrouped(bool v) { grouped_ = v; }
  bool GetAllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool v) { allowAllUp_ = v; }
  FVS_PROPERTY(TToolButton, TToolButtonStyle, Style);
  FVS_PROPERTY(TToolButton, int, ImageIndex);
  FVS_PROPERTY(TToolButton, bool, Down);
  FVS_PROPERTY(TToolButton, bool, Grouped);
  FVS_PROPERTY(TToolButton, bool, AllowAllUp);
  TPopupMenu* DropdownMenu = nullptr;
  bool Wrap = false;
  int GetIndex() const;
  // A user click: check buttons toggle (groups keep one down), OnClick.
  void UserClick();
  void SetParent(TWinControl* p) override;

 protected:
  void TextChanged() override;

 private:
  friend class ToolBridge;
  friend class TToolBar;
  void UpdateLook();
  TToolButtonStyle style_ = tbsButton;
  int imageIndex_ = -1;
  bool down_ = false, grouped_ = false, allowAllUp_ = false;
};

class TToolBar : public TWinControl {
 public:
  explicit TToolBar(TComponent* AOwner);
  int GetButtonWidth() const { return buttonWidth_; }
  void SetButtonWidth(int v);
  int GetButtonHeight() const { return buttonHeight_; }
  void SetButtonHeight(int v);
  bool GetShowCaptions() const { return showCaptions_; }
  void SetShowCaptions(bool v);
  TImageList* GetImages() const { return images_; }
  void SetImages(TImageList* v);
  bool GetFlat() const { return flat_; }
  void SetFlat(bool v);
  int GetIndent() const { return indent_; }
  void SetIndent(int v);
  bool GetWrapable() const { return wrapable_; }
  void SetWrapable(bool v);
  FVS_PROPERTY(TToolBar, int, ButtonWidth);
  FVS_PROPERTY(TToolBar, int, ButtonHeight);
  FVS_PROPERTY(TToolBar, bool, ShowCaptions);
  FVS_PROPERTY(TToolBar, TImageList*, Images);
  FVS_PROPERTY(TToolBar, bool, Flat);
  FVS_PROPERTY(TToolBar, int, Indent);
  FVS_PROPERTY(TToolBar, bool, Wrapable);
  bool List = false;
  int GetButtonCount() const;
  TToolButton* GetButtons(int i) const;
  FVS_READ_PROPERTY(TToolBar, int, ButtonCount);
  FVS_INDEXED_READ_PROPERTY(TToolBar, TToolButton*, Buttons);

 protected:
  void AlignControls() override;
  void ControlsChanged() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  int buttonWidth_ = 23, buttonHeight_ = 22, indent_ = 0;
  bool showCaptions_ = false, flat_ = true, wrapable_ = true;
  TImageList* images_ = nullptr;
};

// ------------------------------------------------------------------ TRichEdit

class TRichEdit;
// Character attributes of the selection (SelAttributes) or the default
// ones (DefAttributes); SelAttributes also set the format of text added
// next (typed, SelText or Lines->Add).
class TTextAttributes {
 public:
  TTextAttributes(TRichEdit* e, bool selection) : edit_(e), selection_(selection) {}
  TColor GetColor() const;
  void SetColor(TColor v);
  UnicodeString GetName() const;
  void SetName(UnicodeString v);
  int GetSize() const;
  void SetSize(int v);
  TFontStyles GetStyle() const;
  void SetStyle(TFontStyles v);
  FVS_PROPERTY(TTextAttributes, TColor, Color);
  FVS_PROPERTY(TTextAttributes, UnicodeString, Name);
  FVS_PROPERTY(TTextAttributes, int, Size);
  FVS_PROPERTY(TTextAttributes, TFontStyles, Style);
  void Assign(const TFont& f);

 private:
  TRichEdit* edit_;
  bool selection_;
};

class TRichEdit : public TCustomMemo {
 public:
  explicit TRichEdit(TComponent* AOwner);
  ~TRichEdit() override;
  TTextAttributes* const SelAttributes;
  TTextAttributes* const DefAttributes;
  bool PlainText = false;

 protected:
  void InsertRaw(int docPos, const UnicodeString& s) override;
  void ApplyFont() override;

 private:
  friend class TTextAttributes;
  std::unique_ptr<TTextAttributes> sel_, def_;
};

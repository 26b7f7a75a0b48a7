// Common controls: image lists, tree views, page controls, up/down
// controls, track and progress bars, status bars, tool bars, rich edits.
#pragma once
#include <memory>
#include <vector>

#include "platform/ui/StdCtrls.h"

// Declares VCL-style controls whose state sits in private fields and is reached through Get/Set
// methods, which the property macros expose under plain names. A tree view owns one node
// collection, which holds the root nodes, and each node holds its children plus pointers back to
// its parent and the collection. Status panels follow a similar owner-and-back-pointer scheme,
// while page controls and tool bars work with child controls and override the parenting, alignment
// and notification hooks. Changing a tree selection, an up/down position or a track bar position
// from code raises events, whereas changing the active page from code does not. Image lists and
// associated controls are held as plain pointers, so their lifetime is managed elsewhere.
class TPopupMenu;
class TMenuItem;

// ----------------------------------------------------------------- TImageList

// Images of one size drawn by index (tree nodes, tool buttons, menus).
class TImageList : public TComponent {
 public:
  explicit TImageList(TComponent* AOwner);
  // Has to be defined where Impl is a complete type, because unique_ptr cannot delete a type that
  // is only declared.
  ~TImageList() override;
  FVS_FIELD_PROPERTY(TImageList, int, Width, width_);
  FVS_FIELD_PROPERTY(TImageList, int, Height, height_);
  int GetCount() const;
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

  // Only declared here, which keeps the storage of the images out of every file that includes this
  // header.
  struct Impl;
  // Lends the pointer without giving up ownership; it is valid only as long as the image list
  // itself.
  Impl* impl() const { return impl_.get(); }

 private:
  void Changed();
  // The width decides how Add cuts a bitmap, so set it before adding. At the default of 16, a
  // bitmap 48 pixels wide becomes three images, and Add returns the index of the first.
  int width_ = 16, height_ = 16;
  std::unique_ptr<Impl> impl_;
};

// ------------------------------------------------------------------ TTreeView

class TTreeNodes;
class TTreeView;

// The constructor is private, so only the friend classes can create nodes; other code gets them
// from the Add and Insert methods of TTreeNodes. A node records its place twice, as parent_ here
// and as an entry in the parent's children_ (or in the roots), and the two must be changed
// together.
class TTreeNode : public TObject {
 public:
  ~TTreeNode() override;
  FVS_FIELD_PROPERTY(TTreeNode, UnicodeString, Text, text_);
  // Names UpdateIcon as its follow-up, as SelectedIndex does, so one method covers both the normal
  // and the selected image.
  FVS_FIELD_PROPERTY_THEN(TTreeNode, int, ImageIndex, imageIndex_, UpdateIcon);
  FVS_FIELD_PROPERTY_THEN(TTreeNode, int, SelectedIndex, selectedIndex_, UpdateIcon);
  FVS_PLAIN_PROPERTY(TTreeNode, int, StateIndex, stateIndex_);
  // The pointer is untyped, so the node cannot destroy the object behind it. Whoever attaches an
  // object keeps the duty to free it.
  FVS_PLAIN_PROPERTY(TTreeNode, void*, Data, data_);
  // Null for a root node, the same convention that SiblingsOf uses.
  TTreeNode* GetParent() const { return parent_; }
  // Counts direct children only, not their descendants.
  int GetCount() const { return static_cast<int>(children_.size()); }
  TTreeNode* GetItem(int i) const;
  // The node has no expanded flag among its fields, so this state is not something that can be
  // read or changed by touching a member.
  bool GetExpanded() const;
  void SetExpanded(bool v);
  bool GetSelected() const;
  // Selecting from code runs OnChanging and OnChange, as a user's choice.
  void SetSelected(bool v);
  // Focus and selection are one and the same here; there is no separate focused node to track.
  bool GetFocused() const { return GetSelected(); }
  int GetLevel() const;
  int GetIndex() const;
  int GetAbsoluteIndex() const;
  // The flag lets a node claim children before any exist, which suits trees filled on first
  // expansion. It can only add to the answer: with hasChildren_ false and one entry in children_
  // the result is still true.
  bool GetHasChildren() const { return hasChildren_ || !children_.empty(); }
  void SetHasChildren(bool v);
  TTreeNodes* GetOwner() const { return owner_; }
  TTreeView* GetTreeView() const;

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
  // Null when the node has no children, so a loop over siblings can start here without checking
  // the count first.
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
  // The bridge needs private members such as item_. Friendship is not inherited or passed on, so
  // TTreeNodes and TTreeView each have to name it as well.
  friend class TreeBridge;
  explicit TTreeNode(TTreeNodes* owner);
  void UpdateIcon();
  // Has no default value, so the constructor must set it. The path to the view runs through it:
  // node to collection, then collection to view.
  TTreeNodes* owner_;
  TTreeNode* parent_ = nullptr;
  // In sibling order, the first child at the front. These are raw pointers, so erasing an entry
  // does not free the node, and freeing a node does not erase its entry.
  std::vector<TTreeNode*> children_;
  UnicodeString text_;
  // Both image indexes start at 0, not -1, so a node left untouched refers to the first image of
  // the list.
  int imageIndex_ = 0, selectedIndex_ = 0, stateIndex_ = -1;
  void* data_ = nullptr;
  bool hasChildren_ = false;
  // Stored as void* so that this header needs no Qt types. Code that uses it must cast back to
  // exactly the type that was stored, and must allow for null before an item is attached.
  void* item_ = nullptr;  // the Qt item
};

// Holds the tree's top level and a flattened list of its nodes. Nodes below the top level are
// reached only through their parents, so work on the whole tree has to descend from roots_.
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
  // The first root node, or null when the tree is empty.
  TTreeNode* GetFirstNode() const { return roots_.empty() ? nullptr : roots_.front(); }
  TTreeView* GetOwner() const { return owner_; }
  FVS_READ_PROPERTY(TTreeNodes, TTreeView*, Owner);

 private:
  friend class TTreeNode;
  friend class TTreeView;
  friend class TreeBridge;
  TTreeNode* InsertAt(TTreeNode* parent, int index, const UnicodeString& text, void* data);
  // Treats the root level as the children of a null parent, so insertion and removal need no
  // separate case for it. It returns the real vector by reference: changes made through it alter
  // the tree at once, and the reference must not be kept after the parent node is deleted.
  std::vector<TTreeNode*>& SiblingsOf(TTreeNode* parent) { return parent ? parent->children_ : roots_; }
  // Const although it fills the list, which is possible because flat_ and flatDirty_ are mutable;
  // const lookups can therefore rebuild it on demand.
  void Flatten() const;
  TTreeView* owner_;
  std::vector<TTreeNode*> roots_;
  // A cache derived from roots_ and the children_ vectors. Any change to the structure of the tree
  // makes it stale and has to be matched by setting flatDirty_; otherwise lookups could return
  // nodes in the wrong order or nodes already freed.
  mutable std::vector<TTreeNode*> flat_;
  // Starts true because the list has not been built yet, so the first use must not rely on it.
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
  // A const pointer, so it has to be set in the constructor's initialiser list and can never be
  // redirected. Members are initialised in order of declaration and this one comes before nodes_,
  // so it cannot be taken from nodes_.get() there.
  TTreeNodes* const Items;
  TTreeNode* GetSelected() const { return selected_; }
  // From code as from the user: OnChanging may refuse, OnChange follows.
  void SetSelected(TTreeNode* n);
  FVS_FIELD_PROPERTY(TTreeView, TImageList*, Images, images_);
  // Its follow-up is ApplyColor, so hiding the selection is handled as a matter of colours rather
  // than by changing which node is selected.
  FVS_FIELD_PROPERTY_THEN(TTreeView, bool, HideSelection, hideSelection_, ApplyColor);
  FVS_FIELD_PROPERTY(TTreeView, bool, ShowLines, showLines_);
  FVS_FIELD_PROPERTY(TTreeView, bool, ShowRoot, showRoot_);
  FVS_FIELD_PROPERTY(TTreeView, bool, ShowButtons, showButtons_);
  FVS_FIELD_PROPERTY(TTreeView, bool, RowSelect, rowSelect_);
  int GetIndent() const;
  void SetIndent(int v);
  TTreeNode* GetTopItem() const;
  void SetTopItem(TTreeNode* n);
  FVS_PROPERTY(TTreeView, TTreeNode*, Selected);
  FVS_PROPERTY(TTreeView, int, Indent);
  FVS_PROPERTY(TTreeView, TTreeNode*, TopItem);
  // Labels are never edited in place here.
  bool ReadOnly = false;
  // A bare member: assigning it triggers nothing by itself, unlike the macro properties with a
  // follow-up method.
  bool AutoExpand = false;
  void FullExpand();
  void FullCollapse();
  TTreeNode* GetNodeAt(int X, int Y) const;

  TTVChangedEvent OnChange;
  // AllowChange is passed by reference; a handler refuses the new node by setting it to false.
  // OnExpanding and OnCollapsing work the same way.
  TTVChangingEvent OnChanging;
  TTVExpandingEvent OnExpanding;
  TTVExpandedEvent OnExpanded;
  TTVCollapsingEvent OnCollapsing;
  TTVExpandedEvent OnCollapsed;
  // Shares the event type of OnExpanded because the signature, a sender and a node, is the same.
  TTVExpandedEvent OnDeletion;

 protected:
  void ApplyColor() override;
  // images_ is a plain pointer to another component, so the tree has to learn when that component
  // is removed and must not use the pointer afterwards.
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TTreeNode;
  friend class TTreeNodes;
  friend class TreeBridge;
  // User or code selection; returns false when OnChanging refused.
  bool ChangeSelection(TTreeNode* n);
  // Destroyed before the event members, since those are declared earlier in the class. Handlers
  // such as OnDeletion therefore still exist while the nodes are being freed; moving this member
  // above them would end that.
  std::unique_ptr<TTreeNodes> nodes_;
  // Points into the node tree without owning the node. It has to be moved or cleared before that
  // node is freed, because GetSelected returns it unchecked.
  TTreeNode* selected_ = nullptr;
  TImageList* images_ = nullptr;
  bool hideSelection_ = true, showLines_ = true, showRoot_ = true, showButtons_ = true, rowSelect_ = false;
  // A count rather than a flag, so nested update blocks can be told apart: after two begins and
  // one end it can still be above 0.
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
  FVS_FIELD_PROPERTY(TTabSheet, bool, TabVisible, tabVisible_);
  // Position among all pages, hidden ones included. With pages A, B and C where B is hidden, C has
  // PageIndex 2 but TabIndex 1, and B has PageIndex 1 but TabIndex -1.
  int GetPageIndex() const;
  void SetPageIndex(int v);
  // Index among the visible tabs; -1 when the tab is hidden.
  int GetTabIndex() const;
  FVS_FIELD_PROPERTY(TTabSheet, int, ImageIndex, imageIndex_);
  FVS_PROPERTY(TTabSheet, TPageControl*, PageControl);
  FVS_PROPERTY(TTabSheet, int, PageIndex);
  FVS_READ_PROPERTY(TTabSheet, int, TabIndex);
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  // Parenting to a page control makes the sheet one of its pages.
  void SetParent(TWinControl* p) override;

 protected:
  // The caption appears on a tab, which belongs to the page control and not to the sheet, so a new
  // text concerns both controls.
  void TextChanged() override;
  void ApplyColor() override;

 private:
  friend class TPageControl;
  // Null while the sheet belongs to no page control, so code that uses it must check first.
  TPageControl* pageControl_ = nullptr;
  bool tabVisible_ = true;
  int imageIndex_ = -1;
};

enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };
enum TTabStyle { tsTabs, tsButtons, tsFlatButtons };
using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

// Keeps its pages in one ordered vector and marks the current one by position. Page indexes count
// hidden pages and tab indexes skip them, so the two must not be mixed once a page is hidden.
class TPageControl : public TWinControl {
 public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  TTabSheet* GetPages(int i) const;
  TTabSheet* GetActivePage() const;
  // From code: no OnChanging/OnChange (as in VCL).
  void SetActivePage(TTabSheet* p);
  // Returns -1 when no page is active, so the result cannot be passed on as an index without a
  // check.
  int GetActivePageIndex() const { return active_; }
  void SetActivePageIndex(int i);
  // Index of the active tab among the visible tabs.
  int GetTabIndex() const;
  void SetTabIndex(int v);
  FVS_FIELD_PROPERTY(TPageControl, TTabPosition, TabPosition, tabPosition_);
  FVS_FIELD_PROPERTY(TPageControl, TImageList*, Images, images_);
  TRect GetDisplayRect() const;
  FVS_READ_PROPERTY(TPageControl, int, PageCount);
  FVS_INDEXED_READ_PROPERTY(TPageControl, TTabSheet*, Pages);
  FVS_PROPERTY(TPageControl, TTabSheet*, ActivePage);
  FVS_PROPERTY(TPageControl, int, ActivePageIndex);
  FVS_PROPERTY(TPageControl, int, TabIndex);
  FVS_READ_PROPERTY(TPageControl, TRect, DisplayRect);
  // This and the next four are bare members: assigning one only stores the value and calls
  // nothing.
  TTabStyle Style = tsTabs;
  bool MultiLine = false;
  bool HotTrack = false;
  int TabHeight = 0;
  int TabWidth = 0;
  // Moves to the next (or previous) visible page, as Ctrl+Tab does.
  void SelectNextPage(bool goForward, bool checkTabVisible = true);
  // A lookup only: it is const and leaves active_ alone, so changing the page is up to
  // SelectNextPage.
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
  // Does not own the sheets. A sheet that is destroyed must first be taken out, or the vector
  // keeps a dangling pointer.
  std::vector<TTabSheet*> pages_;
  // A position in pages_, not a pointer, so it has to follow insertions and removals before it. If
  // it is 2 and page 0 is removed, the same sheet now sits at 1 and active_ must drop to 1.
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

// Steps a number within a range and can show it in a second control. That control is borrowed and
// may be null, so the position lives here and not in the displayed text.
class TUpDown : public TWinControl {
 public:
  explicit TUpDown(TComponent* AOwner);
  ~TUpDown() override;
  FVS_FIELD_PROPERTY(TUpDown, int, Min, min_);
  FVS_FIELD_PROPERTY(TUpDown, int, Max, max_);
  // Fires OnChange (not OnClick) when the position changes.
  FVS_FIELD_PROPERTY(TUpDown, int, Position, position_);
  FVS_PLAIN_PROPERTY(TUpDown, int, Increment, increment_);
  FVS_PLAIN_PROPERTY(TUpDown, bool, Wrap, wrap_);
  TWinControl* GetAssociate() const { return associate_; }
  // Places the arrows beside the control (which gets narrower) and shows
  // the position in it.
  void SetAssociate(TWinControl* c);
  FVS_PLAIN_PROPERTY(TUpDown, TUDAlignButton, AlignButton, alignButton_);
  // The follow-up is only a repaint request; the associated control is not placed again by it.
  FVS_FIELD_PROPERTY_THEN(TUpDown, TUDOrientation, Orientation, orientation_, Invalidate);
  FVS_PLAIN_PROPERTY(TUpDown, bool, ArrowKeys, arrowKeys_);
  FVS_PLAIN_PROPERTY(TUpDown, bool, Thousands, thousands_);
  FVS_PROPERTY(TUpDown, TWinControl*, Associate);
  // One step as an arrow click does: OnChanging, OnChangingEx (either may
  // refuse), then the new position, OnClick and OnChange.
  void Step(bool up);

  TUDClickEvent OnClick;
  TUDChangingEvent OnChanging;
  // Unlike OnChanging, this handler is told the proposed value and the direction, so it can refuse
  // particular values and not just any change.
  TUDChangingEventEx OnChangingEx;
  TNotifyEvent OnChange;

 protected:
  // The associated control is a separate component that can be removed first, so associate_ must
  // not be used after that.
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

// Frequency, PageSize, LineSize, TickStyle and TickMarks all name Sync as their follow-up. Sync
// takes no arguments and has to work from the fields, so the new value must be stored before it
// runs.
class TTrackBar : public TWinControl {
 public:
  explicit TTrackBar(TComponent* AOwner);
  FVS_FIELD_PROPERTY(TTrackBar, int, Min, min_);
  FVS_FIELD_PROPERTY(TTrackBar, int, Max, max_);
  // Fires OnChange when the position changes (from code as well).
  FVS_FIELD_PROPERTY(TTrackBar, int, Position, position_);
  FVS_FIELD_PROPERTY_THEN(TTrackBar, int, Frequency, frequency_, Sync);
  FVS_FIELD_PROPERTY(TTrackBar, TTrackBarOrientation, Orientation, orientation_);
  FVS_FIELD_PROPERTY_THEN(TTrackBar, int, PageSize, pageSize_, Sync);
  FVS_FIELD_PROPERTY_THEN(TTrackBar, int, LineSize, lineSize_, Sync);
  FVS_FIELD_PROPERTY_THEN(TTrackBar, TTickStyle, TickStyle, tickStyle_, Sync);
  FVS_FIELD_PROPERTY_THEN(TTrackBar, TTickMark, TickMarks, tickMarks_, Sync);
  TNotifyEvent OnChange;

 private:
  void Sync();
  // With these defaults a page step covers 2 of the 10 units: five page steps, or ten line steps,
  // go from one end to the other.
  int min_ = 0, max_ = 10, position_ = 0, frequency_ = 1, pageSize_ = 2, lineSize_ = 1;
  TTrackBarOrientation orientation_ = trHorizontal;
  TTickStyle tickStyle_ = tsAuto;
  TTickMark tickMarks_ = tmBottomRight;
};

enum TProgressBarOrientation { pbHorizontal, pbVertical };

class TProgressBar : public TWinControl {
 public:
  explicit TProgressBar(TComponent* AOwner);
  FVS_FIELD_PROPERTY(TProgressBar, int, Min, min_);
  FVS_FIELD_PROPERTY(TProgressBar, int, Max, max_);
  FVS_FIELD_PROPERTY(TProgressBar, int, Position, position_);
  // Sets only what the next StepIt adds; the bar itself does not move.
  FVS_PLAIN_PROPERTY(TProgressBar, int, Step, step_);
  FVS_FIELD_PROPERTY_THEN(TProgressBar, TProgressBarOrientation, Orientation, orientation_, Sync);
  bool Smooth = false;
  // Goes through SetPosition rather than writing position_, so a step is treated like any other
  // change. The sum is passed on unchecked: from 95 with the default step of 10 the setter
  // receives 105, although the default maximum is 100, so any range handling belongs in the
  // setter.
  void StepIt() { SetPosition(position_ + step_); }
  // A negative delta moves the bar back, and the stored step stays as it is.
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

// A plain object and not a component: its lifetime is that of its entry in TStatusPanels, and bar_
// is its only way back to the control it appears in.
class TStatusPanel {
 public:
  explicit TStatusPanel(TStatusBar* bar) : bar_(bar) {}
  FVS_FIELD_PROPERTY(TStatusPanel, UnicodeString, Text, text_);
  FVS_FIELD_PROPERTY(TStatusPanel, int, Width, width_);
  FVS_FIELD_PROPERTY_THEN(TStatusPanel, TStatusPanelStyle, Style, style_, Changed);
  FVS_FIELD_PROPERTY_THEN(TStatusPanel, TAlignment, Alignment, alignment_, Changed);
  FVS_FIELD_PROPERTY_THEN(TStatusPanel, TStatusPanelBevel, Bevel, bevel_, Changed);
  // No position is stored in the panel, so the index depends on the bar's list and shifts when a
  // panel is inserted or deleted before this one.
  int GetIndex() const;
  FVS_READ_PROPERTY(TStatusPanel, int, Index);

 private:
  // Repaints the bar.
  void Changed();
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
  // The collection keeps ownership and the caller gets a borrowed pointer, which Delete or Clear
  // makes invalid.
  TStatusPanel* Add();
  TStatusPanel* Insert(int index);
  void Delete(int index);
  void Clear();
  int GetCount() const { return static_cast<int>(panels_.size()); }
  TStatusPanel* GetItems(int i) const;
  FVS_READ_PROPERTY(TStatusPanels, int, Count);
  FVS_INDEXED_READ_PROPERTY(TStatusPanels, TStatusPanel*, Items);
  // Holds nothing back: panel setters called between the pair still run their Changed follow-up
  // each time.
  void BeginUpdate() {}
  void EndUpdate();

 private:
  // Lets a panel look into the private panels_ vector, which it needs to find its own place.
  friend class TStatusPanel;
  TStatusBar* bar_;
  std::vector<std::unique_ptr<TStatusPanel>> panels_;
};

using TDrawPanelEvent = std::function<void(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect)>;

class TStatusBar : public TWinControl {
 public:
  explicit TStatusBar(TComponent* AOwner);
  // Must be defined where CanvasSurface is complete, since destroying surface_ deletes one.
  ~TStatusBar() override;
  // Fixed in the initialiser list and never redirected. It is declared before panels_, so at that
  // point panels_ does not exist yet and cannot supply the pointer.
  TStatusPanels* const Panels;
  // The simple text has its own field, so switching this on and off leaves the panels and their
  // texts untouched.
  FVS_FIELD_PROPERTY_THEN(TStatusBar, bool, SimplePanel, simplePanel_, Invalidate);
  FVS_FIELD_PROPERTY_THEN(TStatusBar, UnicodeString, SimpleText, simpleText_, Invalidate);
  FVS_FIELD_PROPERTY_THEN(TStatusBar, bool, SizeGrip, sizeGrip_, Invalidate);
  // Const, yet surface_ is mutable, so the drawing surface can be created on request instead of
  // with the bar.
  TCanvas* GetCanvas() const;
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
  bool painting_ = false;  // inside its own paint: drawing there must not ask for another
};

// ------------------------------------------------------------------- tool bars

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider, tbsTextButton };
class TToolBar;

// Derives from TGraphicControl where the other controls here derive from TWinControl or
// TCustomMemo, so a button cannot be passed where a TWinControl is expected.
class TToolButton : public TGraphicControl {
 public:
  explicit TToolButton(TComponent* AOwner);
  FVS_FIELD_PROPERTY(TToolButton, TToolButtonStyle, Style, style_);
  FVS_FIELD_PROPERTY_THEN(TToolButton, int, ImageIndex, imageIndex_, UpdateLook);
  FVS_FIELD_PROPERTY(TToolButton, bool, Down, down_);
  FVS_PLAIN_PROPERTY(TToolButton, bool, Grouped, grouped_);
  // Relaxes the group rule applied to clicks: when set, the one button that is down in a group may
  // be released, leaving none down.
  FVS_PLAIN_PROPERTY(TToolButton, bool, AllowAllUp, allowAllUp_);
  // Borrowed: the menu has to outlive the button, or this must be reset to null first.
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
  // An index into the tool bar's Images, as the button has no image list of its own. It starts at
  // -1, which no image has.
  int imageIndex_ = -1;
  bool down_ = false, grouped_ = false, allowAllUp_ = false;
};

class TToolBar : public TWinControl {
 public:
  explicit TToolBar(TComponent* AOwner);
  // Button size is a setting of the bar, so a change names Realign as its follow-up, as
  // ButtonHeight, Indent and Wrapable do.
  FVS_FIELD_PROPERTY_THEN(TToolBar, int, ButtonWidth, buttonWidth_, Realign);
  FVS_FIELD_PROPERTY_THEN(TToolBar, int, ButtonHeight, buttonHeight_, Realign);
  FVS_FIELD_PROPERTY(TToolBar, bool, ShowCaptions, showCaptions_);
  FVS_FIELD_PROPERTY(TToolBar, TImageList*, Images, images_);
  FVS_FIELD_PROPERTY(TToolBar, bool, Flat, flat_);
  FVS_FIELD_PROPERTY_THEN(TToolBar, int, Indent, indent_, Realign);
  FVS_FIELD_PROPERTY_THEN(TToolBar, bool, Wrapable, wrapable_, Realign);
  bool List = false;
  // The bar has no member that lists its buttons, so both the count and GetButtons have to be
  // worked out from its child controls.
  int GetButtonCount() const;
  TToolButton* GetButtons(int i) const;
  FVS_READ_PROPERTY(TToolBar, int, ButtonCount);
  FVS_INDEXED_READ_PROPERTY(TToolBar, TToolButton*, Buttons);

 protected:
  void AlignControls() override;
  void ControlsChanged() override;
  // images_ is borrowed from another component, so the bar must stop using it once that component
  // is removed.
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
  // One class serves both roles; the flag chosen here is fixed for the object's life. No attribute
  // values are stored, only the editor and the flag, so reads and writes have to go through the
  // editor.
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
  // Like DefAttributes, a const pointer set once in the initialiser list. Both are declared before
  // sel_ and def_, the owners of the two objects, so they cannot be read from those members during
  // initialisation.
  TTextAttributes* const SelAttributes;
  TTextAttributes* const DefAttributes;
  bool PlainText = false;

 protected:
  // Overrides the memo's insertion step so that inserted text can take the format set through
  // SelAttributes.
  void InsertRaw(int docPos, const UnicodeString& s) override;
  void ApplyFont() override;

 private:
  friend class TTextAttributes;
  // Owns the two attribute objects; each holds a plain pointer back to this editor, so neither may
  // be used after the editor is gone.
  std::unique_ptr<TTextAttributes> sel_, def_;
};

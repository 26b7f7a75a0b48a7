// Standard controls: labels, buttons, check and radio boxes, edits, memos,
// combo and list boxes, group boxes and scroll bars.
#pragma once
#include <memory>
#include <vector>

#include "platform/ui/Controls.h"

using TModalResult = int;

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw };
enum TOwnerDrawStateFlag { odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight,
                           odInactive, odNoAccel, odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit };
using TOwnerDrawState = TSet<TOwnerDrawStateFlag>;
using TDrawItemEvent =
    std::function<void(TWinControl* Control, int Index, const TRect& Rect, TOwnerDrawState State)>;
enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;
enum TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* AOwner);
  FVS_FIELD_PROPERTY_THEN(TLabel, TAlignment, Alignment, alignment_, Invalidate);
  FVS_FIELD_PROPERTY_THEN(TLabel, TTextLayout, Layout, layout_, Invalidate);
  FVS_FIELD_PROPERTY(TLabel, bool, WordWrap, wordWrap_);
  FVS_FIELD_PROPERTY(TLabel, bool, ShowAccelChar, showAccelChar_);
  // Gets the focus when the label's accelerator is used.
  TWinControl* FocusControl = nullptr;

 protected:
  void AdjustSize() override;
  void TextChanged() override;
  void ApplyColor() override;

 private:
  friend class LabelWidget;
  TAlignment alignment_ = taLeftJustify;
  TTextLayout layout_ = tlTop;
  bool wordWrap_ = false;
  bool showAccelChar_ = true;
};

// A label in a window of its own, with an optional border.
class TStaticText : public TWinControl {
 public:
  explicit TStaticText(TComponent* AOwner);
  FVS_FIELD_PROPERTY_THEN(TStaticText, TAlignment, Alignment, alignment_, Invalidate);
  FVS_FIELD_PROPERTY(TStaticText, TStaticBorderStyle, BorderStyle, borderStyle_);

 protected:
  void AdjustSize() override;
  void TextChanged() override;
  void ApplyColor() override;

 private:
  friend class StaticTextWidget;
  TAlignment alignment_ = taLeftJustify;
  TStaticBorderStyle borderStyle_ = sbsNone;
};

// Buttons, check boxes and radio buttons: their widget reports clicks.
class TButtonControl : public TWinControl {
 public:
  explicit TButtonControl(TComponent* AOwner);
};

class TButton : public TButtonControl {
 public:
  explicit TButton(TComponent* AOwner);
  FVS_FIELD_PROPERTY(TButton, bool, Default, default_);
  FVS_PLAIN_PROPERTY(TButton, bool, Cancel, cancel_);
  FVS_PLAIN_PROPERTY(TButton, TModalResult, ModalResult, modalResult_);
  // Passes ModalResult to the form, then runs OnClick.
  void Click() override;

 protected:
  TButton(TComponent* AOwner, bool noWidget);
  void TextChanged() override;
  void CreateButtonWidget();

 private:
  bool default_ = false;
  bool cancel_ = false;
  TModalResult modalResult_ = 0;
};

class TCheckBox : public TButtonControl {
 public:
  explicit TCheckBox(TComponent* AOwner);
  bool GetChecked() const { return state_ == cbChecked; }
  // Runs OnClick when the state changes (as a click does).
  void SetChecked(bool v) { SetState(v ? cbChecked : cbUnchecked); }
  FVS_FIELD_PROPERTY(TCheckBox, TCheckBoxState, State, state_);
  FVS_FIELD_PROPERTY(TCheckBox, bool, AllowGrayed, allowGrayed_);
  FVS_FIELD_PROPERTY(TCheckBox, TAlignment, Alignment, alignment_);
  FVS_PROPERTY(TCheckBox, bool, Checked);
  // The state a click gives: unchecked -> (grayed ->) checked -> unchecked.
  void Toggle();
  bool WordWrap = false;

 protected:
  void TextChanged() override;

 private:
  TCheckBoxState state_ = cbUnchecked;
  bool allowGrayed_ = false;
  TAlignment alignment_ = taRightJustify;
};

class TRadioButton : public TButtonControl {
 public:
  explicit TRadioButton(TComponent* AOwner);
  // Checking one unchecks its sibling radio buttons; OnClick runs when it
  // becomes checked.
  FVS_FIELD_PROPERTY(TRadioButton, bool, Checked, checked_);
  FVS_PLAIN_PROPERTY(TRadioButton, TAlignment, Alignment, alignment_);

 protected:
  void TextChanged() override;

 private:
  bool checked_ = false;
  TAlignment alignment_ = taRightJustify;
};

// Common part of edits and memos.
class TCustomEdit : public TWinControl {
 public:
  explicit TCustomEdit(TComponent* AOwner);
  virtual bool GetReadOnly() const { return readOnly_; }
  virtual void SetReadOnly(bool v) = 0;
  int GetMaxLength() const { return maxLength_; }
  virtual void SetMaxLength(int v) = 0;
  virtual int GetSelStart() const = 0;
  virtual void SetSelStart(int v) = 0;
  virtual int GetSelLength() const = 0;
  virtual void SetSelLength(int v) = 0;
  virtual UnicodeString GetSelText() const = 0;
  virtual void SetSelText(UnicodeString v) = 0;
  FVS_PLAIN_PROPERTY(TCustomEdit, bool, Modified, modified_);
  TAlignment GetAlignment() const { return alignment_; }
  virtual void SetAlignment(TAlignment v) = 0;
  TBorderStyle GetBorderStyle() const { return borderStyle_; }
  virtual void SetBorderStyle(TBorderStyle v);
  FVS_PLAIN_PROPERTY(TCustomEdit, bool, HideSelection, hideSelection_);

  FVS_PROPERTY(TCustomEdit, bool, ReadOnly);
  FVS_PROPERTY(TCustomEdit, int, MaxLength);
  FVS_PROPERTY(TCustomEdit, int, SelStart);
  FVS_PROPERTY(TCustomEdit, int, SelLength);
  FVS_PROPERTY(TCustomEdit, UnicodeString, SelText);
  FVS_PROPERTY(TCustomEdit, TAlignment, Alignment);
  FVS_PROPERTY(TCustomEdit, TBorderStyle, BorderStyle);
  bool AutoSelect = true;

  void Clear() { SetText(UnicodeString()); }
  virtual void SelectAll() = 0;
  int GetTextLen() const { return static_cast<int>(GetText().size()); }
  virtual void CopyToClipboard() = 0;
  virtual void CutToClipboard() = 0;
  virtual void PasteFromClipboard() = 0;
  // Runs on every change of the text, typed or set from code.
  TNotifyEvent OnChange;

 protected:
  friend class VclBridge;
  void ApplyColor() override;
  void FireChange();
  bool readOnly_ = false;
  int maxLength_ = 0;
  bool modified_ = false;
  TAlignment alignment_ = taLeftJustify;
  TBorderStyle borderStyle_ = bsSingle;
  bool hideSelection_ = true;
  int suppressChange_ = 0;
};

class TEdit : public TCustomEdit {
 public:
  explicit TEdit(TComponent* AOwner);
  UnicodeString GetText() const override;
  void SetText(UnicodeString v) override;
  void SetReadOnly(bool v) override;
  void SetMaxLength(int v) override;
  int GetSelStart() const override;
  void SetSelStart(int v) override;
  int GetSelLength() const override;
  void SetSelLength(int v) override;
  UnicodeString GetSelText() const override;
  void SetSelText(UnicodeString v) override;
  void SetAlignment(TAlignment v) override;
  void SetBorderStyle(TBorderStyle v) override;
  void SelectAll() override;
  void CopyToClipboard() override;
  void CutToClipboard() override;
  void PasteFromClipboard() override;
  wchar_t GetPasswordChar() const { return passwordChar_; }
  void SetPasswordChar(wchar_t c);
  FVS_PLAIN_PROPERTY(TEdit, TEditCharCase, CharCase, charCase_);
  FVS_PLAIN_PROPERTY(TEdit, bool, NumbersOnly, numbersOnly_);
  FVS_PROPERTY(TEdit, wchar_t, PasswordChar);

 protected:
  bool KeyDownHook(WORD& key, TShiftState shift) override;

 private:
  friend class EditBridge;
  wchar_t passwordChar_ = 0;
  TEditCharCase charCase_ = ecNormal;
  bool numbersOnly_ = false;
};

// An edit with an input mask: "!99/99/0000;1;_" (mask; keep literals;
// blank character).
class TMaskEdit : public TEdit {
 public:
  explicit TMaskEdit(TComponent* AOwner);
  FVS_FIELD_PROPERTY(TMaskEdit, UnicodeString, EditMask, editMask_);
  UnicodeString GetEditText() const;
  FVS_READ_PROPERTY(TMaskEdit, UnicodeString, EditText);

 private:
  UnicodeString editMask_;
};

class TCustomMemo;
// The lines of a memo (or rich edit), read from and written to its text.
class TMemoStrings : public TStrings {
 public:
  explicit TMemoStrings(TCustomMemo* m) : memo_(m) {}
  int GetCount() const override;
  UnicodeString Get(int i) const override;
  void Put(int i, const UnicodeString& s) override;
  void Insert(int i, const UnicodeString& s) override;
  void Delete(int i) override;
  void Clear() override;
  UnicodeString GetText() const override;
  void SetText(UnicodeString text) override;
  void BeginUpdate() override;
  void EndUpdate() override;

 private:
  TCustomMemo* memo_;
};

class TCustomMemo : public TCustomEdit {
 public:
  explicit TCustomMemo(TComponent* AOwner);
  ~TCustomMemo() override;
  // Lines joined with CR LF (no line end after the last line).
  UnicodeString GetText() const override;
  void SetText(UnicodeString v) override;
  void SetReadOnly(bool v) override;
  void SetMaxLength(int v) override;
  int GetSelStart() const override;
  void SetSelStart(int v) override;
  int GetSelLength() const override;
  void SetSelLength(int v) override;
  UnicodeString GetSelText() const override;
  void SetSelText(UnicodeString v) override;
  void SetAlignment(TAlignment v) override;
  void SetBorderStyle(TBorderStyle v) override;
  void SelectAll() override;
  void CopyToClipboard() override;
  void CutToClipboard() override;
  void PasteFromClipboard() override;

  TStrings* const Lines;
  FVS_FIELD_PROPERTY(TCustomMemo, TScrollStyle, ScrollBars, scrollBars_);
  FVS_FIELD_PROPERTY(TCustomMemo, bool, WordWrap, wordWrap_);
  FVS_PLAIN_PROPERTY(TCustomMemo, bool, WantReturns, wantReturns_);
  FVS_FIELD_PROPERTY(TCustomMemo, bool, WantTabs, wantTabs_);
  // Scrolls so that the caret is visible.
  void ScrollToCaret();
  // The caret position as column (X) and line (Y).
  TPoint GetCaretPos() const;
  FVS_READ_PROPERTY(TCustomMemo, TPoint, CaretPos);

 protected:
  friend class TMemoStrings;
  friend class MemoWidget;
  bool WantsReturn() const override { return wantReturns_; }
  bool WantsTab() const override { return wantTabs_; }
  bool KeyDownHook(WORD& key, TShiftState shift) override;
  // Inserts text (line breaks as in Text) at a document position; rich
  // edits use the current insertion format.
  virtual void InsertRaw(int docPos, const UnicodeString& s);
  // At the end.
  void AppendRaw(const UnicodeString& s);
  void BeginChange();
  void EndChange();
  bool changePending_ = false;
  TScrollStyle scrollBars_ = ssNone;
  bool wordWrap_ = true;
  bool wantReturns_ = true;
  bool wantTabs_ = false;

 private:
  std::unique_ptr<TStrings> lines_;
};

class TMemo : public TCustomMemo {
 public:
  explicit TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}
};

// The items of a combo box, list box or radio group; the owner keeps its
// widget in step through the hooks.
class TControlItems : public TItemStrings {
 public:
  TControlItems() = default;
  void Put(int i, const UnicodeString& s) override;
  void PutObject(int i, TObject* o) override;
  void Insert(int i, const UnicodeString& s) override;
  void Delete(int i) override;
  void Clear() override;
  int Add(const UnicodeString& s) override;
  void EndUpdate() override;
  // Sorted lists insert in order (case-insensitive).
  bool Sorted = false;
  void Sort();
  std::function<void(int)> Inserted, Deleted, Changed;
  std::function<void()> Cleared;
  // Runs after the last EndUpdate (and after each change outside updates).
  std::function<void()> Updated;

 private:
  void Done();
};

class TComboBox : public TWinControl {
 public:
  explicit TComboBox(TComponent* AOwner);
  ~TComboBox() override;
  TStrings* const Items;
  int GetItemIndex() const;
  // Selects from code: OnChange does not run (as in VCL).
  void SetItemIndex(int i);
  UnicodeString GetText() const override;
  void SetText(UnicodeString v) override;
  FVS_FIELD_PROPERTY(TComboBox, TComboBoxStyle, Style, style_);
  FVS_FIELD_PROPERTY(TComboBox, int, DropDownCount, dropDownCount_);
  bool GetSorted() const;
  void SetSorted(bool v);
  FVS_FIELD_PROPERTY_THEN(TComboBox, int, ItemHeight, itemHeight_, Invalidate);
  FVS_FIELD_PROPERTY(TComboBox, int, MaxLength, maxLength_);
  bool GetDroppedDown() const;
  void SetDroppedDown(bool v);
  TCanvas* GetCanvas() const;
  FVS_PROPERTY(TComboBox, int, ItemIndex);
  FVS_PROPERTY(TComboBox, bool, Sorted);
  FVS_PROPERTY(TComboBox, bool, DroppedDown);
  FVS_READ_PROPERTY(TComboBox, TCanvas*, Canvas);
  bool AutoComplete = true;
  void Clear();
  void SelectAll();

  // A user choice: OnClick, then OnSelect when set, otherwise OnChange.
  // Typing in the edit part runs OnChange.
  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;
  // Owner-draw styles: draw item Index into Rect on Canvas.
  TDrawItemEvent OnDrawItem;

  // The user picks item i (what the mouse or keyboard does).
  void UserSelect(int i);

 protected:
  friend class TControlItems;
  friend class ComboBridge;
  void ApplyColor() override;
  void ApplyFont() override;
  void ItemsChanged();
  void UpdateEditable();

 private:
  std::unique_ptr<TControlItems> items_;
  TComboBoxStyle style_ = csDropDown;
  int dropDownCount_ = 8;
  int itemHeight_ = 16;
  int maxLength_ = 0;
  bool updating_ = false;
  mutable std::unique_ptr<class CanvasSurface> surface_;
};

class TListBox : public TWinControl {
 public:
  explicit TListBox(TComponent* AOwner);
  ~TListBox() override;
  TStrings* const Items;
  int GetItemIndex() const;
  // Selects from code (no OnClick).
  void SetItemIndex(int i);
  FVS_FIELD_PROPERTY(TListBox, bool, MultiSelect, multiSelect_);
  bool GetSelected(int i) const;
  void SetSelected(int i, bool v);
  int GetSelCount() const;
  bool GetSorted() const;
  void SetSorted(bool v);
  FVS_FIELD_PROPERTY(TListBox, TListBoxStyle, Style, style_);
  FVS_FIELD_PROPERTY(TListBox, int, ItemHeight, itemHeight_);
  int GetTopIndex() const;
  void SetTopIndex(int v);
  int GetCount() const { return Items->GetCount(); }
  TCanvas* GetCanvas() const;
  FVS_PROPERTY(TListBox, int, ItemIndex);
  FVS_INDEXED_PROPERTY(TListBox, bool, Selected);
  FVS_READ_PROPERTY(TListBox, int, SelCount);
  FVS_PROPERTY(TListBox, bool, Sorted);
  FVS_PROPERTY(TListBox, int, TopIndex);
  FVS_READ_PROPERTY(TListBox, int, Count);
  FVS_READ_PROPERTY(TListBox, TCanvas*, Canvas);
  bool ExtendedSelect = true;
  void Clear() { Items->Clear(); }
  // The item under a client point, -1 (or the count when !existing) when none.
  int ItemAtPos(const TPoint& p, bool existing) const;
  TRect ItemRect(int i) const;
  // The user selects item i (OnClick runs).
  void UserSelect(int i);

  TDrawItemEvent OnDrawItem;

 protected:
  friend class TControlItems;
  friend class ListBridge;
  void ApplyColor() override;
  void ItemsChanged();

 private:
  std::unique_ptr<TControlItems> items_;
  bool multiSelect_ = false;
  TListBoxStyle style_ = lbStandard;
  int itemHeight_ = 13;
  bool updating_ = false;
  mutable std::unique_ptr<class CanvasSurface> surface_;
};

class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TComponent* AOwner);

 protected:
  TRect AlignRect() const override;
  void TextChanged() override;
  void ApplyColor() override;
};

class TScrollBar : public TWinControl {
 public:
  explicit TScrollBar(TComponent* AOwner);
  FVS_FIELD_PROPERTY(TScrollBar, TScrollBarKind, Kind, kind_);
  int GetMin() const { return min_; }
  void SetMin(int v) { SetParams(position_, v, max_); }
  int GetMax() const { return max_; }
  void SetMax(int v) { SetParams(position_, min_, v); }
  int GetPosition() const { return position_; }
  // Fires OnChange when the position changes (from code as well).
  void SetPosition(int v) { SetParams(v, min_, max_); }
  FVS_FIELD_PROPERTY_THEN(TScrollBar, int, SmallChange, smallChange_, SyncWidget);
  FVS_FIELD_PROPERTY_THEN(TScrollBar, int, LargeChange, largeChange_, SyncWidget);
  FVS_FIELD_PROPERTY(TScrollBar, int, PageSize, pageSize_);
  FVS_PROPERTY(TScrollBar, int, Min);
  FVS_PROPERTY(TScrollBar, int, Max);
  FVS_PROPERTY(TScrollBar, int, Position);
  void SetParams(int APosition, int AMin, int AMax);
  // A scroll by the user: OnScroll (may change the position), then the
  // position is set (OnChange).
  void UserScroll(TScrollCode code, int pos);
  TNotifyEvent OnChange;
  TScrollEvent OnScroll;

 private:
  void SyncWidget();
  TScrollBarKind kind_ = sbHorizontal;
  int min_ = 0, max_ = 100, position_ = 0, smallChange_ = 1, largeChange_ = 1, pageSize_ = 0;
  bool syncing_ = false;
};

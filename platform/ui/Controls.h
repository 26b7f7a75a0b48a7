// TControl and TWinControl: geometry, alignment, anchors, visibility,
// fonts, colours and the mouse/keyboard/focus events shared by every
// control. The Qt widget behind a control is private to platform/ui.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Classes.h"
#include "platform/ui/Graphics.h"

class QWidget;
class TWinControl;
class TForm;
class TPopupMenu;
class TControl;
class VclBridge;

using WORD = uint16_t;

// VCL's set syntax for font styles: `Font->Style = TFontStyles() << fsBold;`.
inline TFontStyles operator<<(TFontStyles s, TFontStyle f) {
  s.insert(f);
  return s;
}
inline TFontStyles operator>>(TFontStyles s, TFontStyle f) {
  s.erase(f);
  return s;
}

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };
// Form and control border styles (controls use bsNone and bsSingle).
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
using TBevelWidth = int;
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCursor = int;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6,
                  crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11,
                  crDrag = -12, crNoDrop = -13, crHSplit = -14, crVSplit = -15, crMultiDrag = -16,
                  crSQLWait = -17, crNo = -18, crAppStart = -19, crHelp = -20, crHandPoint = -21,
                  crSizeAll = -22, crSize = -22;

// Virtual key codes as the window system reports them in OnKeyDown/OnKeyUp.
constexpr WORD VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_CANCEL = 0x03, VK_MBUTTON = 0x04, VK_BACK = 0x08,
               VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
               VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
               VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26,
               VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_SELECT = 0x29, VK_PRINT = 0x2A, VK_SNAPSHOT = 0x2C,
               VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_HELP = 0x2F, VK_LWIN = 0x5B, VK_RWIN = 0x5C,
               VK_APPS = 0x5D, VK_NUMPAD0 = 0x60, VK_NUMPAD1 = 0x61, VK_NUMPAD2 = 0x62, VK_NUMPAD3 = 0x63,
               VK_NUMPAD4 = 0x64, VK_NUMPAD5 = 0x65, VK_NUMPAD6 = 0x66, VK_NUMPAD7 = 0x67, VK_NUMPAD8 = 0x68,
               VK_NUMPAD9 = 0x69, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SEPARATOR = 0x6C, VK_SUBTRACT = 0x6D,
               VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_F2 = 0x71, VK_F3 = 0x72, VK_F4 = 0x73,
               VK_F5 = 0x74, VK_F6 = 0x75, VK_F7 = 0x76, VK_F8 = 0x77, VK_F9 = 0x78, VK_F10 = 0x79,
               VK_F11 = 0x7A, VK_F12 = 0x7B, VK_NUMLOCK = 0x90, VK_SCROLL = 0x91, VK_OEM_1 = 0xBA,
               VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE,
               VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD,
               VK_OEM_7 = 0xDE;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, wchar_t& Key)>;
using TDropFilesEvent = std::function<void(TObject* Sender, const std::vector<UnicodeString>& Files)>;

// Margins (AlignWithMargins) and Padding: four distances that re-lay out
// the owning control or its parent when changed.
class TMargins {
 public:
  TMargins(int l, int t, int r, int b, std::function<void()> changed)
      : l_(l), t_(t), r_(r), b_(b), changed_(std::move(changed)) {}
  int GetLeft() const { return l_; }
  int GetTop() const { return t_; }
  int GetRight() const { return r_; }
  int GetBottom() const { return b_; }
  void SetLeft(int v) { Set(l_, v); }
  void SetTop(int v) { Set(t_, v); }
  void SetRight(int v) { Set(r_, v); }
  void SetBottom(int v) { Set(b_, v); }
  void SetBounds(int l, int t, int r, int b) {
    l_ = l, t_ = t, r_ = r, b_ = b;
    if (changed_) changed_();
  }
  FVS_PROPERTY(TMargins, int, Left);
  FVS_PROPERTY(TMargins, int, Top);
  FVS_PROPERTY(TMargins, int, Right);
  FVS_PROPERTY(TMargins, int, Bottom);

 private:
  void Set(int& f, int v) {
    if (f == v) return;
    f = v;
    if (changed_) changed_();
  }
  int l_, t_, r_, b_;
  std::function<void()> changed_;
};
using TPadding = TMargins;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // --- geometry (pixels, relative to the parent's client area) ---
  int GetLeft() const { return left_; }
  int GetTop() const { return top_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  virtual int GetClientWidth() const { return width_; }
  virtual int GetClientHeight() const { return height_; }
  virtual void SetClientWidth(int v);
  virtual void SetClientHeight(int v);
  TRect GetBoundsRect() const { return TRect(left_, top_, left_ + width_, top_ + height_); }
  void SetBoundsRect(TRect r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
  TRect GetClientRect() const { return TRect(0, 0, GetClientWidth(), GetClientHeight()); }
  TPoint ClientToScreen(const TPoint& p) const;
  TPoint ScreenToClient(const TPoint& p) const;
  // Position of the client area's origin on the screen.
  TPoint GetClientOrigin() const { return ClientToScreen(TPoint(0, 0)); }

  FVS_PROPERTY(TControl, int, Left);
  FVS_PROPERTY(TControl, int, Top);
  FVS_PROPERTY(TControl, int, Width);
  FVS_PROPERTY(TControl, int, Height);
  FVS_PROPERTY(TControl, int, ClientWidth);
  FVS_PROPERTY(TControl, int, ClientHeight);
  FVS_PROPERTY(TControl, TRect, BoundsRect);
  FVS_READ_PROPERTY(TControl, TRect, ClientRect);
  FVS_READ_PROPERTY(TControl, TPoint, ClientOrigin);

  // --- parent, layout ---
  TWinControl* GetParent() const { return parent_; }
  virtual void SetParent(TWinControl* p);
  TAlign GetAlign() const { return align_; }
  void SetAlign(TAlign a);
  TAnchors GetAnchors() const { return anchors_; }
  void SetAnchors(TAnchors a);
  FVS_FIELD_PROPERTY(TControl, bool, AlignWithMargins, alignWithMargins_);
  TMargins* GetMargins() const;
  FVS_PROPERTY(TControl, TWinControl*, Parent);
  FVS_PROPERTY(TControl, TAlign, Align);
  FVS_PROPERTY(TControl, TAnchors, Anchors);
  FVS_READ_PROPERTY(TControl, TMargins*, Margins);

  // --- state and look ---
  bool GetVisible() const { return visible_; }
  virtual void SetVisible(bool v);
  bool GetEnabled() const { return enabled_; }
  virtual void SetEnabled(bool v);
  // Visible and every parent visible (and the form shown).
  bool GetShowing() const;
  virtual UnicodeString GetText() const { return text_; }
  virtual void SetText(UnicodeString v);
  UnicodeString GetCaption() const { return GetText(); }
  void SetCaption(UnicodeString v) { SetText(std::move(v)); }
  TColor GetColor() const { return color_; }
  virtual void SetColor(TColor c);
  FVS_FIELD_PROPERTY(TControl, bool, ParentColor, parentColor_);
  FVS_FIELD_PROPERTY(TControl, bool, ParentFont, parentFont_);
  FVS_FIELD_PROPERTY_THEN(TControl, UnicodeString, Hint, hint_, ApplyHint);
  // The hint without a copy: pages look at it each tick.
  const UnicodeString& HintText() const { return hint_; }
  FVS_FIELD_PROPERTY(TControl, bool, ShowHint, showHint_);
  FVS_FIELD_PROPERTY_THEN(TControl, bool, ParentShowHint, parentShowHint_, ApplyHint);
  TCursor GetCursor() const { return cursor_; }
  void SetCursor(TCursor c);
  TPopupMenu* GetPopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TPopupMenu* m);
  bool GetAutoSize() const { return autoSize_; }
  virtual void SetAutoSize(bool v);
  bool GetTransparent() const { return transparent_; }
  virtual void SetTransparent(bool v);

  FVS_PROPERTY(TControl, bool, Visible);
  FVS_PROPERTY(TControl, bool, Enabled);
  FVS_READ_PROPERTY(TControl, bool, Showing);
  FVS_PROPERTY(TControl, UnicodeString, Caption);
  FVS_PROPERTY(TControl, UnicodeString, Text);
  FVS_PROPERTY(TControl, TColor, Color);
  FVS_PROPERTY(TControl, TCursor, Cursor);
  FVS_PROPERTY(TControl, TPopupMenu*, PopupMenu);
  FVS_PROPERTY(TControl, bool, AutoSize);
  FVS_PROPERTY(TControl, bool, Transparent);
  // Changing the font (any of its properties) updates the control and
  // clears ParentFont, as in VCL.
  TFont* const Font;
  // Accepted for compatibility; drawing is always double-buffered.
  bool DoubleBuffered = false;
  bool ParentBackground = true;

  // --- actions ---
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  void BringToFront();
  void SendToBack();
  // Schedules a repaint (controls with OnPaint run it again).
  virtual void Invalidate();
  // Repaints at once.
  virtual void Repaint();
  void Refresh() { Repaint(); }
  void Update();
  // Runs OnClick (buttons also pass their ModalResult to the form).
  virtual void Click();
  virtual void DblClick();

  // --- events ---
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TMouseWheelEvent OnMouseWheel;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnResize;

  // The Qt widget behind the control; for platform/ui code only.
  QWidget* Widget() const { return widget_; }

 protected:
  // Derived constructors create their widget and attach it once.
  void AttachWidget(QWidget* w);
  // Geometry changed (after the widget moved); sizeChanged when resized.
  virtual void BoundsChanged(bool sizeChanged);
  // Pushes left_/top_/width_/height_ into the widget.
  virtual void ApplyGeometry();
  // Font or colour to push into the widget.
  virtual void ApplyFont();
  virtual void ApplyColor();
  virtual void TextChanged() {}
  virtual void EnabledChanged() {}
  // Sizes the control to its content (labels); called when AutoSize is on.
  virtual void AdjustSize() {}
  // Mouse entry points (Qt events arrive here); overridable.
  virtual void MouseDown(TMouseButton b, TShiftState s, int x, int y);
  virtual void MouseMove(TShiftState s, int x, int y);
  virtual void MouseUp(TMouseButton b, TShiftState s, int x, int y);
  // The colour this control shows (its own or, with ParentColor, its parent's).
  TColor EffectiveColor() const;
  bool EffectiveShowHint() const;
  // Records the anchor origin from the current bounds and parent size.
  void UpdateAnchorRules();
  // Sets bounds without touching the anchor origin (layout passes).
  void SetBoundsFromLayout(int l, int t, int w, int h);
  void ApplyHint();
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void ParentFontChanged();
  void ParentColorChanged();
  void RequestParentRealign();

  QWidget* widget_ = nullptr;
  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = alNone;
  TAnchors anchors_{akLeft, akTop};
  bool visible_ = true;
  bool enabled_ = true;
  UnicodeString text_;
  TColor color_ = clBtnFace;
  bool parentColor_ = false;
  bool parentFont_ = true;
  UnicodeString hint_;
  bool showHint_ = false;
  bool parentShowHint_ = true;
  TCursor cursor_ = crDefault;
  TPopupMenu* popupMenu_ = nullptr;
  bool autoSize_ = false;
  bool transparent_ = false;
  bool alignWithMargins_ = false;
  mutable std::unique_ptr<TMargins> margins_;
  // Anchor origin: bounds and parent client size when last set by code.
  int anchorLeft_ = 0, anchorTop_ = 0, anchorW_ = 0, anchorH_ = 0, anchorPW_ = -1, anchorPH_ = -1;
  bool fontUpdating_ = false;
  bool mouseDownInside_ = false;
  // The widget reports clicks itself (buttons, check boxes, lists); no
  // click is derived from mouse press and release.
  bool clickFromWidget_ = false;

 private:
  friend class VclBridge;
  friend class TWinControl;
  std::unique_ptr<TFont> font_;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  int GetControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* GetControls(int i) const;
  FVS_READ_PROPERTY(TWinControl, int, ControlCount);
  FVS_INDEXED_READ_PROPERTY(TWinControl, TControl*, Controls);
  bool ContainsControl(const TControl* c) const;
  TControl* FindChildControl(const UnicodeString& name) const;

  int GetTabOrder() const;
  void SetTabOrder(int v);
  FVS_FIELD_PROPERTY(TWinControl, bool, TabStop, tabStop_);
  FVS_PROPERTY(TWinControl, int, TabOrder);
  TPadding* GetPadding() const;
  FVS_READ_PROPERTY(TWinControl, TPadding*, Padding);
  FVS_FIELD_PROPERTY(TWinControl, int, BorderWidth, borderWidth_);

  // Whether the control has the keyboard focus (VCL's notion: the control
  // that last received it in its form).
  bool Focused() const;
  bool CanFocus() const;
  // Throws when the control (or a parent inside its form) is hidden or
  // disabled, as VCL does. On a form that is not shown (tests) the focus
  // is recorded: OnExit/OnEnter run and it takes effect when shown.
  virtual void SetFocus();

  // Lays the children out again (Align, Anchors, flow and grid panels).
  void Realign();
  void DisableAlign() { ++alignLock_; }
  void EnableAlign();

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;
  // Files dropped from the desktop onto this control (or a child without
  // its own handler).
  TDropFilesEvent OnDropFiles;

  // The widget children are placed in (platform/ui code only).
  QWidget* ClientWidget() const { return client_; }
  // Where client point (0, 0) lies in ClientWidget(): scroll boxes keep
  // their children's coordinates relative to the visible area, as VCL does.
  virtual TPoint ClientOffset() const { return TPoint(0, 0); }

 protected:
  void AttachClientWidget(QWidget* w) { client_ = w; }
  // The rectangle children are aligned in (VCL's AdjustClientRect).
  virtual TRect AlignRect() const;
  // Places the children; default: Align docking then Anchors.
  virtual void AlignControls();
  void BoundsChanged(bool sizeChanged) override;
  void ApplyFont() override;
  void ApplyColor() override;
  // Called when a child is inserted or removed.
  virtual void ControlsChanged() {}
  // Key entry points; return true to swallow the key.
  virtual bool KeyDownHook(WORD& key, TShiftState shift);
  // Whether the control takes the Return key itself (memos).
  virtual bool WantsReturn() const { return false; }
  // Whether Tab reaches the key events instead of moving the focus.
  virtual bool WantsTab() const { return false; }
  // Whether Return/Escape stay with the control instead of pressing the
  // form's Default/Cancel button.
  virtual bool WantsDialogKey(WORD key) const { return key == VK_RETURN && WantsReturn(); }
  void DoEnter();
  void DoExit();

  std::vector<TControl*> controls_;
  QWidget* client_ = nullptr;
  bool tabStop_ = false;
  int tabOrder_ = -1;
  int borderWidth_ = 0;
  mutable std::unique_ptr<TPadding> padding_;
  int alignLock_ = 0;
  bool aligning_ = false;
  bool alignPending_ = false;
  // Focus bookkeeping of a top-level container (form): the control that
  // last received the focus inside it.
  TWinControl* entered_ = nullptr;
  // Set by TUpDown on its associate (arrow keys step it).
  TControl* upDownBuddy_ = nullptr;

 private:
  friend class VclBridge;
  friend class TControl;
  void InsertControl(TControl* c);
  void RemoveControl(TControl* c);
};

// Controls without children of their own in VCL; here they are widgets too.
using TGraphicControl = TControl;
using TCustomControl = TWinControl;

// The form a control sits on (nullptr when none).
TForm* GetParentForm(const TControl* c);

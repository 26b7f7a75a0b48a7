// Forms, frames, scroll boxes, the application object, the screen and the
// mouse, message boxes and the shell's "open".
#pragma once
#include <exception>
#include <functional>
#include <vector>

#include "platform/ui/Controls.h"

class TMainMenu;
class QEventLoop;

enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
                 poMainFormCenter, poOwnerFormCenter };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;

using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                       mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10, mrClose = 11;

// Message box flags and answers (the Win32 values).
constexpr int MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
              MB_RETRYCANCEL = 0x5, MB_ICONHAND = 0x10, MB_ICONERROR = 0x10, MB_ICONSTOP = 0x10,
              MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30, MB_ICONASTERISK = 0x40,
              MB_ICONINFORMATION = 0x40, MB_DEFBUTTON1 = 0x0, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200,
              MB_APPLMODAL = 0x0, MB_SYSTEMMODAL = 0x1000, MB_TASKMODAL = 0x2000, MB_SETFOREGROUND = 0x10000,
              MB_TOPMOST = 0x40000;
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// A top-level window (or, with a Parent, a window hosted in a control).
// Build it in the constructor of a derived class:
//   TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
//     Caption = L"Title"; ClientWidth = 400; ClientHeight = 300;
//     Button1 = new TButton(this); Button1->Parent = this; ...
//   }
class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  // Outer size includes a fixed window frame (FrameWidth x FrameHeight,
  // the menu bar adds to the height); ClientWidth/ClientHeight are exact.
  int GetClientWidth() const override;
  int GetClientHeight() const override;
  void SetClientWidth(int v) override;
  void SetClientHeight(int v) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  FVS_FIELD_PROPERTY(TForm, TFormBorderStyle, BorderStyle, borderStyle_);
  FVS_PLAIN_PROPERTY(TForm, TPosition, Position, position_);
  FVS_FIELD_PROPERTY_THEN(TForm, TFormStyle, FormStyle, formStyle_, ApplyWindowFlags);
  TWindowState GetWindowState() const;
  void SetWindowState(TWindowState v);
  FVS_FIELD_PROPERTY_THEN(TForm, TBorderIcons, BorderIcons, borderIcons_, ApplyWindowFlags);
  TMainMenu* GetMenu() const { return menu_; }
  void SetMenu(TMainMenu* m);
  FVS_FIELD_PROPERTY(TForm, TModalResult, ModalResult, modalResult_);
  TWinControl* GetActiveControl() const { return activeControl_; }
  void SetActiveControl(TWinControl* c);
  bool GetActive() const;
  TCanvas* GetCanvas() const;
  TBitmap* GetIcon() const;

  FVS_PROPERTY(TForm, TWindowState, WindowState);
  FVS_PROPERTY(TForm, TMainMenu*, Menu);
  FVS_PROPERTY(TForm, TWinControl*, ActiveControl);
  FVS_READ_PROPERTY(TForm, bool, Active);
  FVS_READ_PROPERTY(TForm, TCanvas*, Canvas);
  // Window icon; load or draw into it before showing the form.
  FVS_READ_PROPERTY(TForm, TBitmap*, Icon);
  // The form's key events run before those of the focused control.
  bool KeyPreview = false;
  bool AutoScroll = false;

  void SetVisible(bool v) override;
  void SetText(UnicodeString v) override;
  void SetParent(TWinControl* p) override;
  void Invalidate() override;
  void Show();
  void Hide() { SetVisible(false); }
  // Asks OnCloseQuery, then OnClose decides (hide by default; the main
  // form ends the application). On a modal form: ModalResult = mrCancel.
  void Close();
  bool CloseQuery();
  // Shows the form, runs a nested message loop (timers keep running) until
  // ModalResult is set and the close is accepted, hides it and returns
  // ModalResult. A test hook may answer instead (platform/ui/UiTest.h).
  TModalResult ShowModal();
  bool Modal() const { return modal_; }
  // Deletes the form once the current event has been handled.
  void Release();
  void BringToFront();
  void SetFocus() override;
  // Runs OnCreate once (Application->CreateForm calls it after setting the
  // form pointer; forms created with `new` may call it themselves).
  void DoCreate();

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnPaint;

  // A window larger than the screen's work area is shown at the work
  // area's size; its inside keeps the form's client size and scrolls
  // (Width, Height and ClientWidth, ClientHeight stay the form's own).
  bool ClientScrolls() const { return scroller_ != nullptr && clientScrolls_; }

  // Fixed window-frame size used for Width/Height.
  int FrameWidth() const;
  int FrameHeight() const;
  int MenuHeight() const;

 protected:
  void ApplyGeometry() override;
  void ApplyColor() override;
  void ApplyFont() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TRect AlignRect() const override;

 private:
  friend class VclBridge;
  friend class FormBridge;
  void LayoutChrome();
  void ApplyWindowFlags();
  void PlaceOnShow();
  void DoCloseModal();

  int cw_ = 0, ch_ = 0;
  TFormBorderStyle borderStyle_ = bsSizeable;
  TPosition position_ = poDesigned;
  TFormStyle formStyle_ = fsNormal;
  TWindowState windowState_ = wsNormal;
  TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
  TMainMenu* menu_ = nullptr;
  TModalResult modalResult_ = mrNone;
  TWinControl* activeControl_ = nullptr;
  bool modal_ = false;
  bool created_ = false;
  bool shownOnce_ = false;
  bool closing_ = false;
  int hookCalls_ = 0;
  QEventLoop* modalLoop_ = nullptr;
  QWidget* menuBar_ = nullptr;
  class QScrollArea* scroller_ = nullptr;  // made the first time the window is larger than the work area
  bool clientScrolls_ = false;
  mutable std::unique_ptr<class CanvasSurface> surface_;
  mutable std::unique_ptr<TBitmap> icon_;
};

// A container built like a form and hosted in another control.
class TFrame : public TWinControl {
 public:
  explicit TFrame(TComponent* AOwner);
  void ApplyColor() override;
};

class TScrollBox;
// The scroll bars of a scroll box (position in pixels).
class TControlScrollBar {
 public:
  TControlScrollBar(TScrollBox* box, bool vertical) : box_(box), vertical_(vertical) {}
  int GetPosition() const;
  void SetPosition(int v);
  int GetRange() const;
  FVS_FIELD_PROPERTY(TControlScrollBar, bool, Visible, visible_);
  FVS_FIELD_PROPERTY(TControlScrollBar, int, Increment, increment_);
  FVS_PROPERTY(TControlScrollBar, int, Position);
  FVS_READ_PROPERTY(TControlScrollBar, int, Range);

 private:
  TScrollBox* box_;
  bool vertical_;
  bool visible_ = true;
  int increment_ = 8;
};

// A client area that scrolls when its children reach beyond it.
class TScrollBox : public TWinControl {
 public:
  explicit TScrollBox(TComponent* AOwner);
  ~TScrollBox() override;
  int GetClientWidth() const override;
  int GetClientHeight() const override;
  FVS_FIELD_PROPERTY(TScrollBox, TBorderStyle, BorderStyle, borderStyle_);
  TControlScrollBar* const HorzScrollBar;
  TControlScrollBar* const VertScrollBar;
  bool AutoScroll = true;
  void ScrollInView(TControl* c);
  // The width of a vertical scroll bar (the height of a horizontal one).
  int BarExtent() const;
  // Recomputes the scrolled area from the children.
  void UpdateRange();
  TPoint ClientOffset() const override { return TPoint(hpos_, vpos_); }

 protected:
  friend class ScrollBoxBridge;
  void AlignControls() override;
  TRect AlignRect() const override;
  // The scroll bars moved: children move with the content (their
  // coordinates stay relative to the visible area).
  void Scrolled(int h, int v);
  void ControlsChanged() override;
  void ApplyColor() override;

 private:
  friend class TControlScrollBar;
  TBorderStyle borderStyle_ = bsSingle;
  std::unique_ptr<TControlScrollBar> hsb_, vsb_;
  bool needV_ = false, needH_ = false;
  int hpos_ = 0, vpos_ = 0;
  int rangeW_ = 0, rangeH_ = 0;
};

// The application object.
class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;
  // Creates the window system (once); argc/argv are kept for it.
  void Initialize();
  void Initialize(int& argc, char** argv);
  // Creates a form owned by the application; the first one becomes the
  // main form. The pointer is set before OnCreate runs.
  template <class F>
  void CreateForm(F*& ref) {
    ref = new F(this);
    FormCreated(ref);
  }
  template <class F>
  void CreateForm(F** ref) {
    CreateForm(*ref);
  }
  // Shows the main form and runs the message loop until Terminate (the
  // main form's close); then deletes the forms. Returns 0.
  int Run();
  void ProcessMessages();
  // Handles events until the queue is empty or `ms` passed, whichever is
  // later only when timers are due (see UiTest::ProcessMessagesFor).
  void Terminate();
  bool GetTerminated() const { return terminated_; }
  FVS_READ_PROPERTY(TApplication, bool, Terminated);
  FVS_FIELD_PROPERTY(TApplication, UnicodeString, Title, title_);
  TForm* GetMainForm() const { return mainForm_; }
  FVS_READ_PROPERTY(TApplication, TForm*, MainForm);
  UnicodeString GetExeName() const;
  FVS_READ_PROPERTY(TApplication, UnicodeString, ExeName);
  bool ShowMainForm = true;
  bool MainFormOnTaskBar = false;
  int HintPause = 500;
  int HintHidePause = 2500;

  // A message box; returns IDOK, IDCANCEL, IDYES, IDNO, ...
  int MessageBox(const UnicodeString& Text, const UnicodeString& Caption, int Flags = MB_OK);
  // The exception dialog (the exception's message, the title as caption).
  void ShowException(const std::exception& E);
  // Handles the exception being caught: OnException when set, otherwise
  // ShowException. Call only inside a catch block.
  void HandleException(TObject* Sender);
  std::function<void(TObject* Sender, const std::exception& E)> OnException;
  // Kept for code that answers the framework's main-window handle request;
  // there is no such request here, so it is never called.
  std::function<void(void*& Handle)> OnGetMainFormHandle;
  void BringToFront();
  void Minimize();
  void Restore();

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TForm;
  void FormCreated(TForm* f);
  UnicodeString title_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
};

extern TApplication* Application;

class TScreen {
 public:
  TCursor GetCursor() const { return cursor_; }
  void SetCursor(TCursor c);
  int GetWidth() const;
  int GetHeight() const;
  // The part of the screen a window may take (the desktop's panels left
  // out). Without a display there is no limit unless a test sets one
  // (UiTest::ScreenWorkArea).
  TRect GetWorkAreaRect() const;
  int GetWorkAreaWidth() const { return GetWorkAreaRect().Width(); }
  int GetWorkAreaHeight() const { return GetWorkAreaRect().Height(); }
  int GetPixelsPerInch() const { return 96; }
  TForm* GetActiveForm() const;
  int GetFormCount() const;
  TForm* GetForms(int i) const;
  FVS_PROPERTY(TScreen, TCursor, Cursor);
  FVS_READ_PROPERTY(TScreen, int, Width);
  FVS_READ_PROPERTY(TScreen, int, Height);
  FVS_READ_PROPERTY(TScreen, TRect, WorkAreaRect);
  FVS_READ_PROPERTY(TScreen, int, WorkAreaWidth);
  FVS_READ_PROPERTY(TScreen, int, WorkAreaHeight);
  FVS_READ_PROPERTY(TScreen, int, PixelsPerInch);
  FVS_READ_PROPERTY(TScreen, TForm*, ActiveForm);
  FVS_READ_PROPERTY(TScreen, int, FormCount);
  FVS_INDEXED_READ_PROPERTY(TScreen, TForm*, Forms);

 private:
  TCursor cursor_ = crDefault;
};
extern TScreen* Screen;

class TMouse {
 public:
  TPoint GetCursorPos() const;
  void SetCursorPos(TPoint p);
  FVS_PROPERTY(TMouse, TPoint, CursorPos);
};
extern TMouse* Mouse;
bool GetCursorPos(TPoint* p);

// Opens a web address or a document with the desktop's handler; false when
// nothing could open it. A test hook may record instead (UiTest.h).
bool ShellOpen(const UnicodeString& urlOrPath);

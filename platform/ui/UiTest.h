// Test support for windows built on platform/ui: hooks that answer message
// boxes and modal forms, simulated user actions, a message pump with a
// time budget and PNG snapshots. No Qt headers; usable from any test.
//
//   UiTest::MessageBoxRecorder boxes;          // records, answers IDOK/IDYES
//   boxes.Answers.push_back(IDNO);             // next answer
//   UiTest::ModalAnswerer modal([](TForm& f) { f.ModalResult = mrOk; });
//   UiTest::TypeText(Form->Edit1, L"12.5");    // types, then leaves (OnExit)
//   UiTest::Click(Form->Button1);
//   EXPECT_EQ(boxes.Last().Text, L"Password  Errata !");
#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/sys/NonCopyable.h"
#include "platform/ui/Controls.h"

class TForm;
class TMenuItem;
class TComboBox;
class TListBox;
class TTreeView;
class TTreeNode;
class TStringGrid;
class TPageControl;
class TScrollBar;
class TTrackBar;
class TUpDown;
class TRadioGroup;
class TCommonDialog;

namespace UiTest {

struct MessageBoxCall {
  enum Kind { kMessageBox, kShowMessage, kMessageDlg, kException };
  Kind kind = kMessageBox;
  UnicodeString Text;
  UnicodeString Caption;
  int Flags = 0;  // MB_* (MessageDlg calls are mapped to MB_* as well)
};
// Answers a message box instead of showing it: returns IDOK, IDYES, ...
using MessageBoxHook = std::function<int(const MessageBoxCall&)>;
// Installs the hook (an empty one restores the real boxes); returns the
// previous hook.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);
// The answer a user pressing Enter would give (the default button).
int DefaultAnswer(int flags);

// Records every message box while it lives; answers from Answers in
// order, then with the default button.
class MessageBoxRecorder : NonCopyable {
 public:
  MessageBoxRecorder();
  ~MessageBoxRecorder();
  std::vector<MessageBoxCall> Calls;
  std::deque<int> Answers;
  const MessageBoxCall& Last() const;
  std::vector<UnicodeString> Texts() const;
  int Count() const { return static_cast<int>(Calls.size()); }
  void Clear() { Calls.clear(); }

 private:
  MessageBoxHook previous_;
};

// Called when a form is about to run modally (after OnShow, inside its
// loop): fill it in and set ModalResult (or click a button). When a close
// is refused the hook runs again. If the hook leaves the form open it
// keeps running its loop (its timers may close it); after 10 s it is
// closed with mrCancel.
using ModalHook = std::function<void(TForm& form)>;
ModalHook SetModalHook(ModalHook hook);

class ModalAnswerer : NonCopyable {
 public:
  explicit ModalAnswerer(ModalHook hook);
  ~ModalAnswerer();
  int Calls = 0;
  std::vector<UnicodeString> Captions;  // captions of the forms shown

 private:
  ModalHook previous_;
};

// ShellOpen records instead of launching while this lives.
class ShellOpenRecorder : NonCopyable {
 public:
  ShellOpenRecorder();
  ~ShellOpenRecorder();
  std::vector<UnicodeString> Opened;

 private:
  std::function<bool(const UnicodeString&)> previous_;
};
std::function<bool(const UnicodeString&)> SetShellOpenHook(std::function<bool(const UnicodeString&)> hook);

// Answers file, colour and font dialogs instead of showing them: fill the
// dialog (FileName, FilterIndex, Color ...) and return true for OK, false
// for Cancel. Without a hook and without a display, dialogs are cancelled.
using DialogHook = std::function<bool(TCommonDialog& dialog)>;
DialogHook SetDialogHook(DialogHook hook);
// Answers InputQuery/InputBox: set value, return true for OK.
using InputQueryHook =
    std::function<bool(const UnicodeString& caption, const UnicodeString& prompt, UnicodeString& value)>;
InputQueryHook SetInputQueryHook(InputQueryHook hook);

// Creates the application object (off-screen without a display).
void EnsureApplication();
// Runs the message loop for `ms` milliseconds (timers fire).
void ProcessMessagesFor(int ms);
// Handles the events that are pending now.
void ProcessMessages();
// Saves the control as it looks on screen (works off-screen).
bool GrabToPng(TControl* c, const UnicodeString& path);
// Whether the window system shows c's hint (its own ShowHint, or its
// parent's while it follows the parent's).
bool HintShown(const TControl* c);
// The tip the window system shows while the pointer rests on c's centre
// (what lies on top there answers); empty when none shows.
UnicodeString HoverHint(TControl* c);
// The texts a PDF file written by the printer's PDF target shows, page by
// page: one string per text object, its glyphs read back through the
// font's ToUnicode map. Empty for a file it cannot read.
std::vector<std::vector<UnicodeString>> PdfPageTexts(const UnicodeString& path);

// --- simulated user actions (exceptions from handlers are shown by the
// exception dialog, as for a real user) ---

// Moves the focus to c (OnExit of the previous control, OnEnter of c).
void Focus(TWinControl* c);
// Focus leaves c for its form (OnExit fires).
void Leave(TWinControl* c);
// A mouse click: buttons, check boxes (toggle), radio buttons, speed
// buttons (down/up rules), tool buttons, labels, panels, images ...
void Click(TControl* c);
void DblClick(TControl* c);
void ClickMenu(TMenuItem* item);
// What the window system shows for a menu item: its text, and whether it
// is a separator line.
UnicodeString MenuShownText(TMenuItem* item);
// The title bar's text as the window system composes it (the form's
// caption, plus the application's display name when one is set; the
// program's file name when the form has no caption).
UnicodeString ShownWindowTitle(TForm* form);
// The program's file name, which titles a window that has no title.
UnicodeString ProgramFileName();
bool MenuShownAsSeparator(TMenuItem* item);
// Focuses an edit, memo or editable combo, replaces its text as typing
// would (OnChange), then leaves it (OnExit) when `leave`.
void TypeText(TWinControl* c, const UnicodeString& text, bool leave = true);
// A key press on the focused control c: OnKeyDown, OnKeyPress (for a
// character), then the control's own handling; then OnKeyUp.
void PressKey(TWinControl* c, WORD vk, TShiftState shift = {});
void PressChar(TWinControl* c, wchar_t ch);
// Choices as a user makes them (their change events fire).
void SelectComboItem(TComboBox* c, int index);
void SelectListItem(TListBox* c, int index);
void SelectRadioItem(TRadioGroup* c, int index);
void SelectTreeNode(TTreeView* t, TTreeNode* node);
void SelectTab(TPageControl* p, int index);
void ClickCell(TStringGrid* g, int col, int row);
void Scroll(TScrollBar* s, int position);
void Scroll(TTrackBar* s, int position);
// Clicks the up (true) or down arrow.
void ClickUpDown(TUpDown* u, bool up);
void MouseDown(TControl* c, TMouseButton b, int x, int y, TShiftState shift = {});
void MouseMove(TControl* c, int x, int y, TShiftState shift = {});
void MouseUp(TControl* c, TMouseButton b, int x, int y, TShiftState shift = {});
void DropFiles(TControl* target, const std::vector<UnicodeString>& files);
// A close request from the window frame (the title bar's close button).
void CloseFromFrame(TForm* f);
// The user drags the window frame: the window's inside becomes w x h.
void ResizeFromFrame(TForm* f, int w, int h);

// The same actions as window-system events, through the full dispatch
// path (show the form first): a left click at a client point, a key
// press and release on the control that has the focus.
void NativeClick(TControl* c, int x, int y);
void NativeKey(WORD vk, TShiftState shift = {});
void NativeChar(wchar_t ch);

// The screen's work area as a screen of that size gives it, for windows
// placed and limited from now on (nullopt: the real screen's; without a
// display, no limit). Returns the previous setting.
std::optional<TRect> SetScreenWorkArea(std::optional<TRect> area);
class ScreenWorkArea : NonCopyable {
 public:
  explicit ScreenWorkArea(const TRect& area) : previous_(SetScreenWorkArea(area)) {}
  ~ScreenWorkArea() { SetScreenWorkArea(previous_); }

 private:
  std::optional<TRect> previous_;
};
// The outer size of the top-level window as the window system shows it
// (with the form's frame), which a form larger than the work area keeps
// below its own Width and Height.
TPoint ShownWindowSize(TForm* f);
// Scrolls every scroll box and scrolled window around c so that c comes
// into view, as a user scrolls to it; true when c is then wholly shown
// inside its window (false for a control that is hidden or cut by a
// parent that does not scroll).
bool ScrollToShow(TControl* c);

// The texts of PdfPageTexts, all pages in file order in one list.
std::vector<UnicodeString> PdfText(const UnicodeString& path);

}  // namespace UiTest

// Forms: modal loops and results, closing rules, timers, message boxes,
// exceptions from handlers, focus (OnEnter/OnExit) and ownership.
#include <stdexcept>

#include "UiFixture.h"
#include "platform/ui/FaultText.h"
#include "platform/ui/ScreenText.h"
#include "tests/support/NewChild.h"

namespace {

// Exercises forms through a small password dialog and the fixture's own form. Modal tests answer
// ShowModal either with a ModalAnswerer, which is handed the open form, or with a timer running in
// the real nested loop. The other form tests simulate the user through UiTest, pump messages where
// work is deferred, and read message boxes back from Boxes(). Hooks and application-wide handlers
// are shared state, so they are put back or cleared after use. The application's own loop is
// tested in a child process, and the last group covers file dialogs and input boxes.
class Dialog : public TForm {
 public:
  // The form owns the children, which ties their lifetime to it, and is also their Parent, which
  // places them in its window. Both links are needed: the constructor argument sets only the
  // owner.
  explicit Dialog(TComponent* owner) : TForm(owner) {
    Caption = L"Password";
    ClientWidth = 200;
    ClientHeight = 100;
    Edit1 = new TEdit(this);
    Edit1->Parent = this;
    Ok = new TButton(this);
    Ok->Parent = this;
    Ok->SetBounds(10, 60, 75, 25);
    // A click on a button with a ModalResult hands that value to the form, which is what ends
    // ShowModal; no click handler is needed.
    Ok->ModalResult = mrOk;
    Ok->Default = true;
    Cancel = new TButton(this);
    Cancel->Parent = this;
    Cancel->SetBounds(100, 60, 75, 25);
    Cancel->ModalResult = mrCancel;
    // The property, not the field of the same name: it makes Escape press this button, as Default
    // makes Enter press Ok.
    Cancel->Cancel = true;
  }
  // Owned by the form, so never deleted through these pointers, which are valid only while the
  // dialog lives.
  TEdit* Edit1;
  TButton* Ok;
  TButton* Cancel;
};

using Forms = UiFixture;

// The answerer must exist before ShowModal is called: its function runs inside that call, fills
// the edit and clicks Ok, and only then does ShowModal return.
TEST_F(Forms, ModalHookFillsTheFormAndItsButtonClosesIt) {
  UiTest::ModalAnswerer modal([](TForm& f) {
    // The cast holds because the only form shown modally in this test is a Dialog.
    auto& d = static_cast<Dialog&>(f);
    UiTest::TypeText(d.Edit1, L"secret");
    UiTest::Click(d.Ok);
  });
  Dialog d(nullptr);
  int shows = 0, closes = 0;
  d.OnShow = [&](TObject*) { ++shows; };
  d.OnClose = [&](TObject*, TCloseAction& a) {
    ++closes;
    // caHide is the action offered to the handler by default; leaving it alone lets the close go
    // ahead.
    EXPECT_EQ(a, caHide);
  };
  EXPECT_EQ(d.ShowModal(), mrOk);
  // Closing only hides the form, so its controls can still be read after ShowModal returns.
  EXPECT_EQ(d.Edit1->Text(), L"secret");
  EXPECT_EQ(modal.Calls, 1);
  EXPECT_EQ(modal.Captions, std::vector<UnicodeString>{L"Password"});
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(d.Visible);
  EXPECT_FALSE(d.Modal());
}

TEST_F(Forms, EnterAndEscapePressTheDefaultAndCancelButtons) {
  // Each key gets a fresh dialog and answerer, so no result carries over from the previous round.
  // The key goes to the edit, not to a button, so the form has to find the button itself.
  for (auto [key, expected] : {std::pair{VK_RETURN, mrOk}, std::pair{VK_ESCAPE, mrCancel}}) {
    // A plain copy for the lambda, since C++17 does not allow a structured binding to be captured.
    WORD k = key;
    UiTest::ModalAnswerer modal([k](TForm& f) { UiTest::PressKey(static_cast<Dialog&>(f).Edit1, k); });
    Dialog d(nullptr);
    EXPECT_EQ(d.ShowModal(), expected) << k;
  }
}

TEST_F(Forms, CloseQueryRefusesUntilAllowedWhileTimersRunInTheModalLoop) {
  // No hook: a real nested loop that a timer on the form drives.
  Dialog d(nullptr);
  int ticks = 0, queries = 0;
  auto* t = new TTimer(&d);
  t->Interval = 5;
  t->OnTimer = [&](TObject*) {
    ++ticks;
    // Each tick asks again to close. While the query refuses, the nested loop goes on and a later
    // tick repeats the request.
    d.ModalResult = mrOk;
  };
  // Queries 1 and 2 are refused and the third is allowed, so exactly three are expected.
  d.OnCloseQuery = [&](TObject*, bool& can) { can = ++queries >= 3; };
  EXPECT_EQ(d.ShowModal(), mrOk);
  EXPECT_EQ(queries, 3);
  // Only a lower bound: the timer may tick more often than the form asks.
  EXPECT_GE(ticks, 3);
}

TEST_F(Forms, HookRunsAgainAfterARefusedClose) {
  int queries = 0;
  UiTest::ModalAnswerer modal([](TForm& f) { f.ModalResult = mrYes; });
  Dialog d(nullptr);
  // Refuses the first query (1 > 1 is false) and allows the second. The refused form is still
  // open, so the answerer is called again, twice in all.
  d.OnCloseQuery = [&](TObject*, bool& can) { can = ++queries > 1; };
  EXPECT_EQ(d.ShowModal(), mrYes);
  EXPECT_EQ(modal.Calls, 2);
}

// A hook may keep its form busy longer than a form left open is given
// (10 s: a loaded machine is slow); the form stays open until the hook
// closes it.
TEST_F(Forms, AHookBusyLongerThanTheWatchdogKeepsItsFormOpen) {
  // Starts as a value the form should not report, so mrNone below proves that the hook got past
  // its wait and read the result.
  TModalResult whileBusy = mrYes;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    // Half a second beyond the 10 s limit, with messages still handled, so a limit that ignored
    // the busy hook would have time to act.
    UiTest::ProcessMessagesFor(10500);
    whileBusy = f.ModalResult;
    UiTest::Click(static_cast<Dialog&>(f).Ok);
  });
  Dialog d(nullptr);
  EXPECT_EQ(d.ShowModal(), mrOk);
  EXPECT_EQ(whileBusy, mrNone);
  EXPECT_EQ(modal.Calls, 1);
}

TEST_F(Forms, OnCloseCanKeepAModalFormOpen) {
  int closes = 0;
  UiTest::ModalAnswerer modal([](TForm& f) { f.ModalResult = mrOk; });
  Dialog d(nullptr);
  d.OnClose = [&](TObject*, TCloseAction& a) {
    // caNone cancels the first close although the result was set. The answerer then sets mrOk
    // again, and the second close keeps the default action, so `closes` ends at 2.
    if (++closes == 1) a = caNone;
  };
  EXPECT_EQ(d.ShowModal(), mrOk);
  EXPECT_EQ(closes, 2);
}

TEST_F(Forms, CloseOfAShownFormAsksAndHides) {
  form_->Show();
  bool allow = false;
  int hides = 0;
  // Captures `allow` by reference, so changing the variable later changes the answer without a new
  // handler.
  form_->OnCloseQuery = [&](TObject*, bool& can) { can = allow; };
  form_->OnHide = [&](TObject*) { ++hides; };
  form_->Close();
  EXPECT_TRUE(form_->Visible);
  allow = true;
  // The frame's close button must go through the same query as Close() does from code; only the
  // answer differs this time.
  UiTest::CloseFromFrame(form_);
  EXPECT_FALSE(form_->Visible);
  // The refused close must not have run OnHide, so one is the total for both attempts.
  EXPECT_EQ(hides, 1);
}

TEST_F(Forms, CloseWithCaFreeDeletesTheFormLater) {
  auto* f = new TForm(nullptr);
  bool gone = false;
  auto* probe = new TTimer(f);  // owned: goes with the form
  // Never meant to tick: the timer serves only to show that owned components go with the form.
  probe->Enabled = false;
  f->OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
  f->Show();
  f->Close();
  // The delete waits for the message loop, so code still running on the form when Close returns
  // does not lose it.
  EXPECT_TRUE(TComponent::IsAlive(f));
  UiTest::ProcessMessages();
  // Both pointers may be dangling by now, so they are only passed to IsAlive and never
  // dereferenced.
  gone = !TComponent::IsAlive(f) && !TComponent::IsAlive(probe);
  EXPECT_TRUE(gone);
}

TEST_F(Forms, TimersFollowIntervalAndEnabled) {
  auto* t = new TTimer(form_);
  int ticks = 0;
  t->OnTimer = [&](TObject*) { ++ticks; };
  t->Interval = 0;  // never ticks
  UiTest::ProcessMessagesFor(30);
  EXPECT_EQ(ticks, 0);
  t->Interval = 5;
  t->Enabled = false;  // created enabled; now off
  UiTest::ProcessMessagesFor(30);
  EXPECT_EQ(ticks, 0);
  t->Enabled = true;
  // Far longer than two 5 ms intervals need, so that a slow machine still passes; the check is a
  // minimum, not an exact count.
  UiTest::ProcessMessagesFor(200);
  EXPECT_GE(ticks, 2);
  t->Enabled = false;
  // The count is taken after switching off, so any later tick shows as a difference.
  int seen = ticks;
  UiTest::ProcessMessagesFor(30);
  EXPECT_EQ(ticks, seen);
}

TEST_F(Forms, ATimerMayDeleteItselfInItsHandler) {
  auto* t = new TTimer(form_);
  int ticks = 0;
  t->Interval = 1;
  t->OnTimer = [&](TObject* s) {
    // Counted before the delete, because the handler and its captures may go with the timer.
    ++ticks;
    delete s;
  };
  UiTest::ProcessMessagesFor(50);
  EXPECT_EQ(ticks, 1);
}

TEST_F(Forms, MessageBoxesAreRecordedAndAnswered) {
  // One answer is queued and this box uses it up. The next box finds the queue empty and gets its
  // default button: the second of Yes, No, Cancel, which is again IDNO.
  Boxes().Answers.push_back(IDNO);
  Application->Title = L"FVS Configurator";
  EXPECT_EQ(Application->MessageBox(L"Password  Errata !", L"Attenzione", MB_YESNO | MB_ICONWARNING), IDNO);
  EXPECT_EQ(Application->MessageBox(L"Salvare?", L"", MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);  // default button
  ShowMessage(L"Fatto");
  // No answer is queued here either, so the default button, OK, decides the result.
  EXPECT_EQ(MessageDlg(L"Sure?", mtConfirmation, TMsgDlgButtons{mbOK, mbCancel}), mrOk);
  ASSERT_EQ(Boxes().Count(), 4);
  EXPECT_EQ(Boxes().Calls[0].Text, L"Password  Errata !");
  EXPECT_EQ(Boxes().Calls[0].Caption, L"Attenzione");
  EXPECT_EQ(Boxes().Calls[0].Flags, MB_YESNO | MB_ICONWARNING);
  EXPECT_EQ(Boxes().Calls[2].kind, UiTest::MessageBoxCall::kShowMessage);
  // ShowMessage takes no caption, so the application's title is used.
  EXPECT_EQ(Boxes().Calls[2].Caption, L"FVS Configurator");
  // The button set is translated to the matching message box flags, and the confirmation type to
  // the question icon.
  EXPECT_EQ(Boxes().Calls[3].Flags, MB_OKCANCEL | MB_ICONQUESTION);
}

// Each dialog type's caption and icon; another type shows the title.
TEST_F(Forms, MessageDlgCaptionAndIconByType) {
  // Needed for the mtCustom row, whose caption falls back to this title.
  Application->Title = L"FVS Configurator";
  const struct {
    TMsgDlgType type;
    const wchar_t* caption;
    int icon;
  } cases[] = {{mtWarning, L"Warning", MB_ICONWARNING},
               {mtError, L"Error", MB_ICONERROR},
               {mtInformation, L"Information", MB_ICONINFORMATION},
               {mtConfirmation, L"Confirm", MB_ICONQUESTION},
               {mtCustom, L"FVS Configurator", 0}};
  for (const auto& c : cases) MessageDlg(L"x", c.type, TMsgDlgButtons{mbOK});
  ASSERT_EQ(Boxes().Count(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Boxes().Calls[i].Caption, cases[i].caption) << i;
    // MB_OK is 0, so for a lone OK button the flags are just the icon's.
    EXPECT_EQ(Boxes().Calls[i].Flags, MB_OK | cases[i].icon) << i;
  }
}

TEST_F(Forms, ExceptionsFromHandlersAreShownNotPropagated) {
  Application->Title = L"FVS Configurator";
  auto* b = NewChild<TButton>(form_);
  b->OnClick = [](TObject*) { throw Exception(L"Valore non valido"); };
  auto* t = new TTimer(form_);
  t->Interval = 1;
  t->OnTimer = [t](TObject*) {
    // Switched off before the throw, which skips whatever would follow it; otherwise each tick
    // would add a box and the count of 2 would not hold.
    t->Enabled = false;
    throw std::runtime_error("boom");
  };
  // Sets the text shown for exceptions that are not the framework's own, such as the runtime_error
  // above.
  SetFaultText([] { return UnicodeString(L"Operation failed"); });
  form_->Show();
  UiTest::Click(b);  // a user's click: caught at the dispatch boundary
  UiTest::ProcessMessagesFor(50);
  ASSERT_EQ(Boxes().Count(), 2);
  EXPECT_EQ(Boxes().Calls[0].kind, UiTest::MessageBoxCall::kException);
  // The framework's own exception keeps its message, and the box adds the closing full stop.
  EXPECT_EQ(Boxes().Calls[0].Text, L"Valore non valido.");
  EXPECT_EQ(Boxes().Calls[0].Caption, L"FVS Configurator");
  EXPECT_EQ(Boxes().Calls[0].Flags, MB_OK | MB_ICONERROR);
  // A library's words never reach the user: the program's text does.
  EXPECT_EQ(Boxes().Calls[1].Text, L"Operation failed.");
  // The setting outlives this test, so it is cleared for the tests that follow.
  SetFaultText(nullptr);
  // Code calling Click() directly gets the exception, as in VCL.
  EXPECT_THROW(b->Click(), Exception);
}

TEST_F(Forms, OnExceptionReplacesTheDialog) {
  std::string seen;
  // Takes a std::exception, so one handler can receive the framework's exceptions and a library's
  // alike.
  Application->OnException = [&](TObject*, const std::exception& e) { seen = e.what(); };
  auto* b = NewChild<TButton>(form_);
  b->OnClick = [](TObject*) { throw Exception(L"x!"); };
  UiTest::Click(b);
  // Application is shared between tests and the handler refers to the local `seen`, so it must be
  // removed before this test returns.
  Application->OnException = nullptr;
  EXPECT_EQ(seen, "x!");
  EXPECT_EQ(Boxes().Count(), 0);
}

TEST_F(Forms, ExitFiresWhenFocusMovesOnOrTheFormCloses) {
  std::vector<std::string> log;
  auto* e1 = NewChild<TEdit>(form_);
  auto* e2 = NewChild<TEdit>(form_);
  e2->Top = 30;
  auto* b = NewChild<TButton>(form_);
  b->Top = 60;
  e1->OnEnter = [&](TObject*) { log.push_back("enter1"); };
  e1->OnExit = [&](TObject*) { log.push_back("exit1"); };
  e2->OnEnter = [&](TObject*) { log.push_back("enter2"); };
  e2->OnExit = [&](TObject*) { log.push_back("exit2:" + WideToUtf8(e2->Text())); };
  b->OnClick = [&](TObject*) { log.push_back("click"); };
  form_->Show();
  UiTest::Focus(e1);
  UiTest::TypeText(e2, L"12", false);  // focus moves from e1 to e2
  // Moving the focus runs e2's exit before the click, so a click handler sees an edit that is
  // already finished: "exit2:12" comes ahead of "click".
  UiTest::Click(b);                    // the button takes the focus first
  UiTest::Focus(e2);
  form_->Close();  // closing the form ends the edit
  // The second "exit2:12" comes from Close alone, as no other control took the focus after e2 got
  // it back.
  EXPECT_EQ(log, (std::vector<std::string>{"enter1", "exit1", "enter2", "exit2:12", "click", "enter2",
                                           "exit2:12"}));
}

TEST_F(Forms, KeyPressCanSwallowOrReplaceCharacters) {
  auto* e = NewChild<TEdit>(form_);
  // The character is passed by reference and the handler's value is the one used: "1x,5" loses the
  // x, the comma becomes a point, and the edit holds "1.5".
  e->OnKeyPress = [](TObject*, wchar_t& k) {
    if (k == L'x') k = 0;        // swallowed
    if (k == L',') k = L'.';     // replaced
  };
  form_->Show();
  UiTest::TypeText(e, L"1x,5", false);
  EXPECT_EQ(e->Text(), L"1.5");
}

TEST_F(Forms, KeyPreviewRunsTheFormFirst) {
  std::vector<std::string> log;
  auto* e = NewChild<TEdit>(form_);
  form_->KeyPreview = true;
  form_->OnKeyDown = [&](TObject* s, WORD& k, TShiftState) {
    log.push_back(s == form_ ? "form" : "?");
    // Zeroing the key ends its handling, so F5 never reaches the edit. F6 is left alone and goes
    // on to it, which gives form, form, edit.
    if (k == VK_F5) k = 0;
  };
  e->OnKeyDown = [&](TObject*, WORD&, TShiftState) { log.push_back("edit"); };
  UiTest::PressKey(e, VK_F5);
  UiTest::PressKey(e, VK_F6);
  EXPECT_EQ(log, (std::vector<std::string>{"form", "form", "edit"}));
}

TEST_F(Forms, OwnedComponentsGoWithTheirOwner) {
  auto* f = new TForm(nullptr);
  auto* panel = NewChild<TPanel>(f);
  auto* label = new TLabel(f);  // owned by the form, parented to the panel
  label->Parent = panel;
  auto* timer = new TTimer(f);
  // Ownership is counted, not parenthood: the panel, the label inside it and the timer all belong
  // to the form.
  EXPECT_EQ(f->ComponentCount, 3);
  EXPECT_EQ(f->FindComponent(L""), nullptr);
  label->Name = L"Label1";
  // Names are matched without regard to case.
  EXPECT_EQ(f->FindComponent(L"label1"), label);
  delete label;  // removes itself from owner and parent
  EXPECT_EQ(f->ComponentCount, 2);
  EXPECT_EQ(panel->ControlCount, 0);
  delete f;
  // The pointers are dangling after the delete above and are used only as keys for IsAlive.
  EXPECT_FALSE(TComponent::IsAlive(panel));
  EXPECT_FALSE(TComponent::IsAlive(timer));
}

TEST_F(Forms, ChildrenGoWithTheirParentWhoeverOwnsThem) {
  auto* panel = NewChild<TPanel>(form_);
  auto* edit = new TEdit(form_);
  edit->Parent = panel;
  delete panel;
  EXPECT_FALSE(TComponent::IsAlive(edit));
  // The edit must also leave its owner's list when its parent deletes it, or the form would later
  // delete it a second time.
  EXPECT_EQ(form_->ComponentCount, 0);
}

TEST_F(Forms, ClientSizeAndMenuKeepTheClientArea) {
  form_->ClientWidth = 300;
  form_->ClientHeight = 200;
  auto* menu = new TMainMenu(form_);
  auto* file = new TMenuItem(form_);
  file->Caption = L"&File";
  menu->Items->Add(file);
  // The menu is added after the client size was set, so the window has to grow by the menu's
  // height instead of taking the space from the client area.
  form_->Menu = menu;
  EXPECT_EQ(form_->ClientWidth, 300);
  EXPECT_EQ(form_->ClientHeight, 200);
  EXPECT_EQ(form_->Height, 200 + form_->FrameHeight() + form_->MenuHeight());
  auto* p = NewChild<TPanel>(form_);
  p->Align = alClient;
  // An aligned child fills the client area that is really there, so this checks the layout and not
  // just the stored sizes.
  EXPECT_EQ(p->Width, 300);
  EXPECT_EQ(p->Height, 200);
}

// A "-" caption is a separator line with no text of its own; turning it
// back into an entry shows the entry's text again.
// The title bar shows the form's own caption, without the program's name
// added again after it.
TEST_F(Forms, TheTitleBarShowsTheCaptionOnly) {
  Application->Title = L"FVS Configurator";
  form_->Caption = L"FVS Configurator VC2 Version: 4.39.02";
  form_->Show();
  EXPECT_EQ(UiTest::ShownWindowTitle(form_), L"FVS Configurator VC2 Version: 4.39.02");
  // Showing the caption must not be achieved by altering the application's title, which message
  // boxes use.
  EXPECT_EQ(Application->Title, L"FVS Configurator");
  // Without a caption the window system shows the program's file name.
  form_->Caption = L"";
  EXPECT_EQ(UiTest::ShownWindowTitle(form_), UiTest::ProgramFileName());
  EXPECT_FALSE(UiTest::ProgramFileName().empty());
}

TEST_F(Forms, AMinusCaptionIsASeparatorWithoutText) {
  auto* menu = new TMainMenu(form_);
  form_->Menu = menu;
  auto* file = new TMenuItem(form_);
  file->Caption = L"&File";
  menu->Items->Add(file);
  auto* open = new TMenuItem(form_);
  open->Caption = L"Open";
  file->Add(open);
  TMenuItem* line = NewLine(form_);
  file->Add(line);
  EXPECT_TRUE(line->IsLine());
  EXPECT_TRUE(UiTest::MenuShownAsSeparator(line));
  EXPECT_EQ(UiTest::MenuShownText(line), L"");
  EXPECT_FALSE(UiTest::MenuShownAsSeparator(open));
  EXPECT_EQ(UiTest::MenuShownText(open), L"Open");
  // The item is already in the shown menu, so the change has to replace the separator in place.
  line->Caption = L"Close";
  EXPECT_FALSE(UiTest::MenuShownAsSeparator(line));
  EXPECT_EQ(UiTest::MenuShownText(line), L"Close");
}

// An item without a hint of its own shows its caption as its tip, as the
// item reads: no accelerator marks ("&&" reads "&"); a hint of its own is
// shown as it is, and a changed caption's tip follows it.
TEST_F(Forms, AMenuItemsTipReadsWithoutAcceleratorMarks) {
  auto* menu = new TMainMenu(form_);
  form_->Menu = menu;
  auto* commands = new TMenuItem(form_);
  commands->Caption = L"&Commands";
  menu->Items->Add(commands);
  // Items are added with the menu already on screen, so the tips must work for entries that arrive
  // late.
  form_->Show();
  const struct {
    const wchar_t* caption;
    const wchar_t* hint;
    const wchar_t* tip;
  } kCases[] = {
      {L"&Type drive", L"", L"Type drive"},
      {L"Save && &quit", L"", L"Save & quit"},
      {L"Plain", L"", L"Plain"},
      {L"&Flash Writing", L"Only over USB", L"Only over USB"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(WideToUtf8(c.caption));
    auto* item = new TMenuItem(form_);
    item->Caption = c.caption;
    item->Hint = c.hint;
    commands->Add(item);
    // In "Save && &quit" the doubled mark becomes one "&" and the single one before q is dropped,
    // giving "Save & quit".
    EXPECT_EQ(UiTest::MenuHoverHint(item), c.tip);
  }
  // The first row's item, which has no hint of its own; its tip must come from the current
  // caption, not from a copy made when it was added.
  TMenuItem* item = commands->GetItems(0);
  item->Caption = L"&Tipo drive";
  EXPECT_EQ(UiTest::MenuHoverHint(item), L"Tipo drive");
}

TEST_F(Forms, MenuItemsClickCheckAndGroup) {
  auto* menu = new TMainMenu(form_);
  form_->Menu = menu;
  auto* lang = new TMenuItem(form_);
  lang->Caption = L"&Lingua";
  menu->Items->Add(lang);
  TMenuItem* it[2];
  int clicks = 0;
  for (int i = 0; i < 2; ++i) {
    it[i] = new TMenuItem(form_);
    it[i]->Caption = i ? L"English" : L"Italiano";
    it[i]->RadioItem = true;
    // Radio items sharing a group exclude each other: checking one clears the other, as the second
    // click shows.
    it[i]->GroupIndex = 1;
    it[i]->OnClick = [&clicks](TObject* s) {
      ++clicks;
      // The handler checks the item itself; the test does not rely on a click doing so.
      static_cast<TMenuItem*>(s)->Checked = true;
    };
    lang->Add(it[i]);
  }
  UiTest::ClickMenu(it[1]);
  EXPECT_TRUE(it[1]->Checked);
  UiTest::ClickMenu(it[0]);
  EXPECT_TRUE(it[0]->Checked);
  EXPECT_FALSE(it[1]->Checked);
  EXPECT_EQ(clicks, 2);
  it[0]->Enabled = false;
  // A disabled item ignores the click, so the count stays at 2.
  UiTest::ClickMenu(it[0]);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(lang->Count, 2);
  lang->Delete(0);  // removed, not deleted
  EXPECT_EQ(lang->Count, 1);
  // The item left the menu but is still owned by the form, so it lives on and its pointer stays
  // usable.
  EXPECT_TRUE(TComponent::IsAlive(it[0]));
  EXPECT_EQ(TextToShortCut(L"Ctrl+S"), ShortCut('S', TShiftState{ssCtrl}));
  EXPECT_EQ(ShortCutToText(ShortCut(VK_F5, {})), L"F5");
}

TEST_F(Forms, DroppedFilesReachTheNearestHandler) {
  std::vector<UnicodeString> got;
  auto* p = NewChild<TPanel>(form_);
  auto* e = new TEdit(form_);
  e->Parent = p;
  // Neither the edit nor the panel has a handler, so the drop climbs from the edit to the form,
  // and the sender is the form that handles it, not the control under the drop.
  form_->OnDropFiles = [&](TObject* s, const std::vector<UnicodeString>& files) {
    EXPECT_EQ(s, form_);
    got = files;
  };
  UiTest::DropFiles(e, {L"/tmp/a.ivt", L"/tmp/b.mot"});
  EXPECT_EQ(got, (std::vector<UnicodeString>{L"/tmp/a.ivt", L"/tmp/b.mot"}));
}

TEST_F(Forms, ShellOpenIsRecordedInTests) {
  // Must be in place before ShellOpen is called, since it is what the call is recorded in.
  UiTest::ShellOpenRecorder shell;
  EXPECT_TRUE(ShellOpen(L"http://www.example.com"));
  EXPECT_EQ(shell.Opened, std::vector<UnicodeString>{L"http://www.example.com"});
}

}  // namespace

namespace {

// The application's loop: closing the main form ends Run, which then
// deletes the forms. Runs in a child process (the loop ends the process's
// application state).
void RunAndCloseMainForm() {
  TForm* main = nullptr;
  Application->CreateForm(main);
  int closes = 0;
  main->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
  auto* t = new TTimer(main);
  t->Interval = 20;
  // Closing from a timer means the close happens inside Run, once its loop is turning.
  t->OnTimer = [main](TObject*) { main->Close(); };
  int rc = Application->Run();
  // Run has already deleted the forms, so `main` may only be asked about, not used.
  bool deleted = !TComponent::IsAlive(main);
  // A failed expectation in the child would not reach the parent, so all conditions are folded
  // into the exit code.
  std::exit(rc == 0 && closes == 1 && deleted && Application->Terminated ? 0 : 1);
}

TEST(ApplicationLoop, ClosingTheMainFormEndsRun) {
  // This style starts the test program afresh for the child instead of continuing from a fork, so
  // the child does not inherit a half-used user interface.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunAndCloseMainForm(), ::testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

// The filter lists each pattern once, however its description was written.
TEST(Dialogs, FilterLabelsShowEachPatternOnce) {
  // A pattern already present in the description is not added again, and a description that is
  // just the pattern is put in brackets. Several patterns are separated by spaces: "*.mot;*.cdx"
  // reads "(*.mot *.cdx)".
  const struct {
    const wchar_t* filter;
    std::vector<UnicodeString> labels;
  } cases[] = {
      {L"Drive data|*.ivt|All files|*.*", {L"Drive data (*.ivt)", L"All files (*.*)"}},
      {L"(*.dmg)|*.dmg", {L"(*.dmg)"}},
      {L"*.dmg|*.dmg", {L"(*.dmg)"}},
      {L"|*.scf", {L"(*.scf)"}},
      {L"Capture (*.dmg)|*.dmg", {L"Capture (*.dmg)"}},
      {L"*.mot;*.cdx|*.mot;*.cdx", {L"(*.mot *.cdx)"}},
      {L"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(FileDialogFilterLabels(c.filter), c.labels) << std::wstring(c.filter);
}

// A dialog without a title of its own carries the caption of its window.
TEST(Dialogs, AnUntitledDialogTakesItsWindowsCaption) {
  // These are plain tests without the fixture, so the application object has to be set up here
  // before any form is made.
  UiTest::EnsureApplication();
  TForm form(nullptr);
  form.Caption = L"Oscilloscope";
  TPanel* panel = new TPanel(&form);
  panel->Parent = &form;
  // Declared after the form, so the dialogs are destroyed before their owner goes at the end of
  // the scope.
  TSaveDialog byForm(&form);
  EXPECT_EQ(FileDialogTitle(byForm), L"Oscilloscope");
  // The owner is a control, so the caption comes from the form that holds it.
  TSaveDialog byControl(panel);
  EXPECT_EQ(FileDialogTitle(byControl), L"Oscilloscope");
  byControl.Title = L"Save";
  EXPECT_EQ(FileDialogTitle(byControl), L"Save");
  TSaveDialog none(nullptr);
  // With neither title nor owner, the application's title is the last resort.
  EXPECT_EQ(FileDialogTitle(none), Application->GetTitle());
}

TEST(Dialogs, FileDialogsAnswerThroughTheHookOrCancelWithoutADisplay) {
  UiTest::EnsureApplication();
  TSaveDialog save(nullptr);
  save.Filter = L"Drive data|*.ivt|All files|*.*";
  save.DefaultExt = L"ivt";
  EXPECT_FALSE(save.Execute());  // no hook, no display: cancelled
  // The previous hook is returned and kept, to be put back once this test is done.
  auto old = UiTest::SetDialogHook([](TCommonDialog& d) {
    // Valid because a save dialog is also a TOpenDialog; IsSaveDialog tells the two apart.
    auto& fd = static_cast<TOpenDialog&>(d);
    EXPECT_TRUE(fd.IsSaveDialog());
    fd.FileName = L"/tmp/drive1";
    // Filter entries are numbered from 1, so this picks the "*.ivt" pair.
    fd.FilterIndex = 1;
    return true;
  });
  EXPECT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName, L"/tmp/drive1.ivt");  // the default extension is added
  EXPECT_EQ(save.Files->Count, 1);
  // A hook that returns false acts as the user's Cancel, so Execute must fail too.
  UiTest::SetDialogHook([](TCommonDialog&) { return false; });
  EXPECT_FALSE(save.Execute());
  UiTest::SetDialogHook(std::move(old));
  auto oldq = UiTest::SetInputQueryHook([](const UnicodeString&, const UnicodeString& prompt, UnicodeString& v) {
    // The value is an in-out argument holding the default "x". The hook overwrites it from the
    // prompt, so InputBox returns "Drive!".
    v = prompt + L"!";
    return true;
  });
  EXPECT_EQ(InputBox(L"Name", L"Drive", L"x"), L"Drive!");
  UiTest::SetInputQueryHook(std::move(oldq));
}

}  // namespace

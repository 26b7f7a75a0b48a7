// The same behaviour through the window system's own event path (mouse
// and key events dispatched to the widgets), as a real user produces it.
#include "UiFixture.h"

namespace {

// Sends clicks, characters and keys to the controls through UiTest::NativeClick, NativeChar and
// NativeKey, then checks which handlers ran, how often and in what order. SetUp shows the
// fixture's form and processes messages for 20 ms before a test body starts, and Make puts a
// control on that form. The handlers capture the test's locals by reference and fill logs or
// counters, which are compared after the input. The tests that type skip themselves if the click
// gave the control no focus.
class Native : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    form_->Show();
    UiTest::ProcessMessagesFor(20);
  }
  template <class T>
  T* Make(int left, int top, int w, int h) {
    auto* c = new T(form_);
    c->Parent = form_;
    c->SetBounds(left, top, w, h);
    return c;
  }
};

TEST_F(Native, MouseOnAPanelRunsDownClickUpWithClientCoordinates) {
  auto* p = Make<TPanel>(10, 20, 100, 50);
  std::vector<std::string> log;
  p->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState s, int x, int y) {
    // " L" is added only if both the button argument and the shift state name the left button, so
    // "down 5,6 L" checks the two at once.
    log.push_back("down " + std::to_string(x) + "," + std::to_string(y) + (b == mbLeft && s.Contains(ssLeft) ? " L" : ""));
  };
  p->OnClick = [&](TObject*) { log.push_back("click"); };
  p->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
    log.push_back("up " + std::to_string(x) + "," + std::to_string(y));
  };
  form_->OnClick = [&](TObject*) { log.push_back("form click"); };
  UiTest::NativeClick(p, 5, 6);
  // The coordinates count from the panel's corner: the panel lies at 10,20, so form coordinates
  // would read 15,26. No "form click" appears, so the panel's click is not passed on to its
  // parent.
  EXPECT_EQ(log, (std::vector<std::string>{"down 5,6 L", "click", "up 5,6"}));
  log.clear();
  UiTest::NativeClick(form_, 200, 200);  // outside the panel: the form's own
  EXPECT_EQ(log, std::vector<std::string>{"form click"});
}

TEST_F(Native, ButtonAndCheckBoxClicksComeOnce) {
  auto* b = Make<TButton>(10, 10, 75, 25);
  auto* c = Make<TCheckBox>(10, 50, 100, 17);
  int clicks = 0, checks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  c->OnClick = [&](TObject*) { ++checks; };
  UiTest::NativeClick(b, 10, 10);
  UiTest::NativeClick(c, 5, 8);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(checks, 1);
  EXPECT_TRUE(c->Checked);
}

TEST_F(Native, TypingGoesThroughKeyEventsAndFocusMovesRunExit) {
  auto* e1 = Make<TEdit>(10, 10, 100, 21);
  auto* e2 = Make<TEdit>(10, 40, 100, 21);
  std::vector<std::string> log;
  e1->OnKeyDown = [&](TObject*, WORD& k, TShiftState) { log.push_back("down " + std::to_string(k)); };
  e1->OnKeyPress = [&](TObject*, wchar_t& k) {
    // A key set to 0 is dropped: the x still logs its key down (88), but the text on exit is "ab".
    if (k == L'x') k = 0;
  };
  e1->OnExit = [&](TObject*) { log.push_back("exit " + WideToUtf8(e1->Text())); };
  e2->OnEnter = [&](TObject*) { log.push_back("enter2"); };
  UiTest::NativeClick(e1, 3, 3);
  if (!e1->Focused()) GTEST_SKIP() << "the platform gives no keyboard focus";
  UiTest::NativeChar(L'a');
  UiTest::NativeChar(L'x');
  UiTest::NativeChar(L'b');
  UiTest::NativeClick(e2, 3, 3);
  // OnKeyDown gets key codes, not characters: a lower-case a arrives as 65. The old control's exit
  // runs before the new one's enter.
  EXPECT_EQ(log, (std::vector<std::string>{"down 65", "down 88", "down 66", "exit ab", "enter2"}));
}

TEST_F(Native, EnterInAnEditPressesTheDefaultButton) {
  auto* e = Make<TEdit>(10, 10, 100, 21);
  auto* ok = Make<TButton>(10, 40, 75, 25);
  ok->Default = true;
  int clicks = 0, presses = 0;
  ok->OnClick = [&](TObject*) { ++clicks; };
  e->OnKeyPress = [&](TObject*, wchar_t&) { ++presses; };
  UiTest::NativeClick(e, 3, 3);
  if (!e->Focused()) GTEST_SKIP() << "the platform gives no keyboard focus";
  UiTest::NativeKey(VK_RETURN);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(presses, 0);  // the dialog key does not reach OnKeyPress
}

TEST_F(Native, OneLineMemoReportsEnterAndKeepsOneLine) {
  auto* m = Make<TMemo>(10, 10, 100, 21);
  m->WantReturns = false;
  int enters = 0;
  // With WantReturns off, Enter still arrives here as a carriage return but adds no line break, so
  // the text ends as "42".
  m->OnKeyPress = [&](TObject*, wchar_t& k) {
    if (k == L'\r') ++enters;
  };
  UiTest::NativeClick(m, 3, 3);
  if (!m->Focused()) GTEST_SKIP() << "the platform gives no keyboard focus";
  UiTest::NativeChar(L'4');
  UiTest::NativeKey(VK_RETURN);
  UiTest::NativeChar(L'2');
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(m->Text(), L"42");
}

TEST_F(Native, GridCellClickSelectsIt) {
  auto* g = Make<TStringGrid>(0, 0, 360, 200);
  int clicks = 0;
  g->OnClick = [&](TObject*) { ++clicks; };
  // The arguments are column, then row. The click goes 5 pixels inside the cell, clear of its
  // border.
  TRect r = g->CellRect(3, 2);
  UiTest::NativeClick(g, r.Left + 5, r.Top + 5);
  EXPECT_EQ(g->Col, 3);
  EXPECT_EQ(g->Row, 2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Native, AnExceptionInAHandlerIsReportedAndTheLoopGoesOn) {
  auto* b = Make<TButton>(10, 10, 75, 25);
  b->OnClick = [](TObject*) { throw Exception(L"bad value"); };
  UiTest::NativeClick(b, 5, 5);
  // The second click shows that events are still handled after the first exception; each throw
  // leaves one box, hence the count of 2.
  UiTest::NativeClick(b, 5, 5);
  ASSERT_EQ(Boxes().Count(), 2);
  EXPECT_EQ(Boxes().Last().Text, L"bad value.");
}

TEST_F(Native, PaintBoxDrawingOutsideOnPaintStaysAndXorUndoes) {
  auto* pb = Make<TPaintBox>(0, 0, 50, 40);
  int paints = 0;
  pb->OnPaint = [&](TObject*) {
    ++paints;
    pb->Canvas->Brush->Color = clWhite;
    pb->Canvas->FillRect(TRect(0, 0, 50, 40));
  };
  std::wstring png = Utf8ToWide(testing::TempDir()) + L"paintbox.png";
  UiTest::GrabToPng(pb, png);
  EXPECT_EQ(paints, 1);
  TCanvas* c = pb->Canvas;
  c->Pen->Mode = pmXor;
  c->Pen->Color = clWhite;
  c->MoveTo(0, 10);
  // This line is drawn outside OnPaint, so only a kept picture can still show it after the next
  // grab.
  c->LineTo(50, 10);  // white XOR white: black
  EXPECT_EQ(c->Pixels[20][10], clBlack);
  UiTest::GrabToPng(pb, png);  // a plain repaint keeps the drawing
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(pb->Canvas->Pixels[20][10], clBlack);
  // The same line again undoes the first: black XOR white gives white, with no repaint.
  c->MoveTo(0, 10);
  c->LineTo(50, 10);
  EXPECT_EQ(c->Pixels[20][10], clWhite);
  pb->Invalidate();  // runs OnPaint again
  UiTest::GrabToPng(pb, png);
  EXPECT_EQ(paints, 2);
}

}  // namespace

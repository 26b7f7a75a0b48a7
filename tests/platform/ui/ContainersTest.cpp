// Containers: scroll boxes, frames, hosted forms, splitters, tool bars,
// and window-level behaviour (resizing by the user, position, cursor).
#include <string>

#include "UiFixture.h"
#include "tests/support/NewChild.h"

namespace {

using Containers = UiFixture;

class PageFrame : public TFrame {
 public:
  explicit PageFrame(TComponent* owner) : TFrame(owner) {
    SetBounds(0, 0, 380, 321);
    Panel = new TPanel(this);
    Panel->Parent = this;
    Panel->Align = alClient;
    Ok = new TButton(this);
    Ok->Parent = Panel;
    Ok->SetBounds(290, 280, 75, 25);
    Ok->Anchors = TAnchors{akRight, akBottom};
  }
  TPanel* Panel;
  TButton* Ok;
};

TEST_F(Containers, ScrollBoxGrowsItsRangeWithItsChildren) {
  auto* sb = NewChild<TScrollBox>(form_);
  sb->SetBounds(0, 0, 200, 100);
  EXPECT_EQ(sb->ClientWidth, 196);  // the 2-pixel border
  auto* frame = new PageFrame(form_);  // larger than the box
  frame->Parent = sb;
  EXPECT_EQ(sb->VertScrollBar->Range(), 321);
  EXPECT_EQ(sb->HorzScrollBar->Range(), 380);
  EXPECT_LT(sb->ClientHeight, 96);  // a horizontal bar takes room
  auto* docked = new TPanel(form_);  // docked children fill the scrolled area
  docked->Parent = sb;
  docked->Align = alTop;
  EXPECT_EQ(docked->Width, 380);
  delete docked;
  sb->VertScrollBar->Position = 50;
  EXPECT_EQ(sb->VertScrollBar->Position, 50);
  // As in VCL, children's coordinates are relative to the visible area.
  EXPECT_EQ(frame->Top, -50);
  EXPECT_EQ(sb->VertScrollBar->Range(), 321);
  auto* img = new TImage(form_);  // placed at the scrolled origin: content (0, 0)
  img->Parent = sb;
  img->SetBounds(-sb->HorzScrollBar->Position, -sb->VertScrollBar->Position, 500, 400);
  EXPECT_EQ(sb->VertScrollBar->Range(), 400);
  sb->VertScrollBar->Position = 0;
  EXPECT_EQ(frame->Top, 0);
  EXPECT_EQ(img->Top, 0);
  frame->Parent = nullptr;
  delete img;
  EXPECT_EQ(sb->VertScrollBar->Range(), 0);
  EXPECT_EQ(sb->ClientHeight, 96);
  delete frame;
}

// The page hosts rely on this: a page that goes while scrolled leaves no
// scroll position behind, so the next page placed at (0, 0) shows its top
// left, even when it is as large as the one before; in a window on the
// screen (the scroll area lays itself out) and in one not shown yet.
class ScrollBoxContent : public UiFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(ScrollBoxContent, AScrolledBoxWhoseContentGoesShowsTheNextContentFromItsOrigin) {
  if (GetParam()) form_->Show();
  auto* sb = NewChild<TScrollBox>(form_);
  sb->SetBounds(0, 0, 200, 100);
  auto* before = new PageFrame(form_);
  before->Parent = sb;
  sb->VertScrollBar->Position = sb->VertScrollBar->Range();
  sb->HorzScrollBar->Position = sb->HorzScrollBar->Range();
  ASSERT_GT(sb->VertScrollBar->Position(), 0);
  ASSERT_GT(sb->HorzScrollBar->Position(), 0);
  delete before;
  EXPECT_EQ(sb->VertScrollBar->Position(), 0);
  EXPECT_EQ(sb->HorzScrollBar->Position(), 0);
  auto* next = new PageFrame(form_);
  next->Parent = sb;
  UiTest::ProcessMessages();
  EXPECT_EQ(sb->VertScrollBar->Position(), 0);
  EXPECT_EQ(sb->HorzScrollBar->Position(), 0);
  EXPECT_EQ(sb->VertScrollBar->Range(), 321);
  EXPECT_EQ(next->Top, 0);
  EXPECT_EQ(next->Left, 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, ScrollBoxContent, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Shown" : "NotShownYet"); });

TEST_F(Containers, FrameMovesBetweenHostsAndKeepsItsLayout) {
  auto* host1 = NewChild<TPanel>(form_);
  auto* host2 = NewChild<TScrollBox>(form_);
  auto* f = new PageFrame(host1);  // owned by the first host
  f->Parent = host1;
  EXPECT_EQ(f->Ok->Left, 290);
  f->Parent = host2;
  EXPECT_EQ(host1->ControlCount, 0);
  EXPECT_EQ(host2->ControlCount, 1);
  f->SetBounds(0, 0, 480, 421);  // anchored button follows
  EXPECT_EQ(f->Ok->Left, 390);
  EXPECT_EQ(f->Ok->Top, 380);
  delete host1;  // the owner deletes the frame even though it lives elsewhere
  EXPECT_EQ(host2->ControlCount, 0);
}

TEST_F(Containers, AFormCanBeHostedInAPanel) {
  auto* host = NewChild<TPanel>(form_);
  host->SetBounds(0, 0, 300, 200);
  auto* inner = new TForm(form_);
  inner->BorderStyle = bsNone;
  inner->Parent = host;
  inner->Align = alClient;
  int shows = 0;
  inner->OnShow = [&](TObject*) { ++shows; };
  inner->Show();
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(inner->ClientWidth, 298);  // inside the panel's bevel
  EXPECT_EQ(GetParentForm(inner), form_);
}

TEST_F(Containers, SplitterResizesTheControlItTouches) {
  auto* left = NewChild<TPanel>(form_);
  left->Align = alLeft;
  left->Width = 100;
  auto* split = NewChild<TSplitter>(form_);
  split->Left = 200;  // lands after the panel
  auto* rest = NewChild<TPanel>(form_);
  rest->Align = alClient;
  EXPECT_EQ(split->Left, 100);
  EXPECT_EQ(split->FindControl(), left);
  int moved = 0;
  split->OnMoved = [&](TObject*) { ++moved; };
  split->MoveBy(40);
  EXPECT_EQ(left->Width, 140);
  EXPECT_EQ(split->Left, 140);
  EXPECT_EQ(rest->Left, 143);
  split->MinSize = 50;
  split->MoveBy(-500);
  EXPECT_EQ(left->Width, 50);
  EXPECT_EQ(moved, 2);
}

TEST_F(Containers, ToolBarLinesUpItsButtonsAndChecksGroups) {
  auto* tb = NewChild<TToolBar>(form_);
  TToolButton* b[4];
  for (int i = 0; i < 4; ++i) {
    b[i] = new TToolButton(form_);
    b[i]->Parent = tb;
  }
  b[1]->Style = tbsSeparator;
  for (int i : {2, 3}) {
    b[i]->Style = tbsCheck;
    b[i]->Grouped = true;
  }
  EXPECT_EQ(tb->Align, alTop);
  EXPECT_EQ(b[0]->Left, 0);
  EXPECT_EQ(b[1]->Left, 23);
  EXPECT_EQ(b[2]->Left, 31);
  EXPECT_EQ(b[3]->Left, 54);
  int clicks = 0;
  b[2]->OnClick = [&](TObject*) { ++clicks; };
  UiTest::Click(b[2]);
  UiTest::Click(b[3]);
  EXPECT_FALSE(b[2]->Down);
  EXPECT_TRUE(b[3]->Down);
  UiTest::Click(b[3]);  // a group without AllowAllUp keeps one down
  EXPECT_TRUE(b[3]->Down);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(tb->ButtonCount, 4);
}

TEST_F(Containers, StatusBarPanelsShareTheWidth) {
  auto* sb = NewChild<TStatusBar>(form_);
  EXPECT_EQ(sb->Align, alBottom);
  EXPECT_EQ(sb->Top, 300 - 19);
  sb->Panels->Add()->Width = 100;
  sb->Panels->Add()->Width = 50;
  EXPECT_EQ(sb->PanelRect(0).Left, 1);
  EXPECT_EQ(sb->PanelRect(1).Left, 101);
  EXPECT_GT(sb->PanelRect(1).Right, 300);  // the last one reaches the end
  EXPECT_THROW(sb->PanelRect(2), Exception);
}

TEST_F(Containers, AnOwnerDrawnStatusPanelUsingTheCanvasPaintsOncePerChange) {
  auto* sb = NewChild<TStatusBar>(form_);
  TStatusPanel* panel = sb->Panels->Add();
  panel->Width = 100;
  panel->Style = psOwnerDraw;
  int draws = 0;
  sb->OnDrawPanel = [&](TStatusBar* bar, TStatusPanel*, const TRect& r) {
    ++draws;
    bar->Canvas->FillRect(r);  // as the pages' painters do
  };
  form_->Show();
  UiTest::ProcessMessagesFor(100);
  const int settled = draws;
  EXPECT_GE(settled, 1);
  // With nothing changed, asking for the canvas inside the paint must not
  // schedule the next one: no paint loop while the window idles.
  UiTest::ProcessMessagesFor(300);
  EXPECT_LE(draws - settled, 2);
}

TEST_F(Containers, UserResizeRunsOnResizeAndRealigns) {
  auto* p = NewChild<TPanel>(form_);
  p->Align = alClient;
  int resizes = 0;
  form_->OnResize = [&](TObject*) { ++resizes; };
  form_->Show();
  UiTest::ResizeFromFrame(form_, 500, 350);
  EXPECT_EQ(form_->ClientWidth, 500);
  EXPECT_EQ(form_->ClientHeight, 350);
  EXPECT_EQ(p->Width, 500);
  EXPECT_GE(resizes, 1);
}

TEST_F(Containers, PositionCentresOnTheScreen) {
  auto* f = new TForm(form_);
  f->Position = poScreenCenter;
  f->Width = 200;
  f->Height = 100;
  f->OnShow = [f](TObject*) { f->Width = 300; };  // sized in OnShow, then centred
  f->Show();
  EXPECT_EQ(f->Width, 300);
  EXPECT_NEAR(f->Left + f->Width / 2, Screen->Width / 2, 2);
  EXPECT_NEAR(f->Top + f->Height / 2, Screen->Height / 2, 30);
}

// A window larger than the screen's work area is shown at the area's size
// and its inside scrolls at the form's own size (anchored controls keep
// their places); one that fits is shown whole, as is the first once the
// work area is larger.
TEST_F(Containers, AWindowLargerThanTheWorkAreaScrollsItsInside) {
  UiTest::ScreenWorkArea screen(TRect(0, 0, 640, 480));
  auto* f = new TForm(form_);
  f->Position = poScreenCenter;
  f->ClientWidth = 900;
  f->ClientHeight = 700;
  auto* corner = NewChild<TButton>(f);
  corner->SetBounds(800, 650, 90, 40);
  corner->Anchors = TAnchors{akRight, akBottom};
  auto* first = NewChild<TButton>(f);
  first->SetBounds(8, 8, 90, 25);
  f->Show();
  UiTest::ProcessMessages();
  EXPECT_TRUE(f->ClientScrolls());
  EXPECT_EQ(f->ClientWidth, 900);
  EXPECT_EQ(f->ClientHeight, 700);
  const TPoint shown = UiTest::ShownWindowSize(f);
  EXPECT_LE(shown.x, 640);
  EXPECT_LE(shown.y, 480);
  EXPECT_NEAR(f->Left, 0, 2);  // at the area's corner (less the window system's margin)
  EXPECT_NEAR(f->Top, 0, 2);
  EXPECT_EQ(corner->Left, 800);  // at its place in the scrolled inside
  EXPECT_TRUE(UiTest::ScrollToShow(corner));
  EXPECT_TRUE(UiTest::ScrollToShow(first));
  // A user's resize of the window changes the part shown, not the form.
  UiTest::ResizeFromFrame(f, 500, 400);
  EXPECT_EQ(f->ClientWidth, 900);
  EXPECT_TRUE(UiTest::ScrollToShow(corner));
  // The form made smaller than the area: shown whole, nothing scrolls.
  f->ClientWidth = 500;
  f->ClientHeight = 380;
  UiTest::ProcessMessages();
  EXPECT_FALSE(f->ClientScrolls());
  EXPECT_EQ(UiTest::ShownWindowSize(f).x, f->Width);
  EXPECT_EQ(UiTest::ShownWindowSize(f).y, f->Height);
  EXPECT_TRUE(UiTest::ScrollToShow(corner));
  EXPECT_EQ(corner->Left, 400);  // anchored to the right
}

TEST_F(Containers, ScreenCursorOverridesAndRestores) {
  Screen->Cursor = crHourGlass;
  EXPECT_EQ(Screen->Cursor, crHourGlass);
  Screen->Cursor = crDefault;
  EXPECT_EQ(Screen->Cursor, crDefault);
  EXPECT_GT(Screen->Width, 0);
  Mouse->CursorPos = TPoint(10, 20);
  TPoint p;
  EXPECT_TRUE(GetCursorPos(&p));
}

struct CreatedForm;
CreatedForm* g_created = nullptr;
struct CreatedForm : TForm {
  explicit CreatedForm(TComponent* o) : TForm(o) {
    OnCreate = [this](TObject*) {
      ++creates;
      pointerSet = g_created == this;
    };
  }
  int creates = 0;
  bool pointerSet = false;
};

TEST_F(Containers, CreateFormSetsThePointerBeforeOnCreate) {
  Application->CreateForm(g_created);
  ASSERT_NE(g_created, nullptr);
  EXPECT_TRUE(g_created->pointerSet);
  g_created->DoCreate();  // runs once only
  EXPECT_EQ(g_created->creates, 1);
  EXPECT_EQ(g_created->Owner(), Application);
  EXPECT_EQ(Application->MainForm(), g_created);
  delete g_created;
  EXPECT_EQ(Application->MainForm(), nullptr);
  g_created = nullptr;
}

}  // namespace

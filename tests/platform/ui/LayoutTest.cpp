// Layout: Align docking order, anchors, flow panels and grid panels.
#include "UiFixture.h"
#include "tests/support/NewChild.h"

namespace {

using Layout = UiFixture;

TRect B(TControl* c) { return c->BoundsRect(); }

TPanel* Panel(TWinControl* parent, TAlign a, int w, int h, int left = 0, int top = 0) {
  auto* p = new TPanel(parent);
  p->SetBounds(left, top, w, h);
  p->Parent = parent;
  p->Align = a;
  return p;
}

TEST_F(Layout, DockingOrderTopBottomLeftRightClient) {
  // Created in an order that differs from the docking order.
  TPanel* client = Panel(form_, alClient, 10, 10);
  TPanel* right = Panel(form_, alRight, 50, 10);
  TPanel* left = Panel(form_, alLeft, 40, 10);
  TPanel* bottom = Panel(form_, alBottom, 10, 30);
  TPanel* top = Panel(form_, alTop, 10, 20);
  EXPECT_EQ(B(top), TRect(0, 0, 400, 20));
  EXPECT_EQ(B(bottom), TRect(0, 270, 400, 300));
  EXPECT_EQ(B(left), TRect(0, 20, 40, 270));
  EXPECT_EQ(B(right), TRect(350, 20, 400, 270));
  EXPECT_EQ(B(client), TRect(40, 20, 350, 270));
  // The layout follows the form's size.
  form_->ClientWidth = 500;
  EXPECT_EQ(B(right), TRect(450, 20, 500, 270));
  EXPECT_EQ(B(client), TRect(40, 20, 450, 270));
  // A hidden control leaves its room.
  top->Visible = false;
  EXPECT_EQ(B(left), TRect(0, 0, 40, 270));
}

// A docked control whose resize handler sets its own height while the
// parent docks it (a bar that takes a second row in a narrow window, and
// leaves it in a wide one) is docked again with that height: it stays at
// the parent's bottom and the client control gives it the room, at every
// width and any number of times.
TEST_F(Layout, AHeightSetByTheControlWhileItIsDockedIsDockedAgain) {
  TPanel* client = Panel(form_, alClient, 10, 10);
  TPanel* bar = Panel(form_, alBottom, 10, 20);
  bar->OnResize = [bar](TObject*) { bar->Height = bar->Width() < 300 ? 40 : 20; };
  for (const int width : {250, 400, 250, 400}) {
    SCOPED_TRACE(width);
    form_->ClientWidth = width;
    const int h = width < 300 ? 40 : 20;
    EXPECT_EQ(B(bar), TRect(0, 300 - h, width, 300));
    EXPECT_EQ(B(client), TRect(0, 0, width, 300 - h));
  }
}

TEST_F(Layout, SameSideOrderFollowsPositionThenCreation) {
  TPanel* a = Panel(form_, alTop, 10, 20);
  TPanel* b = Panel(form_, alTop, 10, 30);  // same Top 0: after a
  EXPECT_EQ(a->Top, 0);
  EXPECT_EQ(b->Top, 20);
  TPanel* c = Panel(form_, alTop, 10, 10, 0, 5);  // Top 5 lies inside a: goes after a
  EXPECT_EQ(c->Top, 20);
  EXPECT_EQ(b->Top, 30);
  a->Height = 40;  // resizing re-docks the others
  EXPECT_EQ(c->Top, 40);
  EXPECT_EQ(b->Top, 50);
  TPanel* l1 = Panel(form_, alLeft, 15, 10);
  TPanel* l2 = Panel(form_, alLeft, 25, 10);
  EXPECT_EQ(l1->Left, 0);
  EXPECT_EQ(l2->Left, 15);
}

TEST_F(Layout, AlignInsidePanelsRespectsBevelsAndBorder) {
  TPanel* p = Panel(form_, alNone, 200, 100);
  p->BevelOuter = bvRaised;
  p->BevelInner = bvLowered;
  p->BorderWidth = 3;
  TPanel* inner = Panel(p, alClient, 1, 1);
  EXPECT_EQ(B(inner), TRect(5, 5, 195, 95));
  auto* g = NewChild<TGroupBox>(form_);
  g->SetBounds(0, 0, 100, 80);
  TPanel* gi = Panel(g, alClient, 1, 1);
  EXPECT_EQ(gi->Left, 2);
  EXPECT_GT(gi->Top, 10);  // below the caption
  EXPECT_EQ(gi->Left + gi->Width, 98);
}

TEST_F(Layout, AlignWithMarginsLeavesTheMargins) {
  TPanel* a = Panel(form_, alTop, 10, 20);
  a->AlignWithMargins = true;
  a->Margins->SetBounds(1, 2, 3, 4);
  TPanel* b = Panel(form_, alTop, 10, 20);
  EXPECT_EQ(B(a), TRect(1, 2, 397, 22));
  EXPECT_EQ(b->Top, 26);
}

TEST_F(Layout, AnchorsKeepDistancesWhenTheParentResizes) {
  auto* p = new TPanel(form_);
  p->SetBounds(0, 0, 200, 100);
  p->Parent = form_;
  auto child = [&](TAnchors a) {
    auto* c = new TButton(form_);
    c->Parent = p;
    c->SetBounds(20, 30, 60, 20);
    c->Anchors = a;
    return c;
  };
  auto* tl = child({akLeft, akTop});
  auto* br = child({akRight, akBottom});
  auto* stretch = child({akLeft, akTop, akRight});
  auto* none = child({});
  p->SetBounds(0, 0, 260, 140);  // +60, +40
  EXPECT_EQ(B(tl), TRect(20, 30, 80, 50));
  EXPECT_EQ(B(br), TRect(80, 70, 140, 90));
  EXPECT_EQ(B(stretch), TRect(20, 30, 140, 50));
  EXPECT_EQ(B(none), TRect(50, 50, 110, 70));
  p->SetBounds(0, 0, 200, 100);  // back: back to the design
  EXPECT_EQ(B(br), TRect(20, 30, 80, 50));
}

TEST_F(Layout, FlowPanelPlacesChildrenInCreationOrder) {
  auto* fp = new TFlowPanel(form_);
  fp->SetBounds(0, 0, 100, 60);
  fp->BevelOuter = bvNone;
  fp->Parent = form_;
  std::vector<TPanel*> kids;
  for (int i = 0; i < 3; ++i) kids.push_back(Panel(fp, alNone, 40, 20, 70, 30));
  // Left to right, wrapping when the next one does not fit.
  EXPECT_EQ(B(kids[0]), TRect(0, 0, 40, 20));
  EXPECT_EQ(B(kids[1]), TRect(40, 0, 80, 20));
  EXPECT_EQ(B(kids[2]), TRect(0, 20, 40, 40));
  fp->FlowStyle = fsRightToLeftTopBottom;
  EXPECT_EQ(B(kids[0]), TRect(60, 0, 100, 20));
  EXPECT_EQ(B(kids[1]), TRect(20, 0, 60, 20));
  EXPECT_EQ(B(kids[2]), TRect(60, 20, 100, 40));
  fp->AutoWrap = false;
  EXPECT_EQ(B(kids[2]), TRect(-20, 0, 20, 20));
  kids[1]->Visible = false;  // invisible children take no room
  EXPECT_EQ(B(kids[2]), TRect(20, 0, 60, 20));
  kids[0]->Width = 10;  // a resized child re-flows the rest
  EXPECT_EQ(B(kids[0]), TRect(90, 0, 100, 20));
  EXPECT_EQ(B(kids[2]), TRect(50, 0, 90, 20));
}

TEST_F(Layout, FlowPanelStylesStartFromTheirCornerAndWrap) {
  // Three 40 x 25 children in a 100 x 60 panel: two fit along a row (or a
  // column), the third starts the next one.
  struct Case {
    TFlowStyle style;
    TRect first, second, third;
  };
  const Case cases[] = {
      {fsLeftRightTopBottom, {0, 0, 40, 25}, {40, 0, 80, 25}, {0, 25, 40, 50}},
      {fsRightLeftTopBottom, {60, 0, 100, 25}, {20, 0, 60, 25}, {60, 25, 100, 50}},
      {fsLeftRightBottomTop, {0, 35, 40, 60}, {40, 35, 80, 60}, {0, 10, 40, 35}},
      {fsRightLeftBottomTop, {60, 35, 100, 60}, {20, 35, 60, 60}, {60, 10, 100, 35}},
      {fsTopBottomLeftRight, {0, 0, 40, 25}, {0, 25, 40, 50}, {40, 0, 80, 25}},
      {fsBottomTopLeftRight, {0, 35, 40, 60}, {0, 10, 40, 35}, {40, 35, 80, 60}},
      {fsTopBottomRightLeft, {60, 0, 100, 25}, {60, 25, 100, 50}, {20, 0, 60, 25}},
      {fsBottomTopRightLeft, {60, 35, 100, 60}, {60, 10, 100, 35}, {20, 35, 60, 60}},
  };
  auto* fp = new TFlowPanel(form_);
  fp->SetBounds(0, 0, 100, 60);
  fp->BevelOuter = bvNone;
  fp->Parent = form_;
  std::vector<TPanel*> kids;
  for (int i = 0; i < 3; ++i) kids.push_back(Panel(fp, alNone, 40, 25));
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    fp->FlowStyle = c.style;
    EXPECT_EQ(B(kids[0]), c.first);
    EXPECT_EQ(B(kids[1]), c.second);
    EXPECT_EQ(B(kids[2]), c.third);
  }
}

TEST_F(Layout, EditorHostFlowsUpDownThenMemoFromTheRight) {
  // The numeric editor's host: a top-aligned flow panel, right to left,
  // holding an up/down (created first) and a memo, both with margins.
  auto* host = new TFlowPanel(form_);
  host->SetBounds(0, 0, 300, 26);
  host->Parent = form_;
  host->Align = alTop;
  host->FlowStyle = fsRightToLeftTopBottom;
  host->Alignment = taLeftJustify;
  host->Caption = L"P1 Kp";
  auto* ud = new TUpDown(form_);
  ud->Parent = host;
  auto* memo = new TMemo(form_);
  memo->Parent = host;
  memo->Alignment = taRightJustify;
  memo->WantReturns = false;
  ud->Associate = memo;
  ud->Width = 18;
  ud->Margins->SetBounds(0, 1, 2, 2);
  memo->Margins->SetBounds(2, 1, 0, 2);
  memo->SetBounds(0, 0, 40, 19);
  ud->Height = 19;
  ud->AlignWithMargins = true;
  memo->AlignWithMargins = true;
  EXPECT_EQ(host->Width, 400);  // aligned to the top of the form
  // Bevel 1: the flow starts at x = 399.
  EXPECT_EQ(B(ud), TRect(399 - 2 - 18, 2, 399 - 2, 21));
  EXPECT_EQ(B(memo), TRect(399 - 20 - 40, 2, 399 - 20, 21));
}

TEST_F(Layout, GridPanelPlacesChildrenInCells) {
  auto* gp = new TGridPanel(form_);
  gp->SetBounds(0, 0, 210, 110);
  gp->BevelOuter = bvNone;
  gp->Parent = form_;
  gp->ColumnCollection->GetItems(0)->SizeStyle = ssAbsolute;
  gp->ColumnCollection->GetItems(0)->Value = 10;
  gp->ColumnCollection->Add()->Value = 50;  // three columns: 10 px, 50 %, 50 %
  auto* a = new TButton(form_);
  a->SetBounds(0, 0, 10, 20);
  a->Parent = gp;
  auto* b = new TButton(form_);
  b->SetBounds(0, 0, 40, 20);
  b->Parent = gp;
  b->Anchors = TAnchors{};  // centred
  auto* c = new TButton(form_);
  c->Parent = gp;
  c->Align = alClient;
  auto* d = new TButton(form_);
  d->SetBounds(0, 0, 20, 20);
  d->Parent = gp;
  d->Anchors = TAnchors{akRight, akBottom};
  EXPECT_EQ(B(a), TRect(0, 0, 10, 20));
  EXPECT_EQ(B(b), TRect(10 + 30, 17, 10 + 30 + 40, 37));
  EXPECT_EQ(B(c), TRect(110, 0, 210, 55));
  EXPECT_EQ(B(d), TRect(-10, 90, 10, 110));
  EXPECT_EQ(gp->ControlCollection->ControlAt(0, 1), d);
}

}  // namespace

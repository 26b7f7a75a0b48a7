// String grids, tree views, page controls, memos, item lists and the
// string list.
#include "UiFixture.h"
#include "tests/support/NewChild.h"

namespace {

using Controls = UiFixture;

// The 360 x 200 size is part of the expectations below: the frame leaves 356 x 196 for cells, and
// the visible counts, scroll limits and painted cells all follow from it.
TStringGrid* Grid(TForm* f) {
  auto* g = NewChild<TStringGrid>(f);
  g->SetBounds(0, 0, 360, 200);
  return g;
}

TEST_F(Controls, GridResizingKeepsTheCellsThatRemain) {
  TStringGrid* g = Grid(form_);
  g->ColCount = 3;
  g->RowCount = 3;
  // The text of a cell names its own column and row, so a cell that moved during a resize would
  // give itself away: [2][2] must still read "2,2" after the grid grows.
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) g->Cells[c][r] = std::to_wstring(c) + L"," + std::to_wstring(r);
  g->ColCount = 6;
  g->RowCount = 4;
  EXPECT_EQ(g->Cells[2][2](), L"2,2");
  EXPECT_EQ(g->Cells[5][3](), L"");
  g->ColCount = 2;  // column 2 goes
  g->ColCount = 3;  // and comes back empty
  EXPECT_EQ(g->Cells[1][1](), L"1,1");
  EXPECT_EQ(g->Cells[2][1](), L"");
  // Rows is indexed row first and Cells column first, so Rows[1]->Strings[0] is the same cell as
  // Cells[0][1]. The write through Rows two lines down checks that both are views of one store.
  EXPECT_EQ(g->Rows[1]->Strings[0](), L"0,1");
  g->Rows[0]->Strings[2] = L"x";
  EXPECT_EQ(g->Cells[2][0](), L"x");
  // Clearing a column empties its texts but does not remove it: the grid still has three columns,
  // which is why column 3 is the first one refused below.
  g->Cols[0]->Clear();
  EXPECT_EQ(g->Cells[0][2](), L"");
  EXPECT_THROW(g->Cells[3][0] = L"out", Exception);
  // One scrolling column has to remain, so with ColCount 3 the highest FixedCols is 2.
  EXPECT_THROW(g->FixedCols = 3, Exception);
}

TEST_F(Controls, GridGeometryCellRectAndMouseToCell) {
  TStringGrid* g = Grid(form_);
  g->DefaultColWidth = 50;
  g->DefaultRowHeight = 20;
  g->ColWidths[0] = 30;
  EXPECT_EQ(g->CellRect(0, 0), TRect(0, 0, 30, 20));
  // The one-pixel line after a cell is not part of its rectangle: row 1 starts at 20 + 1 = 21 and
  // ends at 21 + 20 = 41.
  EXPECT_EQ(g->CellRect(2, 1), TRect(82, 21, 132, 41));  // 30+1+50+1
  int c = -1, r = -1;
  g->MouseToCell(83, 22, c, r);
  EXPECT_EQ(c, 2);
  EXPECT_EQ(r, 1);
  // x = 5000 is past the last column. c still holds 2 from the call before, so reading -1 proves
  // that a miss is written out and does not leave the old value.
  g->MouseToCell(5000, 5, c, r);
  EXPECT_EQ(c, -1);
  g->RowCount = 50;
  g->TopRow = 10;
  EXPECT_EQ(g->TopRow, 10);
  EXPECT_EQ(g->CellRect(1, 5), TRect());  // scrolled away
  EXPECT_EQ(g->CellRect(1, 10).Top, 21);  // right below the fixed row
  EXPECT_EQ(g->CellRect(1, 0).Top, 0);    // fixed rows stay
}

// A grid seen along its columns or along its rows: both directions follow
// the same rules.
struct GridAlong {
  // The grid is borrowed; the test that creates it also deletes it.
  TStringGrid* g;
  bool cols;
  // Both properties come in by reference, so the assignment runs the grid's own setter and not one
  // on a copy. The two types are separate parameters because the properties need not share one,
  // and the property that was not chosen stays untouched.
  template <class C, class R>
  void Assign(C& colProperty, R& rowProperty, int v) {
    if (cols)
      colProperty = v;
    else
      rowProperty = v;
  }
  void SetCount(int v) { Assign(g->ColCount, g->RowCount, v); }
  void SetFixed(int v) { Assign(g->FixedCols, g->FixedRows, v); }
  void SetFirst(int v) { Assign(g->LeftCol, g->TopRow, v); }
  void SetCurrent(int v) { Assign(g->Col, g->Row, v); }
  int Fixed() const { return cols ? g->FixedCols() : g->FixedRows(); }
  int First() const { return cols ? g->LeftCol() : g->TopRow(); }
  int Current() const { return cols ? g->Col() : g->Row(); }
  int Visible() const { return cols ? g->VisibleColCount() : g->VisibleRowCount(); }
  // Selection holds cell indices with both ends included: a single selected cell 20 gives SelStart
  // 20 and SelEnd 20.
  int SelStart() const { return cols ? g->Selection().Left : g->Selection().Top; }
  int SelEnd() const { return cols ? g->Selection().Right : g->Selection().Bottom; }
  // Where cell i starts along this direction; -1 when it is not shown.
  int Start(int i) const {
    // The other index is 0, a cell that stays in view because the tests scroll in one direction at
    // a time. An empty rectangle therefore tells about cell i alone.
    TRect r = cols ? g->CellRect(i, 0) : g->CellRect(0, i);
    if (r == TRect()) return -1;
    return cols ? r.Left : r.Top;
  }
};

// The lines after the cells: black after a fixed cell, silver after the
// others, each kind only where the options ask for it, across and down.
TEST_F(Controls, GridLinesFollowTheOptionsForFixedAndOtherCells) {
  TStringGrid* g = Grid(form_);
  g->ColCount = 4;
  g->RowCount = 4;
  const UnicodeString path = Utf8ToWide(testing::TempDir()) + L"/grid-lines.png";
  // Sets the options, grabs the grid to a file, loads that picture back and reports whether black
  // and whether silver occur anywhere in it.
  const auto colours = [&](TGridOptions options) {
    g->Options = options;
    std::pair<bool, bool> blackSilver{false, false};
    TBitmap shot;
    // A failed grab reads as "no lines at all", which makes each case that expects a colour fail.
    if (!UiTest::GrabToPng(g, path) || !shot.LoadFromFile(path)) return blackSilver;
    for (int y = 0; y < shot.GetHeight(); ++y)
      for (int x = 0; x < shot.GetWidth(); ++x) {
        const TColor c = shot.Canvas()->GetPixel(x, y);
        // The comparison is exact and one matching pixel is enough, so the result says that a kind
        // of line was drawn, not where or how long.
        blackSilver.first = blackSilver.first || c == clBlack;
        blackSilver.second = blackSilver.second || c == clSilver;
      }
    return blackSilver;
  };
  // Each option also stands alone, so a line drawn under the wrong option, across instead of down
  // or fixed instead of ordinary, shows as a wrong colour in one of the cases.
  const struct {
    TGridOptions options;
    bool black, silver;
  } cases[] = {
      {TGridOptions() << goFixedHorzLine << goFixedVertLine << goHorzLine << goVertLine, true, true},
      {TGridOptions() << goFixedHorzLine, true, false},
      {TGridOptions() << goFixedVertLine, true, false},
      {TGridOptions() << goHorzLine, false, true},
      {TGridOptions() << goVertLine, false, true},
      {TGridOptions(), false, false},
  };
  for (const auto& c : cases) {
    const auto [black, silver] = colours(c.options);
    // The pointer difference is the index of the case, printed when the check fails.
    EXPECT_EQ(black, c.black) << &c - cases;
    EXPECT_EQ(silver, c.silver) << &c - cases;
  }
}

TEST_F(Controls, GridColumnsAndRowsScrollClampAndFixAlike) {
  // 40 x 40 cells of 50 x 20 in 356 x 196 inside the frame.
  struct Case {
    bool cols;
    // Columns: the fixed cell and its line take 51 of 356, leaving 305, and six cells with five
    // lines between them need 6 * 50 + 5 = 305. So maxFirst is 40 - 6 = 34 and cell 20 comes last
    // when the first is 20 - 6 + 1 = 15. Rows: 196 - 21 = 175 holds eight (167) but not nine
    // (188), giving 40 - 8 = 32 and 20 - 8 + 1 = 13.
    int visible, maxFirst, firstShowing20, afterFixed;
  };
  const Case cases[] = {{true, 6, 34, 15, 51}, {false, 8, 32, 13, 21}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.cols ? "columns" : "rows");
    TStringGrid* g = Grid(form_);
    g->DefaultColWidth = 50;
    g->DefaultRowHeight = 20;
    g->ColCount = 40;
    g->RowCount = 40;
    GridAlong a{g, k.cols};
    EXPECT_EQ(a.Visible(), k.visible);
    a.SetFirst(100);  // no further than the last screenful
    EXPECT_EQ(a.First(), k.maxFirst);
    EXPECT_EQ(a.Start(k.maxFirst), k.afterFixed);
    EXPECT_EQ(a.Start(k.maxFirst - 1), -1);
    EXPECT_EQ(a.Start(0), 0);  // the fixed cell stays
    a.SetCurrent(5);           // back to a cell before the first shown
    EXPECT_EQ(a.First(), 5);
    a.SetCurrent(20);  // forward until cell 20 fits
    EXPECT_EQ(a.First(), k.firstShowing20);
    EXPECT_EQ(a.SelStart(), 20);
    // The first cell goes to 9, the last one left, and not back to a full screen, which would
    // start at 10 - 6 = 4 for columns and 10 - 8 = 2 for rows.
    a.SetCount(10);  // current cell, first cell and selection follow the cut
    EXPECT_EQ(a.Current(), 9);
    EXPECT_EQ(a.First(), 9);
    EXPECT_EQ(a.SelStart(), 9);
    EXPECT_EQ(a.SelEnd(), 9);
    // Cell 2 is about to become fixed, so the current cell, the view and the selection all have to
    // be pushed out to cell 4, the first scrolling one.
    a.SetCurrent(2);
    a.SetFixed(4);  // nothing stays inside the fixed cells
    EXPECT_EQ(a.Current(), 4);
    EXPECT_EQ(a.First(), 4);
    EXPECT_EQ(a.SelStart(), 4);
    // All ten cells would be fixed, and the setter refuses that. Cutting the count below the fixed
    // cells, as the next step does, lowers the fixed count instead of throwing.
    EXPECT_THROW(a.SetFixed(10), Exception);
    a.SetCount(3);  // fewer cells than fixed ones: one scrolling cell is left
    EXPECT_EQ(a.Fixed(), 2);
    EXPECT_EQ(a.Current(), 2);
    // The next pass builds its own grid on the same form, so this one has to go first.
    delete g;
  }
}

// Fewer fixed cells (none at all) show the ones they gave up: the view and
// the current cell start again right after the fixed ones, as in VCL.
TEST_F(Controls, GridWithFewerFixedCellsShowsTheCellsTheyGaveUp) {
  for (bool cols : {true, false}) {
    SCOPED_TRACE(cols ? "columns" : "rows");
    TStringGrid* g = Grid(form_);
    g->DefaultColWidth = 50;
    g->DefaultRowHeight = 20;
    g->ColCount = 4;
    g->RowCount = 4;
    GridAlong a{g, cols};
    // The step from one cell to the next is this size plus one pixel of line: 51 across, 21 down.
    const int size = cols ? 50 : 20;
    a.SetFixed(0);
    EXPECT_EQ(a.First(), 0);
    EXPECT_EQ(a.Current(), 0);
    EXPECT_EQ(a.SelStart(), 0);
    EXPECT_EQ(a.Start(0), 0);
    EXPECT_EQ(a.Start(1), size + 1);
    a.SetFixed(2);
    a.SetFixed(1);  // down from two: cell 1 shows again, right after cell 0
    EXPECT_EQ(a.First(), 1);
    EXPECT_EQ(a.Start(1), size + 1);
    delete g;
  }
  // A grid that selects whole rows keeps its selection across the columns.
  TStringGrid* g = Grid(form_);
  g->ColCount = 4;
  // Options() yields the current set, and the extended set is assigned back, so the default
  // options stay on beside goRowSelect.
  g->Options = g->Options() << goRowSelect;
  g->FixedCols = 0;
  // Giving up the fixed column resets the current cell to column 0; the selection must still span
  // columns 0 to 3 and not shrink to that one cell.
  EXPECT_EQ(g->Selection().Left, 0);
  EXPECT_EQ(g->Selection().Right, 3);
}

TEST_F(Controls, GridClickSelectsAndTypingEditsTheCell) {
  TStringGrid* g = Grid(form_);
  g->Options = g->Options() << goEditing;
  std::vector<std::wstring> sets;
  g->OnSetEditText = [&](TObject*, int c, int r, const UnicodeString& v) {
    sets.push_back(std::to_wstring(c) + L":" + std::to_wstring(r) + L"=" + v);
  };
  // The cell itself is empty, so "seed" can reach the editor through this event alone, and "seed7"
  // below shows that the editor started from it.
  g->OnGetEditText = [](TObject*, int, int, UnicodeString& v) { v = L"seed"; };
  form_->Show();
  UiTest::ClickCell(g, 2, 3);
  EXPECT_EQ(g->Col, 2);
  EXPECT_EQ(g->Row, 3);
  // The extra parentheses keep the macro from taking the commas inside the braces as argument
  // separators.
  EXPECT_EQ(g->Selection(), (TGridRect{2, 3, 2, 3}));
  UiTest::PressKey(g, VK_F2);  // editor opens with the text OnGetEditText gave
  EXPECT_TRUE(g->EditorMode);
  UiTest::PressChar(g, L'7');
  UiTest::PressKey(g, VK_RETURN);
  EXPECT_FALSE(g->EditorMode);
  EXPECT_EQ(g->Cells[2][3](), L"seed7");
  // Stops the test here on an empty list, since back() on an empty vector is undefined.
  ASSERT_FALSE(sets.empty());
  EXPECT_EQ(sets.back(), L"2:3=seed7");
  UiTest::PressKey(g, VK_DOWN);
  EXPECT_EQ(g->Row, 4);
  UiTest::PressChar(g, L'9');  // typing opens the editor with that character
  EXPECT_TRUE(g->EditorMode);
  UiTest::PressKey(g, VK_ESCAPE);  // and Escape gives the old text back
  EXPECT_FALSE(g->EditorMode);
  EXPECT_EQ(g->Cells[2][4](), L"");
  // Escape also reports the restored text through OnSetEditText, so a handler that stores each
  // edit ends with the old value and not with "9".
  EXPECT_EQ(sets.back(), L"2:4=");
}

TEST_F(Controls, GridOwnerDrawingGetsEveryVisibleCellOnTheCanvas) {
  TStringGrid* g = Grid(form_);
  g->DefaultDrawing = false;
  int cells = 0, fixed = 0;
  g->OnDrawCell = [&](TObject*, int c, int r, const TRect& rect, TGridDrawState st) {
    ++cells;
    if (st.Contains(gdFixed)) ++fixed;
    TCanvas* cv = g->Canvas;
    cv->Brush->Color = (c + r) % 2 ? clYellow : clWhite;
    cv->FillRect(rect);
  };
  UiTest::GrabToPng(g, Utf8ToWide(testing::TempDir()) + L"/grid-owner-draw.png");
  // The default grid is 5 x 5 with one fixed column and one fixed row: 25 cells, of which 5 + 5 -
  // 1 = 9 are fixed, the corner counting once. A second painting would raise both counts.
  EXPECT_EQ(cells, 25);
  EXPECT_EQ(fixed, 9);
}

TEST_F(Controls, TreeNodesCarryDataAndKeepOrder) {
  auto* t = NewChild<TTreeView>(form_);
  // The nodes keep the addresses of these variables, not copies, as the Data() checks show.
  int d1 = 1, d2 = 2, d3 = 3;
  TTreeNode* root = t->Items->AddObject(nullptr, L"Drive", &d1);
  TTreeNode* a = t->Items->AddChildObject(root, L"Advanced", &d2);
  TTreeNode* b = t->Items->AddChild(root, L"Basic");
  TTreeNode* first = t->Items->AddChildObjectFirst(root, L"First", &d3);
  // Add places the new node beside the given one, AddChild beneath it. That is why root has three
  // children while the tree holds five nodes: Drive, First, Advanced, Basic, Motor, with indices 0
  // to 4.
  TTreeNode* r2 = t->Items->Add(root, L"Motor");
  EXPECT_EQ(t->Items->Count, 5);
  EXPECT_EQ(root->Count, 3);
  EXPECT_EQ(root->Item[0], first);
  EXPECT_EQ(t->Items->Item[2], a);  // depth-first order
  EXPECT_EQ(t->Items->Item[4], r2);
  EXPECT_EQ(a->Data(), &d2);
  EXPECT_EQ(*static_cast<int*>(first->Data()), 3);
  EXPECT_EQ(b->Level, 1);
  EXPECT_EQ(b->Index, 2);
  EXPECT_EQ(b->Parent, root);
  EXPECT_EQ(r2->AbsoluteIndex, 4);
  EXPECT_EQ(a->getNextSibling(), b);
  root->Expand(false);
  EXPECT_TRUE(root->Expanded);
  std::vector<TTreeNode*> deleted;
  t->OnDeletion = [&](TObject*, TTreeNode* n) { deleted.push_back(n); };
  t->Selected = a;
  root->Delete();  // with its children; the selection goes
  // The event runs once per node, here for Drive and its three children. The collected pointers
  // may only be counted, since their nodes are gone.
  EXPECT_EQ(deleted.size(), 4u);
  EXPECT_EQ(t->Items->Count, 1);
  EXPECT_EQ(t->Selected, nullptr);
  t->Items->Clear();
  EXPECT_EQ(t->Items->GetFirstNode(), nullptr);
}

TEST_F(Controls, TreeExpandAndCollapseFromCodeAskFirst) {
  auto* t = NewChild<TTreeView>(form_);
  TTreeNode* root = t->Items->Add(nullptr, L"Drive");
  t->Items->AddChild(root, L"Basic");
  TTreeNode* leaf = t->Items->Add(nullptr, L"Motor");
  std::vector<std::string> log;
  // The handlers hold this by reference, so changing it between the steps switches their answer.
  bool allow = false;
  t->OnExpanding = [&](TObject*, TTreeNode*, bool& ok) {
    log.push_back("expanding");
    ok = allow;
  };
  t->OnCollapsing = [&](TObject*, TTreeNode*, bool& ok) {
    log.push_back("collapsing");
    ok = allow;
  };
  t->OnExpanded = [&](TObject*, TTreeNode*) { log.push_back("expanded"); };
  t->OnCollapsed = [&](TObject*, TTreeNode*) { log.push_back("collapsed"); };
  leaf->Expand(false);  // nothing to show: not even asked
  root->Collapse(false);  // already collapsed
  EXPECT_TRUE(log.empty());
  root->Expand(false);  // refused
  EXPECT_FALSE(root->Expanded);
  allow = true;
  // Assigning Expanded must take the same path as Expand(): ask first, then report.
  root->Expanded = true;
  EXPECT_TRUE(root->Expanded);
  allow = false;
  root->Collapse(false);  // refused
  EXPECT_TRUE(root->Expanded);
  allow = true;
  root->Expanded = false;
  EXPECT_FALSE(root->Expanded);
  // A refused step logs the question alone, an allowed one the question and then the result. The
  // two calls on nodes with nothing to change add no entry.
  const std::vector<std::string> want{"expanding", "expanding", "expanded", "collapsing", "collapsing", "collapsed"};
  EXPECT_EQ(log, want);
}

TEST_F(Controls, TreeSelectionByUserRunsChangingWithTheOldSelection) {
  auto* t = NewChild<TTreeView>(form_);
  TTreeNode* a = t->Items->Add(nullptr, L"a");
  TTreeNode* b = t->Items->Add(nullptr, L"b");
  std::vector<std::string> log;
  t->OnChanging = [&](TObject*, TTreeNode* n, bool&) {
    // " from a" is added when Selected still is a, which proves that the question comes before the
    // selection moves.
    log.push_back(std::string("changing ") + (n == b ? "b" : "?") + (t->Selected == a ? " from a" : ""));
  };
  t->OnChange = [&](TObject*, TTreeNode* n) { log.push_back(std::string("change ") + (n == b ? "b" : "?")); };
  t->Selected = a;
  // Drops whatever the selection from code logged, so that the user's step is judged alone.
  log.clear();
  UiTest::SelectTreeNode(t, b);
  EXPECT_EQ(log, (std::vector<std::string>{"changing b from a", "change b"}));
  EXPECT_TRUE(b->Selected);
}

TEST_F(Controls, HiddenTabSheetsKeepTheirIndexAndLeaveTheTabRow) {
  auto* p = NewChild<TPageControl>(form_);
  p->SetBounds(0, 0, 300, 200);
  TTabSheet* s[3];
  for (int i = 0; i < 3; ++i) {
    s[i] = new TTabSheet(form_);
    s[i]->PageControl = p;
    s[i]->Caption = L"Page " + std::to_wstring(i);
  }
  EXPECT_EQ(p->PageCount, 3);
  EXPECT_EQ(p->ActivePage, s[0]);  // the first page shows
  s[1]->TabVisible = false;
  // PageIndex counts all sheets and TabIndex the visible tabs: with sheet 1 hidden, sheet 2 has
  // page index 2 but tab index 1.
  EXPECT_EQ(s[1]->PageIndex, 1);
  EXPECT_EQ(s[1]->TabIndex, -1);
  EXPECT_EQ(s[2]->TabIndex, 1);
  p->ActivePage = s[2];
  EXPECT_EQ(p->TabIndex, 1);
  EXPECT_EQ(p->ActivePageIndex, 2);
  // Going forward from the last sheet wraps round to the first.
  p->SelectNextPage(true);  // skips the hidden one
  EXPECT_EQ(p->ActivePage, s[0]);
  s[0]->TabVisible = false;  // the active page's tab goes: the next shows
  EXPECT_EQ(p->ActivePage, s[2]);
  // Sheets fill the display area and only the active one is visible.
  TRect d = p->DisplayRect;
  EXPECT_EQ(s[2]->BoundsRect(), d);
  EXPECT_TRUE(s[2]->Visible);
  EXPECT_FALSE(s[0]->Visible);
  auto* inner = new TPanel(form_);
  inner->Parent = s[2];
  inner->Align = alClient;
  EXPECT_EQ(inner->Width, d.Width());
  // Sheets 0 and 1 remain, both with hidden tabs, so they still count as pages but neither can
  // become the active one.
  delete s[2];
  EXPECT_EQ(p->PageCount, 2);
  EXPECT_EQ(p->ActivePage, nullptr);  // no visible tab left
}

TEST_F(Controls, MemoLinesBehaveLikeTheEditControl) {
  auto* m = NewChild<TMemo>(form_);
  EXPECT_EQ(m->Lines->Count, 0);
  m->Lines->Add(L"one");
  m->Lines->Add(L"two");
  // The line end after "two" does not count as an empty third line.
  EXPECT_EQ(m->Lines->Count, 2);
  EXPECT_EQ(m->Text(), L"one\r\ntwo\r\n");
  m->Lines->Strings[1] = L"TWO";
  m->Lines->Insert(0, L"zero");
  EXPECT_EQ(m->Lines->Strings[0](), L"zero");
  EXPECT_EQ(m->Lines->Strings[2](), L"TWO");
  m->Lines->Delete(0);
  EXPECT_EQ(m->Lines->Text(), L"one\r\nTWO\r\n");
  m->Text = L"a\r\nb";  // no line end after the last line
  EXPECT_EQ(m->Lines->Count, 2);
  // Add follows the state of the text: an unfinished last line gets a line end before the new one
  // and none after it, whereas the adds to the empty memo above ended their own line.
  m->Lines->Add(L"c");
  EXPECT_EQ(m->Text(), L"a\r\nb\r\nc");
  m->Lines->Clear();
  EXPECT_EQ(m->Text(), L"");
  m->Text = L"12345";
  // SelStart counts from 0, so 2 skips "12" and a length of 2 selects "34".
  m->SelStart = 2;
  m->SelLength = 2;
  EXPECT_EQ(m->SelText(), L"34");
}

TEST_F(Controls, OneLineMemoTakesEnterWithoutANewLineAndCapsTyping) {
  auto* m = NewChild<TMemo>(form_);
  m->WantReturns = false;
  m->MaxLength = 3;
  int enters = 0;
  m->OnKeyPress = [&](TObject*, wchar_t& k) {
    // Enter arrives here as a carriage return and is counted although the memo is full and puts no
    // line break in its text.
    if (k == L'\r') ++enters;
  };
  UiTest::TypeText(m, L"12345\r", false);
  EXPECT_EQ(m->Text(), L"123");
  EXPECT_EQ(enters, 1);
}

TEST_F(Controls, UpDownArrowKeysOnTheAssociateStep) {
  auto* e = NewChild<TEdit>(form_);
  auto* u = NewChild<TUpDown>(form_);
  u->Associate = e;
  std::vector<TUpDownDirection> dirs;
  u->OnChangingEx = [&](TObject*, bool& allow, int, TUpDownDirection d) {
    dirs.push_back(d);
    // Refusing the step keeps Position at 0 while the direction is still recorded, so the test
    // sees the keys arrive without a change of value.
    allow = false;
  };
  UiTest::PressKey(e, VK_UP);
  UiTest::PressKey(e, VK_DOWN);
  EXPECT_EQ(dirs, (std::vector<TUpDownDirection>{updUp, updDown}));
  EXPECT_EQ(u->Position, 0);
  EXPECT_EQ(u->Left, e->Left + e->Width);  // beside the associate
}

TEST_F(Controls, ComboAndListItemsStayInStep) {
  auto* c = NewChild<TComboBox>(form_);
  c->Style = csDropDownList;
  int obj = 5;
  // The address serves as a tag to compare; it must not be used as a real TObject.
  c->Items->AddObject(L"b", reinterpret_cast<TObject*>(&obj));
  c->Items->Add(L"a");
  EXPECT_EQ(c->ItemIndex, -1);  // adding selects nothing
  c->ItemIndex = 0;
  EXPECT_EQ(c->Text(), L"b");
  c->Items->Insert(0, L"z");
  EXPECT_EQ(c->ItemIndex, 1);  // still on "b"
  EXPECT_EQ(c->Items->Objects[1], reinterpret_cast<TObject*>(&obj));
  // Sorting turns z, b, a into a, b, z. The selection has to stay with the item "b", so its text
  // is checked.
  c->Sorted = true;
  EXPECT_EQ(c->Items->Strings[0](), L"a");
  EXPECT_EQ(c->Text(), L"b");
  c->Items->Clear();
  EXPECT_EQ(c->ItemIndex, -1);
  auto* l = NewChild<TListBox>(form_);
  l->Items->Text = L"x\r\ny\r\nz";
  int clicks = 0;
  l->OnClick = [&](TObject*) { ++clicks; };
  l->ItemIndex = 2;  // silent
  UiTest::SelectListItem(l, 1);
  // One click in total: the assignment from code added none, the user's choice added one.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(l->ItemIndex, 1);
  EXPECT_EQ(l->Count, 3);
}

// The lists that keep their own items read them alike: text and object
// by index, and an index outside the list throws as VCL does.
TEST_F(Controls, ItemListsReadByIndexAndRefuseOneOutside) {
  TStringList plain;
  auto* combo = new TComboBox(form_);
  combo->Parent = form_;
  auto* box = new TListBox(form_);
  box->Parent = form_;
  int obj = 7;
  // The cast gives the braced list a single element type; without it the first entry would be a
  // TStringList* and the list's type could not be deduced.
  for (TStrings* items : {static_cast<TStrings*>(&plain), combo->Items, box->Items}) {
    items->AddObject(L"first", reinterpret_cast<TObject*>(&obj));
    items->Add(L"second");
    EXPECT_EQ(items->Strings[1](), L"second");
    EXPECT_EQ(items->Objects[0], reinterpret_cast<TObject*>(&obj));
    EXPECT_EQ(items->Objects[1], nullptr);
    // Two items make 0 and 1 the valid indices, so these are the nearest ones outside on either
    // side.
    for (int outside : {-1, 2}) {
      EXPECT_THROW(items->Strings[outside](), Exception) << outside;
      EXPECT_THROW(items->GetObject(outside), Exception) << outside;
    }
  }
}

TEST_F(Controls, EditableComboTypingRunsOnChange) {
  auto* c = NewChild<TComboBox>(form_);
  c->Items->Text = L"COM1\r\nttyUSB0";
  std::vector<UnicodeString> seen;
  // The handler reads the text back, so each entry shows that the new character was already in
  // place when the event ran.
  c->OnChange = [&](TObject*) { seen.push_back(c->Text()); };
  UiTest::TypeText(c, L"tty");
  EXPECT_EQ(c->Text(), L"tty");
  EXPECT_EQ(seen, (std::vector<UnicodeString>{L"t", L"tt", L"tty"}));
  c->Text = L"ttyUSB0";  // from code: no OnChange, the item is selected
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(c->ItemIndex, 1);
}

TEST_F(Controls, SetFocusOnAHiddenFormRecordsTheFocus) {
  auto* a = NewChild<TEdit>(form_);
  auto* b = NewChild<TEdit>(form_);
  int exits = 0;
  a->OnExit = [&](TObject*) { ++exits; };
  a->SetFocus();
  b->SetFocus();
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(form_->ActiveControl, b);
  b->Visible = false;
  // A control that is not visible cannot take the focus, and asking for it throws instead of being
  // ignored.
  EXPECT_THROW(b->SetFocus(), Exception);
  b->Font->Style = TFontStyles() << fsBold << fsItalic;
  EXPECT_EQ(b->Font->Style().count(fsItalic), 1u);
}

// Bit and speed buttons show their glyph alike: with NumGlyphs 2 only the
// first half of the strip, and a later change of NumGlyphs cuts it again.
TEST_F(Controls, ButtonGlyphsShowTheFirstImageOfTheirStrip) {
  // Looks for at least one pixel of exactly this colour in a grab of the control. A failed grab
  // counts as "not shown", which the check for red, expected to be there, would catch.
  const auto shows = [](TControl* c, TColor colour) {
    const UnicodeString path = Utf8ToWide(testing::TempDir()) + L"/button-glyph.png";
    TBitmap shot;
    if (!UiTest::GrabToPng(c, path) || !shot.LoadFromFile(path)) return false;
    for (int y = 0; y < shot.GetHeight(); ++y)
      for (int x = 0; x < shot.GetWidth(); ++x)
        if (shot.Canvas()->GetPixel(x, y) == colour) return true;
    return false;
  };
  auto* bit = new TBitBtn(form_);
  auto* speed = new TSpeedButton(form_);
  // Each button appears twice, once as the control to place and grab and once through the glyph
  // interface the two kinds share.
  const std::pair<TControl*, TButtonGlyph*> buttons[] = {{bit, bit}, {speed, speed}};
  for (auto [control, glyph] : buttons) {
    SCOPED_TRACE(control == bit ? "bit button" : "speed button");
    control->Parent = form_;
    control->SetBounds(10, 10, 60, 40);
    TBitmap* strip = glyph->Glyph;
    // Two images of 16 x 16 side by side: a red square in the left half, a blue one in the right,
    // with fuchsia around both.
    strip->SetSize(32, 16);
    strip->Canvas()->Brush->Color = clFuchsia;  // the lower-left pixel: transparent
    strip->Canvas()->FillRect(TRect(0, 0, 32, 16));
    strip->Canvas()->Brush->Color = clRed;
    strip->Canvas()->FillRect(TRect(2, 2, 14, 14));
    strip->Canvas()->Brush->Color = clBlue;
    strip->Canvas()->FillRect(TRect(18, 2, 30, 14));
    glyph->NumGlyphs = 2;
    EXPECT_TRUE(shows(control, clRed));
    EXPECT_FALSE(shows(control, clBlue));
    EXPECT_FALSE(shows(control, clFuchsia));
    // Blue can only appear if the button kept the whole strip; a strip cut down for good at
    // NumGlyphs 2 would have lost its right half.
    glyph->NumGlyphs = 1;
    EXPECT_TRUE(shows(control, clBlue));
    // Values outside 1 to 4 are brought to the nearest limit without an exception: 0 becomes 1 and
    // 9 becomes 4.
    glyph->NumGlyphs = 0;
    EXPECT_EQ(glyph->NumGlyphs, 1);
    glyph->NumGlyphs = 9;
    EXPECT_EQ(glyph->NumGlyphs, 4);
    // The next button gets the same bounds, so this one is hidden to keep the two from
    // overlapping.
    control->Visible = false;
  }
}

TEST(StringList, SortFindValuesAndText) {
  TStringList s;
  // The quotes keep "a c" together as one item despite its space.
  s.CommaText = L"b,\"a c\",c";
  EXPECT_EQ(s.Count, 3);
  EXPECT_EQ(s.Strings[1](), L"a c");
  s.Sorted = true;
  EXPECT_EQ(s.Strings[0](), L"a c");
  // The search ignores case, so "C" finds "c", last in the sorted order a c, b, c.
  EXPECT_EQ(s.IndexOf(L"C"), 2);
  // With dupIgnore a sorted list silently drops a text it already holds, so the count stays at 3.
  s.Duplicates = dupIgnore;
  s.Add(L"b");
  EXPECT_EQ(s.Count, 3);
  // Sorting has to be off before the later steps: a sorted list would put "three" before "two" and
  // the Text check would fail.
  s.Sorted = false;
  s.Clear();
  s.SetValue(L"Port", L"ttyUSB0");
  EXPECT_EQ(s.GetValue(L"port"), L"ttyUSB0");
  // LF, CR LF and a lone CR each end a line when read; written back, each item ends in CR LF.
  s.Text = L"one\ntwo\r\nthree\r";
  EXPECT_EQ(s.Count, 3);
  EXPECT_EQ(s.Text(), L"one\r\ntwo\r\nthree\r\n");
  EXPECT_THROW(s.Strings[7](), Exception);
}

}  // namespace

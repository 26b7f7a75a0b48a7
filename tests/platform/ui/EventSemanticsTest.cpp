// Which events fire when a value changes from code or by the user: the
// windows are written against these rules.
#include "UiFixture.h"
#include "tests/support/NewChild.h"

namespace {

// Drives a table of small scenarios through one parameterised test. Each row builds controls on
// the fixture's form, changes them from code or through a simulated user action, and lets the
// handlers add to one counter that is compared with the row's expected number. Handlers in a row
// often add different weights (1, 10, 100, 1000), so the sum tells which of them ran. Where a
// handler reads the control's state, the weight it picks also tells whether the new value was
// already in place. Handlers attached after the setup steps leave those steps uncounted.
struct EventCase {
  const char* name;
  // Builds a control on the form, counts the event under test in `fired`,
  // then performs the action.
  std::function<void(TForm* f, int& fired)> run;
  // The sum of the weights added, not always a number of events: 11 stands for one handler worth
  // 10 and one worth 1.
  int expected;
};

// A control whose event `ev` (of its kind or a base kind) counts in `n`.
template <class T, class Base>
T* Counting(TForm* f, TNotifyEvent Base::*ev, int& n) {
  // The handler is attached before the control is returned, so each later change counts. A row
  // whose setup must stay uncounted uses NewChild and attaches its handler afterwards.
  auto* c = NewChild<T>(f);
  // Base is deduced apart from T because the type of `&TCheckBox::OnClick` names the class that
  // declares the member, which may be a base of TCheckBox.
  c->*ev = [&n](TObject*) { ++n; };
  return c;
}

// A page control with two tab sheets, the first one shown.
TPageControl* TwoTabs(TForm* f) {
  // The form owns the sheets and the page control shows them. Rows rely on index 0 being active on
  // return, so that selecting index 1 is a real change.
  auto* p = NewChild<TPageControl>(f);
  (new TTabSheet(f))->PageControl = p;
  (new TTabSheet(f))->PageControl = p;
  return p;
}

// The same two settings from code on a check box and a radio button: each
// control clicks as its own kind does.
template <class T>
void CheckedOnThenOff(TForm* f, int& n) {
  // Both assignments are counted: a check box gives 2, one click each way, while a radio button
  // gives 1, as going off is silent.
  auto* c = Counting<T>(f, &T::OnClick, n);
  c->Checked = true;
  c->Checked = false;
}

const EventCase kCases[] = {
    {"CheckBoxCheckedFromCodeClicks",
     [](TForm* f, int& n) {
       auto* c = Counting<TCheckBox>(f, &TCheckBox::OnClick, n);
       c->Checked = true;
     },
     1},
    {"CheckBoxSameValueDoesNotClick",
     [](TForm* f, int& n) {
       // The first assignment comes before the handler, so only the repeated one could count.
       auto* c = NewChild<TCheckBox>(f);
       c->Checked = true;
       c->OnClick = [&n](TObject*) { ++n; };
       c->Checked = true;
     },
     0},
    {"CheckBoxOnAndOffClicksTwice", &CheckedOnThenOff<TCheckBox>, 2},
    {"CheckBoxUserClickToggles",
     [](TForm* f, int& n) {
       auto* c = NewChild<TCheckBox>(f);
       // Reads the state inside the click: 1 means the box was already toggled on, 100 would mean
       // the event came before the change.
       c->OnClick = [&n, c](TObject*) { n += c->Checked ? 1 : 100; };
       UiTest::Click(c);
     },
     1},
    {"RadioCheckedClicksOnlyWhenChecked", &CheckedOnThenOff<TRadioButton>, 1},
    {"RadioSiblingGoesOffWithoutClick",
     [](TForm* f, int& n) {
       auto* a = NewChild<TRadioButton>(f);
       auto* b = NewChild<TRadioButton>(f);
       a->Checked = true;
       // Attached once `a` is already checked, so a click caused by its going off would be the
       // only source of the 100.
       a->OnClick = [&n](TObject*) { n += 100; };
       b->OnClick = [&n](TObject*) { ++n; };
       b->Checked = true;
       // Guards the other half of the rule: the sibling must really have gone off, silently.
       if (a->Checked) n += 1000;
     },
     1},
    {"ScrollBarPositionFromCodeChanges",
     [](TForm* f, int& n) {
       auto* c = Counting<TScrollBar>(f, &TScrollBar::OnChange, n);
       c->Position = 10;
       c->Position = 10;
     },
     1},
    {"ScrollBarUserScrollRunsOnScrollThenOnChange",
     [](TForm* f, int& n) {
       auto* c = NewChild<TScrollBar>(f);
       c->OnScroll = [&n](TObject*, TScrollCode, int& pos) {
         n += 10;
         // `pos` is a reference, so the handler can replace the requested position: the user
         // scrolls to 7, the control ends at 42.
         pos = 42;
       };
       // Adds 1 only if the replaced position is already stored when OnChange runs; with the 10
       // from OnScroll that makes 11.
       c->OnChange = [&n, c](TObject*) { n += c->Position == 42 ? 1 : 100; };
       UiTest::Scroll(c, 7);
     },
     11},
    {"TrackBarPositionFromCodeChanges",
     [](TForm* f, int& n) {
       auto* c = Counting<TTrackBar>(f, &TTrackBar::OnChange, n);
       c->Position = 3;
       c->Position = 99;  // clamped to Max 10
       // Already 10 after the clamp, so nothing changes here; the two counted events come from 3
       // and 99.
       c->Position = 10;
     },
     2},
    {"UpDownPositionFromCodeChangesButDoesNotClick",
     [](TForm* f, int& n) {
       auto* c = Counting<TUpDown>(f, &TUpDown::OnChange, n);
       c->OnClick = [&n](TObject*, TUDBtnType) { n += 100; };
       c->Position = 5;
     },
     1},
    {"UpDownArrowRunsChangingExThenClick",
     [](TForm* f, int& n) {
       auto* c = NewChild<TUpDown>(f);
       c->OnChangingEx = [&n](TObject*, bool& allow, int newValue, TUpDownDirection d) {
         // The handler is given the proposed value before it is stored: one step up from 0 is 1.
         n += (newValue == 1 && d == updUp) ? 10 : 1000;
         allow = true;
       };
       c->OnClick = [&n](TObject*, TUDBtnType b) { n += b == btNext ? 1 : 100; };
       UiTest::ClickUpDown(c, true);
     },
     11},
    {"UpDownRefusedStepKeepsPositionAndDoesNotClick",
     [](TForm* f, int& n) {
       auto* c = NewChild<TUpDown>(f);
       c->OnChangingEx = [](TObject*, bool& allow, int, TUpDownDirection) { allow = false; };
       c->OnClick = [&n](TObject*, TUDBtnType) { n += 100; };
       UiTest::ClickUpDown(c, true);
       // A refused step leaves Position at 0 and adds nothing; a step taken in spite of the
       // refusal would show in the sum.
       n += c->Position;
     },
     0},
    {"EditTextFromCodeChanges",
     [](TForm* f, int& n) {
       auto* c = Counting<TEdit>(f, &TEdit::OnChange, n);
       c->Text = L"abc";
       c->Text = L"abc";
     },
     1},
    {"MemoTextAndLinesAddChange",
     [](TForm* f, int& n) {
       auto* c = Counting<TMemo>(f, &TMemo::OnChange, n);
       c->Text = L"one";
       // Adding a line goes through Lines, not Text, yet must reach the same OnChange: one event
       // for each way, 2 in all.
       c->Lines->Add(L"two");
     },
     2},
    {"ComboItemIndexFromCodeIsSilent",
     [](TForm* f, int& n) {
       auto* c = NewChild<TComboBox>(f);
       c->Items->Add(L"a");
       c->Items->Add(L"b");
       c->OnChange = [&n](TObject*) { ++n; };
       c->OnClick = [&n](TObject*) { n += 100; };
       // Unlike a radio group, a combo box reports no choice made from code, neither as a click
       // nor as a change.
       c->ItemIndex = 1;
     },
     0},
    {"ComboUserChoiceRunsClickThenChange",
     [](TForm* f, int& n) {
       auto* c = NewChild<TComboBox>(f);
       c->Style = csDropDownList;
       c->Items->Add(L"a");
       c->Items->Add(L"b");
       c->OnClick = [&n](TObject*) { n += 10; };
       // The new index must be readable in OnChange: 10 from the click and 1 from here give 11.
       c->OnChange = [&n, c](TObject*) { n += c->ItemIndex == 1 ? 1 : 1000; };
       UiTest::SelectComboItem(c, 1);
     },
     11},
    {"ComboUserChoiceWithOnSelectSkipsOnChange",
     [](TForm* f, int& n) {
       auto* c = NewChild<TComboBox>(f);
       c->Items->Add(L"a");
       c->OnSelect = [&n](TObject*) { ++n; };
       // With OnSelect assigned, a user's choice goes there instead; if OnChange ran too the sum
       // would be 101.
       c->OnChange = [&n](TObject*) { n += 100; };
       UiTest::SelectComboItem(c, 0);
     },
     1},
    {"RadioGroupItemIndexFromCodeClicks",
     [](TForm* f, int& n) {
       auto* c = NewChild<TRadioGroup>(f);
       c->Items->Add(L"a");
       c->Items->Add(L"b");
       c->OnClick = [&n](TObject*) { ++n; };
       c->ItemIndex = 1;
       // Repeating the index is no change, so only the first assignment clicks.
       c->ItemIndex = 1;
     },
     1},
    {"PageControlActivePageFromCodeIsSilent",
     [](TForm* f, int& n) {
       auto* p = TwoTabs(f);
       p->OnChange = [&n](TObject*) { ++n; };
       p->OnChanging = [&n](TObject*, bool&) { n += 100; };
       p->ActivePage = p->Pages[1];
       // Checks that the page did change, since silence alone would also fit an assignment that
       // had no effect.
       n += p->ActivePageIndex == 1 ? 0 : 1000;
     },
     0},
    {"PageControlUserTabRunsChangingThenChange",
     [](TForm* f, int& n) {
       auto* p = TwoTabs(f);
       // OnChanging must still see the old page (index 0) and OnChange the new one (index 1),
       // which gives 10 + 1.
       p->OnChanging = [&n, p](TObject*, bool&) { n += p->ActivePageIndex == 0 ? 10 : 1000; };
       p->OnChange = [&n, p](TObject*) { n += p->ActivePageIndex == 1 ? 1 : 1000; };
       UiTest::SelectTab(p, 1);
     },
     11},
    {"PageControlChangingCanRefuse",
     [](TForm* f, int& n) {
       auto* p = TwoTabs(f);
       p->OnChanging = [](TObject*, bool& allow) { allow = false; };
       p->OnChange = [&n](TObject*) { n += 100; };
       UiTest::SelectTab(p, 1);
       // Adds the active index: 0 while the refusal holds, 1 if the tab had changed anyway.
       n += p->ActivePageIndex;
     },
     0},
    {"TreeSelectedFromCodeRunsChange",
     [](TForm* f, int& n) {
       auto* t = NewChild<TTreeView>(f);
       TTreeNode* a = t->Items->Add(nullptr, L"a");
       t->OnChange = [&n, a](TObject*, TTreeNode* node) { n += node == a ? 1 : 100; };
       t->Selected = a;
       // Selecting the node that is already selected must not fire again.
       t->Selected = a;
     },
     1},
    {"TreeChangingRefusesSelection",
     [](TForm* f, int& n) {
       auto* t = NewChild<TTreeView>(f);
       TTreeNode* a = t->Items->Add(nullptr, L"a");
       TTreeNode* b = t->Items->Add(nullptr, L"b");
       t->Selected = a;
       // Attached after `a` is selected, otherwise the handler would refuse that selection as
       // well.
       t->OnChanging = [](TObject*, TTreeNode*, bool& allow) { allow = false; };
       t->OnChange = [&n](TObject*, TTreeNode*) { n += 100; };
       UiTest::SelectTreeNode(t, b);
       n += t->Selected == a ? 0 : 1000;
     },
     0},
    {"GridRowFromCodeRunsSelectCellAndClick",
     [](TForm* f, int& n) {
       auto* g = NewChild<TStringGrid>(f);
       // Setting Row keeps the column, so the cell asked about is (1, 3), starting from (1, 1).
       g->OnSelectCell = [&n](TObject*, int c, int r, bool&) { n += (c == 1 && r == 3) ? 10 : 1000; };
       g->OnClick = [&n](TObject*) { ++n; };
       g->Row = 3;
     },
     11},
    {"GridSelectCellCanRefuse",
     [](TForm* f, int& n) {
       auto* g = NewChild<TStringGrid>(f);
       g->OnSelectCell = [](TObject*, int, int r, bool& can) { can = r != 2; };
       UiTest::ClickCell(g, 2, 2);
       // The refused click must move neither coordinate: the selection stays at its starting cell
       // (1, 1), though column 2 alone would have been acceptable.
       n += g->Row == 1 && g->Col == 1 ? 0 : 100;
       UiTest::ClickCell(g, 2, 3);
       n += g->Row == 3 && g->Col == 2 ? 1 : 100;
     },
     1},
    {"SpeedButtonGroupStaysDownWithoutAllUp",
     [](TForm* f, int& n) {
       auto* a = NewChild<TSpeedButton>(f);
       auto* b = NewChild<TSpeedButton>(f);
       a->GroupIndex = 1;
       b->GroupIndex = 1;
       a->OnClick = [&n](TObject*) { ++n; };
       UiTest::Click(a);  // down, click
       UiTest::Click(a);  // stays down (all up not allowed), click
       // Two clicks have added 2 so far. The button still down adds 10 and the switch to `b` below
       // adds 100, hence 112.
       n += a->Down ? 10 : 1000;
       UiTest::Click(b);
       n += (!a->Down && b->Down) ? 100 : 10000;
     },
     112},
    {"SpeedButtonAllowAllUpReleases",
     [](TForm* f, int& n) {
       auto* a = NewChild<TSpeedButton>(f);
       a->GroupIndex = 2;
       a->AllowAllUp = true;
       UiTest::Click(a);
       UiTest::Click(a);
       // The second click releases the button, as AllowAllUp lets a group have none down.
       n += a->Down ? 100 : 1;
     },
     1},
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of EventCase. Without
// it a failing row would be printed as raw bytes.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

// UiFixture is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class EventSemantics : public UiFixture, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventSemantics, FiresAsTheFrameworkDoes) {
  int fired = 0;
  GetParam().run(form_, fired);
  EXPECT_EQ(fired, GetParam().expected);
  // An exception thrown in a handler may end up as a message box rather than a test failure, so a
  // row must leave none. Last() is evaluated only when the check fails, that is when a box exists.
  EXPECT_EQ(Boxes().Count(), 0) << "unexpected box: " << WideToUtf8(Boxes().Last().Text);
}

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Table, EventSemantics, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EventCase>& i) { return std::string(i.param.name); });

}  // namespace

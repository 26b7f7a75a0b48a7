// The numeric editor while the user works with it: a typed value is taken
// on leaving the memo and on Enter, a value steps with the arrows; refused
// typed values give the four-language limits message; accepted ones are
// stored and, when the store changed the field, handed to the send callback
// once, for view 0 only.
#include <gtest/gtest.h>

#include <vector>

#include "MemoFixture.h"
#include "core/forms/WindowParts.h"

using namespace memotest;

namespace {

class MemoInput : public MemoFixture {
 protected:
  // 1 decimal, limits 20..200 raw (2.0 .. 20.0 shown).
  uint16_t field = 150;
  std::unique_ptr<MemoUpDwx<uint16_t>> ed;

  void MakeEditor(uint16_t view = 0, uint16_t decimals = 1, double max = 200, double min = 20) {
    ed = std::make_unique<MemoUpDwx<uint16_t>>(panel, &field, view, max, min, decimals, 0, 0, RecordSend);
  }
  void TearDown() override {
    ed.reset();
    MemoFixture::TearDown();
  }
  UnicodeString Text() const { return ed->Memo->Text(); }
  // `t` put in the memo, entered and left: the field (150) and its text stay.
  void ExpectLeftUntaken(const wchar_t* t) {
    ed->Memo->Text = t;
    UiTest::Focus(ed->Memo);
    UiTest::Leave(ed->Memo);
    EXPECT_EQ(field, 150) << t;
    EXPECT_EQ(Text(), L"15.0") << t;
  }
};

// ---------------------------------------------------------------- leaving

TEST_F(MemoInput, TypedValueOutsideTheLimitsIsRefusedOnExitAndNothingIsSent) {
  MakeEditor();
  UiTest::TypeText(ed->Memo, L"25.0");
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"Value must be between : [2.0  and  20.0] !");
  EXPECT_EQ(boxes->Last().Caption, L"Attention");
  EXPECT_EQ(boxes->Last().Flags, 0x30);
  EXPECT_EQ(field, 150);
  EXPECT_EQ(Text(), L"15.0");
  EXPECT_TRUE(Sent().empty()) << "the field did not change";
  // The unfocused look returns.
  EXPECT_EQ(ed->Memo->Font->Color(), clBlack);
  EXPECT_TRUE(ed->Memo->Font->Style().empty());
}

TEST_F(MemoInput, RangeMessageInEveryLanguage) {
  const wchar_t* expected[4] = {
      L"Il valore deve essere compreso tra : [2.0  e  20.0] !",
      L"Value must be between : [2.0  and  20.0] !",
      L"La valeur doit être comprise entre: [2.0  et  20.0] !",
      L"值必须在之间：限定值[2.0与20.0] !",
  };
  const wchar_t* captions[4] = {L"Attenzione", L"Attention", L"Attention", L"注意"};
  MakeEditor();
  for (uint8_t l = 0; l < 4; ++l) {
    Settings.UiLanguage = l;
    boxes->Clear();
    UiTest::TypeText(ed->Memo, L"1.0");
    ASSERT_EQ(boxes->Count(), 1) << int(l);
    EXPECT_EQ(boxes->Last().Text, expected[l]);
    EXPECT_EQ(boxes->Last().Caption, captions[l]);
  }
}

struct ExitCase {
  uint16_t decimals;
  const wchar_t* typed;
  uint16_t stored;
  const wchar_t* shown;
};

TEST_F(MemoInput, AcceptedValuesAreStoredTruncatedTowardZero) {
  const ExitCase cases[] = {
      {2, L"2.55", 255, L"2.55"},
      {2, L"1.239", 123, L"1.23"},  // the third decimal is cut off, and the memo says so
      {1, L"12.5", 125, L"12.5"},
      {1, L"7", 70, L"7.0"},
      {0, L"480", 480, L"480"},
  };
  for (const auto& c : cases) {
    field = 150;
    MakeEditor(0, c.decimals, 1000, 0);
    Sent().clear();
    UiTest::TypeText(ed->Memo, c.typed);
    EXPECT_EQ(field, c.stored) << c.typed;
    EXPECT_EQ(Text(), c.shown) << c.typed;
    EXPECT_EQ(Sent().size(), 1u);
  }
  EXPECT_EQ(boxes->Count(), 0);
}

TEST_F(MemoInput, TextsWithoutDigitsKeepTheFieldWithoutAMessage) {
  MakeEditor(0, 1, 200, -200);
  for (const wchar_t* t : {L"", L"-", L"."}) {
    ExpectLeftUntaken(t);
  }
  EXPECT_EQ(boxes->Count(), 0);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(MemoInput, TextFailingTheCharacterCheckIsIgnored) {
  MakeEditor();
  for (const wchar_t* t : {L"12a", L"1.2.3", L"-5"}) {  // minus with a minimum of 0 or more
    ExpectLeftUntaken(t);
  }
  EXPECT_EQ(boxes->Count(), 0);
}

TEST_F(MemoInput, SignAndSeparatorWithoutDigitsKeepTheFieldAndShowTheLimits) {
  field = 30;
  MakeEditor(0, 1, 200, -200);
  ed->Memo->Text = L"-.";
  UiTest::Focus(ed->Memo);
  UiTest::Leave(ed->Memo);
  EXPECT_EQ(field, 30);
  EXPECT_EQ(Text(), L"3.0");
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"Value must be between : [-20.0  and  20.0] !");
  EXPECT_EQ(Exceptions(), 0);
  EXPECT_TRUE(Sent().empty());
  // Enter with a Backspace character in the text: the same message after
  // the label, the text stays, nothing escapes.
  panel->Caption = L"P1";
  ed->Memo->Text = UnicodeString(L"1") + wchar_t(8) + L"2";
  UiTest::PressKey(ed->Memo, VK_RETURN);
  EXPECT_EQ(boxes->Last().Text, L"P1 must be between : [-20.0  and  20.0] !");
  EXPECT_EQ(field, 30);
  EXPECT_EQ(Exceptions(), 0);
}

// ---------------------------------------------------------------- Enter

TEST_F(MemoInput, EnterStoresSendsOnceAndKeepsTheFocus) {
  MakeEditor();
  UiTest::TypeText(ed->Memo, L"12.5", false);
  UiTest::PressKey(ed->Memo, VK_RETURN);
  EXPECT_EQ(field, 125);
  EXPECT_EQ(Text(), L"12.5");
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0], &field);
  EXPECT_TRUE(ed->Memo->Focused());
  EXPECT_EQ(ed->Memo->Font->Color(), clBlue);  // the focused look stays
  EXPECT_EQ(boxes->Count(), 0);
  // Enter again and leaving: the value went once, it does not go again.
  UiTest::PressKey(ed->Memo, VK_RETURN);
  UiTest::Leave(ed->Memo);
  EXPECT_EQ(Sent().size(), 1u);
  EXPECT_EQ(field, 125);
  // Typing the value the field holds sends nothing either.
  UiTest::TypeText(ed->Memo, L"12.50");
  EXPECT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Text(), L"12.5");
}

// Each way of committing a typed change sends it once, whatever follows;
// what changes nothing sends nothing.
TEST_F(MemoInput, EachCommitSendsAChangeOnceAndNothingElse) {
  // What the user does, one step at a time.
  enum class Act { TypeAndLeave, Type, Enter, Leave, Focus, StepUp };
  struct Step {
    Act act;
    const wchar_t* text = L"";
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    uint16_t stored;
    std::size_t sends;
  };
  const Case cases[] = {
      {"typed and left", {{Act::TypeAndLeave, L"12.5"}}, 125, 1},
      {"typed, Enter, left", {{Act::Type, L"12.5"}, {Act::Enter}, {Act::Leave}}, 125, 1},
      {"typed, Enter, Enter, left", {{Act::Type, L"12.5"}, {Act::Enter}, {Act::Enter}, {Act::Leave}}, 125, 1},
      {"two values, each with Enter",
       {{Act::Type, L"12.5"}, {Act::Enter}, {Act::Type, L"13.5"}, {Act::Enter}, {Act::Leave}},
       135,
       2},
      {"a step, then left", {{Act::StepUp}, {Act::Leave}}, 151, 1},
      {"entered and left untouched", {{Act::Focus}, {Act::Leave}}, 150, 0},
      {"Enter untouched, then left", {{Act::Focus}, {Act::Enter}, {Act::Leave}}, 150, 0},
      {"the shown value typed again", {{Act::TypeAndLeave, L"15.0"}}, 150, 0},
  };
  const auto perform = [](MemoUpDwx<uint16_t>& e, const Step& s) {
    switch (s.act) {
      case Act::TypeAndLeave: UiTest::TypeText(e.Memo, s.text); break;
      case Act::Type: UiTest::TypeText(e.Memo, s.text, false); break;
      case Act::Enter: UiTest::PressKey(e.Memo, VK_RETURN); break;
      case Act::Leave: UiTest::Leave(e.Memo); break;
      case Act::Focus: UiTest::Focus(e.Memo); break;
      case Act::StepUp: UiTest::ClickUpDown(e.UpDown, true); break;
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    field = 150;
    MakeEditor();
    Sent().clear();
    for (const Step& step : c.steps) perform(*ed, step);
    EXPECT_EQ(field, c.stored);
    EXPECT_EQ(Sent().size(), c.sends);
    for (const void* f : Sent()) EXPECT_EQ(f, &field);
  }
  EXPECT_EQ(boxes->Count(), 0);
}

// The drive may hold a value outside the editor's limits: looking at it
// (entering, Enter, leaving) says nothing and writes nothing; what the user
// types is checked as always, and a step brings it within the limits.
TEST_F(MemoInput, AnUntouchedValueOutsideTheLimitsIsLeftAloneWithoutAMessage) {
  field = 500;  // 50.0, limits 2.0 .. 20.0
  MakeEditor();
  panel->Caption = L"P1";
  ASSERT_EQ(Text(), L"50.0");
  UiTest::Focus(ed->Memo);
  UiTest::PressKey(ed->Memo, VK_RETURN);
  UiTest::Leave(ed->Memo);
  EXPECT_EQ(boxes->Count(), 0);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(field, 500);
  EXPECT_EQ(Text(), L"50.0");
  // The text as shown, typed again, is no new value; another typed value
  // outside the limits is refused with them on Enter, once: leaving
  // restores the value without saying it again.
  UiTest::TypeText(ed->Memo, L"50.0", false);
  UiTest::PressKey(ed->Memo, VK_RETURN);
  EXPECT_EQ(boxes->Count(), 0);
  UiTest::TypeText(ed->Memo, L"60.0", false);
  UiTest::PressKey(ed->Memo, VK_RETURN);
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"P1 must be between : [2.0  and  20.0] !");
  UiTest::Leave(ed->Memo);
  EXPECT_EQ(boxes->Count(), 1);
  EXPECT_EQ(Text(), L"50.0");
  EXPECT_EQ(field, 500);
  EXPECT_TRUE(Sent().empty());
  // Typed outside them and left without Enter: the message on leaving.
  UiTest::TypeText(ed->Memo, L"60.0");
  ASSERT_EQ(boxes->Count(), 2);
  EXPECT_EQ(boxes->Last().Text, L"Value must be between : [2.0  and  20.0] !");
  EXPECT_EQ(field, 500);
  // A step clamps into the limits and sends the new value.
  UiTest::ClickUpDown(ed->UpDown, false);
  EXPECT_EQ(field, 200);
  EXPECT_EQ(Sent().size(), 1u);
  EXPECT_EQ(boxes->Count(), 2);
}

TEST_F(MemoInput, EnterWithARefusedValueNamesTheParameterAndKeepsTheText) {
  MakeEditor();
  panel->Caption = L"P1";
  UiTest::TypeText(ed->Memo, L"25.0", false);
  UiTest::PressKey(ed->Memo, VK_RETURN);
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"P1 must be between : [2.0  and  20.0] !");
  EXPECT_EQ(Text(), L"25.0");
  EXPECT_EQ(field, 150);
  EXPECT_TRUE(Sent().empty()) << "nothing changed";
  // Leaving restores the field's value; the refusal was said once.
  UiTest::Leave(ed->Memo);
  EXPECT_EQ(boxes->Count(), 1);
  EXPECT_EQ(Text(), L"15.0");
  EXPECT_EQ(field, 150);
}

// The editor's message box is a window of its own: while it is up the memo
// has lost the focus. A value refused on Enter gets the one message that
// names the parameter, not a second one from the memo left for the box;
// the typed text stays until the user leaves, which restores the value
// without a word.
TEST_F(MemoInput, TheBoxOfARefusedEnterTakesTheFocusWithoutASecondMessage) {
  MakeEditor();
  panel->Caption = L"P1";
  std::vector<UnicodeString> texts;
  auto previous = UiTest::SetMessageBoxHook([&](const UiTest::MessageBoxCall& call) {
    texts.push_back(call.Text);
    UiTest::Leave(ed->Memo);
    return IDOK;
  });
  UiTest::TypeText(ed->Memo, L"25.0", false);
  UiTest::PressKey(ed->Memo, VK_RETURN);
  EXPECT_EQ(Text(), L"25.0");
  UiTest::Focus(ed->Memo);
  UiTest::Leave(ed->Memo);
  UiTest::SetMessageBoxHook(previous);
  EXPECT_EQ(texts, std::vector<UnicodeString>{L"P1 must be between : [2.0  and  20.0] !"});
  EXPECT_EQ(Text(), L"15.0");
  EXPECT_EQ(field, 150);
  EXPECT_TRUE(Sent().empty());
}

// ---------------------------------------------------------------- keys

TEST_F(MemoInput, SeparatorKeysBecomeTheLocalesSeparatorOnce) {
  MakeEditor(0, 2, 10000, 0);
  UiTest::TypeText(ed->Memo, L"1,", false);
  EXPECT_EQ(Text(), L"1.");
  UiTest::PressChar(ed->Memo, L',');
  UiTest::PressChar(ed->Memo, L'.');
  EXPECT_EQ(Text(), L"1.");
  ed.reset();
  // No decimals: neither key does anything.
  MakeEditor(0, 0, 10000, 0);
  UiTest::TypeText(ed->Memo, L"1.,2", false);
  EXPECT_EQ(Text(), L"12");
  ed.reset();
  // A comma locale: "." types ",".
  memo::SetDecimalSeparator(L',');
  MakeEditor(0, 2, 10000, 0);
  UiTest::TypeText(ed->Memo, L"2.55");
  EXPECT_EQ(field, 255);
  EXPECT_EQ(Text(), L"2,55");
}

TEST_F(MemoInput, MinusTogglesTheSignOnlyWithANegativeMinimum) {
  MakeEditor(0, 0, 1000, 0);
  UiTest::TypeText(ed->Memo, L"12-", false);
  EXPECT_EQ(Text(), L"12");
  ed.reset();
  MakeEditor(0, 0, 100, -100);
  UiTest::TypeText(ed->Memo, L"12", false);
  ed->Memo->SelStart = 1;  // between 1 and 2
  UiTest::PressChar(ed->Memo, L'-');
  EXPECT_EQ(Text(), L"-12");
  EXPECT_EQ(ed->Memo->SelStart(), 2);
  UiTest::PressChar(ed->Memo, L'-');
  EXPECT_EQ(Text(), L"12");
  EXPECT_EQ(ed->Memo->SelStart(), 1);
}

TEST_F(MemoInput, MinusAfterDigitsMovesToTheFront) {
  int hooks = 0;
  static int* counter = nullptr;
  counter = &hooks;
  MakeEditor(0, 0, 100, -100);
  ed->HookChange = [] { ++*counter; };
  ed->Memo->Text = L"5-";
  EXPECT_EQ(Text(), L"-5");
  EXPECT_EQ(hooks, 2);  // the rewrite raises the change event again
  UiTest::Leave(ed->Memo);
  UiTest::Focus(ed->Memo);
  UiTest::Leave(ed->Memo);
  EXPECT_EQ(field, static_cast<uint16_t>(-5));
}

// Entering the editor selects its value, so typing replaces it; Ctrl+A
// selects it again after the cursor moved.
TEST_F(MemoInput, FocusAndCtrlASelectTheWholeValue) {
  MakeEditor();
  const int length = static_cast<int>(Text().size());
  ASSERT_GT(length, 0);
  UiTest::Focus(ed->Memo);
  EXPECT_EQ(ed->Memo->SelLength(), length);
  ed->Memo->SelStart = length;
  ed->Memo->SelLength = 0;
  ASSERT_EQ(ed->Memo->SelLength(), 0);
  UiTest::PressChar(ed->Memo, wchar_t(1));
  EXPECT_EQ(ed->Memo->SelLength(), length);
  EXPECT_EQ(Text(), L"15.0") << "Ctrl+A types nothing";
  EXPECT_EQ(field, 150);
}

TEST_F(MemoInput, OtherKeysAreSwallowedAndClipboardKeysPass) {
  MakeEditor();
  struct KeyCase {
    wchar_t key;
    bool passes;
  };
  const KeyCase cases[] = {{L'a', false}, {L' ', false}, {L'+', false}, {L'e', false}, {3, true},
                           {22, true},    {26, true},    {8, true},     {L'7', true},  {24, false}};
  for (const auto& c : cases) {
    wchar_t k = c.key;
    ed->MemoKeyPress(ed->Memo, k);
    EXPECT_EQ(k != 0, c.passes) << int(c.key);
  }
  // Tab without a grid is swallowed by the handler (the focus moves as usual).
  wchar_t tab = 9;
  ed->MemoKeyPress(ed->Memo, tab);
  EXPECT_EQ(tab, 0);
  EXPECT_EQ(field, 150);
}

// ---------------------------------------------------------------- arrows

TEST_F(MemoInput, ArrowStepsClampAtTheLimitsAndSendWhatChanged) {
  field = 199;
  MakeEditor();
  UiTest::ClickUpDown(ed->UpDown, true);
  EXPECT_EQ(field, 200);
  EXPECT_EQ(Text(), L"20.0");
  UiTest::ClickUpDown(ed->UpDown, true);  // at the maximum: no change, no write
  EXPECT_EQ(field, 200);
  EXPECT_EQ(Sent().size(), 1u);
  EXPECT_EQ(ed->UpDown->Position(), 0);  // its own position never moves
  EXPECT_TRUE(ed->Memo->Focused());
  EXPECT_EQ(ed->Memo->Font->Color(), clBlue);
  // A typed value above the maximum steps to the maximum, no message.
  field = 100;
  ed->Memo->Text = L"30.0";
  UiTest::ClickUpDown(ed->UpDown, true);
  EXPECT_EQ(field, 200);
  // The step starts from a valid typed value.
  ed->Memo->Text = L"5.0";
  UiTest::ClickUpDown(ed->UpDown, false);
  EXPECT_EQ(field, 49);
  // Down at the minimum stays.
  field = 20;
  ed->ShowValue();
  UiTest::ClickUpDown(ed->UpDown, false);
  EXPECT_EQ(field, 20);
  EXPECT_EQ(boxes->Count(), 0);
  EXPECT_EQ(ed->Ready, 1);
}

TEST_F(MemoInput, ArrowKeysOfTheMemoStepToo) {
  field = 100;
  MakeEditor();
  UiTest::PressKey(ed->Memo, VK_UP);
  EXPECT_EQ(field, 101);
  UiTest::PressKey(ed->Memo, VK_DOWN);
  UiTest::PressKey(ed->Memo, VK_DOWN);
  EXPECT_EQ(field, 99);
  EXPECT_EQ(Text(), L"9.9");
}

TEST_F(MemoInput, ZeroRefusedStepsOverZeroAndRefusesTypedZero) {
  int32_t v = 1;
  MemoUpDwx<int32_t> e(panel, &v, 0, 2147483647.0, -2147483647.0, 0, 0, 0, RecordSend, true);
  UiTest::ClickUpDown(e.UpDown, false);
  EXPECT_EQ(v, -1);
  UiTest::ClickUpDown(e.UpDown, true);
  EXPECT_EQ(v, 1);
  UiTest::TypeText(e.Memo, L"0");
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"Zero excluded");
  EXPECT_EQ(v, 1);
  EXPECT_EQ(e.Memo->Text(), L"1");
}

TEST_F(MemoInput, ZeroRefusalLooksAtTheValueTheFieldWouldHold) {
  int32_t v = 10;
  MemoUpDwx<int32_t> e(panel, &v, 0, 1000.0, -1000.0, 1, 0, 0, RecordSend, true);
  UiTest::TypeText(e.Memo, L"0.05");  // 0.5 raw would be stored as 0
  EXPECT_EQ(v, 10);
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"Zero excluded");
}

TEST_F(MemoInput, FloatEditorStepsByItsDecimalsAndStoresTheNearestFloat) {
  *At<float>(0, kOffFloat2) = 0.1f;
  MemoUpDwx<float> e(panel, At<float>(0, kOffFloat2), 0, 0, 0, RecordSend, 8);
  UiTest::ClickUpDown(e.UpDown, true);
  EXPECT_EQ(*At<float>(0, kOffFloat2), static_cast<float>(static_cast<double>(0.1f) + 0.01));
  EXPECT_EQ(e.Memo->Text(), L"0.11");
  UiTest::TypeText(e.Memo, L"12.34");
  EXPECT_EQ(*At<float>(0, kOffFloat2), 12.34f);
  EXPECT_EQ(e.Memo->Text(), L"12.34");
  UiTest::TypeText(e.Memo, L"100.01");
  EXPECT_EQ(boxes->Last().Text, L"Value must be between : [0.00  and  100.00] !");
  EXPECT_EQ(*At<float>(0, kOffFloat2), 12.34f);
}

// ---------------------------------------------------------------- views and checks

TEST_F(MemoInput, AnEditorOfTheOfflineViewNeverSends) {
  MakeEditor(1);
  UiTest::TypeText(ed->Memo, L"12.5");
  UiTest::TypeText(ed->Memo, L"13.5", false);
  UiTest::PressKey(ed->Memo, VK_RETURN);
  UiTest::ClickUpDown(ed->UpDown, true);
  UiTest::TypeText(ed->Memo, L"99");
  UiTest::Leave(ed->Memo);
  EXPECT_EQ(field, 136);
  EXPECT_TRUE(Sent().empty());
}

uint8_t g_checkCalls = 0;
uint8_t RefuseOdd(void* field, double value, uint16_t view, double max, double min) {
  ++g_checkCalls;
  EXPECT_NE(field, nullptr);
  EXPECT_EQ(view, 0);
  EXPECT_EQ(max, 200.0);
  EXPECT_EQ(min, 20.0);
  return static_cast<int>(value) % 2 != 0;
}

TEST_F(MemoInput, CheckCallbackRefusesSilentlyAndRunsOnlyWithinTheLimits) {
  g_checkCalls = 0;
  field = 100;
  MemoUpDwx<uint16_t> e(panel, &field, 0, 200.0, 20.0, 0, 0, 0, RecordSend, RefuseOdd);
  UiTest::TypeText(e.Memo, L"51");
  EXPECT_EQ(field, 100);
  EXPECT_EQ(boxes->Count(), 0);
  EXPECT_EQ(g_checkCalls, 1);
  UiTest::TypeText(e.Memo, L"300");  // outside: the message, no check call
  EXPECT_EQ(boxes->Count(), 1);
  EXPECT_EQ(g_checkCalls, 1);
  UiTest::TypeText(e.Memo, L"52");
  EXPECT_EQ(field, 52);
  // A step the check refuses keeps the field's value.
  UiTest::ClickUpDown(e.UpDown, true);
  EXPECT_EQ(field, 52);
}

// A page that keeps its own copy stores the value in its check callback:
// the change still counts from before the check, so Enter, leaving and a
// step each send it once, and the value as shown sends nothing.
uint8_t StoreItself(void* field, double value, uint16_t, double, double) {
  *static_cast<uint16_t*>(field) = static_cast<uint16_t>(value);
  return 0;
}

TEST_F(MemoInput, ACheckCallbackThatStoresTheValueStillHasItSentOnce) {
  field = 100;
  MemoUpDwx<uint16_t> e(panel, &field, 0, 200.0, 20.0, 0, 0, 0, RecordSend, StoreItself);
  UiTest::TypeText(e.Memo, L"64", false);
  UiTest::PressKey(e.Memo, VK_RETURN);
  UiTest::Leave(e.Memo);
  EXPECT_EQ(field, 64);
  EXPECT_EQ(Sent().size(), 1u);
  UiTest::TypeText(e.Memo, L"65");
  EXPECT_EQ(field, 65);
  EXPECT_EQ(Sent().size(), 2u);
  UiTest::ClickUpDown(e.UpDown, true);
  EXPECT_EQ(field, 66);
  EXPECT_EQ(Sent().size(), 3u);
  UiTest::TypeText(e.Memo, L"66");
  EXPECT_EQ(Sent().size(), 3u);
}

TEST_F(MemoInput, HooksRunAfterTheirEvents) {
  static std::vector<int>* log = nullptr;
  std::vector<int> calls;
  log = &calls;
  MakeEditor();
  ed->HookEnter = [] { log->push_back(1); };
  ed->HookExit = [] { log->push_back(2); };
  ed->HookReturn = [] { log->push_back(3); };
  ed->HookStep = [] { log->push_back(4); };
  UiTest::Focus(ed->Memo);
  UiTest::PressKey(ed->Memo, VK_RETURN);
  UiTest::ClickUpDown(ed->UpDown, true);
  UiTest::Leave(ed->Memo);
  EXPECT_EQ(calls, (std::vector<int>{1, 3, 4, 2}));
}

// ---------------------------------------------------------------- grid

class MemoGrid : public MemoInput {
 protected:
  TStringGrid* grid = nullptr;
  void SetUp() override {
    MemoInput::SetUp();
    grid = PlacedControl<TStringGrid>(form, form, 8, 60, 300, 120);
    grid->ColCount = 4;
    grid->RowCount = 3;
    grid->FixedCols = 1;
    grid->FixedRows = 1;
    MakeEditor();
    ed->SetGrid(grid);
  }
};

TEST_F(MemoGrid, TabTakesTheValueAndMovesToTheNextCell) {
  grid->Col = 3;
  grid->Row = 1;
  UiTest::TypeText(ed->Memo, L"12.5", false);
  UiTest::PressKey(ed->Memo, VK_TAB);
  EXPECT_EQ(field, 125);
  EXPECT_EQ(Sent().size(), 1u);
  EXPECT_EQ(grid->Col(), 1);  // wraps to the first non-fixed column
  EXPECT_EQ(grid->Row(), 2);
  grid->Col = 3;
  UiTest::PressKey(ed->Memo, VK_TAB);  // last cell: back to the first
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 1);
  UiTest::PressKey(ed->Memo, VK_TAB);
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(grid->Row(), 1);
}

TEST_F(MemoGrid, ShiftTabInTheFirstCellGoesToTheLastCellOfTheLastRow) {
  grid->Col = 1;
  grid->Row = 1;
  UiTest::PressKey(ed->Memo, VK_TAB, TShiftState{ssShift});
  EXPECT_EQ(grid->Col(), 3);
  EXPECT_EQ(grid->Row(), 2);
  UiTest::PressKey(ed->Memo, VK_TAB, TShiftState{ssShift});
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(grid->Row(), 2);
  grid->Col = 1;
  UiTest::PressKey(ed->Memo, VK_TAB, TShiftState{ssShift});
  EXPECT_EQ(grid->Col(), 3);
  EXPECT_EQ(grid->Row(), 1);
}

TEST_F(MemoInput, WithoutAGridTabMovesTheFocusAsUsual) {
  MakeEditor();
  auto* other = PlacedControl<TEdit>(form, form, 8, 200, 80, 21);
  other->TabStop = true;
  ed->Memo->TabStop = true;
  UiTest::TypeText(ed->Memo, L"12.5", false);
  UiTest::PressKey(ed->Memo, VK_TAB);
  EXPECT_FALSE(ed->Memo->Focused());
  EXPECT_EQ(field, 125);  // taken on leaving
}

}  // namespace

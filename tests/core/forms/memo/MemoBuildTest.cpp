// The numeric editor as built: limits and decimals from the dictionary or
// the arguments, display format and scale, the range hint and maximum
// length, the width layout, rebinding, read-back sync and edit rights.
#include <gtest/gtest.h>

#include <cmath>

#include "MemoFixture.h"

using namespace memotest;

namespace {

// ---------------------------------------------------------------- formatting

struct FormatCase {
  const wchar_t* format;
  double value;
  const wchar_t* expected;
};

// Rounding works on the decimal digits of the double, so 2.675 gives 2.68 although its binary
// value lies slightly below. The float 2.55f widened to double is about 2.54999995, which
// therefore gives 2.5 at one decimal and 2.55 at two.
TEST(MemoFormatFloat, RoundsHalfAwayFromZeroAtTheFormatsDecimals) {
  const FormatCase cases[] = {
      {L"0.00", 12.34, L"12.34"},
      {L"0.00", 1234 / 100.0, L"12.34"},
      {L"0.00", 2.675, L"2.68"},  // as typed, not as the binary value
      {L"0.00", -2.675, L"-2.68"},
      {L"0", 0.5, L"1"},
      {L"0", -1234, L"-1234"},
      {L"0.0", 9.96, L"10.0"},
      {L"0.0", 99.96, L"100.0"},
      {L"0.0", -0.04, L"0.0"},  // no sign on a value that shows as zero
      {L"0.000", 0.0, L"0.000"},
      {L"0.00", 0.005, L"0.01"},
      {L"0.000000", 1e-7, L"0.000000"},
      {L"0.00", 4294967295 / 100.0, L"42949672.95"},
      {L"0", 4294967295.0, L"4294967295"},
      {L"0", -2147483648.0, L"-2147483648"},
      {L"0.0", static_cast<double>(2.55f), L"2.5"},
      {L"0.00", static_cast<double>(2.55f), L"2.55"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(memo::FormatFloat(c.format, c.value, L'.'), c.expected) << c.format << " " << c.value;
  // The format string keeps its dot whatever the locale; the last argument alone decides the
  // separator written to the text.
  EXPECT_EQ(memo::FormatFloat(L"0.00", 12.34, L','), L"12,34");
}

struct ParseCase {
  const wchar_t* text;
  // Power of ten the typed number is multiplied by: "2.55" with 2 gives 255, the raw value of a
  // field with two decimals.
  int exponent;
  // An empty optional means the text holds no number, which keeps it distinct from a typed zero.
  std::optional<double> expected;
};

// The results are compared exactly, so an error in the last binary digit fails the test. A
// separator may open or close the text as long as there is a digit: "5." and ".5" pass, "-." does
// not.
TEST(MemoTextToNumber, ScalesExactlyAndRefusesTextsWithoutANumber) {
  const ParseCase cases[] = {
      {L"2.55", 2, 255.0},  // a plain double product would give 254.99999999999997
      {L"1.239", 2, 123.9},
      {L"12.5", 1, 125.0},
      {L"-12", 0, -12.0},
      {L"5.", 1, 50.0},
      {L".5", 1, 5.0},
      {L"0.1", 0, 0.1},
      {L"-.", 1, std::nullopt},
      {L"-", 0, std::nullopt},
      {L"5-", 0, std::nullopt},
      {L"1\b2", 0, std::nullopt},
      {L"1.2.3", 0, std::nullopt},
      {L"", 0, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(memo::TextToNumber(c.text, L'.', c.exponent), c.expected) << c.text;
  EXPECT_EQ(memo::TextToNumber(L"2,55", L',', 2), 255.0);
  // Just the given separator is accepted. With a comma in force the dot is an invalid character,
  // not a second way to write decimals.
  EXPECT_EQ(memo::TextToNumber(L"2.55", L',', 2), std::nullopt);
}

// ---------------------------------------------------------------- layout

struct LayoutCase {
  double maximum, minimum;
  // Zero asks for a width worked out from the limits; any other width in the table is returned
  // unchanged, even with a negative minimum.
  int width;
  int expected;
};

// For 99 the logarithm gives 1, so the width is (1 + 1) * 9 = 18. For 0 and -5 the negative limit
// supplies the 1, and the sign adds 9 / 2 = 4, giving 22.
TEST(MemoLayout, WidthFollowsTheLimitsDigitsUnlessGiven) {
  // Character width 4 -> 9 after the +5.
  const LayoutCase cases[] = {
      {5000, 0, 0, 36},      // 3 digits (floor(log10)), (3 + 1) * 9
      {5000, -5000, 0, 40},  // the negative limit counts 1; + 9 / 2 for the sign
      {99, 0, 0, 18},
      {0, -5, 0, 22},
      {0.5, 0.1, 0, 9},      // limits below 1 still leave one character
      {5000, 0, 100, 100},
      {5000, -5000, 100, 100},
  };
  for (const auto& c : cases)
    EXPECT_EQ(memo::ComputeLayout(4, 10, c.maximum, c.minimum, c.width, 0, 30).width, c.expected)
        << c.maximum << " " << c.minimum << " " << c.width;
}

TEST(MemoLayout, CentresVerticallyInAHigherPanel) {
  // Height 10 + 6 = 16; 16 + 1 + 2 < 30: margins (30 - 19) / 2 = 5.
  const memo::Layout l = memo::ComputeLayout(4, 10, 100, 0, 0, 0, 30);
  EXPECT_EQ(l.height, 16);
  EXPECT_EQ(l.memoTop, 5);
  EXPECT_EQ(l.memoBottom, 5);
  EXPECT_EQ(l.udTop, 5);
  EXPECT_EQ(l.udBottom, 5);
  EXPECT_EQ(l.memoLeft, 2);
  EXPECT_EQ(l.udRight, 2);
  // A given height replaces the measured one; no room left: margins stay.
  const memo::Layout g = memo::ComputeLayout(4, 10, 100, 0, 0, 40, 30);
  // 40 + 1 + 2 = 43 does not fit into the host's 30, so the unequal default margins of 1 above and
  // 2 below remain instead of a centred pair.
  EXPECT_EQ(g.height, 40);
  EXPECT_EQ(g.memoTop, 1);
  EXPECT_EQ(g.memoBottom, 2);
  // A host no higher than the margins and the digit count: margins of 1.
  const memo::Layout low = memo::ComputeLayout(4, 10, 99999, 0, 0, 0, 6);
  EXPECT_EQ(low.memoTop, 1);
  EXPECT_EQ(low.memoBottom, 1);
  EXPECT_EQ(low.memoLeft, 1);
  EXPECT_EQ(low.udRight, 1);
}

// ---------------------------------------------------------------- built editors

using MemoBuild = MemoFixture;

// The limits stay in raw units, and the two decimals act on the display alone: raw 1000 appears as
// 10.00. The stored 1234 lies above the maximum and still shows as 12.34, so building an editor
// does not clamp the value on display.
TEST_F(MemoBuild, DictionaryFormTakesSignedLimitsAndDecimals) {
  *At<int16_t>(0, kOffGain) = 1234;
  auto* e = new MemoUpDwx<int16_t>(panel, At<int16_t>(0, kOffGain), 0, 0, 0, RecordSend);
  EXPECT_EQ(e->Maximum, 1000.0);
  EXPECT_EQ(e->Minimum, -1000.0);
  EXPECT_EQ(e->Decimals, 2);
  EXPECT_EQ(e->DisplayScale, 100);
  EXPECT_EQ(e->StepDivisor, 1.0);
  EXPECT_EQ(e->DisplayFormat, L"0.00");
  // The length must hold the longer of the two formatted limits, sign and separator included, or
  // the minimum could not be typed.
  EXPECT_EQ(e->Memo->MaxLength(), 6);  // -10.00
  EXPECT_EQ(e->Memo->Hint(), L"Range: [-10.00 \u00F7 10.00]");
  EXPECT_TRUE(e->Memo->ShowHint());
  EXPECT_EQ(e->Memo->Text(), L"12.34");
  EXPECT_EQ(e->ViewIndex, 0);
  EXPECT_EQ(e->Ready, 1);
  EXPECT_EQ(e->Grid, nullptr);
  EXPECT_EQ(e->HookExit, nullptr);
  EXPECT_EQ(e->Memo->Alignment(), taRightJustify);
  EXPECT_EQ(e->UpDown->Width(), 18);
  EXPECT_EQ(e->UpDown->Associate(), e->Memo);
  EXPECT_EQ(e->Memo->Parent(), panel);
  EXPECT_EQ(e->Memo->Owner(), form);
  EXPECT_TRUE(warnings.empty());
  delete e;
}

TEST_F(MemoBuild, DictionaryFormAcceptsTheOfflineViewsField) {
  *At<int16_t>(1, kOffGain) = -5;
  // The field's address lies in the second image, and its row is still found: the minimum of -1000
  // comes from the dictionary, not from the 0..100 fallback.
  MemoUpDwx<int16_t> e(panel, At<int16_t>(1, kOffGain), 1, 0, 0, RecordSend);
  EXPECT_EQ(e.Minimum, -1000.0);
  EXPECT_EQ(e.Memo->Text(), L"-0.05");
}

// Both rows store the same maximum, 0xFFFFFFFF; only the signed attribute differs. It turns that
// pattern into -1 and the minimum 0x80000000 into -2147483648.
TEST_F(MemoBuild, DescriptorLimitWithAllBitsSetReadsBySign) {
  MemoUpDwx<uint32_t> u(panel, At<uint32_t>(0, kOffAllBitsU), 0, 0, 0, nullptr);
  EXPECT_EQ(u.Maximum, 4294967295.0);
  EXPECT_EQ(u.Minimum, 0.0);
  MemoUpDwx<int32_t> s(panel, At<int32_t>(0, kOffAllBitsS), 0, 0, 0, nullptr);
  EXPECT_EQ(s.Maximum, -1.0);
  EXPECT_EQ(s.Minimum, -2147483648.0);
}

// Integer and float editors warn under different numbers, 6 and 7, and each number is reported
// once however many fields miss. The fixture resets the warning mask, so an earlier test cannot
// swallow the warnings counted here.
TEST_F(MemoBuild, FieldMissingFromTheDictionaryGetsZeroToHundredAndOneWarning) {
  MemoUpDwx<uint16_t> a(panel, At<uint16_t>(0, kOffMissing), 0, 0, 0, RecordSend);
  MemoUpDwx<int32_t> b(panel, At<int32_t>(0, kOffMissing + 4), 0, 0, 0, RecordSend);
  EXPECT_EQ(a.Maximum, 100.0);
  EXPECT_EQ(a.Minimum, 0.0);
  EXPECT_EQ(a.DisplayFormat, L"0");
  EXPECT_EQ(a.Memo->Hint(), L"Range: [0 \u00F7 100]");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], L"INDEX NOT EXIST 6");
  MemoUpDwx<float> f(panel, At<float>(0, kOffMissing + 8), 0, 0, 0, RecordSend);
  MemoUpDwx<float> g(panel, At<float>(0, kOffMissing + 12), 0, 0, 0, RecordSend);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[1], L"INDEX NOT EXIST 7");
  EXPECT_EQ(f.ValueKind, 8);
}

// An integer field with decimals has a display scale above 1 and a step divisor of 1. A float
// holds the shown value itself, so the roles swap: scale 1, and three decimals give a divisor of
// 1000.
TEST_F(MemoBuild, FloatFieldsShowTheValueItselfAndStepByTheirDecimals) {
  *At<float>(0, kOffFloat3) = 2.5f;
  MemoUpDwx<float> e(panel, At<float>(0, kOffFloat3), 0, 0, 0, RecordSend, 8);
  EXPECT_EQ(e.DisplayScale, 1);
  EXPECT_EQ(e.StepDivisor, 1000.0);
  EXPECT_EQ(e.DisplayFormat, L"0.000");
  EXPECT_EQ(e.Memo->Hint(), L"Range: [0.000 \u00F7 10.000]");
  EXPECT_EQ(e.Memo->Text(), L"2.500");
  // A float field without decimals steps by 1 and shows integers.
  float plain = 7.0f;
  MemoUpDwx<float> p(panel, &plain, 1, 0, 0, nullptr, 8);  // not in the dictionary: 0..100
  EXPECT_EQ(p.StepDivisor, 1.0);
  EXPECT_EQ(p.Memo->Text(), L"7");
}

TEST_F(MemoBuild, HintFollowsTheUiLanguage) {
  // The fixture copied the language into Settings before the test body ran, so both places must be
  // changed here; the dictionary's host callback reads this variable.
  lang = 3;
  Settings.UiLanguage = 3;
  uint16_t v = 0;
  MemoUpDwx<uint16_t> e(panel, &v, 1, 500.0, 0.0, 1, 0, 0, nullptr);
  EXPECT_EQ(e.Memo->Hint(), L"范围: [0.0 \u00F7 50.0]");
}

TEST_F(MemoBuild, ExplicitFormsKeepTheirArguments) {
  uint16_t v = 150;
  // The limits are raw like the value: with one decimal, 20..200 reads as 2.0..20.0 and 150 as
  // 15.0. The longest text, 20.0, sets the length of 4.
  MemoUpDwx<uint16_t> e(panel, &v, 1, 200.0, 20.0, 1, 100, 0, RecordSend);
  EXPECT_EQ(e.Memo->Width(), 100);
  EXPECT_EQ(e.Memo->Text(), L"15.0");
  EXPECT_EQ(e.Memo->MaxLength(), 4);
  EXPECT_EQ(e.ViewIndex, 1);
  EXPECT_EQ(e.ZeroRefused, 0);

  int32_t z = 1;
  MemoUpDwx<int32_t> zr(panel, &z, 0, 2147483647.0, -2147483647.0, 0, 0, 0, nullptr, true);
  EXPECT_EQ(zr.ZeroRefused, 1);

  uint32_t c = 3;
  MemoUpDwx<uint32_t> compact(panel, &c, 0, 5000.0, 0.0, 0, RecordSend);
  EXPECT_GT(compact.Memo->Width(), 0);
  EXPECT_EQ(compact.Memo->Text(), L"3");
}

TEST_F(MemoBuild, SetDecimalsAndBindRecomputeDisplayHintAndLength) {
  uint16_t v = 1234;
  MemoUpDwx<uint16_t> e(panel, &v, 0, 10000.0, 0.0, 2, 0, 0, nullptr);
  EXPECT_EQ(e.Memo->Text(), L"12.34");
  EXPECT_EQ(e.Memo->MaxLength(), 6);  // 100.00
  // Raw value and limits stay as they are while the scale drops from 100 to 10. The maximum 10000
  // now reads 1000.0, which is again six characters.
  e.SetDecimals(1);
  EXPECT_EQ(e.Memo->Text(), L"123.4");
  EXPECT_EQ(e.Memo->Hint(), L"Range: [0.0 \u00F7 1000.0]");
  EXPECT_EQ(e.Memo->MaxLength(), 6);

  uint16_t other = 7;
  // Rebinding replaces field, decimals and limits together, with the maximum before the minimum.
  e.Bind(&other, 0, 50.0, 5.0);
  EXPECT_EQ(e.Field, &other);
  EXPECT_EQ(e.Memo->Text(), L"7");
  EXPECT_EQ(e.Memo->Hint(), L"Range: [5 \u00F7 50]");
  EXPECT_EQ(e.Memo->MaxLength(), 2);
  // Seven decimals leave the format in force.
  e.SetDecimals(7);
  EXPECT_EQ(e.DisplayFormat, L"0");
  EXPECT_EQ(e.DisplayScale, 10000000);

  e.SetLimits(300.0, -300.0L);
  EXPECT_EQ(e.Minimum, -300.0);
}

TEST_F(MemoBuild, SyncValueRewritesTheMemoOnlyWhenTheReadBackValueChanged) {
  uint16_t shown = 100, readBack = 100;
  MemoUpDwx<uint16_t> e(panel, &shown, 0, 1000.0, 0.0, 1, 0, 0, nullptr);
  e.Memo->Text = L"55";  // the user is typing
  // The comparison is between the two variables, not with the memo's text. Both hold 100, so the
  // half-typed 55 survives a periodic read-back.
  e.SyncValue(&shown, &readBack, 2);
  EXPECT_EQ(e.Memo->Text(), L"55");
  readBack = 321;
  e.SyncValue(&shown, &readBack, 3);  // unsupported size
  e.SyncValue(&shown, nullptr, 2);
  // The values differ by now, so it is the unsupported size and the null source that kept the
  // field unchanged.
  EXPECT_EQ(shown, 100);
  e.SyncValue(&shown, &readBack, 2);
  EXPECT_EQ(shown, 321);
  EXPECT_EQ(e.Memo->Text(), L"32.1");
}

TEST_F(MemoBuild, CaptionAndEditRightsComeFromTheDictionary) {
  MemoUpDwx<int16_t> e(panel, At<int16_t>(0, kOffGain), 0, 0, 0, RecordSend);
  e.ShowCaption(0);
  EXPECT_EQ(panel->Caption(), L"[0120h] Speed gain [rpm]");

  e.ApplyEditRights(0);  // no drive: everything grey and locked
  EXPECT_EQ(panel->Font->Color(), clInactiveCaption);
  EXPECT_EQ(e.Memo->Font->Color(), clInactiveCaption);
  EXPECT_FALSE(e.Memo->Enabled());
  EXPECT_FALSE(e.UpDown->Enabled());

  // 9 sets bits 0 and 3, and this level 0 field becomes editable again. The colours must return as
  // well as the enabled state, because the call with 0 changed both.
  e.ApplyEditRights(9);
  EXPECT_EQ(panel->Font->Color(), clBlack);
  EXPECT_EQ(e.Memo->Font->Color(), clWindowText);
  EXPECT_TRUE(e.Memo->Enabled());
  EXPECT_TRUE(e.UpDown->Enabled());

  // Bit 1 without bit 2 locks access level 2 only.
  MemoUpDwx<uint16_t> l1(panel, At<uint16_t>(0, kOffLevel1), 0, 0, 0, nullptr);
  MemoUpDwx<uint16_t> l2(panel, At<uint16_t>(0, kOffLevel2), 0, 0, 0, nullptr);
  // Both editors get the same rights word, so the access level in their dictionary rows is what
  // makes the results differ.
  l1.ApplyEditRights(0x3);
  l2.ApplyEditRights(0x3);
  EXPECT_TRUE(l1.Memo->Enabled());
  EXPECT_FALSE(l2.Memo->Enabled());
  EXPECT_EQ(l2.Memo->Font->Color(), clInactiveCaption);
}

TEST_F(MemoBuild, OutwardStateOperations) {
  uint16_t v = 1;
  MemoUpDwx<uint16_t> e(panel, &v, 0, 10.0, 0.0, 0, 0, 0, nullptr);
  e.Disable();
  EXPECT_EQ(panel->Font->Color(), clGray);
  EXPECT_EQ(e.Memo->Font->Color(), clGray);
  EXPECT_FALSE(e.Memo->Enabled());
  EXPECT_FALSE(e.UpDown->Enabled());
  e.Enable();
  EXPECT_EQ(panel->Font->Color(), clBlack);
  EXPECT_EQ(e.Memo->Font->Color(), clWindowText);
  EXPECT_TRUE(e.Memo->Enabled());
  e.SetColorEnabled(clNavy, false);
  EXPECT_EQ(panel->Font->Color(), clNavy);
  EXPECT_EQ(e.Memo->Font->Color(), clNavy);
  EXPECT_FALSE(e.UpDown->Enabled());
  // Locking acts on the host panel and hides the arrows, whereas Disable greys the texts and
  // disables the memo and arrows themselves.
  e.Lock();
  EXPECT_FALSE(e.UpDown->Visible());
  EXPECT_FALSE(panel->Enabled());
  e.Unlock();
  EXPECT_TRUE(e.UpDown->Visible());
  EXPECT_TRUE(panel->Enabled());
  EXPECT_EQ(v, 1);
}

TEST_F(MemoBuild, DeletingTheEditorFreesItsControlsButNotTheField) {
  uint16_t v = 42;
  auto* e = new MemoUpDwx<uint16_t>(panel, &v, 0, 100.0, 0.0, 0, 0, 0, RecordSend);
  // The control pointers are saved first because the editor that holds them is gone when they are
  // checked.
  TMemo* m = e->Memo;
  TUpDown* u = e->UpDown;
  // The memo has the focus when it is destroyed, the case in which an exit handler might send the
  // value. Moving the focus afterwards shows that nothing is sent late either.
  UiTest::Focus(m);
  delete e;
  EXPECT_FALSE(TComponent::IsAlive(m));
  EXPECT_FALSE(TComponent::IsAlive(u));
  EXPECT_EQ(panel->ControlCount(), 0);
  EXPECT_EQ(v, 42);
  UiTest::Focus(form);
  EXPECT_TRUE(Sent().empty());
}

// ---------------------------------------------------------------- stores

TEST_F(MemoBuild, StoresTruncateTowardZeroAndKeepTheFieldsWidth) {
  int8_t i8 = 0;
  uint8_t u8 = 0;
  int16_t i16 = 0;
  uint16_t u16 = 0;
  int32_t i32 = 0;
  uint32_t u32 = 0;
  float f = 0;
  MemoUpDwx<int8_t> a(panel, &i8, 1, 127.0, -128.0, 0, 0, 0, nullptr);
  MemoUpDwx<uint8_t> b(panel, &u8, 1, 255.0, 0.0, 0, 0, 0, nullptr);
  MemoUpDwx<int16_t> c(panel, &i16, 1, 32767.0, -32768.0, 0, 0, 0, nullptr);
  MemoUpDwx<uint16_t> d(panel, &u16, 1, 65535.0, 0.0, 0, 0, 0, nullptr);
  MemoUpDwx<int32_t> e(panel, &i32, 1, 2147483647.0, -2147483648.0, 0, 0, 0, nullptr);
  MemoUpDwx<uint32_t> g(panel, &u32, 1, 4294967295.0, 0.0, 0, 0, 0, nullptr);
  MemoUpDwx<float> h(panel, &f, 1, 0, 0, nullptr, 8);
  // Fractions are dropped, not rounded: -12.7 stores -12 and 255.9 stores 255. The other integers
  // sit at the ends of their types' ranges, where a detour through a narrower type would show.
  a.WriteField(-12.7);
  b.WriteField(255.9);
  c.WriteField(-32768.0);
  d.WriteField(65535.4);
  e.WriteField(-2147483648.0);
  g.WriteField(4294967295.0);
  h.WriteField(0.1);
  EXPECT_EQ(i8, -12);
  EXPECT_EQ(u8, 255);
  EXPECT_EQ(i16, -32768);
  EXPECT_EQ(u16, 65535);
  EXPECT_EQ(i32, INT32_MIN);
  EXPECT_EQ(u32, 4294967295u);
  EXPECT_EQ(f, 0.1f);
  EXPECT_EQ(a.ReadField(), -12.0);
  EXPECT_EQ(g.ReadField(), 4294967295.0);
  // The field keeps its width: the low bits of the integer.
  b.WriteField(300.0);
  // WriteField does not apply the editor's limit of 255: 300 is 256 + 44, and the low byte 44
  // remains.
  EXPECT_EQ(u8, 44);
  d.WriteField(-5.0);
  // The same wrap for a negative value: 65536 - 5 = 65531, which is 0xFFFB.
  EXPECT_EQ(u16, 0xFFFB);
  b.WriteField(1e300);  // no undefined conversion (checked under the sanitizers)
}

}  // namespace

// The motor feedback page's window-free rules: feedback items per model,
// sheets, SSI offset form, PWM caps, polled lists, value texts, Hall
// sectors, status-grid rows and the application-offset debounce.
#include <gtest/gtest.h>

#include "vc2/main/logic/Vc2MotFeedbackRules.h"

namespace {

// Language indexes handed to the text functions: 0 picks the Italian strings expected below, 1 the
// English ones.
constexpr unsigned kEn = 1, kIt = 0;

// Codes run from 0 to the item count minus one, and a code past the end gives an empty text. Code
// 13 shows the difference: empty on model 0 with its 13 items, Hiperface on model 2 with 14.
TEST(MotFbItems, CountsReservedItemsAndConnectorsPerModel) {
  EXPECT_EQ(Vc2MotFbItemCount(0), 13u);
  EXPECT_EQ(Vc2MotFbItemCount(1), 13u);
  EXPECT_EQ(Vc2MotFbItemCount(2), 14u);
  EXPECT_EQ(Vc2MotFbItemCount(3), 14u);
  struct Case {
    unsigned model, code;
    const wchar_t* text;
  } cases[] = {
      {0, 0, L"0 - Incr. Encoder without Halls - J4"}, {0, 5, L"5 - Reserved"},
      {0, 12, L"12 - Enc. Biss variant - J4"},        {0, 13, L""},
      {1, 5, L"5 - Resolver - J5"},                    {1, 8, L"8 - Reserved"},
      {1, 4, L"4 - Sensorless"},                       {2, 5, L"5 - Resolver - J6"},
      {2, 8, L"8 - Encoder Biss Sin/Cos - J6"},        {3, 10, L"10 - Incr. Encoder Sin/Cos - J6"},
      {3, 11, L"11 - Encoder SSI Sin/Cos - J6"},       {2, 13, L"13 - Encoder Hiperface - J6"},
      {2, 3, L"3 - Encoder SSI - J5"},                 {2, 14, L""},
  };
  for (const Case& c : cases) EXPECT_EQ(Vc2MotFbItemText(c.model, c.code, kEn), c.text) << c.model << "/" << c.code;
  EXPECT_EQ(Vc2MotFbItemText(1, 1, kIt), L"1 - Encoder Incr. con Halls - J5");
  EXPECT_EQ(Vc2MotFbItemText(0, 9, kIt), L"9 - Riservato");
  // The loop runs to 13 for every model, so on models 0 and 1 it also asks about a code beyond
  // their list, which must not count as reserved.
  for (unsigned code = 0; code < 14; ++code) {
    EXPECT_EQ(Vc2MotFbReserved(0, code), code == 5 || (code >= 8 && code <= 11)) << code;
    // Code 5 is a real item here, the resolver on J5, so unlike model 0 only 8 to 11 are reserved.
    EXPECT_EQ(Vc2MotFbReserved(1, code), code >= 8 && code <= 11) << code;
    EXPECT_FALSE(Vc2MotFbReserved(2, code));
    EXPECT_FALSE(Vc2MotFbReserved(3, code));
  }
  EXPECT_EQ(Vc2MotFbMotorTypeText(1, kEn), L"1 - PM linear motor");
  EXPECT_EQ(Vc2MotFbMotorTypeText(3, kIt), L"3 - Asincrono V-Hz");
  EXPECT_EQ(Vc2MotFbMotorTypeText(9, kEn), L"-----");
}

// The model matters as well as the type: 11 opens the SSI sheet on models 2 and 3 but none on
// model 1, where that code is reserved. Codes past the list, up to 0xFFFF, give None as well.
TEST(MotFbLayout, SheetPerTypeAndModel) {
  using S = Vc2MotFbSheet;
  struct Case {
    uint16_t f;
    unsigned model;
    S sheet;
  } cases[] = {{0, 2, S::IncrementOnly}, {10, 2, S::IncrementOnly}, {1, 0, S::IncrementAndHalls},
               {2, 1, S::HallsOnly},     {3, 0, S::Ssi},            {12, 1, S::Ssi},
               {11, 2, S::Ssi},          {11, 3, S::Ssi},           {11, 1, S::None},
               {4, 2, S::Sensorless},    {5, 1, S::Resolver},       {6, 2, S::Biss},
               {7, 2, S::Biss},          {13, 3, S::Biss},          {14, 2, S::None},
               {0xFFFF, 2, S::None}};
  for (const Case& c : cases) EXPECT_EQ(Vc2MotFbSheetFor(c.f, c.model), c.sheet) << c.f << "/" << c.model;
}

TEST(MotFbLayout, SsiOffsetFormFollowsTheBitCount) {
  // The two bit counts are added: 13 + 12 = 25 fits the 32-bit form.
  EXPECT_TRUE(Vc2MotFbSsi32(3, 13, 12));
  EXPECT_TRUE(Vc2MotFbSsi32(3, 20, 12));   // 32 bits exactly
  EXPECT_FALSE(Vc2MotFbSsi32(3, 13, 20));  // 33 bits
  EXPECT_FALSE(Vc2MotFbSsi32(12, 13, 12));  // the second BiSS variant is always 64-bit
  // Only 4 bits in all, yet not the 32-bit form, so the feedback type has to be tested along with
  // the sum.
  EXPECT_FALSE(Vc2MotFbSsi32(11, 4, 0));
  EXPECT_FALSE(Vc2MotFbSsi32(3, 0xFFFF, 0xFFFF));
}

TEST(MotFbPwm, CapsAndMessage) {
  // Caps are in tenths of a kHz: 160 is printed below as 16.0kHz.
  EXPECT_EQ(Vc2MotFbPwmCap(3), 160);
  EXPECT_EQ(Vc2MotFbPwmCap(6), 140);
  EXPECT_EQ(Vc2MotFbPwmCap(12), 130);
  EXPECT_EQ(Vc2MotFbPwmCap(7), 120);
  // 0 means that the type sets no cap, so it must not be taken for a frequency.
  for (uint16_t f : {0, 1, 2, 4, 5, 8, 9, 10, 11, 13}) EXPECT_EQ(Vc2MotFbPwmCap(f), 0) << f;
  // The decimal separator is an argument of its own and does not follow from the language.
  EXPECT_EQ(Vc2MotFbPwmCapMessage(160, kEn, L'.'), L"PWM frequency limitation to: 16.0kHz");
  EXPECT_EQ(Vc2MotFbPwmCapMessage(120, kIt, L','), L"Limitazione frequenza PWM a: 12,0kHz");
}

TEST(MotFbPoll, ListAndIntervalPerType) {
  // f is the feedback type. In these cases page and t make a difference for type 4: page 2 polls
  // the settings list with t = 1 but the observer list with t = 4, and page 3 polls nothing.
  struct Case {
    uint16_t f, t;
    int page;
    Vc2MotFbList list;
  } cases[] = {
      {0, 0, 0, kMotFbListIncremental},  {10, 0, 0, kMotFbListIncremental}, {1, 0, 0, kMotFbListEncoderHalls},
      {2, 0, 0, kMotFbListHallsOnly},    {3, 0, 0, kMotFbListSerial},       {11, 0, 0, kMotFbListSerial},
      {13, 0, 0, kMotFbListSerial},      {5, 0, 0, kMotFbListResolver},     {4, 0, 0, kMotFbListObserver},
      {4, 0, 1, kMotFbListStart},        {4, 1, 2, kMotFbListSettings},     {4, 4, 2, kMotFbListObserver},
      {4, 0, 3, kMotFbListNone},         {14, 0, 0, kMotFbListNone},
  };
  for (const Case& c : cases) EXPECT_EQ(Vc2MotFbPolledList(c.f, c.t, c.page), c.list) << c.f << "/" << c.page;
  // Type 1 is polled at a shorter interval than the other types checked here.
  EXPECT_EQ(Vc2MotFbPollInterval(1), 40u);
  for (uint16_t f : {0, 2, 3, 4, 5, 13}) EXPECT_EQ(Vc2MotFbPollInterval(f), 100u);
}

// Unless integer is set, the count is scaled by 2^16 / 2^s: 1048576 at s = 20 gives 1048576 / 16 =
// 65536, and 3 at s = 17 gives 1.5. The decimals depend on s too: one at 13 and 16, two at 17,
// three at 20.
TEST(MotFbTexts, Count64ByScaleAndMode) {
  struct Case {
    int64_t v;
    bool integer;
    uint16_t s;
    const wchar_t* text;
  } cases[] = {
      {1048576, false, 20, L"65536.000"}, {8192, false, 13, L"65536.0"},  {65536, false, 16, L"65536.0"},
      {-5, true, 20, L"-5"},              {3, false, 17, L"1.50"},        {0, false, 20, L"0.000"},
      {-1048576, false, 20, L"-65536.000"},
      {INT64_MIN, true, 13, L"-9223372036854775808"},
  };
  // INT64_MIN is among the values because its magnitude does not fit in int64_t; a formatter that
  // simply negates negative counts would overflow on it.
  for (const Case& c : cases) EXPECT_EQ(Vc2MotFbFormatCount64(c.v, c.integer, c.s, L'.'), c.text) << c.v;
  EXPECT_EQ(Vc2MotFbFormatCount64(8192, false, 13, L','), L"65536,0");
}

TEST(MotFbTexts, FrequencyMakerPositionAngle) {
  // The unit changes at 999000, not at one million, so this value already reads as a fraction of a
  // MHz.
  EXPECT_EQ(Vc2MotFbSerialFrequencyText(999000, L'.'), L"0.999000 MHz");
  EXPECT_EQ(Vc2MotFbSerialFrequencyText(998999, L'.'), L"998.999 KHz");
  EXPECT_EQ(Vc2MotFbSerialFrequencyText(0, L'.'), L"0.000 KHz");
  EXPECT_EQ(Vc2MotFbBissMakerText(1), L"Maker A ,BiSS-B");
  EXPECT_EQ(Vc2MotFbBissMakerText(3), L"Maker B ,BiSS-C");
  EXPECT_EQ(Vc2MotFbBissMakerText(0), L"-----");
  EXPECT_EQ(Vc2MotFbBissMakerText(9), L"-----");
  // The second argument is a fraction of a turn in 1/65536: 32768 / 65536 = 0.5, added to 12
  // turns.
  EXPECT_EQ(Vc2MotFbPositionText(12, 32768, L'.'), L"12.5000");
  EXPECT_EQ(Vc2MotFbPositionText(-1, 0, L'.'), L"-1.0000");
  // A full turn is 65536, so 16384 * 360 / 65536 = 90.
  EXPECT_EQ(Vc2MotFbDegreesText(16384, L'.', L" °"), L"90.00 °");
  // The whole-degree form pads to three digits.
  EXPECT_EQ(Vc2MotFbDegreesWholeText(16384, L" °"), L"090 °");
}

TEST(MotFbHall, SectorsAndLabelsAgree) {
  // Indexed by the three Hall bits. 0 and 7 are not valid patterns and give -1. Sectors 0 to 5
  // belong to the patterns 4, 5, 1, 3, 2, 6, where each step, and the one from 6 back to 4,
  // changes a single bit.
  const int sectors[8] = {-1, 2, 4, 3, 0, 1, 5, -1};
  for (unsigned h = 0; h < 8; ++h) {
    EXPECT_EQ(Vc2MotFbHallSector(h), sectors[h]) << h;
    // Without this check the cast would turn -1 into a huge sector number.
    if (sectors[h] >= 0) {
      // The label of a sector is its Hall pattern, so the two functions must stay inverse: pattern
      // 6 gives sector 5, and sector 5 gives 6.
      EXPECT_EQ(Vc2MotFbSectorLabel(static_cast<unsigned>(sectors[h])), h);
    }
  }
  EXPECT_EQ(Vc2MotFbHallSector(255), -1);
}

TEST(MotFbGrids, ResolverRowsFollowStateTypeAndView) {
  Vc2MotFbGridState s;
  // Bit n belongs to row n + 1, so 0x0009 (bits 0 and 3) marks rows 1 and 4.
  s.SensorState = 0x0009;
  s.FeedbackType = 5;
  for (int row = 1; row <= 8; ++row) {
    const bool fault = row == 1 || row == 4;
    // Column 1 holds the name, column 2 the state.
    const Vc2MotFbCell name = Vc2MotFbResolverCell(s, 1, row, kEn);
    const Vc2MotFbCell state = Vc2MotFbResolverCell(s, 2, row, kEn);
    EXPECT_EQ(name.Bold, fault) << row;
    EXPECT_EQ(name.Colour, fault ? kMotFbRed : kMotFbBlack);
    EXPECT_EQ(state.Text, fault ? L"Er." : L"Ok") << row;
    EXPECT_EQ(state.Colour, fault ? kMotFbRed : kMotFbGreen);
  }
  EXPECT_EQ(Vc2MotFbResolverCell(s, 1, 1, kEn).Text, L"Configuration parity error");
  s.FeedbackType = 1;  // names still red, no state
  EXPECT_EQ(Vc2MotFbResolverCell(s, 2, 1, kEn).Text, L"---");
  EXPECT_TRUE(Vc2MotFbResolverCell(s, 1, 4, kEn).Bold);
  // With View at 1 the same fault bit no longer makes the name bold.
  s.View = 1;
  EXPECT_FALSE(Vc2MotFbResolverCell(s, 1, 4, kEn).Bold);
  EXPECT_FALSE(Vc2MotFbResolverCell(s, 3, 1, kEn).Draw);
  EXPECT_FALSE(Vc2MotFbResolverCell(s, 1, 9, kEn).Draw);
}

TEST(MotFbGrids, HallCheckOnlyWithItsFlag) {
  Vc2MotFbGridState s;
  s.FeedbackType = 1;
  // Bit 1, which is row 2 of this grid.
  s.SensorState = 0x0002;
  EXPECT_EQ(Vc2MotFbEncHallCell(s, 1, 1, kEn).Text, L"---");
  EXPECT_EQ(Vc2MotFbEncHallCell(s, 2, 2, kEn).Text, L"---");
  // Until bit 11 is set both columns show dashes, even though the fault bit is already there.
  s.MotorFlags = 1u << 11;
  EXPECT_EQ(Vc2MotFbEncHallCell(s, 1, 1, kEn).Text, L"Hall sensor error");
  EXPECT_EQ(Vc2MotFbEncHallCell(s, 2, 1, kEn).Text, L"Ok");
  EXPECT_EQ(Vc2MotFbEncHallCell(s, 2, 2, kEn).Text, L"Er.");
  EXPECT_TRUE(Vc2MotFbEncHallCell(s, 1, 2, kEn).Bold);
}

TEST(MotFbGrids, SerialEncoderRowsAndHiperfaceAlarms) {
  Vc2MotFbGridState s;
  s.FeedbackType = 13;
  // Bit 4 replaces the checksum row with a list of the alarm bits that are set.
  s.SensorState = 0x0010;
  // Bits 0 and 21. Bit 18 has code 0x1C, so bit 21 has 0x1C + 3 = 0x1F.
  s.HiperfaceAlarms = 0x00200001;
  // Two alarms give 3: the count is one more than the last row that holds an alarm.
  EXPECT_EQ(Vc2MotFbSerialRowCount(s), 3);
  Vc2MotFbCell r1 = Vc2MotFbSerialCell(s, 1, 1, kEn), r2 = Vc2MotFbSerialCell(s, 1, 2, kEn);
  EXPECT_EQ(r1.Code, L"[01]");
  EXPECT_EQ(r1.Text, L"Analog outside");
  EXPECT_EQ(r2.Code, L"[1F]");
  EXPECT_EQ(r2.Text, L"Speed too high");
  EXPECT_FALSE(Vc2MotFbSerialCell(s, 1, 3, kEn).Draw);
  EXPECT_EQ(Vc2MotFbSerialCell(s, 2, 1, kEn).Text, L"Er.");
  EXPECT_EQ(Vc2MotFbSerialCell(s, 2, 2, kEn).Text, L"Er.");

  // The alarm word is still set but is not listed now, because neither bit 0 nor bit 4 of the
  // state is on.
  s.SensorState = 0x0004;
  EXPECT_EQ(Vc2MotFbSerialRowCount(s), 2);
  EXPECT_EQ(Vc2MotFbSerialCell(s, 1, 1, kEn).Text, L"Checksum error");
  s.SensorState = 0;
  EXPECT_EQ(Vc2MotFbSerialCell(s, 1, 1, kEn).Text, L"Checksum");
  EXPECT_EQ(Vc2MotFbSerialCell(s, 2, 1, kEn).Text, L"Ok");
  // Bit 0 selects the alarm list as well; with no alarm set, one row of dashes remains.
  s.SensorState = 0x0001;
  s.HiperfaceAlarms = 0;
  EXPECT_EQ(Vc2MotFbSerialRowCount(s), 2);
  EXPECT_EQ(Vc2MotFbSerialCell(s, 1, 1, kEn).Text, L"-----");
  s.HiperfaceAlarms = 1u << 18;  // codes jump after 0x12
  EXPECT_EQ(Vc2MotFbSerialCell(s, 1, 1, kEn).Code, L"[1C]");

  s.FeedbackType = 6;  // back to the four BiSS rows
  // The value that gave the single checksum row for type 13 is bit 2 here, so it marks row 3.
  s.SensorState = 0x0004;
  EXPECT_EQ(Vc2MotFbSerialRowCount(s), 4);
  EXPECT_EQ(Vc2MotFbSerialCell(s, 1, 3, kEn).Text, L"Crc Error");
  EXPECT_EQ(Vc2MotFbSerialCell(s, 2, 3, kEn).Text, L"Er.");
  s.FeedbackType = 7;
  EXPECT_EQ(Vc2MotFbSerialCell(s, 1, 1, kIt).Text, L"Errore");
  // Type 3 has no named rows; its state cell is drawn once View is 1, and then as dashes.
  s.FeedbackType = 3;
  EXPECT_EQ(Vc2MotFbSerialCell(s, 1, 1, kEn).Text, L"-----");
  EXPECT_FALSE(Vc2MotFbSerialCell(s, 2, 1, kEn).Draw);
  s.View = 1;
  EXPECT_EQ(Vc2MotFbSerialCell(s, 2, 1, kEn).Text, L"---");
}

// Bits 27..31 have no name: the grid lists them as "-----" in every
// language, still behind their code.
TEST(MotFbGrids, UnnamedHiperfaceBitsShowDashesBehindTheirCode) {
  Vc2MotFbGridState s;
  s.FeedbackType = 13;
  s.SensorState = 0x0010;
  // Rows follow the bit order, and the codes go on counting from 0x1C at bit 18: bit 26 is 0x24,
  // bit 27 is 0x25 and bit 31 is 0x29.
  s.HiperfaceAlarms = (1u << 26) | (1u << 27) | (1u << 31);
  // The cell checks below count on three alarm rows, so the test stops here if the count is
  // different.
  ASSERT_EQ(Vc2MotFbSerialRowCount(s), 4);
  for (unsigned lang : {kIt, kEn, 2u, 3u}) {
    const Vc2MotFbCell named = Vc2MotFbSerialCell(s, 1, 1, lang);
    EXPECT_EQ(named.Code, L"[24]");
    EXPECT_EQ(named.Text, L"Multiturn counter");
    const Vc2MotFbCell first = Vc2MotFbSerialCell(s, 1, 2, lang), last = Vc2MotFbSerialCell(s, 1, 3, lang);
    EXPECT_EQ(first.Code, L"[25]") << lang;
    EXPECT_EQ(first.Text, L"-----") << lang;
    EXPECT_EQ(last.Code, L"[29]") << lang;
    EXPECT_EQ(last.Text, L"-----") << lang;
  }
}

TEST(MotFbDebounce, FirstDifferenceAtOnceThenAtThe41stCall) {
  Vc2MotFbDebounce d;
  EXPECT_TRUE(d.Step(true));  // just started
  // A call without a difference starts the wait again; Counter() reads 40 after it, as the end of
  // the test shows.
  EXPECT_FALSE(d.Step(false));
  for (int i = 0; i < 40; ++i) EXPECT_FALSE(d.Step(true)) << i;
  EXPECT_TRUE(d.Step(true));
  // A difference that lasts fewer calls is never taken.
  EXPECT_FALSE(d.Step(false));
  // These 30 calls stay within the wait of 40, and the next call without a difference discards
  // them instead of letting them add up.
  for (int i = 0; i < 30; ++i) EXPECT_FALSE(d.Step(true));
  EXPECT_FALSE(d.Step(false));
  EXPECT_EQ(d.Counter(), 40u);
}

}  // namespace

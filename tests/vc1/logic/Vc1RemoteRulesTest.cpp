// The window-free rules of the VC1 monitor panel and remote toolbars: the
// input and output function rows, the mode texts, the monitor values, the
// motion toolbar, the edit-state byte and the PC-control request latch.
#include <gtest/gtest.h>

#include "vc1/main/logic/Vc1RemoteRules.h"

namespace {

// Goes the way the panel's rows are found: the control type and modes pick a set, then the set and
// row pick a function. A null function becomes "(none)", so a missing row can stand in the
// expected table like any name.
std::wstring InputName(uint16_t type, uint16_t ioMode, uint16_t mdbMode, unsigned row, unsigned lang = 0) {
  const Vc1IoFunction* f = Vc1InputFunction(Vc1InputSetOf(type, ioMode, mdbMode), row);
  return f ? f->Name.Text[lang] : L"(none)";
}

TEST(Vc1InputSets, ControlTypeAndModeChooseTheRows) {
  struct Case {
    uint16_t type, ioMode, mdbMode;
    const wchar_t* rows[6];
  };
  // Types 2 and 7 differ: 2 names the position inputs in rows 1 and 5, while the unknown type 7
  // falls to a set with "Nullo/Off" there. A mode beyond its table gives null here, not an unused
  // record, so callers have to test the pointer.
  const Case cases[] = {
      {0,
       0,
       9,
       {L"Power On/Off", L"Abilita Riferimento", L"Fine Corsa CW", L"Fine Corsa CCW", L"Inverte Rif.",
        L"Reset Allarmi"}},
      {0, 1, 9, {L"Power On/Off", L"Abilita Riferimento", L"Non Usato", L"Non Usato", L"Non Usato", L"Reset Allarmi"}},
      {0,
       2,
       9,
       {L"Power On/Off", L"Abilita Riferimento", L"Fine Corsa CW", L"Fine Corsa CCW", L"Non Usato", L"Reset Allarmi"}},
      // The I/O mode does not matter under Modbus, the Modbus mode does.
      {1, 1, 2, {L"Non Usato", L"Non Usato", L"Fine Corsa CW", L"Fine Corsa CCW", L"Non Usato", L"Misura posizione"}},
      {1, 0, 1, {L"Non Usato", L"Non Usato", L"Non Usato", L"Non Usato", L"Non Usato", L"Misura posizione"}},
      {1,
       0,
       3,
       {L"Non Usato", L"Posizione - Input 1", L"Fine Corsa CW", L"Fine Corsa CCW", L"Fine Corsa Home",
        L"Misura posizione"}},
      {2,
       5,
       5,
       {L"Nullo/Off", L"Posizione - Input 1", L"Fine Corsa CW", L"Fine Corsa CCW", L"Sensore Home",
        L"Misura posizione"}},
      {7, 0, 0, {L"Nullo/Off", L"Nullo/Off", L"Fine Corsa CW", L"Fine Corsa CCW", L"Sensore Home", L"Nullo/Off"}},
      // A mode beyond the tables has no rows.
      {0, 3, 0, {L"(none)", L"(none)", L"(none)", L"(none)", L"(none)", L"(none)"}},
      {1, 0, 4, {L"(none)", L"(none)", L"(none)", L"(none)", L"(none)", L"(none)"}},
  };
  for (const Case& c : cases)
    for (unsigned r = 0; r < 6; ++r)
      EXPECT_EQ(InputName(c.type, c.ioMode, c.mdbMode, r), c.rows[r])
          << c.type << "/" << c.ioMode << "/" << c.mdbMode << " row " << r;
}

TEST(Vc1InputSets, UnusedRowsAreGreyAndLampColoursFollowTheFunction) {
  // Colours are in the VCL order, blue-green-red from the high byte down. 0x4080FF is therefore
  // red FF, green 80, blue 40, an orange, and 0x00FFFF is yellow.
  const Vc1IoFunction* power = Vc1InputFunction(Vc1InputSet::IoMode0, 0);
  const Vc1IoFunction* enable = Vc1InputFunction(Vc1InputSet::IoMode0, 1);
  const Vc1IoFunction* cw = Vc1InputFunction(Vc1InputSet::IoMode0, 2);
  EXPECT_EQ(power->SetColour, 0x4080FFu);
  EXPECT_EQ(enable->SetColour, 0x00FFFFu);
  EXPECT_EQ(cw->SetColour, 0x00FF00u);
  EXPECT_EQ(cw->ClearColour, 0x808080u);
  EXPECT_FALSE(Vc1InputFunction(Vc1InputSet::IoMode1, 2)->Used);
  EXPECT_FALSE(Vc1InputFunction(Vc1InputSet::Other, 0)->Used) << "Nullo/Off";
  EXPECT_TRUE(Vc1InputFunction(Vc1InputSet::CanOpen, 1)->Used);
  // The trailing arguments are row 2 and language 1, so this reads the English slot of a row that
  // is unused in I/O mode 1.
  EXPECT_EQ(InputName(0, 1, 0, 2, 1), L"Not Used");
}

TEST(Vc1Outputs, SelectorsIndexTheTablesOfTheModel) {
  struct Case {
    unsigned output, model;
    uint16_t selector;
    const wchar_t* name;  // null: beyond the table
  };
  // The null entries sit one past the end of each table. Output 1 ends at selector 5 for model 0
  // and at 6 for model 1, so a selector valid on one model can be out of range on the other.
  // Output 2 does not exist on model 0, so even selector 0 gives null.
  const Case cases[] = {
      {0, 0, 0, L"Drive OK"},       {0, 1, 1, L"Pos-Freq out"},   {0, 0, 2, nullptr}, {1, 0, 5, L"Vel-Freq out"},
      {1, 0, 6, nullptr},           {1, 1, 6, L"Secure Disable"}, {1, 1, 7, nullptr}, {2, 1, 5, L"Riservato"},
      {2, 1, 6, L"Secure Disable"}, {2, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    const Vc1IoFunction* f = Vc1OutputFunction(c.output, c.model, c.selector);
    if (!c.name) {
      EXPECT_EQ(f, nullptr) << c.output << "/" << c.model << "/" << c.selector;
      // Ends the case here, because the checks below need a function to look into.
      continue;
    }
    // ASSERT and not EXPECT, as the next line dereferences the pointer.
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_STREQ(f->Name.Text[0], c.name);
  }
  EXPECT_EQ(Vc1OutputFunction(1, 0, 0)->SetColour, 0x0000FFu) << "torque limit is red";
  EXPECT_EQ(Vc1OutputFunction(1, 0, 2)->SetColour, 0x00FF00u);
  EXPECT_FALSE(Vc1OutputFunction(2, 1, 5)->Used);
  // Agrees with the table above, where output 2 has functions only on model 1.
  EXPECT_EQ(Vc1OutputCount(0), 2u);
  EXPECT_EQ(Vc1OutputCount(1), 3u);
}

TEST(Vc1Texts, ModeTextsByControlType) {
  EXPECT_EQ(Vc1ModeText(0, 2, 0), L"[2]Asse Elettrico");
  EXPECT_EQ(Vc1ModeText(0, 3, 0), L"") << "I/O has modes 0..2";
  EXPECT_EQ(Vc1ModeText(1, 3, 1), L"[3]Position");
  EXPECT_EQ(Vc1ModeText(1, 0, 1), L"[0]Speed");
  // The mode is signed and its number is part of the text, so -1 has to survive as a valid mode
  // and not turn into a large unsigned index.
  EXPECT_EQ(Vc1ModeText(2, -1, 0), L"[-1]GearBox");
  EXPECT_EQ(Vc1ModeText(2, 6, 3), L"[6]Homing") << "the same in every language";
  // Mode 5 is a gap below the valid mode 6: CANopen modes cannot be checked by an upper limit
  // alone.
  EXPECT_EQ(Vc1ModeText(2, 5, 1), L"");
  EXPECT_EQ(Vc1ModeText(3, 0, 1), L"");
  EXPECT_EQ(Vc1BusTypeText(1), L"MODBUS");
  EXPECT_EQ(Vc1BusTypeText(2), L"CanOpen");
  EXPECT_EQ(Vc1BusTypeText(3), L"");
  // The same class 1 reads 460 V or 60 V depending on the first argument; a class beyond the table
  // gives an empty text.
  EXPECT_EQ(Vc1VoltageClassText(1, 1), L"460 V");
  EXPECT_EQ(Vc1VoltageClassText(0, 1), L"60 V");
  EXPECT_EQ(Vc1VoltageClassText(1, 2), L"");
}

TEST(Vc1Monitor, LinearAndRotaryMotorsShowTheirUnits) {
  // A linear motor: speed in 0.1 mm/s, position in 0.01 mm over 32 bits.
  Vc1MonitorTexts t = Vc1MonitorTextsOf(true, 1234, -5, 1, 0, 255, L',');
  // 1234 tenths become 123,4; the decimal mark is the one passed as the last argument.
  EXPECT_EQ(t.Speed, L"123,4");
  // The two position words are joined, high word first: 1 * 65536 + 0 = 65536 hundredths, shown as
  // 655,36.
  EXPECT_EQ(t.Offset, L"655,36");
  // The whole part of -5 hundredths is 0, which has no sign of its own, so the minus must be
  // written separately or it is lost.
  EXPECT_EQ(t.Current, L"-0,05");
  EXPECT_EQ(t.Temperature, L"25,5");
  // A rotary motor: turns signed, offset unsigned, the 32-bit count.
  t = Vc1MonitorTextsOf(false, -1500, 1234, -1, 65535, -7, L'.');
  EXPECT_EQ(t.Speed, L"-1500");
  EXPECT_EQ(t.Current, L"12.34");
  EXPECT_EQ(t.Turns, L"-1");
  // The same low word as in the position, shown here by itself and unsigned; read as signed it
  // would be -1.
  EXPECT_EQ(t.Offset, L"65535");
  // High word -1 and low word 65535 join to -1 * 65536 + 65535 = -1. A low word taken as signed
  // would give -65537.
  EXPECT_EQ(t.Position, L"-1");
  EXPECT_EQ(t.Temperature, L"-0.7");
}

TEST(Vc1Toolbars, MotionToolbarFollowsControlTypeAndMode) {
  struct Case {
    uint16_t type;
    int8_t mode;
    Vc1MotionBar bar;
  };
  // The mode has a meaning only together with the type: mode 1 gives the positioning bar on type 2
  // and none on type 1. Modes without a bar and unknown types both end at none.
  const Case cases[] = {{0, 0, kVc1BarNone},   {1, 2, kVc1BarMdbGrbx}, {1, 3, kVc1BarMdbPos}, {1, 1, kVc1BarNone},
                        {2, 1, kVc1BarCanPos}, {2, 2, kVc1BarCanVel},  {2, 6, kVc1BarCanHp},  {2, -1, kVc1BarCanGrbx},
                        {2, 3, kVc1BarNone},   {5, 1, kVc1BarNone}};
  // The mode is an int8_t, which a stream would print as a character, hence the conversion to int
  // in the message.
  for (const Case& c : cases) EXPECT_EQ(Vc1MotionBarOf(c.type, c.mode), c.bar) << c.type << "/" << int(c.mode);
}

TEST(Vc1Toolbars, AToggleSetsOrClearsItsBitAndCarriesTheOthers) {
  // The toggle names bit 6 (0x0040) and a mask of 0x0020 that is cleared in both directions.
  // Switching on turns 0x0121 into 0x0141: 0x0040 comes in, 0x0020 goes out, 0x0101 is carried.
  // Switching off turns 0x0161 into 0x0101.
  const Vc1Toggle jogPlus{Vc1ToggleWord::Modbus, 6, 0x0020};
  EXPECT_EQ(Vc1ToggledWord(0x0121, jogPlus, true), 0x0141);
  EXPECT_EQ(Vc1ToggledWord(0x0161, jogPlus, false), 0x0101);
}

TEST(Vc1EditState, ByteFromLinkStatusAndRemoteFlags) {
  // Without a link the result is 0 whatever the other arguments say, so stale status bits cannot
  // leave anything enabled.
  EXPECT_EQ(Vc1EditStateByteOf(false, true, 0x60, 0x08), 0);
  EXPECT_EQ(Vc1EditStateByteOf(true, true, 0, 0), 0x01);
  EXPECT_EQ(Vc1EditStateByteOf(true, true, 0x20, 0), 0x03);
  // Each source adds its own bit: the second argument 0x01, status 0x20 gives 0x02, status 0x40
  // gives 0x04, and 0x08 in the last argument gives 0x08; together 0x0F.
  EXPECT_EQ(Vc1EditStateByteOf(true, true, 0x60, 0x08), 0x0F);
  // The bits are independent: 0x04 appears without 0x01, and 0x10 in the last argument adds
  // nothing.
  EXPECT_EQ(Vc1EditStateByteOf(true, false, 0x40, 0x10), 0x04);
}

TEST(Vc1PcControl, AWishIsAskedOnceUntilTheDriveFollows) {
  // One latch runs through the whole test, so the steps depend on their order: each result follows
  // from the request remembered by the steps before it.
  Vc1PcLatch latch;
  // Button down, drive still in control: one take, then nothing while the
  // drive has not answered.
  EXPECT_EQ(Vc1PcControlStep(latch, true, 0x0200), Vc1PcRequest::Take);
  // The step is meant to be called over and over with the same inputs; repeating it shows that the
  // latch, not the caller, keeps the request from being sent on every pass.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(Vc1PcControlStep(latch, true, 0x0200), Vc1PcRequest::None);
  // The drive grants it: nothing more; losing it later asks again.
  EXPECT_EQ(Vc1PcControlStep(latch, true, 0x0000), Vc1PcRequest::None);
  EXPECT_EQ(Vc1PcControlStep(latch, true, 0x0200), Vc1PcRequest::Take);
  // Button up while the PC has control: one give-back.
  EXPECT_EQ(Vc1PcControlStep(latch, false, 0x0000), Vc1PcRequest::GiveBack);
  EXPECT_EQ(Vc1PcControlStep(latch, false, 0x0000), Vc1PcRequest::None);
  // Status 0x0200 means the drive has control again, which is what a released button wants, so
  // there is nothing to ask.
  EXPECT_EQ(Vc1PcControlStep(latch, false, 0x0200), Vc1PcRequest::None);
  // A click rearms: the same wish is asked again.
  EXPECT_EQ(Vc1PcControlStep(latch, true, 0x0200), Vc1PcRequest::Take);
  // Without this the next call would return None, as in the loop above, because the drive still
  // has not answered the take.
  latch.Rearm();
  EXPECT_EQ(Vc1PcControlStep(latch, true, 0x0200), Vc1PcRequest::Take);
}

TEST(Vc1AlarmNames, NamedBitsAndTheRest) {
  EXPECT_EQ(Vc1AlarmName(20, 1), L"Sign of Life fault");
  EXPECT_EQ(Vc1AlarmName(14, 0), L"WR-I2t Drive");
  EXPECT_EQ(Vc1AlarmName(27, 0), L"AL-I2t Motore");
  // Bit 28 has no name and gives the dashes, so a caller can show the text without checking the
  // bit first.
  EXPECT_EQ(Vc1AlarmName(28, 1), L"-----");
  EXPECT_TRUE(Vc1AlarmWordHasFault(1u << 27));
  // Bits 14 and 19 are warnings and bit 28 is unnamed: even set together they do not count as a
  // fault, so testing the word for non-zero would be wrong.
  EXPECT_FALSE(Vc1AlarmWordHasFault((1u << 14) | (1u << 19) | (1u << 28)));
}

}  // namespace

// The groups every mode shares and the reserved set-up, on crafted images.
#include "tests/print/PrintFixture.h"
#include "vc2/files/Vc2PrintSections.h"
#include "vc2/main/logic/Vc2Logic.h"

// Codes 7 and 32 have texts. Code 33 yields a placeholder of six dashes, distinct from the four
// dashes returned for 0 and for 34, which have no text.
TEST_F(PrintListTest, AlarmTextsAreBoundedByTheDriveErrorBits) {
  EXPECT_STREQ(Vc2PrintAlarmText(pc, 7), L"Pos Sensor Fault");
  EXPECT_STREQ(Vc2PrintAlarmText(pc, 32), L"Ext Sensor Fault");
  EXPECT_STREQ(Vc2PrintAlarmText(pc, 33), L"------");
  EXPECT_STREQ(Vc2PrintAlarmText(pc, 34), L"----");
  EXPECT_STREQ(Vc2PrintAlarmText(pc, 0), L"----");
}

// Byte 4 holds the head, and the 16 one-byte slots follow from byte 5. Row 1 shows the head slot,
// and each later row steps one slot back, wrapping from 0 to 15. In a slot, the top bit marks an
// alarm and the low seven bits hold the code; 0 means empty.
TEST_F(PrintListTest, AlarmMemoryListsTheRingNewestFirstFromTheHead) {
  image[4] = 3;
  for (unsigned slot = 0; slot < 16; ++slot) image[5 + slot] = static_cast<uint8_t>(slot + 1);  // warnings
  image[5 + 3] = 0x87;  // newest: an alarm of code 7
  image[5 + 2] = 0;     // an empty slot
  PrintListDriveSections(pc, kPrintBusIo);
  const auto mem = Grep(L"MEM ");
  ASSERT_EQ(mem.size(), 16u);
  EXPECT_EQ(mem[0], L"0|----|MEM 1: AL - Pos Sensor Fault|FA - [07]||FF");
  EXPECT_EQ(mem[1], L"0|----|MEM 2: -----|-----||FF");
  EXPECT_EQ(mem[2], L"0|----|MEM 3: WR - Offset Current|F  - [02]||FF");
  // Slots 0, 15, 14 ... 4 follow.
  const unsigned slots[] = {0, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4};
  // Slot s still holds code s + 1 here, so the expected number follows from the slot: for k = 1,
  // slot 15 must show [16].
  for (unsigned k = 0; k < 13; ++k) {
    wchar_t v[16];
    std::swprintf(v, 16, L"F  - [%02u]", slots[k] + 1);
    EXPECT_EQ(ValueOf(mem[3 + k]), v) << k;
  }
  EXPECT_NE(mem[3].find(L"WR - E2prom"), std::wstring::npos);
  EXPECT_NE(mem[5].find(L"WR - WR-I2t Drive"), std::wstring::npos);  // code 15
}

// With the head at 20, rows 1 to 5 would stand for slots 20 to 16, outside the ring, and stay
// empty. Row 6 is the first to reach a real slot, 15; the rows after it fall on slots 14 to 5,
// which are zero.
TEST_F(PrintListTest, AlarmMemoryBoundsHeadAndCodesAndNamesTheRegisterOnABus) {
  image[4] = 20;  // beyond the ring: the rows that would read past it stay empty
  image[5 + 15] = 0x0C;
  // This word decides the code column, not the bus argument, which is kPrintBusIo here as in the
  // test above, where the column shows "----".
  Put16(90, 1);  // a bus controls the drive: the code column names register 3
  PrintListDriveSections(pc, kPrintBusIo);
  auto mem = Grep(L"MEM ");
  ASSERT_EQ(mem.size(), 16u);
  EXPECT_EQ(mem[0], L"0|[0003h ,1]|MEM 1: -----|-----||FF");
  EXPECT_EQ(mem[5], L"0|[0003h ,6]|MEM 6: WR - Undervoltage|F  - [12]||FF");  // slot 15
  for (unsigned k = 6; k < 16; ++k) EXPECT_EQ(ValueOf(mem[k]), L"-----") << k;

  PrintClearLines();
  image[4] = 0;
  // The number must survive when the text is unknown: 0x80 | 40 prints "----" as the text but
  // still FA - [40].
  image[5] = 0x80 | 40;  // an alarm code beyond the text table
  PrintListDriveSections(pc, kPrintBusIo);
  EXPECT_EQ(Grep(L"MEM 1:")[0], L"0|[0003h ,1]|MEM 1: AL - ----|FA - [40]||FF");

  PrintClearLines();
  pc.View = 1;  // the offline copy has no alarm memory
  PrintListDriveSections(pc, kPrintBusIo);
  EXPECT_TRUE(Grep(L"MEM ").empty());
  EXPECT_TRUE(Grep(L"Alarm Memory").empty());
}

// Word 218 is the motor type, 0 for the rotary motor and 1 for a linear one. The type changes the
// speed unit, the pole count and whether a pole pitch is shown.
TEST_F(PrintListTest, MotorRowsFollowTheMotorType) {
  Put16(212, 4);
  Put16(220, 1500);
  Put32(200, 32000);
  PrintListDriveSections(pc, kPrintBusIo);
  EXPECT_EQ(Grep(L"0 - PM rotary motor").size(), 1u);
  EXPECT_EQ(Grep(L"|Nominal Speed|1500|rpm|").size(), 1u);
  auto lines = Lines();
  // The word at 212 is doubled for the rotary motor: 4 gives 8 poles.
  int poles = Find(lines, L"|8||0");
  ASSERT_GE(poles, 0);
  EXPECT_EQ(Find(lines, L"|32.000|"), -1);  // no pole pitch

  PrintClearLines();
  // The linear motor shows 2 poles although 212 still holds 4, and the next row is the pole pitch:
  // 32000 printed with three decimals as 32.000.
  Put16(218, 1);
  PrintListDriveSections(pc, kPrintBusIo);
  lines = Lines();
  EXPECT_GE(Find(lines, L"|Nominal Speed|1500|mm/s|"), 0);
  poles = Find(lines, L"|2||0");
  ASSERT_GE(poles, 0);
  EXPECT_NE(lines[poles + 1].find(L"|32.000|"), std::wstring::npos);

  PrintClearLines();
  Put16(218, 9);  // a type beyond the list
  PrintListDriveSections(pc, kPrintBusIo);
  // The first two lines are the group title and heading, so index 2 is the motor type row.
  EXPECT_EQ(Lines()[2], L"0|----|Type motor|----||8000");
}

// The zeroed image selects sensor 0, the incremental encoder. Its resolution is four times the
// pulses: 2500 gives 10000.
TEST_F(PrintListTest, FeedbackRowsFollowTheSensorType) {
  Put32(204, 2500);
  Put16(216, 1u << 4);  // phasing at every start
  PrintListDriveSections(pc, kPrintBusIo);
  auto lines = Lines();
  int s = Find(lines, L"0 - Incr. Encoder without Halls - J4");
  ASSERT_GE(s, 0);
  EXPECT_EQ(lines[s + 1], L"0|----|Pulses/revolution|2500||0");
  EXPECT_EQ(lines[s + 2], L"0|----|Resolution/revolution|10000||0");
  EXPECT_EQ(lines[s + 4], L"0|----|Mode encoder phasing|At every start||8000");

  struct Case {
    unsigned model;
    uint16_t sensor;
    const wchar_t* name;
    // True where the sensor prints no rows of its own, so that the next group title follows
    // directly.
    bool endsGroup;
  } cases[] = {
      {0, 2, L"2 - Halls only - J4", true},
      {1, 5, L"5 - Resolver - J5", false},
      {2, 13, L"13 - Encoder Hiperface - J6", true},
      {2, 6, L"6 - Encoder Biss - J5", true},
      {0, 13, L"|----||8000", true},  // beyond model 0's list
  };
  for (const Case& c : cases) {
    PrintClearLines();
    // The list of sensors depends on the model: 13 is named on model 2 but lies beyond the list of
    // model 0.
    pc.Model = c.model;
    Put16(242, c.sensor);
    PrintListDriveSections(pc, kPrintBusIo);
    lines = Lines();
    s = Find(lines, c.name);
    ASSERT_GE(s, 0) << c.sensor;
    // Sensors without rows of their own end the group: the next line is a title.
    EXPECT_EQ(lines[s + 1].rfind(L"4|", 0) == 0, c.endsGroup) << c.sensor;
  }
}

// The model fixes the number of outputs, and each output has one setting row and one time row. The
// relay, output 6, exists only on the models with seven.
TEST_F(PrintListTest, OutputRowsUseTheModelsListCountAndDivider) {
  struct Case {
    unsigned model;
    size_t outputs;
  } cases[] = {{0, 2}, {1, 3}, {2, 7}, {3, 7}};
  for (const Case& c : cases) {
    PrintClearLines();
    pc.Model = c.model;
    PrintListDriveSections(pc, kPrintBusIo);
    EXPECT_EQ(Grep(L"|Setting out ").size(), c.outputs) << c.model;
    EXPECT_EQ(Grep(L"|Time output ").size(), c.outputs) << c.model;
    EXPECT_EQ(Grep(L"Setting out 6 (Relay)").size(), c.outputs == 7 ? 1u : 0u);
  }
  PrintClearLines();
  pc.Model = 0;
  Put16(1392, 0);
  // Valid functions run from 0 to 10, so 11 is the first value out of range. Output 0 is set to a
  // valid function so that the two rows can be compared.
  Put16(1394, 11);  // model 0's list has 11 functions
  // The divider is stored as a power of two: 9 prints as 512.
  Put16(1418, 9);
  PrintListDriveSections(pc, kPrintBusIo);
  const auto outs = Grep(L"|Setting out ");
  EXPECT_EQ(ValueOf(outs[1]), L"Out of range!");
  EXPECT_NE(outs[1].find(L"|808080"), std::wstring::npos);
  EXPECT_NE(outs[0].find(L"|8000"), std::wstring::npos);
  EXPECT_EQ(ValueOf(Grep(L"|Divisor count encoder|")[0]), L"512");
}

TEST_F(PrintListTest, GenericDataAndFanGroupsByModel) {
  // The value prints as four hexadecimal digits with a leading zero and an h, so 0xABC becomes
  // 0ABCh.
  Put16(1424, 0xABC);
  pc.Model = 1;
  PrintListDriveSections(pc, kPrintBusModbus);
  EXPECT_EQ(ValueOf(Grep(L"|Generic data 1|")[0]), L"0ABCh");
  EXPECT_EQ(Grep(L"|Generic data ").size(), 16u);
  auto lines = Lines();
  int g = Find(lines, L"|Braking resistor|");
  ASSERT_GE(g, 0);
  EXPECT_EQ(lines[g + 1], L"2|||||0");  // no code heading
  // The code column stays "----" in this group even though the Modbus bus was passed in.
  EXPECT_EQ(lines[g + 2].substr(0, 7), L"0|----|");
  EXPECT_GE(Find(lines, L"|Radiator fan|"), 0);
  PrintClearLines();
  pc.Model = 0;
  PrintListDriveSections(pc, kPrintBusModbus);
  EXPECT_TRUE(Grep(L"Braking resistor").empty());
  EXPECT_TRUE(Grep(L"Radiator fan").empty());
}

// Byte 1 is the index into the size table of the model, and the voltage code sits in word 56 from
// bit 1 upwards: 1 gives 460 V, while 3 has no name and prints "----".
TEST_F(PrintListTest, ReservedSetupShowsSizesAndSoftware) {
  image[1] = 0;
  pc.Model = 2;
  Put16(56, 1u << 1);
  Vc2PrintListReservedSetupSection(pc, kPrintBusModbus);
  auto lines = Lines();
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], L"5||Reserved Setup|||0");
  // The expected name is read from the same table as the printed one, so the test holds when size
  // names change, as long as the first still ends in its unit.
  const DriveSizeTableDescriptor& sizes = Vc2DriveSizeTableOfModel(2);
  // strnlen stops at 12 characters, so a name without a terminator within that length is not read
  // further.
  const std::wstring name(sizes.Table[0].Name, sizes.Table[0].Name + strnlen(sizes.Table[0].Name, 12));
  ASSERT_EQ(name.back(), L'A');
  EXPECT_EQ(ValueOf(lines[3]), name) << "the size names carry their unit once";
  EXPECT_EQ(lines[4].substr(0, 3), L"0|[");  // the size rows carry the section's bus
  EXPECT_EQ(ValueOf(lines[4]), L"460 V");
  EXPECT_EQ(lines[5], L"0|----|Software Drive|----||8000");
  // Every other row shows "----".
  for (size_t i = 6; i < lines.size(); ++i)
    if (lines[i][0] == L'0') { EXPECT_EQ(lines[i].substr(0, 7), L"0|----|") << i; }

  PrintClearLines();
  // The version is shown once the drive has answered, with the minor number padded to two digits:
  // 3, 7, 12 gives 3.07.12.
  pc.DriveAnswered = true;
  pc.FwMajor = 3;
  pc.FwMinor = 7;
  pc.FwBuild = 12;
  image[1] = 200;  // beyond the table
  Put16(56, 3u << 1);
  Vc2PrintListReservedSetupSection(pc, kPrintBusIo);
  lines = Lines();
  EXPECT_EQ(ValueOf(lines[3]), L"----");
  EXPECT_EQ(ValueOf(lines[4]), L"----");
  EXPECT_EQ(ValueOf(lines[5]), L"Version 3.07.12");
  // DriveAnswered and the version numbers are still set, so the "----" expected next is due to the
  // view alone.
  pc.View = 1;
  PrintClearLines();
  Vc2PrintListReservedSetupSection(pc, kPrintBusIo);
  EXPECT_EQ(ValueOf(Lines()[5]), L"----");
}

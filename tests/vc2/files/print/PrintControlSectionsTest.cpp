// Header, I/O and Modbus sections, inputs, positioner and cam, the word
// table, on crafted images.
#include "print/PrintWordTable.h"
#include "tests/print/PrintFixture.h"
#include "vc2/files/Vc2PrintSections.h"

namespace {

// A line counts once however often it holds `part`, so the result is a number of rows, not of
// matches.
size_t Count(const std::vector<std::wstring>& lines, const std::wstring& part) {
  size_t n = 0;
  for (auto& l : lines) n += l.find(part) != std::wstring::npos;
  return n;
}

}  // namespace

// The fixture sets View to 0, and here the board and the word at 88 pick the block. The four lines
// checked first are the section title, the group title, the heading and the control source; they
// open every header.
TEST_F(PrintListTest, HeaderOfTheLiveDriveFollowsFlagsAndBoard) {
  Put16(90, 2);  // the control source itself never picks the block
  Vc2PrintListHeaderSection(pc);
  EXPECT_EQ(Lines(), (std::vector<std::wstring>{L"5||Field Bus|||0", L"4||Field Bus|||0", L"2|||||0",
                                                L"0|----|Control source|CanOpen Remote Control||8000"}));
  struct Case {
    uint8_t board;
    uint16_t flags;
    const wchar_t* group;   // null: the header ends after the control source
    bool modeRow;
  } cases[] = {
      {1, 0x08, L"|ModBus|", true}, {1, 0x18, L"|CanOpen|", true}, {3, 0x08, L"|EtherCat|", false},
      {4, 0x08, L"|Profinet|", false}, {2, 0x08, nullptr, false},
  };
  // The word at 90 stays at 2 for all cases, so the changing group comes from the board and flags
  // alone: board 1 with 0x08 gives ModBus although the control source row reads CanOpen.
  for (const Case& c : cases) {
    PrintClearLines();
    pc.FieldbusBoard = c.board;
    Put16(88, c.flags);
    Vc2PrintListHeaderSection(pc);
    const auto lines = Lines();
    if (!c.group) {
      EXPECT_EQ(lines.size(), 4u) << c.board;
      continue;
    }
    // Index 4 is the row right after the four common lines, where the mode row stands if the board
    // has one.
    EXPECT_EQ(lines[4].find(L"|Mode address/bit-rate|From selector|") != std::wstring::npos, c.modeRow);
    EXPECT_GE(Find(lines, c.group), 0) << c.board;
  }
}

// With View at 1 the control source in word 90 picks the block, unlike the View 0 header: 1 leads
// to the serial rows, 2 to the CANopen rates and 4 to the device name and IP address. The image is
// never reset between steps, so words set earlier stay in force.
TEST_F(PrintListTest, HeaderBlocksPrintRatesParityNameAndAddress) {
  pc.View = 1;
  Put16(90, 1);
  Put16(88, 0x03);
  Put16(94, 2);
  Put16(96, 5);
  Vc2PrintListHeaderSection(pc);
  auto lines = Lines();
  EXPECT_GE(Find(lines, L"|Mode address/bit-rate|From memory||8000"), 0);
  EXPECT_GE(Find(lines, L"|----|Bit-rate|115200|Bits/s|0"), 0);
  EXPECT_GE(Find(lines, L"|Even||8000"), 0);
  EXPECT_GE(Find(lines, L"|Timeout Enable|On||FF"), 0);

  PrintClearLines();
  Put16(90, 2);
  // Valid indices run from 0 to 8, so 9 is the first one outside and must print "----" instead of
  // reading past the rates.
  Put16(102, 9);  // beyond the nine CANopen rates
  Vc2PrintListHeaderSection(pc);
  EXPECT_GE(Find(Lines(), L"|Bit-rate|----|Kbits/s|"), 0);

  PrintClearLines();
  Put16(90, 4);
  // The address is stored last part first: the bytes 10, 1, 168, 192 must print as 192.168.1.10.
  const uint8_t ip[4] = {10, 1, 168, 192};
  std::memcpy(&image[112], ip, 4);
  // Only seven characters are copied; the zero-filled image supplies the terminator.
  std::memcpy(&image[7740], "drive-1", 7);
  Vc2PrintListHeaderSection(pc);
  lines = Lines();
  EXPECT_GE(Find(lines, L"|Device name|drive-1||0"), 0);
  EXPECT_GE(Find(lines, L"|IP address|192.168.1.10||0"), 0);

  PrintClearLines();
  std::memset(&image[7740], 'x', 32);  // a full name, no terminator
  Vc2PrintListHeaderSection(pc);
  // The closing bar in the search text makes the match exact: a name cut short or running beyond
  // 32 characters would fail.
  EXPECT_GE(Find(Lines(), L"|Device name|" + std::wstring(32, L'x') + L"|"), 0);

  // These sources have no block, so just the four common lines may appear, although the name,
  // address and rates of the earlier steps are still in the image.
  for (uint16_t source : {0, 5, 6, 9}) {
    PrintClearLines();
    Put16(90, source);
    Vc2PrintListHeaderSection(pc);
    EXPECT_EQ(Lines().size(), 4u) << source;
  }
}

// Choice 0 builds the I/O list and choice 1 the Modbus list. The model sets the number of inputs,
// 8 for model 0 and 11 for model 2, and the polarity rows appear in the I/O list only.
TEST_F(PrintListTest, IoAndModbusSectionsDifferInInputsAndControlSetting) {
  struct Case {
    unsigned model;
    uint16_t choice;
    size_t inputs;
    bool polarity;
  } cases[] = {{0, 0, 8, true}, {2, 0, 11, true}, {0, 1, 8, false}};
  for (const Case& c : cases) {
    PrintClearLines();
    pc.Model = c.model;
    Vc2BuildPrintList(pc, c.choice);
    const auto lines = Lines();
    EXPECT_EQ(Count(lines, L"|Input IN"), c.inputs) << c.model;
    EXPECT_EQ(Count(lines, L"|Polarity IN"), c.polarity ? c.inputs : 0u) << c.model;
    EXPECT_EQ(Count(lines, L"|Filter time input"), c.inputs) << c.model;
    EXPECT_EQ(Find(lines, L"|Control Setting|") >= 0, c.choice == 1);
    EXPECT_GE(Find(lines, c.choice == 0 ? L"5||Data - Remote Input/OutPut|" : L"5||Data - ModBus Remote Control|"),
              0);
    EXPECT_GE(Find(lines, L"|Input IN0|"), 0);
    // Every mode section ends with the reserved set-up.
    EXPECT_GE(Find(lines, L"5||Reserved Setup|"), 0);
    EXPECT_NE(lines.back().find(L"|----|"), std::wstring::npos);
  }
  // The code column: "----" for I/O, the Modbus address for Modbus.
  PrintClearLines();
  // Each section reads its own word for the control set: I/O takes 140, Modbus 6404. The 3 left at
  // 140 would print as Position, so the "----" expected below for 12 also shows that Modbus does
  // not read 140.
  Put16(140, 3);
  Vc2BuildPrintList(pc, 0);
  EXPECT_EQ(Grep(L"|Control Set|")[0], L"0|----|Control Set|[3]Position||8000");
  EXPECT_GE(Find(Lines(), L"4||Input: [3]Position|"), 0);
  PrintClearLines();
  Put16(6404, 12);
  Vc2BuildPrintList(pc, 1);
  EXPECT_EQ(ValueOf(Grep(L"|Control Set|")[0]), L"----");
  EXPECT_EQ(Grep(L"|Control Set|")[0].substr(0, 3), L"0|[");
}

TEST_F(PrintListTest, PolarityWordMarksActiveLowInputs) {
  // Bit n belongs to input n: 0x0005 sets bits 0 and 2, so IN0 and IN2 are active low and the
  // other six active high.
  Put16(158, 0x0005);
  Vc2BuildPrintList(pc, 0);
  const auto rows = Grep(L"|Polarity IN");
  ASSERT_EQ(rows.size(), 8u);
  for (unsigned i = 0; i < 8; ++i)
    EXPECT_EQ(ValueOf(rows[i]), (i == 0 || i == 2) ? L"Active low" : L"Active high") << i;
}

// Each of the 64 positions prints one row per field. Management 2 gives 8 fields (512 rows),
// management 3 gives 6 (384), or 7 (448) when bit 0 of word 1782 is set; the other values tried
// give none.
TEST_F(PrintListTest, PositionTableRowsFollowTheManagement) {
  struct Case {
    uint16_t management;
    uint16_t bits1782;
    size_t rows;  // TabPos rows
  } cases[] = {{2, 0, 64 * 8}, {3, 0, 64 * 6}, {3, 1, 64 * 7}, {0, 0, 0}, {1, 0, 0}, {4, 0, 0}, {7, 0, 0}};
  for (const Case& c : cases) {
    PrintClearLines();
    Put16(1788, c.management);
    Put16(1782, c.bits1782);
    Vc2PrintListPositionerSection(pc, kPrintBusIo);
    const auto lines = Lines();
    EXPECT_EQ(Count(lines, L"|TabPos["), c.rows) << c.management;
    // From the group title at g, g + 1 is the heading and g + 2 the management row, so a title at
    // g + 3 proves that nothing else was printed in the group.
    if (c.management >= 4) {
      // Only the management row in the position-data group.
      const int g = Find(lines, L"|Position data|");
      EXPECT_EQ(lines[g + 3].substr(0, 2), L"4|") << c.management;
    }
  }
  EXPECT_GE(Find(Lines(), L"|Pos. management|----|"), 0);  // management 7
}

// The method is a signed word: -1 is stored as 0xFFFF and must come back as -1. Methods without a
// name print as the bare number, also inside the named range, as 15 does.
TEST_F(PrintListTest, HomingNamesAndTheirGroupsInBothSections) {
  struct Case {
    int16_t method;
    const wchar_t* name;
  } cases[] = {{20, L"20-Home Switch"}, {-1, L"[-1]-Mech. stop CCW (i.p.)"}, {99, L"99"},
               {15, L"15"}};
  for (const Case& c : cases) {
    PrintClearLines();
    Put16(1640, static_cast<uint16_t>(c.method));
    Vc2PrintListPositionerSection(pc, kPrintBusIo);
    // Both sections append to the same list, hence the two homing rows, which must be identical.
    Vc2PrintListCamSection(pc, kPrintBusIo);
    const auto homing = Grep(L"|Homing method|");
    ASSERT_EQ(homing.size(), 2u);
    EXPECT_EQ(ValueOf(homing[0]), c.name);
    EXPECT_EQ(homing[0], homing[1]);
  }
  const auto lines = Lines();
  EXPECT_GE(Find(lines, L"|(Position) Home Position - Mechanic stop data|"), 0);
  EXPECT_GE(Find(lines, L"|(Cam) Jog|"), 0);
}

// Eight point counts lie from 3260, one word per table, and the shared pool starts right behind
// them at 3276. A table's points begin where those of the tables before it end.
TEST_F(PrintListTest, CamTablesTakeTheirPointsFromThePool) {
  Put16(3260, 3);
  Put16(3262, 0);
  Put16(3264, 5);
  // Each pool word holds its own offset, so a printed value tells where it was read. Table 0 takes
  // three words, table 1 none, so table 2 starts at 3276 + 2 * 3 = 3282.
  for (uint32_t off = 3276; off < 3276 + 2 * 16; off += 2) Put16(off, static_cast<uint16_t>(off));
  Vc2PrintListCamSection(pc, kPrintBusIo);
  auto points = [](unsigned t) {
    std::vector<std::wstring> values;
    for (auto& l : Grep(L"|TabCam[" + std::to_wstring(t) + L"] Cam point[")) values.push_back(ValueOf(l));
    return values;
  };
  EXPECT_EQ(points(0), (std::vector<std::wstring>{L"3276", L"3278", L"3280"}));
  EXPECT_TRUE(points(1).empty());
  EXPECT_EQ(points(2), (std::vector<std::wstring>{L"3282", L"3284", L"3286", L"3288", L"3290"}));
  EXPECT_GE(Find(Lines(), L"|TabCam[2] Cam point[4]|3290||0"), 0);
  EXPECT_GE(Find(Lines(), L"|(Cam) Cam table 2 - Points|"), 0);

  // Counts adding up past the pool: a table prints only the points the
  // pool still holds, the tables after it none.
  PrintClearLines();
  // The pool holds 1024 points. Table 0 takes 1000, leaving 24 of the 30 that table 1 asks for;
  // table 2 still has its count of 5 from above but gets none.
  Put16(3260, 1000);
  Put16(3262, 30);
  Vc2PrintListCamSection(pc, kPrintBusIo);
  const auto t1 = Grep(L"|TabCam[1] Cam point[");
  ASSERT_EQ(t1.size(), 24u);
  EXPECT_EQ(ValueOf(t1[23]), L"0");  // pool point 1023
  EXPECT_TRUE(Grep(L"|TabCam[2] Cam point[").empty());
  EXPECT_TRUE(Grep(L"|-----|").empty());
  // Every count at 0xFFFF: the pool's points, once.
  PrintClearLines();
  for (uint32_t t = 0; t < 8; ++t) Put16(3260 + 2 * t, 0xFFFF);
  Vc2PrintListCamSection(pc, kPrintBusIo);
  EXPECT_EQ(Grep(L" Cam point[").size(), 1024u);
  EXPECT_EQ(Grep(L"|TabCam[0] Cam point[").size(), 1024u);
  EXPECT_GE(Find(Lines(), L"|TabCam[0] Cam points|65535||0"), 0) << "the stored count itself is printed as stored";
}

// The last three fields of a value line are its index, the number of values and the number of
// columns. An empty table still prints its title and heading, and 65535 shows that values are not
// taken as signed.
TEST_F(PrintListTest, WordTableLaysOutUnsignedValuesInFourColumns) {
  EXPECT_EQ(PrintListWordTable(nullptr, 0), 0);
  EXPECT_EQ(Lines(), (std::vector<std::wstring>{L"4||Cam table|||0", L"3|||||0|0|0|4"}));
  PrintClearLines();
  std::vector<uint16_t> values(9, 7);
  values[0] = 0;
  values[8] = 65535;
  EXPECT_EQ(PrintListWordTable(values.data(), 9), 9);
  const auto lines = Lines();
  // Nine values plus the title and heading make 11 lines, so value i stands at lines[i + 2].
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(PrintContext.List.Head->Alignment, 2);
  EXPECT_EQ(lines[2], L"1|||0||0|0|9|4");
  EXPECT_EQ(lines[10], L"1|||65535||0|8|9|4");
}

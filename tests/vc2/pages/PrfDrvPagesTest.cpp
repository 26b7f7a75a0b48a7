// The PROFIdrive diagnostic pages: the fault buffer (one object read every
// 50 ms, the grid's texts and bands, a reply of another length or the same
// bytes, the offline view), the position feedback interface state page
// (its two lists in turn, values in hex and decimal, state names, the
// read-back seeded at load, the link stopping), the sensor control page
// (bit tables of the words, grey once normal communication stops) and the
// sensor format page (the decoded record, a change redraws it whole, the
// offline view keeps the file's fields).
#include <string>
#include <vector>

#include "PageFixture.h"
#include "core/ByteOrder.h"
#include "core/DevUserDict.h"
#include "core/Vc2LiveValues.h"
#include "vc2/main/logic/PrfDrvRecords.h"
#include "vc2/main/logic/Vc2BusDefaults.h"

using namespace pagetest;

namespace {

using FaultBuf = TVC2Frame_PrfDrv_FaultBuf;
using PosFdb = TVC2Frame_PrfDrv_PosFdBInter_stm;
using SensorCtrl = TVC2Frame_PrfDrv_Sensor_Ctrl;
using SensorFormat = TVC2Frame_PrfDrv_SensorFormat;
using namespace Vc2Fields;

// The grid's texts of one cell as the page draws it.
struct DrawnCell {
  std::wstring text;
  TColor fill = 0;
};

// Builds a zeroed fault block that holds one entry. Codes and numbers are two separate arrays of
// 16-bit little-endian words, so entry n lies 2 * n bytes into each: entry 5 at +10, and entry 63,
// the last, at +126.
std::vector<uint8_t> FaultBlock(uint16_t counter, int entry, uint16_t code, uint16_t number) {
  std::vector<uint8_t> b(kPrfFaultBufferBytes, 0);
  byteorder::PutLe16(b.data(), counter);
  byteorder::PutLe16(b.data() + kPrfFaultCodesAt + 2 * entry, code);
  byteorder::PutLe16(b.data() + kPrfFaultNumbersAt + 2 * entry, number);
  return b;
}

class PrfDrvPagesTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // The live values are global and the fault buffer in them survives a closed page, so faults
    // from an earlier test would appear as soon as a page opens.
    std::memset(_VC2.Live.Bytes + kVc2LivePrfFaultBuffer, 0, 2 * kPrfFaultBufferBytes);
  }
  // Runs the page's timer for `ms`, pumping the link after each tick; the
  // hand clock's time of each request the page queued, by command.
  std::vector<uint32_t> RunTimed(PageUnit& unit, uint32_t ms, uint8_t command) {
    // Each tick counts as 10 ms, and a request is stamped with the hand clock after the tick that
    // queued it. Two requests from one tick get the same time, a gap of 0, which the callers'
    // checks on the spacing reject.
    std::vector<uint32_t> at;
    for (uint32_t t = 0; t < ms; t += 10) {
      Tick(unit);
      for (const FakeRequest& r : link->Pump())
        if (r.command == command) at.push_back(GetTickCount());
    }
    return at;
  }
  // Draws one cell on a canvas that records, so no window needs to be painted. The first fill is
  // taken as the background and the last text as the content; a cell without text gives an empty
  // string. Row 0 is the header.
  static DrawnCell Cell(FaultBuf* p, int column, int row) {
    TRecordingCanvas c(400, 100);
    p->DrawFaultCell(&c, column, row, TRect(0, 0, 120, 20));
    DrawnCell d;
    const auto texts = c.OfKind(CanvasOp::TextRect);
    if (!texts.empty()) d.text = texts.back().text;
    const auto fills = c.OfKind(CanvasOp::FillRect);
    if (!fills.empty()) d.fill = fills.front().brushColor;
    return d;
  }
  // The keys a drive maker's table gives the sensor interface's values (of
  // our own numbering in the built-in tables, so never read without it).
  void GiveSensorKeys() {
    struct Row {
      const char* at;
      int size;
      const char* type;
      unsigned mb;
    };
    // Offsets into the live values, with the key the table gives each. The 4-byte values are
    // signed I32, which is why 0xFFFFFFFE shows as -2 later.
    const Row rows[] = {{"live+190", 2, "UI16", 0x105F}, {"live+194", 2, "UI16", 0x1061},
                        {"live+200", 4, "I32", 0x1064},  {"live+208", 4, "I32", 0x1068},
                        {"live+216", 2, "UI16", 0x106C}, {"live+220", 2, "UI16", 0x106E},
                        {"live+224", 4, "I32", 0x1070},  {"live+232", 4, "I32", 0x1074},
                        {"live+2544", 1, "UI8", 0x69F0}, {"live+2546", 1, "UI8", 0x69F2}};
    std::string text;
    for (const Row& r : rows) {
      char line[200];
      std::snprintf(line, sizeof line, "at=%s\tsize=%d\ttype=%s\tmin=0\tmax=%s\tmb=0x%X\tit=V\ten=V\tfr=V\tzh=V\n",
                    r.at, r.size, r.type,
                    r.size == 4   ? "2147483647"
                    : r.size == 2 ? "65535"
                                  : "255",
                    r.mb);
      text += line;
    }
    GiveMakersTable("dict/sensor.dict", text);
  }
};

// ---- fault buffer -------------------------------------------------------------------------

TEST_F(PrfDrvPagesTest, FaultBufferReadAsOneObjectFillsTheGridInBandsOfEight) {
  // Source 4 is Profinet, the source under which the buffer has the key 944; with the others no
  // read of it would go out.
  SetControlSource(4);
  link->AnswerObjects = true;
  // Entry 5 appears in row 6 below the header. Of its cells, column 0 is the group of eight
  // counted from 1 (5 / 8 + 1 = 1, and 63 / 8 + 1 = 8 for row 64), column 3 the code in hex,
  // column 2 the number in decimal and column 4 the index counted from 0.
  const std::vector<uint8_t> block = FaultBlock(3, 5, 0x1A2B, 4711);
  link->SetDrive(kPlaceLive + kVc2LivePrfFaultBuffer, block.data(), static_cast<uint32_t>(block.size()));
  FaultBuf* p = Open<FaultBuf>(Vc2frm_PrfDrv_FaultBuf::Unit());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->StringGrid_AlarmAse->RowCount(), 65);
  Run(Vc2frm_PrfDrv_FaultBuf::Unit(), 100);
  const auto reads = link->ObjectReads();
  ASSERT_FALSE(reads.empty());
  EXPECT_EQ(reads[0].key, 944);
  EXPECT_EQ(reads[0].length, kPrfFaultBufferBytes);
  EXPECT_EQ(p->Panel_fault_counter_dat->Caption(), L"3");
  EXPECT_EQ(Cell(p, 3, 6).text, L"1A2Bh");
  EXPECT_EQ(Cell(p, 2, 6).text, L"4711");
  EXPECT_EQ(Cell(p, 0, 6).text, L"1");
  EXPECT_EQ(Cell(p, 1, 6).text, L"6");
  EXPECT_EQ(Cell(p, 4, 6).text, L"5");
  EXPECT_EQ(Cell(p, 0, 64).text, L"8");
  // Header: the parameter numbers the dictionary gives the variables.
  EXPECT_EQ(Cell(p, 2, 0).text, L"[947]Fault number");
  EXPECT_EQ(Cell(p, 3, 0).text, L"[945]Fault code");
  for (int entry = 0; entry < 64; ++entry) {
    // The coloured bands are the odd groups of eight: entry / 8 is 1, 3, 5 or 7.
    const bool band = (entry >= 8 && entry <= 15) || (entry >= 24 && entry <= 31) || (entry >= 40 && entry <= 47) ||
                      (entry >= 56 && entry <= 63);
    EXPECT_EQ(Cell(p, 3, entry + 1).fill, band ? RGB(253, 254, 203) : clWhite) << entry;
  }
}

TEST_F(PrfDrvPagesTest, FaultBufferAskedAtMostOncePerFiftyMillisecondsAndOnlyANewReplyRedraws) {
  SetControlSource(4);
  link->AnswerObjects = true;
  const std::vector<uint8_t> block = FaultBlock(1, 0, 0x0101, 1);
  link->SetDrive(kPlaceLive + kVc2LivePrfFaultBuffer, block.data(), static_cast<uint32_t>(block.size()));
  FaultBuf* p = Open<FaultBuf>(Vc2frm_PrfDrv_FaultBuf::Unit());
  const std::vector<uint32_t> at = RunTimed(Vc2frm_PrfDrv_FaultBuf::Unit(), 600, CMD_READ_OBJECT);
  ASSERT_GE(at.size(), 5u);
  // On a clock of 10 ms steps a gap above 50 is at least 60, so 600 ms leave room for about ten
  // reads; the five asked for above show that polling goes on.
  for (std::size_t i = 1; i < at.size(); ++i) EXPECT_GT(at[i] - at[i - 1], 50u);
  // The same bytes again and again: drawn once.
  EXPECT_EQ(p->Repaints, 1u);
  EXPECT_EQ(p->Panel_fault_counter_dat->Caption(), L"1");
  // A reply one byte short changes nothing.
  const std::vector<uint8_t> next = FaultBlock(2, 0, 0x0202, 2);
  // The drive holds new bytes before the reply is cut short. If the page stays as it was, it is
  // the length that was refused, not an unchanged block.
  link->SetDrive(kPlaceLive + kVc2LivePrfFaultBuffer, next.data(), static_cast<uint32_t>(next.size()));
  link->ObjectReplyLength = 259;
  Run(Vc2frm_PrfDrv_FaultBuf::Unit(), 200);
  EXPECT_EQ(p->Repaints, 1u);
  EXPECT_EQ(Cell(p, 3, 1).text, L"0101h");
  link->ObjectReplyLength = -1;
  Run(Vc2frm_PrfDrv_FaultBuf::Unit(), 200);
  EXPECT_EQ(p->Repaints, 2u);
  EXPECT_EQ(Cell(p, 3, 1).text, L"0202h");
  // The buffer lives on without the page: shown at once when it opens again.
  Vc2frm_PrfDrv_FaultBuf::Unit().PageDestroy(0);
  // The pointer is fetched again since the old page is gone. Nothing runs the timer before the
  // checks, so the counter 2 and the code 0202h come from the kept buffer.
  p = Open<FaultBuf>(Vc2frm_PrfDrv_FaultBuf::Unit());
  EXPECT_EQ(p->Panel_fault_counter_dat->Caption(), L"2");
  EXPECT_EQ(Cell(p, 3, 1).text, L"0202h");
}

TEST_F(PrfDrvPagesTest, OfflineFaultBufferShowsHyphensNumbersTheSubIndexAndReadsNothing) {
  SetControlSource(4);
  const std::vector<uint8_t> block = FaultBlock(9, 3, 0xBEEF, 5);
  // Fault data is in place in the live values, so the hyphens show that the offline view does not
  // take them from there. The index column is still filled in, from 0 for row 1 to 63 for row 64.
  std::memcpy(_VC2.Live.Bytes + kVc2LivePrfFaultBuffer, block.data(), block.size());
  FaultBuf* p = Open<FaultBuf>(Vc2frm_PrfDrv_FaultBuf::Unit(), 1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Panel_fault_counter_dat->Caption(), L"-----");
  EXPECT_FALSE(p->Timer_com->Enabled());
  for (int row : {1, 4, 64}) {
    EXPECT_EQ(Cell(p, 2, row).text, L"---");
    EXPECT_EQ(Cell(p, 3, row).text, L"---");
    EXPECT_EQ(Cell(p, 4, row).text, std::to_wstring(row - 1));
  }
  link->Pump();
  EXPECT_TRUE(link->ObjectReads().empty());
}

TEST(PrfFaultBufferDecode, OnlyAWholeBlockDecodes) {
  const std::vector<uint8_t> block = FaultBlock(7, 63, 0xFFFF, 65535);
  PrfFaultBuffer b;
  ASSERT_TRUE(DecodePrfFaultBuffer(block, b));
  EXPECT_EQ(b.Counter, 7);
  EXPECT_EQ(PrfFaultCellText(&b, 3, 64), L"FFFFh");
  EXPECT_EQ(PrfFaultCellText(&b, 2, 64), L"65535");
  // A whole block is 260 bytes: one less, one more and none are refused, and a refusal must leave
  // the output as it was, which the counter of 7 in the copy shows.
  for (std::size_t n : {std::size_t{0}, std::size_t{259}, std::size_t{261}}) {
    std::vector<uint8_t> other(n, 0x11);
    PrfFaultBuffer kept = b;
    EXPECT_FALSE(DecodePrfFaultBuffer(other, kept)) << n;
    EXPECT_EQ(kept.Counter, 7) << n;
  }
  // Column 5 and row 65 lie just outside the grid; the answer is an empty text rather than a read
  // past the arrays.
  EXPECT_EQ(PrfFaultCellText(&b, 5, 1), L"");
  EXPECT_EQ(PrfFaultCellText(&b, 0, 65), L"");
}

// ---- position feedback interface state ------------------------------------------------------

TEST_F(PrfDrvPagesTest, PosFeedbackAlternatesItsTwoListsAndShowsValuesInHexAndDecimal) {
  GiveSensorKeys();
  SetDriveLive(kG1STWSensor1ControlWord, 0x1A2B);
  SetDriveLive(kG1XIST1Sensor1PosActualValue1, 0xFFFFFFFEu);
  SetDriveLive(kG2XIST2Sensor2PosActualValue2, 100000);
  SetDriveLive(kSensor1SDState, 1);
  SetDriveLive(kSensor2SDState, 6);
  PosFdb* p = Open<PosFdb>(Vc2frm_PrfDrv_PosFdBInter_stm::Unit());
  ASSERT_NE(p, nullptr);
  std::vector<uint32_t> at;
  std::vector<std::size_t> sizes;
  // Records the time and the length of each list. The lists are told apart by length: the one for
  // the states has 2 places, the one for the values another number.
  for (uint32_t t = 0; t < 300; t += 10) {
    Tick(Vc2frm_PrfDrv_PosFdBInter_stm::Unit());
    for (const FakeRequest& r : link->Pump())
      if (r.command == CMD_READ_LIST) {
        at.push_back(GetTickCount());
        sizes.push_back(r.places.size());
      }
  }
  ASSERT_GE(at.size(), 6u);
  for (std::size_t i = 1; i < at.size(); ++i) {
    EXPECT_GT(at[i] - at[i - 1], 25u);
    EXPECT_NE(sizes[i] == 2, sizes[i - 1] == 2) << "turn " << i;  // the state list and the value list in turn
  }
  EXPECT_EQ(sizes[0], 2u);  // the states first
  // Two-byte words show 4 hex digits and four-byte values 8. 0x1A2B is 6699; 0xFFFFFFFE is signed
  // and shows as -2; 100000 is 000186A0h.
  EXPECT_EQ(p->Rows->Hex[0]->Caption(), L"1A2Bh");
  EXPECT_EQ(p->Rows->Dec[0]->Caption(), L"6699");
  EXPECT_EQ(p->Rows->Hex[2]->Caption(), L"FFFFFFFEh");
  EXPECT_EQ(p->Rows->Dec[2]->Caption(), L"-2");
  EXPECT_EQ(p->Rows->Hex[7]->Caption(), L"000186A0h");
  EXPECT_EQ(p->Rows->Dec[7]->Caption(), L"100000");
  EXPECT_EQ(p->Panel_G1_state_machine_dat->Caption(), L"SD01: Normal operation");
  EXPECT_EQ(p->ShownState[0], 1);
  // A state without a name.
  EXPECT_EQ(p->Panel_G2_state_machine_dat->Caption(), L"-----");
  // The raw state is kept even where it has no name, so ShownState can tell a nameless 6 from the
  // -1 of a diagram that is greyed.
  EXPECT_EQ(p->ShownState[1], 6);
}

TEST_F(PrfDrvPagesTest, PosFeedbackSeedsTheReadBackAtLoadAndGreysOnceWhenTheLinkStops) {
  GiveSensorKeys();
  // The shown value, and a reply that came before the page opened: the
  // page takes only what a later reply changes.
  uint16_t shown = 0x0005, before = 0x0007;
  std::memcpy(_VC2.Live.Bytes + kG1ZSWSensor1StatusWord.offset, &shown, 2);
  link->SetReadBackLive(kG1ZSWSensor1StatusWord.offset + 2, &before, 2);
  // With the lists left unanswered, the read-back changes only where the test writes it, two bytes
  // after the start of the word itself.
  link->AnswerReadLists = false;
  PosFdb* p = Open<PosFdb>(Vc2frm_PrfDrv_PosFdBInter_stm::Unit());
  Run(Vc2frm_PrfDrv_PosFdBInter_stm::Unit(), 60);
  // The 7 was there when the page opened and was taken as already seen, so the shown 5 stays. The
  // 9 written next differs from that seed and is taken over.
  EXPECT_EQ(p->Rows->Hex[1]->Caption(), L"0005h");
  uint16_t later = 0x0009;
  link->SetReadBackLive(kG1ZSWSensor1StatusWord.offset + 2, &later, 2);
  Run(Vc2frm_PrfDrv_PosFdBInter_stm::Unit(), 20);
  EXPECT_EQ(p->Rows->Hex[1]->Caption(), L"0009h");
  // The link stops: grey diagrams and "-----" once; the values stay.
  DrvLink().LinkState.store(kLinkCreated);
  const uint32_t draws = p->DiagramDraws;
  Run(Vc2frm_PrfDrv_PosFdBInter_stm::Unit(), 50);
  // Two more draws, one per sensor's diagram. Redrawing at each of the five ticks would give ten.
  EXPECT_EQ(p->DiagramDraws, draws + 2);
  EXPECT_EQ(p->ShownState[0], -1);
  EXPECT_EQ(p->Panel_G1_state_machine_dat->Caption(), L"-----");
  EXPECT_EQ(p->Rows->Hex[1]->Caption(), L"0009h");
  DrvLink().LinkState.store(kLinkRunning);
}

TEST_F(PrfDrvPagesTest, SensorValuesWithoutADriveKeyShowHyphensAndTheOfflineViewReadsNothing) {
  // Neither source gives the sensor values a key unless a maker's table is loaded, and
  // GiveSensorKeys is not called here.
  for (uint16_t cs : {1, 4}) {
    SetControlSource(cs);
    PosFdb* p = Open<PosFdb>(Vc2frm_PrfDrv_PosFdBInter_stm::Unit());
    SensorCtrl* c = Open<SensorCtrl>(Vc2frm_PrfDrv_Sensor_Ctrl::Unit());
    for (int i = 0; i < kPrfSensorValues; ++i) {
      EXPECT_EQ(p->Rows->Hex[i]->Caption(), L"-----") << cs << " " << i;
      EXPECT_EQ(c->Rows->Dec[i]->Caption(), L"-----") << cs << " " << i;
    }
    for (int t = 0; t < SensorCtrl::kTables; ++t) EXPECT_FALSE(c->TableLive[t]) << t;
    Run(Vc2frm_PrfDrv_PosFdBInter_stm::Unit(), 100);
    // States never read: grey diagrams, drawn once.
    EXPECT_EQ(p->ShownState[0], -1) << cs;
    EXPECT_EQ(p->Panel_G2_state_machine_dat->Caption(), L"-----") << cs;
    // A missing state is drawn grey one time; the counter standing still over the next 50 ms shows
    // that it is not redrawn at each tick.
    const uint32_t draws = p->DiagramDraws;
    Run(Vc2frm_PrfDrv_PosFdBInter_stm::Unit(), 50);
    EXPECT_EQ(p->DiagramDraws, draws) << cs;
    Run(Vc2frm_PrfDrv_Sensor_Ctrl::Unit(), 100);
    EXPECT_TRUE(link->ReadLists().empty()) << cs;
    Vc2frm_PrfDrv_PosFdBInter_stm::Unit().PageDestroy(0);
    Vc2frm_PrfDrv_Sensor_Ctrl::Unit().PageDestroy(0);
  }
  PosFdb* off = Open<PosFdb>(Vc2frm_PrfDrv_PosFdBInter_stm::Unit(), 1);
  EXPECT_EQ(off->Rows->Dec[0]->Caption(), L"-----");
  EXPECT_EQ(off->Panel_G1_state_machine_dat->Caption(), L"-----");
  EXPECT_EQ(off->ShownState[0], -1);
  EXPECT_FALSE(off->Timer_com->Enabled());
  EXPECT_TRUE(warnings.empty()) << (warnings.empty() ? L"" : warnings[0]);
}

TEST_F(PrfDrvPagesTest, UnderEveryControlSourceThePagesOpenPollAndWarnOfNothing) {
  PageUnit* const units[] = {&Vc2frm_PrfDrv_FaultBuf::Unit(), &Vc2frm_PrfDrv_PosFdBInter_stm::Unit(),
                                &Vc2frm_PrfDrv_Sensor_Ctrl::Unit(), &Vc2frm_PrfDrv_SensorFormat::Unit()};
  link->AnswerObjects = true;
  for (uint16_t cs = 0; cs <= 6; ++cs) {
    SetControlSource(cs);
    for (PageUnit* u : units) {
      u->PageCreate(0, host);
      u->PageCreate(1, host);
      ASSERT_NE(u->Instance(0), nullptr) << u->Name;
      Run(*u, 200);
      u->PageDestroy(0);
      u->PageDestroy(1);
    }
    // Only Profinet gives the fault buffer a key the drive knows.
    bool buffer = false;
    for (const FakeRequest& r : link->ObjectReads()) buffer |= r.key == 944;
    EXPECT_EQ(buffer, cs == 4) << cs;
    // Cleared for each source, so the reads made under source 4 do not count for 5 and 6.
    link->Clear();
  }
  EXPECT_TRUE(warnings.empty()) << (warnings.empty() ? L"" : warnings[0]);
}

// ---- sensor control -------------------------------------------------------------------------

TEST_F(PrfDrvPagesTest, SensorControlDrawsTheWordsBitsUnderTheWordInBaseTwo) {
  Settings.UiLanguage = 0;
  GiveSensorKeys();
  SetDriveLive(kG1STWSensor1ControlWord, 0x8001);
  SetDriveLive(kG1ZSWSensor1StatusWord, 0x0700);
  SensorCtrl* p = Open<SensorCtrl>(Vc2frm_PrfDrv_Sensor_Ctrl::Unit());
  Run(Vc2frm_PrfDrv_Sensor_Ctrl::Unit(), 100);
  EXPECT_EQ(p->Rows->Hex[0]->Caption(), L"8001h");
  EXPECT_EQ(p->Rows->Dec[0]->Caption(), L"32769");
  struct Case {
    int table;
    const wchar_t* header;
    std::vector<unsigned> set;
    // Bits whose name is grey whatever their value: bit 10 of table 1 is set, and its name is grey
    // nonetheless rather than blue.
    std::vector<unsigned> grey;
  };
  const Case cases[] = {{0, L"1000 0000 0000 0001", {0, 15}, {8, 9, 10}},
                        {1, L"0000 0111 0000 0000", {8, 9, 10}, {10}}};
  for (const Case& c : cases) {
    TRecordingCanvas canvas(300, 400);
    p->PaintTable(c.table, &canvas, 300, 400);
    const auto texts = canvas.OfKind(CanvasOp::TextRect);
    // The header comes first and then three texts per bit, 49 in total. For bit b the value is at
    // 2 + 3 * b and the name at 3 + 3 * b, so the name of bit 15 is the last one, at 48.
    ASSERT_EQ(texts.size(), 1u + 16 * 3);
    EXPECT_EQ(texts[0].text, c.header);
    for (unsigned bit = 0; bit < 16; ++bit) {
      const auto& value = texts[2 + bit * 3];
      const auto& name = texts[3 + bit * 3];
      const bool set = std::find(c.set.begin(), c.set.end(), bit) != c.set.end();
      const bool grey = std::find(c.grey.begin(), c.grey.end(), bit) != c.grey.end();
      EXPECT_EQ(value.text, set ? L"1" : L"0") << c.table << " " << bit;
      EXPECT_EQ(name.fontColor, grey ? clGray : (set ? clBlue : clBlack)) << c.table << " " << bit;
    }
    if (c.table == 0) {
      EXPECT_EQ(texts[3].text, L"Funzione 1");
      EXPECT_EQ(texts[3 + 15 * 3].text, L"Ack error sensore");
    }
  }
}

TEST_F(PrfDrvPagesTest, SensorControlGreysItsTablesOnceWhenNormalCommunicationStops) {
  GiveSensorKeys();
  SetDriveLive(kG2STWSensor2ControlWord, 0x0003);
  SensorCtrl* p = Open<SensorCtrl>(Vc2frm_PrfDrv_Sensor_Ctrl::Unit());
  Run(Vc2frm_PrfDrv_Sensor_Ctrl::Unit(), 100);
  EXPECT_EQ(p->TableWord[2], 0x0003);
  for (int t = 0; t < SensorCtrl::kTables; ++t) EXPECT_TRUE(p->TableLive[t]) << t;
  link->SetNormalCom(false);
  const uint32_t draws = p->TableDraws;
  Run(Vc2frm_PrfDrv_Sensor_Ctrl::Unit(), 100);
  // One draw for each of the 4 tables, although 100 ms hold ten ticks: the change is drawn once,
  // and the last words stay readable.
  EXPECT_EQ(p->TableDraws, draws + 4);
  for (int t = 0; t < SensorCtrl::kTables; ++t) EXPECT_FALSE(p->TableLive[t]) << t;
  EXPECT_EQ(p->TableWord[2], 0x0003);  // the last word, grey
  EXPECT_EQ(p->Rows->Hex[4]->Caption(), L"0003h");
  link->SetNormalCom(true);
  Run(Vc2frm_PrfDrv_Sensor_Ctrl::Unit(), 20);
  for (int t = 0; t < SensorCtrl::kTables; ++t) EXPECT_TRUE(p->TableLive[t]) << t;
}

// ---- sensor format ----------------------------------------------------------------------------

TEST_F(PrfDrvPagesTest, SensorFormatShowsTheDrivesRecordAndRedrawsItWholeOnAChange) {
  SetControlSource(4);
  // The header is read digit by digit from the right in hex: 2 as the least version number, 1 as
  // the most, 1 sensor described, 5 indices assigned.
  link->SetDriveU32(kSensorFormatHeader.offset, 0x00005112u);
  link->SetDriveU32(kSensorType_7912.offset, 0xC0000001u);
  link->SetDriveU32(kDeterminableAbsoluteRevolutions_7928.offset, 4096);
  link->SetDriveU32(kSensorResolution_7956.offset, 65536);
  SensorFormat* p = Open<SensorFormat>(Vc2frm_PrfDrv_SensorFormat::Unit());
  const std::vector<uint32_t> at = RunTimed(Vc2frm_PrfDrv_SensorFormat::Unit(), 400, CMD_READ_LIST);
  ASSERT_GE(at.size(), 3u);
  for (std::size_t i = 1; i < at.size(); ++i) EXPECT_GT(at[i] - at[i - 1], 50u);
  EXPECT_EQ(link->ReadLists()[0].keys.size(), 11u);
  EXPECT_EQ(link->ReadLists()[0].keys[0], (std::pair<uint16_t, uint8_t>{979, 0}));
  // At least three lists were sent and the drive's record did not change, yet the page was drawn
  // once: a record equal to the shown one causes no redraw.
  EXPECT_EQ(p->Redraws, 1u);
  EXPECT_EQ(p->Panel_header_dat->Caption(), L"00005112h");
  EXPECT_EQ(p->Panel_version_struct_least_number_dat->Caption(), L"2");
  EXPECT_EQ(p->Panel_version_struct_most_number_dat->Caption(), L"1");
  EXPECT_EQ(p->Panel_number_of_described_sensors_dat->Caption(), L"1");
  EXPECT_EQ(p->Panel_number_of_the_assigned_indices_dat->Caption(), L"5");
  EXPECT_EQ(p->Sensor[0].Panel_sensor_type_dat->Caption(), L"C0000001h");
  EXPECT_EQ(p->Sensor[0].Panel_bit_dat[0]->Caption(), L"1 Linear");
  EXPECT_EQ(p->Sensor[0].Panel_bit_dat[1]->Caption(), L"0 Relative");
  EXPECT_EQ(p->Sensor[0].Panel_bit_dat[5]->Caption(), L"1");
  EXPECT_EQ(p->Sensor[0].Panel_determinable_revolutions_dat->Caption(), L"4096");
  EXPECT_EQ(p->Sensor[1].Panel_sensor_resolution_dat->Caption(), L"65536");
  // One element of sensor 2 changes: the page is drawn again whole, once.
  link->SetDriveU32(kShiftFactorGxXIST3_7964.offset, 12);
  Run(Vc2frm_PrfDrv_SensorFormat::Unit(), 200);
  EXPECT_EQ(p->Redraws, 2u);
  EXPECT_EQ(p->Sensor[1].Panel_shift_factor_Gx_XIST2_dat->Caption(), L"12");
}

TEST_F(PrfDrvPagesTest, OfflineSensorFormatKeepsTheFilesFieldsAndDefaultsComeFromDefaultData) {
  Settings.UiLanguage = 0;
  uint8_t* img = _VC2.DriveImage[1];
  const uint32_t at = kSensorFormatHeader.offset;
  std::vector<uint8_t> file(kPrfSensorFormatBytes);
  // Rising bytes from 0x30 make each place recognisable: the first four, low byte first, read
  // 33323130h. Opening the page must not put defaults over them.
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(0x30 + i);
  std::memcpy(img + at, file.data(), file.size());
  SensorFormat* p = Open<SensorFormat>(Vc2frm_PrfDrv_SensorFormat::Unit(), 1);
  EXPECT_EQ(std::memcmp(img + at, file.data(), file.size()), 0);
  EXPECT_EQ(p->Panel_header_dat->Caption(), L"33323130h");
  EXPECT_FALSE(p->Timer_com->Enabled());
  Vc2frm_PrfDrv_SensorFormat::Unit().PageDestroy(1);
  // Default data of a linear motor with 12 multi-turn bits of feedback 3.
  SetImg(1, kTypeMotor.offset, 1);
  SetImg(1, kFeedbackType.offset, 3);
  SetImg(1, kBitMultiTurn_210.offset, 12);
  // The defaults are derived from the fields set just before, so the order matters: 12 multi-turn
  // bits give 2 to the 12th, 4096 revolutions, and motor type 1 gives the linear bit.
  SetDefaultPrfDrvSensorFormat(img);
  p = Open<SensorFormat>(Vc2frm_PrfDrv_SensorFormat::Unit(), 1);
  EXPECT_EQ(p->Sensor[0].Panel_bit_dat[0]->Caption(), L"1-Lineare");
  EXPECT_EQ(p->Sensor[0].Panel_bit_dat[4]->Caption(), L"1");
  EXPECT_EQ(p->Sensor[0].Panel_bit_dat[5]->Caption(), L"1");
  EXPECT_EQ(p->Sensor[0].Panel_determinable_revolutions_dat->Caption(), L"4096");
  link->Pump();
  EXPECT_TRUE(link->ReadLists().empty());
}

TEST(PrfSensorFormatDecode, HeaderFieldsAndSensorElements) {
  std::vector<uint8_t> b(kPrfSensorFormatBytes, 0);
  byteorder::PutLe32(b.data(), 0x00005112u);
  // The record is a row of 32-bit little-endian elements. Sensor 2 starts at element 11, byte 44,
  // and its revolutions are four elements on, at 15. 0x80000002 has bits 31 and 1 set, which the
  // checks read one by one.
  byteorder::PutLe32(b.data() + 4 * 11, 0x80000002u);  // sensor 2 type
  byteorder::PutLe32(b.data() + 4 * 15, 77);           // sensor 2 revolutions
  PrfSensorFormat f;
  ASSERT_TRUE(DecodePrfSensorFormat(b, f));
  EXPECT_EQ(f.VersionLeast, 2);
  EXPECT_EQ(f.VersionMost, 1);
  EXPECT_EQ(f.Sensors, 1);
  EXPECT_EQ(f.Indices, 5);
  EXPECT_TRUE(PrfSensorTypeBit(f.Sensor[1].Type, 31));
  EXPECT_TRUE(PrfSensorTypeBit(f.Sensor[1].Type, 1));
  EXPECT_FALSE(PrfSensorTypeBit(f.Sensor[1].Type, 0));
  EXPECT_EQ(f.Sensor[1].Revolutions, 77u);
  b.pop_back();
  // One byte short is refused, and the output keeps the 77 it was given.
  PrfSensorFormat kept = f;
  EXPECT_FALSE(DecodePrfSensorFormat(b, kept));
  EXPECT_EQ(kept.Sensor[1].Revolutions, 77u);
}

}  // namespace

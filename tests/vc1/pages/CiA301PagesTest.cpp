// "CanOpen CiA301" and "Dati Comunicazione" on the recording fake under
// CANopen control: the identity objects and the texts of blocks 4 and 5
// (a 32-byte text without terminator whole), the store buttons' rights,
// "save" into 1010h.1..3, block 6 only while the queue is short, the
// progress bar and the store whose progress stops.
#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string>

#include "Vc1PageFixture.h"
#include "links/serial/Vc1CiA301Blocks.h"
#include "pages/CiA301Cells.h"
#include "tests/support/GridBarPixels.h"
#include "vc1/main/logic/Vc1RemoteRules.h"

using namespace vc1pagetest;

namespace {

// Returns the value most significant byte first, as the drive sends it: 0x000002A5 becomes 00 00
// 02 A5.
std::vector<uint8_t> Be32Bytes(uint32_t v) {
  return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
          static_cast<uint8_t>(v)};
}
// Builds a text block as one length byte followed by the characters, with no zero at the end. "VC1
// 3.22" gives 9 bytes, the first being 8. The length has to fit in one byte.
std::vector<uint8_t> TextBlock(const std::string& text) {
  // Sized at once: growing a one-byte vector trips a false bounds warning.
  std::vector<uint8_t> b(text.size() + 1);
  b[0] = static_cast<uint8_t>(text.size());
  std::copy(text.begin(), text.end(), b.begin() + 1);
  return b;
}
// Block 6: three records of value, done and total, drive order.
std::vector<uint8_t> StoreBlock(std::initializer_list<std::array<uint32_t, 3>> records) {
  // Each record takes 8 bytes: the value in four, then done and total in two each, high byte
  // first. {0x65766173, 50, 200} becomes 65 76 61 73 00 32 00 C8. Only the low 16 bits of done and
  // total are kept.
  std::vector<uint8_t> b;
  for (const auto& r : records) {
    const std::vector<uint8_t> v = Be32Bytes(r[0]);
    b.insert(b.end(), v.begin(), v.end());
    b.push_back(static_cast<uint8_t>(r[1] >> 8));
    b.push_back(static_cast<uint8_t>(r[1]));
    b.push_back(static_cast<uint8_t>(r[2] >> 8));
    b.push_back(static_cast<uint8_t>(r[2]));
  }
  return b;
}

// Puts every test under CANopen control (type 2) and gives it the long stall limit to start from.
class CiA301Pages : public Vc1PageTest {
 protected:
  void SetUp() override {
    Vc1PageTest::SetUp();
    SetControlType(2);
    Vc1StoreStallMs = 15000;
  }
  void TearDown() override {
    // The limit is a global that outlives the test, so a test that shortens it must not pass its
    // value on to the next one.
    Vc1StoreStallMs = 15000;
    Vc1PageTest::TearDown();
  }
  // Lists the block codes in the order they were asked for, counting only requests recorded since
  // the link was last cleared.
  std::vector<uint8_t> BlockRequests() const {
    std::vector<uint8_t> codes;
    for (const Vc1FakeRequest& r : link->Of(CMD_REQ_BLOCK)) codes.push_back(r.blockCode);
    return codes;
  }
};

TEST_F(CiA301Pages, IdentityShowsTheObjectsAndTheWholeUnterminatedDeviceName) {
  link->Objects[{0x1000, 0}] = Be32Bytes(0x00020192);
  link->Objects[{0x1018, 1}] = Be32Bytes(0x000002A5);
  link->Objects[{0x1018, 2}] = Be32Bytes(0x00000C01);
  link->Objects[{0x1018, 3}] = Be32Bytes(0x00030016);
  const std::string name32 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";  // 32 bytes, no terminator
  // The length byte says 32 and no zero follows, so the page has to stop at the text's full size
  // by itself.
  link->ResultBlocks[4] = TextBlock(name32);
  link->ResultBlocks[5] = TextBlock("VC1 3.22");
  auto& unit = VC1Frm_CanDS301::Unit();
  TVC1Frame_CanDS301* page = CreatePage(unit, &VC1Frame_CanDS301);
  ASSERT_NE(page, nullptr);
  Run(unit, 400);
  EXPECT_EQ(page->Panel_can_device_type_dat->Caption(), L"00020192h");
  EXPECT_EQ(page->Panel_can_vendor_ID_dat->Caption(), L"000002A5h");
  EXPECT_EQ(page->Panel_can_product_code_dat->Caption(), L"00000C01h");
  EXPECT_EQ(page->Panel_can_revision_number_dat->Caption(), L"00030016h");
  EXPECT_EQ(page->Panel_can_device_name_dat->Caption(), std::wstring(name32.begin(), name32.end()));
  EXPECT_EQ(page->Panel_can_software_version_dat->Caption(), L"VC1 3.22");
  // The list and both texts every round.
  const std::vector<uint8_t> blocks = BlockRequests();
  EXPECT_GE(std::count(blocks.begin(), blocks.end(), 4), 1);
  EXPECT_GE(std::count(blocks.begin(), blocks.end(), 5), 1);
  EXPECT_GE(link->ReadLists().size(), 1u);
  EXPECT_NE(std::wstring(page->Panel_can_device_type_srt->Caption()).find(L"1000h"), std::wstring::npos);

  // The same name again draws nothing; one character changed draws once.
  const uint32_t draws = page->TextDraws;
  Run(unit, 300);
  EXPECT_EQ(page->TextDraws, draws);
  std::string changed = name32;
  // Index 31 is the last of the 32 characters. A comparison that stopped one byte early would miss
  // this change and draw nothing.
  changed[31] = '9';
  link->ResultBlocks[4] = TextBlock(changed);
  Run(unit, 300);
  EXPECT_EQ(page->TextDraws, draws + 1);
  EXPECT_EQ(page->Panel_can_device_name_dat->Caption(), std::wstring(changed.begin(), changed.end()));
}

TEST_F(CiA301Pages, TheOfflineIdentityShowsHyphensAndNeverPolls) {
  auto& unit = VC1Frm_CanDS301::Unit();
  TVC1Frame_CanDS301* page = CreatePage(unit, &VC1Frame_CanDS301, 1);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Panel_can_device_name_dat->Caption(), L"-----");
  EXPECT_EQ(page->Panel_can_product_code_dat->Caption(), L"-----");
  EXPECT_FALSE(page->Timer_com->Enabled());
  // Pumping before the check gives a request still waiting in the queue the chance to appear in
  // the record.
  link->Pump();
  EXPECT_TRUE(link->Requests().empty());
}

TEST_F(CiA301Pages, SaveButtonsFollowTheRightsAndTheDrivesBusyFlag) {
  auto& unit = VC1Frm_CanDS301_Dat_Com::Unit();
  TVC1Frame_CanDS301_Dat_Com* page = CreatePage(unit, &VC1Frame_CanDS301_Dat_Com);
  ASSERT_NE(page, nullptr);
  struct Case {
    uint16_t rights, flags;
    bool enabled;
  } cases[] = {{0x09, 0, true}, {0x01, 0, false}, {0x08, 0, false}, {0x09, 0x08, false}, {0x0F, 0x20, true}};
  for (const Case& c : cases) {
    _VC1.EditRightsWord = c.rights;
    link->SetStatusFlags(c.flags);
    Run(unit, 50);
    for (TBitBtn* b : {page->BitBtn_save0, page->BitBtn_save1, page->BitBtn_save2})
      EXPECT_EQ(b->Enabled(), c.enabled) << c.rights << " " << c.flags;
  }
}

TEST_F(CiA301Pages, EachSaveButtonWritesSaveIntoItsRecordOf1010h) {
  _VC1.EditRightsWord = 0x09;
  auto& unit = VC1Frm_CanDS301_Dat_Com::Unit();
  TVC1Frame_CanDS301_Dat_Com* page = CreatePage(unit, &VC1Frame_CanDS301_Dat_Com);
  ASSERT_NE(page, nullptr);
  // The clicks follow one another without a poll in between, so a save must be accepted before any
  // progress of the previous one has been read back.
  UiTest::Click(page->BitBtn_save0);
  UiTest::Click(page->BitBtn_save1);
  UiTest::Click(page->BitBtn_save2);
  std::vector<Vc1FakeRequest> writes = Writes();
  ASSERT_EQ(writes.size(), 3u);
  for (uint8_t i = 0; i < 3; ++i) {
    EXPECT_EQ(writes[i].command, CMD_WRITE_VAR);
    EXPECT_EQ(writes[i].index, 0x1010);
    EXPECT_EQ(writes[i].sub, i + 1);
    // The characters of "save" with the first in the lowest byte: 73h 's', 61h 'a', 76h 'v', 65h
    // 'e'.
    EXPECT_EQ(writes[i].value, 0x65766173u);
  }
  // The offline instance sends nothing.
  unit.PageCreate(1, host);
  // Drops the three writes above, so the check sees only the offline click. The rights are still
  // 0x09, so a missing write is not due to missing rights.
  link->Clear();
  UiTest::Click(VC1Frame_CanDS301_Dat_Com(1)->BitBtn_save0);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(CiA301Pages, Block6IsAskedForOnlyWhileTheQueueIsShortAndItsProgressIsDrawn) {
  // Only the second record has progress. The other two, with a total of 0, cover the bar that has
  // nothing to divide by.
  link->ResultBlocks[6] = StoreBlock({{1, 0, 0}, {0x65766173u, 50, 200}, {1, 0, 0}});
  link->SetRunning(true);
  auto& unit = VC1Frm_CanDS301_Dat_Com::Unit();
  TVC1Frame_CanDS301_Dat_Com* page = CreatePage(unit, &VC1Frame_CanDS301_Dat_Com);
  ASSERT_NE(page, nullptr);
  Run(unit, 100);
  EXPECT_GE(BlockRequests().size(), 2u);
  // Store counts from 0 and the grid rows from 1, so record 2 is Store[1] here and row 2 in the
  // cells below.
  EXPECT_EQ(_VC1.Bus.Store[1].Done, 50);
  EXPECT_EQ(_VC1.Bus.Store[1].Total, 200);

  // Record 2 at 50 of 200: a quarter of the bar and "25%", filled black,
  // in 9-point text, as the grid paints it.
  const CiA301Cell cell = page->Cell(3, 2);
  ASSERT_TRUE(cell.Bar);
  TRecordingCanvas canvas;
  DrawCiA301Cell(&canvas, TRect(0, 0, 102, 20), cell);
  // Takes the right edge of the last black rectangle. It stays 0 if none was drawn, which fails
  // the check. A quarter of the 102-pixel cell is 25.5, and the edge is expected at 26.
  int right = 0;
  for (const auto& op : canvas.OfKind(CanvasOp::Rectangle))
    if (op.brushColor == clBlack) right = op.args[2];
  EXPECT_EQ(right, 26);
  EXPECT_TRUE(GridCellShowsBar(page->StringGrid_par_write, 3, 2, clBlack, 200, 50, 9));
  // The same bar with another text size or colour must not match, which shows that the comparison
  // above really looks at both.
  EXPECT_FALSE(GridCellShowsBar(page->StringGrid_par_write, 3, 2, clBlack, 200, 50, 7));
  EXPECT_FALSE(GridCellShowsBar(page->StringGrid_par_write, 3, 2, clNavy, 200, 50, 9));
  EXPECT_EQ(page->Cell(1, 2).Text, L"65766173h");
  EXPECT_EQ(page->Cell(2, 3).Text, L"Save CiA402");
  // Both words 0: an empty white bar.
  EXPECT_EQ(page->Cell(3, 1).BarValue, 0u);

  // Two requests waiting: no block 6 joins them.
  link->Clear();
  // These two requests only fill the queue. The link is pumped after the five ticks and not
  // between them, so both are still waiting each time the page decides whether to ask for block 6.
  Vc1RequestBlock(9);
  Vc1RequestBlock(9);
  for (int i = 0; i < 5; ++i) Tick(unit, 30);
  link->Pump();
  for (uint8_t code : BlockRequests()) EXPECT_NE(code, 6);
}

TEST_F(CiA301Pages, AStoreWhoseProgressStopsEndsWithAMessage) {
  // Lowered from 15000 so that the runs below can pass the limit: 300 ms stay under it, 300 + 600
  // ms go beyond it while the progress stands at 40 of 200.
  Vc1StoreStallMs = 500;
  _VC1.EditRightsWord = 0x09;
  link->ResultBlocks[6] = StoreBlock({{0x65766173u, 40, 200}, {1, 0, 0}, {1, 0, 0}});
  auto& unit = VC1Frm_CanDS301_Dat_Com::Unit();
  TVC1Frame_CanDS301_Dat_Com* page = CreatePage(unit, &VC1Frame_CanDS301_Dat_Com);
  ASSERT_NE(page, nullptr);
  UiTest::Click(page->BitBtn_save0);
  // StoreRunning gives the index of the record being stored, counted from 0, and -1 when no store
  // is under way.
  EXPECT_EQ(page->StoreRunning(), 0);
  Run(unit, 300);
  EXPECT_EQ(page->StoreRunning(), 0);
  EXPECT_EQ(page->Panel_save_msg->Caption(), L"");
  Run(unit, 600);
  EXPECT_EQ(page->StoreRunning(), -1);
  EXPECT_EQ(page->Panel_save_msg->Caption(), L"The drive's store did not end");

  // A store that reaches its total ends without a message.
  link->ResultBlocks[6] = StoreBlock({{0x65766173u, 0, 200}, {1, 0, 0}, {1, 0, 0}});
  // Lets the page read the progress of 0 before the click, so the second store does not start from
  // the 40 left by the first.
  Run(unit, 100);
  UiTest::Click(page->BitBtn_save0);
  // Removes the message of the stalled store; the last check then concerns this second store
  // alone.
  page->Panel_save_msg->Caption = L"";
  link->ResultBlocks[6] = StoreBlock({{0x65766173u, 200, 200}, {1, 0, 0}, {1, 0, 0}});
  // 200 ms are less than the 500 ms limit, so the store ends here because done equals total and
  // not because it stalled.
  Run(unit, 200);
  EXPECT_EQ(page->StoreRunning(), -1);
  EXPECT_EQ(page->Panel_save_msg->Caption(), L"");
}

TEST_F(CiA301Pages, EmergencyCodesAreNamedByTheirAlarmAndTheClearWritesZeroErrors) {
  // Eight entries of four bytes fill 1540 to 1571. The number of errors is the byte at 1572 and
  // the error register the one at 1573, which is why 0x0200 below means two errors and register 0.
  constexpr uint32_t kField = 1540;  // 1003h.1..8
  link->SetDriveU32(kField, 0x3210);
  link->SetDriveU32(kField + 4, 0x1234);  // no alarm of the drive
  link->SetDriveU16(1572, 0x0200);        // two errors (byte), error register 0
  auto& unit = VC1Frm_CanDS301_Emerg_Store::Unit();
  TVC1Frame_CanDS301_Emerg_Store* page = CreatePage(unit, &VC1Frame_CanDS301_Emerg_Store);
  ASSERT_NE(page, nullptr);
  Run(unit, 300);
  EXPECT_EQ(page->Panel_can_number_errors_dat->Caption(), L"2");
  // The three kinds of row: a code the drive has an alarm for is named in red, an unknown code is
  // still shown but with "---" in black, and an empty entry reads "0h" without leading zeros.
  struct Row {
    int row;
    const wchar_t* code;
    std::wstring alarm;
    TColor colour;
  } rows[] = {
      {1, L"00003210h", Vc1AlarmName(3, 1), clRed}, {2, L"00001234h", L"---", clBlack}, {3, L"0h", L"---", clBlack}};
  for (const Row& r : rows) {
    EXPECT_EQ(page->Cell(1, r.row).Text, r.code) << r.row;
    EXPECT_EQ(page->Cell(2, r.row).Text, r.alarm) << r.row;
    EXPECT_EQ(page->Cell(2, r.row).Colour, r.colour) << r.row;
  }
  // Without this, an empty alarm name would let the first row pass by comparing empty with empty.
  EXPECT_FALSE(Vc1AlarmName(3, 1).empty());

  // Only the last entry changes on the drive: the grid is repainted once.
  const uint32_t paints = page->GridPaints;
  // 1540 + 28 is the eighth entry, shown in row 8.
  link->SetDriveU32(kField + 28, 0x7600);
  Run(unit, 300);
  EXPECT_EQ(page->GridPaints, paints + 1);
  EXPECT_EQ(page->Cell(1, 8).Text, L"00007600h");

  link->Clear();
  _VC1.EditRightsWord = 0x09;
  // Hands the rights to the page directly, so the button is enabled without waiting for a poll.
  unit.PageState(0x09);
  ASSERT_TRUE(page->BitBtn_canc_mem_alarm->Enabled());
  UiTest::Click(page->BitBtn_canc_mem_alarm);
  const std::vector<Vc1FakeRequest> writes = Writes();
  ASSERT_EQ(writes.size(), 1u);
  // Under CiA 301, writing 0 to sub-index 0 of 1003h empties the error list.
  EXPECT_EQ(writes[0].index, 0x1003);
  EXPECT_EQ(writes[0].sub, 0);
  EXPECT_EQ(writes[0].value, 0u);
}

TEST_F(CiA301Pages, TheOfflineEmergencyListIsHyphensAndItsButtonDisabled) {
  auto& unit = VC1Frm_CanDS301_Emerg_Store::Unit();
  TVC1Frame_CanDS301_Emerg_Store* page = CreatePage(unit, &VC1Frame_CanDS301_Emerg_Store, 1);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Panel_can_error_register_dat->Caption(), L"-----");
  EXPECT_FALSE(page->BitBtn_canc_mem_alarm->Enabled());
  // Five gray hyphens mean there is no drive value, unlike the black "---" of a code without an
  // alarm.
  EXPECT_EQ(page->Cell(1, 1).Text, L"-----");
  EXPECT_EQ(page->Cell(1, 1).Colour, clGray);
}

TEST_F(CiA301Pages, PdoTabsShowTypesInhibitTimesAndEntriesOfTheirView) {
  // The texts expected below are the Italian ones, so the language must be set before the pages
  // are created.
  Settings.UiLanguage = 0;
  // These copy into the offline image in the machine's own byte order, not the drive's. They must
  // run before PageCreate, because the offline view does not poll and would not pick up a later
  // change.
  auto put32 = [](uint32_t at, uint32_t v) { std::memcpy(_VC1.DriveImage[1] + at, &v, 4); };
  auto put16 = [](uint32_t at, uint16_t v) { std::memcpy(_VC1.DriveImage[1] + at, &v, 2); };
  _VC1.DriveImage[1][1600] = 1;    // RPDO1 type
  _VC1.DriveImage[1][1608] = 245;  // RPDO2
  _VC1.DriveImage[1][1616] = 255;  // RPDO3
  put32(1596, 0x00000201);
  // A mapping entry holds the index, the sub-index and the length in bits: object 6040h, sub-index
  // 0, 10h = 16 bits.
  put32(1628, 0x60400010);
  _VC1.DriveImage[1][1660] = 1;
  // Inhibit times count in units of 0.1 ms, so 100 is shown as 10.0 and 5 as 0.5. The PDOs' times
  // lie 16 bytes apart.
  put16(1778, 100);  // TPDO1 inhibit time
  put16(1794, 5);    // TPDO2
  VC1Frm_CanDS301_RPDO_Map::Unit().PageCreate(1, host);
  TVC1Frame_CanDS301_RPDO_Map* r = VC1Frame_CanDS301_RPDO_Map(1);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Pdos[0].TypeDat->Caption(), L"1 - (Ciclica-Sync)");
  EXPECT_EQ(r->Pdos[1].TypeDat->Caption(), L"245 - ---");
  EXPECT_EQ(r->Pdos[2].TypeDat->Caption(), L"255 - (Async-Device)");
  EXPECT_EQ(r->Pdos[0].CobIdDat->Caption(), L"00000201h");
  EXPECT_EQ(r->Pdos[0].NumberDat->Caption(), L"1");
  EXPECT_EQ(r->Cell(0, 1, 1).Text, L"60400010h");
  EXPECT_EQ(r->Cell(0, 1, 2).Text, L"0h");
  EXPECT_EQ(r->Pdos[3].Tab->Caption(), L"RPDO4");
  EXPECT_EQ(r->Pdos[1].ListGroup->Caption(), L"[1601h,1..8] Lista PDO");
  VC1Frm_CanDS301_TPDO_Map::Unit().PageCreate(1, host);
  TVC1Frame_CanDS301_TPDO_Map* t = VC1Frame_CanDS301_TPDO_Map(1);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Pdos[0].InhibitDat->Caption(), L"10.0");
  EXPECT_EQ(t->Pdos[1].InhibitDat->Caption(), L"0.5");
  EXPECT_EQ(t->Pdos[3].ListGroup->Caption(), L"[1A03h,1..8] Lista PDO");
  // The offline view never polls.
  EXPECT_FALSE(r->Timer_com->Enabled());
  EXPECT_FALSE(t->Timer_com->Enabled());
  link->Pump();
  EXPECT_TRUE(link->Requests().empty());
}

TEST_F(CiA301Pages, OnlyTheShownPdoIsPolledAndItsChangesReachTheTab) {
  auto& unit = VC1Frm_CanDS301_TPDO_Map::Unit();
  TVC1Frame_CanDS301_TPDO_Map* page = CreatePage(unit, &VC1Frame_CanDS301_TPDO_Map);
  ASSERT_NE(page, nullptr);
  auto polled = [&] {
    // A set, because the same objects are read again every round and only which ones were read
    // matters.
    std::set<uint16_t> objects;
    for (const Vc1FakeRequest& r : link->ReadLists())
      for (const auto& k : r.keys) objects.insert(k.first);
    return objects;
  };
  Run(unit, 300);
  EXPECT_EQ(polled(), (std::set<uint16_t>{0x1800, 0x1A00}));
  // Forgets the reads made for the first tab, otherwise 1800h and 1A00h would still be in the set
  // after the change of tab.
  link->Clear();
  page->PageControl_map->ActivePageIndex = 2;
  // The third PDO is two steps on: 2 x 16 bytes for the inhibit time and 2 x 36 for the mapping.
  // 0x0019 is 25, shown as 2.5.
  link->SetDriveU16(1778 + 32, 0x0019);      // TPDO3 inhibit time 2.5 ms
  link->SetDriveU32(1836 + 72, 0x60410010);  // TPDO3 first entry
  Run(unit, 300);
  EXPECT_EQ(polled(), (std::set<uint16_t>{0x1802, 0x1A02}));
  EXPECT_EQ(page->Pdos[2].InhibitDat->Caption(), L"2.5");
  EXPECT_EQ(page->Cell(2, 1, 1).Text, L"60410010h");
}

// Vc1TakeCiA301Text returns true only when the text differs from the one shown, which it then
// replaces.
TEST(CiA301Texts, ATextIsTakenUpToItsZeroOrWhole) {
  char shown[32] = "abc";
  char same[32] = "abc";
  same[10] = 'x';  // after the zero: not part of the text
  EXPECT_FALSE(Vc1TakeCiA301Text(shown, same));
  char full[32];
  // Fills all 32 bytes, A to Z and then A to F, leaving no room for a zero.
  for (int i = 0; i < 32; ++i) full[i] = static_cast<char>('A' + i % 26);
  EXPECT_TRUE(Vc1TakeCiA301Text(shown, full));
  EXPECT_EQ(CiA301Text(reinterpret_cast<const uint8_t*>(shown)).size(), 32u);
  // The second call finds the text already taken, so a full-length text does not count as changed
  // every time it is read.
  EXPECT_FALSE(Vc1TakeCiA301Text(shown, full));
}

}  // namespace

// The CiA 301 pages (identity, communication data, emergency store, PDO
// maps): their texts and grid cells, the lists each polls and when, the
// store command and the clearing of the error history.
#include <algorithm>

#include "PageFixture.h"
#include "tests/support_pages/StoreRecordPacing.h"
#include "core/Brand.h"
#include "core/DictFields.h"
#include "vc2/main/Vc2stbarcmx.h"

using namespace pagetest;

namespace {

// Eight entries of four bytes fill 6476 to 6507. The byte behind them, 6508, is the number of
// errors that the clearing test sets to 3.
constexpr uint32_t kHistory = 6476;  // 1003h.1..8
// The COB-ID lies four bytes before the type: for k = 1 the type is at 6540 and 1401h.1 at 6536,
// the offset the view 1 test fills.
constexpr uint32_t kRpdoType = 6532;  // 1400h.2, RPDO k at + 8k
// The eight 4-byte entries take 32 bytes, so the count byte of the first map follows at 6560 + 32
// = 6592.
constexpr uint32_t kRpdoMap = 6560;   // 1600h.1..8, RPDO k at + 36k
constexpr uint32_t kRpdoCount = 6592;

// Tests start with control source 2, under which the node guarding fields are shown. A test for
// EtherCAT sets source 3 before it creates its page.
class CiA301PagesTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    SetControlSource(2);
  }
  // Unit() hands out the same object on each call, so a page left open would still be there for
  // the next test. Both views are destroyed whichever the test opened, and before the base fixture
  // is taken down.
  void TearDown() override {
    for (PageUnit* u : kUnits) {
      u->PageDestroy(0);
      u->PageDestroy(1);
    }
    PageTest::TearDown();
  }
  // The (key, sub-index) pairs of every list read since the last Clear.
  std::vector<std::pair<uint16_t, uint8_t>> ListKeys() {
    link->Pump();
    std::vector<std::pair<uint16_t, uint8_t>> keys;
    // Pairs are appended in the order of the reads and repeats are kept. The result tells which
    // objects were asked for, not how often.
    for (const FakeRequest& r : link->ReadLists()) keys.insert(keys.end(), r.keys.begin(), r.keys.end());
    return keys;
  }
  // Counts from the last link->Clear(), not from the last call: the save test calls it again after
  // its one write and still finds that one.
  std::vector<FakeRequest> WritesOf(uint16_t key, uint8_t sub) {
    std::vector<FakeRequest> out;
    for (const FakeRequest& w : Writes())
      if (w.key == key && w.sub == sub) out.push_back(w);
    return out;
  }
};

// ---- texts ----------------------------------------------------------------------------

TEST_F(CiA301PagesTest, NmtAndNodeGuardStatesShowTheirNamesAndHyphensOutsideTheirTable) {
  // Besides the three named states the table tries the neighbours of the valid numbers: 128 lies
  // just above 127, and 0 and 1 lie below 4.
  const std::pair<uint8_t, const wchar_t*> nmt[] = {
      {4, L"[4] Stopped"}, {5, L"[5] Operational"}, {127, L"[127] Pre-Operational"},
      {0, L"-----"},       {1, L"-----"},           {128, L"-----"}};
  for (const auto& [state, text] : nmt) EXPECT_EQ(Vc2NmtStateText(state), text) << int(state);
  EXPECT_STREQ(Vc2NodeGuardText(0), L"Node Guard off");
  EXPECT_STREQ(Vc2NodeGuardText(1), L"Node Guard active");
  // The language is looked up at each call, so the same state gives the Italian text at once.
  Settings.UiLanguage = 0;
  EXPECT_STREQ(Vc2NodeGuardText(1), L"Node Guard attivo");
}

TEST_F(CiA301PagesTest, DriveTextsEndAtTheirFirstZeroOrAfter32Characters) {
  // No zero byte anywhere in the array: the length limit alone has to end the text, or the read
  // would run past the 32 bytes.
  uint8_t full[32];
  std::fill(std::begin(full), std::end(full), 'A');
  EXPECT_EQ(Vc2CiA301Text(full), std::wstring(32, L'A'));
  uint8_t shortText[32] = {'V', 'C', '2', 0, 'x', 'y'};
  EXPECT_EQ(Vc2CiA301Text(shortText), L"VC2");
  // Bytes behind the zero are no part of the text.
  uint8_t other[32] = {'V', 'C', '2', 0, 'z'};
  EXPECT_FALSE(Vc2CiA301TextDiffers(shortText, other));
  // Index 1 lies before the zero at index 3, so unlike the bytes behind the zero this one counts
  // as a difference.
  other[1] = 'X';
  EXPECT_TRUE(Vc2CiA301TextDiffers(shortText, other));
}

// ---- emergency store ------------------------------------------------------------------------

TEST_F(CiA301PagesTest, EmergencyEntriesReadFromTheDriveShowTheirAlarmNames) {
  // One entry for each way a row can look: two known codes, an empty entry, a known code with a
  // filled upper half, and a code without an alarm. Entry i appears in row i + 1, because row 0 is
  // not a data row.
  const uint32_t entries[] = {0x00008130u, 0x00002340u, 0, 0x00018130u, 0x1234u};
  for (uint32_t i = 0; i < 5; ++i) link->SetDriveU32(kHistory + 4 * i, entries[i]);
  auto& unit = Vc2frm_CanDS301_Emerg_Store::Unit();
  auto* page = CreatePage(unit, &VC2Frame_CanDS301_Emerg_Store);
  ASSERT_NE(page, nullptr);
  Run(unit, 200);
  struct Row {
    int row;
    const wchar_t* code;
    std::wstring alarm;
    TColor colour;
  } rows[] = {{1, L"00008130h", DriveAlarmName(19), clRed},
              {2, L"00002340h", DriveAlarmName(2), clRed},
              {3, L"0h", L"-----", clBlack},
              // Additional information in the upper half names no alarm.
              {4, L"00018130h", L"-----", clBlack},
              {5, L"00001234h", L"-----", clBlack}};
  // The rows above take their expected names from DriveAlarmName itself. Fixed texts here keep the
  // comparison from passing when that function returns something wrong on both sides.
  EXPECT_EQ(DriveAlarmName(19), L"Node Guard");
  EXPECT_EQ(DriveAlarmName(2), L"Overcurrent");
  for (const Row& r : rows) {
    EXPECT_EQ(page->Cell(1, r.row).Text, r.code) << r.row;
    EXPECT_EQ(page->Cell(2, r.row).Text, r.alarm) << r.row;
    EXPECT_EQ(page->Cell(2, r.row).Colour, r.colour) << r.row;
  }
  // Without a drive answering only row numbers and hyphens, in grey.
  link->SetLinkUp(false);
  // No Run stands between the link going down and these checks, so Cell has to consider the link
  // state on each call instead of keeping what the last refresh drew.
  EXPECT_EQ(page->Cell(1, 1).Text, L"-----");
  EXPECT_EQ(page->Cell(1, 1).Colour, clGray);
  EXPECT_EQ(page->Cell(0, 1).Text, L"1");
}

TEST_F(CiA301PagesTest, ClearingTheHistoryWritesZeroToTheNumberOfErrorsAndTheListEmptiesOnReadBack) {
  link->SetDriveU32(kHistory, 0x8130);
  uint8_t three = 3;
  link->SetDrive(6508, &three, 1);
  auto& unit = Vc2frm_CanDS301_Emerg_Store::Unit();
  auto* page = CreatePage(unit, &VC2Frame_CanDS301_Emerg_Store);
  Run(unit, 200);
  ASSERT_EQ(page->Cell(1, 1).Text, L"00008130h");
  EXPECT_EQ(page->Panel_can_number_errors_dat->Caption(), L"3");
  // Drops the requests made while the page was polling, so that what is counted next stems from
  // the click.
  link->Clear();
  UiTest::Click(page->BitBtn_canc_mem_alarm);
  // Sub-index 0 of 1003h holds the number of errors. In CiA 301 writing zero there clears the
  // whole history, so one write is enough for the eight entries.
  const auto writes = WritesOf(0x1003, 0);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].value, 0u);
  // The drive empties its history.
  link->SetDriveU32(kHistory, 0);
  Run(unit, 300);
  EXPECT_EQ(page->Cell(1, 1).Text, L"0h");
  EXPECT_EQ(page->Panel_can_number_errors_dat->Caption(), L"0");
}

// ---- PDO maps ---------------------------------------------------------------------------------

TEST_F(CiA301PagesTest, MapEntriesShowTheirDigitsAndDictionaryNamesGreyBeyondTheCount) {
  // A map entry holds the index in its upper 16 bits, then the sub-index and the length in bits:
  // 0x60400010 is 6040h, sub-index 0, 16 bits. The five entries not listed are zero.
  const uint32_t map[8] = {0x60400010u, 0x7FFE0010u, 0x60410010u};
  std::memcpy(_VC2.DriveImage[0] + kRpdoMap, map, sizeof map);
  _VC2.DriveImage[0][kRpdoCount] = 2;
  // The simulated drive gets the same bytes as image 0, so a read while the page is open brings
  // back the map set up above and not other values.
  link->LoadDriveFromImage0();
  auto& unit = Vc2frm_CanDS301_RPDO_Map::Unit();
  auto* page = CreatePage(unit, &VC2Frame_CanDS301_RPDO_Map);
  ASSERT_NE(page, nullptr);
  const std::wstring controlWord = Tx(DictNames(Vc2Fields::kControlWord_Live1028));
  EXPECT_EQ(controlWord, L"Control word");
  // The arguments are the PDO, the column and the row. Column 1 holds the digits, column 2 the
  // name, and rows count from 1 like the sub-indices of the map.
  EXPECT_EQ(page->Cell(0, 1, 1).Text, L"60400010h");
  EXPECT_EQ(page->Cell(0, 2, 1).Text, controlWord);
  EXPECT_EQ(page->Cell(0, 2, 1).Colour, clBlack);
  // An object the dictionary lacks.
  EXPECT_EQ(page->Cell(0, 2, 2).Text, L"-----");
  // The third entry lies beyond the count of 2.
  EXPECT_EQ(page->Cell(0, 1, 3).Text, L"60410010h");
  // An entry beyond the count is still shown with its digits and only changes colour. Row 3 is the
  // first one affected with a count of 2.
  EXPECT_EQ(page->Cell(0, 1, 3).Colour, clGray);
  EXPECT_EQ(page->Cell(0, 2, 3).Colour, clGray);
  // An empty entry: "0h" and no name.
  EXPECT_EQ(page->Cell(0, 1, 4).Text, L"0h");
  EXPECT_EQ(page->Cell(0, 2, 4).Text, L"");
  EXPECT_EQ(page->Panel_number_dat[0]->Caption(), L"2");
}

TEST_F(CiA301PagesTest, TransmissionTypesShowTheNumberAndTheirText) {
  // The four PDOs get one type of each sort. 245 belongs to none of the named ones, so its number
  // stands in front of plain hyphens.
  _VC2.DriveImage[0][kRpdoType] = 245;
  _VC2.DriveImage[0][kRpdoType + 8] = 1;
  _VC2.DriveImage[0][kRpdoType + 16] = 0;
  _VC2.DriveImage[0][kRpdoType + 24] = 255;
  link->LoadDriveFromImage0();
  // The page is created without a Run, so the captions checked next come from loading image 0 and
  // not from a poll.
  Vc2frm_CanDS301_RPDO_Map::Unit().PageCreate(0, host);
  auto* page = VC2Frame_CanDS301_RPDO_Map(0);
  EXPECT_EQ(page->Panel_transmission_type_dat[0]->Caption(), L"245 - ---");
  EXPECT_EQ(page->Panel_transmission_type_dat[1]->Caption(), L"1 - (Cyclic-Sync)");
  EXPECT_EQ(page->Panel_transmission_type_dat[2]->Caption(), L"0 - (Acyclic-Sync)");
  EXPECT_EQ(page->Panel_transmission_type_dat[3]->Caption(), L"255 - (Async-Device)");
  // A new type from the drive is shown on the next refresh.
  link->Clear();
  uint8_t cyclic = 10;
  // The byte belongs to the PDO whose tab is shown. The list of a hidden tab is not read, so a
  // change there would not reach its panel.
  link->SetDrive(kRpdoType, &cyclic, 1);
  Run(Vc2frm_CanDS301_RPDO_Map::Unit(), 200);
  EXPECT_EQ(page->Panel_transmission_type_dat[0]->Caption(), L"10 - (Cyclic-Sync)");
}

TEST_F(CiA301PagesTest, OnlyTheListOfTheShownPdoIsReadAndATabChangeTakesEffectAtTheNextRead) {
  auto& unit = Vc2frm_CanDS301_RPDO_Map::Unit();
  auto* page = CreatePage(unit, &VC2Frame_CanDS301_RPDO_Map);
  UiTest::SelectTab(page->PageControl_pdo_map, 2);
  // Clearing after the tab was chosen removes lists asked for under the former tab, which would
  // otherwise fail the check of the keys.
  link->Clear();
  Run(unit, 300);
  auto keys = ListKeys();
  ASSERT_FALSE(keys.empty());
  for (const auto& [key, sub] : keys) EXPECT_TRUE(key == 0x1402 || key == 0x1602) << std::hex << key;
  // The loop above would also accept a list with 1402h alone. Finding 1602h.8 proves that the map
  // is read down to its last entry.
  EXPECT_NE(std::find(keys.begin(), keys.end(), std::make_pair<uint16_t, uint8_t>(0x1602, 8)), keys.end());
  UiTest::SelectTab(page->PageControl_pdo_map, 0);
  link->Clear();
  Run(unit, 300);
  keys = ListKeys();
  ASSERT_FALSE(keys.empty());
  for (const auto& [key, sub] : keys) EXPECT_TRUE(key == 0x1400 || key == 0x1600) << std::hex << key;
}

TEST_F(CiA301PagesTest, TheTransmitPageEditsInhibitTimeAndEventTimerAndReadsThem) {
  auto& unit = Vc2frm_CanDS301_TPDO_Map::Unit();
  auto* page = CreatePage(unit, &VC2Frame_CanDS301_TPDO_Map);
  // Two editable values, the inhibit time and the event timer, for each of four PDOs make eight
  // editors.
  ASSERT_EQ(page->Editors().size(), 8u);
  link->Clear();
  Run(unit, 200);
  auto keys = ListKeys();
  // TPDO1: COB-ID, type, inhibit time, event timer, count and the map.
  for (uint8_t sub : {1, 2, 3, 5})
    EXPECT_NE(std::find(keys.begin(), keys.end(), std::make_pair<uint16_t, uint8_t>(0x1800, uint8_t(sub))), keys.end())
        << int(sub);
  ASSERT_FALSE(link->ReadLists().empty());
  // Four communication values, the count and eight map entries: 4 + 1 + 8 = 13, all in a single
  // list.
  EXPECT_EQ(link->ReadLists().front().keys.size(), 13u);
}

// ---- communication data -------------------------------------------------------------------

TEST_F(CiA301PagesTest, SaveWritesTheSignatureOnceAfterItsPauseWhateverThePresses) {
  auto& unit = Vc2frm_CanDS301_Dat_Com::Unit();
  auto* page = CreatePage(unit, &VC2Frame_CanDS301_Dat_Com);
  ASSERT_NE(page, nullptr);
  Run(unit, 50);
  ASSERT_TRUE(page->BitBtn_save0->GetEnabled());
  link->Clear();
  UiTest::Click(page->BitBtn_save0);
  UiTest::Click(page->BitBtn_save0);
  // Two presses leave one store pending. The write has to come more than 300 and at most 700 after
  // them, whatever the third press in between does.
  EXPECT_TRUE(page->StorePending());
  // The pause runs on the timer: nothing yet, and the page keeps ticking.
  Run(unit, 300);
  UiTest::Click(page->BitBtn_save0);
  EXPECT_TRUE(WritesOf(0x1010, 1).empty());
  Run(unit, 400);
  auto writes = WritesOf(0x1010, 1);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].value, kCiA301SaveSignature);
  EXPECT_EQ(writes[0].kind, 2);
  // Pressed again while the store runs: nothing more.
  UiTest::Click(page->BitBtn_save0);
  Run(unit, 800);
  EXPECT_EQ(WritesOf(0x1010, 1).size(), 1u);
  // This drive never raises its flag: the store ends with a message.
  Run(unit, 3000);
  EXPECT_FALSE(page->StoreRunning());
  EXPECT_EQ(page->Panel_save_msg->Caption(), L"The drive did not start storing");
}

TEST_F(CiA301PagesTest, StoreProgressFillsItsShareOfTheBarAndAFullBarAboveTheMaximum) {
  struct Case {
    uint16_t progress, maximum;
    int bar;  // right edge of the bar in a cell 102 pixels wide (100 inside)
  } cases[] = {{30, 60, 51}, {60, 60, 101}, {90, 60, 101}, {0, 0, 0}, {5, 0, 101}};
  // The frame takes one pixel on each side, leaving 100 for the bar. 30/60 fills 50 of them, so
  // the right edge is 1 + 50 = 51, and a full bar ends at 101. A maximum of zero must not be
  // divided by: 0/0 draws no bar and 5/0 a full one.
  for (const Case& c : cases) {
    Vc2StoreRecord r;
    r.Progress = c.progress;
    r.Maximum = c.maximum;
    const Vc2CiA301Cell cell = Vc2StoreCell(3, 1, r, true, true);
    ASSERT_TRUE(cell.Bar);
    TRecordingCanvas canvas;
    Vc2DrawCiA301Cell(&canvas, TRect(0, 0, 102, 20), cell);
    const auto rects = canvas.OfKind(CanvasOp::Rectangle);
    // Stays 0 when no black rectangle is drawn, which is what the 0/0 case expects.
    int right = 0;
    for (const auto& op : rects)
      if (op.brushColor == clBlack) right = op.args[2];
    EXPECT_EQ(right, c.bar) << c.progress << "/" << c.maximum;
  }
  // Link not running: the text instead of the bar; no drive: hyphens.
  EXPECT_EQ(Vc2StoreCell(3, 1, Vc2StoreRecord{}, true, false).Text, L"- - - - - - -");
  // Column 1 shows the signature, 2 the name and 3 the progress. The last two arguments say
  // whether a drive is there and whether the link runs.
  EXPECT_EQ(Vc2StoreCell(1, 1, Vc2StoreRecord{0x65766173u, 0, 0}, true, true).Text, L"65766173h");
  EXPECT_EQ(Vc2StoreCell(2, 1, Vc2StoreRecord{}, true, true).Text, L"Save all");
  EXPECT_EQ(Vc2StoreCell(3, 1, Vc2StoreRecord{}, false, true).Text, L"-----");
}

TEST_F(CiA301PagesTest, UnderEtherCatNodeGuardingAndTheStatesAreHiddenAndTheirListIsNotRead) {
  SetControlSource(3);
  auto& unit = Vc2frm_CanDS301_Dat_Com::Unit();
  auto* page = CreatePage(unit, &VC2Frame_CanDS301_Dat_Com);
  EXPECT_FALSE(page->FlowPanel_com_guard_time->Visible());
  EXPECT_FALSE(page->FlowPanel_com_life_time_factor->Visible());
  EXPECT_FALSE(page->Panel_NMT_state_srt->Visible());
  EXPECT_FALSE(page->Panel_AlStatus_srt->Visible());
  // The emergency COB-ID lies in a list that stays active under EtherCAT, so its caption shows
  // that leaving out the states' list did not stop the other polling.
  link->SetDriveU32(6516, 0x85);
  link->Clear();
  Run(unit, 300);
  EXPECT_EQ(page->Panel_can_COB_ID_emergency_dat->Caption(), L"00000085h");
  std::size_t blocks = 0;
  // Code 6 is the block whose pace the store record test measures. It still has to be asked for
  // under this source.
  for (const FakeRequest& r : link->Of(CMD_REQ_BLOCK)) blocks += r.code == 6;
  EXPECT_GT(blocks, 0u);
  SetControlSource(2);
  // The fields are checked again only after the page has been loaded once more under the new
  // source.
  unit.PageLoad(0);
  EXPECT_TRUE(page->FlowPanel_com_guard_time->Visible());
  // The drive has no key of its own for the states: never read, "-----"
  // with the hint that says why.
  EXPECT_EQ(page->Panel_NMT_state_dat->Caption(), L"-----");
  EXPECT_TRUE(PageShowsNoKey(page->Panel_NMT_state_dat));
  EXPECT_EQ(page->Panel_AlStatus_dat->Caption(), L"-----");
  EXPECT_TRUE(PageShowsNoKey(page->Panel_AlStatus_dat));
}

// The store record is asked for at the store step's pace, more than 20 ms
// apart (every third 10 ms tick), while the lists keep theirs (more than
// 50 ms apart); with two messages waiting it is not asked for.
TEST_F(CiA301PagesTest, TheStoreRecordIsAskedForEveryStoreStepWhileTheQueueIsShort) {
  auto& unit = Vc2frm_CanDS301_Dat_Com::Unit();
  unit.PageCreate(0, host);
  ASSERT_NE(VC2Frame_CanDS301_Dat_Com(0), nullptr);
  // Takes the requests made by creating the page out of the queue, since waiting messages hold
  // back the store record and would distort the pace.
  link->Pump();
  ExpectStoreRecordPacing(
      6, [&] { Tick(unit); }, [&] { return link->Pump(); }, [&] { return clock->Now(); }, [&] { link->Clear(); },
      [] {
        // Two requests bring the queue to the length at which the record is held back. Their code
        // differs from 6, so they are not mistaken for the record itself.
        DrvRequestBlock(9);
        DrvRequestBlock(9);
      });
}

// ---- identity and view 1 --------------------------------------------------------------------

TEST_F(CiA301PagesTest, IdentityOfAnEtherCatFileShowsTheVendorIdAndHyphens) {
  SetControlSource(3);
  auto& unit = Vc2frm_CanDS301::Unit();
  auto* page = CreatePage(unit, &VC2Frame_CanDS301, 1);
  ASSERT_NE(page, nullptr);
  // The expected text is formatted from the brand constant, so the test holds for a brand with
  // another vendor id.
  EXPECT_EQ(page->Panel_can_vendor_ID_dat->Caption(), PageHexDword(kBrandEtherCatVendorId));
  for (TPanel* p : {page->Panel_can_product_code_dat, page->Panel_can_revision_number_dat,
                    page->Panel_can_device_name_dat, page->Panel_can_software_version_dat})
    EXPECT_EQ(p->Caption(), L"-----");
}

TEST_F(CiA301PagesTest, InView1NothingIsPolledAndNothingWritten) {
  // Only image 1 receives this value, so the caption 00000305h checked below cannot come from the
  // drive's image.
  SetImg32(1, 6536, 0x305);  // 1401h.1 of the file
  for (uint16_t cs : {2, 3}) {
    SetControlSource(cs);
    link->Clear();
    for (PageUnit* u :
         {&Vc2frm_CanDS301::Unit(), &Vc2frm_CanDS301_Dat_Com::Unit(), &Vc2frm_CanDS301_Emerg_Store::Unit(),
          &Vc2frm_CanDS301_RPDO_Map::Unit(), &Vc2frm_CanDS301_TPDO_Map::Unit()}) {
      u->PageCreate(1, host);
      EXPECT_FALSE(u->Instance(1)->Timer_com->Enabled()) << u->Name;
      Run(*u, 300);
    }
    // The handler is called directly, not through a click, so it has to refuse view 1 by itself
    // whatever the state of the button.
    VC2Frame_CanDS301_Emerg_Store(1)->BitBtn_canc_mem_alarmClick(nullptr);
    // The offline maps are image 1's.
    EXPECT_EQ(VC2Frame_CanDS301_RPDO_Map(1)->Panel_cob_id_dat[1]->Caption(), L"00000305h");
    VC2Frame_CanDS301_Dat_Com(1)->BitBtn_save0Click(nullptr);
    // A save in view 0 is written within 700 of the press, so a run of 800 would bring a wrongly
    // pending one to light.
    Run(Vc2frm_CanDS301_Dat_Com::Unit(), 800);
    link->Pump();
    EXPECT_TRUE(link->Requests().empty()) << cs;
    // The second round has to create its pages anew under source 3 instead of finding those of
    // source 2.
    for (PageUnit* u : kUnits) u->PageDestroy(1);
  }
}

TEST_F(CiA301PagesTest, IdentityShowsTheDrivesObjectsAndKeepsThemWhenTheLinkDrops) {
  const uint32_t product = 0x00C0FFEEu;
  link->SetDrive(kPlaceLive + 1000, &product, 4);  // 1018h.2
  auto& unit = Vc2frm_CanDS301::Unit();
  auto* page = CreatePage(unit, &VC2Frame_CanDS301);
  Run(unit, 300);
  EXPECT_EQ(page->Panel_can_product_code_dat->Caption(), L"00C0FFEEh");
  // The emergency grid turns to hyphens when its link goes down. The identity is expected to keep
  // the last value read, even after further ticks.
  link->SetNormalCom(false);
  Run(unit, 300);
  EXPECT_EQ(page->Panel_can_product_code_dat->Caption(), L"00C0FFEEh");
}

TEST_F(CiA301PagesTest, IdentityAsksForTheFourObjectsAndBothTexts) {
  auto& unit = Vc2frm_CanDS301::Unit();
  unit.PageCreate(0, host);
  link->Clear();
  Run(unit, 400);
  auto keys = ListKeys();
  for (auto k : {std::make_pair<uint16_t, uint8_t>(0x1000, 0), std::make_pair<uint16_t, uint8_t>(0x1018, 1),
                 std::make_pair<uint16_t, uint8_t>(0x1018, 2), std::make_pair<uint16_t, uint8_t>(0x1018, 3)})
    EXPECT_NE(std::find(keys.begin(), keys.end(), k), keys.end()) << std::hex << k.first;
  // The two texts do not come with the lists but as block requests of their own, codes 4 and 5.
  // Each flag keeps its value through the loop because one request carries only one code.
  bool text1 = false, text2 = false;
  for (const FakeRequest& r : link->Of(CMD_REQ_BLOCK)) {
    text1 = text1 || r.code == 4;
    text2 = text2 || r.code == 5;
  }
  EXPECT_TRUE(text1 && text2);
}

}  // namespace

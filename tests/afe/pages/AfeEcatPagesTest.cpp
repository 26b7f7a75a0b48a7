// The AFE's EtherCAT pages, each opened from its node in the EtherCAT list
// of the AFE frame's tree (ControlSource 3), against the recording fake and
// the hand clock: the bus state page (AL state by name and on the diagram,
// status code texts, its read list on the wire), the distributed clocks and
// watchdog pages (decoded registers, two lists in turn), the sync manager
// register page (decoded control bits, only the shown tab read), the
// sync-manager synchronisation and PDO assignment pages (image fields of
// 1C32h/1C33h and 1C12h/1C13h).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "afe/fieldbus/canopen/Afefrm_CanDS301_ECat_SMSyncro.h"
#include "afe/fieldbus/canopen/Afefrm_CanDS301_ECat_SyncMan_PDO.h"
#include "afe/fieldbus/canopen/Afefrm_Ecat_DC_Sync.h"
#include "afe/fieldbus/canopen/Afefrm_Ecat_SyncManager.h"
#include "afe/fieldbus/canopen/Afefrm_Ecat_WatchDog.h"
#include "afe/fieldbus/canopen/Afefrm_Ecat_bus.h"
#include "afe/tree/AfePageTree.h"
#include "core/DictFields.h"
#include "core/Settings.h"
#include "tests/afe/pages/AfePageFixture.h"
#include "core/forms/StateDiagramDrawing.h"

namespace {

// Checks page captions against register values placed in a fake drive. SetRegister or SetImg puts
// a value in place, OpenPage creates the page as instance 0, and Run alternates page ticks with
// answered requests until the captions have caught up. Requests recorded by the link are read back
// with ListKeys to check what was asked for and how often. Offline views are created by hand as
// instance 1, beside or without an online page, and destroyed by the test that made them. A page
// pointer is fetched after the page has been opened, since the accessor returns the instance that
// then exists.
class AfeEcatPagesTest : public AfePageTest {
 protected:
  // The base SetUp comes first because the link and the images used below belong to it. The
  // ControlSource must be in place before the subtree is rebuilt, or the EtherCAT nodes the tests
  // open would not be the ones listed.
  void SetUp() override {
    AfePageTest::SetUp();
    // The expected captions in this file are the English ones, and language 1 selects them; the
    // test on synchronisation types changes this setting itself.
    Settings.UiLanguage = 1;
    SetSource(3);
    // The frame shows the EtherCAT list for the ControlSource of image 0.
    AfeRebuildControlSubtree(0);
  }
  // Copies the first f.size bytes of a 32-bit value, so on a little-endian host a one-byte or
  // two-byte field gets the low part. Fields wider than four bytes must not be passed, as the copy
  // would run past the parameter.
  void SetRegister(const DictLiveField& f, uint32_t value) { link->SetDrive(DictPlace(f), &value, f.size); }
  // Ticks of 10 ms for `ms`, each read answered as the link thread would.
  void Run(PageUnit& unit, uint32_t ms) {
    // The tick precedes the pump, so a list queued in one tick is answered before the next, and
    // its values can be shown 10 ms later at the earliest. A time that is not a multiple of 10 is
    // rounded up: 25 would give three ticks.
    for (uint32_t t = 0; t < ms; t += 10) {
      Tick(unit, 10);
      link->Pump();
    }
  }
  // The read lists queued since the last Clear, by their keys.
  std::vector<std::vector<uint16_t>> ListKeys() const {
    // Keeps the order of the requests and of the items within each. The second half of a key is
    // dropped, so items that differ in that half alone look equal here.
    std::vector<std::vector<uint16_t>> out;
    for (const FakeRequest& r : link->ReadLists()) {
      std::vector<uint16_t> keys;
      for (const auto& k : r.keys) keys.push_back(k.first);
      out.push_back(keys);
    }
    return out;
  }
  static std::wstring Cap(TPanel* p) { return p->Caption(); }

  // The two lists of a page in turn, one every more than 25 ms: the
  // synchronisation type (one item, 2057h) and the registers.
  void ExpectAlternatingLists(PageUnit& unit, const PageNode& node, const std::vector<uint16_t>& registers) {
    const std::vector<uint16_t> syncType{0x2057};
    OpenPage(node, unit);
    Run(unit, 10);
    auto sent = ListKeys();
    ASSERT_EQ(sent.size(), 1u) << unit.Name;
    // Which list goes first is taken from the page rather than prescribed; the first one must
    // still be one of the two, and it fixes the order expected from then on.
    const bool syncFirst = sent[0] == syncType;
    EXPECT_EQ(sent[0], syncFirst ? syncType : registers);
    for (int i = 1; i <= 4; ++i) {
      link->Clear();
      // With 10 ms ticks the last read is 20 ms old at the end of this run, so nothing may be
      // sent. The following tick makes it 30 ms, the first multiple of 10 above 25, and exactly
      // one list is due.
      Run(unit, 20);  // not more than 25 ms since the last read: nothing
      EXPECT_TRUE(ListKeys().empty()) << unit.Name;
      Run(unit, 10);
      sent = ListKeys();
      ASSERT_EQ(sent.size(), 1u) << unit.Name;
      // Odd reads bring the list that did not go first, even reads the one that did. If the
      // synchronisation type went first, i = 1 gives true == true and expects the registers; if
      // the registers went first, i = 1 gives true == false and expects the type.
      EXPECT_EQ(sent[0], (i % 2 == 1) == syncFirst ? registers : syncType) << unit.Name << " read " << i;
    }
  }
};

// ---- bus state page -------------------------------------------------------------------

// The caption the AFE diagram highlights (blue) when drawn in `state`.
std::wstring HighlightedBox(uint16_t state, bool enabled) {
  // Draws on a canvas of its own that records the operations, so the page and its draw counter are
  // left untouched.
  TRecordingCanvas c(360, 280);
  DrawStateDiagram(&c, 360, 280, StateDiagram::EcatSecond, state, 0, enabled);
  std::wstring found;
  // The blue texts are joined, not just the first one taken: two highlighted boxes would give a
  // run-together name that matches no expected caption, and no highlight gives an empty string.
  for (const CanvasOp& op : c.Ops)
    if ((op.kind == CanvasOp::TextRect || op.kind == CanvasOp::TextOut) && op.fontColor == clBlue) found += op.text;
  return found;
}

TEST_F(AfeEcatPagesTest, BusPageShowsTheAlStateByNameOnTheDiagramAndTheCodeByText) {
  // The hexadecimal caption keeps the whole byte while the name comes from the state part: 14h is
  // state 4 with bit 4 set and still reads Safe-Operational. The rows with 03h and 00h pin the
  // names shown for values that are not one of the four plain state codes. Status codes 0061h and
  // 8000h pin the hyphens shown where there is no text.
  struct Case {
    uint8_t status;
    uint16_t code;
    const wchar_t* statusHex;
    const wchar_t* name;
    const wchar_t* codeHex;
    const wchar_t* codeText;
  } cases[] = {{0x08, 0x001B, L"08h", L"Operational", L"001Bh", L"Sync manager watchdog"},
               {0x03, 0x0060, L"03h", L"Init", L"0060h", L"Slave restarted locally"},
               {0x00, 0x0061, L"00h", L"Pre-Operational", L"0061h", L"-----"},
               {0x14, 0x8000, L"14h", L"Safe-Operational", L"8000h", L"-----"},
               {0x02, 0x0000, L"02h", L"Pre-Operational", L"0000h", L"No error Any Current state"}};
  // Set once before the loop, so 04h is expected in every case: refreshing the status must leave
  // the control value as it was.
  SetRegister(AfeFields::kALControl, 0x04);
  OpenPage(AfeEcatBusNode(), Afefrm_Ecat_bus::Unit());
  TAfeFrame_Ecat_bus* page = AfeFrame_Ecat_bus(0);
  ASSERT_NE(page, nullptr);
  // The register rows stand below the diagram, in no group box of their own.
  EXPECT_EQ(page->GroupBox_registers, nullptr);
  EXPECT_EQ(page->Panel_AlStatus_str->Parent, page->Panel_frm);
  EXPECT_EQ(Cap(page->Panel_AlStatusCode1_str), L"[0134h] AL Status Code");
  for (const Case& c : cases) {
    SetRegister(AfeFields::kALStatus, c.status);
    SetRegister(AfeFields::kALStatusCode, c.code);
    // Reads are more than 50 ms apart, hence 60 ms on 10 ms ticks. A run of 120 ms therefore
    // covers a fresh read and leaves ticks after it to show the answer.
    Run(Afefrm_Ecat_bus::Unit(), 120);
    EXPECT_EQ(Cap(page->Panel_AlStatus_dat), c.statusHex);
    EXPECT_EQ(Cap(page->Panel_state_machine_dat), c.name) << int(c.status);
    EXPECT_TRUE(page->DiagramActive);
    // DiagramState is the diagram's own numbering, not the AL code: code 4 must highlight a box
    // through the page, while a direct draw with 4 below must highlight none. Drawing from the
    // page's fields checks that translation too.
    EXPECT_EQ(HighlightedBox(page->DiagramState, page->DiagramActive), c.name) << int(c.status);
    EXPECT_EQ(Cap(page->Panel_AlStatusCode1_dat), c.codeHex);
    EXPECT_EQ(Cap(page->Panel_AlStatusCode2_dat), c.codeText) << c.code;
    EXPECT_EQ(Cap(page->Panel_AlControl_dat), L"04h");
  }
  // A state outside the four boxes highlights none.
  for (uint16_t state : {4, 7, 0xFF}) EXPECT_EQ(HighlightedBox(state, true), L"") << state;
  // Nothing changed: no redraw.
  const uint32_t draws = page->DiagramDraws;
  // The registers are unchanged from the last case, yet the page goes on reading them. The draw
  // counter staying put shows that redraws follow a change of value and not the arrival of a
  // reply.
  Run(Afefrm_Ecat_bus::Unit(), 120);
  EXPECT_EQ(page->DiagramDraws, draws);
}

TEST_F(AfeEcatPagesTest, BusPageReadListGoesOutAsTheThreeMirroredRegistersOfKind0) {
  OpenPage(AfeEcatBusNode(), Afefrm_Ecat_bus::Unit());
  // One tick of 60 ms instead of Run, because Run pumps the link itself and discards what the pump
  // returns. Here the request has to be still queued so that the next line can capture its bytes.
  Tick(Afefrm_Ecat_bus::Unit(), 60);
  const std::vector<FakeRequest> lists = link->Pump();
  std::vector<uint8_t> sent;
  for (const FakeRequest& r : lists)
    if (r.command == CMD_READ_LIST) sent = r.bytes;
  // The comparison covers the full byte sequence, so a change in the order, number or width of the
  // items fails, even if the page would still show the right values.
  EXPECT_EQ(sent, (std::vector<uint8_t>{0x0D, 0x78, 0x03, 0x00, 0x00, 0x01, 0x00, 0x01, 0x01, 0x00, 0x02, 0x01, 0x00}));
  // At most one list every more than 50 ms.
  link->Clear();
  // The previous list went out at the 60 ms tick. After 50 ms more the gap equals the limit and
  // does not exceed it, so nothing is sent; the next 10 ms make it 60 and release one list.
  Run(Afefrm_Ecat_bus::Unit(), 50);
  EXPECT_EQ(link->ReadLists().size(), 0u);
  Run(Afefrm_Ecat_bus::Unit(), 10);
  EXPECT_EQ(link->ReadLists().size(), 1u);
}

TEST_F(AfeEcatPagesTest, BusPageBlanksWhenTheLinkDropsAndTheOfflineViewNeverPolls) {
  SetRegister(AfeFields::kALStatus, 0x08);
  OpenPage(AfeEcatBusNode(), Afefrm_Ecat_bus::Unit());
  TAfeFrame_Ecat_bus* page = AfeFrame_Ecat_bus(0);
  Run(Afefrm_Ecat_bus::Unit(), 120);
  // An assertion that the page showed a real state first; otherwise the hyphens expected after the
  // drop could be ones that had never been replaced.
  ASSERT_EQ(Cap(page->Panel_state_machine_dat), L"Operational");
  link->SetNormalCom(false);
  // Two ticks are enough, since blanking depends on the link flag and must not wait for the next
  // read to fall due.
  Run(Afefrm_Ecat_bus::Unit(), 20);
  EXPECT_EQ(Cap(page->Panel_state_machine_dat), L"-----");
  EXPECT_EQ(Cap(page->Panel_AlStatus_dat), L"-----");
  EXPECT_FALSE(page->DiagramActive);
  EXPECT_EQ(HighlightedBox(page->DiagramState, page->DiagramActive), L"");

  auto& unit = Afefrm_Ecat_bus::Unit();
  // Instance 1 is the offline view, created while the online page of instance 0 is still open; the
  // two must not share panels or diagram state.
  unit.PageCreate(1, AfeFrameMain->ScrollBox_Menu);
  unit.PageLoad(1);
  TAfeFrame_Ecat_bus* offline = AfeFrame_Ecat_bus(1);
  ASSERT_NE(offline, nullptr);
  EXPECT_FALSE(offline->Timer_com->Enabled());
  for (TPanel* p : {offline->Panel_state_machine_dat, offline->Panel_AlControl_dat, offline->Panel_AlStatus_dat,
                    offline->Panel_AlStatusCode1_dat, offline->Panel_AlStatusCode2_dat})
    EXPECT_EQ(Cap(p), L"-----");
  EXPECT_FALSE(offline->DiagramActive);
  // The frame is gone after this call, so the offline pointer must not be used beyond it.
  unit.PageDestroy(1);
}

// ---- distributed clocks page -------------------------------------------------------------

TEST_F(AfeEcatPagesTest, DcPageDecodesTheActivationBitsAndTheSignedTimeDifference) {
  // Both low bits set give 1 and 1, and the later value 02h clears bit 0 alone, which would expose
  // two captions fed from the same bit.
  SetRegister(AfeFields::kDCActivation, 0x03);
  // The difference is sign and magnitude: bit 31 is the sign and the low 31 bits the amount, so
  // 80000005h is -5. Read as two's complement it would be -2147483643.
  SetRegister(AfeFields::kSystemTimeDifference, 0x80000005u);
  SetRegister(AfeFields::kSYNC0CycleTime, 1000000);
  SetRegister(AfeFields::kSyncTypeDisplay, 2);
  OpenPage(AfeEcatDcSyncNode(), Afefrm_Ecat_DC_Sync::Unit());
  TAfeFrame_Ecat_DC_Sync* page = AfeFrame_Ecat_DC_Sync(0);
  ASSERT_NE(page, nullptr);
  // The values come from two lists that alternate every 30 ms on 10 ms ticks, so the run must be
  // long enough for both: 150 ms has room for five reads, at least two of each list.
  Run(Afefrm_Ecat_DC_Sync::Unit(), 150);
  EXPECT_EQ(Cap(page->Panel_Reg_DC_Activation_dat), L"03h");
  EXPECT_EQ(Cap(page->Panel_Bit0_Sync_Out_Unit_activation_dat), L"1");
  EXPECT_EQ(Cap(page->Panel_Bit1_SYNC0_generation_dat), L"1");
  EXPECT_EQ(Cap(page->Panel_SystemTimeDiff_dat), L"-5");
  EXPECT_EQ(Cap(page->Panel_cycleTimeSync0_dat), L"1000000");
  EXPECT_EQ(Cap(page->Panel_sync_mode_set_dat), L"[2] DC Sync0");

  SetRegister(AfeFields::kDCActivation, 0x02);
  SetRegister(AfeFields::kSystemTimeDifference, 0x0000000Au);
  Run(Afefrm_Ecat_DC_Sync::Unit(), 150);
  EXPECT_EQ(Cap(page->Panel_Bit0_Sync_Out_Unit_activation_dat), L"0");
  EXPECT_EQ(Cap(page->Panel_Bit1_SYNC0_generation_dat), L"1");
  EXPECT_EQ(Cap(page->Panel_SystemTimeDiff_dat), L"10");
}

TEST_F(AfeEcatPagesTest, DcAndWatchdogPagesReadTheirTwoListsInTurnEveryMoreThan25Ms) {
  // Keys are compared in sending order, not as a set, so the place of 11Fh after 121h in the
  // watchdog list is part of what is checked.
  ExpectAlternatingLists(Afefrm_Ecat_DC_Sync::Unit(), AfeEcatDcSyncNode(), {0x105, 0x106, 0x124, 0x125, 0x126, 0x127});
  ExpectAlternatingLists(Afefrm_Ecat_WatchDog::Unit(), AfeEcatWatchdogNode(),
                         {0x103, 0x104, 0x120, 0x121, 0x11F, 0x122, 0x123});
}

// ---- watchdog page ----------------------------------------------------------------------

TEST_F(AfeEcatPagesTest, WatchdogPageShowsTimesInMillisecondsAndThePdiStatusBit) {
  // The tick of the watchdog is (divider + 2) times 40 ns, and the time is that tick multiplied by
  // the register. With 2498 it is 2500 * 40 ns = 100 us, so 1000 gives 100 ms and 2000 gives 200
  // ms. With divider 0 the tick is 80 ns and the small times come out as 0 ms. The status caption
  // follows bit 0002h: the value 0001h must show 0.
  struct Case {
    uint16_t divider, timePd, timePdi, dlStatus;
    const wchar_t *msPd, *msPdi, *bit;
  } cases[] = {{2498, 1000, 0, 0x0002, L"100 ms", L"0 ms", L"1"},
               {0, 1, 2, 0x0001, L"0 ms", L"0 ms", L"0"},
               {2498, 500, 2000, 0x0000, L"50 ms", L"200 ms", L"0"}};
  OpenPage(AfeEcatWatchdogNode(), Afefrm_Ecat_WatchDog::Unit());
  TAfeFrame_Ecat_WatchDog* page = AfeFrame_Ecat_WatchDog(0);
  ASSERT_NE(page, nullptr);
  for (const Case& c : cases) {
    SetRegister(AfeFields::kWatchdogDivider, c.divider);
    SetRegister(AfeFields::kWatchdogTimeProcessData, c.timePd);
    SetRegister(AfeFields::kWatchdogTimePDI, c.timePdi);
    SetRegister(AfeFields::kPDIWatchdogStatus, c.dlStatus);
    Run(Afefrm_Ecat_WatchDog::Unit(), 150);
    EXPECT_EQ(Cap(page->Panel_WD_Divider_dat), std::to_wstring(c.divider));
    EXPECT_EQ(Cap(page->Panel_WD_Time_Proc_Data_dat), std::to_wstring(c.timePd));
    EXPECT_EQ(Cap(page->Panel_WD_Time_Proc_Data_dat_ms), c.msPd) << c.divider << " " << c.timePd;
    EXPECT_EQ(Cap(page->Panel_WD_Time_PDI_dat_ms), c.msPdi);
    EXPECT_EQ(Cap(page->Panel_WD_ESC_DL_Status_dat), c.bit);
  }
  // A change of the divider alone updates both millisecond values.
  SetRegister(AfeFields::kWatchdogDivider, 4998);
  Run(Afefrm_Ecat_WatchDog::Unit(), 150);
  EXPECT_EQ(Cap(page->Panel_WD_Time_Proc_Data_dat_ms), L"100 ms");
  EXPECT_EQ(Cap(page->Panel_WD_Time_PDI_dat_ms), L"400 ms");
}

TEST_F(AfeEcatPagesTest, WatchdogAndDcOfflineViewsShowHyphensAndNeverPoll) {
  // Both offline views exist at once as instance 1 of their own units, and both are destroyed at
  // the end of the test.
  for (PageUnit* unit : {&Afefrm_Ecat_WatchDog::Unit(), &Afefrm_Ecat_DC_Sync::Unit()}) {
    unit->PageCreate(1, AfeFrameMain->ScrollBox_Menu);
    unit->PageLoad(1);
    ASSERT_NE(unit->Instance(1), nullptr);
    EXPECT_FALSE(unit->Instance(1)->Timer_com->Enabled()) << unit->Name;
  }
  TAfeFrame_Ecat_WatchDog* wd = AfeFrame_Ecat_WatchDog(1);
  EXPECT_EQ(Cap(wd->Panel_WD_Time_Proc_Data_dat_ms), L"-----");
  // The placeholder differs by field: the counter and single-bit panels take two hyphens, the
  // wider values five.
  EXPECT_EQ(Cap(wd->Panel_WD_Cnt_PDI_dat), L"--");
  EXPECT_EQ(Cap(wd->Panel_WD_ESC_DL_Status_dat), L"--");
  TAfeFrame_Ecat_DC_Sync* dc = AfeFrame_Ecat_DC_Sync(1);
  EXPECT_EQ(Cap(dc->Panel_SystemTimeDiff_dat), L"-----");
  EXPECT_EQ(Cap(dc->Panel_Bit1_SYNC0_generation_dat), L"--");
  // No online page is opened in this test, so a list read recorded here could not be put down to
  // one.
  link->Pump();
  EXPECT_TRUE(link->ReadLists().empty());
  Afefrm_Ecat_WatchDog::Unit().PageDestroy(1);
  Afefrm_Ecat_DC_Sync::Unit().PageDestroy(1);
}

// ---- sync manager register page --------------------------------------------------------------

TEST_F(AfeEcatPagesTest, SyncManagerPageDecodesTheControlRegister) {
  using F = TAfeFrame_Ecat_SyncManager;
  // Bits 1:0 are the mode, bits 3:2 the direction, and bits 4 to 6 are shown singly. 26h is 0010
  // 0110: mode 2, direction 1, then 0, 1, 0. 64h is 0110 0100: mode 0, direction 1, then 0, 1, 1.
  // 03h leaves everything but the mode at zero.
  struct Case {
    uint8_t control;
    const wchar_t *hex, *mode, *direction, *bit4, *bit5, *bit6;
  } cases[] = {{0x26, L"26h", L"[2] Mailbox", L"[1] Write", L"0", L"1", L"0"},
               {0x64, L"64h", L"[0] Buffered", L"[1] Write", L"0", L"1", L"1"},
               {0x03, L"03h", L"[3] Reserved", L"[0] Read", L"0", L"0", L"0"}};
  // Length and address have different formats for the same kind of number: 0080h must appear in
  // decimal as 128, the address in hexadecimal as 1000h.
  SetRegister(AfeFields::kLenght_Live32, 0x0080);
  SetRegister(AfeFields::kAddress_Live28, 0x1000);
  OpenPage(AfeEcatSyncManagerNode(), Afefrm_Ecat_SyncManager::Unit());
  F* page = AfeFrame_Ecat_SyncManager(0);
  ASSERT_NE(page, nullptr);
  for (const Case& c : cases) {
    SetRegister(AfeFields::kControlRegister_Live36, c.control);
    Run(Afefrm_Ecat_SyncManager::Unit(), 120);
    TPanel* const* p = page->Panel_dat[0];
    EXPECT_EQ(Cap(p[F::kControl]), c.hex);
    EXPECT_EQ(Cap(p[F::kOperationMode]), c.mode);
    EXPECT_EQ(Cap(p[F::kDirection]), c.direction);
    EXPECT_EQ(Cap(p[F::kBit4]), c.bit4);
    EXPECT_EQ(Cap(p[F::kBit5]), c.bit5);
    EXPECT_EQ(Cap(p[F::kBit6]), c.bit6) << int(c.control);
  }
  EXPECT_EQ(Cap(page->Panel_dat[0][F::kLength]), L"128");
  EXPECT_EQ(Cap(page->Panel_dat[0][F::kAddress]), L"1000h");
  // Each sync manager takes eight register bytes from 0800h, so the control byte of the second one
  // is 0800h + 8 + 4 = 080Ch, and byte 7 of the first is 0807h. Checking two tabs shows that the
  // address in the caption moves with the tab.
  EXPECT_EQ(Cap(page->Panel_str[1][F::kOperationMode]), L"[080Ch][Bit1:0] Operation mode");
  EXPECT_EQ(Cap(page->Panel_str[0][F::kRepeatAck]), L"[0807h][Bit1] Repeat Ack");
}

TEST_F(AfeEcatPagesTest, SyncManagerPageReadsOnlyTheShownTab) {
  auto& unit = Afefrm_Ecat_SyncManager::Unit();
  OpenPage(AfeEcatSyncManagerNode(), unit);
  TAfeFrame_Ecat_SyncManager* page = AfeFrame_Ecat_SyncManager(0);
  for (int tab = 0; tab < 4; ++tab) {
    // The tab is switched before the recording is cleared, so reads made for the previous tab are
    // not counted against this one.
    page->PageControl_SM->ActivePageIndex = tab;
    link->Clear();
    Run(unit, 180);  // three reads
    const auto sent = ListKeys();
    ASSERT_EQ(sent.size(), 3u) << tab;
    // Six consecutive keys belong to each tab: tab 0 has 107h to 10Ch and tab 3 has 119h to 11Eh.
    // A page that read all tabs, or kept reading the first, would fail on the keys.
    const uint16_t first = static_cast<uint16_t>(0x107 + 6 * tab);
    for (const auto& keys : sent)
      EXPECT_EQ(keys, (std::vector<uint16_t>{first, uint16_t(first + 1), uint16_t(first + 2), uint16_t(first + 3),
                                             uint16_t(first + 4), uint16_t(first + 5)}))
          << tab;
  }
}

// ---- sync-manager synchronisation page ------------------------------------------------------

TEST_F(AfeEcatPagesTest, SyncTypesReadAlikeInItalianEnglishAndFrench) {
  auto& unit = Afefrm_CanDS301_ECat_SMSyncro::Unit();
  using F = TAfeFrame_CanDS301_ECat_SMSyncro;
  const wchar_t* const texts[] = {L"[0] Free Run", L"[1] SM2 event", L"[2] DC Sync0"};
  OpenPage(AfeEcatSmSyncNode(), unit);
  F* page = AfeFrame_CanDS301_ECat_SMSyncro(0);
  ASSERT_NE(page, nullptr);
  for (uint8_t lang : {0, 1, 2})
    for (uint16_t type = 0; type < 3; ++type) {
      // The language must be set before PageLoad and PageTexts, which are called again for each
      // combination. No tick runs in between, so no drive reply can replace the type written into
      // the image.
      Settings.UiLanguage = lang;
      SetImg(0, AfeFields::kSynchronizationType_2664.offset, type);
      unit.PageLoad(0);
      unit.PageTexts(0);
      EXPECT_EQ(Cap(page->Panel_dat[F::kOutput][F::kSyncMode]), texts[type]) << int(lang);
    }
}

TEST_F(AfeEcatPagesTest, SmSyncroTimesAreUnsignedAtLoadAndInTheRefresh) {
  auto& unit = Afefrm_CanDS301_ECat_SMSyncro::Unit();
  using F = TAfeFrame_CanDS301_ECat_SMSyncro;
  // The bytes are low byte first and form 80000000h, the smallest value whose top bit is set:
  // 2147483648 unsigned, but negative if it passed through a signed 32-bit type.
  std::memcpy(_AFE.DriveImage[0] + AfeFields::kCycleTime_2668.offset, "\x00\x00\x00\x80", 4);
  SetImg(0, AfeFields::kSynchTypesSupported_2672.offset, 0x0007);
  // The fake drive and the read-back copy are filled from image 0 after it has been changed, so
  // all three agree when the page opens.
  link->LoadDriveFromImage0();
  link->CopyImage0ToReadBack();
  OpenPage(AfeEcatSmSyncNode(), unit);
  F* page = AfeFrame_CanDS301_ECat_SMSyncro(0);
  ASSERT_NE(page, nullptr);
  // Checked before any tick of this test, so this caption comes from the loading of the image. The
  // refresh is a separate path and is tested below with other values.
  EXPECT_EQ(Cap(page->Panel_dat[F::kOutput][F::kCycleTime]), L"2147483648");
  EXPECT_EQ(Cap(page->Panel_dat[F::kOutput][F::kSyncModeSupported]), L"0007h");
  // Rows 7 and 8: fixed captions, no value the drive reports.
  for (unsigned tab : {F::kOutput, F::kInput}) {
    ASSERT_NE(page->Panel_fixed_str[tab][1], nullptr);
    EXPECT_EQ(Cap(page->Panel_fixed_str[tab][0]), L"Sync0 cycle time");
    EXPECT_EQ(Cap(page->Panel_fixed_str[tab][1]), L"Cycle time small cnt");
    EXPECT_EQ(Cap(page->Panel_fixed_dat[tab][0]), L"");
  }
  // Written to the drive and not to the image, so the new captions can appear only through a read.
  // FFFFFFF0h is 4294967280 unsigned and would be -16 if signed.
  link->SetDriveU32(AfeFields::kCycleTime_2668.offset, 0xFFFFFFF0u);
  link->SetDriveU32(AfeFields::kMinimumCycleTime_2676.offset, 1000000);
  Run(unit, 120);
  EXPECT_EQ(Cap(page->Panel_dat[F::kOutput][F::kCycleTime]), L"4294967280");
  EXPECT_EQ(Cap(page->Panel_dat[F::kOutput][F::kMinCycleTime]), L"1000000");
}

TEST_F(AfeEcatPagesTest, SmSyncroReadsOnlyTheShownTabsObject) {
  auto& unit = Afefrm_CanDS301_ECat_SMSyncro::Unit();
  OpenPage(AfeEcatSmSyncNode(), unit);
  TAfeFrame_CanDS301_ECat_SMSyncro* page = AfeFrame_CanDS301_ECat_SMSyncro(0);
  // Returning to tab 0 at the end shows that the choice follows the current tab in both directions
  // and is not a one-time switch.
  for (int tab : {0, 1, 0}) {
    page->PageControl_smsyncro->ActivePageIndex = tab;
    link->Clear();
    Run(unit, 120);  // two reads
    const auto lists = link->ReadLists();
    ASSERT_EQ(lists.size(), 2u);
    for (const FakeRequest& r : lists) {
      // The six items share the object number and differ in the second half of the key, which is
      // not compared here.
      ASSERT_EQ(r.keys.size(), 6u);
      for (const auto& k : r.keys) EXPECT_EQ(k.first, tab == 0 ? 0x1C32 : 0x1C33) << tab;
    }
  }
}

// ---- sync-manager PDO assignment page ------------------------------------------------------

TEST_F(AfeEcatPagesTest, PdoAssignmentGridsShowTheEntriesAndRepaintOnlyTheChangedGrid) {
  auto& unit = Afefrm_CanDS301_ECat_SyncMan_PDO::Unit();
  SetImg(0, AfeFields::kAssignedRPDO1.offset, 0x1600);
  SetImg(0, AfeFields::kAssignedRPDO2.offset, 0x1601);
  SetImg(0, AfeFields::kAssignedRPDO3.offset, 0);
  SetImg(0, AfeFields::kAssignedRPDO4.offset, 0);
  SetImg(0, AfeFields::kAssignedTPDO1.offset, 0x1A00);
  // The count is a single byte, so it is written directly rather than with the 16-bit SetImg,
  // which would also overwrite the byte after it.
  _AFE.DriveImage[0][AfeFields::kSyncManager2PDOAssignment.offset] = 2;
  link->LoadDriveFromImage0();
  link->CopyImage0ToReadBack();
  OpenPage(AfeEcatSmPdoNode(), unit);
  TAfeFrame_CanDS301_ECat_SyncMan_PDO* page = AfeFrame_CanDS301_ECat_SyncMan_PDO(0);
  ASSERT_NE(page, nullptr);
  const wchar_t* const rpdo[] = {L"1600h", L"1601h", L"0h", L"0h"};
  // Grid rows start at 1 for the first entry. The first argument selects the grid, false for the
  // received PDOs and true for the transmitted ones; an unassigned entry reads 0h and is not left
  // blank.
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(page->AssignCell(false, 1, row).Text, rpdo[row - 1]);
  EXPECT_EQ(page->AssignCell(true, 1, 1).Text, L"1A00h");
  EXPECT_EQ(Cap(page->Panel_rpdo_num_pdo_assign_dat), L"2");
  EXPECT_EQ(Cap(page->Panel_smcomtype_number_dat), L"4");
  EXPECT_EQ(page->CommTypeCell(1, 3).Text, L"3 Process data output (master to slave)");

  // Lets the first refresh settle before the paint counters are taken, so paints from opening the
  // page are not counted as an effect of the change below.
  Run(unit, 120);
  const uint32_t rpdoPaints = page->RpdoPaints, tpdoPaints = page->TpdoPaints;
  link->SetDriveU16(AfeFields::kAssignedTPDO2.offset, 0x1A01);
  Run(unit, 120);
  // One changed entry costs exactly one paint of its own grid, although several reads fit in the
  // run and each returns the entries of both grids.
  EXPECT_EQ(page->TpdoPaints, tpdoPaints + 1);
  EXPECT_EQ(page->RpdoPaints, rpdoPaints);
  EXPECT_EQ(page->AssignCell(true, 1, 2).Text, L"1A01h");
  // One list of ten items: both counts, then the entries.
  const auto lists = link->ReadLists();
  ASSERT_FALSE(lists.empty());
  EXPECT_EQ(lists.back().keys.size(), 10u);
}

}  // namespace

namespace {

// The offline view of the two image pages shows the loaded file's values,
// labelled for that view, and never polls.
TEST_F(AfeEcatPagesTest, ImagePagesOfflineShowTheFilesValuesAndNeverPoll) {
  // Image 1 holds the loaded file and is what instance 1 must show; writing there leaves image 0,
  // used by the online page, alone.
  SetImg(1, AfeFields::kAssignedRPDO1.offset, 0x1603);
  SetImg(1, AfeFields::kSynchronizationType_2664.offset, 1);
  // Low byte first these bytes are 000F4240h, which is 1000000, the delay time expected below.
  std::memcpy(_AFE.DriveImage[1] + AfeFields::kDelayTime_2684.offset, "\x40\x42\x0F\x00", 4);
  auto& pdo = Afefrm_CanDS301_ECat_SyncMan_PDO::Unit();
  auto& sync = Afefrm_CanDS301_ECat_SMSyncro::Unit();
  for (PageUnit* u : {&pdo, &sync}) {
    u->PageCreate(1, AfeFrameMain->ScrollBox_Menu);
    u->PageLoad(1);
    u->PageTexts(1);
    ASSERT_NE(u->Instance(1), nullptr);
    EXPECT_FALSE(u->Instance(1)->Timer_com->Enabled()) << u->Name;
  }
  EXPECT_EQ(AfeFrame_CanDS301_ECat_SyncMan_PDO(1)->AssignCell(false, 1, 1).Text, L"1603h");
  using F = TAfeFrame_CanDS301_ECat_SMSyncro;
  EXPECT_EQ(Cap(AfeFrame_CanDS301_ECat_SMSyncro(1)->Panel_dat[F::kOutput][F::kSyncMode]), L"[1] SM2 event");
  EXPECT_EQ(Cap(AfeFrame_CanDS301_ECat_SMSyncro(1)->Panel_dat[F::kOutput][F::kDelayTime]), L"1000000");
  // Pumped before the check so that a request still waiting in the queue would be recorded as
  // well.
  link->Pump();
  EXPECT_TRUE(link->ReadLists().empty());
  pdo.PageDestroy(1);
  sync.PageDestroy(1);
}

}  // namespace

// The EtherCAT register pages: what each shows of the slave-controller
// registers the drive mirrors, which lists they read and with which kind,
// and what they show without a drive or in the offline view.
#include <algorithm>
#include <tuple>

#include "PageFixture.h"
#include "WriteChecks.h"
#include "core/DictFields.h"
#include "pages/fieldbus/logic/EcatDecode.h"

using namespace pagetest;

namespace {

// Seeds a simulated drive with register values, lets the EtherCAT pages run their cycles and
// compares the captions they end up with. A test normally sets the drive through SetRegister or
// the link, creates a page in view 0, calls Run or Tick so the page requests and redraws, then
// reads the panels. Tests about reading clear the link after creating the page, so the recorded
// lists belong to the cycles that follow. Tests of view 1 clear it before creation and expect no
// request at all. The drive, the link and the settings are shared with the page under test, so the
// order of seeding, creating and clearing decides what a check proves.
class EcatPagesTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    SetControlSource(3);
  }
  // Copies the first f.size bytes of `value`, so on a little-endian host a one-byte register takes
  // the low byte. The field must not be wider than the four bytes of `value`.
  void SetRegister(const DictLiveField& f, uint32_t value) { link->SetDrive(DictPlace(f), &value, f.size); }
  // The offline view of `unit` opened with nothing on the link yet; its frame.
  template <class F>
  F* OpenOffline(PageUnit& unit) {
    // Clearing comes before the creation, so a request made while the page is being built also
    // counts in a later ExpectNoRequests.
    link->Clear();
    unit.PageCreate(1, host);
    return PageInstance<F>(unit, 1);
  }
};

// ---- state page -----------------------------------------------------------------------------

TEST_F(EcatPagesTest, StatePageShowsTheAlStateByNameAndTheStatusCodeByText) {
  // The state name and the diagram follow the low four bits of the status, while the status
  // caption shows the whole byte. For 12h, bit 4 (the error indication) is set and 12h & 0Fh = 2
  // gives Pre-Operational. States 1, 2, 4 and 8 map to diagram positions 0 to 3. Code 0061h stands
  // for a code without a text: its number is still shown, its text becomes hyphens.
  struct Case {
    uint8_t status;
    uint16_t code;
    const wchar_t* statusText;
    const wchar_t* name;
    uint16_t diagram;
    const wchar_t* codeHex;
    const wchar_t* codeText;
  } cases[] = {{0x08, 0x0000, L"08h", L"Operational", 3, L"0000h", L"No error Any Current state"},
               {0x04, 0x001B, L"04h", L"Safe-Operational", 2, L"001Bh", L"Sync manager watchdog"},
               {0x12, 0x0003, L"12h", L"Pre-Operational", 1, L"0003h", L"Null-code Status"},
               {0x01, 0x0061, L"01h", L"Init", 0, L"0061h", L"-----"}};
  auto& unit = Vc2frm_Ecat_bus::Unit();
  // Set once and left alone, so the 08h expected in each case also shows that the control caption
  // does not follow the changing status.
  SetRegister(Vc2Fields::kALControl, 0x08);
  unit.PageCreate(0, host);
  auto* page = VC2Frame_Ecat_bus(0);
  ASSERT_NE(page, nullptr);
  for (const Case& c : cases) {
    SetRegister(Vc2Fields::kALStatus, c.status);
    SetRegister(Vc2Fields::kALStatusCode, c.code);
    Run(unit, 200);
    EXPECT_EQ(page->Panel_AlStatus_dat->Caption(), c.statusText);
    EXPECT_EQ(page->Panel_state_machine_dat->Caption(), c.name) << int(c.status);
    EXPECT_EQ(page->DiagramState, c.diagram) << int(c.status);
    EXPECT_TRUE(page->DiagramActive);
    EXPECT_EQ(page->Panel_AlStatusCode1_dat->Caption(), c.codeHex);
    EXPECT_EQ(page->Panel_AlStatusCode2_dat->Caption(), c.codeText) << c.code;
    EXPECT_EQ(page->Panel_AlControl_dat->Caption(), L"08h");
  }
  // Unchanged registers draw nothing again.
  const uint32_t draws = page->DiagramDraws;
  Run(unit, 200);
  EXPECT_EQ(page->DiagramDraws, draws);
}

TEST_F(EcatPagesTest, StatePageCodeTextsFollowTheLanguage) {
  SetRegister(Vc2Fields::kALStatusCode, 0x1B);
  auto& unit = Vc2frm_Ecat_bus::Unit();
  auto* page = CreatePage(unit, &VC2Frame_Ecat_bus);
  Run(unit, 200);
  // There is no Run between the language change and the check, so PageTexts itself has to redraw
  // the code text from the value already read. Languages 0 and 2 get the English wording.
  for (uint8_t lang : {0, 2}) {
    Settings.UiLanguage = lang;
    unit.PageTexts(0);
    EXPECT_EQ(page->Panel_AlStatusCode2_dat->Caption(), L"Sync manager watchdog") << int(lang);
  }
  Settings.UiLanguage = 3;
  unit.PageTexts(0);
  EXPECT_EQ(page->Panel_AlStatusCode2_dat->Caption(), L"同步管理器看门狗");
  EXPECT_EQ(page->Panel_AlStatusCode1_str->Caption(), L"[0134h] AL 状态码");
}

TEST_F(EcatPagesTest, StatePageFirstReadIsOneKind0ListOfTheThreeRegisters) {
  auto& unit = Vc2frm_Ecat_bus::Unit();
  unit.PageCreate(0, host);
  // Drops whatever the creation requested, so the single list counted below comes from the tick.
  link->Clear();
  Tick(unit, 60);
  link->Pump();
  const auto lists = link->ReadLists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].mode, 0);
  const std::vector<std::pair<uint16_t, uint8_t>> want{{0x100, 0}, {0x101, 0}, {0x102, 0}};
  EXPECT_EQ(lists[0].keys, want);
}

TEST_F(EcatPagesTest, StatePageShowsHyphensWithoutTheLinkAndRedrawsAtTheFirstRefreshOnReturn) {
  SetRegister(Vc2Fields::kALStatus, 0x08);
  SetRegister(Vc2Fields::kALStatusCode, 0x1B);
  SetRegister(Vc2Fields::kALControl, 0x08);
  auto& unit = Vc2frm_Ecat_bus::Unit();
  auto* page = CreatePage(unit, &VC2Frame_Ecat_bus);
  Run(unit, 200);
  // Makes sure real values were on the panels first; otherwise the hyphens below could simply be
  // left over from creation.
  ASSERT_EQ(page->Panel_state_machine_dat->Caption(), L"Operational");
  link->SetNormalCom(false);
  Tick(unit);
  for (TPanel* p : {page->Panel_state_machine_dat, page->Panel_AlControl_dat, page->Panel_AlStatus_dat,
                    page->Panel_AlStatusCode1_dat, page->Panel_AlStatusCode2_dat})
    EXPECT_EQ(p->Caption(), L"-----");
  EXPECT_FALSE(page->DiagramActive);
  // The registers come back unchanged: the first refresh shows them again.
  link->SetNormalCom(true);
  // One tick has to be enough. A page that redraws on changed values must therefore also forget
  // what it last showed when the link goes, or the unchanged registers would leave the hyphens
  // standing.
  Tick(unit);
  EXPECT_EQ(page->Panel_AlStatus_dat->Caption(), L"08h");
  EXPECT_EQ(page->Panel_AlControl_dat->Caption(), L"08h");
  EXPECT_EQ(page->Panel_AlStatusCode1_dat->Caption(), L"001Bh");
  EXPECT_EQ(page->Panel_AlStatusCode2_dat->Caption(), L"Sync manager watchdog");
  EXPECT_EQ(page->Panel_state_machine_dat->Caption(), L"Operational");
  EXPECT_TRUE(page->DiagramActive);
  EXPECT_EQ(page->DiagramState, 3);
}

TEST_F(EcatPagesTest, InView1TheRegisterPagesShowHyphensAndReadNothing) {
  auto& unit = Vc2frm_Ecat_bus::Unit();
  auto* page = OpenOffline<TVC2Frame_Ecat_bus>(unit);
  // The communication timer stays off in view 1. The run that follows still gives a page that
  // polls by some other way the chance to be caught by ExpectNoRequests.
  EXPECT_FALSE(page->Timer_com->Enabled());
  Run(unit, 300);
  for (TPanel* p : {page->Panel_state_machine_dat, page->Panel_AlControl_dat, page->Panel_AlStatus_dat,
                    page->Panel_AlStatusCode1_dat, page->Panel_AlStatusCode2_dat})
    EXPECT_EQ(p->Caption(), L"-----");
  EXPECT_FALSE(page->DiagramActive);
  ExpectNoRequests(*link);
}

}  // namespace

namespace {

// ---- watchdog page --------------------------------------------------------------------------

TEST_F(EcatPagesTest, WatchdogShowsTheTimesInMillisecondsAndFollowsTheDivider) {
  // The divider counts 40 ns ticks less two: (2498 + 2) * 40 ns = 100 us per watchdog unit. A
  // process data time of 1000 units is then 100 ms, and a PDI time of 2000 units is 200 ms.
  SetRegister(Vc2Fields::kWatchdogDivider, 2498);
  SetRegister(Vc2Fields::kWatchdogTimeProcessData, 1000);
  SetRegister(Vc2Fields::kWatchdogTimePDI, 2000);
  SetRegister(Vc2Fields::kPDIWatchdogStatus, 0x0002);
  SetRegister(Vc2Fields::kSyncTypeDisplay, 2);
  auto& unit = Vc2frm_Ecat_WatchDog::Unit();
  auto* page = CreatePage(unit, &VC2Frame_Ecat_WatchDog);
  ASSERT_NE(page, nullptr);
  Run(unit, 300);
  EXPECT_EQ(page->Panel_WD_Divider_dat->Caption(), L"2498");
  EXPECT_EQ(page->Panel_WD_Time_Proc_Data_dat->Caption(), L"1000");
  EXPECT_EQ(page->Panel_WD_Time_Proc_Data_dat_ms->Caption(), L"100 ms");
  EXPECT_EQ(page->Panel_WD_Time_PDI_dat_ms->Caption(), L"200 ms");
  EXPECT_EQ(page->Panel_WD_ESC_DL_Status_dat->Caption(), L"1");
  EXPECT_EQ(page->Panel_sync_mode_set_dat->Caption(), L"[2] DC Sync0");
  // A change of the divider alone redraws both times.
  SetRegister(Vc2Fields::kWatchdogDivider, 0);
  SetRegister(Vc2Fields::kWatchdogTimeProcessData, 1);
  Run(unit, 300);
  EXPECT_EQ(page->Panel_WD_Time_Proc_Data_dat_ms->Caption(), L"0 ms");
  // The PDI time register still holds 2000, so this caption can change only by following the
  // divider: (0 + 2) * 40 ns * 2000 = 160 us, which is less than one millisecond and shows as 0.
  EXPECT_EQ(page->Panel_WD_Time_PDI_dat_ms->Caption(), L"0 ms");
  // Status bits other than bit 1 and unknown synchronisation types.
  SetRegister(Vc2Fields::kPDIWatchdogStatus, 0x0001);
  SetRegister(Vc2Fields::kSyncTypeDisplay, 7);
  Run(unit, 300);
  EXPECT_EQ(page->Panel_WD_ESC_DL_Status_dat->Caption(), L"0");
  EXPECT_EQ(page->Panel_sync_mode_set_dat->Caption(), L"-----");
  // Without the link the last values stay.
  link->SetNormalCom(false);
  // This differs from the state page, which falls back to hyphens. Here the divider keeps the 0
  // read before the link went.
  Run(unit, 100);
  EXPECT_EQ(page->Panel_WD_Divider_dat->Caption(), L"0");
}

TEST_F(EcatPagesTest, WatchdogReadsTheSyncTypeAndTheRegistersInTurn) {
  auto& unit = Vc2frm_Ecat_WatchDog::Unit();
  unit.PageCreate(0, host);
  link->Clear();
  Run(unit, 200);
  const auto lists = link->ReadLists();
  // Four lists cover two full rounds, enough to see the alternation repeat.
  ASSERT_GE(lists.size(), 4u);
  const std::vector<std::pair<uint16_t, uint8_t>> registers{{0x103, 0}, {0x104, 0}, {0x120, 0}, {0x121, 0},
                                                            {0x11F, 0}, {0x122, 0}, {0x123, 0}};
  for (std::size_t i = 0; i < lists.size(); ++i) {
    // The whole vector is compared, so the order and number of keys matter. A register list with a
    // key missing or moved is taken for the other kind and then fails against 2057h.
    const bool isRegisters = lists[i].keys == registers;
    if (isRegisters)
      EXPECT_EQ(lists[i].mode, 0);
    else
      EXPECT_EQ(lists[i].keys, (std::vector<std::pair<uint16_t, uint8_t>>{{0x2057, 0}})) << i;
    // Neighbouring lists must be of different kinds. Which of the two comes first after the
    // creation is left open.
    if (i > 0) { EXPECT_NE(isRegisters, lists[i - 1].keys == registers) << i; }
  }
}

TEST_F(EcatPagesTest, WatchdogInView1ShowsHyphensAndReadsNothing) {
  auto& unit = Vc2frm_Ecat_WatchDog::Unit();
  auto* page = OpenOffline<TVC2Frame_Ecat_WatchDog>(unit);
  EXPECT_FALSE(page->Timer_com->Enabled());
  Run(unit, 300);
  EXPECT_EQ(page->Panel_WD_Time_Proc_Data_dat_ms->Caption(), L"-----");
  EXPECT_EQ(page->Panel_sync_mode_set_dat->Caption(), L"-----");
  // The placeholder depends on the panel: the counter shows two hyphens where the time and the
  // synchronisation type show five. The activation bits of the distributed-clock page use the
  // short form too.
  EXPECT_EQ(page->Panel_WD_Cnt_PDI_dat->Caption(), L"--");
  ExpectNoRequests(*link);
}

}  // namespace

namespace {

// ---- distributed-clock page -----------------------------------------------------------------

// The group and row captions of the two synchronisation-type pages: each
// group's title with "[Reg]", each row's register address, name and unit,
// in the UI language.
TEST_F(EcatPagesTest, DcAndWatchdogPagesCaptionTheirGroupsAndRegisterRows) {
  struct Row {
    TControl* control;
    const wchar_t* english;
  };
  Vc2frm_Ecat_DC_Sync::Unit().PageCreate(0, host);
  Vc2frm_Ecat_WatchDog::Unit().PageCreate(0, host);
  auto* dc = VC2Frame_Ecat_DC_Sync(0);
  auto* wd = VC2Frame_Ecat_WatchDog(0);
  ASSERT_NE(dc, nullptr);
  ASSERT_NE(wd, nullptr);
  Vc2frm_Ecat_DC_Sync::Unit().PageTexts(0);
  Vc2frm_Ecat_WatchDog::Unit().PageTexts(0);
  // The captions are compared literally, including the two ways of writing an address: the process
  // data rows use the form 0420h, the PDI rows 0x0410.
  const Row rows[] = {
      {dc->GroupBox_sync, L"DC Sync"},
      {dc->GroupBox_DC_Sync_Ctrl, L"DC Sync Control[Reg]"},
      {dc->Panel_Reg_DC_Activation_str, L"[0981h][Reg] DC Activation"},
      {dc->Panel_Bit0_Sync_Out_Unit_activation_str, L"[0981h][Bit0] Sync Out Unit activation"},
      {dc->Panel_Bit1_SYNC0_generation_str, L"[0981h][Bit1] SYNC0 generation"},
      {dc->GroupBox_DC_Sync_par, L"DC Sync parameters[Reg]"},
      {dc->Panel_cycleTimeSync0_str, L"[09A0h][Reg] Cycle time Sync0 [ns]"},
      {dc->Panel_Panel_SystemTimeDiff_str, L"[092Ch][Reg] System Time Difference [ns]"},
      {dc->Panel_Speed_Counter_Start_str, L"[0930h][Reg] Speed Counter Start"},
      {dc->Panel_SysTimeDiffFilterDepth_str, L"[0934h][Reg] Sys Time Diff. Filter Depth"},
      {dc->Panel_SpeedCounterFilterDepth_str, L"[0935h][Reg] Speed Counter Filter Depth"},
      {wd->GroupBox_sync, L"Watchdog"},
      {wd->GroupBox_WatchDog_process_data, L"Watchdog process data[Reg]"},
      {wd->Panel_WD_Divider_str, L"[0400h] Watchdog divider"},
      {wd->Panel_WD_Time_Proc_Data_str, L"[0420h] Watchdog time process data"},
      {wd->Panel_WD_Status_Proc_Data_str, L"[0440h] Watchdog status process data"},
      {wd->Panel_WD_Cnt_Proc_Data_str, L"[0442h] Watchdog counter process data"},
      {wd->GroupBox_WatchDog_PDI, L"Watchdog PDI[Reg]"},
      {wd->Panel_WD_Time_PDI_str, L"[0x0410] Watchdog time PDI"},
      {wd->Panel_WD_Cnt_PDI_str, L"[0x0443] Watchdog counter PDI"},
      {wd->Panel_WD_ESC_DL_Status_str, L"[0x0110][Bit1] PDI Watchdog Status"}};
  for (const Row& r : rows) EXPECT_EQ(r.control->Caption(), r.english);

  // The times' rows hold their raw value left of the value in milliseconds.
  for (auto [row, raw, ms] : {std::tuple{wd->Panel_WD_Time_Proc_Data_str, wd->Panel_WD_Time_Proc_Data_dat,
                                         wd->Panel_WD_Time_Proc_Data_dat_ms},
                              std::tuple{wd->Panel_WD_Time_PDI_str, wd->Panel_WD_Time_PDI_dat,
                                         wd->Panel_WD_Time_PDI_dat_ms}}) {
    // Left is relative to the parent, so the comparison of the two positions means something only
    // once both panels are known to sit in the same row.
    EXPECT_EQ(raw->Parent(), row);
    EXPECT_EQ(ms->Parent(), row);
    EXPECT_LT(raw->Left(), ms->Left());
  }

  // The pages are not created again: PageTexts alone must replace the captions. The address and
  // unit parts stay the same in both languages, only the words change.
  Settings.UiLanguage = 3;
  Vc2frm_Ecat_DC_Sync::Unit().PageTexts(0);
  Vc2frm_Ecat_WatchDog::Unit().PageTexts(0);
  EXPECT_EQ(dc->GroupBox_sync->Caption(), L"DC 同步");
  EXPECT_EQ(dc->GroupBox_DC_Sync_Ctrl->Caption(), L"DC 同步控制[Reg]");
  EXPECT_EQ(dc->Panel_cycleTimeSync0_str->Caption(), L"[09A0h][Reg] Sync0 周期时间 [ns]");
  EXPECT_EQ(wd->GroupBox_WatchDog_PDI->Caption(), L"PDI 看门狗[Reg]");
  EXPECT_EQ(wd->Panel_WD_Cnt_PDI_str->Caption(), L"[0x0443] PDI 看门狗计数器");
}

TEST_F(EcatPagesTest, DcPageShowsActivationBitsAndTheSignedTimeDifference) {
  auto& unit = Vc2frm_Ecat_DC_Sync::Unit();
  // The cycle time and the synchronisation type are set once and checked after the loop, so they
  // must survive the redraws caused by the other registers.
  SetRegister(Vc2Fields::kCycleTimeSync0, 1000000);
  SetRegister(Vc2Fields::kSyncTypeDisplay, 1);
  unit.PageCreate(0, host);
  auto* page = VC2Frame_Ecat_DC_Sync(0);
  ASSERT_NE(page, nullptr);
  // The time difference is sign and magnitude, not two's complement: bit 31 is the sign and the
  // low 31 bits the amount. 80000005h is therefore -5, where a plain cast to a signed integer
  // would give -2147483643. 80000000h has the sign but no amount and must show as 0 without a
  // minus. 7FFFFFFFh is the largest positive value.
  struct Case {
    uint8_t activation;
    uint32_t difference;
    const wchar_t* hex;
    const wchar_t* bit0;
    const wchar_t* bit1;
    const wchar_t* shown;
  } cases[] = {{0x03, 0x80000005u, L"03h", L"1", L"1", L"-5"},
               {0x01, 0x00000005u, L"01h", L"1", L"0", L"5"},
               {0x02, 0x80000000u, L"02h", L"0", L"1", L"0"},
               {0x00, 0x7FFFFFFFu, L"00h", L"0", L"0", L"2147483647"}};
  for (const Case& c : cases) {
    SetRegister(Vc2Fields::kDCActivation, c.activation);
    SetRegister(Vc2Fields::kSystemTimeDifference, c.difference);
    Run(unit, 200);
    EXPECT_EQ(page->Panel_Reg_DC_Activation_dat->Caption(), c.hex);
    EXPECT_EQ(page->Panel_Bit0_Sync_Out_Unit_activation_dat->Caption(), c.bit0) << int(c.activation);
    EXPECT_EQ(page->Panel_Bit1_SYNC0_generation_dat->Caption(), c.bit1) << int(c.activation);
    EXPECT_EQ(page->Panel_SystemTimeDiff_dat->Caption(), c.shown) << std::hex << c.difference;
  }
  EXPECT_EQ(page->Panel_cycleTimeSync0_dat->Caption(), L"1000000");
  EXPECT_EQ(page->Panel_sync_mode_set_dat->Caption(), L"[1] SM2 event");
}

TEST_F(EcatPagesTest, DcPageReadsItsTwoListsInTurnAtLeast25MsApart) {
  auto& unit = Vc2frm_Ecat_DC_Sync::Unit();
  unit.PageCreate(0, host);
  link->Clear();
  std::vector<uint32_t> at;
  std::vector<bool> registers;
  for (int t = 0; t < 30; ++t) {
    Tick(unit);
    // Pumping after every tick lets a request be stamped with the tick that sent it; pumping once
    // at the end would lose the times. A tick counts as 10 ms here.
    for (const FakeRequest& r : link->Pump())
      if (r.command == CMD_READ_LIST) {
        at.push_back(static_cast<uint32_t>(t) * 10u);
        // The register list is recognised by its six keys starting at 105h. Anything else must be
        // the one-key list of the synchronisation type.
        registers.push_back(r.keys.size() == 6 && r.keys[0].first == 0x105);
        if (registers.back()) {
          EXPECT_EQ(r.mode, 0);
          const std::vector<std::pair<uint16_t, uint8_t>> want{{0x105, 0}, {0x106, 0}, {0x124, 0},
                                                               {0x125, 0}, {0x126, 0}, {0x127, 0}};
          EXPECT_EQ(r.keys, want);
        } else {
          EXPECT_EQ(r.keys, (std::vector<std::pair<uint16_t, uint8_t>>{{0x2057, 0}}));
        }
      }
  }
  ASSERT_GE(at.size(), 4u);
  for (std::size_t i = 1; i < at.size(); ++i) {
    // The stamps are multiples of 10 ms, so the smallest gap that passes is 30 ms; one of 20 ms
    // fails.
    EXPECT_GT(at[i] - at[i - 1], 25u) << i;
    EXPECT_NE(registers[i], registers[i - 1]) << i;
  }
}

TEST_F(EcatPagesTest, DcPageInView1ShowsHyphensAndReadsNothing) {
  auto& unit = Vc2frm_Ecat_DC_Sync::Unit();
  auto* page = OpenOffline<TVC2Frame_Ecat_DC_Sync>(unit);
  Run(unit, 300);
  EXPECT_EQ(page->Panel_SystemTimeDiff_dat->Caption(), L"-----");
  EXPECT_EQ(page->Panel_Bit0_Sync_Out_Unit_activation_dat->Caption(), L"--");
  ExpectNoRequests(*link);
}

}  // namespace

namespace {

// ---- sync-manager register page -------------------------------------------------------------

TEST_F(EcatPagesTest, SyncManagerRegistersAreDecodedBitByBit) {
  using F = TVC2Frame_Ecat_SyncManager;
  SetRegister(Vc2Fields::kAddress_Live52, 0x1000);
  SetRegister(Vc2Fields::kLenght_Live56, 128);
  // Bit 0 of this register is the enable and bit 1 the repeat request, so 01h gives 1 and 0. In
  // the PDI control register bit 0 is the deactivation and bit 1 the repeat acknowledge, so 02h
  // gives 0 and 1.
  SetRegister(Vc2Fields::kActivateSyncManager_Live64, 0x01);
  SetRegister(Vc2Fields::kPDIControlSyncManager_Live66, 0x02);
  auto& unit = Vc2frm_Ecat_SyncManager::Unit();
  auto* page = CreatePage(unit, &VC2Frame_Ecat_SyncManager);
  ASSERT_NE(page, nullptr);
  // Bits 0-1 of the control byte are the mode, bits 2-3 the direction, and bits 4, 5 and 6 are
  // shown singly. 26h is 0010 0110: mode 2, direction 1, then 0, 1, 0. 64h is 0110 0100: mode 0,
  // direction 1, then 0, 1, 1.
  struct Case {
    uint8_t control;
    const wchar_t* texts[6];  // register, mode, direction, bits 4, 5, 6
  } cases[] = {{0x26, {L"26h", L"[2] Mailbox", L"[1] Write", L"0", L"1", L"0"}},
               {0x64, {L"64h", L"[0] Buffered", L"[1] Write", L"0", L"1", L"1"}}};
  for (const Case& c : cases) {
    SetRegister(Vc2Fields::kControlRegister_Live60, c.control);
    Run(unit, 200);
    // The rows must stand in the same order as the texts of a case, since one index runs through
    // both.
    const F::Row rows[6] = {F::kControl, F::kOperationMode, F::kDirection, F::kBit4, F::kBit5, F::kBit6};
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(page->Panel_dat[0][rows[i]]->Caption(), c.texts[i]) << int(c.control) << " " << i;
  }
  EXPECT_EQ(page->Panel_dat[0][F::kAddress]->Caption(), L"1000h");
  EXPECT_EQ(page->Panel_dat[0][F::kLength]->Caption(), L"128");
  EXPECT_EQ(page->Panel_dat[0][F::kEnable]->Caption(), L"1");
  EXPECT_EQ(page->Panel_dat[0][F::kRepeatRequest]->Caption(), L"0");
  EXPECT_EQ(page->Panel_dat[0][F::kDeactivate]->Caption(), L"0");
  EXPECT_EQ(page->Panel_dat[0][F::kRepeatAck]->Caption(), L"1");
  // Each sync manager takes eight bytes from 0800h. The length of number 1 is at 0800h + 8 + 2 =
  // 080Ah, and the last register of number 3 at 0800h + 24 + 7 = 081Fh.
  EXPECT_EQ(page->Panel_str[1][F::kLength]->Caption(), L"[080Ah][Reg] Lenght");
  EXPECT_EQ(page->Panel_str[3][F::kRepeatAck]->Caption(), L"[081Fh][Bit1] Repeat Ack");
}

TEST_F(EcatPagesTest, SyncManagerPageReadsOnlyTheShownTab) {
  auto& unit = Vc2frm_Ecat_SyncManager::Unit();
  auto* page = CreatePage(unit, &VC2Frame_Ecat_SyncManager);
  Run(unit, 100);
  for (unsigned tab : {1u, 3u}) {
    page->PageControl_SM->ActivePageIndex = static_cast<int>(tab);
    // Lets requests still under way for the previous tab run out before the link is cleared; they
    // would otherwise be counted against the new tab.
    Run(unit, 60);
    link->Clear();
    Run(unit, 200);
    const auto lists = link->ReadLists();
    ASSERT_FALSE(lists.empty());
    for (const FakeRequest& r : lists) {
      ASSERT_EQ(r.keys.size(), 6u);
      EXPECT_EQ(r.mode, 0);
      // The tabs have six consecutive keys each, starting at 107h. Tab 1 reads 10Dh to 112h and
      // tab 3 reads 119h to 11Eh.
      for (unsigned i = 0; i < 6; ++i) EXPECT_EQ(r.keys[i].first, 0x107 + 6 * tab + i) << tab;
    }
  }
}

TEST_F(EcatPagesTest, SyncManagerInView1ShowsHyphensAndReadsNothing) {
  auto& unit = Vc2frm_Ecat_SyncManager::Unit();
  auto* page = OpenOffline<TVC2Frame_Ecat_SyncManager>(unit);
  Run(unit, 300);
  // The loop goes through the panels of the hidden tabs as well, so a tab opened later in view 1
  // has its hyphens already.
  for (auto& row : page->Panel_dat)
    for (TPanel* p : row) EXPECT_EQ(p->Caption(), L"-----");
  ExpectNoRequests(*link);
}

}  // namespace

namespace {

// ---- sync-manager PDO assignment and synchronisation pages ----------------------------------

TEST_F(EcatPagesTest, PdoAssignmentGridsShowTheDrivesEntriesAndOneRepaintPerChange) {
  using namespace Vc2Fields;
  const uint16_t rpdo[4] = {0x1600, 0x1601, 0, 0};
  // The entries are 16-bit words lying next to each other, so the first one's place plus 2 * i
  // reaches the others.
  for (unsigned i = 0; i < 4; ++i) link->SetDriveU16(kAssignedRPDO_6900.offset + 2 * i, rpdo[i]);
  link->SetDriveU16(kAssignedTPDO_6910.offset, 0x1A00);
  uint8_t counts[2] = {2, 1};
  link->SetDrive(kNumberOfAssignedRPDOs.offset, &counts[0], 1);
  link->SetDrive(kNumberOfAssignedTPDOs.offset, &counts[1], 1);
  // Whatever the drive holds in 1C00h, the communication types are fixed.
  const uint8_t commTypes[4] = {4, 3, 2, 1};
  link->SetDrive(6896, commTypes, 4);
  auto& unit = Vc2frm_CanDS301_ECat_SyncMan_PDO::Unit();
  auto* page = CreatePage(unit, &VC2Frame_CanDS301_ECat_SyncMan_PDO);
  ASSERT_NE(page, nullptr);
  Run(unit, 200);
  const wchar_t* want[4] = {L"1600h", L"1601h", L"0h", L"0h"};
  for (int row = 1; row <= 4; ++row) {
    // The first argument picks the grid, false for RPDO and true for TPDO. Row 0 holds the
    // headings and column 0 the row numbers, so entries start at column 1, row 1. An empty entry
    // shows as 0h, without padding zeros.
    EXPECT_EQ(page->AssignCell(false, 1, row).Text, want[row - 1]) << row;
    EXPECT_EQ(page->AssignCell(false, 1, row).Align, taRightJustify);
    EXPECT_EQ(page->AssignCell(false, 0, row).Text, std::to_wstring(row));
    EXPECT_EQ(page->CommTypeCell(1, row).Text, SmCommTypeText(row - 1, 1));
  }
  // The loop compares the cells with SmCommTypeText; this literal also pins the wording itself for
  // one row.
  EXPECT_EQ(page->CommTypeCell(1, 3).Text, L"3 Process data output (master to slave)");
  EXPECT_EQ(page->AssignCell(true, 1, 1).Text, L"1A00h");
  EXPECT_EQ(page->AssignCell(false, 1, 0).Text, L"Assigned RPDO");
  EXPECT_EQ(page->AssignCell(false, 0, 0).Text, L"");
  EXPECT_EQ(page->Panel_rpdo_num_pdo_assign_dat->Caption(), L"2");
  EXPECT_EQ(page->Panel_tpdo_num_pdo_assign_dat->Caption(), L"1");
  EXPECT_EQ(page->Panel_smcomtype_number_dat->Caption(), L"4");
  EXPECT_EQ(page->GroupBox_list_rpdo_assign->Caption(), L"[1C12h,1..4] Assigned RPDO List");
  EXPECT_NE(page->Panel_smcomtype_number_str->Caption().find(L"Sync Manager Communication Type"), std::wstring::npos)
      << page->Panel_smcomtype_number_str->Caption();
  // One entry changes: the RPDO grid is repainted once, the TPDO grid not.
  const uint32_t rpdoPaints = page->RpdoPaints, tpdoPaints = page->TpdoPaints;
  // This is the third entry, two words after the first, so row 3 changes. The number of assigned
  // RPDOs is still 2: the grid shows all four entries whatever the count says.
  link->SetDriveU16(kAssignedRPDO_6904.offset, 0x1602);
  Run(unit, 200);
  EXPECT_EQ(page->AssignCell(false, 1, 3).Text, L"1602h");
  EXPECT_EQ(page->RpdoPaints, rpdoPaints + 1);
  EXPECT_EQ(page->TpdoPaints, tpdoPaints);
}

TEST_F(EcatPagesTest, PdoAssignmentReadsItsTenObjectsInOrder) {
  auto& unit = Vc2frm_CanDS301_ECat_SyncMan_PDO::Unit();
  unit.PageCreate(0, host);
  link->Clear();
  Run(unit, 100);
  link->Pump();
  const auto lists = link->ReadLists();
  ASSERT_FALSE(lists.empty());
  // Both counts (subindex 0) are read first, then the four RPDO entries and the four TPDO entries.
  // The comparison is with the first list alone.
  const std::vector<std::pair<uint16_t, uint8_t>> want{{0x1C12, 0}, {0x1C13, 0}, {0x1C12, 1}, {0x1C12, 2}, {0x1C12, 3},
                                                       {0x1C12, 4}, {0x1C13, 1}, {0x1C13, 2}, {0x1C13, 3}, {0x1C13, 4}};
  EXPECT_EQ(lists[0].keys, want);
}

TEST_F(EcatPagesTest, SyncParametersShowTheSameTextsOnLoadAndOnRefresh) {
  using F = TVC2Frame_CanDS301_ECat_SMSyncro;
  using namespace Vc2Fields;
  // The output type is shown by name and the input type as a hexadecimal number, so the unknown
  // type 7 gives hyphens on the output side while the input side has no such case. The cycle time
  // is shown as a signed 32-bit number, which turns 80000000h into -2147483648.
  struct Case {
    uint16_t outType, inType, supported;
    uint32_t cycle;
    const wchar_t *outText, *inText, *supportedText, *cycleText;
  } cases[] = {{2, 2, 0x0007, 1000000, L"[2] DC Sync0", L"0002h", L"0007h", L"1000000"},
               {7, 1, 0x0001, 0x80000000u, L"-----", L"0001h", L"0001h", L"-2147483648"},
               {0, 0, 0xFFFF, 500000, L"[0] Free Run", L"0000h", L"FFFFh", L"500000"}};
  auto& unit = Vc2frm_CanDS301_ECat_SMSyncro::Unit();
  for (const Case& c : cases) {
    for (bool onLoad : {true, false}) {
      SCOPED_TRACE(std::to_wstring(c.outType) + (onLoad ? L" load" : L" refresh"));
      uint8_t* img = _VC2.DriveImage[0];
      if (onLoad) {
        // On the load path the values go into the image and from there into the simulated drive,
        // so the two agree. No cycle runs before the checks, which means that creating the page
        // must already draw the captions.
        std::memcpy(img + kSynchronizationType_6920.offset, &c.outType, 2);
        std::memcpy(img + kSynchronizationType_6952.offset, &c.inType, 2);
        std::memcpy(img + kSynchronizationTypesSupported_6928.offset, &c.supported, 2);
        std::memcpy(img + kCycleTime_6924.offset, &c.cycle, 4);
        std::memcpy(img + kCycleTime_6956.offset, &c.cycle, 4);
        link->LoadDriveFromImage0();
        unit.PageCreate(0, host);
      } else {
        // The fill must come before PageCreate, which draws from the image. The case's values
        // reach the drive only after the load, so the refresh has to bring them in.
        std::memset(img + kSynchronizationType_6920.offset, 0x5A, 64);  // shown values differ
        unit.PageCreate(0, host);
        unit.PageLoad(0);
        link->SetDriveU16(kSynchronizationType_6920.offset, c.outType);
        link->SetDriveU16(kSynchronizationTypesSupported_6928.offset, c.supported);
        link->SetDriveU32(kCycleTime_6924.offset, c.cycle);
        link->SetDriveU16(kSynchronizationType_6952.offset, c.inType);
        link->SetDriveU32(kCycleTime_6956.offset, c.cycle);
        Run(unit, 200);
        auto* page = VC2Frame_CanDS301_ECat_SMSyncro(0);
        // The input values are read only while their tab is shown, so the tab has to be selected
        // and run before they are checked. The output captions keep what the first run read.
        UiTest::SelectTab(page->PageControl_smsyncro, 1);
        Run(unit, 200);
      }
      auto* page = VC2Frame_CanDS301_ECat_SMSyncro(0);
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(page->Panel_dat[F::kOutput][F::kSyncMode]->Caption(), c.outText);
      EXPECT_EQ(page->Panel_dat[F::kOutput][F::kSyncModeSupported]->Caption(), c.supportedText);
      EXPECT_EQ(page->Panel_dat[F::kOutput][F::kCycleTime]->Caption(), c.cycleText);
      EXPECT_EQ(page->Panel_dat[F::kInput][F::kSyncMode]->Caption(), c.inText);
      EXPECT_EQ(page->Panel_dat[F::kInput][F::kCycleTime]->Caption(), c.cycleText);
      // The next round must build its page anew, or the load path would not be tested again.
      unit.PageDestroy(0);
    }
  }
}

TEST_F(EcatPagesTest, SyncParametersReadOnlyTheShownTabAndKeepTheOtherOnTheInputTab) {
  using F = TVC2Frame_CanDS301_ECat_SMSyncro;
  link->SetDriveU16(Vc2Fields::kSynchronizationType_6920.offset, 2);
  auto& unit = Vc2frm_CanDS301_ECat_SMSyncro::Unit();
  auto* page = CreatePage(unit, &VC2Frame_CanDS301_ECat_SMSyncro);
  Run(unit, 200);
  ASSERT_EQ(page->Panel_dat[F::kOutput][F::kSyncMode]->Caption(), L"[2] DC Sync0");
  EXPECT_NE(page->Panel_str[F::kInput][F::kCycleTime]->Caption().find(L"Cycle time"), std::wstring::npos);
  for (unsigned tab : {1u, 0u}) {
    UiTest::SelectTab(page->PageControl_smsyncro, static_cast<int>(tab));
    Run(unit, 60);
    link->Clear();
    // The output type changes on the drive under both tabs. With the input tab shown, the new 1
    // must not appear and the caption stays at the earlier 2. Back on the output tab, the new 0
    // must be read and shown.
    link->SetDriveU16(Vc2Fields::kSynchronizationType_6920.offset, tab == 1 ? 1 : 0);
    Run(unit, 200);
    link->Pump();
    const auto lists = link->ReadLists();
    ASSERT_FALSE(lists.empty());
    for (const FakeRequest& r : lists) {
      ASSERT_EQ(r.keys.size(), 6u);
      for (const auto& [key, sub] : r.keys) EXPECT_EQ(key, tab == 1 ? 0x1C33 : 0x1C32);
    }
    // On the input tab the output values stay as last read.
    EXPECT_EQ(page->Panel_dat[F::kOutput][F::kSyncMode]->Caption(), tab == 1 ? L"[2] DC Sync0" : L"[0] Free Run");
  }
}

TEST_F(EcatPagesTest, SyncManagerObjectPagesInView1ShowTheFileAndReadNothing) {
  using F = TVC2Frame_CanDS301_ECat_SMSyncro;
  using namespace Vc2Fields;
  // These pages show dictionary objects that the image of view 1 holds, so they display its values
  // where the register pages show hyphens.
  uint8_t* img = _VC2.DriveImage[1];
  const uint16_t entry = 0x1603, type = 1;
  std::memcpy(img + kAssignedRPDO_6900.offset, &entry, 2);
  img[kNumberOfAssignedRPDOs.offset] = 1;
  std::memcpy(img + kSynchronizationType_6920.offset, &type, 2);
  link->Clear();
  auto& pdo = Vc2frm_CanDS301_ECat_SyncMan_PDO::Unit();
  auto& sync = Vc2frm_CanDS301_ECat_SMSyncro::Unit();
  pdo.PageCreate(1, host);
  sync.PageCreate(1, host);
  Run(pdo, 300);
  Run(sync, 300);
  EXPECT_EQ(VC2Frame_CanDS301_ECat_SyncMan_PDO(1)->AssignCell(false, 1, 1).Text, L"1603h");
  EXPECT_EQ(VC2Frame_CanDS301_ECat_SyncMan_PDO(1)->Panel_rpdo_num_pdo_assign_dat->Caption(), L"1");
  EXPECT_EQ(VC2Frame_CanDS301_ECat_SMSyncro(1)->Panel_dat[F::kOutput][F::kSyncMode]->Caption(), L"[1] SM2 event");
  // Both pages use the same link, so one check after both runs covers them together.
  ExpectNoRequests(*link);
  pdo.PageDestroy(1);
  sync.PageDestroy(1);
}

}  // namespace

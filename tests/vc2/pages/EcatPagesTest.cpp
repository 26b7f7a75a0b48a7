// The EtherCAT register pages: what each shows of the slave-controller
// registers the drive mirrors, which lists they read and with which kind,
// and what they show without a drive or in the offline view.
#include <algorithm>

#include "PageFixture.h"
#include "core/DictFields.h"
#include "vc2/main/logic/EcatDecode.h"

using namespace pagetest;

namespace {

class EcatPagesTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    SetControlSource(3);
  }
  void SetRegister(const DictLiveField& f, uint32_t value) { link->SetDrive(DictPlace(f), &value, f.size); }
};

// ---- state page -----------------------------------------------------------------------------

TEST_F(EcatPagesTest, StatePageShowsTheAlStateByNameAndTheStatusCodeByText) {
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
  unit.PageCreate(0, host);
  auto* page = VC2Frame_Ecat_bus(0);
  Run(unit, 200);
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
  unit.PageCreate(0, host);
  auto* page = VC2Frame_Ecat_bus(0);
  Run(unit, 200);
  ASSERT_EQ(page->Panel_state_machine_dat->Caption(), L"Operational");
  link->SetNormalCom(false);
  Tick(unit);
  for (TPanel* p : {page->Panel_state_machine_dat, page->Panel_AlControl_dat, page->Panel_AlStatus_dat,
                    page->Panel_AlStatusCode1_dat, page->Panel_AlStatusCode2_dat})
    EXPECT_EQ(p->Caption(), L"-----");
  EXPECT_FALSE(page->DiagramActive);
  // The registers come back unchanged: the first refresh shows them again.
  link->SetNormalCom(true);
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
  link->Clear();
  auto& unit = Vc2frm_Ecat_bus::Unit();
  unit.PageCreate(1, host);
  auto* page = VC2Frame_Ecat_bus(1);
  EXPECT_FALSE(page->Timer_com->Enabled());
  Run(unit, 300);
  for (TPanel* p : {page->Panel_state_machine_dat, page->Panel_AlControl_dat, page->Panel_AlStatus_dat,
                    page->Panel_AlStatusCode1_dat, page->Panel_AlStatusCode2_dat})
    EXPECT_EQ(p->Caption(), L"-----");
  EXPECT_FALSE(page->DiagramActive);
  link->Pump();
  EXPECT_TRUE(link->Requests().empty());
}

}  // namespace

namespace {

// ---- watchdog page --------------------------------------------------------------------------

TEST_F(EcatPagesTest, WatchdogShowsTheTimesInMillisecondsAndFollowsTheDivider) {
  SetRegister(Vc2Fields::kWatchdogDivider, 2498);
  SetRegister(Vc2Fields::kWatchdogTimeProcessData, 1000);
  SetRegister(Vc2Fields::kWatchdogTimePDI, 2000);
  SetRegister(Vc2Fields::kPDIWatchdogStatus, 0x0002);
  SetRegister(Vc2Fields::kSyncTypeDisplay, 2);
  auto& unit = Vc2frm_Ecat_WatchDog::Unit();
  unit.PageCreate(0, host);
  auto* page = VC2Frame_Ecat_WatchDog(0);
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
  EXPECT_EQ(page->Panel_WD_Time_PDI_dat_ms->Caption(), L"0 ms");
  // Status bits other than bit 1 and unknown synchronisation types.
  SetRegister(Vc2Fields::kPDIWatchdogStatus, 0x0001);
  SetRegister(Vc2Fields::kSyncTypeDisplay, 7);
  Run(unit, 300);
  EXPECT_EQ(page->Panel_WD_ESC_DL_Status_dat->Caption(), L"0");
  EXPECT_EQ(page->Panel_sync_mode_set_dat->Caption(), L"-----");
  // Without the link the last values stay.
  link->SetNormalCom(false);
  Run(unit, 100);
  EXPECT_EQ(page->Panel_WD_Divider_dat->Caption(), L"0");
}

TEST_F(EcatPagesTest, WatchdogReadsTheSyncTypeAndTheRegistersInTurn) {
  auto& unit = Vc2frm_Ecat_WatchDog::Unit();
  unit.PageCreate(0, host);
  link->Clear();
  Run(unit, 200);
  const auto lists = link->ReadLists();
  ASSERT_GE(lists.size(), 4u);
  const std::vector<std::pair<uint16_t, uint8_t>> registers{{0x103, 0}, {0x104, 0}, {0x120, 0}, {0x121, 0},
                                                            {0x11F, 0}, {0x122, 0}, {0x123, 0}};
  for (std::size_t i = 0; i < lists.size(); ++i) {
    const bool isRegisters = lists[i].keys == registers;
    if (isRegisters)
      EXPECT_EQ(lists[i].mode, 0);
    else
      EXPECT_EQ(lists[i].keys, (std::vector<std::pair<uint16_t, uint8_t>>{{0x2057, 0}})) << i;
    if (i > 0) EXPECT_NE(isRegisters, lists[i - 1].keys == registers) << i;
  }
}

TEST_F(EcatPagesTest, WatchdogInView1ShowsHyphensAndReadsNothing) {
  link->Clear();
  auto& unit = Vc2frm_Ecat_WatchDog::Unit();
  unit.PageCreate(1, host);
  auto* page = VC2Frame_Ecat_WatchDog(1);
  EXPECT_FALSE(page->Timer_com->Enabled());
  Run(unit, 300);
  EXPECT_EQ(page->Panel_WD_Time_Proc_Data_dat_ms->Caption(), L"-----");
  EXPECT_EQ(page->Panel_sync_mode_set_dat->Caption(), L"-----");
  EXPECT_EQ(page->Panel_WD_Cnt_PDI_dat->Caption(), L"--");
  link->Pump();
  EXPECT_TRUE(link->Requests().empty());
}

}  // namespace

namespace {

// ---- distributed-clock page -----------------------------------------------------------------

TEST_F(EcatPagesTest, DcPageShowsActivationBitsAndTheSignedTimeDifference) {
  auto& unit = Vc2frm_Ecat_DC_Sync::Unit();
  SetRegister(Vc2Fields::kCycleTimeSync0, 1000000);
  SetRegister(Vc2Fields::kSyncTypeDisplay, 1);
  unit.PageCreate(0, host);
  auto* page = VC2Frame_Ecat_DC_Sync(0);
  ASSERT_NE(page, nullptr);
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
    for (const FakeRequest& r : link->Pump())
      if (r.command == CMD_READ_LIST) {
        at.push_back(static_cast<uint32_t>(t) * 10u);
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
    EXPECT_GT(at[i] - at[i - 1], 25u) << i;
    EXPECT_NE(registers[i], registers[i - 1]) << i;
  }
}

TEST_F(EcatPagesTest, DcPageInView1ShowsHyphensAndReadsNothing) {
  link->Clear();
  auto& unit = Vc2frm_Ecat_DC_Sync::Unit();
  unit.PageCreate(1, host);
  auto* page = VC2Frame_Ecat_DC_Sync(1);
  Run(unit, 300);
  EXPECT_EQ(page->Panel_SystemTimeDiff_dat->Caption(), L"-----");
  EXPECT_EQ(page->Panel_Bit0_Sync_Out_Unit_activation_dat->Caption(), L"--");
  link->Pump();
  EXPECT_TRUE(link->Requests().empty());
}

}  // namespace

namespace {

// ---- sync-manager register page -------------------------------------------------------------

TEST_F(EcatPagesTest, SyncManagerRegistersAreDecodedBitByBit) {
  using F = TVC2Frame_Ecat_SyncManager;
  SetRegister(Vc2Fields::kAddress_Live52, 0x1000);
  SetRegister(Vc2Fields::kLenght_Live56, 128);
  SetRegister(Vc2Fields::kActivateSyncManager_Live64, 0x01);
  SetRegister(Vc2Fields::kPDIControlSyncManager_Live66, 0x02);
  auto& unit = Vc2frm_Ecat_SyncManager::Unit();
  unit.PageCreate(0, host);
  auto* page = VC2Frame_Ecat_SyncManager(0);
  ASSERT_NE(page, nullptr);
  struct Case {
    uint8_t control;
    const wchar_t* texts[6];  // register, mode, direction, bits 4, 5, 6
  } cases[] = {{0x26, {L"26h", L"[2] Mailbox", L"[1] Write", L"0", L"1", L"0"}},
               {0x64, {L"64h", L"[0] Buffered", L"[1] Write", L"0", L"1", L"1"}}};
  for (const Case& c : cases) {
    SetRegister(Vc2Fields::kControlRegister_Live60, c.control);
    Run(unit, 200);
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
  EXPECT_EQ(page->Panel_str[1][F::kLength]->Caption(), L"[080Ah][Reg] Lenght");
  EXPECT_EQ(page->Panel_str[3][F::kRepeatAck]->Caption(), L"[081Fh][Bit1] Repeat Ack");
}

TEST_F(EcatPagesTest, SyncManagerPageReadsOnlyTheShownTab) {
  auto& unit = Vc2frm_Ecat_SyncManager::Unit();
  unit.PageCreate(0, host);
  auto* page = VC2Frame_Ecat_SyncManager(0);
  Run(unit, 100);
  for (unsigned tab : {1u, 3u}) {
    page->PageControl_SM->ActivePageIndex = static_cast<int>(tab);
    Run(unit, 60);
    link->Clear();
    Run(unit, 200);
    const auto lists = link->ReadLists();
    ASSERT_FALSE(lists.empty());
    for (const FakeRequest& r : lists) {
      ASSERT_EQ(r.keys.size(), 6u);
      EXPECT_EQ(r.mode, 0);
      for (unsigned i = 0; i < 6; ++i) EXPECT_EQ(r.keys[i].first, 0x107 + 6 * tab + i) << tab;
    }
  }
}

TEST_F(EcatPagesTest, SyncManagerInView1ShowsHyphensAndReadsNothing) {
  link->Clear();
  auto& unit = Vc2frm_Ecat_SyncManager::Unit();
  unit.PageCreate(1, host);
  auto* page = VC2Frame_Ecat_SyncManager(1);
  Run(unit, 300);
  for (auto& row : page->Panel_dat)
    for (TPanel* p : row) EXPECT_EQ(p->Caption(), L"-----");
  link->Pump();
  EXPECT_TRUE(link->Requests().empty());
}

}  // namespace

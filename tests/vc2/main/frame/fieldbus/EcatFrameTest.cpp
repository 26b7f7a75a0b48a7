// The EtherCAT register pages reached from their tree entries under
// EtherCAT, the frame connected over USB to the simulated drive, which
// answers the slave-controller registers from its live block.
#include <string>

#include "FieldbusFrameFixture.h"
#include "links/msg/LinkMessage.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS301_ECat_SMSyncro.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS301_ECat_SyncMan_PDO.h"
#include "vc2/fieldbus/canopen/Vc2frm_Ecat_WatchDog.h"
#include "vc2/fieldbus/canopen/Vc2frm_Ecat_bus.h"

namespace {

// Splits a value into n bytes, lowest first, the order in which the live block takes a register:
// Le(0x001B, 2) gives {0x1B, 0x00}. Bytes of v above n are dropped. n must not exceed 4, since a
// shift by 32 or more is undefined for a uint32_t.
std::vector<uint8_t> Le(uint32_t v, unsigned n) {
  std::vector<uint8_t> b(n);
  for (unsigned i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  return b;
}

class EcatFrameTest : public Vc2FieldbusFrameTest {
 protected:
  // The width written comes from the field's own size, so a one-byte register never spills into
  // its neighbour. The result must be asserted: a refused write would leave the test waiting for a
  // value that never comes.
  bool SetRegister(const DictLiveField& f, uint32_t v) { return sim_.WriteLive(f.offset, Le(v, f.size)); }
};

TEST_F(EcatFrameTest, TheStatePageShowsTheAlStatusTheDriveHoldsAndRedrawsAfterALinkDrop) {
  UiTest::MessageBoxRecorder boxes;
  // The registers are set before the connection starts, so the page's first read already finds
  // them.
  ASSERT_TRUE(SetRegister(Vc2Fields::kALStatus, 0x08));
  ASSERT_TRUE(SetRegister(Vc2Fields::kALStatusCode, 0x001B));
  ASSERT_TRUE(StartFieldbus(3));
  boxes.Clear();
  ASSERT_TRUE(OpenPage({L"EtherCat"}));
  TVC2Frame_Ecat_bus* page = VC2Frame_Ecat_bus(0);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_AlStatus_dat->Caption() == L"08h"; }, 5000))
      << page->Panel_AlStatus_dat->Caption();
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_state_machine_dat->Caption() == L"Operational"; }, 5000));
  // The diagram counts its states by its own index, not by the register's value: AL status 08h
  // goes with 3 here.
  EXPECT_EQ(page->DiagramState, 3);
  EXPECT_TRUE(page->DiagramActive);
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_AlStatusCode2_dat->Caption() == L"Sync manager watchdog"; }, 5000));

  // The drive stops answering, then answers again with the same registers.
  sim_.SetSilent(CMD_POLL, true);
  // Polls and list reads both go unanswered, so neither can bring fresh values. The link flag has
  // to fall before the page is checked for its dashes and its inactive diagram.
  sim_.SetSilent(CMD_READ_LIST, true);
  ASSERT_TRUE(PumpUntil([] { return !LinkFlagTest(1, LF1_NORMAL_COM); }, 10000));
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_AlStatus_dat->Caption() == L"-----"; }, 3000));
  EXPECT_TRUE(PumpUntil([&] { return !page->DiagramActive; }, 3000));
  sim_.SetSilent(CMD_POLL, false);
  sim_.SetSilent(CMD_READ_LIST, false);
  ASSERT_TRUE(PumpUntil([] { return LinkFlagTest(1, LF1_NORMAL_COM); }, 10000));
  // The page is looked up again instead of reusing the pointer from before the drop, so the checks
  // below hold whether or not the frame built a new one.
  TVC2Frame_Ecat_bus* now = VC2Frame_Ecat_bus(0);
  ASSERT_NE(now, nullptr);
  // The state's name may come back before the register's first reply (the
  // page loads it from the drive's last values): each waits for its own.
  EXPECT_TRUE(PumpUntil([&] { return now->Panel_state_machine_dat->Caption() == L"Operational"; }, 5000));
  EXPECT_TRUE(PumpUntil([&] { return now->Panel_AlStatus_dat->Caption() == L"08h"; }, 5000))
      << now->Panel_AlStatus_dat->Caption();
  EXPECT_TRUE(PumpUntil([&] { return now->DiagramActive; }, 5000));
}

TEST_F(EcatFrameTest, TheWatchdogPageShowsTheDriversDividerAndTimeConverted) {
  UiTest::MessageBoxRecorder boxes;
  // The divider counts 40 ns ticks less two, so 2498 gives (2498 + 2) * 40 ns = 100 us. A time of
  // 1000 such steps is the 100 ms expected below, which therefore needs both registers.
  ASSERT_TRUE(SetRegister(Vc2Fields::kWatchdogDivider, 2498));
  ASSERT_TRUE(SetRegister(Vc2Fields::kWatchdogTimeProcessData, 1000));
  ASSERT_TRUE(StartFieldbus(3));
  // Boxes raised while connecting are dropped, so the zero expected at the end covers the page's
  // opening and its reads alone.
  boxes.Clear();
  ASSERT_TRUE(OpenPage({L"EtherCat", L"Watchdog"}));
  TVC2Frame_Ecat_WatchDog* page = VC2Frame_Ecat_WatchDog(0);
  ASSERT_NE(page, nullptr);
  // Each value waits for the reply that brings it (a loaded machine may
  // take long over the first read of a list).
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_WD_Time_Proc_Data_dat_ms->Caption() == L"100 ms"; }, 20000))
      << page->Panel_WD_Time_Proc_Data_dat_ms->Caption();
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_WD_Divider_dat->Caption() == L"2498"; }, 20000))
      << page->Panel_WD_Divider_dat->Caption();
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_WD_Time_Proc_Data_dat->Caption() == L"1000"; }, 20000))
      << page->Panel_WD_Time_Proc_Data_dat->Caption();
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(EcatFrameTest, TheSyncManagerPdoPageShowsTheAssignmentTheDriveHolds) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(Vc2Fields::kAssignedRPDO_6900.offset, 0x1600);
  sim_.SetImageU16(Vc2Fields::kAssignedRPDO_6902.offset, 0x1601);
  sim_.SetImageU8(Vc2Fields::kNumberOfAssignedRPDOs.offset, 2);
  sim_.SetImageU16(Vc2Fields::kAssignedTPDO_6910.offset, 0x1A00);
  ASSERT_TRUE(StartFieldbus(3));
  boxes.Clear();
  ASSERT_TRUE(OpenPage({L"EtherCat", L"CanOpen CiA301", L"Sync Manager PDO"}));
  TVC2Frame_CanDS301_ECat_SyncMan_PDO* page = VC2Frame_CanDS301_ECat_SyncMan_PDO(0);
  ASSERT_NE(page, nullptr);
  // False picks the receive assignments and true the transmit ones; the last argument is the
  // entry, counted from 1. Only entry 2 is waited for, so the cells checked right after it must be
  // filled by then.
  EXPECT_TRUE(PumpUntil([&] { return page->AssignCell(false, 1, 2).Text == L"1601h"; }, 5000))
      << page->AssignCell(false, 1, 2).Text;
  EXPECT_EQ(page->AssignCell(false, 1, 1).Text, L"1600h");
  // Entry 3 lies beyond the count of 2 and was not set by the test: it reads as a plain zero, not
  // as dashes.
  EXPECT_EQ(page->AssignCell(false, 1, 3).Text, L"0h");
  EXPECT_EQ(page->AssignCell(true, 1, 1).Text, L"1A00h");
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_rpdo_num_pdo_assign_dat->Caption() == L"2"; }, 5000));
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(EcatFrameTest, TheSyncSettingsPageShowsTheDrivesTypeAndFollowsTheInputTab) {
  using F = TVC2Frame_CanDS301_ECat_SMSyncro;
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(Vc2Fields::kSynchronizationType_6920.offset, 2);
  sim_.SetImageU32(Vc2Fields::kCycleTime_6924.offset, 1000000);
  sim_.SetImageU16(Vc2Fields::kSynchronizationType_6952.offset, 1);
  ASSERT_TRUE(StartFieldbus(3));
  boxes.Clear();
  ASSERT_TRUE(OpenPage({L"EtherCat", L"CanOpen CiA301", L"Sync Man. Sincro."}));
  TVC2Frame_CanDS301_ECat_SMSyncro* page = VC2Frame_CanDS301_ECat_SMSyncro(0);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_dat[F::kOutput][F::kSyncMode]->Caption() == L"[2] DC Sync0"; }, 5000))
      << page->Panel_dat[F::kOutput][F::kSyncMode]->Caption();
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_dat[F::kOutput][F::kCycleTime]->Caption() == L"1000000"; }, 5000));
  // The drive changes its input type: read once the input tab is shown.
  sim_.SetImageU16(Vc2Fields::kSynchronizationType_6952.offset, 2);
  // The input type was 1 at the start and became 2 just before this click, so a value kept from an
  // earlier read would fail the check below.
  UiTest::SelectTab(page->PageControl_smsyncro, 1);
  // The same value 2 that the output side shows by name appears here as plain hexadecimal.
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_dat[F::kInput][F::kSyncMode]->Caption() == L"0002h"; }, 5000))
      << page->Panel_dat[F::kInput][F::kSyncMode]->Caption();
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

}  // namespace

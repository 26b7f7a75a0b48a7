// The EtherCAT register pages reached from their tree entries under
// EtherCAT, the frame connected over USB to the simulated drive, which
// answers the slave-controller registers from its live block.
#include <string>

#include "FieldbusFrameFixture.h"
#include "links/LinkMessage.h"
#include "vc2/fieldbus/canopen/Vc2frm_Ecat_WatchDog.h"
#include "vc2/fieldbus/canopen/Vc2frm_Ecat_bus.h"

namespace {

std::vector<uint8_t> Le(uint32_t v, unsigned n) {
  std::vector<uint8_t> b(n);
  for (unsigned i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  return b;
}

class EcatFrameTest : public Vc2FieldbusFrameTest {
 protected:
  bool SetRegister(const DictLiveField& f, uint32_t v) { return sim_.WriteLive(f.offset, Le(v, f.size)); }
};

TEST_F(EcatFrameTest, TheStatePageShowsTheAlStatusTheDriveHoldsAndRedrawsAfterALinkDrop) {
  UiTest::MessageBoxRecorder boxes;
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
  EXPECT_EQ(page->DiagramState, 3);
  EXPECT_TRUE(page->DiagramActive);
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_AlStatusCode2_dat->Caption() == L"Sync manager watchdog"; }, 5000));

  // The drive stops answering, then answers again with the same registers.
  sim_.SetSilent(CMD_POLL, true);
  sim_.SetSilent(CMD_READ_LIST, true);
  ASSERT_TRUE(PumpUntil([] { return !LinkFlagTest(1, LF1_NORMAL_COM); }, 10000));
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_AlStatus_dat->Caption() == L"-----"; }, 3000));
  EXPECT_FALSE(page->DiagramActive);
  sim_.SetSilent(CMD_POLL, false);
  sim_.SetSilent(CMD_READ_LIST, false);
  ASSERT_TRUE(PumpUntil([] { return LinkFlagTest(1, LF1_NORMAL_COM); }, 10000));
  TVC2Frame_Ecat_bus* now = VC2Frame_Ecat_bus(0);
  ASSERT_NE(now, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return now->Panel_state_machine_dat->Caption() == L"Operational"; }, 5000));
  EXPECT_EQ(now->Panel_AlStatus_dat->Caption(), L"08h");
  EXPECT_TRUE(now->DiagramActive);
}

TEST_F(EcatFrameTest, TheWatchdogPageShowsTheDriversDividerAndTimeConverted) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(SetRegister(Vc2Fields::kWatchdogDivider, 2498));
  ASSERT_TRUE(SetRegister(Vc2Fields::kWatchdogTimeProcessData, 1000));
  ASSERT_TRUE(StartFieldbus(3));
  boxes.Clear();
  ASSERT_TRUE(OpenPage({L"EtherCat", L"Watchdog"}));
  TVC2Frame_Ecat_WatchDog* page = VC2Frame_Ecat_WatchDog(0);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_WD_Time_Proc_Data_dat_ms->Caption() == L"100 ms"; }, 5000))
      << page->Panel_WD_Time_Proc_Data_dat_ms->Caption();
  EXPECT_EQ(page->Panel_WD_Divider_dat->Caption(), L"2498");
  EXPECT_EQ(page->Panel_WD_Time_Proc_Data_dat->Caption(), L"1000");
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

}  // namespace

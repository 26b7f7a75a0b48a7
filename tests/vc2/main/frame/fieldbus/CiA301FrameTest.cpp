// The CiA 301 pages reached from their tree entries under CANopen and
// EtherCAT, the frame connected over USB to the simulated drive.
#include <string>

#include "FieldbusFrameFixture.h"
#include "core/ByteOrder.h"
#include "links/msg/LinkMessage.h"
#include "tests/support/GridBarPixels.h"
#include "tests/support/PaceGaps.h"
#include "tests/support_pages/CiA301RequestStamps.h"
#include "tests/support_pages/PageReadTicks.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS301.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS301_Dat_Com.h"

namespace {

std::vector<uint8_t> U32(uint32_t v) {
  std::vector<uint8_t> b(4);
  byteorder::PutLe32(b.data(), v);
  return b;
}

// CMD_WRITE_VAR messages of 1010h.1 the drive received.
unsigned StoreWrites(const TSimVc2Drive& sim) {
  unsigned n = 0;
  for (const SimVc2Message& m : sim.Received(CMD_WRITE_VAR))
    if (m.bytes.size() >= 10 && byteorder::Le16(m.bytes.data() + 2) == 0x1010 && m.bytes[4] == 1) ++n;
  return n;
}

class CiA301FrameTest : public Vc2FieldbusFrameTest {
 protected:
  // The communication page opened from its tree under CANopen.
  ::testing::AssertionResult OpenTheCommunicationPage() {
    if (!StartFieldbus(2)) return ::testing::AssertionFailure() << "no fieldbus start";
    if (!OpenPage({L"CanOpen CiA301", L"Dati Comunicazione"}) || !VC2Frame_CanDS301_Dat_Com(0))
      return ::testing::AssertionFailure() << "the page did not open";
    UiTest::ProcessMessagesFor(300);
    return ::testing::AssertionSuccess();
  }
  // The page left idle; the drive's log holds what it received over 3 s.
  void Idle3s() {
    sim_.ClearLog();
    UiTest::ProcessMessagesFor(3000);
  }
  ::testing::AssertionResult OpenTheIdleCommunicationPageFor3s() {
    ::testing::AssertionResult opened = OpenTheCommunicationPage();
    if (opened) Idle3s();
    return opened;
  }
};

TEST_F(CiA301FrameTest, TheIdentityPageShowsWhatTheDriveHolds) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(sim_.WriteLive(836, U32(0x00040193u)));  // 1000h
  ASSERT_TRUE(sim_.WriteLive(1000, U32(0x12345678u)));  // 1018h.2
  std::vector<uint8_t> name(1 + 32, 'N');
  name[0] = 32;  // a name of 32 bytes: no zero behind it
  sim_.SetResultBlock(4, name);
  const std::string version = "4.39.02";
  // Length byte, then the text (built byte by byte: an insert of the
  // string's range draws a false bounds warning from the compiler).
  std::vector<uint8_t> text{static_cast<uint8_t>(version.size())};
  for (char c : version) text.push_back(static_cast<uint8_t>(c));
  sim_.SetResultBlock(5, text);
  ASSERT_TRUE(StartFieldbus(2));
  boxes.Clear();  // the frame's own, before the page
  ASSERT_TRUE(OpenPage({L"CanOpen CiA301"}));
  TVC2Frame_CanDS301* page = VC2Frame_CanDS301(0);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_can_device_type_dat->Caption() == L"00040193h"; }, 5000))
      << page->Panel_can_device_type_dat->Caption();
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_can_product_code_dat->Caption() == L"12345678h"; }, 5000));
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_can_device_name_dat->Caption() == std::wstring(32, L'N'); }, 5000))
      << page->Panel_can_device_name_dat->Caption();
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_can_software_version_dat->Caption() == L"4.39.02"; }, 5000));
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(CiA301FrameTest, UnderEtherCatTheCommunicationPageHidesNodeGuarding) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(StartFieldbus(3));
  boxes.Clear();
  ASSERT_TRUE(OpenPage({L"EtherCat", L"CanOpen CiA301", L"Dati Comunicazione"}));
  TVC2Frame_CanDS301_Dat_Com* page = VC2Frame_CanDS301_Dat_Com(0);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->FlowPanel_com_guard_time->Visible());
  EXPECT_FALSE(page->FlowPanel_com_life_time_factor->Visible());
  EXPECT_TRUE(page->Panel_can_COB_ID_emergency_srt->Visible());
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(CiA301FrameTest, SaveReachesTheDriveAsOneStoreWriteAndEndsWhenItsFlagFalls) {
  UiTest::MessageBoxRecorder boxes;
  // The drive stores until the test has seen the page notice it: a store of
  // a fixed length could end unseen on a loaded machine, which the page
  // rightly reports as a store that never started.
  sim_.SetStoreDuration(0xFFFFFFFFu);
  // Status word bit 9 clear: the tool may change what the bus controls
  // (edit rights bit 3), which the store asks for.
  sim_.SetStatusBit(9, 1, false);
  ASSERT_TRUE(StartFieldbus(2));
  boxes.Clear();
  ASSERT_TRUE(OpenPage({L"CanOpen CiA301", L"Dati Comunicazione"}));
  TVC2Frame_CanDS301_Dat_Com* page = VC2Frame_CanDS301_Dat_Com(0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return page->BitBtn_save0->GetEnabled(); }, 5000)) << _VxCm.EditRightsWord;
  UiTest::Click(page->BitBtn_save0);
  UiTest::Click(page->BitBtn_save0);
  ASSERT_TRUE(PumpUntil([&] { return StoreWrites(sim_) == 1; }, 20000));
  // The page sees the drive's flag: its button stays off while the drive
  // stores, and the store runs on.
  ASSERT_TRUE(PumpUntil(
      [&] { return (DrvLink().StatusFlags.load() & 0x08) != 0 && !page->BitBtn_save0->GetEnabled(); }, 20000));
  UiTest::ProcessMessagesFor(100);
  EXPECT_TRUE(page->StoreRunning());
  EXPECT_FALSE(page->BitBtn_save0->GetEnabled());
  // The drive ends its store: the drive's progress reaches the grid and the
  // store ends with the flag.
  sim_.SetStoreDuration(0);
  ASSERT_TRUE(PumpUntil([&] { return !page->StorePending() && !page->StoreRunning(); }, 20000));
  EXPECT_FALSE(sim_.Storing());
  EXPECT_TRUE(PumpUntil([&] { return page->Cell(3, 1).BarValue == 100; }, 20000)) << page->Cell(3, 1).BarValue;
  EXPECT_EQ(page->Cell(3, 1).BarMaximum, 100u);
  // The full bar as the grid paints it: black, "100%" in 9-point text.
  EXPECT_TRUE(GridCellShowsBar(page->StringGrid_par_write, 3, 1, clBlack, 100, 100, 9));
  EXPECT_FALSE(GridCellShowsBar(page->StringGrid_par_write, 3, 1, clNavy, 100, 100, 9));
  EXPECT_EQ(page->Panel_save_msg->Caption(), L"");
  EXPECT_EQ(StoreWrites(sim_), 1u);
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

// The store record (block 6) reaches the drive at the store step's pace,
// more than 20 ms apart on the page's 10 ms tick (every 30 ms), while the
// page stands idle: the page's own timer lets an idle tick wait for the
// frame's wake-ups, never one before a due step.
TEST_F(CiA301FrameTest, TheStoreRecordReachesTheDriveEveryStoreStepOfTheIdlePage) {
  const SchedulingProbe probe;
  ASSERT_TRUE(OpenTheIdleCommunicationPageFor3s());
  ExpectPace(StoreRecordStamps(sim_, 6), 30, 3000, probe);
}

// The page reads its two lists in turn, each more than 50 ms after the last
// accepted read: on the page's 10 ms tick one every 60 ms, so list A (the
// communication objects 1005h..1200h) every 120 ms; list B (the NMT and
// node-guarding states) goes by its image offsets, as its keys are not the
// drive's. Judged on the page's ticks as they ran (a late tick moves the
// gaps, not the rule), and every list A the ticks sent reached the drive.
TEST_F(CiA301FrameTest, TheCommunicationListsReachTheDriveMoreThan50MsApart) {
  ASSERT_TRUE(OpenTheCommunicationPage());
  TVC2Frame_CanDS301_Dat_Com* page = VC2Frame_CanDS301_Dat_Com(0);
  std::vector<double> at;
  {
    const PageReadTicks look(page);
    Idle3s();
    at = CommunicationListStamps(sim_);
    ExpectReadsOnTheirTicks(look, 50, page->Timer_com->Interval);
    // The cycle's first list is list A.
    ExpectSentListReceived(look, page->Cycle().Step(0).list, at);
  }
  EXPECT_GE(PaceOf(at).median, 100) << PaceOf(at).Text();
}

}  // namespace

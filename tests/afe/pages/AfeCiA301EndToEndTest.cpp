// The CiA 301 identity and communication pages end to end: the main form
// switched to the AFE line, the simulated AFE under CANopen plugged into
// the USB layer and connected with the frame's own button, the pages
// opened from their tree nodes. The identity shows the drive's vendor id,
// product code and device name; the store command reaches the drive and
// its progress comes back in block 5; the store record and the two lists
// keep their pace on the idle page. Also run against the simulated AFE
// that knows only the keys a real one knows (KnownKeys.*).
#include <gtest/gtest.h>

#include "afe/fieldbus/canopen/Afefrm_CanDS301.h"
#include "afe/fieldbus/canopen/Afefrm_CanDS301_Dat_Com.h"
#include "afe/tree/AfePageTree.h"
#include "core/AfeLiveValues.h"
#include "tests/afe/pages/AfeUsbFrameFixture.h"
#include "tests/support/PaceGaps.h"
#include "tests/support_pages/CiA301RequestStamps.h"
#include "tests/support_pages/PageReadTicks.h"

namespace {

class AfeCiA301EndToEnd : public AfeUsbFrameTest {
 protected:
  // The communication page opened from its tree under CANopen.
  ::testing::AssertionResult OpenTheCommunicationPage() {
    sim_.SetImageU16(AfeFields::kControlSource.offset, 2);  // CANopen
    if (!StartConnected()) return ::testing::AssertionFailure() << "not connected";
    if (!Pump([this] { return AfeFindTreeNode(Tree(), &AfeCiA301ComDataNode()) != nullptr; }))
      return ::testing::AssertionFailure() << "no tree entry";
    Open(AfeCiA301ComDataNode());
    if (!AfeFrame_CanDS301_Dat_Com(0)) return ::testing::AssertionFailure() << "the page did not open";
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

TEST_F(AfeCiA301EndToEnd, IdentityShowsTheDrivesValuesAndTheStoreReachesIt) {
  sim_.SetImageU16(AfeFields::kControlSource.offset, 2);  // CANopen
  sim_.WriteLive(kAfeLiveCiA301VendorId, {0x2A, 0x01, 0x00, 0x00});
  sim_.WriteLive(kAfeLiveCiA301ProductCode, {0x90, 0x04, 0xEC, 0xAF});
  sim_.SetStoreDuration(200);
  ASSERT_TRUE(StartConnected());
  ASSERT_TRUE(Pump([this] { return AfeFindTreeNode(Tree(), &AfeCiA301Node()) != nullptr; }));

  Open(AfeCiA301Node());
  TAfeFrame_CanDS301* id = AfeFrame_CanDS301(0);
  ASSERT_NE(id, nullptr);
  EXPECT_TRUE(Pump([id] {
    return id->Panel_can_vendor_ID_dat->Caption() == L"0000012Ah" &&
           id->Panel_can_product_code_dat->Caption() == L"AFEC0490h" &&
           id->Panel_can_device_name_dat->Caption() == L"QRV AFE";
  })) << WideToUtf8(id->Panel_can_vendor_ID_dat->Caption()) << " "
      << WideToUtf8(id->Panel_can_device_name_dat->Caption());

  Open(AfeCiA301ComDataNode());
  TAfeFrame_CanDS301_Dat_Com* com = AfeFrame_CanDS301_Dat_Com(0);
  ASSERT_NE(com, nullptr);
  ASSERT_TRUE(Pump([com] { return com->BitBtn_save0->Enabled(); }));
  UiTest::Click(com->BitBtn_save0);
  EXPECT_TRUE(Pump([this] { return sim_.StoresStarted() == 1; }));
  EXPECT_TRUE(Pump([com] { return !com->StoreRunning() && !com->StorePending(); }));
  EXPECT_EQ(com->Panel_save_msg->Caption(), L"");
}

// Block 5 (the store record) reaches the drive at the store step's pace,
// more than 20 ms apart on the page's 10 ms tick (every 30 ms), while the
// page stands idle: its own timer's idle wait never holds a due step back.
TEST_F(AfeCiA301EndToEnd, Block5ReachesTheDriveEveryStoreStepOfTheIdlePage) {
  const SchedulingProbe probe;
  ASSERT_TRUE(OpenTheIdleCommunicationPageFor3s());
  ExpectPace(StoreRecordStamps(sim_, 5), 30, 3000, probe);
}

// The page reads its two lists in turn, each more than 50 ms after the last
// accepted read: on the page's 10 ms tick one every 60 ms, so the list of
// the communication objects (1005h..1200h) every 120 ms. Judged on the
// page's ticks as they ran (a late tick moves the gaps, not the rule), and
// every list of the communication objects the ticks sent reached the drive.
TEST_F(AfeCiA301EndToEnd, TheCommunicationListsReachTheDriveMoreThan50MsApart) {
  ASSERT_TRUE(OpenTheCommunicationPage());
  TAfeFrame_CanDS301_Dat_Com* page = AfeFrame_CanDS301_Dat_Com(0);
  std::vector<double> at;
  {
    const PageReadTicks look(page);
    Idle3s();
    at = CommunicationListStamps(sim_);
    ExpectReadsOnTheirTicks(look, 50, page->Timer_com->Interval);
    // The cycle's first list is that of the communication objects.
    ExpectSentListReceived(look, page->Cycle().Step(0).list, at);
  }
  EXPECT_GE(PaceOf(at).median, 100) << PaceOf(at).Text();
}

}  // namespace

// "Limiti" as the user reaches it: the main form's device selector, the
// VC1 frame connected to the simulated drive under Modbus control through
// its port combo and connect button, the page opened from its tree entry.
// A limit the drive changes shows within a poll; a limit typed on the page
// reaches the drive's image. Once with a drive that knows every index, once
// with one that knows only the given ones.
#include "tests/vc1/main/FrameFixture.h"
#include "vc1/pages/VC1Frm_limiti.h"

using namespace vc1frame;

namespace {

class LimitsFrame : public Vc1FrameKeysTest {
 protected:
  void SetUp() override {
    Vc1FrameKeysTest::SetUp();
    sim->Drive().WithImage([](std::vector<uint8_t>& img) {
      PutBe16(img, vc1off::ControlType, 1);  // Modbus control, drive order
      img[194] = 0x13;  // speed limit 5000
      img[195] = 0x88;
      img[196] = 0x07;  // current limit 200.0 %
      img[197] = 0xD0;
    });
    DriveFollowsItsBus();
  }
};

TEST_P(LimitsFrame, TheTreeEntryShowsThePageThatFollowsAndEditsTheDrive) {
  TVC1FrameMain* f = Open();
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  ASSERT_TRUE(OpenEntry(f, L"Setup Avanzato", L"Limiti"));
  TVC1Frame_limiti* page = VC1Frame_limiti(0);
  ASSERT_NE(page, nullptr) << "the page replaces the stub";
  EXPECT_EQ(page->GetParent(), f->ScrollBox_Menu);
  EXPECT_EQ(Vc1StubPageInstance("VC1Frm_limiti", 0), nullptr);
  EXPECT_EQ(page->MemoCurrentLimit->Memo->Text(), L"200.0");
  EXPECT_EQ(page->MemoSpeedLimit->Memo->Text(), L"5000");
  // The frame's rights reached the page: linked with a compatible firmware,
  // the drive following its bus, so its Modbus values are shown but locked.
  EXPECT_TRUE(PumpUntil([] { return _VC1.EditRightsWord == 0x01; }, 5000));
  EXPECT_FALSE(page->MemoSpeedLimit->Memo->Enabled());

  // Changed in the drive: shown within a poll.
  sim->Drive().WithImage([](std::vector<uint8_t>& img) {
    img[196] = 0x09;  // 250.0 %
    img[197] = 0xC4;
  });
  EXPECT_TRUE(PumpUntil([&] { return page->MemoCurrentLimit->Memo->Text() == L"250.0"; }, 10000));

  // The user takes the drive over with the remote button: the editors open.
  ASSERT_TRUE(PumpUntil([f] { return f->SpeedButton_bus_remote->Enabled(); }, 5000));
  UiTest::Click(f->SpeedButton_bus_remote);
  ASSERT_TRUE(PumpUntil([&] { return page->MemoSpeedLimit->Memo->Enabled(); }, 5000));
  EXPECT_EQ(_VC1.EditRightsWord & 0x08, 0x08);

  // Typed on the page: in the drive's image.
  UiTest::TypeText(page->MemoSpeedLimit->Memo, L"4000");
  EXPECT_TRUE(PumpUntil([&] { return sim->Drive().ReadImage(194, 2) == std::vector<uint8_t>{0x0F, 0xA0}; }, 10000));
  // And the page keeps it while the drive reads it back.
  EXPECT_TRUE(PumpUntil([&] { return page->MemoSpeedLimit->Memo->Text() == L"4000"; }, 2000));
  EXPECT_EQ(sim->UnknownKeyRequests(), 0u);

  // Disconnected (without storing the changed data): the rights go to 0
  // and the page's editors follow.
  UiTest::MessageBoxRecorder answers;
  answers.Answers.push_back(7);  // "No"
  UiTest::Click(f->BitBtn_disconnect);
  EXPECT_TRUE(PumpUntil([&] { return !page->MemoSpeedLimit->Memo->Enabled(); }, 5000));
  EXPECT_EQ(_VC1.EditRightsWord, 0);
}

INSTANTIATE_TEST_SUITE_P(SimModes, LimitsFrame, ::testing::Bool(), SimModeName);

}  // namespace

// "Rampe", "Memoria Allarmi" and "Bus di Campo" as the user reaches them:
// the VC1 frame connected to the simulated drive under Modbus control, each
// page opened from its tree entry. The ramp picture follows a ramp the
// drive changes; the alarm list shows the drive's log, newest first; a bus
// control type chosen on the page reaches the drive, the image is read
// again and the tree shows the new control subtree.
#include "tests/vc1/main/FrameFixture.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_speed_rampe.h"
#include "vc1/pages/VC1Frm_field_bus.h"
#include "vc1/pages/VC1Frm_mem_alarm.h"

using namespace vc1frame;

namespace {

void PutBe32(std::vector<uint8_t>& img, uint32_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) img[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

class AlarmRampsFrame : public Vc1FrameKeysTest {
 protected:
  void SetUp() override {
    Vc1FrameKeysTest::SetUp();
    sim->Drive().WithImage([](std::vector<uint8_t>& img) {
      PutBe16(img, vc1off::ControlType, 1);  // Modbus control, drive order
      for (uint32_t at : {572u, 576u, 580u, 584u}) PutBe32(img, at, 1000);
      PutBe32(img, 588, 100);
    });
    DriveFollowsItsBus();
  }
};

TEST_P(AlarmRampsFrame, TheRampPictureFollowsARampTheDriveChanges) {
  TVC1FrameMain* f = Open();
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  ASSERT_TRUE(OpenEntry(f, L"Velocità Principale", L"Rampe"));
  TVC1Frame_mdb_speed_rampe* page = VC1Frame_mdb_speed_rampe(0);
  ASSERT_NE(page, nullptr) << "the page replaces the stub";
  EXPECT_EQ(page->GetParent(), f->ScrollBox_Menu);
  EXPECT_EQ(page->DrawnAccel, 1000u);
  EXPECT_EQ(page->PageControl_rampe->GetTabIndex(), 0);
  // The drive's CCW deceleration changes: its tab to front, marked.
  sim->Drive().WithImage([](std::vector<uint8_t>& img) { PutBe32(img, 584, 250); });
  EXPECT_TRUE(PumpUntil([&] { return page->DrawnDecel == 250u; }, 10000));
  EXPECT_EQ(page->PageControl_rampe->GetTabIndex(), 1);
  EXPECT_EQ(page->HighlightPart, RampMark::Decel);
  EXPECT_EQ(page->DrawnDirection, 2);
  EXPECT_EQ(sim->UnknownKeyRequests(), 0u);
}

TEST_P(AlarmRampsFrame, TheAlarmListShowsTheDrivesLog) {
  std::vector<uint8_t> log(17, 0);
  log[0] = 0x11;   // a warning, overspeed
  log[1] = 0x85;   // the newest: an alarm, fault voltage
  log[16] = 1;     // newest position
  sim->SetAlarmLog(log);
  TVC1FrameMain* f = Open();
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  ASSERT_TRUE(OpenEntry(f, L"Setup Avanzato", L"Memoria Allarmi"));
  TVC1Frame_mem_alarm* page = VC1Frame_mem_alarm(0);
  ASSERT_NE(page, nullptr);
  uint8_t shown[17] = {};
  EXPECT_TRUE(PumpUntil(
      [&] {
        page->Log(shown);
        return shown[0] == 1 && shown[2] == 0x85;
      },
      10000));
  const unsigned lang = Settings.UiLanguage;
  Settings.UiLanguage = 1;
  EXPECT_EQ(Vc1AlarmLogCellOf(1, 1, shown, true).Text, L"Fault Voltage");
  EXPECT_EQ(Vc1AlarmLogCellOf(2, 2, shown, true).Text, L"F  - [17]");
  EXPECT_EQ(Vc1AlarmLogCellOf(1, 3, shown, true).Text, L"-----");
  Settings.UiLanguage = static_cast<uint8_t>(lang);
}

TEST_P(AlarmRampsFrame, ABusTypeChosenOnThePageReadsTheImageAgainAndChangesTheTree) {
  TVC1FrameMain* f = Open();
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  TTreeNode* node = nullptr;
  for (TTreeNode* n = f->TreeView_menu->Items->GetFirstNode(); n; n = n->GetNext())
    if (n->GetText() == L"Bus di Campo" && !n->Parent) node = n;
  ASSERT_NE(node, nullptr);
  UiTest::SelectTreeNode(f->TreeView_menu, node);
  TVC1Frame_field_bus* page = VC1Frame_field_bus(0);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(Entry(f->TreeView_menu, L"CanOpen CiA402", L"Controllo"), nullptr);
  // The user takes the drive over, then chooses CANopen.
  ASSERT_TRUE(PumpUntil([f] { return f->SpeedButton_bus_remote->Enabled(); }, 5000));
  UiTest::Click(f->SpeedButton_bus_remote);
  ASSERT_TRUE(PumpUntil([&] { return page->ComboBox_bus_control_type->Enabled(); }, 5000));
  UiTest::SelectComboItem(page->ComboBox_bus_control_type, 2);
  EXPECT_TRUE(PumpUntil([&] { return sim->Drive().ReadImage(110, 2) == std::vector<uint8_t>{0x00, 0x02}; }, 10000));
  EXPECT_TRUE(PumpUntil([&] { return ImageValid(); }, 15000)) << "the whole image is read again";
  EXPECT_TRUE(PumpUntil([&] { return Entry(f->TreeView_menu, L"CanOpen CiA402", L"Controllo") != nullptr; }, 5000));
  EXPECT_EQ(Entry(f->TreeView_menu, L"Velocità Principale", L"Rampe"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(SimModes, AlarmRampsFrame, ::testing::Bool(), SimModeName);

}  // namespace

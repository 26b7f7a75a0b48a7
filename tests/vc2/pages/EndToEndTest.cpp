// The limits page over the real Ethernet link against the simulated drive
// on loopback: the user's edit reaches the drive's image, and a value the
// drive changes reaches the page through its own polling. The fieldbus
// page there: the Profinet interface's live identity, and a saved drive
// name in the list of discovered drives.
#include <cstdlib>
#include <mutex>

#include "LimitsOffsets.h"
#include "SimPageFixture.h"
#include "core/DevUserDict.h"
#include "platform/sys/Files.h"
#include "tests/sim/vc2/SimVc2Profinet.h"
#include "vc2/pages/control/Vc2frm_field_bus.h"
#include "vc2/pages/regulators/Vc2frm_limiti.h"

using namespace pagetest;

namespace {

using L = TVC2Frame_limiti;

class EndToEndTest : public pagetest::SimPageTest {
 protected:
  void SetUp() override {
    SetUpGlobals(2);
    ASSERT_TRUE(sim.StartEthernet());
    sim.SetImageU16(90, 1);  // Modbus controls the drive
    sim.SetImageU8(1, 4);    // drive size row 4 of model 2
    sim.SetImageU16(58, 1000);
    sim.SetImageU16(222, 1000);
    sim.SetImageU16(kOffSpeedLimit, 3000);
    sim.SetImageU16(kOffCurrentLimit, 1500);
    sim.SetImageU16(kOffSettingFlags2, 0);
    PointLinkAtSim();
    ShowHost(480, 360);
  }

  void TearDown() override {
    Vc2frm_limiti::PageDestroy(0);
    CloseHost();
    StopEthernet();
    TearDownGlobals();
  }

  // Discovery, claim, identity and the whole image; then what the main
  // frame's first set-up does for the pages.
  void Connect(uint8_t busControlState, uint16_t rights) {
    ASSERT_NO_FATAL_FAILURE(ConnectEthernet());
    FinishConnect(busControlState, rights);
  }

  L* Page() { return VC2Frame_limiti(0); }
};

TEST_F(EndToEndTest, TheUsersLimitReachesTheDrive) {
  Connect(0x30, 0x09);  // the tool commands the drive
  ASSERT_EQ(_VxCm._DrvAfeCm.ControlSource[0], 1);
  Vc2frm_limiti::PageCreate(0, host);
  ASSERT_NE(Page(), nullptr);
  EXPECT_EQ(Page()->MemoSpeedLimit->Memo->Text(), L"3000");
  EXPECT_EQ(Page()->MemoCurrentLimit->Memo->Text(), L"150.0");
  EXPECT_EQ(Page()->Label_cor_set->Caption(), L"15.00A");

  UiTest::TypeText(Page()->MemoSpeedLimit->Memo, L"2500");
  EXPECT_TRUE(WaitUntil([&] { return sim.ImageU16(kOffSpeedLimit) == 2500; })) << "speed limit not written";
  UiTest::TypeText(Page()->MemoCurrentLimit->Memo, L"120.5");
  EXPECT_TRUE(WaitUntil([&] { return sim.ImageU16(kOffCurrentLimit) == 1205; })) << "current limit not written";
  // Auto-save: the drive keeps them.
  const auto saved = sim.SavedImage();
  EXPECT_EQ(saved[kOffSpeedLimit] | saved[kOffSpeedLimit + 1] << 8, 2500);
  // The page polls its list meanwhile.
  EXPECT_TRUE(PumpUntil([&] { return sim.ReceivedCount(CMD_READ_LIST) >= 2; }));
  EXPECT_TRUE(warnings.empty());
}

TEST_F(EndToEndTest, AValueTheDriveChangesShowsOnThePage) {
  Connect(0x20, 0x01);  // the fieldbus master commands the drive
  Vc2frm_limiti::PageCreate(0, host);
  ASSERT_NE(Page(), nullptr);
  PumpUntil([] { return false; }, 100);
  sim.SetImageU16(kOffSpeedLimit, 1234);
  EXPECT_TRUE(PumpUntil([&] { return Page()->MemoSpeedLimit->Memo->Text() == L"1234"; })) << "not refreshed";
  EXPECT_EQ(Page()->MemoSpeedLimit->Memo->Text(), L"1234");

  // A look at the page as the user sees it.
  const char* tmp = std::getenv("FVS_TEST_TMP");
  const UnicodeString dir = tmp ? Utf8ToWide(tmp) : UnicodeString(L"/tmp");
  ForceDirectories(dir);
  EXPECT_TRUE(UiTest::GrabToPng(Page(), dir + L"/limits_page.png"));
}

TEST_F(EndToEndTest, FieldbusPageShowsTheProfinetIdentityAndRenamesTheDiscoveredDrive) {
  // A maker's table names the identity block by a key the drive knows.
  std::string error;
  uint32_t rows = 0;
  ASSERT_TRUE(DevApplyUserTables({{"dict/pn.dict", SimPnIdentityMakersRow(0x20F)}}, error, rows)) << error;
  DevSelectVc2Dictionary();
  SimKnowProfinetIdentityKey(sim, 0x20F);
  SimSetProfinetIdentity(sim, {192, 168, 0, 10}, "pn-station");
  sim.SetImageU16(90, 4);
  sim.SetImageU16(88, 0x0008);
  sim.SetFieldbusBoard(4);
  Connect(0x20, 0x09);
  ASSERT_EQ(_VxCm._DrvAfeCm.ControlSource[0], 4);
  static std::vector<UnicodeString> combo;
  combo.clear();
  NetHooks().driveComboIndex = [] { return 0; };
  NetHooks().fillDriveCombo = [](const std::vector<UnicodeString>& items, int) { combo = items; };

  PageUnit& unit = Vc2frm_field_bus::Unit();
  unit.PageCreate(0, host);
  TVC2Frame_field_bus* page = VC2Frame_field_bus(0);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_StationName_dat->Caption() == L"pn-station"; }))
      << "identity not shown";
  EXPECT_EQ(page->Panel_IpAddr->Caption(), L"192.168.  0. 10");

  page->Edit_name->Text = L"LINE-7";
  page->BitBtn_SalvaClick(nullptr);
  EXPECT_TRUE(WaitUntil([&] {
    const auto name = sim.ReadImage(1280, 6);
    return std::string(name.begin(), name.end()) == "LINE-7";
  })) << "name not written";
  EXPECT_EQ(std::string(NetDiscoveredDrives()[0].Name, 6), "LINE-7");
  ASSERT_FALSE(combo.empty());
  EXPECT_EQ(combo[0], L"01-LINE-7");

  unit.PageDestroy(0);
  DevResetUserTables();
  DevSelectVc2Dictionary();
}

}  // namespace

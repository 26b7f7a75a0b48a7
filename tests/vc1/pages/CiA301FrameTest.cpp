// The CiA 301 pages as the user reaches them: the VC1 frame connected to
// the simulated drive under CANopen control, "CanOpen CiA301" and its
// "Dati Comunicazione" opened from the tree. The identity shows the
// drive's device name (block 4) and vendor id (1018h.1); the three save
// buttons reach the drive as three writes of "save" to 1010h.1..3, and the
// drive's progress reaches the grid. Once with a drive that knows every
// index, once with one that knows only the given ones.
#include "tests/vc1/main/FrameFixture.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS301.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS301_Dat_Com.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS301_Emerg_Store.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS301_RPDO_Map.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS301_TPDO_Map.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Ctrl.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Ctrl_Var.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_stm.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_ctrl.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_ctrl_var.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_stm.h"

using namespace vc1frame;

namespace {

class CiA301Frame : public Vc1FrameKeysTest {
 protected:
  void SetUp() override {
    Vc1FrameKeysTest::SetUp();
    sim->Drive().WithImage([](std::vector<uint8_t>& img) {
      PutBe16(img, vc1off::ControlType, 2);  // CANopen control, drive order
    });
    DriveFollowsItsBus();
  }

  // The drive reporting `statusWord`, then the frame connected online.
  TVC1FrameMain* OpenOnlineWithStatus(uint16_t statusWord) {
    simvc1::Vc1Status st{};
    st.statusWord = statusWord;
    sim->SetStatus(st);
    TVC1FrameMain* f = Open();
    if (f) ConnectOnline();
    return f;
  }

  struct Page {
    const wchar_t* parent;
    const wchar_t* caption;
    PageUnit& unit;
  };
  // The page's entry selected in the tree: its page replaces the stub.
  static void OpenFromTree(TVC1FrameMain* f, const Page& p) {
    TTreeNode* node = Entry(f->TreeView_menu, p.parent, p.caption);
    ASSERT_NE(node, nullptr) << p.unit.Name;
    UiTest::SelectTreeNode(f->TreeView_menu, node);
    ASSERT_NE(p.unit.Instance(0), nullptr) << p.unit.Name << " replaces the stub";
  }
};

TEST_P(CiA301Frame, IdentityShowsTheDrivesNameAndVendorAndSaveReachesTheDriveThreeTimes) {
  TVC1FrameMain* f = Open();
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  ASSERT_TRUE(OpenEntry(f, nullptr, L"CanOpen CiA301"));
  TVC1Frame_CanDS301* identity = VC1Frame_CanDS301(0);
  ASSERT_NE(identity, nullptr) << "the page replaces the stub";
  EXPECT_TRUE(
      PumpUntil([&] { return identity->Panel_can_device_name_dat->Caption() == L"VC1-SIM CANopen drive"; }, 10000));
  EXPECT_TRUE(PumpUntil([&] { return identity->Panel_can_vendor_ID_dat->Caption() == L"000002A5h"; }, 10000));
  EXPECT_EQ(identity->Panel_can_software_version_dat->Caption(), L"VC1 3.22");

  ASSERT_TRUE(OpenEntry(f, L"CanOpen CiA301", L"Dati Comunicazione"));
  TVC1Frame_CanDS301_Dat_Com* page = VC1Frame_CanDS301_Dat_Com(0);
  ASSERT_NE(page, nullptr);
  // Followed by the drive only: the store is the commanding tool's.
  EXPECT_FALSE(page->BitBtn_save0->Enabled());
  ASSERT_TRUE(PumpUntil([f] { return f->SpeedButton_bus_remote->Enabled(); }, 5000));
  UiTest::Click(f->SpeedButton_bus_remote);
  ASSERT_TRUE(PumpUntil([&] { return page->BitBtn_save2->Enabled(); }, 5000));
  UiTest::Click(page->BitBtn_save0);
  ASSERT_TRUE(PumpUntil([&] { return page->BitBtn_save1->Enabled(); }, 5000));
  UiTest::Click(page->BitBtn_save1);
  ASSERT_TRUE(PumpUntil([&] { return page->BitBtn_save2->Enabled(); }, 5000));
  UiTest::Click(page->BitBtn_save2);
  EXPECT_TRUE(PumpUntil([&] { return sim->StoreWrites().size() >= 3; }, 10000));
  const auto writes = sim->StoreWrites();
  ASSERT_EQ(writes.size(), 3u);
  for (uint8_t i = 0; i < 3; ++i) {
    EXPECT_EQ(writes[i].first, i + 1);
    EXPECT_EQ(writes[i].second, 0x65766173u);
  }
  // The drive's progress comes back through block 6 to its end.
  EXPECT_TRUE(PumpUntil(
      [] {
        return _VC1.Bus.Store[2].Total == simvc1::TSimVc1::kStoreTotal &&
               _VC1.Bus.Store[2].Done == simvc1::TSimVc1::kStoreTotal;
      },
      10000));
  EXPECT_EQ(page->Cell(1, 3).Text, L"65766173h");
  EXPECT_EQ(page->StoreRunning(), -1);
  EXPECT_EQ(page->Panel_save_msg->Caption(), L"");
  EXPECT_EQ(sim->UnknownKeyRequests(), 0u);
}

TEST_P(CiA301Frame, EveryCanOpenPageOpensFromItsTreeEntryAndShowsTheDrive) {
  sim->Drive().WithImage([](std::vector<uint8_t>& img) {
    img[1540] = 0;  // 1003h.1 = 3210h, drive order
    img[1541] = 0;
    img[1542] = 0x32;
    img[1543] = 0x10;
    img[1572] = 1;  // one error
  });
  TVC1FrameMain* f = OpenOnlineWithStatus(0x0237);  // operation enabled, remote
  ASSERT_NE(f, nullptr);
  const Page pages[] = {{L"CanOpen CiA301", L"Allarmi", VC1Frm_CanDS301_Emerg_Store::Unit()},
                        {L"CanOpen CiA301", L"RPDO Map", VC1Frm_CanDS301_RPDO_Map::Unit()},
                        {L"CanOpen CiA301", L"TPDO Map", VC1Frm_CanDS301_TPDO_Map::Unit()},
                        {nullptr, L"CanOpen CiA402", VC1Frm_CanDS402_stm::Unit()},
                        {L"CanOpen CiA402", L"Controllo", VC1Frm_CanDS402_Ctrl::Unit()},
                        {L"CanOpen CiA402", L"Impost. Controllo", VC1Frm_CanDS402_Ctrl_Var::Unit()}};
  for (const Page& p : pages) {
    ASSERT_NO_FATAL_FAILURE(OpenFromTree(f, p));
    if (&p.unit == &VC1Frm_CanDS301_Emerg_Store::Unit()) {
      TVC1Frame_CanDS301_Emerg_Store* alarms = VC1Frame_CanDS301_Emerg_Store(0);
      EXPECT_TRUE(PumpUntil([&] { return alarms->Cell(1, 1).Text == L"00003210h"; }, 10000));
      EXPECT_EQ(alarms->Cell(2, 1).Colour, clRed);
      EXPECT_EQ(alarms->Panel_can_number_errors_dat->Caption(), L"1");
    }
    if (&p.unit == &VC1Frm_CanDS402_stm::Unit()) {
      TVC1Frame_CanDS402_stm* stm = VC1Frame_CanDS402_stm(0);
      EXPECT_TRUE(PumpUntil([&] { return stm->Panel_state_machine_dat->Caption() == L"Operation enabled"; }, 10000));
      EXPECT_EQ(stm->Panel_status_word->Caption(), L"0237h");
    }
    if (&p.unit == &VC1Frm_CanDS402_Ctrl::Unit()) {
      TVC1Frame_CanDS402_Ctrl* ctrl = VC1Frame_CanDS402_Ctrl(0);
      EXPECT_TRUE(PumpUntil([&] { return ctrl->Panel_status_word_dat->Caption() == L"0237h"; }, 10000));
    }
  }
  EXPECT_EQ(sim->UnknownKeyRequests(), 0u);
}

// A drive already in fault when the page opens shows "Fault", and so again
// after it left the fault and fell back into it.
TEST_P(CiA301Frame, TheCiA402PageNamesTheFaultTheDriveIsIn) {
  TVC1FrameMain* f = OpenOnlineWithStatus(0x0208);  // fault, remote
  ASSERT_NE(f, nullptr);
  ASSERT_NO_FATAL_FAILURE(OpenFromTree(f, {nullptr, L"CanOpen CiA402", VC1Frm_CanDS402_stm::Unit()}));
  TVC1Frame_CanDS402_stm* stm = VC1Frame_CanDS402_stm(0);
  const auto shows = [&](const wchar_t* state) {
    return PumpUntil([&] { return stm->Panel_state_machine_dat->Caption() == state; }, 10000);
  };
  EXPECT_TRUE(shows(L"Fault")) << std::wstring(stm->Panel_state_machine_dat->Caption());
  EXPECT_EQ(stm->Panel_status_word->Caption(), L"0208h");
  const struct {
    uint16_t status;
    const wchar_t* state;
  } steps[] = {{0x0240, L"Switch on disabled"}, {0x020F, L"Fault reaction active"}, {0x0208, L"Fault"}};
  for (const auto& step : steps) {
    simvc1::Vc1Status st{};
    st.statusWord = step.status;
    sim->SetStatus(st);
    EXPECT_TRUE(shows(step.state)) << step.status << ": " << std::wstring(stm->Panel_state_machine_dat->Caption());
  }
}

TEST_P(CiA301Frame, EveryModbusPageOpensFromItsTreeEntry) {
  sim->Drive().WithImage([](std::vector<uint8_t>& img) {
    PutBe16(img, vc1off::ControlType, 1);  // Modbus control
  });
  TVC1FrameMain* f = OpenOnlineWithStatus(0x0213);  // bit 4 wins: fault
  ASSERT_NE(f, nullptr);
  const Page pages[] = {{nullptr, L"ModBus", VC1Frm_mdb_stm::Unit()},
                        {L"ModBus", L"Controllo", VC1Frm_mdb_ctrl::Unit()},
                        {L"ModBus", L"Impost. Controllo", VC1Frm_mdb_ctrl_var::Unit()}};
  for (const Page& p : pages) {
    ASSERT_NO_FATAL_FAILURE(OpenFromTree(f, p));
    if (TVC1Frame_mdb_stm* stm = &p.unit == &VC1Frm_mdb_stm::Unit() ? VC1Frame_mdb_stm(0) : nullptr) {
      EXPECT_TRUE(PumpUntil([&] { return stm->Panel_state_machine_dat->Caption() == L"Fault"; }, 10000));
    }
    if (TVC1Frame_mdb_ctrl* ctrl = &p.unit == &VC1Frm_mdb_ctrl::Unit() ? VC1Frame_mdb_ctrl(0) : nullptr) {
      EXPECT_TRUE(PumpUntil([&] { return ctrl->Panel_status_word_dat->Caption() == L"0213h"; }, 10000));
    }
  }
  EXPECT_EQ(sim->UnknownKeyRequests(), 0u);
}

INSTANTIATE_TEST_SUITE_P(SimModes, CiA301Frame, ::testing::Bool(), SimModeName);

}  // namespace

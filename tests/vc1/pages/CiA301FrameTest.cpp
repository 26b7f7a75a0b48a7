// The CiA 301 pages as the user reaches them: the VC1 frame connected to
// the simulated drive under CANopen control, "CanOpen CiA301" and its
// "Dati Comunicazione" opened from the tree. The identity shows the
// drive's device name (block 4) and vendor id (1018h.1); the three save
// buttons reach the drive as three writes of "save" to 1010h.1..3, and the
// drive's progress reaches the grid. Once with a drive that knows every
// index, once with one that knows only the given ones.
#include "tests/vc1/main/FrameFixture.h"
#include "vc1/pages/VC1Frm_CanDS301.h"
#include "vc1/pages/VC1Frm_CanDS301_Dat_Com.h"

using namespace vc1frame;

namespace {

class CiA301Frame : public Vc1FrameTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    Vc1FrameTest::SetUp();
    sim->SetKnownKeysOnly(GetParam());
    sim->Drive().WithImage([](std::vector<uint8_t>& img) {
      img[vc1off::ControlType] = 0;  // CANopen control, drive order
      img[vc1off::ControlType + 1] = 2;
    });
    simvc1::Vc1Status st{};
    st.statusWord = 0x0200;
    sim->SetStatus(st);
  }
  static TTreeNode* Entry(TTreeView* tree, const wchar_t* parent, const wchar_t* caption) {
    for (TTreeNode* n = tree->Items->GetFirstNode(); n; n = n->GetNext())
      if (n->GetText() == caption && ((!parent && !n->Parent) || (parent && n->Parent && n->Parent->GetText() == parent)))
        return n;
    return nullptr;
  }
};

TEST_P(CiA301Frame, IdentityShowsTheDrivesNameAndVendorAndSaveReachesTheDriveThreeTimes) {
  TVC1FrameMain* f = Open();
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  TTreeNode* root = Entry(f->TreeView_menu, nullptr, L"CanOpen CiA301");
  ASSERT_NE(root, nullptr);
  UiTest::SelectTreeNode(f->TreeView_menu, root);
  TVC1Frame_CanDS301* identity = VC1Frame_CanDS301(0);
  ASSERT_NE(identity, nullptr) << "the page replaces the stub";
  EXPECT_TRUE(PumpUntil([&] { return identity->Panel_can_device_name_dat->Caption() == L"VC1-SIM CANopen drive"; },
                        10000));
  EXPECT_TRUE(PumpUntil([&] { return identity->Panel_can_vendor_ID_dat->Caption() == L"000002A5h"; }, 10000));
  EXPECT_EQ(identity->Panel_can_software_version_dat->Caption(), L"VC1 3.22");

  TTreeNode* data = Entry(f->TreeView_menu, L"CanOpen CiA301", L"Dati Comunicazione");
  ASSERT_NE(data, nullptr);
  UiTest::SelectTreeNode(f->TreeView_menu, data);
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
  EXPECT_TRUE(PumpUntil([] { return _VC1.Bus.Store[2].Total == simvc1::TSimVc1::kStoreTotal &&
                                    _VC1.Bus.Store[2].Done == simvc1::TSimVc1::kStoreTotal; },
                        10000));
  EXPECT_EQ(page->Cell(1, 3).Text, L"65766173h");
  EXPECT_EQ(page->StoreRunning(), -1);
  EXPECT_EQ(page->Panel_save_msg->Caption(), L"");
  EXPECT_EQ(sim->UnknownKeyRequests(), 0u);
}

INSTANTIATE_TEST_SUITE_P(SimModes, CiA301Frame, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "KnownKeysOnly" : "AllKeys"; });

}  // namespace

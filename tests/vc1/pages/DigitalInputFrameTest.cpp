// "Ingressi Digitali" as the user reaches it: the main form's device
// selector, the VC1 frame connected to the simulated drive under Modbus
// control, the page opened from its entry under "ModBus". It shows the
// position the drive latched (two registers joined), and a limit switch
// enabled on the page reaches the drive's settings word. Once with a drive
// that knows every index, once with one that knows only the given ones.
#include "tests/vc1/main/FrameFixture.h"
#include "vc1/pages/VC1Frm_mdb_input.h"

using namespace vc1frame;

namespace {

class DigitalInputFrame : public Vc1FrameTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    Vc1FrameTest::SetUp();
    sim->SetKnownKeysOnly(GetParam());
    sim->Drive().WithImage([](std::vector<uint8_t>& img) {
      img[vc1off::ControlType] = 0;  // Modbus control, drive order
      img[vc1off::ControlType + 1] = 1;
      img[Vc1Fields::kModbusControlMode.offset] = 0;  // speed
      img[Vc1Fields::kModbusControlMode.offset + 1] = 0;
      img[Vc1Fields::kSettingInputs.offset] = 0x02;  // one-shot measurement
      img[Vc1Fields::kSettingInputs.offset + 1] = 0x00;
    });
    // The initial position the drive latched: 100000, high register first.
    sim->SetListValue(0x041D, 0, {0x00, 0x01});
    sim->SetListValue(0x041E, 0, {0x86, 0xA0});
    simvc1::Vc1Status st{};
    st.statusWord = 0x0200;  // the drive follows its bus until the user takes it over
    sim->SetStatus(st);
  }
  static TTreeNode* Entry(TTreeView* tree, const wchar_t* parent, const wchar_t* caption) {
    for (TTreeNode* n = tree->Items->GetFirstNode(); n; n = n->GetNext())
      if (n->GetText() == caption && n->Parent && n->Parent->GetText() == parent) return n;
    return nullptr;
  }
};

TEST_P(DigitalInputFrame, TheTreeEntryShowsTheLatchedPositionAndSetsTheDrivesInputSettings) {
  TVC1FrameMain* f = Open();
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  TTreeNode* node = Entry(f->TreeView_menu, L"ModBus", L"Ingressi Digitali");
  ASSERT_NE(node, nullptr);
  UiTest::SelectTreeNode(f->TreeView_menu, node);
  TVC1Frame_mdb_input* page = VC1Frame_mdb_input(0);
  ASSERT_NE(page, nullptr) << "the page replaces the stub";
  EXPECT_EQ(page->GetParent(), f->ScrollBox_Menu);
  EXPECT_EQ(Vc1StubPageInstance("VC1Frm_mdb_input", 0), nullptr);
  EXPECT_EQ(page->Panel_in5_pos_mis_dat->Caption(), L"0200h");
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_pos_cmp_mis1_dat->Caption() == L"100000"; }, 10000));

  // The user takes the drive over; the limit switch CW is enabled on the page.
  ASSERT_TRUE(PumpUntil([f] { return f->SpeedButton_bus_remote->Enabled(); }, 5000));
  UiTest::Click(f->SpeedButton_bus_remote);
  ASSERT_TRUE(PumpUntil([&] { return page->CheckBox_fine_corsa_CW_enable->Enabled(); }, 5000));
  UiTest::Click(page->CheckBox_fine_corsa_CW_enable);
  EXPECT_TRUE(PumpUntil(
      [&] { return sim->Drive().ReadImage(Vc1Fields::kSettingInputs.offset, 2) == std::vector<uint8_t>{0x02, 0x01}; },
      10000));
  // The page keeps it while the drive reads it back.
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_par_inset_fine_corsa_CW->Caption() == L"0201h"; }, 2000));
  EXPECT_TRUE(page->CheckBox_fine_corsa_CW_enable->Checked());

  // A new latched position shows within a poll.
  sim->SetListValue(0x041E, 0, {0x86, 0xA1});
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_pos_cmp_mis1_dat->Caption() == L"100001"; }, 10000));
  EXPECT_EQ(sim->UnknownKeyRequests(), 0u);

  UiTest::MessageBoxRecorder answers;
  answers.Answers.push_back(7);  // "No": leave without storing
  UiTest::Click(f->BitBtn_disconnect);
  EXPECT_TRUE(PumpUntil([&] { return !page->CheckBox_fine_corsa_CW_enable->Enabled(); }, 5000));
}

INSTANTIATE_TEST_SUITE_P(SimModes, DigitalInputFrame, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "KnownKeysOnly" : "AllKeys"; });

}  // namespace

// The CiA 402 digital input and velocity pages as the user reaches them:
// the VC1 frame connected to the simulated drive under CANopen control,
// "Ingressi Digitali", "Profile Velocity" and "Modo Velocità" opened from
// their entries under "CanOpen CiA402". The input page shows the position
// the drive latched; the profile page shows the measured velocity and its
// velocity-error enable reaches the drive. Once with a drive that knows
// every index, once with one that knows only the given ones.
#include "tests/vc1/main/FrameFixture.h"
#include "vc1/pages/VC1Frm_CanDS402_Profile_Vel.h"
#include "vc1/pages/VC1Frm_CanDS402_Velocity_Mode.h"
#include "vc1/pages/VC1Frm_CanDS402_input.h"

using namespace vc1frame;

namespace {

class CanOpenVelocityFrame : public Vc1FrameTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    Vc1FrameTest::SetUp();
    sim->SetKnownKeysOnly(GetParam());
    sim->Drive().WithImage([](std::vector<uint8_t>& img) {
      img[vc1off::ControlType] = 0;  // CANopen control, drive order
      img[vc1off::ControlType + 1] = 2;
      img[Vc1Fields::kInputSettings.offset] = 0x90;
      const uint32_t v = Vc1Fields::kVelocityActualValue.offset;  // 1500, most significant byte first
      img[v] = 0;
      img[v + 1] = 0;
      img[v + 2] = 0x05;
      img[v + 3] = 0xDC;
      const uint32_t d = Vc1Fields::kDimensionFactorDenominator.offset;  // 7
      img[d] = 0;
      img[d + 1] = 0;
      img[d + 2] = 0;
      img[d + 3] = 7;
      img[Vc1Fields::kManufacturerObject.offset] = 0;
      img[Vc1Fields::kManufacturerObject.offset + 1] = 0;
    });
    sim->SetListValue(0x2052, 0, {0x00, 0x01, 0x86, 0xA0});
    simvc1::Vc1Status st{};
    st.statusWord = 0x0200;
    sim->SetStatus(st);
  }
  static TTreeNode* Entry(TTreeView* tree, const wchar_t* parent, const wchar_t* caption) {
    for (TTreeNode* n = tree->Items->GetFirstNode(); n; n = n->GetNext())
      if (n->GetText() == caption && n->Parent && n->Parent->GetText() == parent) return n;
    return nullptr;
  }
};

TEST_P(CanOpenVelocityFrame, TheTreeEntriesShowTheDrivesValuesAndTheErrorEnableReachesIt) {
  TVC1FrameMain* f = Open();
  ASSERT_NE(f, nullptr);
  ConnectOnline();

  TTreeNode* inputs = Entry(f->TreeView_menu, L"CanOpen CiA402", L"Ingressi Digitali");
  ASSERT_NE(inputs, nullptr);
  UiTest::SelectTreeNode(f->TreeView_menu, inputs);
  TVC1Frame_CanDS402_input* in = VC1Frame_CanDS402_input(0);
  ASSERT_NE(in, nullptr) << "the page replaces the stub";
  EXPECT_EQ(in->Panel_par_inset_fine_corsa_CW->Caption(), L"90h");
  EXPECT_TRUE(PumpUntil([&] { return in->Panel_pos_cmp_mis1_dat->Caption() == L"100000"; }, 10000));

  TTreeNode* mode = Entry(f->TreeView_menu, L"CanOpen CiA402", L"Modo Velocità");
  ASSERT_NE(mode, nullptr);
  UiTest::SelectTreeNode(f->TreeView_menu, mode);
  TVC1Frame_CanDS402_Velocity_Mode* vm = VC1Frame_CanDS402_Velocity_Mode(0);
  ASSERT_NE(vm, nullptr);
  EXPECT_EQ(vm->MemoFactorDenominator->Memo->Text(), L"7");

  TTreeNode* profile = Entry(f->TreeView_menu, L"CanOpen CiA402", L"Profile Velocity");
  ASSERT_NE(profile, nullptr);
  UiTest::SelectTreeNode(f->TreeView_menu, profile);
  TVC1Frame_CanDS402_Profile_Vel* pv = VC1Frame_CanDS402_Profile_Vel(0);
  ASSERT_NE(pv, nullptr);
  EXPECT_EQ(pv->Panel_vel_velocity_actual_value_dat->Caption(), L"1500");
  sim->Drive().WithImage([](std::vector<uint8_t>& img) {
    img[Vc1Fields::kVelocityActualValue.offset + 3] = 0xDD;  // 1501
  });
  EXPECT_TRUE(PumpUntil([&] { return pv->Panel_vel_velocity_actual_value_dat->Caption() == L"1501"; }, 10000));

  ASSERT_TRUE(PumpUntil([f] { return f->SpeedButton_bus_remote->Enabled(); }, 5000));
  UiTest::Click(f->SpeedButton_bus_remote);
  UiTest::SelectTab(pv->PageControl_prf_vel_control, 1);
  ASSERT_TRUE(PumpUntil([&] { return pv->CheckBox_enable_error_vel->Enabled(); }, 5000));
  UiTest::Click(pv->CheckBox_enable_error_vel);
  EXPECT_TRUE(PumpUntil(
      [&] {
        for (const simvc1::TSimVc1::ImageWrite& w : sim->ImageWrites())
          if (w.offset == Vc1Fields::kManufacturerObject.offset && w.value == 1) return true;
        return false;
      },
      10000));
  EXPECT_EQ(sim->UnknownKeyRequests(), 0u);

  UiTest::MessageBoxRecorder answers;
  answers.Answers.push_back(7);  // "No": leave without storing
  UiTest::Click(f->BitBtn_disconnect);
  EXPECT_TRUE(PumpUntil([&] { return !pv->CheckBox_enable_error_vel->Enabled(); }, 5000));
}

INSTANTIATE_TEST_SUITE_P(SimModes, CanOpenVelocityFrame, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "KnownKeysOnly" : "AllKeys"; });

}  // namespace

// The gearbox, torque and main speed pages as the user reaches them: the
// VC1 frame connected to the simulated drive through its port combo and
// connect button, each page opened from its tree entry under the control
// type whose folder offers it ("Tipo Controllo" for I/O, "ModBus",
// "CanOpen CiA402"), showing the drive's values; a value typed on the
// gearbox page reaches the drive's image.
#include "tests/vc1/main/FrameFixture.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Torque.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_speed_main.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_torque.h"
#include "vc1/pages/Vc1GearboxPages.h"

using namespace vc1frame;

namespace {

class MotionPagesFrame : public Vc1FrameTest, public ::testing::WithParamInterface<uint8_t> {
 protected:
  void SetUp() override {
    Vc1FrameTest::SetUp();
    const uint8_t type = GetParam();
    sim->Drive().WithImage([type](std::vector<uint8_t>& img) {
      img[vc1off::ControlType] = 0;  // drive order
      img[vc1off::ControlType + 1] = type;
      img[730] = 0x00;  // Modbus ratio numerator 7
      img[731] = 0x07;
      img[596] = 0x00;  // main speed from the frequency input
      img[597] = 0x02;
      img[792] = 0x00;  // torque from the internal value
      img[793] = 0x01;
      img[2268] = 0x00;  // CiA 402 ratio numerator 9
      img[2269] = 0x09;
      img[2136] = 0x00;  // linear ramp
      img[2137] = 0x00;
    });
    DriveFollowsItsBus();
  }
};

TEST_P(MotionPagesFrame, EachTreeEntryOpensItsPageWithTheDrivesValues) {
  const uint8_t type = GetParam();
  TVC1FrameMain* f = Open();
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  if (type == 2) {
    ASSERT_TRUE(OpenEntry(f, L"CanOpen CiA402", L"Modo Coppia"));
    TVC1Frame_CanDS402_Torque* torque = VC1Frame_CanDS402_Torque(0);
    ASSERT_NE(torque, nullptr) << "the page replaces the stub";
    EXPECT_EQ(torque->ProfileType->Combo->ItemIndex, 1);
    ASSERT_TRUE(OpenEntry(f, L"CanOpen CiA402", L"Asse Elettrico"));
    TVC1GearboxFrame* gearbox = VC1Frame_CanDS402_GearBox(0);
    ASSERT_NE(gearbox, nullptr);
    EXPECT_EQ(gearbox->GroupBox_gearbox->Caption(), L"Asse Elettrico");
    auto* num = dynamic_cast<PageEditorT<int16_t>*>(gearbox->Editors()[0].get());
    ASSERT_NE(num, nullptr);
    EXPECT_EQ(num->Memo()->Memo->Text(), L"9");
    ASSERT_TRUE(OpenEntry(f, L"Asse Elettrico", L"Aggancio"));
    EXPECT_NE(VC1Frame_CanDS402_GearBox_aggc(0), nullptr);
    ASSERT_TRUE(OpenEntry(f, L"Asse Elettrico", L"Sgancio"));
    EXPECT_NE(VC1Frame_CanDS402_GearBox_sgnc(0), nullptr);
    EXPECT_EQ(sim->UnknownKeyRequests(), 0u);
    return;
  }
  const wchar_t* folder = type == 0 ? L"Tipo Controllo" : L"ModBus";
  ASSERT_TRUE(OpenEntry(f, folder, L"Velocità Principale"));
  TVC1Frame_mdb_speed_main* speed = VC1Frame_mdb_speed_main(0);
  ASSERT_NE(speed, nullptr) << "the page replaces the stub";
  EXPECT_EQ(speed->ComboBox_rif_main_vel->ItemIndex, 2);
  EXPECT_EQ(speed->PageControl_rif_main_vel->GetTabIndex(), 2);
  ASSERT_TRUE(OpenEntry(f, folder, L"Coppia"));
  TVC1Frame_mdb_torque* torque = VC1Frame_mdb_torque(0);
  ASSERT_NE(torque, nullptr);
  EXPECT_EQ(torque->PageControl_rif_coppia->GetTabIndex(), 1);
  ASSERT_TRUE(OpenEntry(f, folder, L"Asse Elettrico"));
  TVC1GearboxFrame* gearbox = VC1Frame_mdb_gearbox(0);
  ASSERT_NE(gearbox, nullptr);
  auto* num = dynamic_cast<PageEditorT<int16_t>*>(gearbox->Editors()[0].get());
  ASSERT_NE(num, nullptr);
  EXPECT_EQ(num->Memo()->Memo->Text(), L"7");
  ASSERT_TRUE(OpenEntry(f, L"Asse Elettrico", L"Aggancio"));
  EXPECT_NE(VC1Frame_mdb_gearbox_aggc(0), nullptr);
  ASSERT_TRUE(OpenEntry(f, L"Asse Elettrico", L"Sgancio"));
  TVC1GearboxDisengageFrame* sgnc = VC1Frame_mdb_gearbox_sgnc(0);
  ASSERT_NE(sgnc, nullptr);
  if (type != 1) return;

  // Under Modbus control the user takes the drive over and changes the
  // disengaging position type: the drive's option word holds bit 0.
  ASSERT_TRUE(PumpUntil([f] { return f->SpeedButton_bus_remote->Enabled(); }, 5000));
  UiTest::Click(f->SpeedButton_bus_remote);
  ASSERT_TRUE(PumpUntil([&] { return sgnc->ComboBox_grbx_pos_sgnc_as_rel->Enabled(); }, 5000));
  const std::vector<uint8_t> before = sim->Drive().ReadImage(728, 2);
  const int item = sgnc->ComboBox_grbx_pos_sgnc_as_rel->ItemIndex == 1 ? 0 : 1;
  UiTest::SelectComboItem(sgnc->ComboBox_grbx_pos_sgnc_as_rel, item);
  const std::vector<uint8_t> want{before[0], static_cast<uint8_t>((before[1] & 0xFE) | item)};
  EXPECT_TRUE(PumpUntil([&] { return sim->Drive().ReadImage(728, 2) == want; }, 10000));
  EXPECT_EQ(sim->UnknownKeyRequests(), 0u);
}

INSTANTIATE_TEST_SUITE_P(ControlTypes, MotionPagesFrame, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<uint8_t>& i) {
                           return i.param == 0 ? "Io" : i.param == 1 ? "Modbus" : "CanOpen";
                         });

}  // namespace

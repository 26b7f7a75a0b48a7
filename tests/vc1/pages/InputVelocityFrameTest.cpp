// The digital input and CANopen velocity pages as the user reaches them:
// the main form's device selector, the VC1 frame connected to the simulated
// drive, each page opened from its tree entry. Under Modbus control
// "Ingressi Digitali" shows the position the drive latched (two registers
// joined) and a limit switch enabled on the page reaches the drive's
// settings word. Under CANopen control "Ingressi Digitali", "Modo Velocità"
// and "Profile Velocity" show the drive's values and the velocity-error
// enable reaches the drive. Once with a drive that knows every index, once
// with one that knows only the given ones.
#include "tests/vc1/main/FrameFixture.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Profile_Vel.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Velocity_Mode.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_input.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_input.h"

using namespace vc1frame;

namespace {

class NewPagesFrame : public Vc1FrameKeysTest {
 protected:
  void SetUp() override {
    Vc1FrameKeysTest::SetUp();
    DriveFollowsItsBus();
  }
  void ModbusDrive() {
    sim->Drive().WithImage([](std::vector<uint8_t>& img) {
      PutBe16(img, vc1off::ControlType, 1);  // Modbus control, drive order
      img[Vc1Fields::kModbusControlMode.offset] = 0;  // speed
      img[Vc1Fields::kModbusControlMode.offset + 1] = 0;
      img[Vc1Fields::kSettingInputs.offset] = 0x02;  // one-shot measurement
      img[Vc1Fields::kSettingInputs.offset + 1] = 0x00;
    });
    // The initial position the drive latched: 100000, high register first.
    sim->SetListValue(0x041D, 0, {0x00, 0x01});
    sim->SetListValue(0x041E, 0, {0x86, 0xA0});
  }
  void CanOpenDrive() {
    sim->Drive().WithImage([](std::vector<uint8_t>& img) {
      PutBe16(img, vc1off::ControlType, 2);  // CANopen control, drive order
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
  }
};

TEST_P(NewPagesFrame, ModbusDigitalInputsShowTheLatchedPositionAndSetTheDrivesInputSettings) {
  ModbusDrive();
  TVC1FrameMain* f = Open();
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  ASSERT_TRUE(OpenEntry(f, L"ModBus", L"Ingressi Digitali"));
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

TEST_P(NewPagesFrame, CanOpenInputAndVelocityPagesShowTheDrivesValuesAndTheErrorEnableReachesIt) {
  CanOpenDrive();
  TVC1FrameMain* f = Open();
  ASSERT_NE(f, nullptr);
  ConnectOnline();

  ASSERT_TRUE(OpenEntry(f, L"CanOpen CiA402", L"Ingressi Digitali"));
  TVC1Frame_CanDS402_input* in = VC1Frame_CanDS402_input(0);
  ASSERT_NE(in, nullptr) << "the page replaces the stub";
  EXPECT_EQ(in->Panel_par_inset_fine_corsa_CW->Caption(), L"90h");
  EXPECT_TRUE(PumpUntil([&] { return in->Panel_pos_cmp_mis1_dat->Caption() == L"100000"; }, 10000));

  ASSERT_TRUE(OpenEntry(f, L"CanOpen CiA402", L"Modo Velocità"));
  TVC1Frame_CanDS402_Velocity_Mode* vm = VC1Frame_CanDS402_Velocity_Mode(0);
  ASSERT_NE(vm, nullptr);
  EXPECT_EQ(vm->MemoFactorDenominator->Memo->Text(), L"7");

  ASSERT_TRUE(OpenEntry(f, L"CanOpen CiA402", L"Profile Velocity"));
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

INSTANTIATE_TEST_SUITE_P(SimModes, NewPagesFrame, ::testing::Bool(), SimModeName);

}  // namespace

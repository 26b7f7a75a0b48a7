// The CiA 402 torque, the Modbus torque and the tension control pages
// reached as the user reaches them, with the frame connected over USB to
// the simulated drive: a target torque typed on "CanOpen CiA402 > Modo
// Coppia" reaches the drive's 5370 and the drive's actual torque appears
// within one poll; "ModBus > Coppia" shows the drive's torque source;
// "Profidrive > Modo Velocità > Controllo tiro" writes bit 1 of 1504 only.
#include <cstring>

#include "FieldbusFrameFixture.h"
#include "core/Globvar.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Torque.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_torque.h"
#include "vc2/machine/Vc2frm_CtrlVelTiro.h"

namespace {

int16_t Image0I16(uint32_t off) {
  std::lock_guard<std::mutex> lock(_VC2.ImageLock);
  int16_t v;
  std::memcpy(&v, _VC2.DriveImage[0] + off, 2);
  return v;
}

class TorqueTensionFrameTest : public Vc2FieldbusFrameTest {};

TEST_F(TorqueTensionFrameTest, ATargetTorqueTypedOnTheCiA402PageReachesTheDriveAndItsTorqueComesBack) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(5370, 0);
  sim_.SetStatusBit(9, 1, false);  // the tool commands the drive: the reference may be edited
  ASSERT_TRUE(StartFieldbus(2));
  const int boxesBefore = boxes.Count();
  ASSERT_TRUE(OpenPage({L"CanOpen CiA402", L"Modo Coppia"}));
  TVC2Frame_CanDS402_Torque* page = VC2Frame_CanDS402_Torque(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Vc2StubPageInstance("Vc2frm_CanDS402_Torque", 0), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return page->MemoTargetTorque->Memo->Enabled(); }, 5000)) << _VxCm.EditRightsWord;
  UiTest::TypeText(page->MemoTargetTorque->Memo, L"-1500\r", false);
  EXPECT_EQ(Image0I16(5370), -1500);
  EXPECT_TRUE(PumpUntil([&] { return static_cast<int16_t>(sim_.ImageU16(5370)) == -1500; }, 5000))
      << sim_.ImageU16(5370);
  // The actual torque 6077h set in the drive's live block.
  ASSERT_TRUE(sim_.WriteLive(832, {0x85, 0xFF}));  // -123
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_prf_torque_actual_value_dat->Caption() == L"-123"; }, 3000))
      << page->Panel_prf_torque_actual_value_dat->Caption();
  EXPECT_EQ(boxes.Count(), boxesBefore) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(TorqueTensionFrameTest, TheModbusTorquePageShowsTheDrivesSource) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(5364, 0x0001);
  ASSERT_TRUE(StartFieldbus(1));
  const int boxesBefore = boxes.Count();
  ASSERT_TRUE(OpenPage({L"ModBus", L"Coppia"}));
  TVC2Frame_mdb_torque* page = VC2Frame_mdb_torque(0);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return page->PageControl_rif_coppia->ActivePageIndex() == 1; }, 3000));
  EXPECT_EQ(page->ComboBox_rif_coppia->ItemIndex(), 1);
  // The drive documents no Modbus register of its actual torque: the value
  // is not read, and the panel says so instead of showing a stale value.
  UiTest::ProcessMessagesFor(200);
  EXPECT_EQ(page->Panel_prf_torque_actual_value_dat->Caption(), L"-----");
  EXPECT_EQ(boxes.Count(), boxesBefore) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(TorqueTensionFrameTest, TractionControlUnderProfidriveVelocityModeWritesBitOneOf1504) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(1504, 0x0100);
  sim_.SetStatusBit(9, 1, false);
  ASSERT_TRUE(StartFieldbus(4));
  const int boxesBefore = boxes.Count();
  ASSERT_TRUE(OpenPage({L"Profidrive", L"Modo Velocità", L"Controllo tiro"}));
  TVC2Frame_CtrlVelTiro* page = VC2Frame_CtrlVelTiro(0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return page->CheckBox_enable_ctrl_tiro->Enabled(); }, 5000)) << _VxCm.EditRightsWord;
  ASSERT_TRUE(PumpUntil([] { return static_cast<uint16_t>(Image0I16(1504)) == 0x0100; }));
  UiTest::Click(page->CheckBox_enable_ctrl_tiro);
  EXPECT_EQ(page->Panel_flg_enable_ctrl_tiro->Caption(), L"0102h");
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU16(1504) == 0x0102; }, 5000)) << sim_.ImageU16(1504);
  EXPECT_EQ(boxes.Count(), boxesBefore) << (boxes.Count() ? boxes.Last().Text : L"");
}

}  // namespace

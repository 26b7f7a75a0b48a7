// The control-word pages reached from their tree entries with the frame
// connected over USB to the simulated drive: the Modbus page shows the
// status word the drive holds and its save reaches the drive as one write;
// the EtherNet/IP page's control type changes the drive's field and the
// remote band once; the CiA 402 page follows a mode the drive changes.
#include "FieldbusFrameFixture.h"
#include "links/LinkMessage.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Ctrl.h"
#include "vc2/fieldbus/eip/Vc2frm_EIP_Ctrl.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_ctrl.h"

namespace {

// CMD_WRITE_VAR requests of a key (bytes 2..3) and their values (6..9).
std::vector<uint32_t> WritesOf(const TSimVc2Drive& sim, uint16_t key) {
  std::vector<uint32_t> values;
  for (const SimVc2Message& m : sim.Received()) {
    if (m.command != CMD_WRITE_VAR || m.bytes.size() < 10) continue;
    if ((m.bytes[2] | m.bytes[3] << 8) != key) continue;
    values.push_back(static_cast<uint32_t>(m.bytes[6] | m.bytes[7] << 8 | m.bytes[8] << 16 | m.bytes[9] << 24));
  }
  return values;
}

class CtrlWordFrameTest : public Vc2FieldbusFrameTest {};

TEST_F(CtrlWordFrameTest, ModbusPageShowsTheDrivesStatusWordAndSaveReachesTheDriveAsOneWrite) {
  UiTest::MessageBoxRecorder boxes;
  // Status word 0x0023 (bit 9 clear: the tool commands the drive, so the
  // save may be pressed), control word 0x0003.
  sim_.SetStatusBytes(8, {0x23, 0x00, 0x03, 0x00});
  ASSERT_TRUE(StartFieldbus(1));
  const int boxesBefore = boxes.Count();
  ASSERT_TRUE(OpenPage({L"ModBus", L"Controllo"}));
  auto* page = Vc2PageInstance<TVC2Frame_mdb_ctrl>(Vc2frm_mdb_ctrl::Unit(), 0);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_status_word_dat->Caption() == L"0023h"; }, 5000))
      << page->Panel_status_word_dat->Caption();
  EXPECT_EQ(page->Panel_control_word_dat->Caption(), L"0003h");

  const std::size_t before = WritesOf(sim_, 0x31D).size();
  UiTest::Click(page->BitBtn_FieldBusSave);
  EXPECT_TRUE(PumpUntil([&] { return WritesOf(sim_, 0x31D).size() > before; }, 5000));
  UiTest::ProcessMessagesFor(200);
  const auto writes = WritesOf(sim_, 0x31D);
  ASSERT_EQ(writes.size(), before + 1);
  EXPECT_EQ(writes.back() & 0xFFFF, 1u);
  EXPECT_EQ(boxes.Count(), boxesBefore) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(CtrlWordFrameTest, EipControlTypeChangesTheDrivesFieldAndTheRemoteBandOnce) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(6404, 0);
  sim_.SetStatusBit(9, 1, false);  // the tool commands the drive: the type may be chosen
  ASSERT_TRUE(StartFieldbus(6));
  const int boxesBefore = boxes.Count();
  ASSERT_TRUE(OpenPage({L"Ethernet-IP", L"Controllo"}));
  auto* page = Vc2PageInstance<TVC2Frame_EIP_Ctrl>(Vc2frm_EIP_Ctrl::Unit(), 0);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->ComboBox_type_control->ItemIndex(), 0);
  UiTest::ProcessMessagesFor(100);
  const uint32_t bandBefore = Frame()->RemoteButtonRefreshes;
  UiTest::SelectComboItem(page->ComboBox_type_control, 3);
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU16(6404) == 3; }, 5000)) << sim_.ImageU16(6404);
  UiTest::ProcessMessagesFor(200);
  EXPECT_EQ(Frame()->RemoteButtonRefreshes, bandBefore + 1);
  // The same type again: written, the band left alone.
  const std::size_t writes = WritesOf(sim_, 0x6765).size();
  UiTest::SelectComboItem(page->ComboBox_type_control, 3);
  EXPECT_TRUE(PumpUntil([&] { return WritesOf(sim_, 0x6765).size() > writes; }, 5000));
  UiTest::ProcessMessagesFor(200);
  EXPECT_EQ(Frame()->RemoteButtonRefreshes, bandBefore + 1);
  EXPECT_EQ(boxes.Count(), boxesBefore) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(CtrlWordFrameTest, CiA402PageFollowsAModeTheDriveChangesItself) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetStatusBytes(3, {1});
  ASSERT_TRUE(StartFieldbus(2));
  const int boxesBefore = boxes.Count();
  ASSERT_TRUE(OpenPage({L"CanOpen CiA402", L"Controllo"}));
  auto* page = Vc2PageInstance<TVC2Frame_CanDS402_Ctrl>(Vc2frm_CanDS402_Ctrl::Unit(), 0);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return page->ComboBox_modes_of_operation->Text() == L"[1]Position Mode"; }, 5000));
  sim_.SetStatusBytes(3, {7});
  EXPECT_TRUE(PumpUntil([&] { return page->ComboBox_modes_of_operation->Text() == L"[7]Interpolated Mode"; }, 5000))
      << page->ComboBox_modes_of_operation->Text();
  const BitNameRecord* names = page->Words->NamesShown(0);
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(Utf16FieldToWide(names[4].Name[0], 40), L"Abilita modo ip");
  EXPECT_EQ(boxes.Count(), boxesBefore) << (boxes.Count() ? boxes.Last().Text : L"");
}

}  // namespace

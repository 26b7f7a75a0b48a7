// The Profinet and EtherNet/IP positioner pages reached as the user reaches
// them, with the frame connected over USB to the simulated drive:
// "Profidrive > Posizionatore" under Profinet with the tool commanding the
// drive writes no MDI type on opening, the Ass/Rel button writes it once,
// and a table row typed into the grid lands in the drive; "Ethernet-IP >
// Posizionatore" under EtherNet/IP puts the selected entry into the drive's
// 7330 and a table row into the drive's table; the Profinet and Profibus
// positioners show the drive's position of PNU 88.
#include <cstring>
#include <vector>

#include "FieldbusFrameFixture.h"
#include "core/DictFields.h"
#include "core/Globvar.h"
#include "links/msg/LinkMessage.h"
#include "vc2/fieldbus/eip/Vc2frm_EIP_Position.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_Pos.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_Pos.h"

namespace {


// Writes the drive took of a live value at offset `live` of its block.
int LiveWrites(const TSimVc2Drive& sim, uint32_t live) {
  int n = 0;
  for (const SimVc2Message& m : sim.Received(CMD_WRITE_VAR)) {
    if (m.bytes.size() < 10) continue;
    TSimVc2Drive::VarRef ref;
    const uint16_t key = static_cast<uint16_t>(m.bytes[2] | m.bytes[3] << 8);
    if (sim.ResolveVariable(m.bytes[5] & 7, key, m.bytes[4], ref) && ref.live && ref.offset == live) ++n;
  }
  return n;
}

class BusPositionerFrameTest : public Vc2FieldbusFrameTest {
 protected:
  void SetUp() override {
    Vc2FieldbusFrameTest::SetUp();
    SeedPositionTable();
  }
  // Types a speed into a row of the grid and waits for it in the drive.
  bool TypeSpeed(TVC2BusPosFrame* page, int row, const wchar_t* text, uint32_t expected) {
    TStringGrid* g = page->Grid->StringGrid_pos_dati;
    g->TopRow = row > 5 ? row - 3 : 1;
    UiTest::ClickCell(g, 2, row);
    if (!PumpUntil([&] { return page->Grid->FlowPanel_dat_grid_u32->Visible() && g->Row() == row; }, 3000))
      return false;
    if (!PumpUntil([&] { return page->Grid->ValueEditor->Memo->Enabled(); }, 5000)) return false;
    UiTest::TypeText(page->Grid->ValueEditor->Memo, text, false);
    const uint32_t off = PosTableFieldOffset(static_cast<unsigned>(row - 1), kPosRecSpeed);
    return PumpUntil([&] { return sim_.ImageU32(off) == expected; }, 5000);
  }
};

TEST_F(BusPositionerFrameTest, ProfinetOpeningWritesNoMdiTypeTheButtonDoesAndATableRowReachesTheDrive) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(7330, 0x0000);  // traversing blocks
  sim_.SetStatusBit(9, 1, false);  // the tool commands the drive
  ASSERT_TRUE(StartFieldbus(4));
  ASSERT_TRUE(PumpUntil([] { return (_VxCm.BusControlState & 0x10) != 0; }, 5000));
  sim_.ClearLog();
  ASSERT_TRUE(OpenPage({L"Profidrive", L"Posizionatore"}));
  TVC2Frame_PrfNet_Pos* page = VC2Frame_PrfNet_Pos(0);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->Panel_TabSheet_tab->Visible());
  ASSERT_TRUE(PumpUntil([&] { return page->Grid->StringGrid_pos_dati->ColCount() == 8; }, 3000));
  UiTest::ProcessMessagesFor(300);
  const uint32_t mdi = Vc2Fields::kMdiMod.offset;
  EXPECT_EQ(LiveWrites(sim_, mdi), 0) << "opening the page writes no MDI type";

  ASSERT_TRUE(TypeSpeed(page, 10, L"4321\r", 4321));

  UiTest::SelectComboItem(page->ComboBox_pos_mode, 1);
  ASSERT_TRUE(PumpUntil([&] { return (sim_.ImageU16(7330) & 0x8000) != 0; }, 5000));
  ASSERT_TRUE(page->SpeedButton_prf_pos_ass_relativ->Enabled());
  UiTest::Click(page->SpeedButton_prf_pos_ass_relativ);
  EXPECT_TRUE(PumpUntil([&] { return LiveWrites(sim_, mdi) == 1; }, 5000));
  UiTest::ProcessMessagesFor(200);
  EXPECT_EQ(LiveWrites(sim_, mdi), 1);
  for (const auto& t : boxes.Texts()) ADD_FAILURE() << std::wstring(t);
  EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(BusPositionerFrameTest, EipSelectionIsTheDrivesIndexWordAndATableRowReachesTheDrivesTable) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(7330, 0x0003);  // table, entry 3
  sim_.SetStatusBit(9, 1, false);
  ASSERT_TRUE(StartFieldbus(6));
  ASSERT_TRUE(OpenPage({L"Ethernet-IP", L"Posizionatore"}));
  TVC2Frame_EIP_Position* page = VC2Frame_EIP_Position(0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->Panel_TabSheet_tab->Visible());
  ASSERT_TRUE(PumpUntil([&] { return page->SelectEditor->Memo->Enabled(); }, 5000));
  UiTest::TypeText(page->SelectEditor->Memo, L"12");
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU16(7330) == 12; }, 5000)) << sim_.ImageU16(7330);
  EXPECT_EQ(Image0U16(7330), 12);

  ASSERT_TRUE(TypeSpeed(page, 5, L"777\r", 777));
  for (const auto& t : boxes.Texts()) ADD_FAILURE() << std::wstring(t);
  EXPECT_EQ(boxes.Count(), 0);
}

// Under Profinet the drive reports the block it runs and whether MDI is on
// by PNU 803 and its position by PNU 88 (a variable of its own, not the
// Modbus and EtherNet/IP position): the page shows both as the drive
// answers them, also a drive that knows only the documented keys.
TEST_F(BusPositionerFrameTest, ProfinetShowsTheActiveBlockOfPnu803AndThePositionOfPnu88) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(7330, 0x8000);  // MDI: the single layout
  ASSERT_TRUE(StartFieldbus(4));
  ASSERT_TRUE(OpenPage({L"Profidrive", L"Posizionatore"}));
  TVC2Frame_PrfNet_Pos* page = VC2Frame_PrfNet_Pos(0);
  ASSERT_NE(page, nullptr);
  const int32_t position = -123456;
  std::vector<uint8_t> pos(4);
  std::memcpy(pos.data(), &position, 4);
  ASSERT_TRUE(sim_.WriteLive(Vc2Fields::kPrfMeasuredPosition.offset, pos));
  ASSERT_TRUE(sim_.WriteLive(Vc2Fields::kPosActualValue.offset, {0x39, 0x30, 0, 0}));  // 12345, not Profinet's
  ASSERT_TRUE(sim_.WriteLive(Vc2Fields::kSelectionIndexChk.offset, {0x2A, 0x80}));      // MDI, block 42
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_pos_prog_num->Caption() == L"42"; }, 5000))
      << page->Panel_pos_prog_num->Caption();
  EXPECT_EQ(page->Panel_pos_mode_fb_dat->Caption(), L"[1]Pos-MDI");
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_pos_one_mis_dat->Caption() == L"-123456"; }, 5000))
      << page->Panel_pos_one_mis_dat->Caption();
  EXPECT_EQ(page->Panel_pos_tab_mis_dat->Caption(), L"-123456");
  // Both were asked for by their PNUs (entries of 3 bytes from byte 4:
  // key, sub-index).
  bool pnu88 = false, pnu803 = false;
  for (const SimVc2Message& m : sim_.Received(CMD_READ_LIST))
    for (std::size_t i = 4; i + 3 <= m.bytes.size(); i += 3) {
      const uint16_t key = static_cast<uint16_t>(m.bytes[i] | m.bytes[i + 1] << 8);
      pnu88 = pnu88 || key == 88;
      pnu803 = pnu803 || key == 803;
    }
  EXPECT_TRUE(pnu88);
  EXPECT_TRUE(pnu803);
  for (const auto& t : boxes.Texts()) ADD_FAILURE() << std::wstring(t);
}

// Under Profibus too the positioner shows the PROFIdrive position of
// PNU 88, not the Modbus one: the drive holds a different value at each.
TEST_F(BusPositionerFrameTest, ProfibusShowsThePositionOfPnu88) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(StartFieldbus(5));
  ASSERT_TRUE(OpenPage({L"Profidrive", L"Posizionatore"}));
  TVC2Frame_PrfBus_Pos* page = VC2Frame_PrfBus_Pos(0);
  ASSERT_NE(page, nullptr);
  const int32_t position = -654321;
  std::vector<uint8_t> pos(4);
  std::memcpy(pos.data(), &position, 4);
  ASSERT_TRUE(sim_.WriteLive(Vc2Fields::kPrfMeasuredPosition.offset, pos));
  ASSERT_TRUE(sim_.WriteLive(Vc2Fields::kPosActualValue.offset, {0x39, 0x30, 0, 0}));  // 12345, the Modbus one
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_pos_mis_dat->Caption() == L"-654321"; }, 5000))
      << page->Panel_pos_mis_dat->Caption();
  for (const auto& t : boxes.Texts()) ADD_FAILURE() << std::wstring(t);
}

TEST_F(BusPositionerFrameTest, TheServoCylinderFoldersOpenTheSamePages) {
  ASSERT_TRUE(StartFieldbus(4));
  ASSERT_TRUE(OpenPage({L"Profidrive", L"ServoCilindro", L"Posizionatore"}));
  EXPECT_NE(VC2Frame_PrfNet_Pos(0), nullptr);
}

TEST_F(BusPositionerFrameTest, TheEipServoCylinderFolderOpensThePositioner) {
  ASSERT_TRUE(StartFieldbus(6));
  ASSERT_TRUE(OpenPage({L"Ethernet-IP", L"ServoCilindro", L"Posizionatore"}));
  EXPECT_NE(VC2Frame_EIP_Position(0), nullptr);
}

}  // namespace

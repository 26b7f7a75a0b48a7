// The EtherNet/IP main speed page reached as the user reaches it, with the
// frame connected over USB to the simulated drive under EtherNet/IP
// control: "Ethernet-IP > Velocità Principale" opens the built page and its
// Modbus children; choosing a type moves the frame's remote-control band;
// in "Tab-Vel" a speed typed into the grid lands in the drive's table and
// the drive's check value marks its row.
#include <cstring>

#include "FieldbusFrameFixture.h"
#include "core/Globvar.h"
#include "vc2/fieldbus/eip/Vc2frm_EIP_Speed_main.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_speed_aux.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_speed_rampe.h"
#include "vc2/main/VC2FrmMain.h"

namespace {

class EipSpeedFrameTest : public Vc2FieldbusFrameTest {
 protected:
  void SetUp() override {
    Vc2FieldbusFrameTest::SetUp();
    for (unsigned k = 0; k < 64; ++k) {
      sim_.SetImageU32(PosTableFieldOffset(k, kPosRecPosition), 500 + k);
      sim_.SetImageU32(PosTableFieldOffset(k, kPosRecAccel), 20);
      sim_.SetImageU32(PosTableFieldOffset(k, kPosRecDecel), 30);
    }
  }
  TVC2Frame_EIP_Speed_main* Open() {
    if (!OpenPage({L"Ethernet-IP", L"Velocità Principale"})) return nullptr;
    return VC2Frame_EIP_Speed_main(0);
  }
  void DriveChecks(uint16_t value) {
    sim_.WriteLive(Vc2Fields::kSelectionIndexChk.offset,
                   {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)});
  }
  // Whether grid row r is drawn as the row the drive runs (yellow circle).
  static bool Marked(TVC2Frame_EIP_Speed_main* page, int row) {
    TRecordingCanvas cv(200, 40);
    page->Grid->DrawCellOn(&cv, 0, row, TRect(0, 0, 42, 26));
    for (const CanvasOp& o : cv.OfKind(CanvasOp::Ellipse))
      if (o.brushColor == clYellow) return true;
    return false;
  }
};

TEST_F(EipSpeedFrameTest, TheNodeAndItsChildrenOpenTheBuiltPages) {
  ASSERT_TRUE(StartFieldbus(6));
  TVC2Frame_EIP_Speed_main* page = Open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Vc2StubPageInstance("Vc2frm_EIP_Speed_main", 0), nullptr);
  ASSERT_TRUE(OpenPage({L"Ethernet-IP", L"Velocità Principale", L"Velocità Aux"}));
  EXPECT_EQ(VC2Frame_EIP_Speed_main(0), nullptr) << "the page shown before goes";
  EXPECT_NE(VC2Frame_mdb_speed_aux(0), nullptr);
  ASSERT_TRUE(OpenPage({L"Ethernet-IP", L"Velocità Principale", L"Rampe"}));
  EXPECT_NE(VC2Frame_mdb_speed_rampe(0), nullptr);
}

TEST_F(EipSpeedFrameTest, ChoosingATypeMovesTheRemoteControlBand) {
  sim_.SetImageU16(1592, 0);
  sim_.SetStatusBit(9, 1, false);  // the tool commands the drive
  ASSERT_TRUE(StartFieldbus(6));
  ASSERT_TRUE(PumpUntil([] { return (_VxCm.BusControlState & 0x10) != 0; }, 5000));
  TVC2Frame_EIP_Speed_main* page = Open();
  ASSERT_NE(page, nullptr);
  TToolBar* band = VC2FrameMain->ToolBar_mdb_vel;
  ASSERT_TRUE(PumpUntil([&] { return band->Visible(); }, 5000));
  ASSERT_TRUE(PumpUntil([&] { return page->ComboBox_rif_main_vel->Enabled(); }, 5000));
  // Under EtherNet/IP the table's speeds come from the bus: no speed band.
  UiTest::SelectComboItem(page->ComboBox_rif_main_vel, 3);
  EXPECT_FALSE(band->Visible());
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU16(1592) == 3; }, 5000));
  UiTest::SelectComboItem(page->ComboBox_rif_main_vel, 1);
  EXPECT_TRUE(band->Visible());
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU16(1592) == 1; }, 5000));
}

TEST_F(EipSpeedFrameTest, ATableSpeedTypedInTheGridIsTheDrivesAndTheCheckValueMarksItsRow) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(1592, 3);
  sim_.SetStatusBit(9, 1, false);
  DriveChecks(7);
  ASSERT_TRUE(StartFieldbus(6));
  TVC2Frame_EIP_Speed_main* page = Open();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return page->Panel_TabSheet_tab->Visible(); }));
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_pos_prog_num->Caption() == L"7"; }, 5000));
  EXPECT_TRUE(Marked(page, 8));
  EXPECT_FALSE(Marked(page, 9));
  DriveChecks(20);
  EXPECT_TRUE(PumpUntil([&] { return Marked(page, 21); }, 5000));
  EXPECT_FALSE(Marked(page, 8));

  // Row 11 is table row 10: its speed, typed in the cell, is the drive's.
  TStringGrid* g = page->Grid->StringGrid_pos_dati;
  ASSERT_TRUE(PumpUntil([&] { return sim_.ImageU32(PosTableFieldOffset(10, kPosRecPosition)) == 510; }));
  g->TopRow = 8;
  UiTest::ClickCell(g, 1, 11);
  const uint32_t off = PosTableFieldOffset(10, kPosRecPosition);
  MemoUpDwx<int32_t>* editor = page->Grid->PositionEditor.get();
  // The grid's check moves the editor onto the clicked cell.
  ASSERT_TRUE(PumpUntil([&] { return editor->Field == reinterpret_cast<int32_t*>(_VC2.DriveImage[0] + off); }, 3000));
  ASSERT_TRUE(PumpUntil([&] { return editor->Memo->Enabled(); }, 5000));
  editor->Memo->Text = L"";
  UiTest::TypeText(editor->Memo, L"-4321\r", false);
  EXPECT_TRUE(PumpUntil([&] { return static_cast<int32_t>(sim_.ImageU32(off)) == -4321; }, 5000))
      << static_cast<int32_t>(sim_.ImageU32(off)) << " image " << static_cast<int32_t>(Image0U32(off));
  for (const auto& t : boxes.Texts()) ADD_FAILURE() << std::wstring(t);
  EXPECT_EQ(boxes.Count(), 0);
}

}  // namespace

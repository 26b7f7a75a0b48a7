// The servo-cylinder positioner pages reached as the user reaches them,
// with the frame connected over USB to the simulated drive: "ModBus >
// ServoCilindro > Posizionatore" with a row edited in the grid landing in
// the drive's table; under I/O control with the servo-cylinder control
// type, the machine-positioner block of "Tipo Controllo" opening the page
// in the block window, where an edited row lands in the drive's table too;
// under CANopen the mode byte deciding whether the table is polled.
#include <cstring>

#include "FieldbusFrameFixture.h"
#include "core/Globvar.h"
#include "vc2/files/Vc2BlockForm.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/machine/Vc2frm_pistone_pos_ecat.h"
#include "vc2/machine/Vc2frm_pistone_pos_iomdb.h"
#include "vc2/main/Vc2Diagram.h"
#include "vc2/main/logic/ControlDiagrams.h"
#include "vc2/pages/control/Vc2frm_inout_control.h"

namespace {

class PistonePosFrameTest : public Vc2FieldbusFrameTest {
 protected:
  void SetUp() override {
    Vc2FieldbusFrameTest::SetUp();
    for (unsigned k = 0; k < 64; ++k) {
      sim_.SetImageU32(PosTableFieldOffset(k, kPosRecSpeed), 1000 + k);
      sim_.SetImageU32(PosTableFieldOffset(k, kPosRecAccel), 50);
      sim_.SetImageU32(PosTableFieldOffset(k, kPosRecDecel), 50);
    }
  }
  // The CANopen tree's positioner page with the drive's mode byte at
  // `mode` and table row 3 at 4444 as the connection reads it; its table
  // tab shown.
  void OpenCanOpenPositioner(uint8_t mode, TVC2Frame_pistone_pos_ecat*& page) {
    sim_.SetImageU8(5746, mode);
    sim_.SetImageU32(PosTableFieldOffset(3, kPosRecPosition), 4444);
    ASSERT_TRUE(StartFieldbus(2));
    ASSERT_TRUE(OpenPage({L"CanOpen CiA402", L"ServoCilindro", L"Posizionatore"}));
    page = VC2Frame_pistone_pos_ecat(0);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Panel_TabSheet_tab->Visible());
  }
  static bool SelectCell(TVC2Frame_pistone_pos_iomdb* page, int col, int row, TWinControl* host) {
    TStringGrid* g = page->Grid->StringGrid_pos_dati;
    g->TopRow = row > 5 ? row - 3 : 1;
    UiTest::ClickCell(g, col, row);
    return PumpUntil([&] { return host->Visible() && g->Row() == row && g->Col() == col; }, 3000);
  }
  // Types a speed into row `row` of the page's grid and waits for the
  // drive's table to hold it.
  bool EditSpeed(TVC2Frame_pistone_pos_iomdb* page, int row, uint32_t speed) {
    if (!SelectCell(page, 2, row, page->Grid->FlowPanel_dat_grid_u32)) return false;
    if (!PumpUntil([&] { return page->Grid->ValueEditor->Memo->Enabled(); }, 5000)) return false;
    UiTest::TypeText(page->Grid->ValueEditor->Memo, std::to_wstring(speed) + L"\r", false);
    const uint32_t at = PosTableFieldOffset(static_cast<unsigned>(row - 1), kPosRecSpeed);
    return Image0U32(at) == speed && PumpUntil([&] { return sim_.ImageU32(at) == speed; }, 5000);
  }
};

TEST_F(PistonePosFrameTest, ModbusTreePageEditsARowIntoTheDrivesTable) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(5732, 1);  // table selected by inputs
  sim_.SetImageU16(6404, 6);  // Modbus control type: servo cylinder
  sim_.SetStatusBit(9, 1, false);  // the tool commands the drive
  ASSERT_TRUE(StartFieldbus(1));
  ASSERT_TRUE(OpenPage({L"ModBus", L"ServoCilindro", L"Posizionatore"}));
  TVC2Frame_pistone_pos_iomdb* page = VC2Frame_pistone_pos_iomdb(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Vc2StubPageInstance("Vc2frm_pistone_pos_iomdb", 0), nullptr);
  EXPECT_TRUE(page->Panel_TabSheet_tab->Visible());
  EXPECT_EQ(page->Grid->StringGrid_pos_dati->ColCount(), 8);
  ASSERT_TRUE(PumpUntil([&] { return Image0U32(PosTableFieldOffset(9, kPosRecSpeed)) == 1009; }));
  EXPECT_TRUE(EditSpeed(page, 10, 4321));
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(PistonePosFrameTest, TheMachinePositionerBlockOpensThePageInTheBlockWindow) {
  sim_.SetImageU16(140, 6);  // I/O control type: servo cylinder
  sim_.SetImageU16(5732, 2);
  ASSERT_TRUE(StartFieldbus(0));
  ASSERT_TRUE(OpenPage({L"Tipo Controllo"}));
  TVC2Frame_inout_control* control = Vc2frm_inout_control::Instance(0);
  ASSERT_NE(control, nullptr);
  ASSERT_TRUE(PumpUntil([] { return Image0U16(140) == 6; }));
  bool hosted = false, edited = false;
  int columns = 0;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    TVC2Frame_pistone_pos_iomdb* page = VC2Frame_pistone_pos_iomdb(0);
    auto* window = dynamic_cast<TVC2Form_block_dat*>(&f);
    hosted = page && window && page->Parent() == window->Panel_block_dat;
    if (page) {
      columns = page->Grid->StringGrid_pos_dati->ColCount();
      edited = PumpUntil([&] { return Image0U32(PosTableFieldOffset(4, kPosRecSpeed)) == 1004; }) &&
               EditSpeed(page, 5, 777);
    }
    f.ModalResult = mrCancel;
  });
  const int x = DiagramState.OriginX[0] + cdblocks::MachinePositionerBlock.X + 20;
  const int y = DiagramState.OriginY[0] + cdblocks::MachinePositionerBlock.Y + 20;
  UiTest::MouseMove(control->Image_block_control, x, y);
  ASSERT_EQ(DiagramState.Selected[0], &cdblocks::MachinePositionerBlock);
  UiTest::DblClick(control->Image_block_control);
  EXPECT_EQ(modal.Calls, 1);
  EXPECT_TRUE(hosted);
  EXPECT_EQ(columns, 9) << "mode 2 has the Output column";
  EXPECT_TRUE(edited);
  EXPECT_EQ(sim_.ImageU32(PosTableFieldOffset(4, kPosRecSpeed)), 777u);
}

TEST_F(PistonePosFrameTest, CanOpenTreePageReadsNoTableWhileTheModeByteIsTwo) {
  TVC2Frame_pistone_pos_ecat* page = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenCanOpenPositioner(2, page));
  // The drive's table changes after the connection read it.
  sim_.SetImageU32(PosTableFieldOffset(3, kPosRecPosition), 5555);
  PumpUntil([] { return false; }, 500);
  EXPECT_NE(Image0U32(PosTableFieldOffset(3, kPosRecPosition)), 5555u) << "mode byte 2 reads no table";
}

TEST_F(PistonePosFrameTest, CanOpenTreePageFollowsTheDrivesTableWhileTheModeByteIsOne) {
  TVC2Frame_pistone_pos_ecat* page = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenCanOpenPositioner(1, page));
  sim_.SetImageU32(PosTableFieldOffset(3, kPosRecPosition), 5555);
  sim_.SetImageU32(PosTableFieldOffset(50, kPosRecPosition), 6666);
  EXPECT_TRUE(PumpUntil([] { return Image0U32(PosTableFieldOffset(3, kPosRecPosition)) == 5555u; }, 5000))
      << "mode byte 1 polls the table";
  EXPECT_TRUE(PumpUntil([] { return Image0U32(PosTableFieldOffset(50, kPosRecPosition)) == 6666u; }, 5000))
      << "and its second half";
}

}  // namespace

// The Modbus positioner page reached as the user reaches it, with the frame
// connected over USB to the simulated drive: "ModBus > Posizionatore" with
// a speed typed into the table reaching the drive and a position changed in
// the drive reaching the grid; an input function changed in the drive
// taken by the frame's refresh and repainting the page's greying; and,
// under I/O control with the positioner control type, the positioner block
// of "Tipo Controllo" opening the page in the block window.
#include <cstring>

#include "FieldbusFrameFixture.h"
#include "core/Globvar.h"
#include "platform/ui/PaintCounter.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos.h"
#include "vc2/files/Vc2BlockForm.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/main/Vc2Diagram.h"
#include "vc2/main/logic/ControlDiagrams.h"
#include "vc2/pages/control/Vc2frm_inout_control.h"

namespace {

class PositionerFrameTest : public Vc2FieldbusFrameTest {
 protected:
  void SetUp() override {
    Vc2FieldbusFrameTest::SetUp();
    SeedPositionTable();
  }
  // Selects a table cell as a click does and waits for the 30 ms check to
  // lay the in-cell control over it.
  static bool SelectCell(TVC2Frame_mdb_pos* page, int col, int row, TWinControl* host) {
    TStringGrid* g = page->Grid->StringGrid_pos_dati;
    g->TopRow = row > 5 ? row - 3 : 1;
    UiTest::ClickCell(g, col, row);
    return PumpUntil([&] { return host->Visible() && g->Row() == row && g->Col() == col; }, 3000);
  }
};

TEST_F(PositionerFrameTest, ModbusTableEditReachesTheDriveAndADriveChangeReachesTheGrid) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(1788, 2);  // positions selected by inputs
  sim_.SetStatusBit(9, 1, false);  // the tool commands the drive: the table may be edited
  ASSERT_TRUE(StartFieldbus(1));
  ASSERT_TRUE(OpenPage({L"ModBus", L"Posizionatore"}));
  TVC2Frame_mdb_pos* page = VC2Frame_mdb_pos(0);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->Panel_TabSheet_tab->Visible());
  ASSERT_TRUE(PumpUntil([&] { return Image0U32(PosTableFieldOffset(9, kPosRecSpeed)) == 1009; }));

  ASSERT_TRUE(SelectCell(page, 2, 10, page->Grid->FlowPanel_dat_grid_u32));
  ASSERT_TRUE(PumpUntil([&] { return page->Grid->ValueEditor->Memo->Enabled(); }, 5000)) << _VxCm.EditRightsWord;
  UiTest::TypeText(page->Grid->ValueEditor->Memo, L"4321\r", false);
  EXPECT_EQ(Image0U32(PosTableFieldOffset(9, kPosRecSpeed)), 4321u) << page->Grid->ValueEditor->Memo->Text();
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU32(1800 + 20 * 9 + 4) == 4321; }, 5000));

  // The master takes the drive back: the page follows the drive's table.
  sim_.SetStatusBit(9, 1, true);
  ASSERT_TRUE(PumpUntil([] { return (_VxCm.BusControlState & 0x10) == 0; }, 5000));
  sim_.SetImageU32(PosTableFieldOffset(2, kPosRecPosition), static_cast<uint32_t>(-777));
  EXPECT_TRUE(PumpUntil(
      [&] { return Image0U32(PosTableFieldOffset(2, kPosRecPosition)) == static_cast<uint32_t>(-777); }, 5000));
  TRecordingCanvas cv(200, 40);
  page->Grid->DrawCellOn(&cv, 1, 3, TRect(0, 0, 100, 28));
  bool shown = false;
  for (const CanvasOp& o : cv.Ops) shown = shown || o.text == L"-777";
  EXPECT_TRUE(shown);
  EXPECT_EQ(sim_.ImageU32(1800 + 20 * 9 + 4), 4321u) << "the edit stays";
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(PositionerFrameTest, AnInputFunctionChangedInTheDriveRepaintsTheGreying) {
  sim_.SetImageU16(1788, 4);   // groups started by inputs
  sim_.SetImageU16(6404, 3);   // Modbus control type: positioner
  sim_.SetImageU16(6414, 32);  // one "Selez./Start" input
  ASSERT_TRUE(StartFieldbus(1));
  ASSERT_TRUE(OpenPage({L"ModBus", L"Posizionatore"}));
  TVC2Frame_mdb_pos* page = VC2Frame_mdb_pos(0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return page->GridContext().State.StartCount == 1; }));
  _VC2.FrameStateFlags = 0;
  UiTest::PaintCounter paints;
  bool flagSeen = false;
  sim_.SetImageU16(6416, 32);  // a second one, set in the drive
  EXPECT_TRUE(PumpUntil([&] {
    flagSeen = flagSeen || (_VC2.FrameStateFlags & Vc2InputSettingsChangedFlag);
    return Image0U16(6416) == 32 && page->GridContext().State.StartCount == 2 &&
           paints.PaintsOf(page->Grid->StringGrid_pos_dati) > 0 &&
           !(_VC2.FrameStateFlags & Vc2InputSettingsChangedFlag);
  }));
  EXPECT_EQ(_VC2.FrameStateFlags & Vc2InputSettingsChangedFlag, 0) << "the page cleared the flag";
}

TEST_F(PositionerFrameTest, ThePositionerBlockOfTheIoControlTypeOpensThePageInTheBlockWindow) {
  sim_.SetImageU16(140, 3);  // I/O control type: positioner
  sim_.SetImageU16(1788, 3);
  ASSERT_TRUE(StartFieldbus(0));
  ASSERT_TRUE(OpenPage({L"Tipo Controllo"}));
  TVC2Frame_inout_control* control = Vc2frm_inout_control::Instance(0);
  ASSERT_NE(control, nullptr);
  ASSERT_TRUE(PumpUntil([] { return Image0U16(140) == 3; }));
  bool hosted = false;
  int columns = 0;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    TVC2Frame_mdb_pos* page = VC2Frame_mdb_pos(0);
    auto* window = dynamic_cast<TVC2Form_block_dat*>(&f);
    hosted = page && window && page->Parent() == window->Panel_block_dat;
    if (page) columns = page->Grid->StringGrid_pos_dati->ColCount();
    f.ModalResult = mrCancel;
  });
  const int x = DiagramState.OriginX[0] + cdblocks::PositionerBlock.X + 20;
  const int y = DiagramState.OriginY[0] + cdblocks::PositionerBlock.Y + 20;
  UiTest::MouseMove(control->Image_block_control, x, y);
  ASSERT_EQ(DiagramState.Selected[0], &cdblocks::PositionerBlock);
  UiTest::DblClick(control->Image_block_control);
  EXPECT_EQ(modal.Calls, 1);
  EXPECT_TRUE(hosted);
  EXPECT_EQ(columns, 7) << "cyclic, manual cycle";
}

}  // namespace

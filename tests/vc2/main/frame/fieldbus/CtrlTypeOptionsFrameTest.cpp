// The control type and control options pages reached from their tree
// entries with the frame connected over USB to the simulated drive: the
// Modbus control type follows a type the drive changes and, once the tool
// commands the drive, writes a choice once, redraws and moves the remote
// band; a block of its diagram opens its page in the block window; the
// option pages' edits reach the drive once the tool commands it (while the
// drive follows its bus they are greyed).
#include "FieldbusFrameFixture.h"
#include "links/msg/LinkMessage.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Ctrl_Var.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_control.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_ctrl_var.h"
#include "vc2/files/Vc2BlockForm.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/main/Vc2ControlDiagrams.h"

namespace {

class CtrlTypeOptionsFrameTest : public Vc2FieldbusFrameTest {
 protected:
  // Connects with the program's remote grant and a drive that hands over
  // control; the drive still follows its bus until TakeRemote.
  bool StartRemoteCapable(uint16_t controlSource) {
    sim_.SetRemoteAccept(true);
    return StartFieldbus(controlSource, 2, L"-Y");
  }
  // The user presses the remote button: the tool commands the drive.
  bool TakeRemote() {
    TVC2FrameMain* f = Frame();
    if (!PumpUntil([&] { return f->SpeedButton_bus_remote->Enabled(); }, 5000)) return false;
    UiTest::Click(f->SpeedButton_bus_remote);
    return PumpUntil([] { return (_VxCm.EditRightsWord & 0x08) != 0; }, 5000);
  }
  // Some non-white pixel in the diagram's picture.
  static bool Drawn(TImage* image) {
    TCanvas* c = image->Canvas;
    const int w = image->Picture->Bitmap->Width(), h = image->Picture->Bitmap->Height();
    for (int y = 0; y < h; y += 3)
      for (int x = 0; x < w; x += 3)
        if (c->GetPixel(x, y) != clWhite) return true;
    return false;
  }
};

TEST_F(CtrlTypeOptionsFrameTest, ModbusControlTypeFollowsTheDriveThenWritesAChoiceOnceAndMovesTheBand) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(6404, 3);
  sim_.SetStatusBytes(3, {3});
  ASSERT_TRUE(StartRemoteCapable(1));
  const int boxesBefore = boxes.Count();
  ASSERT_TRUE(OpenPage({L"ModBus", L"Tipo Controllo"}));
  TVC2Frame_mdb_control* page = VC2Frame_mdb_control(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetParent(), Frame()->ScrollBox_Menu);
  EXPECT_EQ(page->ComboBox_type_control->Text(), L"[3]Posizionatore");
  EXPECT_TRUE(Drawn(page->Image_block_control));

  // The drive follows its bus and changes its type itself: taken within a
  // poll, nothing written.
  sim_.ClearLog();
  sim_.SetImageU16(6404, 5);
  EXPECT_TRUE(PumpUntil([&] { return page->ComboBox_type_control->ItemIndex() == 5; }, 5000))
      << std::wstring(page->ComboBox_type_control->Text());
  EXPECT_EQ(_VC2.DriveImage[0][6404], 5);
  EXPECT_TRUE(WritesOf(sim_, 0x401).empty());

  // The tool takes command: the combo may be used, and a choice reaches the
  // drive once; the drive then runs the cam and the band shows it.
  ASSERT_TRUE(TakeRemote());
  ASSERT_TRUE(PumpUntil([&] { return page->ComboBox_type_control->Enabled(); }, 5000));
  sim_.ClearLog();
  UiTest::SelectComboItem(page->ComboBox_type_control, 4);
  EXPECT_EQ(page->ComboBox_type_control->Text(), L"[4]Camma Elettr.");
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU16(6404) == 4; }, 5000)) << sim_.ImageU16(6404);
  EXPECT_TRUE(PumpUntil([&] { return Frame()->ToolBar_mdb_cam->Visible(); }, 5000));
  EXPECT_TRUE(Frame()->SpeedButton_mdb_cam_start->Visible());
  UiTest::ProcessMessagesFor(300);
  EXPECT_EQ(WritesOf(sim_, 0x401), std::vector<uint32_t>{4});
  EXPECT_EQ(page->ComboBox_type_control->ItemIndex(), 4);
  EXPECT_TRUE(Drawn(page->Image_block_control));
  EXPECT_EQ(boxes.Count(), boxesBefore) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(CtrlTypeOptionsFrameTest, ADoubleClickOnADiagramBlockOpensItsPageInTheBlockWindow) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(6404, 0);
  ASSERT_TRUE(StartFieldbus(1));
  ASSERT_TRUE(OpenPage({L"ModBus", L"Tipo Controllo"}));
  TVC2Frame_mdb_control* page = VC2Frame_mdb_control(0);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->ComboBox_type_control->ItemIndex(), 0);
  const DiagramBlock& b = cdblocks::CurrentRegBlock;
  ASSERT_NE(b.Page, nullptr);
  page->Image_block_controlMouseMove(nullptr, {}, DiagramState.OriginX[0] + b.X + 40,
                                     DiagramState.OriginY[0] + b.Y + 30);
  ASSERT_EQ(DiagramState.Selected[0], &b);
  const PageNode* shown = nullptr;
  int children = 0;
  UnicodeString title;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    shown = Vc2FrameState.BlockDialogPage;
    if (VC2Form_block_dat) children = VC2Form_block_dat->Panel_block_dat->ControlCount();
    title = UiTest::ShownWindowTitle(&f);
    f.ModalResult = mrCancel;
  });
  page->Image_block_controlDblClick(nullptr);
  EXPECT_EQ(modal.Calls, 1);
  EXPECT_EQ(shown, b.Page);
  EXPECT_GT(children, 0);
  // Titled by the block's page, never by the program's file name.
  EXPECT_EQ(title, PageCaption(*b.Page, 0));
  EXPECT_NE(title, UiTest::ProgramFileName());
  // The control type page is still the one in the page area.
  EXPECT_EQ(VC2Frame_mdb_control(0), page);
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(CtrlTypeOptionsFrameTest, ModbusRampTypeIsGreyedWhileTheBusCommandsAndWritesOnceWhenTheToolDoes) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(1466, 0x0001);
  ASSERT_TRUE(StartRemoteCapable(1));
  ASSERT_TRUE(OpenPage({L"ModBus", L"Impost. Controllo"}));
  TVC2Frame_mdb_ctrl_var* page = VC2Frame_mdb_ctrl_var(0);
  ASSERT_NE(page, nullptr);
  // "Setting flags 2" is no field a bus leaves to the tool.
  EXPECT_FALSE(page->ComboBox_EmergenzaTipoRampe->Enabled());
  ASSERT_TRUE(TakeRemote());
  ASSERT_TRUE(PumpUntil([&] { return page->ComboBox_EmergenzaTipoRampe->Enabled(); }, 5000));
  const int boxesBefore = boxes.Count();
  sim_.ClearLog();
  UiTest::SelectComboItem(page->ComboBox_EmergenzaTipoRampe, 1);
  EXPECT_EQ(page->Panel_flg2_EmergenzaTipoRampe->Caption(), L"0401h");
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU16(1466) == 0x0401; }, 5000)) << sim_.ImageU16(1466);
  UiTest::ProcessMessagesFor(300);
  EXPECT_EQ(WritesOf(sim_, 0x222), std::vector<uint32_t>{0x0401});
  EXPECT_EQ(boxes.Count(), boxesBefore) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(CtrlTypeOptionsFrameTest, CiA402OptionsShowTheDrivesCodesAndAQuickStopChoiceReachesTheDrive) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(7124, 3);  // quick stop option code: not offered
  sim_.SetImageU16(7126, 2);  // halt option code
  ASSERT_TRUE(StartRemoteCapable(2));
  const int boxesBefore = boxes.Count();
  ASSERT_TRUE(OpenPage({L"CanOpen CiA402", L"Impost. Controllo"}));
  TVC2Frame_CanDS402_Ctrl_Var* page = VC2Frame_CanDS402_Ctrl_Var(0);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return page->ComboBox_halt_option_code->ItemIndex() == 2; }, 5000));
  EXPECT_EQ(page->ComboBox_quick_stop_option_code->ItemIndex(), 0);
  ASSERT_TRUE(TakeRemote());
  ASSERT_TRUE(PumpUntil([&] { return page->ComboBox_quick_stop_option_code->Enabled(); }, 5000));
  sim_.ClearLog();
  UiTest::SelectComboItem(page->ComboBox_quick_stop_option_code, 3);  // "[5] Slow stop ramp(Q.S.)"
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU16(7124) == 5; }, 5000)) << sim_.ImageU16(7124);
  UiTest::ProcessMessagesFor(300);
  EXPECT_EQ(WritesOf(sim_, 0x605A).size(), 1u);
  EXPECT_EQ(page->ComboBox_quick_stop_option_code->ItemIndex(), 3);
  EXPECT_EQ(boxes.Count(), boxesBefore) << (boxes.Count() ? boxes.Last().Text : L"");
}

}  // namespace

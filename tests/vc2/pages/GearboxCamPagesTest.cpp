// The gearbox pages (Modbus and CiA 402) and the electronic-cam pages: the
// position-type bit kept inside its flag word, the editors that follow the
// drive only under fieldbus control while the live count always does, the
// cam grid's in-cell editors bound cell by cell, the cyclic bits, the
// drive's selected cam, the cam-editor opener, the engage and disengage
// sheets and the synchronism phase.
#include <cstring>

#include "PageFixture.h"
#include "core/UiHooks.h"
#include "platform/ui/TimerWait.h"
#include "tests/support/PumpUntil.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_GearBox.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_cam.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_cam_agg.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_cam_set.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_cam_sga.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_gearbox.h"
#include "vc2/main/VC2FrmMain.h"

using namespace pagetest;

namespace {

// Image offsets and live places as the drive's documentation gives them.
enum : uint32_t {
  // The values up to kMinSpeed are offsets in the images. The kLive ones count from the start of
  // the live area and need kPlaceLive added, which the SetDriveLive helpers do.
  kPhaseShift = 1456,
  kPositionType = 1664,
  kNumerator = 1666,
  kEngageType = 1670,
  kCamFlags = 3164,
  // This word has one bit per cam, with cam n in bit n - 1, so cam 8 is bit 7.
  kModeCam = 3166,
  kEngageType3168 = 3168,
  kDisengCyclic = 3170,
  // Each cam has 8 bytes here: the module of grid column 2 in the first four and that of column 3
  // in the other four. Eight cams fill 3180 to 3243, and the repeat words follow directly, two
  // bytes per cam.
  kMasterModule = 3180,
  kRepeat = 3244,
  kCounts = 3260,
  kMinSpeed = 5324,
  kLivePosition = 672,
  kLiveSelection = 692,
  kLiveMasterCount = 728,
  kLivePhase = 736,
  kLiveCiaPosition = 1040,
  kLiveFollowingError = 1048,
};

// The hook hands over unsigned flags while MessageBox takes an int, so they are cast on the way.
// The answer goes back to the caller unchanged.
int RouteToApplication(const UnicodeString& text, const UnicodeString& caption, unsigned flags) {
  return Application->MessageBox(text, caption, static_cast<int>(flags));
}

class GearboxCamTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // The program's message boxes reach the recorder as in the program.
    savedBox_ = g_MessageBoxHook;
    g_MessageBoxHook = &RouteToApplication;
    // The drive answers object reads as it answers lists.
    link->AnswerObjects = true;
    // The step of 2 clears one 16-bit word at a time. The two ranges cover the gearbox and the cam
    // fields, so every test starts from zeros and sets only what it needs.
    for (uint32_t off = 1456; off < 1712; off += 2) SetLive(off, 0);
    for (uint32_t off = 3100; off < 3280; off += 2) SetLive(off, 0);
    SetLive(kMinSpeed, 0);
    // These three have to follow the loops, since 1460, 1462 and 1668 all lie in the first range
    // and would be cleared again.
    SetLive(1668, 1);
    SetLive(1460, 1);
    SetLive(1462, 1);
  }
  void TearDown() override {
    // Both views of the CiA 402 pages are destroyed after every test, also those that were never
    // created.
    for (PageUnit* u : {&Vc2frm_CanDS402_GearBox::Unit(), &Vc2frm_CanDS402_GearBox_aggc::Unit(),
                           &Vc2frm_CanDS402_GearBox_sgnc::Unit()}) {
      u->PageDestroy(0);
      u->PageDestroy(1);
    }
    // One test installs its own cam editor opener in these global services. Without the reset,
    // later tests would open it instead of finding none.
    g_Vc2PageServices.OpenCamEditor = nullptr;
    g_MessageBoxHook = savedBox_;
    PageTest::TearDown();
  }
  MessageBoxFn savedBox_ = nullptr;
  // The helpers change the drive's side only. The page learns of the value through its next read,
  // so a test runs the unit before it looks at a panel.
  void SetDriveLive32(uint32_t live, int32_t v) { link->SetDrive(kPlaceLive + live, &v, 4); }
  void SetDriveLive16(uint32_t live, uint16_t v) { link->SetDrive(kPlaceLive + live, &v, 2); }
};

// ---------------------------------------------------------------- gearbox

TEST_F(GearboxCamTest, RelativeSetsBitZeroOfThePositionTypeWordAndAbsoluteClearsIt) {
  SetLive(kPositionType, 0x0006);
  Vc2frm_mdb_gearbox_sgnc::Unit().PageCreate(0, host);
  auto* p = VC2Frame_mdb_gearbox_sgnc(0);
  ASSERT_EQ(p->ComboBox_grbx_pos_sgnc_as_rel->Items->Count, 2);
  EXPECT_EQ(p->ComboBox_grbx_pos_sgnc_as_rel->Items->Strings[1], L"Relative");
  EXPECT_EQ(p->Panel_par_cm_vel_flg_dat_pos_sgnc_as_rel->Caption, L"0006h");
  UiTest::SelectComboItem(p->ComboBox_grbx_pos_sgnc_as_rel, 1);
  // The combo owns bit 0 alone: 0006h becomes 0007h, and back at item 0 it is 0006h again. Bits 1
  // and 2 were set beforehand to show that they survive both edits.
  EXPECT_EQ(Img(0, kPositionType), 0x0007);
  EXPECT_EQ(p->Panel_par_cm_vel_flg_dat_pos_sgnc_as_rel->Caption, L"0007h");
  UiTest::SelectComboItem(p->ComboBox_grbx_pos_sgnc_as_rel, 0);
  EXPECT_EQ(Img(0, kPositionType), 0x0006);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].place, uint32_t{kPositionType});
  EXPECT_EQ(w[0].value, 0x0007u);
  EXPECT_EQ(w[1].value, 0x0006u);
}

TEST_F(GearboxCamTest, TheDrivesOtherBitsOfThePositionTypeWordLeaveImageZeroAlone) {
  SetLive(kPositionType, 0x0006);
  Vc2frm_mdb_gearbox_sgnc::Unit().PageCreate(0, host);
  Run(Vc2frm_mdb_gearbox_sgnc::Unit(), 200);
  // FFF6h differs from image 0 only in bits the combo does not own, while bit 0 is 0 in both. The
  // page must see no change in it.
  link->SetDriveU16(kPositionType, 0xFFF6);
  Run(Vc2frm_mdb_gearbox_sgnc::Unit(), 200);
  EXPECT_EQ(Img(0, kPositionType), 0x0006);
  EXPECT_EQ(VC2Frame_mdb_gearbox_sgnc(0)->Panel_par_cm_vel_flg_dat_pos_sgnc_as_rel->Caption, L"0006h");
  link->SetDriveU16(kPositionType, 0xFFF7);
  Run(Vc2frm_mdb_gearbox_sgnc::Unit(), 200);
  // Now bit 0 has changed. It is merged into the image's own word, so 0006h becomes 0007h and not
  // FFF7h.
  EXPECT_EQ(Img(0, kPositionType), 0x0007);
  EXPECT_EQ(VC2Frame_mdb_gearbox_sgnc(0)->ComboBox_grbx_pos_sgnc_as_rel->ItemIndex, 1);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(GearboxCamTest, EditorsFollowTheDriveOnlyUnderFieldbusControlWhileTheMasterCountAlwaysDoes) {
  struct Case {
    uint16_t controlSource;
    uint8_t busControlState;
    bool follows;
  };
  // The editors follow the drive only if the control source is 1 and the bus state is 20h. The
  // second case breaks the first condition and the third case the second, so each is shown to be
  // needed.
  for (const Case& c : {Case{1, 0x20, true}, Case{0, 0x20, false}, Case{1, 0x30, false}}) {
    SCOPED_TRACE(testing::Message() << "source " << c.controlSource << " state " << int(c.busControlState));
    SetControlSource(c.controlSource);
    _VxCm.BusControlState = c.busControlState;
    // The values are set again in every round, because a round that follows the drive leaves 20
    // and 2 behind.
    SetLive(kNumerator, 10);
    SetLive(1674, 0);
    PageUnit& u = Vc2frm_mdb_gearbox::Unit();
    auto* p = CreatePage(u, &VC2Frame_mdb_gearbox);
    Run(u, 200);
    link->SetDriveU16(kNumerator, 20);
    link->SetDriveU16(1674, 2);
    SetDriveLive32(kLiveMasterCount, -4321);
    Run(u, 200);
    // The count is read from the live area and shown in all three cases, whoever controls the
    // drive. The negative value shows that it is treated as signed.
    EXPECT_EQ(p->Panel_grbx_enc_master_dat->Caption, L"-4321");
    EXPECT_EQ(Img(0, kNumerator), c.follows ? 20 : 10);
    EXPECT_EQ(Editor<int16_t>(p, 0)->Memo->Text(), c.follows ? L"20" : L"10");
    EXPECT_EQ(p->ComboBox_grbx_mode_enc->ItemIndex, c.follows ? 2 : 0);
    EXPECT_TRUE(Writes().empty());
    // The page is destroyed within the loop, so that the next case creates it anew under its own
    // control source and bus state.
    u.PageDestroy(0);
    link->Clear();
  }
}

TEST_F(GearboxCamTest, TheMasterCountKeepsItsValueWhenTheLinkDropsAndIsHyphenatedOffline) {
  PageUnit& u = Vc2frm_mdb_gearbox::Unit();
  u.PageCreate(0, host);
  SetDriveLive32(kLiveMasterCount, 1234);
  Run(u, 200);
  EXPECT_EQ(VC2Frame_mdb_gearbox(0)->Panel_grbx_enc_master_dat->Caption, L"1234");
  link->SetNormalCom(false);
  Run(u, 200);
  // The count keeps its last value after a link drop. Only the view without a drive shows hyphens,
  // as the check on view 1 below confirms.
  EXPECT_EQ(VC2Frame_mdb_gearbox(0)->Panel_grbx_enc_master_dat->Caption, L"1234");
  u.PageCreate(1, host);
  EXPECT_EQ(VC2Frame_mdb_gearbox(1)->Panel_grbx_enc_master_dat->Caption, L"-----");
  EXPECT_FALSE(VC2Frame_mdb_gearbox(1)->Timer_com->Enabled());
  // The offline view changes image 1 only.
  UiTest::SelectComboItem(VC2Frame_mdb_gearbox(1)->ComboBox_grbx_mode_enc, 1);
  // View 1 edits image 1 while view 0 of the same page still exists. The edit must reach neither
  // image 0 nor the drive.
  EXPECT_EQ(Img(1, 1674), 1);
  EXPECT_EQ(Img(0, 1674), 0);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(GearboxCamTest, TheCiA402GearboxShowsPositionAndFollowingErrorAndNoPositionWindow) {
  SetControlSource(2);
  PageUnit& u = Vc2frm_CanDS402_GearBox::Unit();
  auto* p = CreatePage(u, &VC2Frame_CanDS402_GearBox);
  EXPECT_EQ(p->Editors().size(), 6u);
  // This page has no position window, so the pointer stays null. Code that serves both gearbox
  // pages has to check it before use.
  EXPECT_EQ(p->FlowPanel_pos_reach, nullptr);
  EXPECT_EQ(p->GroupBox_Sfasamento->Caption, L"Phase Shift");
  SetDriveLive32(kLiveCiaPosition, -5);
  SetDriveLive32(kLiveFollowingError, 7);
  SetDriveLive32(kLiveMasterCount, 99);
  Run(u, 200);
  EXPECT_EQ(p->Panel_pos_mis_dat->Caption, L"-5");
  EXPECT_EQ(p->Panel_pos_error_dat->Caption, L"7");
  EXPECT_EQ(p->Panel_grbx_enc_master_dat->Caption, L"99");
  u.PageCreate(1, host);
  auto* offline = VC2Frame_CanDS402_GearBox(1);
  for (TPanel* panel : {offline->Panel_pos_mis_dat, offline->Panel_pos_error_dat, offline->Panel_grbx_enc_master_dat})
    EXPECT_EQ(panel->Caption, L"-----");
}

TEST_F(GearboxCamTest, TheCiA402DisengagePageHasNoFlagPanelAndWritesTheWholeWord) {
  SetControlSource(2);
  SetLive(kPositionType, 0x0100);
  Vc2frm_CanDS402_GearBox_sgnc::Unit().PageCreate(0, host);
  auto* p = VC2Frame_CanDS402_GearBox_sgnc(0);
  // The flag panel does not exist on this page. The selection below must therefore manage without
  // one when it updates the page.
  EXPECT_EQ(p->Panel_par_cm_vel_flg_dat_pos_sgnc_as_rel, nullptr);
  UiTest::SelectComboItem(p->ComboBox_grbx_pos_sgnc_as_rel, 1);
  // Bit 8 was set beforehand and is kept: 0100h with bit 0 added is 0101h, and the write carries
  // this whole word.
  EXPECT_EQ(Img(0, kPositionType), 0x0101);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].value, 0x0101u);
  EXPECT_EQ(w[0].kind, 2) << "the CANopen column";
}

// ---------------------------------------------------------------- cam grid

TEST_F(GearboxCamTest, EachGridCellBindsItsCamsFieldWithItsLimits) {
  struct Case {
    int col, row;
    uint32_t field;
    double max, min;
  };
  Vc2frm_mdb_cam::Unit().PageCreate(0, host);
  auto* p = VC2Frame_mdb_cam(0);
  // The field follows from the cell: 3180 + 8 * (row - 1), plus 4 in column 3. Row 3 gives 3196
  // and 3200, row 8 gives 3180 + 56 = 3236. The limits depend on the column, not on the row.
  for (const Case& c : {Case{2, 3, 3196, 1048575, 0}, Case{3, 3, 3200, 4194303, 0}, Case{2, 8, 3236, 1048575, 0}}) {
    SCOPED_TRACE(c.field);
    UiTest::ClickCell(p->StringGrid_cam_dati, c.col, c.row);
    // A click only moves the grid's focus; Check then binds the editor to that cell and shows it.
    // The test calls it directly instead of waiting for the page's check timer.
    p->Check();
    EXPECT_TRUE(p->FlowPanel_dat_grid_u32->Visible());
    EXPECT_FALSE(p->Panel_CombBox_grid->Visible());
    // The editor has to point into the image itself, so the two addresses are compared. The cast
    // makes pointers of different types comparable.
    EXPECT_EQ(static_cast<void*>(p->ModuleEditor->Field), _VC2.DriveImage[0] + c.field);
    EXPECT_EQ(p->ModuleEditor->Maximum, c.max);
    EXPECT_EQ(p->ModuleEditor->Minimum, c.min);
  }
  UiTest::ClickCell(p->StringGrid_cam_dati, 4, 5);
  p->Check();
  EXPECT_TRUE(p->FlowPanel_dat_grid_u16->Visible());
  EXPECT_FALSE(p->FlowPanel_dat_grid_u32->Visible());
  // The repeat words take 2 bytes per cam, so row 5 lies at 3244 + 2 * 4 = 3252.
  EXPECT_EQ(static_cast<void*>(p->RepeatEditor->Field), _VC2.DriveImage[0] + kRepeat + 8);
  EXPECT_EQ(p->RepeatEditor->Minimum, 1);
  EXPECT_EQ(p->RepeatEditor->Maximum, 60000);
  UiTest::ClickCell(p->StringGrid_cam_dati, 1, 5);
  p->Check();
  EXPECT_FALSE(p->FlowPanel_dat_grid_u16->Visible()) << "the counts are not edited here";
}

TEST_F(GearboxCamTest, AMasterModuleAboveItsLimitIsRefusedAndOneWithinIsWritten) {
  Vc2frm_mdb_cam::Unit().PageCreate(0, host);
  auto* p = VC2Frame_mdb_cam(0);
  UiTest::ClickCell(p->StringGrid_cam_dati, 2, 3);
  p->Check();
  // 1048576 is one above the maximum of this column. The entry is refused with one message, and
  // the field keeps its 0.
  UiTest::TypeText(p->ModuleEditor->Memo, L"1048576");
  EXPECT_EQ(boxes->Count(), 1);
  EXPECT_EQ(Img32(0, 3196), 0u);
  UiTest::TypeText(p->ModuleEditor->Memo, L"1048575");
  EXPECT_EQ(Img32(0, 3196), 1048575u);
  // The refused entry wrote nothing; the accepted one was written once.
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, 3196u);
  EXPECT_EQ(w[0].value, 1048575u);
  EXPECT_EQ(p->CellText(2, 3), L"1048575");
}

TEST_F(GearboxCamTest, CyclicOnCamEightSetsBitSevenAndWritesTheModeWordOnce) {
  SetLive(kModeCam, 0x0001);
  Vc2frm_mdb_cam::Unit().PageCreate(0, host);
  auto* p = VC2Frame_mdb_cam(0);
  UiTest::ClickCell(p->StringGrid_cam_dati, 5, 8);
  p->Check();
  ASSERT_TRUE(p->Panel_CombBox_grid->Visible());
  EXPECT_EQ(p->ComboBox_grid->Items->Strings[1], L"Cyclic");
  // Bit 7 is still clear in 0001h, so cam 8 starts as acyclic. The bit set there belongs to cam 1.
  EXPECT_EQ(p->ComboBox_grid->ItemIndex, 0);
  UiTest::SelectComboItem(p->ComboBox_grid, 1);
  // Row 8 stands for bit 7, so 0001h becomes 0081h. Cam 1 keeps its bit and cam 2 stays acyclic,
  // which the cell texts below confirm.
  EXPECT_EQ(Img(0, kModeCam), 0x0081);
  EXPECT_EQ(p->CellText(5, 8), L"Cyclic");
  EXPECT_EQ(p->CellText(5, 2), L"Acyclic");
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, uint32_t{kModeCam});
  EXPECT_EQ(w[0].value, 0x0081u);
}

TEST_F(GearboxCamTest, TheDrivesSelectionIndexHighlightsItsRowAndNamesTheCam) {
  PageUnit& u = Vc2frm_mdb_cam::Unit();
  auto* p = CreatePage(u, &VC2Frame_mdb_cam);
  SetDriveLive16(kLiveSelection, 2);
  Run(u, 200);
  p->Check();
  // The drive counts its cams from 0 while the grid and the user count from 1, so index 2 is
  // number 3 and stands in row 3.
  EXPECT_EQ(p->Panel_index_select_dat->Caption, L"2, [N° = 3]");
  EXPECT_EQ(p->HighlightedRow(), 3);
  // The highlighted number is red on a raised box.
  TRecordingCanvas cv(100, 40);
  p->DrawCellOn(&cv, 0, 3, TRect(0, 0, 43, 26));
  bool red = false;
  // The text can be drawn by any of the recorded operations, so all are searched for one that
  // draws the number 3 in red.
  for (const CanvasOp& o : cv.Ops) red |= !o.text.empty() && o.text == L"3" && o.fontColor == clRed;
  EXPECT_TRUE(red);
  // An index the table has no cam for highlights nothing.
  const uint32_t repaints = p->GridRepaints;
  SetDriveLive16(kLiveSelection, 9);
  Run(u, 200);
  p->Check();
  EXPECT_EQ(p->Panel_index_select_dat->Caption, L"9, [N° = 10]");
  // Index 9 would be row 10, but the grid has eight cams. The panel still names the number, while
  // the highlight is taken away and the grid repainted, or row 3 would stay marked.
  EXPECT_EQ(p->HighlightedRow(), -1);
  EXPECT_GT(p->GridRepaints, repaints);
}

// The cam grid's check lets an idle tick wait for another wake-up of the
// thread; a click brings the next one at its own pace, and the drive's
// selected cam is still repainted by a tick that waited.
TEST_F(GearboxCamTest, TheCamGridCheckWaitsForOtherWakeUpsUntilTheUserMoves) {
  PageUnit& u = Vc2frm_mdb_cam::Unit();
  auto* p = CreatePage(u, &VC2Frame_mdb_cam);
  TTimer* chk = p->Timer_chk;
  ASSERT_TRUE(chk->Enabled());
  // The handler is called by hand for one tick in which nothing has changed. After such a tick the
  // timer has no need to wake the thread by itself.
  chk->OnTimer(chk);
  EXPECT_TRUE(TimerWaits(chk)) << "an idle tick wakes the thread for the next";
  UiTest::ClickCell(p->StringGrid_cam_dati, 2, 3);
  EXPECT_FALSE(TimerWaits(chk)) << "a click";
  // Here Check is not called directly: the timer that the click woke has to place the editor.
  // After it has done so, the timer waits for other wake-ups again.
  EXPECT_TRUE(PumpUntil([&] { return p->PlacedRow == 3 && p->FlowPanel_dat_grid_u32->Visible(); }));
  EXPECT_TRUE(TimerWaits(chk));
  const uint32_t repaints = p->GridRepaints;
  SetDriveLive16(kLiveSelection, 4);
  Run(u, 200);
  // The selection changed in the drive and no user action woke the timer. A waiting tick still has
  // to run when something else wakes the thread, or the highlight would stay on the old cam.
  EXPECT_TRUE(PumpUntil([&] { return p->ShownSelection == 4; }));
  EXPECT_GT(p->GridRepaints, repaints);
}

TEST_F(GearboxCamTest, DoubleClickingCamPointsOpensTheEditorOnThatCamAndCamTableOnTheFirst) {
  Vc2frm_mdb_cam::Unit().PageCreate(0, host);
  auto* p = VC2Frame_mdb_cam(0);
  // No cam editor yet: the user is told so, and the cam is kept.
  UiTest::ClickCell(p->StringGrid_cam_dati, 1, 5);
  ASSERT_EQ(p->StringGrid_cam_dati->Row(), 5);
  ASSERT_EQ(p->StringGrid_cam_dati->Col(), 1);
  UiTest::DblClick(p->StringGrid_cam_dati);
  // Row 5 is cam index 4. The index is stored although there is no editor to open, and the user
  // gets one message.
  EXPECT_EQ(_VC2.CamEditorCam, 4);
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"Function not available yet");

  // The opener is a lambda without captures, so it can reach the vector only if that is static. A
  // static vector outlives the test, hence the clear before use.
  static std::vector<uint16_t> opened;
  opened.clear();
  g_Vc2PageServices.OpenCamEditor = [](uint16_t cam) { opened.push_back(cam); };
  const uint32_t repaints = p->GridRepaints;
  UiTest::DblClick(p->StringGrid_cam_dati);
  UiTest::Click(p->BitBtn_cam_table);
  UiTest::ClickCell(p->StringGrid_cam_dati, 3, 2);
  UiTest::DblClick(p->StringGrid_cam_dati);  // not in the first two columns
  // The double click reuses the focused row 5 and opens cam 4, the table button opens cam 0, and
  // the double click in column 3 opens nothing.
  EXPECT_EQ(opened, (std::vector<uint16_t>{4, 0}));
  EXPECT_EQ(_VC2.CamEditorCam, 0);
  EXPECT_GE(p->GridRepaints, repaints + 2) << "repainted after the editor returns";
  EXPECT_EQ(boxes->Count(), 1);
}

TEST_F(GearboxCamTest, CountsAndModulesReadAsObjectsShowInTheGridWhateverTheySumTo) {
  link->AnswerObjects = true;
  PageUnit& u = Vc2frm_mdb_cam::Unit();
  auto* p = CreatePage(u, &VC2Frame_mdb_cam);
  // Eight counts of 900 claim far more than the pool's 1024 points.
  for (uint32_t k = 0; k < 8; ++k) {
    link->SetDriveU16(kCounts + 2 * k, 900);
    // Every cam gets its own numbers, so a cell that read its neighbour's field would show it. Row
    // 4 is k = 3 and must show 1003, row 8 is k = 7 and must show 2007 in column 3.
    link->SetDriveU32(kMasterModule + 8 * k, 1000 + k);
    link->SetDriveU32(kMasterModule + 8 * k + 4, 2000 + k);
    link->SetDriveU16(kRepeat + 2 * k, 3 + k);
  }
  Run(u, 400);
  EXPECT_EQ(p->CellText(1, 8), L"900");
  EXPECT_EQ(p->CellText(2, 4), L"1003");
  EXPECT_EQ(p->CellText(3, 8), L"2007");
  EXPECT_EQ(p->CellText(4, 1), L"3");
  bool counts = false, modules = false;
  for (const FakeRequest& r : link->ObjectReads()) {
    // Each table arrives in one object read: eight counts of 2 bytes are 16 bytes, and eight pairs
    // of modules are 64.
    counts |= r.place == kCounts && r.length == 16;
    modules |= r.place == kMasterModule && r.length == 64;
  }
  EXPECT_TRUE(counts);
  EXPECT_TRUE(modules);
  TRecordingCanvas cv(200, 40);
  // The last row is drawn in all six columns with no check of the result. The drawing only has to
  // cope with counts that add up to more than the pool holds.
  for (int col = 0; col < 6; ++col) p->DrawCellOn(&cv, col, 8, TRect(0, 0, 150, 26));
  EXPECT_TRUE(Writes().empty());
}

TEST_F(GearboxCamTest, TheOfflineCamViewShowsHyphensAndEditsImageOneOnly) {
  Vc2frm_mdb_cam::Unit().PageCreate(1, host);
  auto* p = VC2Frame_mdb_cam(1);
  EXPECT_EQ(p->Panel_mdb_pos_mis_dat->Caption, L"-----");
  EXPECT_EQ(p->Panel_index_select_dat->Caption, L"---");
  UiTest::ClickCell(p->StringGrid_cam_dati, 2, 1);
  p->Check();
  UiTest::TypeText(p->ModuleEditor->Memo, L"500");
  // The editor of the offline view is bound to image 1, so row 1 changes there, while image 0
  // keeps its 0 and nothing is queued.
  EXPECT_EQ(Img32(1, kMasterModule), 500u);
  EXPECT_EQ(Img32(0, kMasterModule), 0u);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(GearboxCamTest, NoInCellEditorBeforeTheDriveAnswersAndTheFocusStaysInTheVisibleRows) {
  // The link is down before the page is created, so the drive has not answered and image 0 may not
  // hold its values yet. An editor shown now would let the user change a number that never came
  // from the drive.
  link->SetLinkUp(false);
  Vc2frm_mdb_cam::Unit().PageCreate(0, host);
  auto* p = VC2Frame_mdb_cam(0);
  UiTest::ClickCell(p->StringGrid_cam_dati, 2, 2);
  p->Check();
  EXPECT_FALSE(p->FlowPanel_dat_grid_u32->Visible());
  link->SetLinkUp(true);
  // No second click is needed. The cell chosen earlier is still focused, and the check shows its
  // editor as soon as the link is up.
  p->Check();
  EXPECT_TRUE(p->FlowPanel_dat_grid_u32->Visible());
  // Scrolled so that row 2 leaves the view: focus and editor move along.
  TStringGrid* g = p->StringGrid_cam_dati;
  // An aligned grid takes its size from its parent, so the alignment has to go before the bounds
  // are set. The small height then leaves only a few rows visible.
  g->Align = alNone;
  g->SetBounds(0, 0, 640, 4 * 27);
  g->TopRow = 5;
  p->Check();
  EXPECT_GE(g->Row(), 5);
  EXPECT_EQ(g->Row(), p->FirstVisibleRow);
  // The editor must be bound to the row that has the focus now. If it stayed with row 2, typing
  // would change a cam that is no longer in view.
  EXPECT_EQ(static_cast<void*>(p->ModuleEditor->Field), _VC2.DriveImage[0] + kMasterModule + 8 * (g->Row() - 1));
}

// ---------------------------------------------------------------- cam engage

TEST_F(GearboxCamTest, OnRampWritesTwoAndShowsTheRampSheet) {
  PageUnit& u = Vc2frm_mdb_cam_agg::Unit();
  auto* p = CreatePage(u, &VC2Frame_mdb_cam_agg);
  EXPECT_EQ(p->PageControl_modo_agg->ActivePage(), p->TabSheet_agg_immediato);
  EXPECT_EQ(p->ComboBox_modo_aggancio->Items->Strings[2], L"On ramp");
  UiTest::SelectComboItem(p->ComboBox_modo_aggancio, 2);
  EXPECT_EQ(Img(0, kEngageType3168), 2);
  // The sheet follows the selected type at once, without waiting for the drive to confirm it.
  EXPECT_EQ(p->PageControl_modo_agg->ActivePage(), p->TabSheet_agg_in_rampa);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, uint32_t{kEngageType3168});
  EXPECT_EQ(w[0].value, 2u);
  // A type the drive changes on its own switches the sheet; one without an
  // item leaves it.
  Run(u, 200);
  link->SetDriveU16(kEngageType3168, 1);
  Run(u, 200);
  EXPECT_EQ(p->PageControl_modo_agg->ActivePage(), p->TabSheet_agg_in_fase);
  link->SetDriveU16(kEngageType3168, 7);
  Run(u, 200);
  EXPECT_EQ(p->PageControl_modo_agg->ActivePage(), p->TabSheet_agg_in_fase);
  // Type 7 has no item, so the combo shows no selection, and the sheet of the last known type
  // stays because there is none to switch to.
  EXPECT_EQ(p->ComboBox_modo_aggancio->ItemIndex, -1);
}

TEST_F(GearboxCamTest, ASpaceBelowOneThousandIsRefused) {
  SetLive32(3124, 5000);
  SetLive(kEngageType3168, 2);  // the ramp sheet shows the spaces
  Vc2frm_mdb_cam_agg::Unit().PageCreate(0, host);
  auto* master = Editor<uint32_t>(VC2Frame_mdb_cam_agg(0), 2);
  // 999 is one below the lowest value allowed. It is refused with one message and the field keeps
  // 5000, while 1000, the limit itself, is accepted.
  UiTest::TypeText(master->Memo, L"999");
  EXPECT_EQ(boxes->Count(), 1);
  EXPECT_EQ(Img32(0, 3124), 5000u);
  UiTest::TypeText(master->Memo, L"1000");
  EXPECT_EQ(Img32(0, 3124), 1000u);
}

// ---------------------------------------------------------------- synchronism and phase shift

TEST_F(GearboxCamTest, SynchronismOffWritesBitThreeAsZeroAndThePhaseComesBackOnlyFromANewRead) {
  SetLive(kCamFlags, 0x0039);
  PageUnit& u = Vc2frm_mdb_cam_set::Unit();
  auto* p = CreatePage(u, &VC2Frame_mdb_cam_set);
  SetDriveLive32(kLivePhase, 777);
  Run(u, 200);
  EXPECT_EQ(p->Panel_cam_dat_fase_sync_mis->Caption, L"777");
  UiTest::Click(p->CheckBox_enable_sync);
  // The synchronism box owns bit 3, so 0039h becomes 0031h and bits 0, 4 and 5 stay as they were.
  EXPECT_EQ(Img(0, kCamFlags), 0x0031);
  EXPECT_EQ(p->Panel_cam_dat_fase_sync_mis->Caption, L"-----");
  // Both flag panels show the same word, so the click has to update the one beside the other box
  // as well.
  EXPECT_EQ(p->Panel_cam_flg_enable_sync->Caption, L"0031h");
  EXPECT_EQ(p->Panel_cam_flg_enable_pos_error_chk->Caption, L"0031h");
  auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, uint32_t{kCamFlags});
  EXPECT_EQ(w[0].value, 0x0031u);
  // The drive now confirms the bit as off. The phase is still 777 there, but with the synchronism
  // off the reads must not bring it back.
  link->SetDriveU16(kCamFlags, 0x0031);
  Run(u, 200);
  EXPECT_EQ(p->Panel_cam_dat_fase_sync_mis->Caption, L"-----");
  // On again: the value shown before is not taken for the drive's; the
  // next read shows it, though it did not change.
  UiTest::Click(p->CheckBox_enable_sync);
  EXPECT_EQ(p->Panel_cam_dat_fase_sync_mis->Caption, L"-----");
  link->SetDriveU16(kCamFlags, 0x0039);
  Run(u, 200);
  // The phase is unchanged since it was last shown. The page has to forget its old value when the
  // box is switched, because comparing with it would find no difference and leave the hyphens.
  EXPECT_EQ(p->Panel_cam_dat_fase_sync_mis->Caption, L"777");
  SetDriveLive32(kLivePhase, 778);
  Run(u, 200);
  EXPECT_EQ(p->Panel_cam_dat_fase_sync_mis->Caption, L"778");
}

TEST_F(GearboxCamTest, TheSendButtonWritesThePhaseShiftAtEveryPressAndIsOnlineOnly) {
  SetLive32(kPhaseShift, 1000);
  Vc2frm_mdb_cam_set::Unit().PageCreate(0, host);
  auto* p = VC2Frame_mdb_cam_set(0);
  ASSERT_TRUE(p->Panel_invia_sfasa->Visible());
  // The button sends the stored value without an edit before it. The second press must write again
  // although nothing changed, so equal values must not be filtered out here.
  UiTest::Click(p->BitBtn_invia_sfasamento);
  EXPECT_EQ(Writes().size(), 1u);
  UiTest::Click(p->BitBtn_invia_sfasamento);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[1].place, uint32_t{kPhaseShift});
  EXPECT_EQ(w[1].value, 1000u);
  Vc2frm_mdb_cam_set::Unit().PageCreate(1, host);
  EXPECT_FALSE(VC2Frame_mdb_cam_set(1)->Panel_invia_sfasa->Visible());
}

TEST_F(GearboxCamTest, APhaseShiftBeyondItsLimitIsRefused) {
  Vc2frm_mdb_cam_set::Unit().PageCreate(0, host);
  auto* shift = Editor<int32_t>(VC2Frame_mdb_cam_set(0), 2);
  // The sign is typed last: the minus key turns the sign of what is there.
  UiTest::TypeText(shift->Memo, L"16777216-");
  EXPECT_EQ(boxes->Count(), 1);
  EXPECT_EQ(Img32(0, kPhaseShift), 0u);
  UiTest::TypeText(shift->Memo, L"16777215-");
  // Img32 returns an unsigned value, so it is cast before it is compared with a negative number.
  EXPECT_EQ(static_cast<int32_t>(Img32(0, kPhaseShift)), -16777215);
  EXPECT_EQ(boxes->Count(), 1);
}

TEST_F(GearboxCamTest, WithoutEditRightsTheSynchronismBoxesAndTheSendButtonDoNothing) {
  // Bit 3 starts as set, so a click that got through would clear it and change the word to 0.
  SetLive(kCamFlags, 0x0008);
  _VxCm.EditRightsWord = 0;
  Vc2frm_mdb_cam_set::Unit().PageCreate(0, host);
  auto* p = VC2Frame_mdb_cam_set(0);
  EXPECT_FALSE(p->CheckBox_enable_sync->Enabled());
  EXPECT_FALSE(p->BitBtn_invia_sfasamento->Enabled());
  UiTest::Click(p->CheckBox_enable_sync);
  UiTest::Click(p->BitBtn_invia_sfasamento);
  EXPECT_EQ(Img(0, kCamFlags), 0x0008);
  EXPECT_TRUE(Writes().empty());
}

// ---------------------------------------------------------------- cam disengage

TEST_F(GearboxCamTest, ImmediatePositionWritesThreeAndShowsTheCyclicPositionData) {
  Vc2frm_mdb_cam_sga::Unit().PageCreate(0, host);
  auto* p = VC2Frame_mdb_cam_sga(0);
  ASSERT_EQ(p->Cyclic.ComboBox_modo_sgancio->Items->Count, 4);
  EXPECT_EQ(p->Cyclic.ComboBox_modo_sgancio->Items->Strings[3], L"Immediate - position");
  EXPECT_EQ(p->Cyclic.PageControl_inner->ActivePage(), p->Cyclic.TabSheet_dec);
  UiTest::SelectComboItem(p->Cyclic.ComboBox_modo_sgancio, 3);
  EXPECT_EQ(Img(0, kDisengCyclic), 3);
  // The inner sheet goes with the chosen type: type 0 showed the deceleration sheet, and type 3
  // brings up the position sheet.
  EXPECT_EQ(p->Cyclic.PageControl_inner->ActivePage(), p->Cyclic.TabSheet_pos);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, uint32_t{kDisengCyclic});
  EXPECT_EQ(w[0].value, 3u);
  // The acyclic type offers the two end-of-cam ways only.
  ASSERT_EQ(p->Acyclic.ComboBox_modo_sgancio->Items->Count, 2);
  EXPECT_EQ(p->Acyclic.ComboBox_modo_sgancio->Items->Strings[1], L"End cam - position");
}

TEST_F(GearboxCamTest, AcyclicRelativeSetsBitTwoOnlyAndBothFlagPanelsShowTheWord) {
  SetLive(kCamFlags, 0x0039);
  SetLive(3172, 1);  // acyclic: end of cam by position
  Vc2frm_mdb_cam_sga::Unit().PageCreate(0, host);
  auto* p = VC2Frame_mdb_cam_sga(0);
  // The acyclic controls lie on the second tab, so this tab is brought to the front before they
  // are used.
  UiTest::SelectTab(p->PageControl_cam_sga, 1);
  EXPECT_EQ(p->Acyclic.PageControl_inner->ActivePage(), p->Acyclic.TabSheet_pos);
  EXPECT_EQ(p->Acyclic.ComboBox_pos_ass_rel->ItemIndex, 0);
  UiTest::SelectComboItem(p->Acyclic.ComboBox_pos_ass_rel, 1);
  // The acyclic choice owns bit 2: 0039h + 4 = 003Dh, and the other bits of the word go out
  // unchanged.
  EXPECT_EQ(Img(0, kCamFlags), 0x003D);
  EXPECT_EQ(p->Acyclic.Panel_cam_flg_pos_ass_rel->Caption, L"003Dh");
  // The cyclic side shows the same word on its own panel. It must be updated too, although the
  // edit was made on the other tab.
  EXPECT_EQ(p->Cyclic.Panel_cam_flg_pos_ass_rel->Caption, L"003Dh");
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, uint32_t{kCamFlags});
  EXPECT_EQ(w[0].value, 0x003Du);
}

}  // namespace

// The Modbus main speed, auxiliary speed and speed ramps pages against the
// fake link: the two layouts of the main page and the size it reports, the
// list polled by source, the speed table's entry in use and its reference
// from analog input 1, the flag bits each combo changes; the auxiliary
// type's tab and writes and its polled lists; the ramps page's change
// tracking and its picture.
#include <cstring>

#include "PosTableFixture.h"
#include "WriteChecks.h"
#include "core/ByteOrder.h"
#include "core/VarDescriptor.h"
#include "tests/support_pages/RampChecks.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_speed_aux.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_speed_main.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_speed_rampe.h"
#include "vc2/main/VC2FrmMain.h"

using namespace pagetest;

namespace {

// Runs the three Modbus speed pages against a fake link that plays the drive. A test puts settings
// into the image, creates a page, then either acts on a control and inspects the queued writes, or
// changes the fake drive and lets the poll cycle bring the change to the page. Measured values
// come from the live block and the status record, not from the image. The main page's helper
// copies image 0 to the fake drive at creation, so settings go in before it and changes made by
// the drive come after. Clearing the link separates the requests of one step from earlier ones.
constexpr uint32_t kSource = 1592;
constexpr uint32_t kAuxType = 1594;
// One word shared by the three pages. The tests see the frequency mode in the lowest bits, the
// auxiliary enable at 0x0004, the S ramp at 0x0010 and the traction choices at 0x0040 and 0x0080,
// so an edit on one page must leave the others' bits alone.
constexpr uint32_t kFlags3 = 1590;
constexpr uint32_t kFlags1 = 1360;
constexpr uint32_t kMaxSpeed = 1544;
// An offset within the live block: it is added to kPlaceLive and does not index the drive image.
constexpr uint32_t kSelection = 688;  // live block

// Keeps the order of drawing and drops empty strings, so the last element is the last text visibly
// drawn.
std::vector<UnicodeString> Texts(const std::vector<CanvasOp>& ops) {
  std::vector<UnicodeString> out;
  for (const CanvasOp& o : ops)
    if ((o.kind == CanvasOp::TextRect || o.kind == CanvasOp::TextOut) && !o.text.empty()) out.push_back(o.text);
  return out;
}

// ---------------------------------------------------------------- main speed

class MainSpeedPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // Lets the fake link answer object reads, which the page uses for the speed table in addition
    // to its lists.
    link->AnswerObjects = true;
    SetTableRecords(kPosRecPosition);
    SetImg32(0, kMaxSpeed, 3000);
    SetImg32(0, 1596, 1);
    SetImg(0, 1588, 1024);
  }
  // Removes both views, whichever the test created, before the base fixture takes down what they
  // use.
  void TearDown() override {
    Vc2frm_mdb_speed_main::PageDestroy(0);
    Vc2frm_mdb_speed_main::PageDestroy(1);
    PageTest::TearDown();
  }
  void Create(uint8_t view = 0) {
    // The fake drive starts out equal to image 0, so the first polls return what the test set and
    // do not overwrite it. A difference between drive and image has to be made after this call.
    link->LoadDriveFromImage0();
    link->CopyImage0ToReadBack();
    _VxCm.CurrentViewIndex = view;
    Vc2frm_mdb_speed_main::PageCreate(view, host);
    ASSERT_NE(Page(view), nullptr);
    // The view index is needed during creation; afterwards it goes back to the live view, also for
    // a page created offline.
    _VxCm.CurrentViewIndex = 0;
  }
  TVC2Frame_mdb_speed_main* Page(uint8_t view = 0) { return VC2Frame_mdb_speed_main(view); }
  PageUnit& Unit() { return Vc2frm_mdb_speed_main::Unit(); }
  PageSizeInfo Size(uint8_t view = 0) {
    PageSizeInfo info{};
    Vc2frm_mdb_speed_main::PageSize(view, &info);
    return info;
  }
  // The selection index as the drive reports it, read by the table list.
  void DriveSelects(uint16_t index) { link->SetDrive(kPlaceLive + kSelection, &index, 2); }
  void SetAnalogInput1(int16_t value) {
    DriveStatusRecord s{};
    // The input sits in bytes 6 and 7, low byte first. The cast keeps the bit pattern of a
    // negative value: -1000 goes in as 0xFC18. The rest of the record is zero, and each call
    // replaces the whole status.
    byteorder::PutLe16(s.Bytes24 + 6, static_cast<uint16_t>(value));
    link->SetStatus(s);
  }
  // Draws the index column's cell of one row on a recording canvas, so that colours and texts can
  // be checked without a screen. Row 0 is the header; entry n is in row n + 1.
  std::vector<CanvasOp> DrawIndex(int row) {
    TRecordingCanvas cv(200, 40);
    Page()->Grid->DrawCellOn(&cv, 0, row, TRect(0, 0, 42, 26));
    return cv.Ops;
  }
};

TEST_F(MainSpeedPageTest, TabVelSwitchesToTheTableLayoutAndAnotherSourceRestoresTheTabbedSize) {
  SetImg(0, kSource, 1);
  Create();
  TVC2Frame_mdb_speed_main* p = Page();
  // Kept for the comparison after the table layout: leaving the table must bring back exactly this
  // size.
  const PageSizeInfo tabbed = Size();
  EXPECT_EQ(tabbed.Mode, 3);
  EXPECT_EQ(tabbed.Width, p->TabbedWidth);
  EXPECT_EQ(tabbed.Height, p->TabbedHeight);
  // Tabs do not follow the source number all the way. Source 1 is tab 1, but source 4 is tab 3,
  // because source 3 uses the table panel in place of a tab.
  EXPECT_EQ(p->PageControl_vel->GetTabIndex(), 1);

  UiTest::SelectComboItem(p->ComboBox_rif_main_vel, 3);
  EXPECT_EQ(Img(0, kSource), 3);
  EXPECT_TRUE(p->Panel_TabSheet_tab->Visible());
  EXPECT_FALSE(p->Panel_TabSheet_velx->Visible());
  const PageSizeInfo table = Size();
  // The table layout has a fixed size and another mode, whatever the tabbed size was.
  EXPECT_EQ(table.Height, 750);
  EXPECT_EQ(table.Width, 731);
  EXPECT_EQ(table.Mode, 2);

  UiTest::SelectComboItem(p->ComboBox_rif_main_vel, 4);
  const PageSizeInfo back = Size();
  EXPECT_EQ(back.Mode, 3);
  EXPECT_EQ(back.Width, tabbed.Width);
  EXPECT_EQ(back.Height, tabbed.Height);
  EXPECT_EQ(p->PageControl_vel->GetTabIndex(), 3);
  EXPECT_FALSE(p->Panel_TabSheet_tab->Visible());
  // (Only the source's writes are counted here.)
  std::vector<uint32_t> sources;
  // Other fields may be written during the switches; filtering by place keeps the check on the two
  // choices made, in their order.
  for (const FakeRequest& w : Writes())
    if (w.place == kSource) sources.push_back(w.value);
  EXPECT_EQ(sources, (std::vector<uint32_t>{3, 4}));
}

TEST_F(MainSpeedPageTest, EachSourcePollsItsOwnListAndAnUnknownOneNothing) {
  for (uint16_t source = 0; source <= 4; ++source) {
    SetImg(0, kSource, source);
    Create();
    link->Clear();
    Run(Unit(), 200);
    const PageRequestCycle& cycle = Page()->Cycle();
    ASSERT_GE(cycle.Count(), 1u);
    EXPECT_EQ(cycle.Step(0).list, &Vc2frm_mdb_speed_main::SourceList(source)) << source;
    // In table mode the cycle has the source's list and one step for each half of the table, three
    // in all; the other sources have the list alone.
    EXPECT_EQ(cycle.Count(), source == 3 ? 3u : 1u) << "the table halves in table mode only";
    EXPECT_FALSE(link->ReadLists().empty()) << source;
    // Object reads must appear for the table source and be absent for the others.
    EXPECT_EQ(!link->ObjectReads().empty(), source == 3) << source;
    Vc2frm_mdb_speed_main::PageDestroy(0);
  }
  // A source of 5 from the drive: the analog tab, and nothing polled.
  SetImg(0, kSource, 0);
  Create();
  // Both the read-back copy and the drive's own value are changed, so the page meets the new
  // source by either way of reading.
  link->SetReadBackU16(kSource, 5);
  link->SetDriveU16(kSource, 5);
  Run(Unit(), 100);
  EXPECT_EQ(Img(0, kSource), 5);
  EXPECT_EQ(Page()->PageControl_vel->GetTabIndex(), 0);
  // The combo has no item for 5, so nothing is selected, although the image keeps the drive's
  // number.
  EXPECT_EQ(Page()->ComboBox_rif_main_vel->ItemIndex, -1);
  // Requests from the time before the page knew the new source are dropped; what is counted next
  // must be empty.
  link->Clear();
  Run(Unit(), 200);
  EXPECT_TRUE(link->ReadLists().empty());
  EXPECT_TRUE(link->ObjectReads().empty());
}

TEST_F(MainSpeedPageTest, AnEntryFollowingAnalogInputOneScalesByModel) {
  struct Case {
    unsigned model;
    int16_t analog;
    const wchar_t* shown;
    // Rows that give no maximum use 3000.
    uint32_t maxSpeed = 3000;
  };
  const Case cases[] = {
      {2, 1000, L"91"},      // 1000 x 3000 / 32768 = 91.55
      {3, -1000, L"-91"},    // truncated toward zero
      {0, 1000, L"1464"},    // 1000 x 3000 / 2048 = 1464.8
      {1, 1000, L"1464"},    // model 1 as model 0
      {1, -1000, L"-1464"},  // -1464.8
      {2, 1, L"0", 32767},   // just below one
      {2, 1, L"1", 32768},
      {3, -1, L"0", 32767},  // toward zero, not down
      {3, -1, L"-1", 32768},
      {0, -1, L"0", 2047},
      {1, -1, L"-1", 2048},
      {1, 2, L"2", 2049},  // 2.00098
      // The scale is a 32-bit float: 2147483647 / 2048 becomes 1048576.
      {0, 32767, L"34358689792", 2147483647},
      {2, -32768, L"-2147483648", 2147483647},
  };
  // Full scale is 2048 for models 0 and 1 and 32768 for models 2 and 3. Rows on either side of
  // full scale pin the truncation: 32767 / 32768 shows 0 and 32768 / 32768 shows 1. At the top,
  // 2147483647 / 32768 becomes 65536 as a float, and times -32768 gives -2147483648.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << " input " << c.analog << " max " << c.maxSpeed);
    SetModel(c.model);
    SetImg32(0, kMaxSpeed, c.maxSpeed);
    SetImg(0, kSource, 3);
    // Bit 0x0002 in the setting of entry 5 makes it follow the analog input. The drive must also
    // report index 5, or another entry's setting would decide what is shown.
    SetImg(0, PosTableFieldOffset(5, kPosRecSetting), 0x0002);  // from analog 1
    DriveSelects(5);
    SetAnalogInput1(c.analog);
    Create();
    Run(Unit(), 200);
    EXPECT_EQ(Page()->Panel_index_select_dat->Caption(), L"5");
    // Compared as text, since 32767 x 1048576 = 34358689792 no longer fits in 32 bits.
    EXPECT_EQ(Page()->Panel_vel_speed_tab_rif_dat->Caption(), c.shown) << c.model;
    Vc2frm_mdb_speed_main::PageDestroy(0);
  }
  // An entry with its own speed shows it.
  SetImg(0, PosTableFieldOffset(5, kPosRecSetting), 0);
  // The source, the selected index and the analog input are still those of the last case, so the
  // cleared setting is what makes the difference.
  Create();
  Run(Unit(), 200);
  EXPECT_EQ(Page()->Panel_vel_speed_tab_rif_dat->Caption(), L"105");
}

TEST_F(MainSpeedPageTest, TheGridNumbersSixtyFourEntriesAndMarksOnlyAnEntryInTheTable) {
  SetImg(0, kSource, 3);
  // Valid indices are 0 to 63, so 70 points past the table: no row may be marked and no reference
  // shown.
  DriveSelects(70);
  Create();
  Run(Unit(), 200);
  TVC2Frame_mdb_speed_main* p = Page();
  // One header row and 64 entries.
  EXPECT_EQ(p->Grid->StringGrid_pos_dati->RowCount(), 65);
  EXPECT_EQ(p->Grid->StringGrid_pos_dati->ColCount(), 5);
  for (int row = 1; row <= 64; ++row) {
    const auto ops = DrawIndex(row);
    const auto texts = Texts(ops);
    ASSERT_FALSE(texts.empty());
    // Row 1 shows 0 and row 64 shows 63. The number is the last text drawn in the cell.
    EXPECT_EQ(texts.back(), std::to_wstring(row - 1));
    for (const CanvasOp& o : ops) EXPECT_NE(o.fontColor, clRed) << "row " << row << " with index 70";
  }
  EXPECT_EQ(p->Panel_vel_speed_tab_rif_dat->Caption(), kPageNoValue);

  // Index 5: row 6 on a button face with a yellow circle, its number red;
  // without the drive's answers the number stays red, the circle does not.
  DriveSelects(5);
  Run(Unit(), 200);
  auto hasYellowCircle = [](const std::vector<CanvasOp>& ops) {
    for (const CanvasOp& o : ops)
      if (o.kind == CanvasOp::Ellipse && o.brushColor == clYellow) return true;
    return false;
  };
  // Decides on the first text equal to 5, and gives false when the number is not drawn at all.
  auto redNumber = [](const std::vector<CanvasOp>& ops) {
    for (const CanvasOp& o : ops)
      if (o.kind == CanvasOp::TextRect || o.kind == CanvasOp::TextOut)
        if (o.text == L"5") return o.fontColor == clRed;
    return false;
  };
  EXPECT_TRUE(hasYellowCircle(DrawIndex(6)));
  EXPECT_TRUE(redNumber(DrawIndex(6)));
  // The neighbouring row must stay unmarked, which would catch a mark shifted by one.
  EXPECT_FALSE(hasYellowCircle(DrawIndex(7)));
  // No poll runs between this and the next drawing, so the circle must go without waiting for a
  // tick.
  link->SetLinkUp(false);
  EXPECT_FALSE(hasYellowCircle(DrawIndex(6)));
  EXPECT_TRUE(redNumber(DrawIndex(6)));
}

TEST_F(MainSpeedPageTest, EachComboChangesOnlyItsOwnBits) {
  // Each row gives the word before and after with foreign bits set, to show that they survive. For
  // example, item 2 of the frequency mode turns 0xFF01 into 0xFF02, and item 0 of the traction
  // type clears 0x0040, so 0x00C3 becomes 0x0083.
  struct Case {
    int which;  // 0 frequency mode, 1 velocity type, 2 traction type, 3 input An1
    int item;
    uint32_t field;
    uint16_t before, after;
  };
  const Case cases[] = {
      {0, 2, kFlags3, 0xFF01, 0xFF02},  // on the frequency tab
      {1, 1, kFlags3, 0x0043, 0x00C3},
      {2, 0, kFlags3, 0x00C3, 0x0083},
      {3, 1, kFlags1, 0x8001, 0x8005},
  };
  for (const Case& c : cases) {
    // The frequency combo is used with source 2, the other three with source 4.
    SetImg(0, kSource, c.which == 0 ? 2 : 4);
    SetImg(0, kFlags3, c.field == kFlags3 ? c.before : 0);
    SetImg(0, kFlags1, c.field == kFlags1 ? c.before : 0);
    Create();
    link->Clear();
    TVC2Frame_mdb_speed_main* p = Page();
    // The order must match the numbers in the case's first member, which is the index into this
    // array.
    TComboBox* combos[] = {p->ComboBox_rif_freq_modo, p->ComboBox_TiroTypeVel, p->ComboBox_TiroTypeForza,
                           p->ComboBox_set_input_an0};
    UiTest::SelectComboItem(combos[c.which], c.item);
    EXPECT_EQ(Img(0, c.field), c.after) << c.which;
    const auto w = Writes();
    ASSERT_EQ(w.size(), 1u) << c.which;
    EXPECT_EQ(w[0].place, c.field);
    EXPECT_EQ(w[0].value, c.after);
    const UnicodeString hex = PageHexWord(c.after);
    // The frequency mode and the traction types share one word, so the same panel shows the result
    // for the first three cases.
    EXPECT_EQ(c.field == kFlags1 ? p->Panel_flgx_set_input_an0->Caption() : p->Panel_flg_TiroTypeVel->Caption(), hex);
    Vc2frm_mdb_speed_main::PageDestroy(0);
  }
}

TEST_F(MainSpeedPageTest, TheTractionRowsFollowTheTypeAndTheModel) {
  struct Case {
    unsigned model;
    uint16_t flags3;
    bool typeShown, analogRows;
  };
  const Case cases[] = {
      {2, 0x0000, true, true},
      {2, 0x0040, true, false},
      {0, 0x0000, false, false},  // small models: always the parameter
  };
  for (const Case& c : cases) {
    SetModel(c.model);
    SetImg(0, kSource, 4);
    // On the large models 0x0040 chooses the parameter in place of the analog rows. Model 0 shows
    // the parameter even with the bit clear, so the bit alone does not decide.
    SetImg(0, kFlags3, c.flags3);
    Create();
    TVC2Frame_mdb_speed_main* p = Page();
    EXPECT_EQ(p->Panel_TiroTypeForza->Visible(), c.typeShown);
    EXPECT_EQ(p->FlowPanel_rif_tiro_FS->Visible(), c.analogRows);
    EXPECT_EQ(p->FlowPanel_rif_tiro_Offset->Visible(), c.analogRows);
    // The parameter row and the two analog rows are alternatives and are never shown together.
    EXPECT_EQ(p->FlowPanel_rif_tiro->Visible(), !c.analogRows);
    Vc2frm_mdb_speed_main::PageDestroy(0);
  }
}

TEST_F(MainSpeedPageTest, TheMeasuredTractionTurnsToHyphensWhileTheLinkIsDown) {
  SetImg(0, kSource, 4);
  const float traction = 12.5f;
  // A live value, written to the fake drive before creation. Copying image 0 to the drive leaves
  // it in place.
  link->SetDrive(kPlaceLive + Vc2Fields::kTractionMeasured.offset, &traction, 4);
  Create();
  Run(Unit(), 200);
  TVC2Frame_mdb_speed_main* p = Page();
  EXPECT_EQ(p->Panel_tiro_mis->Caption(), L"12.500");
  // One tick is enough to take the old measurement off the screen, so a stale number does not pass
  // for a current one.
  link->SetNormalCom(false);
  Tick(Unit());
  EXPECT_EQ(p->Panel_tiro_mis->Caption(), kPageNoValue);
  EXPECT_EQ(p->Panel_vel_speed_ang_mis_dat->Caption(), kPageNoValue);
  // The value returns with the next tick; the page does not have to be created again.
  link->SetNormalCom(true);
  Tick(Unit());
  EXPECT_EQ(p->Panel_tiro_mis->Caption(), L"12.500");
}

TEST_F(MainSpeedPageTest, TheOfflineViewShowsNoLiveValues) {
  SetImg(1, kSource, 3);
  // Gives the offline image the same table, so view 1 has entries of its own to work on.
  std::memcpy(_VC2.DriveImage[1] + kPosTableOffset, _VC2.DriveImage[0] + kPosTableOffset, kPosTableBytes);
  Create(1);
  TVC2Frame_mdb_speed_main* p = Page(1);
  // The index panel has its own placeholder of three hyphens; the measured values share the common
  // one.
  EXPECT_EQ(p->Panel_index_select_dat->Caption(), L"---");
  for (TPanel* panel : {p->Panel_vel_speed_ang_mis_dat, p->Panel_vel_speed_tab_mis_dat, p->Panel_vel_speed_tab_rif_dat,
                        p->Panel_tiro_mis, p->Panel_raggio_mis})
    EXPECT_EQ(panel->Caption(), kPageNoValue);
  // The offline table still edits and is drawn black.
  EXPECT_TRUE(p->GridContext().State.Online);
}

// ---------------------------------------------------------------- auxiliary speed

class AuxSpeedPageTest : public OnePageTest<TVC2Frame_mdb_speed_aux, &Vc2frm_mdb_speed_aux::Unit> {
 protected:
  PageUnit& Unit() { return unit; }
};

TEST_F(AuxSpeedPageTest, ChoosingTheStoredTypeWritesNothingAndAnotherWritesIt) {
  SetImg(0, kAuxType, 1);
  SetImg32(0, 1564, 123);
  Create();
  TVC2Frame_mdb_speed_aux* p = Page();
  EXPECT_EQ(p->PageControl_rif_aux_vel->GetTabIndex(), 1);
  link->Clear();
  // The stored type is 1 already, so choosing it again must not queue a write.
  UiTest::SelectComboItem(p->ComboBox_rif_aux_vel, 1);
  EXPECT_TRUE(Writes().empty());
  UiTest::SelectComboItem(p->ComboBox_rif_aux_vel, 2);
  // A choice made by the user moves the tab together with the combo, unlike a type that arrives
  // from the drive.
  EXPECT_EQ(p->PageControl_rif_aux_vel->GetTabIndex(), 2);
  EXPECT_EQ(Img(0, kAuxType), 2);
  ExpectOneWrite(Writes(), kAuxType, 2u);
}

// The page opens on the tab of the stored type, whichever it is; a type
// the combo has no item for opens the first.
TEST_F(AuxSpeedPageTest, ThePageOpensOnTheTabOfEveryStoredType) {
  for (uint16_t type : {0, 1, 2, 3}) {
    SCOPED_TRACE(type);
    SetImg(0, kAuxType, type);
    Create();
    // Types 0 to 2 have a tab with the same number; 3 is the first value beyond them and falls
    // back to tab 0.
    EXPECT_EQ(Page()->PageControl_rif_aux_vel->GetTabIndex(), type < 3 ? type : 0);
    Vc2frm_mdb_speed_aux::PageDestroy(0);
  }
}

TEST_F(AuxSpeedPageTest, ATypeChangedByTheDriveMovesTheComboOnly) {
  SetImg(0, kAuxType, 0);
  Create();
  TVC2Frame_mdb_speed_aux* p = Page();
  // Just the fake drive changes, so the new type can reach the page through polling alone.
  link->SetDriveU16(kAuxType, 2);
  Run(Unit(), 200);
  EXPECT_EQ(p->ComboBox_rif_aux_vel->ItemIndex, 2);
  EXPECT_EQ(p->PageControl_rif_aux_vel->GetTabIndex(), 0) << "the tab stays";
  ASSERT_GE(p->Cycle().Count(), 1u);
  // Polling follows the visible tab, not the type: list 0 stays in use although the type is now 2,
  // so the values on screen keep being refreshed.
  EXPECT_EQ(p->Cycle().Step(0).list, &Vc2frm_mdb_speed_aux::List(0)) << "the shown tab's list is polled";
  EXPECT_TRUE(Writes().empty());
}

TEST_F(AuxSpeedPageTest, EachTabPollsItsListWithTheTypeOnce) {
  Create();
  TVC2Frame_mdb_speed_aux* p = Page();
  // Ends with tab 0, so going back to the first tab is covered as well.
  for (int tab : {1, 2, 0}) {
    p->PageControl_rif_aux_vel->SetTabIndex(tab);
    link->Clear();
    Run(Unit(), 200);
    ASSERT_GE(p->Cycle().Count(), 1u);
    EXPECT_EQ(p->Cycle().Step(0).list, &Vc2frm_mdb_speed_aux::List(tab));
    const auto lists = link->ReadLists();
    ASSERT_FALSE(lists.empty());
    int types = 0;
    // Each match adds one, so a list that lacks the type gives 0 and one that names it twice gives
    // 2; both fail.
    for (uint32_t place : lists.back().places) types += place == kAuxType;
    EXPECT_EQ(types, 1) << tab;
  }
}

TEST_F(AuxSpeedPageTest, TheSecondAnalogInputIsDigitalInputNineOnTheLargeModels) {
  // The structured binding pairs a model with the label expected for the combo's second item:
  // models 2 and 3 against models 0 and 1.
  for (auto [model, item] : {std::pair{2u, L"Digital Input 9"}, std::pair{3u, L"Digital Input 9"},
                             std::pair{0u, L"Digital Input 7"}, std::pair{1u, L"Digital Input 7"}}) {
    SetModel(model);
    // The items are filled for the model in force, so the model is set first and each case gets a
    // new page.
    Create();
    ASSERT_EQ(Page()->ComboBox_set_type_input_7->Items->Count, 2);
    EXPECT_EQ(Page()->ComboBox_set_type_input_7->Items->Strings[1], item) << model;
    Vc2frm_mdb_speed_aux::PageDestroy(0);
  }
}

TEST_F(AuxSpeedPageTest, TheEnableChangesBitTwoOnlyAndMarksTheInOutImages) {
  SetImg(0, kFlags3, 0x0019);
  Create();
  TVC2Frame_mdb_speed_aux* p = Page();
  link->Clear();
  UiTest::Click(p->CheckBox_enable_aux_speed);
  // 0x0019 | 0x0004 = 0x001D: the S ramp bit and the others in the word remain.
  EXPECT_EQ(Img(0, kFlags3), 0x001D);
  EXPECT_EQ(p->Panel_par_cm_vel_flg_dat_enable_aux_speed->Caption(), L"001Dh");
  // The enable also affects the picture of the outputs, so the main frame must be asked to redraw
  // that and nothing else.
  EXPECT_TRUE(FrameAskedOnlyToRedraw(Vc2FrameRedraw::OutputImage));
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].value, 0x001Du);
}

// ---------------------------------------------------------------- ramps

class RampsPageTest : public OnePageTest<TVC2Frame_mdb_speed_rampe, &Vc2frm_mdb_speed_rampe::Unit> {
 protected:
  void SetUp() override {
    OnePageTest::SetUp();
    // Each direction starts with equal acceleration and deceleration, so a later difference comes
    // from the one field a test changes.
    SetImg32(0, 1568, 10);
    SetImg32(0, 1572, 10);
    SetImg32(0, 1576, 20);
    SetImg32(0, 1580, 20);
    SetImg32(0, 1584, 0);
  }
  PageUnit& Unit() { return unit; }
};

TEST_F(RampsPageTest, AChangeInTheDriveShowsItsTabAndMarksItsSegment) {
  Create();
  TVC2Frame_mdb_speed_rampe* p = Page();
  // The first polls give the page its starting values, and taking them over must not count as a
  // change.
  Run(Unit(), 100);
  EXPECT_EQ(p->HighlightPart, RampMark::None);
  const RampChange cases[] = {
      {1580, 33, 1, RampMark::Decel, 2},   // counter-clockwise deceleration only
      {1568, 44, 0, RampMark::Accel, 1},   // clockwise acceleration
      {1572, 55, 0, RampMark::Decel, 1},   // clockwise deceleration only
      {1584, 500, 0, RampMark::Jerk, 1},   // the jerk keeps the pair and direction
  };
  // The cases build on one another in this order. The jerk belongs to both directions, so its
  // expected tab and direction are those left by the case before it.
  for (const RampChange& c : cases) {
    link->SetDriveU32(c.field, c.value);
    Run(Unit(), 200);
    ExpectRampChangeShown(p, c);
  }
  // The values drawn are the latest of the clockwise pair, 44 and 55. The counter-clockwise 33 was
  // replaced when the tab changed.
  EXPECT_EQ(p->DrawnAccel, 44u);
  EXPECT_EQ(p->DrawnDecel, 55u);
  // The marked deceleration on a recording canvas: its solid thirds wide.
  link->SetDriveU32(1572, 66);
  // The deceleration must become the marked part before the picture is drawn by hand.
  Run(Unit(), 200);
  TRecordingCanvas cv(375, 211);
  p->DrawRamp(p->HighlightPart, &cv, 375, 211);
  int wideBlue = 0;
  for (const CanvasOp& o : cv.OfKind(CanvasOp::LineTo)) wideBlue += o.penWidth == 2 && o.penColor == RGB(0, 0, 255);
  // Exactly two line segments may be wide and blue; more would mean that another part is marked
  // too.
  EXPECT_EQ(wideBlue, 2);
  // The changes went from the drive to the page, so nothing may be sent back.
  EXPECT_TRUE(Writes().empty());
}

TEST_F(RampsPageTest, TheSRampBoxRedrawsAtOnceAndTheDrivesBitOnlyShowsInTheBox) {
  SetImg(0, kFlags3, 0x0008);
  SetImg32(0, 1584, 5);
  Create();
  TVC2Frame_mdb_speed_rampe* p = Page();
  Run(Unit(), 100);
  EXPECT_FALSE(p->Geometry().SShaped);
  link->Clear();
  const uint32_t draws = p->PictureDraws;
  UiTest::Click(p->CheckBox_enable_rampe_S);
  // 0x0008 | 0x0010 = 0x0018. The picture and its geometry change inside the click, before any
  // poll has run.
  EXPECT_EQ(Img(0, kFlags3), 0x0018);
  EXPECT_TRUE(p->Geometry().SShaped);
  EXPECT_GT(p->PictureDraws, draws);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].value, 0x0018u);
  // Lets the cycle run with the user's change in place, so that the next change comes from the
  // drive alone.
  Run(Unit(), 200);

  // The drive clears the bit: the box follows, the picture is not redrawn.
  link->SetDriveU16(kFlags3, 0x0008);
  // Counted before the polls that bring in the cleared bit, so a redraw caused by it would show.
  const uint32_t before = p->PictureDraws;
  Run(Unit(), 200);
  EXPECT_FALSE(p->CheckBox_enable_rampe_S->Checked());
  EXPECT_EQ(p->PictureDraws, before);
}

TEST_F(RampsPageTest, TheOfflinePageDrawsButNeverTracks) {
  SetImg32(1, 1568, 10);
  SetImg32(1, 1572, 10);
  Create(1);
  TVC2Frame_mdb_speed_rampe* p = Page(1);
  EXPECT_GT(p->PictureDraws, 0u);
  // Creation has drawn the picture at least once; from here the count must stand still.
  const uint32_t draws = p->PictureDraws;
  SetImg32(1, 1572, 99);
  // Only window messages are handled here, with no tick of the page, so a repaint or timer of its
  // own would be noticed.
  UiTest::ProcessMessagesFor(100);
  EXPECT_EQ(p->PictureDraws, draws);
  // Marks belong to changes seen in the drive; an edit of image 1 behind the page leaves no mark.
  EXPECT_EQ(p->HighlightPart, RampMark::None);
}

}  // namespace

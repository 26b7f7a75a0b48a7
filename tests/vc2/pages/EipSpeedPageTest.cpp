// The EtherNet/IP main speed page against the fake link: the size each
// type reports, the list each type polls, the model rules of the tension
// tab and the An1 item, the tension velocity type; the speed table's rows
// and their editors, the selection word's editor and the drive's check
// value marking its row.
#include <cstring>

#include "PosTableFixture.h"
#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/VarDescriptor.h"
#include "vc2/fieldbus/eip/Vc2frm_EIP_Speed_main.h"

using namespace pagetest;

namespace {

// Byte offsets in the drive image. SetImg and Img take them as they are, and WritesTo compares
// them with a request's place.
constexpr uint32_t kSource = 1592;
constexpr uint32_t kFlags3 = 1590;
constexpr uint32_t kSel = 7330;
// Counted from the start of the live block, so DriveChecks adds kPlaceLive to it, unlike the three
// offsets above.
const uint32_t kChk = Vc2Fields::kSelectionIndexChk.offset;  // live block

// A test puts its settings into image 0, calls Create to hand them to the fake drive and open the
// page, then works the controls and checks the image and the link's writes. Settings that decide
// the layout, such as the type at kSource, have to be in place before Create.
class EipSpeedPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    SetControlSource(6);
    link->AnswerObjects = true;
    SetTableRecords(kPosRecPosition);
    SetImg32(0, 1544, 3000);
    SetImg(0, 1588, 1024);
  }
  // Both views are destroyed whether or not the test opened them, so PageDestroy has to accept a
  // view without a page and a second call after Destroy.
  void TearDown() override {
    Vc2frm_EIP_Speed_main::PageDestroy(0);
    Vc2frm_EIP_Speed_main::PageDestroy(1);
    PageTest::TearDown();
  }
  TVC2Frame_EIP_Speed_main* Create(uint8_t view = 0) {
    // Drive, read-back and image 0 start out equal. An image value that is to differ on the drive
    // has to be set there after Create, or this call overwrites it.
    link->LoadDriveFromImage0();
    link->CopyImage0ToReadBack();
    // The view index is switched for the creation and put back to 0 afterwards, also when the page
    // belongs to view 1.
    _VxCm.CurrentViewIndex = view;
    Vc2frm_EIP_Speed_main::PageCreate(view, host);
    _VxCm.CurrentViewIndex = 0;
    return VC2Frame_EIP_Speed_main(view);
  }
  void Destroy() {
    Vc2frm_EIP_Speed_main::PageDestroy(0);
    Vc2frm_EIP_Speed_main::PageDestroy(1);
  }
  PageUnit& Unit() { return Vc2frm_EIP_Speed_main::Unit(); }
  PageSizeInfo Size(uint8_t view = 0) {
    PageSizeInfo info{};
    Vc2frm_EIP_Speed_main::PageSize(view, &info);
    return info;
  }
  void DriveChecks(uint16_t value) { link->SetDrive(kPlaceLive + kChk, &value, 2); }
  // The in-cell editor of (col, row) placed as a click places it.
  void Select(TVC2Frame_EIP_Speed_main* p, int col, int row) {
    TStringGrid* g = p->Grid->StringGrid_pos_dati;
    // Scrolls the row into view before the click: rows 1 to 5 are reached with the grid at its
    // top, while row 64 puts row 61 there.
    g->TopRow = row > 5 ? row - 3 : 1;
    UiTest::ClickCell(g, col, row);
    UiTest::ProcessMessagesFor(80);
  }
  // Types into an editor as a user who first clears it.
  static void Enter(TMemo* memo, const wchar_t* text) {
    // Callers end the text with a carriage return, which closes the entry so that the editor
    // checks and stores it.
    memo->Text = L"";
    UiTest::TypeText(memo, text, false);
  }
  std::vector<CanvasOp> DrawIndex(TVC2Frame_EIP_Speed_main* p, int row) {
    TRecordingCanvas cv(200, 40);
    p->Grid->DrawCellOn(&cv, 0, row, TRect(0, 0, 42, 26));
    return cv.Ops;
  }
  static bool Yellow(const std::vector<CanvasOp>& ops) {
    for (const CanvasOp& o : ops)
      if (o.kind == CanvasOp::Ellipse && o.brushColor == clYellow) return true;
    return false;
  }
  static UnicodeString IndexText(const std::vector<CanvasOp>& ops) {
    UnicodeString t;
    // There is no break on a hit: the last text drawn that is not empty wins, and a cell without
    // text gives an empty string.
    for (const CanvasOp& o : ops)
      if ((o.kind == CanvasOp::TextRect || o.kind == CanvasOp::TextOut) && !o.text.empty()) t = o.text;
    return t;
  }
  std::vector<FakeRequest> WritesTo(uint32_t place) {
    // Keeps the order of Writes(), so back() is the latest write to that place.
    std::vector<FakeRequest> out;
    for (const FakeRequest& w : Writes())
      if (w.place == place) out.push_back(w);
    return out;
  }
};

// Type 0 gives the tabbed size that types 1, 2 and 4 must report again after the table type has
// reported 731 by 750 with mode 2. Choosing 3 first matters, as the page then has to come back
// from the table size.
TEST_F(EipSpeedPageTest, TabVelFillsTheHostAndOtherTypesKeepTheRememberedSize) {
  SetImg(0, kSource, 0);
  TVC2Frame_EIP_Speed_main* p = Create();
  ASSERT_NE(p, nullptr);
  const PageSizeInfo tabbed = Size();
  EXPECT_EQ(tabbed.Mode, 3);
  EXPECT_EQ(tabbed.Width, p->TabbedWidth);
  EXPECT_EQ(tabbed.Height, p->TabbedHeight);
  std::vector<uint32_t> types;
  // Each choice is taken by the link before the next.
  auto typesWritten = [&] { link->Pump(); };
  UiTest::SelectComboItem(p->ComboBox_rif_main_vel, 3);
  typesWritten();
  const PageSizeInfo table = Size();
  EXPECT_EQ(table.Height, 750);
  EXPECT_EQ(table.Width, 731);
  EXPECT_EQ(table.Mode, 2);
  EXPECT_TRUE(p->Panel_TabSheet_tab->Visible());
  for (int type : {1, 2, 4}) {
    UiTest::SelectComboItem(p->ComboBox_rif_main_vel, type);
    typesWritten();
    const PageSizeInfo s = Size();
    EXPECT_EQ(s.Mode, 3) << type;
    EXPECT_EQ(s.Width, tabbed.Width) << type;
    EXPECT_EQ(s.Height, tabbed.Height) << type;
  }
  // The link is not cleared in this test, so a choice sent twice or an extra write on opening
  // would show here.
  for (const FakeRequest& w : WritesTo(kSource)) types.push_back(w.value);
  EXPECT_EQ(types, (std::vector<uint32_t>{3, 1, 2, 4}));
}

TEST_F(EipSpeedPageTest, EachTypePollsItsOwnListAndATypeAboveFourNothing) {
  // Entries in the polled list, indexed by the type: type 0 has 7, type 4 has 13.
  const std::size_t sizes[5] = {7, 3, 4, 6, 13};
  for (uint16_t type = 0; type <= 4; ++type) {
    SetImg(0, kSource, type);
    ASSERT_NE(Create(), nullptr);
    // Drops what opening the page caused, so the read lists checked below come from polling.
    link->Clear();
    Run(Unit(), 200);
    const PageRequestCycle& cycle = VC2Frame_EIP_Speed_main(0)->Cycle();
    ASSERT_GE(cycle.Count(), 1u);
    // Compares addresses: the step has to point at the very list SourceList gives, not at one with
    // equal contents.
    EXPECT_EQ(cycle.Step(0).list, &Vc2frm_EIP_Speed_main::SourceList(type)) << type;
    EXPECT_EQ(cycle.Step(0).list->Count(), sizes[type]) << type;
    EXPECT_EQ(cycle.Count(), type == 3 ? 3u : 1u) << "the table halves with the table only";
    EXPECT_FALSE(link->ReadLists().empty()) << type;
    Destroy();
  }
  SetImg(0, kSource, 5);
  TVC2Frame_EIP_Speed_main* p = Create();
  ASSERT_NE(p, nullptr);
  link->Clear();
  Run(Unit(), 200);
  EXPECT_TRUE(link->ReadLists().empty());
  EXPECT_TRUE(link->ObjectReads().empty());
  EXPECT_EQ(p->PageControl_vel->GetTabIndex(), 0);
}

TEST_F(EipSpeedPageTest, TheTractionRowAndTheAn1ItemFollowTheModel) {
  struct Case {
    unsigned model;  // 0..3: model bits 0x00, 0x08, 0x10, 0x18
    bool typeRow;
    const wchar_t* digital;
  };
  const Case cases[] = {{0, false, L"Digital Input 6"},
                        {1, false, L"Digital Input 6"},
                        {2, true, L"Digital Input 8"},
                        {3, true, L"Digital Input 8"}};
  for (const Case& c : cases) {
    SetModel(c.model);
    SetImg(0, kSource, 4);
    SetImg(0, kFlags3, 0x0000);  // bit 6 clear: analog ADC2 where offered
    TVC2Frame_EIP_Speed_main* p = Create();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Panel_TiroTypeForza->Visible(), c.typeRow) << c.model;
    // Without the type row the traction reference is the parameter 5376.
    EXPECT_EQ(p->FlowPanel_rif_tiro->Visible(), !c.typeRow) << c.model;
    EXPECT_EQ(p->FlowPanel_rif_tiro_FS->Visible(), c.typeRow) << c.model;
    ASSERT_EQ(p->ComboBox_set_input_an0->Items->GetCount(), 2);
    // Item 1 is the digital input, and its number depends on the model: 6 for models 0 and 1, 8
    // for models 2 and 3.
    EXPECT_EQ(p->ComboBox_set_input_an0->Items->Get(1), c.digital) << c.model;
    Destroy();
  }
}

TEST_F(EipSpeedPageTest, InternalVelocityTypeSetsBitSevenWritesTheFieldAndShowsTheInternalRow) {
  SetImg(0, kSource, 4);
  // Bits 0 and 6 are set and have to survive: the choice adds bit 7, and 0x0041 | 0x0080 is
  // 0x00C1.
  SetImg(0, kFlags3, 0x0041);
  TVC2Frame_EIP_Speed_main* p = Create();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->FlowPanel_vel_main_analog_FS_tiro->Visible());
  EXPECT_FALSE(p->FlowPanel_vel_main_interna_tiro->Visible());
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_TiroTypeVel, 1);
  EXPECT_EQ(Img(0, kFlags3), 0x00C1);
  const auto w = WritesTo(kFlags3);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].value, 0x00C1u);
  EXPECT_TRUE(p->FlowPanel_vel_main_interna_tiro->Visible());
  EXPECT_FALSE(p->FlowPanel_vel_main_analog_FS_tiro->Visible());
  EXPECT_FALSE(p->FlowPanel_vel_main_analog_Offset_tiro->Visible());
}

TEST_F(EipSpeedPageTest, GridRowsNameTheirTableRowAndTheirEditorsItsFields) {
  SetImg(0, kSource, 3);
  TVC2Frame_EIP_Speed_main* p = Create();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Grid->StringGrid_pos_dati->ColCount(), 5);
  EXPECT_EQ(IndexText(DrawIndex(p, 1)), L"0");
  EXPECT_EQ(IndexText(DrawIndex(p, 64)), L"63");
  uint8_t* img = _VC2.DriveImage[0];
  struct Case {
    int col, row;
    uint32_t field;
  };
  // A table row takes 20 bytes from 1800 on, and grid row 1 is table row 0. Grid row 64 therefore
  // starts at 1800 + 63 * 20 = 3060. Columns 1, 2 and 3 lie 0, 8 and 12 bytes into the row, the
  // setting in column 4 lies 18 bytes in.
  const Case cases[] = {{1, 1, 1800}, {2, 1, 1808}, {3, 1, 1812}, {1, 64, 3060}, {3, 64, 3072}};
  for (const Case& c : cases) {
    Select(p, c.col, c.row);
    const void* bound = c.col == 1 ? static_cast<const void*>(p->Grid->PositionEditor->Field)
                                   : static_cast<const void*>(p->Grid->ValueEditor->Field);
    EXPECT_EQ(bound, img + c.field) << c.col << "," << c.row;
  }
  // The setting of row 64 is the last field of the table (3078).
  Select(p, 4, 64);
  ASSERT_TRUE(p->Grid->Panel_CombBox_grid->Visible());
  link->Clear();
  UiTest::SelectComboItem(p->Grid->ComboBox_grid, 1);
  EXPECT_EQ(Img(0, 3078) & 2, 2);
  EXPECT_EQ(WritesTo(3078).size(), 1u);
}

TEST_F(EipSpeedPageTest, TheCellEditorsKeepTheirRangesAndFromAnalogOneSetsBitOne) {
  SetImg(0, kSource, 3);
  SetImg(0, 1918, 0x0101);
  TVC2Frame_EIP_Speed_main* p = Create();
  ASSERT_NE(p, nullptr);
  // Speed: negative values are speeds too.
  Select(p, 1, 2);
  link->Clear();
  Enter(p->Grid->PositionEditor->Memo, L"-500\r");
  // Le32 gives an unsigned value, so the cast is needed to compare with -500. 1820 is 1800 + 20,
  // the first field of table row 1, which is grid row 2.
  EXPECT_EQ(static_cast<int32_t>(byteorder::Le32(_VC2.DriveImage[0] + 1820)), -500);
  EXPECT_EQ(WritesTo(1820).size(), 1u);
  EXPECT_EQ(boxes->Count(), 0);
  // Acceleration: 0 refused, nothing written.
  Select(p, 2, 2);
  link->Clear();
  Enter(p->Grid->ValueEditor->Memo, L"0\r");
  EXPECT_EQ(byteorder::Le32(_VC2.DriveImage[0] + 1828), 10u);
  // A repeated write of the old 10 is accepted after the refusal; a write of the typed 0 fails the
  // test.
  for (const FakeRequest& w : WritesTo(1828)) EXPECT_EQ(w.value, 10u) << "only the field as it was";
  EXPECT_EQ(boxes->Count(), 1);
  // "Da analogico 1" on grid row 6 (table row 5): bit 1 of 1918.
  Select(p, 4, 6);
  ASSERT_TRUE(p->Grid->Panel_CombBox_grid->Visible());
  EXPECT_EQ(p->Grid->ComboBox_grid->Items->Get(1), L"From analog 1");  // English UI
  link->Clear();
  UiTest::SelectComboItem(p->Grid->ComboBox_grid, 1);
  // 1918 is 1800 + 5 * 20 + 18. Bit 1 joins 0x0101, and bits 0 and 8 stay.
  EXPECT_EQ(Img(0, 1918), 0x0103);
  const auto w = WritesTo(1918);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].value, 0x0103u);
}

TEST_F(EipSpeedPageTest, TheSelectionEditorSetsBitsZeroToNineOfTheIndexWordUpToSixtyFour) {
  SetImg(0, kSource, 3);
  // The low ten bits hold 2 and the bits above them 0x8400, so typing 64 (0x40) has to give
  // 0x8440.
  SetImg(0, kSel, 0x8402);
  TVC2Frame_EIP_Speed_main* p = Create();
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->SelectEditor, nullptr);
  EXPECT_EQ(p->SelectEditor->Memo->Text(), L"2");
  link->Clear();
  Enter(p->SelectEditor->Memo, L"64\r");
  EXPECT_EQ(Img(0, kSel), 0x8440);
  const auto w = WritesTo(kSel);
  ASSERT_FALSE(w.empty());
  EXPECT_EQ(w.back().value, 0x8440u);
  EXPECT_EQ(boxes->Count(), 0);
  Enter(p->SelectEditor->Memo, L"65\r");
  EXPECT_EQ(Img(0, kSel), 0x8440);
  EXPECT_EQ(boxes->Count(), 1);
}

TEST_F(EipSpeedPageTest, OnTheOfflineViewTheSelectionEditorChangesImageOneAndSendsNothing) {
  SetImg(1, kSource, 3);
  SetImg(1, kSel, 0x0401);
  TVC2Frame_EIP_Speed_main* p = Create(1);
  ASSERT_NE(p, nullptr);
  Enter(p->SelectEditor->Memo, L"9\r");
  EXPECT_EQ(Img(1, kSel), 0x0409);
  EXPECT_EQ(Img(0, kSel), 0);
  EXPECT_TRUE(Writes().empty());
  EXPECT_EQ(p->Panel_pos_prog_num->Caption(), L"---");
}

TEST_F(EipSpeedPageTest, TheCheckValueMarksItsRowAndSixtyFourOrMoreMarksNone) {
  SetImg(0, kSource, 3);
  DriveChecks(0xFC05);  // bits 10..15 are not the row
  TVC2Frame_EIP_Speed_main* p = Create();
  ASSERT_NE(p, nullptr);
  Run(Unit(), 200);
  EXPECT_EQ(p->Panel_pos_prog_num->Caption(), L"5");
  // 0xFC05 & 0x03FF is 5, and table row 5 is drawn in grid row 6.
  EXPECT_TRUE(Yellow(DrawIndex(p, 6)));
  EXPECT_FALSE(Yellow(DrawIndex(p, 7)));
  // Both values fit into the ten bits, so the number is still shown, but the last table row is 63
  // and there is nothing to mark.
  for (uint16_t chk : {64, 100}) {
    DriveChecks(chk);
    Run(Unit(), 200);
    EXPECT_EQ(p->Panel_pos_prog_num->Caption(), std::to_wstring(chk));
    for (int row = 1; row <= 64; ++row) ASSERT_FALSE(Yellow(DrawIndex(p, row))) << chk << " row " << row;
  }
}

TEST_F(EipSpeedPageTest, TheDrivesSelectionIndexIsTakenOverUnderTheFollowRule) {
  SetImg(0, kSource, 3);
  SetImg(0, kSel, 0x0003);
  TVC2Frame_EIP_Speed_main* p = Create();
  ASSERT_NE(p, nullptr);
  // Set after Create, which would otherwise load the image's 3 over it. Polling has to bring
  // 0x0011 into image 0 and 17 into the editor.
  link->SetDriveU16(kSel, 0x0011);
  Run(Unit(), 200);
  EXPECT_EQ(Img(0, kSel), 0x0011);
  EXPECT_EQ(p->SelectEditor->Memo->Text(), L"17");
}

}  // namespace

namespace {

// The page offers five types: the dictionary's "Tipo" row takes them all.
TEST_F(EipSpeedPageTest, TheTypeRowOfTheDictionaryTakesAllFiveTypes) {
  // The table may hold several rows for one variable, so the loop checks them all; the count keeps
  // the test from passing when none is found.
  int rows = 0;
  for (uint32_t i = 0; i < Vc2VariableTable.count; ++i) {
    const VarDescriptor& r = Vc2VariableTable.rows[i];
    if (r.var != kSource) continue;
    ++rows;
    EXPECT_EQ(r.min, 0u);
    EXPECT_EQ(r.max, 4u);
  }
  EXPECT_GE(rows, 1);
  // A type of 4 chosen on the page goes to the drive as it is.
  SetImg(0, kSource, 0);
  TVC2Frame_EIP_Speed_main* p = Create();
  ASSERT_NE(p, nullptr);
  UiTest::SelectComboItem(p->ComboBox_rif_main_vel, 4);
  const auto w = WritesTo(kSource);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].value, 4u);
  EXPECT_EQ(boxes->Count(), 0);
}

}  // namespace

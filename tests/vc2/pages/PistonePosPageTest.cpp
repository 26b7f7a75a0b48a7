// The servo-cylinder positioner page for I/O and Modbus control against the
// fake link: its modes on the shared grid (columns, output items by model,
// PageSize), the groups, the greying of mode 2 by "Selez./Start" inputs,
// the refused blend on the last row, the column-7 event that changes
// nothing, the read cycle of the table modes and the repaint on the input
// settings flag.
#include <algorithm>
#include <cstring>

#include "PosTableFixture.h"
#include "core/ByteOrder.h"
#include "platform/ui/PaintCounter.h"
#include "vc2/machine/Vc2frm_pistone_pos_iomdb.h"

using namespace pagetest;

namespace {

constexpr uint32_t kMode = 5732;

// k counts records from 0 while the grid's rows count from 1, so row 64 is SettingAt(63).
uint32_t SettingAt(unsigned k) { return PosTableFieldOffset(k, kPosRecSetting); }

class PistonePosPageTest : public PosTableUnitTest<TVC2Frame_pistone_pos_iomdb, &Vc2frm_pistone_pos_iomdb::Unit> {
 protected:
  // The three words go into image 0 before a test calls Create, because OpenView copies that image
  // into the drive and its read-back copy. Set later, they would differ from what the drive holds.
  void SetUp() override {
    PosTableUnitTest::SetUp();
    SetImg32(0, 1732, 1);
    SetImg32(0, 1736, 1);
    SetImg32(0, 1740, 1);
  }
  // This overload hides the one of the base class, so the call has to name PosTablePageTest. The
  // result is the colour of the cell's first non-empty text, or clNone for a cell without text.
  TColor TextColour(int col, int row) { return PosTablePageTest::TextColour(CellOps(Grid(), col, row)); }
};

TEST_F(PistonePosPageTest, ModesChooseTheColumnsAndThePageSize) {
  SetImg(0, kMode, 0);
  Create();
  PageSizeInfo size{};
  Vc2frm_pistone_pos_iomdb::PageSize(0, &size);
  EXPECT_EQ(size.Mode, 3);
  EXPECT_TRUE(Page()->Panel_TabSheet_one->Visible());
  UiTest::SelectComboItem(Page()->ComboBox_pos_mode, 1);
  Vc2frm_pistone_pos_iomdb::PageSize(0, &size);
  EXPECT_EQ(size.Height, 750);
  // 985 wide, or wider where the column set needs it: the host scrolls.
  EXPECT_GE(size.Width, 985);
  EXPECT_EQ(Page()->Width(), size.Width);
  EXPECT_EQ(size.Mode, 2);
  EXPECT_TRUE(Page()->Panel_TabSheet_tab->Visible());
  EXPECT_EQ(Grid().StringGrid_pos_dati->ColCount(), 8) << "mode 1: no Output column";
  // Opening the page must add no write of its own: the single entry is the mode word sent by the
  // combo.
  ASSERT_EQ(Writes().size(), 1u);
  EXPECT_EQ(Writes()[0].place, kMode);
  EXPECT_TRUE(EveryColumnOnThePage(Page(), Grid().StringGrid_pos_dati));
  UiTest::SelectComboItem(Page()->ComboBox_pos_mode, 2);
  EXPECT_EQ(Grid().StringGrid_pos_dati->ColCount(), 9);
  EXPECT_TRUE(EveryColumnOnThePage(Page(), Grid().StringGrid_pos_dati));
  EXPECT_EQ(PosGridTitle(Page()->GridContext().Variant, 8, 1), L"Output");
  Vc2frm_pistone_pos_iomdb::PageSize(0, &size);
  EXPECT_EQ(size.Mode, 2);
  UiTest::SelectComboItem(Page()->ComboBox_pos_mode, 0);
  Vc2frm_pistone_pos_iomdb::PageSize(0, &size);
  EXPECT_EQ(size.Mode, 3);
}

// A mode word above 2 (a drive's value the page has no item for): the
// table with every column on the page, under the table's own caption rather
// than a mode's, in each language.
TEST_F(PistonePosPageTest, AModeThePageDoesNotKnowShowsTheTableUnderItsOwnCaption) {
  const wchar_t* const kCaption[4] = {L"Tabella Quote", L"Position table", L"Table des positions", L"位置表"};
  // 3 is the first value past the last item and 0xFFFF the largest a 16-bit word holds, so both
  // ends of the unknown range are tried.
  for (uint16_t mode : {uint16_t{3}, uint16_t{0xFFFF}}) {
    SetImg(0, kMode, mode);
    Create();
    EXPECT_EQ(Page()->ComboBox_pos_mode->ItemIndex(), -1) << mode;
    EXPECT_TRUE(Page()->Panel_TabSheet_tab->Visible()) << mode;
    EXPECT_EQ(Grid().StringGrid_pos_dati->ColCount(), 9) << mode;
    EXPECT_TRUE(EveryColumnOnThePage(Page(), Grid().StringGrid_pos_dati)) << mode;
    for (unsigned lang = 0; lang < 4; ++lang) {
      // The language changes while the page is open, so PageTexts has to set the caption again on
      // the same page.
      Settings.UiLanguage = lang;
      Vc2frm_pistone_pos_iomdb::PageTexts(0);
      EXPECT_EQ(Page()->GroupBox_tabella_quote->Caption(), kCaption[lang]) << mode << " " << lang;
    }
    Vc2frm_pistone_pos_iomdb::PageDestroy(0);
  }
}

TEST_F(PistonePosPageTest, TheOutputComboHasTheItemsOfTheDriveModel) {
  const struct {
    unsigned model;
    int items;
  } cases[] = {{0, 3}, {1, 4}, {2, 8}, {3, 8}};
  for (const auto& c : cases) {
    SetModel(c.model);
    SetImg(0, kMode, 2);
    Create();
    // Column 8 exists in mode 2 but not in mode 1, hence the mode set above. The combo does not
    // come with the click itself: Select waits 80 ms for the 30 ms check that places it.
    Select(8, 2);
    ASSERT_TRUE(Grid().Panel_CombBox_grid->Visible()) << c.model;
    EXPECT_EQ(Grid().ComboBox_grid->Items->GetCount(), c.items) << c.model;
    Vc2frm_pistone_pos_iomdb::PageDestroy(0);
  }
}

// Bits 2-3 of a setting say how a row ends: 1 blends into the next, 2 returns. Rows 1 to 4 hold 1,
// 0, 2 and 0 there, so their groups are 0, 0, 1 and 2. Parity stays the same inside a group and
// changes with the next one.
TEST_F(PistonePosPageTest, RowOneStartsGroupZeroAndABlendJoinsTheNextRow) {
  SetImg(0, kMode, 1);
  SetImg(0, SettingAt(0), 1u << 2);  // row 1 blends into row 2
  SetImg(0, SettingAt(2), 2u << 2);  // row 3 returns
  Create();
  const uint8_t* g = Grid().Groups();
  EXPECT_EQ(PosGroupNumber(g, 0), 0);
  EXPECT_TRUE(PosGroupStarts(g, 0));
  EXPECT_EQ(PosGroupNumber(g, 1), 0);
  EXPECT_FALSE(PosGroupStarts(g, 1));
  EXPECT_EQ(PosGroupParity(g, 1), PosGroupParity(g, 0));
  EXPECT_EQ(PosGroupNumber(g, 2), 1);
  EXPECT_NE(PosGroupParity(g, 2), PosGroupParity(g, 1));
  EXPECT_EQ(PosGroupNumber(g, 3), 2);
}

// Each record of the fixture stops, so each row is a group of its own and group r - 1 is row r.
// With control type 6 the two start inputs give a StartCount of 2: rows 1 and 2 stay black, 3 and
// 4 turn grey. Type 5 gives 0 and greys all four.
TEST_F(PistonePosPageTest, ModeTwoGreysTheGroupsNoStartInputSelects) {
  SetControlSource(0);
  SetImg(0, kMode, 2);
  SetImg(0, 142, 14);  // I.0 "Selez./Start"
  SetImg(0, 144, 14);  // I.1
  const TColor grey = static_cast<TColor>(0x808080);
  const struct {
    uint16_t controlType;
    unsigned count;
  } cases[] = {{6, 2}, {5, 0}};
  for (const auto& c : cases) {
    SetImg(0, 140, c.controlType);
    Create();
    EXPECT_EQ(Page()->GridContext().State.StartCount, c.count) << c.controlType;
    for (int r = 1; r <= 4; ++r)
      EXPECT_EQ(TextColour(1, r), r - 1 < static_cast<int>(c.count) ? clBlack : grey) << c.controlType << " " << r;
    Vc2frm_pistone_pos_iomdb::PageDestroy(0);
  }
  // Mode 1 greys nothing.
  SetImg(0, 140, 5);
  // Control type 5 greyed all four rows in mode 2, so a black row 4 here can come only from the
  // mode.
  SetImg(0, kMode, 1);
  Create();
  EXPECT_EQ(TextColour(1, 4), clBlack);
}

TEST_F(PistonePosPageTest, BlendIsRefusedOnRow64AndAnUnchangedEndActionSendsNothing) {
  SetImg(0, kMode, 1);
  Create();
  link->Pump();
  link->Clear();
  Select(7, 64);
  ASSERT_TRUE(Grid().Panel_CombBox_grid->Visible());
  const int before = boxes->Count();
  UiTest::SelectComboItem(Grid().ComboBox_grid, 1);
  ASSERT_EQ(boxes->Count(), before + 1);
  EXPECT_EQ(boxes->Last().Text, L"Setting not permitted!");
  // A refusal leaves the stored setting alone as well as sending nothing. Row 64 is the last
  // record and has no next row to blend into.
  EXPECT_EQ(Img(0, SettingAt(63)), 0);
  EXPECT_TRUE(Writes().empty());

  Select(7, 63);
  UiTest::SelectComboItem(Grid().ComboBox_grid, 1);
  EXPECT_EQ(Img(0, SettingAt(62)), 0x0004);
  ASSERT_EQ(Writes().size(), 1u);
  EXPECT_EQ(Writes()[0].place, SettingAt(62));
  link->Clear();
  // A column-7 event that leaves bits 2-3 as they were.
  Grid().ComboBox_gridChange(nullptr);
  EXPECT_TRUE(Writes().empty());
  // Column 6 always sends.
  Select(6, 63);
  UiTest::SelectComboItem(Grid().ComboBox_grid, 1);
  ASSERT_EQ(Writes().size(), 1u);
  // Column 6 changes the low bits and keeps the blend chosen before: 0x0004 | 0x0001 = 0x0005.
  EXPECT_EQ(Img(0, SettingAt(62)), 0x0005);
}

TEST_F(PistonePosPageTest, TableModesReadTheListThenBothHalvesAndAnUnknownModeNothing) {
  SetImg(0, kMode, 2);
  Create();
  std::vector<FakeRequest> sent;
  // Each tick is followed by a Pump, so the link handles one tick's requests before the next tick.
  // Only reads are kept, in the order sent.
  for (int t = 0; t < 40; ++t) {
    Tick(Vc2frm_pistone_pos_iomdb::Unit());
    for (const FakeRequest& r : link->Pump())
      if (r.command == CMD_READ_OBJECT || r.command == CMD_READ_LIST) sent.push_back(r);
  }
  std::vector<FakeRequest> objects;
  for (const FakeRequest& r : sent)
    if (r.command == CMD_READ_OBJECT) objects.push_back(r);
  ASSERT_GE(objects.size(), 2u);
  // The two object reads join without a gap: 1800 + 640 = 2440, and the second ends at 3080.
  EXPECT_EQ(objects[0].place, 1800u);
  EXPECT_EQ(objects[0].length, 640);
  EXPECT_EQ(objects[1].place, 2440u);
  EXPECT_EQ(objects[1].length, 640);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0].command, CMD_READ_LIST) << "the list goes first";

  Vc2frm_pistone_pos_iomdb::PageDestroy(0);
  link->Clear();
  SetImg(0, kMode, 7);
  Create();
  for (int t = 0; t < 12; ++t) {
    Tick(Vc2frm_pistone_pos_iomdb::Unit());
    link->Pump();
  }
  EXPECT_TRUE(link->ObjectReads().empty());
  EXPECT_TRUE(link->ReadLists().empty());
}

TEST_F(PistonePosPageTest, TheInputSettingsFlagRepaintsTheGridOnce) {
  SetImg(0, kMode, 2);
  Create();
  for (int t = 0; t < 5; ++t) {
    Tick(Vc2frm_pistone_pos_iomdb::Unit());
    link->Pump();
  }
  UiTest::PaintCounter paints;
  // The or keeps the other frame flags; the cast is there because the operands are promoted to
  // int.
  _VC2.FrameStateFlags = static_cast<uint8_t>(_VC2.FrameStateFlags | Vc2InputSettingsChangedFlag);
  for (int t = 0; t < 5; ++t) {
    Tick(Vc2frm_pistone_pos_iomdb::Unit());
    link->Pump();
  }
  // Controls are painted from the message loop, so the messages must run before the count is read.
  UiTest::ProcessMessagesFor(50);
  EXPECT_EQ(_VC2.FrameStateFlags & Vc2InputSettingsChangedFlag, 0);
  EXPECT_GT(paints.PaintsOf(Grid().StringGrid_pos_dati), 0);
}

TEST_F(PistonePosPageTest, TheOfflineViewShowsHyphensAndPollsNothing) {
  // View 1 has its own image, so its mode goes into image 1; OpenView loads the drive from image
  // 0.
  SetImg(1, kMode, 1);
  Create(1);
  EXPECT_EQ(Page(1)->Panel_pistone_pos_tab_mis_dat->Caption(), kPageNoValue);
  EXPECT_EQ(Page(1)->Panel_index_select_dat->Caption(), L"---");
  EXPECT_EQ(Page(1)->Panel_press_mis_tab_dat->Caption(), L"---");
  for (int t = 0; t < 10; ++t) Tick(Vc2frm_pistone_pos_iomdb::Unit(), 30);
  EXPECT_TRUE(link->Pump().empty());
}

}  // namespace

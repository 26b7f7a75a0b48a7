// The Modbus positioner page and its position-table grid against the fake
// link: the mode layouts and PageSize, the speed-mode items, the
// absolute/relative panel by control source, the read cycle of the table
// modes, the grid's drawing (groups, cycle, start inputs, outputs), its
// in-cell editors and combo (edits, limits, the refused blend on the last
// record), and a local edit kept against an older half read.
#include <algorithm>
#include <cstring>

#include "PosTableFixture.h"
#include "core/ByteOrder.h"
#include "platform/ui/TimerWait.h"
#include "tests/support/PumpUntil.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos.h"

using namespace pagetest;

namespace {

constexpr uint32_t kMode = 1788;
// Flag bits these tests rely on: bit 0 selects automatic cycles, bit 3 a continuous single
// position and bit 5 analog input 2 as the source of the position.
constexpr uint32_t kFlag2 = 1782;
constexpr uint32_t kCycleLength = 1790;

// k counts records from 0 while grid rows count from 1, so row 64 is SettingAt(63). In the setting
// word the end action sits from bit 2 and the output from bit 4: 0x0004 is end action 1 and 0x0030
// is output 3.
uint32_t SettingAt(unsigned k) { return PosTableFieldOffset(k, kPosRecSetting); }

// The table's records all stop: one group per row.
class PositionerPageTest : public PosTableUnitTest<TVC2Frame_mdb_pos, &Vc2frm_mdb_pos::Unit> {
 protected:
  void SetUp() override {
    PosTableUnitTest::SetUp();
    SetImg(0, kCycleLength, 2);
    SetImg(0, 1792, 1);
    SetImg32(0, 1732, 1);
    SetImg32(0, 1736, 1);
    SetImg32(0, 1740, 1);
    SetImg32(0, 1772, 1);
  }
  std::vector<CanvasOp> Draw(int col, int row, uint8_t view = 0) { return CellOps(Grid(view), col, row); }
  // Replaces the whole setting word of records 0, 1, 2 and so on, which also clears their output
  // bits; records past the end of the list are left alone. An end action of 2 is stored as 0x0008.
  void SetEnds(std::initializer_list<unsigned> ends) {
    unsigned k = 0;
    for (unsigned e : ends) SetImg(0, SettingAt(k++), static_cast<uint16_t>(e << 2));
  }
};

TEST_F(PositionerPageTest, ModeOneToTwoSwitchesToTheTableLayoutAndItsPageSize) {
  SetImg(0, kMode, 1);
  Create();
  PageSizeInfo size{};
  Vc2frm_mdb_pos::PageSize(0, &size);
  // Mode 3 is the answer for the tabbed layouts, where the page keeps its size. In table mode the
  // answer is 2, and Width and Height carry the size the page has taken.
  EXPECT_EQ(size.Mode, 3);
  EXPECT_TRUE(Page()->Panel_TabSheet_one->Visible());
  EXPECT_FALSE(Page()->Panel_TabSheet_tab->Visible());
  UiTest::SelectComboItem(Page()->ComboBox_pos_mode, 2);
  Vc2frm_mdb_pos::PageSize(0, &size);
  EXPECT_EQ(size.Height, 750);
  // 985 wide, or wider where the column set needs it: the host scrolls.
  EXPECT_GE(size.Width, 985);
  EXPECT_EQ(size.Mode, 2);
  EXPECT_EQ(Page()->Width(), size.Width);
  EXPECT_EQ(Page()->Height(), 750);
  EXPECT_TRUE(EveryColumnOnThePage(Page(), Grid().StringGrid_pos_dati));
  EXPECT_TRUE(Page()->Panel_TabSheet_tab->Visible());
  EXPECT_FALSE(Page()->Panel_TabSheet_one->Visible());
  EXPECT_EQ(Grid().StringGrid_pos_dati->ColCount(), 9);
  EXPECT_EQ(Img(0, kMode), 2);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, kMode);
  // Back to a tabbed mode: the page keeps its size again.
  UiTest::SelectComboItem(Page()->ComboBox_pos_mode, 0);
  Vc2frm_mdb_pos::PageSize(0, &size);
  EXPECT_EQ(size.Mode, 3);
}

TEST_F(PositionerPageTest, ColumnSetsFollowTheModeAndTheCycleMode) {
  struct Case {
    uint16_t mode, flag2;
    // The column count depends on the mode word and, for the cyclic table, on bit 0 of the flag
    // word: mode 3 has 7 columns with manual cycles and 8 with automatic ones. Mode 7, for which
    // the page has no item, follows the cyclic rule.
    int cols;
  } cases[] = {{2, 0, 9}, {3, 1, 8}, {3, 0, 7}, {4, 0, 10}, {7, 1, 8}};
  for (const Case& c : cases) {
    SetImg(0, kMode, c.mode);
    SetImg(0, kFlag2, c.flag2);
    Create();
    EXPECT_EQ(Grid().StringGrid_pos_dati->ColCount(), c.cols) << c.mode << " " << c.flag2;
    Vc2frm_mdb_pos::PageDestroy(0);
  }
  // Manual <-> automatic changes the columns at once.
  SetImg(0, kMode, 3);
  SetImg(0, kFlag2, 0);
  Create();
  UiTest::SelectComboItem(Page()->ComboBox_tipo_cicli_man_or_aut, 1);
  EXPECT_EQ(Grid().StringGrid_pos_dati->ColCount(), 8);
  UiTest::SelectComboItem(Page()->ComboBox_tipo_cicli_man_or_aut, 0);
  EXPECT_EQ(Grid().StringGrid_pos_dati->ColCount(), 7);
}

TEST_F(PositionerPageTest, SpeedModeItemsFollowTheAnalogPositionInputOnTheLargeModels) {
  Settings.UiLanguage = 0;
  SetModel(2);
  SetImg(0, kMode, 1);
  // The speed item names the analog input that the position does not use: position on input 2
  // gives speed from input 1, and choosing input 1 for the position turns the item into analog 2.
  SetImg(0, kFlag2, 0x0020);  // analog input 2 gives the position
  Create();
  TComboBox* speed = Page()->ComboBox_w_dati_or_analog;
  ASSERT_EQ(speed->Items->GetCount(), 2);
  EXPECT_EQ(speed->Items->Get(1), L"Da analogico 1");
  UiTest::SelectComboItem(Page()->ComboBox_input_pos_analog, 0);
  EXPECT_EQ(speed->Items->Get(0), L"Dati tab-rec");
  EXPECT_EQ(speed->Items->Get(1), L"Da analogico 2");
  UiTest::SelectComboItem(Page()->ComboBox_input_pos_analog, 1);
  EXPECT_EQ(speed->Items->Get(1), L"Da analogico 1");
  Vc2frm_mdb_pos::PageDestroy(0);
  // The small models have no choice of input: analog 1 always.
  SetModel(0);
  // With bit 5 clear a large model would offer analog 2 for the speed; the small model keeps
  // analog 1 and hides the choice of input.
  SetImg(0, kFlag2, 0);
  Create();
  EXPECT_EQ(Page()->ComboBox_w_dati_or_analog->Items->Get(1), L"Da analogico 1");
  EXPECT_FALSE(Page()->Panel_input_pos_analog->Visible());
}

TEST_F(PositionerPageTest, TheSinglePositionTypeIsHiddenUnderModbusAndUnderIoWhileContinuous) {
  SetImg(0, kMode, 0);
  Create();
  EXPECT_FALSE(Page()->Panel_pos_single_assol_relativ->Visible());
  Vc2frm_mdb_pos::PageDestroy(0);
  // Source 0 is I/O control. The position type is shown there until the single positioning is made
  // continuous, which sets bit 3 of the flag word.
  SetControlSource(0);
  Create();
  EXPECT_TRUE(Page()->Panel_pos_single_assol_relativ->Visible());
  UiTest::SelectComboItem(Page()->ComboBox_tipo_single_inedge_or_cont, 1);  // "Continuo"
  EXPECT_FALSE(Page()->Panel_pos_single_assol_relativ->Visible());
  EXPECT_EQ(Img(0, kFlag2) & 0x0008, 0x0008);
}

TEST_F(PositionerPageTest, TableModesReadTheListThenBothHalvesAndDropAWrongLengthReply) {
  SetImg(0, kMode, 2);
  Create();
  std::vector<uint8_t> table(kPosTableBytes);
  // The pattern 1, 8, 15 and so on repeats only after 256 bytes, so bytes that land a few places
  // off do not match in the comparison below.
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(i * 7 + 1);
  link->SetDrive(1800, table.data(), kPosTableBytes);
  const std::vector<Sent> sent = TickAndRecord(Vc2frm_mdb_pos::Unit(), 40);
  // One step per interval: the list (which the link may send as a read
  // list and reads by offset in the same tick), then each half.
  std::vector<Sent> steps;
  for (const Sent& x : sent) {
    const bool object = x.command == CMD_READ_OBJECT;
    // Steps are grouped by their time: a request with the time of the last step belongs to it and
    // is not counted again. What is not an object read is normalised to a list step, so a list and
    // its reads by offset in one tick count once. An object read has to have an interval to
    // itself.
    if (!steps.empty() && steps.back().at == x.at) {
      EXPECT_FALSE(object) << "an object read shares its interval";
      continue;
    }
    steps.push_back(object ? x : Sent{CMD_READ_LIST, 0, 0, x.at});
  }
  // Six steps are two full rounds of list, first half and second half.
  ASSERT_GE(steps.size(), 6u);
  ExpectListThenBothHalves(steps);
  EXPECT_EQ(std::memcmp(_VC2.DriveImage[0] + 1800, table.data(), kPosTableBytes), 0) << "the table follows the drive";

  std::vector<uint8_t> other(kPosTableBytes, 0x11);
  link->SetDrive(1800, other.data(), kPosTableBytes);
  // The drive's bytes have changed to 0x11 by now, so the image can keep the old pattern only if
  // the replies of 600 bytes are thrown away. Without the change of content the check would pass
  // either way.
  link->ObjectReplyLength = 600;
  for (int t = 0; t < 40; ++t) {
    Tick(Vc2frm_mdb_pos::Unit());
    link->Pump();
  }
  EXPECT_EQ(std::memcmp(_VC2.DriveImage[0] + 1800, table.data(), kPosTableBytes), 0) << "a 600-byte reply is dropped";
}

TEST_F(PositionerPageTest, TheSingleModesReadOneListAndAnUnknownModeNothing) {
  SetImg(0, kMode, 0);
  Create();
  for (int t = 0; t < 12; ++t) {
    Tick(Vc2frm_mdb_pos::Unit());
    link->Pump();
  }
  EXPECT_TRUE(link->ObjectReads().empty());
  ASSERT_FALSE(link->ReadLists().empty());
  std::vector<uint32_t> places = link->ReadLists()[0].places;
  EXPECT_NE(std::find(places.begin(), places.end(), kMode), places.end());
  Vc2frm_mdb_pos::PageDestroy(0);
  link->Clear();
  SetImg(0, kMode, 9);
  Create();
  for (int t = 0; t < 12; ++t) {
    Tick(Vc2frm_mdb_pos::Unit());
    link->Pump();
  }
  EXPECT_TRUE(link->ObjectReads().empty());
  EXPECT_TRUE(link->ReadLists().empty());
  EXPECT_EQ(Grid().StringGrid_pos_dati->ColCount(), 7) << "cyclic column set";
}

// A mode word above 4 (a drive's value the page has no item for): the
// cyclic table, its caption, the whole cycle settings with their rows apart
// and every column on the page, in each language.
TEST_F(PositionerPageTest, AModeThePageDoesNotKnowShowsTheCyclicTableWhole) {
  const wchar_t* const kCaption[4] = {L"Pos-Tab ciclica", L"Pos-Tab cyclic", L"Pos-Tab cyclique", L"位置表 循环"};
  SetModel(2);
  SetImg(0, kFlag2, 0x0001);  // automatic cycles: the wider column set
  // 5 is the first value past the items and 0xFFFF the largest word, which would turn into -1 if
  // it were taken as signed.
  for (uint16_t mode : {uint16_t{5}, uint16_t{0xFFFF}}) {
    SetImg(0, kMode, mode);
    Create();
    EXPECT_EQ(Page()->ComboBox_pos_mode->ItemIndex(), -1) << mode;
    EXPECT_TRUE(Page()->Panel_TabSheet_tab->Visible()) << mode;
    EXPECT_FALSE(Page()->Panel_TabSheet_one->Visible()) << mode;
    EXPECT_EQ(Grid().StringGrid_pos_dati->ColCount(), 8) << mode;
    EXPECT_TRUE(EveryColumnOnThePage(Page(), Grid().StringGrid_pos_dati)) << mode;
    TGroupBox* cycle = Page()->GroupBox_quote_cicliche;
    EXPECT_LE(cycle->Top() + cycle->Height(), Page()->Panel_set_select_cicli->ClientHeight()) << mode;
    EXPECT_TRUE(RowsApart(cycle)) << mode;
    for (unsigned lang = 0; lang < 4; ++lang) {
      Settings.UiLanguage = lang;
      Vc2frm_mdb_pos::PageTexts(0);
      EXPECT_EQ(Page()->GroupBox_tabella_quote->Caption(), kCaption[lang]) << mode << " " << lang;
    }
    Vc2frm_mdb_pos::PageDestroy(0);
  }
}

TEST_F(PositionerPageTest, GroupsDrawBadgesAndAlternatingBands) {
  SetImg(0, kMode, 2);
  // End action 1 joins a row to the next; 0 and 2 do not. Records 0 and 1 blend, so rows 1 to 3
  // form group 0; row 4 has end action 2, and row 5 still opens group 2. The badge, the group
  // number from 0, stands on the first row of a group.
  SetEnds({1, 1, 0, 2, 0});
  Create();
  const wchar_t* badge[6] = {L"0", nullptr, nullptr, L"1", L"2", L"3"};
  for (int r = 1; r <= 6; ++r) {
    const std::vector<UnicodeString> t = Texts(Draw(0, r));
    ASSERT_FALSE(t.empty()) << r;
    if (badge[r - 1]) {
      ASSERT_EQ(t.size(), 2u) << r;
      EXPECT_EQ(t[0], badge[r - 1]) << r;
    } else {
      EXPECT_EQ(t.size(), 1u) << r << " has no badge";
    }
    EXPECT_EQ(t.back(), std::to_wstring(r));
  }
  EXPECT_EQ(Fill(Draw(1, 1)), Fill(Draw(1, 2)));
  EXPECT_EQ(Fill(Draw(1, 2)), Fill(Draw(1, 3)));
  EXPECT_NE(Fill(Draw(1, 3)), Fill(Draw(1, 4)));
  EXPECT_NE(Fill(Draw(1, 4)), Fill(Draw(1, 5)));
  EXPECT_NE(Fill(Draw(1, 5)), Fill(Draw(1, 6)));
}

TEST_F(PositionerPageTest, InputStartGreysTheGroupsNoStartInputSelects) {
  SetControlSource(0);
  SetImg(0, kMode, 4);
  SetImg(0, 140, 3);   // I/O control type: positioner
  SetImg(0, 142, 14);  // I.0 "Selez./Start"
  // Two start inputs make groups 0 and 1 reachable. Each record stops, so row r is group r - 1:
  // rows 1 and 2 stay black, while rows 3, 4 and 64 are grey.
  SetImg(0, 144, 14);  // I.1
  Create();
  const TColor grey = static_cast<TColor>(0x808080);
  for (int r : {1, 2}) EXPECT_EQ(TextColour(Draw(1, r)), clBlack) << r;
  for (int r : {3, 4, 64}) EXPECT_EQ(TextColour(Draw(1, r)), grey) << r;
  EXPECT_EQ(TextColour(Draw(0, 2)), clRed) << "badge of group 1";
  EXPECT_EQ(TextColour(Draw(0, 3)), grey) << "badge of group 2";
}

TEST_F(PositionerPageTest, TheCycleColoursItsRowsLightYellowAndGreysTheRest) {
  SetImg(0, kMode, 3);
  SetImg(0, kFlag2, 1);
  // Replaces the length of 2 from SetUp. Rows 1 to 5 are the cycle; 6 is the first row outside it
  // and 64 the last row of the table.
  SetImg(0, kCycleLength, 5);
  Create();
  for (int r = 1; r <= 5; ++r) {
    const auto ops = Draw(2, r);
    EXPECT_EQ(Fill(ops), RGB(253, 254, 203)) << r;
    EXPECT_EQ(TextColour(ops), clBlack) << r;
  }
  for (int r : {6, 30, 64}) {
    const auto ops = Draw(2, r);
    EXPECT_EQ(Fill(ops), clWindow) << r;
    EXPECT_EQ(TextColour(ops), static_cast<TColor>(0x808080)) << r;
  }
}

TEST_F(PositionerPageTest, OutputAndEndActionTextsAndTheOutputCombo) {
  SetImg(0, kMode, 4);
  SetImg(0, SettingAt(0), 0x0030);  // output 3
  SetImg(0, SettingAt(1), 0x000C);  // end action 3: never written by the pages
  Create();
  EXPECT_EQ(Texts(Draw(9, 1)), std::vector<UnicodeString>{L"Out2"});
  EXPECT_EQ(Texts(Draw(8, 2)), std::vector<UnicodeString>{L"-----"});
  Select(9, 1);
  ASSERT_TRUE(Grid().Panel_CombBox_grid->Visible());
  EXPECT_EQ(Grid().ComboBox_grid->Items->GetCount(), 8);
  // Item 3 reads Out2 since the item index is one above the output's number. The index is what the
  // word stores: item 5 changes 0x0030 to 0x0050.
  EXPECT_EQ(Grid().ComboBox_grid->ItemIndex(), 3);
  EXPECT_EQ(Grid().ComboBox_grid->Items->Get(3), L"Out2");
  link->Pump();
  link->Clear();
  UiTest::SelectComboItem(Grid().ComboBox_grid, 5);
  EXPECT_EQ(Img(0, SettingAt(0)), 0x0050);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, SettingAt(0));
}

TEST_F(PositionerPageTest, BlendIsRefusedOnTheLastRecordAndAcceptedOnTheOneBefore) {
  SetImg(0, kMode, 2);
  Create();
  link->Pump();
  link->Clear();
  // Row 64 has no record after it to blend into. A refusal shows one box, leaves the setting word
  // at 0, puts the combo back to item 0 and sends nothing.
  Select(8, 64);
  ASSERT_TRUE(Grid().Panel_CombBox_grid->Visible());
  const int before = boxes->Count();
  UiTest::SelectComboItem(Grid().ComboBox_grid, 1);
  ASSERT_EQ(boxes->Count(), before + 1);
  EXPECT_EQ(boxes->Last().Text, L"Setting not permitted!");
  EXPECT_EQ(boxes->Last().Caption, L"Attention");
  EXPECT_EQ(Img(0, SettingAt(63)), 0);
  EXPECT_EQ(Grid().ComboBox_grid->ItemIndex(), 0);
  EXPECT_TRUE(Writes().empty());

  Select(8, 63);
  UiTest::SelectComboItem(Grid().ComboBox_grid, 1);
  EXPECT_EQ(boxes->Count(), before + 1);
  EXPECT_EQ(Img(0, SettingAt(62)), 0x0004);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, SettingAt(62));
  EXPECT_FALSE(PosGroupStarts(Grid().Groups(), 63)) << "row 64 joins row 63's group";
  // Choosing the same end action again sends nothing.
  link->Clear();
  // Leaving row 63 and returning loads the combo from the record again, so item 1 is already the
  // stored end action and choosing it must not cause a write.
  Select(8, 62);
  Select(8, 63);
  UiTest::SelectComboItem(Grid().ComboBox_grid, 1);
  EXPECT_TRUE(Writes().empty());
  // The refusal in Italian.
  Settings.UiLanguage = 0;
  Select(8, 64);
  UiTest::SelectComboItem(Grid().ComboBox_grid, 1);
  ASSERT_EQ(boxes->Count(), before + 2);
  EXPECT_EQ(boxes->Last().Text, L"Impostazione non consentita!");
  EXPECT_EQ(boxes->Last().Caption, L"Attenzione");
  EXPECT_EQ(Img(0, SettingAt(63)), 0);
}

TEST_F(PositionerPageTest, InCellEditorsWriteTheRecordFieldAndRefuseValuesOutsideTheirLimits) {
  SetImg(0, kMode, 2);
  Create();
  link->Pump();
  link->Clear();
  struct Case {
    int col, row;
    const wchar_t* typed;
    uint32_t place;
    // The number the image has to hold afterwards, which for a refused entry is the old content
    // and not the typed one: 10 for the acceleration, 0 for the dwell time.
    uint32_t value;
    bool refused;
  } cases[] = {
      {2, 10, L"123456", PosTableFieldOffset(9, kPosRecSpeed), 123456, false},
      {1, 3, L"2147483647", PosTableFieldOffset(2, kPosRecPosition), 2147483647u, false},
      {5, 64, L"60000", PosTableFieldOffset(63, kPosRecDwell), 60000, false},
      {3, 5, L"0", PosTableFieldOffset(4, kPosRecAccel), 10, true},       // minimum 1
      {5, 7, L"60001", PosTableFieldOffset(6, kPosRecDwell), 0, true},    // maximum 60000
  };
  for (const Case& c : cases) {
    Select(c.col, c.row);
    TMemo* memo = c.col == 1   ? Grid().PositionEditor->Memo
                  : c.col == 5 ? Grid().DwellEditor->Memo
                               : Grid().ValueEditor->Memo;
    ASSERT_TRUE(memo->Parent()->Visible()) << c.col << "," << c.row;
    const int boxesBefore = boxes->Count();
    UiTest::TypeText(memo, UnicodeString(c.typed) + L"\r", false);
    uint32_t v = 0;
    // The dwell time is 2 bytes wide and the other fields 4. Copying 4 bytes for it would pull in
    // the bytes that follow the field; v starts at 0, so the short copy still gives the right
    // number on a little-endian host.
    std::memcpy(&v, _VC2.DriveImage[0] + c.place, c.col == 5 ? 2 : 4);
    EXPECT_EQ(v, c.value) << c.typed;
    EXPECT_EQ(boxes->Count() > boxesBefore, c.refused) << c.typed;
    if (!c.refused) {
      bool written = false;
      for (const FakeRequest& w : Writes()) written = written || w.place == c.place;
      EXPECT_TRUE(written) << c.typed;
      EXPECT_EQ(c.col == 5 ? link->DriveU16(c.place) : link->DriveU32(c.place), c.value) << c.typed;
    }
    link->Clear();
  }
}

TEST_F(PositionerPageTest, ScrollingDragsTheSelectionAndTheEditorIntoTheVisibleRows) {
  SetImg(0, kMode, 2);
  Create();
  Select(2, 1);
  TStringGrid* g = Grid().StringGrid_pos_dati;
  ASSERT_EQ(g->Row(), 1);
  // Setting TopRow moves the view but not the selection; the grid's own check follows up from its
  // timer, so the test lets messages run for 80 ms before it looks.
  g->TopRow = 30;
  UiTest::ProcessMessagesFor(80);
  EXPECT_EQ(g->Row(), 30);
  EXPECT_EQ(Grid().FirstVisibleRow, 30);
  EXPECT_TRUE(Grid().FlowPanel_dat_grid_u32->Visible());
  // The editor's Field must point at record 29 for row 30. Were it left on record 0, the next
  // entry would be stored in a row that is out of sight.
  EXPECT_EQ(reinterpret_cast<uint8_t*>(Grid().ValueEditor->Field),
            _VC2.DriveImage[0] + PosTableFieldOffset(29, kPosRecSpeed));
  // Scrolled back above: the selection follows to the last whole row.
  g->TopRow = 1;
  UiTest::ProcessMessagesFor(80);
  EXPECT_LT(g->Row(), 30);
  EXPECT_GE(g->Row(), Grid().FirstVisibleRow);
  EXPECT_LE(g->Row(), Grid().LastVisibleRow);
}

// The grid's check lets an idle tick wait for another wake-up of the thread;
// a click or a scroll brings the next one at its own pace, and what the
// drive reports is still drawn by a tick that waited.
TEST_F(PositionerPageTest, TheGridCheckWaitsForOtherWakeUpsUntilTheUserMovesOrScrolls) {
  SetImg(0, kMode, 2);
  Create();
  TTimer* chk = Grid().Timer_chk;
  TStringGrid* g = Grid().StringGrid_pos_dati;
  ASSERT_TRUE(chk->Enabled());
  chk->OnTimer(chk);
  EXPECT_TRUE(TimerWaits(chk)) << "an idle tick wakes the thread for the next";
  UiTest::ClickCell(g, 2, 3);
  EXPECT_FALSE(TimerWaits(chk)) << "a click";
  EXPECT_TRUE(PumpUntil([&] { return Grid().LastRow == 3 && Grid().FlowPanel_dat_grid_u32->Visible(); }));
  EXPECT_TRUE(TimerWaits(chk));
  g->TopRow = 30;
  EXPECT_FALSE(TimerWaits(chk)) << "a scroll";
  EXPECT_TRUE(PumpUntil([&] { return g->Row() == 30; }));
  EXPECT_TRUE(TimerWaits(chk));
  // A new cycle length in the image is drawn by a tick that waited.
  SetLive(kCycleLength, 5);
  EXPECT_TRUE(PumpUntil([&] { return Grid().ShownIndex == 5; }));
}

TEST_F(PositionerPageTest, ALocalEditIsNotUndoneByAnOlderHalfRead) {
  SetImg(0, kMode, 2);
  Create();
  for (int t = 0; t < 12; ++t) {
    Tick(Vc2frm_mdb_pos::Unit());
    link->Pump();
  }
  Select(2, 1);
  // The first half's read goes out; the user edits before it is answered.
  bool halfOneOut = false;
  // Ticks until the first half's read is out. The link is pumped only while that is not yet so,
  // which keeps the reply pending while the user types.
  for (int t = 0; t < 10 && !halfOneOut; ++t) {
    Tick(Vc2frm_mdb_pos::Unit(), 30);
    halfOneOut = Page()->Cycle().Position() == 2 && DrvObjectReadOutstanding();
    if (!halfOneOut) link->Pump();
  }
  // Without a read outstanding the edit would race nothing and the test would prove nothing, so it
  // stops here.
  ASSERT_TRUE(halfOneOut);
  UiTest::TypeText(Grid().ValueEditor->Memo, L"555\r", false);
  // The old value's reply arrives after the edit, then the write lands.
  link->Pump();
  for (int t = 0; t < 30; ++t) {
    Tick(Vc2frm_mdb_pos::Unit());
    link->Pump();
  }
  uint32_t v = 0;
  std::memcpy(&v, _VC2.DriveImage[0] + PosTableFieldOffset(0, kPosRecSpeed), 4);
  EXPECT_EQ(v, 555u);
  EXPECT_EQ(link->DriveU32(PosTableFieldOffset(0, kPosRecSpeed)), 555u);
}

TEST_F(PositionerPageTest, ADrivePositionNumberAboveTheTableHighlightsNoRow) {
  SetImg(0, kMode, 2);
  Create();
  auto active = [&](int r) {
    for (const CanvasOp& o : Draw(0, r))
      if (o.kind == CanvasOp::Ellipse && o.brushColor == clYellow) return true;
    return false;
  };
  for (uint16_t n : {uint16_t{5}, uint16_t{64}, uint16_t{65}, uint16_t{0xFFFF}}) {
    std::memcpy(_VC2.Live.Bytes + Vc2Fields::kPosNumber.offset, &n, 2);
    int lit = 0;
    // Adds up the numbers of the lit rows: 5 for row 5 alone, 0 for none. A second lit row beside
    // row n would push the sum above n.
    for (int r = 1; r <= 64; ++r) lit += active(r) ? r : 0;
    EXPECT_EQ(lit, n <= 64 ? n : 0) << n;
  }
}

TEST_F(PositionerPageTest, TheOfflineViewShowsHyphensAndPollsNothing) {
  SetImg(1, kMode, 2);
  Create(1);
  EXPECT_EQ(Page(1)->Panel_mdb_pos_tab_mis_dat->Caption(), L"-----");
  EXPECT_EQ(Page(1)->Panel_index_select_dat->Caption(), L"---");
  EXPECT_EQ(Page(1)->Panel_pos_num_dat->Caption(), L"---");
  // Pump returns what the link sent, so an empty result after these ten ticks means the offline
  // page queued nothing.
  for (int t = 0; t < 10; ++t) Tick(Vc2frm_mdb_pos::Unit(), 30);
  EXPECT_TRUE(link->Pump().empty());
}

}  // namespace

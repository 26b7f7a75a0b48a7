// The Profinet and EtherNet/IP positioner pages against the fake link: the
// single (MDI) and table layouts by bit 15 of 7330 and their sizes, the
// selection editor on bits 0..9 (range, kept bits, view 1), the profile
// and rounding combos kept in step between the layouts, the read cycle of
// each layout, the Profinet MDI type written only on the user's click, the
// grid's EtherNet/IP and Profinet variants (groups, bands, refused blend),
// and two panels showing one live value.
#include <algorithm>
#include <cstring>

#include "PosTableFixture.h"
#include "core/ByteOrder.h"
#include "core/DictFields.h"
#include "platform/ui/PaintCounter.h"
#include "vc2/fieldbus/eip/Vc2frm_EIP_Position.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_Pos.h"

using namespace pagetest;

namespace {

// Place of the selection word: the entry index in bits 0..9 and the layout in bit 15, set for the
// single layout.
constexpr uint32_t kSel = 7330;
// Bit 3 of this word chooses between jerk and time rounding; its other bits must survive a change
// of that choice.
constexpr uint32_t kFlag1 = 1780;
constexpr uint32_t kProfile = 1784;

// What differs between the two buses for the shared tests. The unit is held as a function so that
// it is obtained when a test runs, not while these constants are being initialised.
struct Bus {
  const char* name;
  uint16_t controlSource;
  PageUnit& (*unit)();
};
const Bus kProfinet{"Profinet", 4, &Vc2frm_PrfNet_Pos::Unit};
const Bus kEip{"EtherNetIp", 6, &Vc2frm_EIP_Position::Unit};

// The index k counts table records from 0, while the grid shows record k on row k + 1: record 63
// is grid row 64.
uint32_t SettingAt(unsigned k) { return PosTableFieldOffset(k, kPosRecSetting); }
// Turns a live field into the place number under which the fake link logs its writes, so that
// WritesTo can filter on it.
uint32_t LivePlace(const DictLiveField& f) { return FakeMessageLayer::PlaceOf(_VC2.Live.Bytes + f.offset); }

class BusPositionerTest : public PosTablePageTest {
 protected:
  // Gives the motion parameters nonzero values before a page opens. The copy to image 1 comes last
  // so that both views start from the same data; a test that needs a different image 1 changes it
  // afterwards.
  void SetUp() override {
    PosTablePageTest::SetUp();
    for (uint32_t off : {1732u, 1736u, 1740u, 1744u}) SetImg32(0, off, 5);
    SetImg(0, 1786, 5);
    SetImg(0, 1790, 2);
    std::memcpy(_VC2.DriveImage[1], _VC2.DriveImage[0], kDriveImageSize);
  }
  // The control source has to be set before the view opens, since the page is opened for that bus.
  // The result can be null, which is why callers assert on it before use.
  TVC2BusPosFrame* Open(const Bus& bus, uint8_t view = 0) {
    SetControlSource(bus.controlSource);
    OpenView(bus.unit(), view);
    return static_cast<TVC2BusPosFrame*>(bus.unit().Instance(view));
  }
  // The base class name is spelled out because this overload hides the inherited Fill; without it
  // the call would look only at this one. The colour comes from the drawing operations of a single
  // cell.
  static TColor Fill(TVC2BusPosFrame* p, int col, int row) { return PosTablePageTest::Fill(CellOps(*p->Grid, col, row)); }
};

// The parameter is a pointer to one of the two constants above, so a test can tell the buses apart
// by comparing addresses.
class BothBuses : public BusPositionerTest, public ::testing::WithParamInterface<const Bus*> {};

TEST_P(BothBuses, TheSingleLayoutIs490HighAndTheTableLayoutShowsTheEightColumnGrid) {
  SetImg(0, kSel, 0x0005);
  TVC2BusPosFrame* p = Open(*GetParam());
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->Panel_TabSheet_tab->Visible());
  EXPECT_FALSE(p->Panel_TabSheet_one->Visible());
  EXPECT_EQ(p->Grid->StringGrid_pos_dati->ColCount(), 8);
  // Choosing the single layout sets bit 15 alone: 0x0005 becomes 0x8005, so returning to the table
  // finds entry 5 again. The change must go out as exactly one write.
  UiTest::SelectComboItem(p->ComboBox_pos_mode, 1);
  PageSizeInfo size{};
  GetParam()->unit().PageSize(0, &size);
  EXPECT_EQ(size.Height, 490);
  // The height is fixed, but the width is only checked against a minimum.
  EXPECT_GE(size.Width, 460);
  EXPECT_EQ(size.Mode, 3);
  EXPECT_TRUE(p->Panel_TabSheet_one->Visible());
  EXPECT_FALSE(p->Panel_TabSheet_tab->Visible());
  EXPECT_EQ(Img(0, kSel), 0x8005) << "the entry is kept";
  const auto w = WritesTo(kSel);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].value & 0xFFFF, 0x8005u);
  UiTest::SelectComboItem(p->ComboBox_pos_mode, 0);
  EXPECT_TRUE(p->Panel_TabSheet_tab->Visible());
  EXPECT_EQ(Img(0, kSel), 0x0005);
}

TEST_P(BothBuses, TheSelectionEditorTakesZeroToSixtyFourIntoBitsZeroToNine) {
  SetImg(0, kSel, 0x4403);  // bits 10 and 14 belong to the drive
  TVC2BusPosFrame* p = Open(*GetParam());
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->FlowPanel_pos_num_set->Visible());
  EXPECT_EQ(p->SelectEditor->Memo->Text(), L"3");
  UiTest::TypeText(p->SelectEditor->Memo, L"70");
  EXPECT_EQ(boxes->Count(), 1) << "70 is refused";
  EXPECT_EQ(Img(0, kSel), 0x4403);
  // A refused entry may still cause a write, provided that its low ten bits carry the old index 3.
  EXPECT_TRUE(WritesTo(kSel).empty() || (WritesTo(kSel).back().value & 0x3FF) == 3);
  link->Clear();
  UiTest::TypeText(p->SelectEditor->Memo, L"12");
  // Only the low ten bits are replaced: 0x4403 without its index is 0x4400, and 12 is 0x00C, which
  // gives 0x440C.
  EXPECT_EQ(Img(0, kSel), 0x440C);
  const auto w = WritesTo(kSel);
  ASSERT_FALSE(w.empty());
  EXPECT_EQ(w.back().value & 0xFFFF, 0x440Cu);
  // The bit of the mode is kept as well.
  SetImg(0, kSel, 0x840C);
  // 64 is the upper limit and is accepted. With 0x8400 kept, the word becomes 0x8440, so bit 15
  // does not get lost when the index is edited.
  UiTest::TypeText(p->SelectEditor->Memo, L"64");
  EXPECT_EQ(Img(0, kSel), 0x8440);
}

TEST_P(BothBuses, TheProfileTypeOfOneLayoutSelectsTheOtherAndIsWrittenOnce) {
  SetImg(0, kSel, 0x8000);
  TVC2BusPosFrame* p = Open(*GetParam());
  ASSERT_NE(p, nullptr);
  link->Clear();
  // Selecting an item here also moves the combo of the hidden layout. That second combo must not
  // send the value again, hence the count of one write.
  UiTest::SelectComboItem(p->ComboBox_pos_profile_type_one, 1);
  EXPECT_EQ(p->ComboBox_pos_profile_type_tab->ItemIndex(), 1);
  EXPECT_EQ(Img(0, kProfile), 1);
  EXPECT_EQ(WritesTo(kProfile).size(), 1u);
  UiTest::SelectComboItem(p->ComboBox_pos_mode, 0);
  // Drops the first profile write, so that the next count covers only the edit made in the table
  // layout.
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_pos_profile_type_tab, 0);
  EXPECT_EQ(p->ComboBox_pos_profile_type_one->ItemIndex(), 0);
  EXPECT_EQ(WritesTo(kProfile).size(), 1u);
}

TEST_P(BothBuses, TimeRoundingShowsBothRoundingTimeEditorsAndHidesTheJerk) {
  SetImg(0, kFlag1, 0x0010);
  TVC2BusPosFrame* p = Open(*GetParam());
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->FlowPanel_pos_jerk_tab->Visible());
  EXPECT_FALSE(p->FlowPanel_pos_time_smooth_tab->Visible());
  // Bit 4 is already set in 0x0010, so adding bit 3 gives 0x0018. The choice made in the table
  // layout must also switch the editors of the single layout, although that one is hidden.
  UiTest::SelectComboItem(p->ComboBox_pos_jerk_time_tab, 1);
  EXPECT_EQ(Img(0, kFlag1), 0x0018) << "only bit 3 changes";
  EXPECT_EQ(p->ComboBox_pos_jerk_time_one->ItemIndex(), 1);
  for (TFlowPanel* f : {p->FlowPanel_pos_time_smooth_one, p->FlowPanel_pos_time_smooth_tab})
    EXPECT_TRUE(f->GetVisible());
  for (TFlowPanel* f : {p->FlowPanel_pos_jerk_one, p->FlowPanel_pos_jerk_tab}) EXPECT_FALSE(f->GetVisible());
  EXPECT_EQ(p->Panel_flgx_pos_jerk_time_one->Caption(), L"0018h");
}

TEST_P(BothBuses, ViewOneEditsChangeImageOneOnly) {
  SetImg(1, kSel, 0x0002);
  TVC2BusPosFrame* p = Open(*GetParam(), 1);
  ASSERT_NE(p, nullptr);
  UiTest::TypeText(p->SelectEditor->Memo, L"9");
  UiTest::SelectComboItem(p->ComboBox_pos_profile_type_tab, 1);
  EXPECT_EQ(Img(1, kSel), 0x0009);
  EXPECT_EQ(Img(1, kProfile), 1);
  EXPECT_EQ(Img(0, kSel), 0);
  EXPECT_TRUE(Writes().empty());
  // Ten ticks of 30 ms leave time for several polling periods, so empty read logs mean that view 1
  // does not poll, not that it was checked too early.
  for (int i = 0; i < 10; ++i) Tick(GetParam()->unit(), 30);
  link->Pump();
  EXPECT_TRUE(link->ReadLists().empty());
  EXPECT_TRUE(link->ObjectReads().empty());
  EXPECT_EQ(p->Panel_pos_tab_mis_dat->Caption(), kPageNoValue);
}

TEST_P(BothBuses, BlendedRowsShareAGroupAndTheLastRowRefusesToBlend) {
  // Rows 0..2 blend into the next, row 3 stops.
  for (unsigned k = 0; k < 3; ++k) SetImg(0, SettingAt(k), kPosEndBlend << 2);
  SetImg(0, SettingAt(3), kPosEndStop << 2);
  TVC2BusPosFrame* p = Open(*GetParam());
  ASSERT_NE(p, nullptr);
  const uint8_t* g = _VC2.PosTableGroups[0];
  // Three blends join records 0..3 into group 0. Record 3 stops, so record 4 opens group 1, and
  // the parity flips to give neighbouring groups different bands.
  for (unsigned k = 0; k < 4; ++k) EXPECT_EQ(PosGroupNumber(g, k), 0) << k;
  EXPECT_EQ(PosGroupNumber(g, 4), 1);
  EXPECT_NE(PosGroupParity(g, 3), PosGroupParity(g, 4));
  const TColor yellow = static_cast<TColor>(kPosGridYellow);
  // Records 0 and 4 are on grid rows 1 and 5. Their parities differ, so exactly one of the two is
  // without a band, and the check holds whichever parity the first group gets.
  const int bandless = PosGroupParity(g, 0) ? 5 : 1;  // the row whose band bit is clear
  EXPECT_EQ(Fill(p, 2, bandless), yellow);
  EXPECT_NE(Fill(p, 2, bandless == 1 ? 5 : 1), yellow);
  // "Unione pos succ." on the last row: refused, nothing sent.
  TStringGrid* grid = p->Grid->StringGrid_pos_dati;
  // Scrolls row 64 into view, because a cell outside the visible part cannot be clicked.
  grid->TopRow = 55;
  UiTest::ClickCell(grid, 7, 64);
  UiTest::ProcessMessagesFor(80);
  // The combo has to be on the cell before an item is selected, otherwise the refusal below would
  // not be exercised.
  ASSERT_TRUE(p->Grid->Panel_CombBox_grid->Visible());
  link->Clear();
  UiTest::SelectComboItem(p->Grid->ComboBox_grid, static_cast<int>(kPosEndBlend));
  EXPECT_EQ(boxes->Count(), 1);
  // The shift binds tighter than the mask, so this reads bits 2..3 of the last record. It has no
  // following row to blend into, so it must still say stop.
  EXPECT_EQ(Img(0, SettingAt(63)) >> 2 & 3, kPosEndStop);
  EXPECT_TRUE(WritesTo(SettingAt(63)).empty());
}

TEST_P(BothBuses, TheInputSettingsFlagRepaintsTheGrid) {
  TVC2BusPosFrame* p = Open(*GetParam());
  ASSERT_NE(p, nullptr);
  link->SetNormalCom(true);
  // Pending paints are handled before the counter is created, so that only the repaint caused by
  // the flag is counted.
  UiTest::ProcessMessagesFor(20);
  UiTest::PaintCounter paints;
  _VC2.FrameStateFlags |= Vc2InputSettingsChangedFlag;
  Tick(GetParam()->unit(), 30);
  UiTest::ProcessMessagesFor(40);
  // The tick consumes the flag. If it stayed set, the grid would be repainted on each later tick.
  EXPECT_EQ(_VC2.FrameStateFlags & Vc2InputSettingsChangedFlag, 0);
  EXPECT_GT(paints.PaintsOf(p->Grid->StringGrid_pos_dati), 0);
}

// Each bus shows the measured position it has a key for: EtherNet/IP the
// one at live 672, Profinet the PROFIdrive one of its own (PNU 88); the
// other bus's variable does not reach the panels.
TEST_P(BothBuses, BothPanelsOfTheBussMeasuredPositionFollowTheDrive) {
  SetImg(0, kSel, 0x8000);
  TVC2BusPosFrame* p = Open(*GetParam());
  ASSERT_NE(p, nullptr);
  link->SetNormalCom(true);
  // The two variables get different values, so a page reading the wrong one would show 777. Both
  // panels are checked even though the table layout is hidden.
  const bool eip = GetParam() == &kEip;
  const int32_t own = -4321, other = 777;
  const DictLiveField& mine = eip ? Vc2Fields::kPosActualValue : Vc2Fields::kPrfMeasuredPosition;
  const DictLiveField& theirs = eip ? Vc2Fields::kPrfMeasuredPosition : Vc2Fields::kPosActualValue;
  link->SetDrive(FakeMessageLayer::PlaceOf(_VC2.Live.Bytes + mine.offset), &own, 4);
  link->SetDrive(FakeMessageLayer::PlaceOf(_VC2.Live.Bytes + theirs.offset), &other, 4);
  Run(GetParam()->unit(), 200);
  EXPECT_EQ(p->Panel_pos_one_mis_dat->Caption(), L"-4321");
  EXPECT_EQ(p->Panel_pos_tab_mis_dat->Caption(), L"-4321");
}

TEST_P(BothBuses, TheDrivesIndexWordAndTableAreTakenWhileTheBusCommands) {
  SetImg(0, kSel, 0x0002);
  TVC2BusPosFrame* p = Open(*GetParam());
  ASSERT_NE(p, nullptr);
  link->SetNormalCom(true);
  _VxCm.BusControlState = 0x20;  // the master commands the drive
  // In 0x0407 the index is 7 and bit 10 is set. The image takes the index and bit 15 but keeps its
  // own bits 10..14, so it ends at 0x0007.
  link->SetDriveU16(kSel, 0x0407);
  // Record 5 stands for the table here: its position must arrive through the cyclic reads, with no
  // edit on the page.
  const uint32_t pos5 = PosTableFieldOffset(5, kPosRecPosition);
  link->SetDriveU32(pos5, static_cast<uint32_t>(-55));
  link->SetDriveU32(1744, 999);
  Run(GetParam()->unit(), 300);
  // The jerk has an editor in each layout: both show the drive's value.
  EXPECT_EQ(p->JerkOne->Memo->Text(), L"999");
  EXPECT_EQ(p->JerkTab->Memo->Text(), L"999");
  EXPECT_EQ(Img(0, kSel), 0x0007) << "the entry and the mode are taken, bits 10..14 stay";
  EXPECT_EQ(p->SelectEditor->Memo->Text(), L"7");
  // Img returns 16 bits at a time, so the position is put together from the low word and the high
  // word two bytes further on, then read as signed to get -55.
  EXPECT_EQ(static_cast<int32_t>(Img(0, pos5) | Img(0, pos5 + 2) << 16), -55);
  // The drive switches to the single layout.
  link->SetDriveU16(kSel, 0x8407);
  // Bit 15 arriving from the drive must switch the layout just as the combo does, and the combo
  // must follow.
  Run(GetParam()->unit(), 300);
  EXPECT_TRUE(p->Panel_TabSheet_one->Visible());
  EXPECT_EQ(p->ComboBox_pos_mode->ItemIndex(), 1);
  EXPECT_TRUE(Writes().empty()) << "taking the drive's values writes nothing";
}

TEST_P(BothBuses, OnlyARowNumberOneToSixtyFourIsHighlighted) {
  TVC2BusPosFrame* p = Open(*GetParam());
  ASSERT_NE(p, nullptr);
  // The first and last table rows are accepted, while the numbers just outside the range, 0 and
  // 65, both give row 0, which means no highlight.
  for (auto [number, row] : {std::pair{64, 64}, std::pair{1, 1}, std::pair{0, 0}, std::pair{65, 0}}) {
    uint16_t v = static_cast<uint16_t>(number);
    std::memcpy(_VC2.Live.Bytes + Vc2Fields::kPosNumber.offset, &v, 2);
    // No tick runs after the bytes change, so GridContext must work out the active row from the
    // live data at the moment of the call.
    EXPECT_EQ(p->GridContext().State.ActiveRow, row) << number;
  }
}

// The name becomes the suffix of each generated test. GoogleTest accepts only letters, digits and
// underscores there, which rules out a slash in the bus name.
INSTANTIATE_TEST_SUITE_P(Buses, BothBuses, ::testing::Values(&kProfinet, &kEip),
                         [](const auto& info) { return std::string(info.param->name); });

TEST_F(BusPositionerTest, EipSinglePositionPollsListAOnlyAndTheTableCyclesListBAndBothHalves) {
  SetImg(0, kSel, 0x8000);
  Open(kEip);
  link->SetNormalCom(true);
  Run(Vc2frm_EIP_Position::Unit(), 300);
  EXPECT_TRUE(link->ObjectReads().empty());
  // 300 ms would hold twelve periods of 25 ms. Asking for half of them leaves room for timer
  // delays.
  ASSERT_GE(link->ReadLists().size(), 6u) << "one list every 25 ms and more";
  // Items EtherNet/IP has no key for are read by offset beside the list;
  // no half of the table is.
  for (const FakeRequest& r : link->RangeReads()) EXPECT_NE(r.length, kPosTableHalfBytes);
  EXPECT_EQ(Vc2frm_EIP_Position::Config().SingleList->Count(), 14);
  EXPECT_EQ(Vc2frm_EIP_Position::Config().TableList->Count(), 10);

  UiTest::SelectComboItem(VC2Frame_EIP_Position(0)->ComboBox_pos_mode, 0);
  // Forgets the reads of the single layout, so that the sequence below contains only the table's
  // cycle.
  link->Clear();
  std::vector<std::pair<uint8_t, uint32_t>> seen;  // command, tick
  std::vector<uint32_t> objects;
  for (int t = 0; t < 60; ++t) {
    Tick(Vc2frm_EIP_Position::Unit());
    for (const FakeRequest& r : link->Pump()) {
      // A half the bus has no key for is read by its image offset.
      if (r.command == CMD_READ_OBJECT || (r.command == CMD_READ_BLOCK && r.length == kPosTableHalfBytes)) {
        // Both ways of reading a half are recorded as the same command, so the order check below
        // does not depend on whether the bus has a key for it.
        seen.emplace_back(CMD_READ_OBJECT, GetTickCount());
        // A block read carries the image offset and an object read carries the place; either one
        // identifies the half.
        objects.push_back(r.command == CMD_READ_BLOCK ? r.offset : r.place);
        EXPECT_EQ(r.length, kPosTableHalfBytes);
      } else if (r.command == CMD_READ_LIST) {
        seen.emplace_back(r.command, GetTickCount());
      }
    }
  }
  ASSERT_GE(seen.size(), 6u);
  // The list, then the halves at 1800 and 2440, in turn.
  std::size_t first = 0;
  while (first < seen.size() && seen[first].first != CMD_READ_LIST) ++first;
  // The search starts at the first list because the cycle may be caught at any step. This
  // assertion also keeps the three following accesses inside the vector.
  ASSERT_LT(first + 3, seen.size());
  EXPECT_EQ(seen[first + 1].first, CMD_READ_OBJECT);
  EXPECT_EQ(seen[first + 2].first, CMD_READ_OBJECT);
  EXPECT_EQ(seen[first + 3].first, CMD_READ_LIST);
  ASSERT_GE(objects.size(), 2u);
  EXPECT_EQ(objects[0], 1800u);
  EXPECT_EQ(objects[1], 2440u);
  // Every pair of successive requests, lists and halves alike, must be more than 25 ms apart, so a
  // half is never sent together with a list.
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i].second - seen[i - 1].second, 25u);
}

TEST_F(BusPositionerTest, ProfinetMdiPollsNoPositionNumberAndProgramNoMdiMod) {
  const auto& c = Vc2frm_PrfNet_Pos::Config();
  EXPECT_EQ(c.SingleList->Count(), 15);
  EXPECT_EQ(c.TableList->Count(), 11);
  // Both the live flag and the offset are compared, because an image field can have the same
  // offset number as a live one.
  auto holds = [](PageWatchList* l, const DictLiveField& f) {
    for (uint16_t i = 0; i < l->Count(); ++i)
      if (l->Field(i).live && l->Field(i).offset == f.offset) return true;
    return false;
  };
  EXPECT_FALSE(holds(c.SingleList, Vc2Fields::kPosNumber));
  EXPECT_TRUE(holds(c.SingleList, Vc2Fields::kMdiMod));
  EXPECT_TRUE(holds(c.TableList, Vc2Fields::kPosNumber));
  EXPECT_FALSE(holds(c.TableList, Vc2Fields::kMdiMod));
}

TEST_F(BusPositionerTest, ProfinetOpeningWritesNoMdiModAndTheButtonWritesItUnstored) {
  SetImg(0, kSel, 0x8000);
  _VxCm.BusControlState = 0x30;  // the tool commands the drive
  TVC2BusPosFrame* p = Open(kProfinet);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->SpeedButton_prf_pos_ass_relativ, nullptr);
  // Loading the page a second time must not write the MDI type either; only a click may do that.
  Vc2frm_PrfNet_Pos::PageLoad(0);
  const uint32_t mdi = LivePlace(Vc2Fields::kMdiMod);
  EXPECT_TRUE(WritesTo(mdi).empty());
  // Enabled by hand so that the click does not depend on whether the page has already released the
  // button.
  p->SpeedButton_prf_pos_ass_relativ->Enabled = true;
  UiTest::Click(p->SpeedButton_prf_pos_ass_relativ);
  auto w = WritesTo(mdi);
  ASSERT_EQ(w.size(), 1u);
  // Each click inverts bit 0: first to 1 with the caption Pos-Absolute, then back to 0 with
  // Pos-Relative. The write is not to be stored in the drive.
  EXPECT_EQ(w[0].value & 1, 1u);
  EXPECT_FALSE(w[0].store);
  EXPECT_EQ(p->SpeedButton_prf_pos_ass_relativ->Caption(), L"Pos-Absolute");
  EXPECT_EQ(p->Panel_mdi_mod_dat->Caption(), L"0001h");
  link->Clear();
  UiTest::Click(p->SpeedButton_prf_pos_ass_relativ);
  w = WritesTo(mdi);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].value & 1, 0u);
  EXPECT_EQ(p->SpeedButton_prf_pos_ass_relativ->Caption(), L"Pos-Relative");
}

TEST_F(BusPositionerTest, ProfinetViewOneDisablesTheMdiButton) {
  TVC2BusPosFrame* p = Open(kProfinet, 1);
  ASSERT_NE(p, nullptr);
  // View 1 has no drive behind it, so the button is off and the panel shows hyphens in place of a
  // word.
  EXPECT_FALSE(p->SpeedButton_prf_pos_ass_relativ->Enabled());
  EXPECT_EQ(p->Panel_mdi_mod_dat->Caption(), L"---");
}

TEST_F(BusPositionerTest, CaptionsNameBitsZeroToNineOfTheSelection) {
  TVC2BusPosFrame* p = Open(kEip);
  ASSERT_NE(p, nullptr);
  // Sets the captions again before they are read. They are searched for a fragment, since they may
  // hold more text than the name and the bit range.
  Vc2frm_EIP_Position::PageTexts(0);
  const std::wstring set = p->FlowPanel_pos_num_set->Caption();
  const std::wstring chk = p->FlowPanel_pos_num->Caption();
  EXPECT_NE(set.find(L"Selection index [b0..9]"), std::wstring::npos) << set;
  EXPECT_NE(chk.find(L"Selection index-chk [b0..9]"), std::wstring::npos) << chk;
  EXPECT_NE(std::wstring(p->Panel_pos_mode->Caption()).find(L"[b15]"), std::wstring::npos);
}

}  // namespace

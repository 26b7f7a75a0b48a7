// The servo-cylinder positioner page for CANopen and EtherCAT control
// against the fake link: the mode byte 5746 and what it polls, the CiA 402
// profile type (-1/0/3 and a stored type the combo does not offer), jerk or
// rounding time kept in step between the two panels, the end-of-position
// mode, the entry byte 5747 and the shared grid without an output column.
#include <cstring>

#include "PosTableFixture.h"
#include "core/ByteOrder.h"
#include "vc2/machine/Vc2frm_pistone_pos_ecat.h"

using namespace pagetest;

namespace {

// Mode 0 is the single-position layout, 1 the table with lists and objects polled, and 2 the table
// without polling.
constexpr uint32_t kMode = 5746;
constexpr uint32_t kEntry = 5747;
constexpr uint32_t kProfile = 7138;
constexpr uint32_t kRounding = 7185;
constexpr uint32_t kEndMode = 1796;

// Opens the page on view 0 of the shared position-table fixture, with the drive simulated by the
// fake link.
class PistonePosEcatTest : public PosTablePageTest {
 protected:
  void SetUp() override {
    PosTablePageTest::SetUp();
    for (uint32_t off : {1732u, 1736u, 1740u, 1744u}) SetImg32(0, off, 5);
    SetImg(0, 1786, 5);
  }
  void TearDown() override {
    // Some tests close the page themselves, so this call may come when it is already gone.
    Vc2frm_pistone_pos_ecat::PageDestroy(0);
    PosTablePageTest::TearDown();
  }
  // Control source and mode byte are set before the view is opened, because the page takes its
  // first layout from them.
  TVC2Frame_pistone_pos_ecat* Open(uint8_t mode) {
    SetControlSource(2);
    _VC2.DriveImage[0][kMode] = mode;
    OpenView(Vc2frm_pistone_pos_ecat::Unit(), 0);
    return VC2Frame_pistone_pos_ecat(0);
  }
  // Pumping after each tick lets the link answer one poll before the next tick comes.
  void Run(int ticks) {
    for (int t = 0; t < ticks; ++t) {
      Tick(Vc2frm_pistone_pos_ecat::Unit());
      link->Pump();
    }
  }
};

TEST_F(PistonePosEcatTest, TheModeByteChoosesTheLayoutAndWhatIsPolled) {
  const struct {
    uint8_t mode;
    bool single, lists, objects;
  } cases[] = {{0, true, true, false}, {1, false, true, true}, {2, false, false, false}};
  for (const auto& c : cases) {
    // Cleared before the page opens, so the reads counted below belong to this mode alone.
    link->Clear();
    TVC2Frame_pistone_pos_ecat* p = Open(c.mode);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Panel_TabSheet_one->Visible(), c.single) << int(c.mode);
    EXPECT_EQ(p->Panel_TabSheet_tab->Visible(), !c.single) << int(c.mode);
    Run(20);
    EXPECT_EQ(!link->ReadLists().empty(), c.lists) << int(c.mode);
    EXPECT_EQ(!link->ObjectReads().empty(), c.objects) << int(c.mode);
    Vc2frm_pistone_pos_ecat::PageDestroy(0);
  }
}

TEST_F(PistonePosEcatTest, ChoosingTheTableWritesTheModeByteAndShowsEightColumns) {
  TVC2Frame_pistone_pos_ecat* p = Open(0);
  link->Clear();
  // The item index is stored as the mode byte, so item 1 selects the table.
  UiTest::SelectComboItem(p->ComboBox_pos_mode, 1);
  EXPECT_EQ(_VC2.DriveImage[0][kMode], 1);
  ASSERT_EQ(WritesTo(kMode).size(), 1u);
  EXPECT_TRUE(p->Panel_TabSheet_tab->Visible());
  EXPECT_EQ(p->Grid->StringGrid_pos_dati->ColCount(), 8);
  EXPECT_EQ(PosGridTitle(p->GridContext().Variant, 0, 1), L"Index/N°");
  PageSizeInfo size{};
  Vc2frm_pistone_pos_ecat::PageSize(0, &size);
  EXPECT_EQ(size.Mode, 2);
  EXPECT_EQ(size.Height, 750);
  EXPECT_EQ(size.Width, 985);
}

TEST_F(PistonePosEcatTest, TheProfileTypeMapsItsThreeItemsAndShowsAnUnknownTypeAsTheFirst) {
  // Type 7 has no item, so both combos fall back to item 0.
  SetImg(0, kProfile, 7);
  TVC2Frame_pistone_pos_ecat* p = Open(0);
  EXPECT_EQ(p->ComboBox_pos_profile_type_one->Items->GetCount(), 3);
  EXPECT_EQ(p->ComboBox_pos_profile_type_one->ItemIndex(), 0);
  EXPECT_EQ(p->ComboBox_pos_profile_type_tab->ItemIndex(), 0);
  // Items 0 and 1 stand for type - 1 and 0, but item 2 stands for 3, so index and type cannot be
  // converted by a fixed shift. Starting from item 0, this order makes each row a real change of
  // selection.
  const struct {
    int item;
    int16_t type;
  } cases[] = {{2, 3}, {1, 0}, {0, -1}};
  for (const auto& c : cases) {
    link->Clear();
    UiTest::SelectComboItem(p->ComboBox_pos_profile_type_one, c.item);
    // The image word is unsigned and holds 0xFFFF for -1; the cast brings the sign back.
    EXPECT_EQ(static_cast<int16_t>(Img(0, kProfile)), c.type) << c.item;
    EXPECT_EQ(p->ComboBox_pos_profile_type_tab->ItemIndex(), c.item) << "the other panel follows";
    EXPECT_EQ(WritesTo(kProfile).size(), 1u) << c.item;
  }
}

TEST_F(PistonePosEcatTest, TimeInEitherComboShowsTheRoundingTimeEditorsInBothPanels) {
  // Runs once from each panel, since either combo must carry the other along.
  for (bool fromTable : {false, true}) {
    // Starts with bit 2 clear, which selects jerk, and with bit 0 set as a foreign bit: 0x01 with
    // 0x04 added gives 0x05. It is set again on each pass because the pass before left 0x05
    // behind.
    _VC2.DriveImage[0][kRounding] = 0x01;
    TVC2Frame_pistone_pos_ecat* p = Open(fromTable ? 1 : 0);
    EXPECT_TRUE(p->FlowPanel_pos_jerk_one->Visible());
    link->Clear();
    TComboBox* chosen = fromTable ? p->ComboBox_pos_jerk_time_tab : p->ComboBox_pos_jerk_time_one;
    TComboBox* other = fromTable ? p->ComboBox_pos_jerk_time_one : p->ComboBox_pos_jerk_time_tab;
    UiTest::SelectComboItem(chosen, 1);
    EXPECT_EQ(_VC2.DriveImage[0][kRounding], 0x05) << "bit 2 set, the other bits kept";
    EXPECT_EQ(other->ItemIndex(), 1);
    EXPECT_TRUE(p->FlowPanel_pos_time_smooth_one->Visible());
    EXPECT_TRUE(p->FlowPanel_pos_time_smooth_tab->Visible());
    EXPECT_FALSE(p->FlowPanel_pos_jerk_one->Visible());
    EXPECT_FALSE(p->FlowPanel_pos_jerk_tab->Visible());
    EXPECT_EQ(p->Panel_flgx_pos_jerk_time_tab->Caption(), L"0005h");
    EXPECT_EQ(WritesTo(kRounding).size(), 1u);
    Vc2frm_pistone_pos_ecat::PageDestroy(0);
  }
}

TEST_F(PistonePosEcatTest, TheEndModeAndTheEntryAreWrittenToTheirOwnFields) {
  SetImg(0, kEndMode, 2);
  TVC2Frame_pistone_pos_ecat* p = Open(1);
  ASSERT_NE(p->ComboBox_mode_end_quota, nullptr);
  EXPECT_EQ(p->ComboBox_mode_end_quota->Items->GetCount(), 4);
  EXPECT_EQ(p->ComboBox_mode_end_quota->ItemIndex(), 2);
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_mode_end_quota, 3);
  // Here the item index is stored unchanged, unlike the profile type.
  EXPECT_EQ(Img(0, kEndMode), 3);
  EXPECT_EQ(WritesTo(kEndMode).size(), 1u);
  // The entry editor is the dictionary's byte, 0..63.
  MemoUpDwx<uint8_t>* entry = nullptr;
  // The editor is found by the address of its field, so the test does not depend on the order of
  // the editors. The cast is unchecked and holds only while this field has a uint8_t editor.
  for (const auto& e : p->Editors())
    if (e->FieldAddress() == _VC2.DriveImage[0] + kEntry) entry = static_cast<PageEditorT<uint8_t>*>(e.get())->Memo();
  // Stops the test if no editor is bound to the entry byte, as the pointer is used right after.
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Maximum, 63);
  EXPECT_EQ(entry->Minimum, 0);
}

TEST_F(PistonePosEcatTest, TheDrivesModeByteTakesTheLayoutAndStopsThePoll) {
  TVC2Frame_pistone_pos_ecat* p = Open(1);
  Run(10);
  const uint8_t two = 2;
  // Only the drive's copy is changed, so the new mode can reach the image solely through the
  // page's own polling.
  link->SetDrive(kMode, &two, 1);
  Run(20);
  EXPECT_EQ(_VC2.DriveImage[0][kMode], 2);
  EXPECT_TRUE(p->Panel_TabSheet_tab->Visible());
  // Reads made before the mode change arrived are dropped; the next 20 ticks must then add none.
  link->Clear();
  Run(20);
  EXPECT_TRUE(link->ReadLists().empty());
  EXPECT_TRUE(link->ObjectReads().empty());
}

}  // namespace

// The control type page: the combo box of offset 140 with its write and
// diagram redraw, the offline view, the edit rights, the texts, and the
// diagram's selectors and block pages reached through the page's image.
#include <algorithm>

#include "PageFixture.h"
#include "core/LinkRecords.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2ControlDiagrams.h"
#include "vc2/pages/control/Vc2frm_inout_control.h"

using namespace pagetest;
using namespace cdblocks;

namespace {

enum : uint32_t { kOffControlType = 140, kOffAuxSpeedType = 1594 };

// An empty page used for its address alone, to tell which page the diagram asked for.
const PageNode kSomePage{};
const PageNode* g_shown = nullptr;
// Takes the place of the frame's dialog service and records the page instead of opening it.
void ShowDialog(const PageNode* page, uint8_t) { g_shown = page; }

// Opens the page for either view and undoes what the tests set globally.
class ControlTypeTest : public PageTest {
 protected:
  // The pages, the dialog hook and the bound diagram pages outlive a test object, so they are
  // taken down here before the base class; otherwise the next test would start with them.
  void TearDown() override {
    Vc2frm_inout_control::PageDestroy(0);
    Vc2frm_inout_control::PageDestroy(1);
    g_Vc2FrameServices.ShowBlockDialog = nullptr;
    BindControlDiagramPages({});
    PageTest::TearDown();
  }
  TVC2Frame_inout_control* Page(uint8_t view = 0) { return Vc2frm_inout_control::Instance(view); }
  void Create(uint8_t view = 0) {
    _VxCm.CurrentViewIndex = view;
    Vc2frm_inout_control::PageCreate(view, host);
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_NE(Page(view), nullptr);
  }
  static std::vector<DiagramBlock*> Shown(uint16_t type) {
    std::vector<DiagramBlock*> out;
    const BlockDiagramDesc& d = BlockDiagramTable[type];
    // The list ends at its first null or at Capacity. The capacity is tested first, so a full list
    // is not read past its end.
    for (uint16_t i = 0; i < d.Capacity && d.List[i]; ++i) out.push_back(d.List[i]);
    return out;
  }
  // Image coordinates of a point of a block of the view's diagram.
  static TPoint At(const DiagramBlock& b, int dx, int dy, uint8_t view = 0) {
    // The origin is kept per view and block positions are relative to it, so a point has to be
    // computed for the view it is used on.
    return TPoint(DiagramState.OriginX[view] + b.X + dx, DiagramState.OriginY[view] + b.Y + dy);
  }
};

}  // namespace

TEST_F(ControlTypeTest, ChoosingATypeStoresItRedrawsAndQueuesOneWriteEvenWhenUnchanged) {
  SetImg(0, kOffControlType, 0);
  Create();
  EXPECT_EQ(Page()->ComboBox_type_control->ItemIndex, 0);
  EXPECT_EQ(Shown(0).front(), &AuxSpeedSelector);
  EXPECT_EQ(Page()->ComboBox_type_control->Items->Get(3), L"[3]Position");
  UiTest::SelectComboItem(Page()->ComboBox_type_control, 3);
  EXPECT_EQ(Img(0, kOffControlType), 3);
  EXPECT_EQ(Shown(3).front(), &PositionerBlock);
  // A redraw leaves no block selected, as the old selection may not belong to the new diagram.
  EXPECT_EQ(DiagramState.Selected[0], nullptr);
  auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, uint32_t{kOffControlType});
  EXPECT_EQ(w[0].value, 3u);
  // The same choice again is sent again.
  link->Clear();
  UiTest::SelectComboItem(Page()->ComboBox_type_control, 3);
  w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].value, 3u);
}

TEST_F(ControlTypeTest, OfflineViewChangesImageOneOnly) {
  SetImg(0, kOffControlType, 0);
  SetImg(1, kOffControlType, 0);
  Create(1);
  // Type 8 is the last of the nine; it must reach image 1 while image 0 keeps its 0.
  UiTest::SelectComboItem(Page(1)->ComboBox_type_control, 8);
  EXPECT_EQ(Img(1, kOffControlType), 8);
  EXPECT_EQ(Img(0, kOffControlType), 0);
  EXPECT_EQ(Shown(8).front(), &YarnBlock);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(ControlTypeTest, WithoutRightsTheLiveComboIsGreyedWhileTheOfflineOneStaysEditable) {
  // Bit 0 must be set and bit 1 clear for the live page to be editable: 08h lacks bit 0, 0Bh has
  // bit 1 as well, and 09h further down passes.
  for (uint16_t rights : {0x08, 0x0B}) {  // no compatible drive; power stage on
    SCOPED_TRACE(rights);
    _VxCm.EditRightsWord = rights;
    Create(0);
    EXPECT_FALSE(Page(0)->ComboBox_type_control->Enabled);
    EXPECT_EQ(Page(0)->ComboBox_type_control->Font->Color, clGray);
    // Created under the same rights word, which shows that the offline view does not depend on it.
    Create(1);
    EXPECT_TRUE(Page(1)->ComboBox_type_control->Enabled);
    // Both pages go before the next pass, so that they are created under the next rights word.
    Vc2frm_inout_control::PageDestroy(0);
    Vc2frm_inout_control::PageDestroy(1);
  }
  _VxCm.EditRightsWord = 0x09;
  Create(0);
  EXPECT_TRUE(Page(0)->ComboBox_type_control->Enabled);
}

TEST_F(ControlTypeTest, TextsFollowTheLanguageAndAValueOutsideTheTableShowsNoDiagram) {
  SetImg(0, kOffControlType, 12);
  Create();
  // A value outside the nine types shows as none; choosing that item
  // writes nothing.
  EXPECT_EQ(Page()->ComboBox_type_control->Text(), L"-----");
  // The types take items 0 to 8, so item 9 is the hyphen entry.
  UiTest::SelectComboItem(Page()->ComboBox_type_control, 9);
  EXPECT_EQ(Img(0, kOffControlType), 12);
  EXPECT_EQ(Page()->Panel_type_control->Caption, L"Control In Out");
  Settings.UiLanguage = 0;
  // Renews the captions and the combo items of the open page in place.
  Vc2frm_inout_control::PageTexts(0);
  EXPECT_EQ(Page()->Panel_type_control->Caption, L"Controllo In Out");
  EXPECT_EQ(Page()->ComboBox_type_control->Items->Get(7), L"[7]Avv/Svol/Guida");
  // The tool bar has to follow the panel, which is sized for the longer Italian text, with 4 to
  // spare.
  EXPECT_EQ(Page()->ToolBar_type_control->Width, Page()->Panel_type_control->Width + 4);
  EXPECT_GT(Page()->Panel_type_control->Width, 260);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(ControlTypeTest, OfflineSelectorClickWritesTheChoiceAndRedrawsTheDiagram) {
  SetImg(1, kOffControlType, 0);
  SetImg(1, kOffAuxSpeedType, 0);
  Create(1);
  // The second of the aux selector's three choices, then a click.
  const TPoint p = At(AuxSpeedSelector, 50, 53, 1);
  // The move finds the block and the choice under the pointer and stores them in the diagram
  // state. The click carries no coordinates and acts on that state, so the move must come first.
  Page(1)->Image_block_controlMouseMove(nullptr, {}, p.x, p.y);
  EXPECT_EQ(DiagramState.Selected[1], &AuxSpeedSelector);
  EXPECT_EQ(AuxSpeedSelector.Value, 1);
  Page(1)->Image_block_controlClick(nullptr);
  EXPECT_EQ(Img(1, kOffAuxSpeedType), 1);
  EXPECT_TRUE(Writes().empty());
  // "Torque limit" takes the reference junction away.
  Page(1)->Image_block_controlMouseMove(nullptr, {}, p.x, p.y + 21);
  // The pointer now stands 21 lower, at 74 within the block, which is the third choice and stores
  // 2.
  Page(1)->Image_block_controlClick(nullptr);
  EXPECT_EQ(Img(1, kOffAuxSpeedType), 2);
  // The control type is still 0: the list of the same diagram was rebuilt by the click, so it is
  // read again here.
  const auto shown = Shown(0);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), &RefJunction), 0);
}

TEST_F(ControlTypeTest, LiveSelectorClickIsSentAndADoubleClickOpensTheBlocksPage) {
  // Adds the flag without touching the others. Together with the control source and bus state
  // below, it lets the live click be accepted.
  DrvLink().LinkFlags[0].fetch_or(LF0_FW_COMPATIBLE);
  SetControlSource(0);
  _VxCm.BusControlState = 0;
  SetImg(0, kOffControlType, 0);
  SetImg(0, kOffAuxSpeedType, 0);
  ControlDiagramPages pages{};
  pages.CurrentRegulator = &kSomePage;
  BindControlDiagramPages(pages);
  g_Vc2FrameServices.ShowBlockDialog = ShowDialog;
  // A file-wide variable, reset so that a page recorded earlier cannot satisfy the check at the
  // end.
  g_shown = nullptr;
  Create(0);
  const TPoint p = At(AuxSpeedSelector, 50, 53);
  Page()->Image_block_controlMouseMove(nullptr, {}, p.x, p.y);
  Page()->Image_block_controlClick(nullptr);
  EXPECT_EQ(Img(0, kOffAuxSpeedType), 1);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, uint32_t{kOffAuxSpeedType});
  const TPoint r = At(CurrentRegBlock, 40, 30);
  Page()->Image_block_controlMouseMove(nullptr, {}, r.x, r.y);
  // The double click opens the page of the selected block, so the move has to land on the current
  // regulator first.
  EXPECT_EQ(DiagramState.Selected[0], &CurrentRegBlock);
  Page()->Image_block_controlDblClick(nullptr);
  EXPECT_EQ(g_shown, &kSomePage);
  // Opening the page drops the selection, so a further click without a move has no block to act
  // on.
  EXPECT_EQ(DiagramState.Selected[0], nullptr);
}

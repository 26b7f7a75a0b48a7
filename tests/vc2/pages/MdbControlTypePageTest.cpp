// The Modbus control type page: the choice of 6404 with its one write, the
// diagram drawn once while the page is created and again when the type or
// a diagram field changes, a type the drive changes followed only while the
// drive follows its bus, a type outside the table, the inputs page and the
// remote band told of a choice, and the cursor given back.
#include <numeric>
#include <utility>

#include "PageFixture.h"
#include "WriteChecks.h"
#include "core/DictFields.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2ControlDiagrams.h"

using namespace pagetest;
using namespace cdblocks;

namespace {

using namespace Vc2Fields;

// Diagram drawings by control type: each descriptor's layout runs once to
// place the blocks and once to draw them; the second run is counted.
BlockLayoutFn g_layouts[kControlTypeCount] = {};
int g_draws[kControlTypeCount] = {};
template <int T>
void CountingLayout(TCanvas* c, DiagramBlock** l, uint16_t n, uint8_t* img, uint8_t v, uint16_t x, uint16_t y,
                    bool draw) {
  if (draw) ++g_draws[T];
  g_layouts[T](c, l, n, img, v, x, y, draw);
}
template <int... T>
void CountDraws(std::integer_sequence<int, T...>) {
  ((g_layouts[T] = BlockDiagramTable[T].Layout, BlockDiagramTable[T].Layout = &CountingLayout<T>), ...);
}

int g_bandCalls = 0;

class MdbControlTypeTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    SetControlSource(1);
    CountDraws(std::make_integer_sequence<int, kControlTypeCount>{});
    std::fill(std::begin(g_draws), std::end(g_draws), 0);
    g_bandCalls = 0;
    g_Vc2PageFrame.ShowModbusToolbar = [](int) { ++g_bandCalls; };
  }
  void TearDown() override {
    g_Vc2PageFrame.ShowModbusToolbar = nullptr;
    PageTest::TearDown();
    for (unsigned t = 0; t < kControlTypeCount; ++t) BlockDiagramTable[t].Layout = g_layouts[t];
  }
  static int Draws() { return std::accumulate(std::begin(g_draws), std::end(g_draws), 0); }
  TVC2Frame_mdb_control* Open(uint8_t view = 0) {
    _VxCm.CurrentViewIndex = view;
    Unit().PageCreate(view, host);
    return VC2Frame_mdb_control(view);
  }
  static PageUnit& Unit() { return Vc2frm_mdb_control::Unit(); }
};

TEST_F(MdbControlTypeTest, CreatingThePageDrawsTheDiagramOnceAndLaterTextsAndResizesDrawAgain) {
  SetLive(kModBusControl.offset, 3);
  auto* page = Open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(g_draws[3], 1);
  EXPECT_EQ(Draws(), 1);
  EXPECT_EQ(page->ComboBox_type_control->Text(), L"[3]Position");
  EXPECT_NE(std::wstring(page->Panel_type_control->Caption()).find(L"ModBus Control"), std::wstring::npos)
      << std::wstring(page->Panel_type_control->Caption());
  EXPECT_EQ(page->ToolBar_type_control->Width, page->Panel_type_control->Width + 4);
  Settings.UiLanguage = 0;
  Unit().PageTexts(0);
  EXPECT_EQ(page->ComboBox_type_control->Items->Get(4), L"[4]Camma Elettr.");
  EXPECT_EQ(g_draws[3], 2);
  page->ScrollBox_Block->Width = page->ScrollBox_Block->Width() + 10;
  page->ScrollBox_BlockResize(nullptr);
  EXPECT_GT(g_draws[3], 2);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(MdbControlTypeTest, ChoosingATypeRedrawsRelabelsTheInputsAndLaysOutTheBandBeforeOneWrite) {
  // "Reverse speed" on input 1 is a function of speed control only.
  SetLive(6416, 35);
  SetLive(kModBusControl.offset, 0);
  Vc2frm_mdb_input::Unit().PageCreate(0, host);
  auto* inputs = VC2Frame_mdb_input(0);
  ASSERT_NE(inputs, nullptr);
  ASSERT_EQ(inputs->Panel_input[1]->Caption(), L" Reverse speed");
  auto* page = Open();
  DiagramState.Selected[0] = &AuxSpeedSelector;
  // The drive's own mode word already says torque; only a relabel by the
  // choice shows it on the inputs page.
  _VC2.Status.Byte3 = 1;
  ASSERT_EQ(inputs->Panel_input[1]->Caption(), L" Reverse speed");
  link->Clear();
  const int before = g_draws[1];
  UiTest::SelectComboItem(page->ComboBox_type_control, 1);
  EXPECT_EQ(Img(0, kModBusControl.offset), 1);
  EXPECT_EQ(g_draws[1], before + 1);
  EXPECT_EQ(DiagramState.Selected[0], nullptr);
  EXPECT_EQ(inputs->Panel_input[1]->Caption(), L" -----");
  EXPECT_EQ(g_bandCalls, 1);
  auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].key, 0x0401);
  EXPECT_EQ(w[0].value, 1u);
  // The same type again is written again.
  link->Clear();
  UiTest::SelectComboItem(page->ComboBox_type_control, 1);
  EXPECT_EQ(Writes().size(), 1u);
}

TEST_F(MdbControlTypeTest, OfflineViewChangesImageOneOnly) {
  SetImg(0, kModBusControl.offset, 0);
  SetImg(1, kModBusControl.offset, 0);
  auto* page = Open(1);
  UiTest::SelectComboItem(page->ComboBox_type_control, 8);
  EXPECT_EQ(Img(1, kModBusControl.offset), 8);
  EXPECT_EQ(Img(0, kModBusControl.offset), 0);
  EXPECT_EQ(g_draws[8], 1);
  EXPECT_EQ(g_bandCalls, 0);
  Run(Unit(), 200);
  ExpectNoRequests(*link);
}

TEST_F(MdbControlTypeTest, ATypeOutsideTheTableShowsNoneDrawsNothingAndIsNotRewritten) {
  SetLive(kModBusControl.offset, 12);
  auto* page = Open();
  EXPECT_EQ(page->ComboBox_type_control->Text(), L"-----");
  EXPECT_EQ(Draws(), 0);
  UiTest::SelectComboItem(page->ComboBox_type_control, 9);
  Run(Unit(), 200);
  EXPECT_EQ(Img(0, kModBusControl.offset), 12);
  EXPECT_TRUE(Writes().empty());
  // A real choice takes the placeholder away.
  UiTest::SelectComboItem(page->ComboBox_type_control, 2);
  EXPECT_EQ(page->ComboBox_type_control->Items->Count(), 9);
  EXPECT_EQ(page->ComboBox_type_control->Text(), L"[2]Electric Axis");
}

TEST_F(MdbControlTypeTest, ATypeOrDiagramFieldTheDriveChangesIsFollowedOnlyWhileItFollowsItsBus) {
  SetLive(kModBusControl.offset, 0);
  SetLive(kType_1594.offset, 0);
  auto* page = Open();
  Run(Unit(), 200);
  const struct {
    const char* what;
    uint8_t busControlState;
    uint32_t offset;
    uint16_t value;
    bool followed;
    int drawnType;
  } cases[] = {{"tool commands: type kept", 0x30, kModBusControl.offset, 4, false, 0},
               {"bus commands: type taken", 0x20, kModBusControl.offset, 4, true, 4},
               {"bus commands: diagram field taken", 0x20, kType_1594.offset, 1, true, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    _VxCm.BusControlState = c.busControlState;
    link->SetDriveU16(c.offset, c.value);
    const int before = g_draws[c.drawnType];
    link->Clear();
    Run(Unit(), 200);
    EXPECT_EQ(Img(0, c.offset) == c.value, c.followed);
    EXPECT_EQ(g_draws[c.drawnType], before + (c.followed ? 1 : 0));
    EXPECT_EQ(page->ComboBox_type_control->ItemIndex, c.drawnType);
    EXPECT_TRUE(Writes().empty());
  }
  // Nothing changed since: nothing drawn.
  const int settled = Draws();
  Run(Unit(), 200);
  EXPECT_EQ(Draws(), settled);
}

TEST_F(MdbControlTypeTest, PollsTheTypeAndTheFiveDiagramFieldsEvery50Ms) {
  auto* page = Open();
  ASSERT_NE(page, nullptr);
  link->Clear();
  Run(Unit(), 500);
  link->Pump();
  const auto lists = link->ReadLists();
  ASSERT_GE(lists.size(), 8u);
  EXPECT_LE(lists.size(), 11u);
  const std::vector<std::pair<uint16_t, uint8_t>> keys{{0x401, 0}, {0x500, 0}, {0x800, 0},
                                                       {0x501, 0}, {0x502, 0}, {0x200, 0}};
  EXPECT_EQ(lists[0].keys, keys);
}

TEST_F(MdbControlTypeTest, WithoutRightsTheComboIsGreyedAndLeavingOverABlockRestoresTheCursor) {
  _VxCm.EditRightsWord = 0x00;
  auto* page = Open();
  EXPECT_FALSE(page->ComboBox_type_control->Enabled);
  _VxCm.EditRightsWord = 0x09;
  Unit().PageState(0x09);
  EXPECT_TRUE(page->ComboBox_type_control->Enabled);
  Screen->Cursor = crHandPoint;
  Unit().PageDestroy(0);
  EXPECT_EQ(Screen->Cursor(), crDefault);
}

}  // namespace

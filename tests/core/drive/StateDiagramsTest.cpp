// The state-diagram catalogue: box positions from the layouts, colouring
// by state and status, the arrows of the sensor-interface diagram, the
// centring offset and the sensor state names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "core/drive/StateDiagrams.h"

namespace {

// The box returned belongs to the catalogue's own records, and each plan of that diagram recolours
// them. Read it after the plan under test; a pointer kept from before shows the newest plan. Null
// when no box has the key.
DiagramStateBox* BoxOf(StateDiagram d, uint32_t key) {
  unsigned n;
  DiagramStateBox* const* l = StateDiagramBoxes(d, n);
  for (unsigned i = 0; i < n; ++i)
    if (l[i]->StateKey == key) return l[i];
  return nullptr;
}

std::vector<std::vector<std::pair<int, int>>> Arrows(const StateDiagramPlan& p) {
  std::vector<std::vector<std::pair<int, int>>> out;
  for (const auto& it : p.items) {
    if (it.kind == StateDiagramItem::Box) continue;
    // A straight arrow uses two of the item's points, an elbow three and the remaining kind four.
    // Stopping there keeps unused slots of the arrays out of the comparisons.
    const int n = it.kind == StateDiagramItem::Straight ? 2 : it.kind == StateDiagramItem::Elbow ? 3 : 4;
    std::vector<std::pair<int, int>> pts;
    for (int i = 0; i < n; ++i) pts.push_back({it.x[i], it.y[i]});
    out.push_back(pts);
  }
  return out;
}

class StateDiagramsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings is global, so a language set by one test would reach the next. Clearing it leaves
    // language 0, hence the explicit 1, whose names are English.
    std::memset(&Settings, 0, sizeof(Settings));
    Settings.UiLanguage = 1;
  }
};

}  // namespace

TEST_F(StateDiagramsTest, LayoutsPlaceEveryBoxWhereItsRuleSays) {
  const struct {
    StateDiagram d;
    uint32_t key;
    int x, y, w, h;
  } cases[] = {
      {StateDiagram::Cia402, 0, 0, 0, 90, 40},      {StateDiagram::Cia402, 5, 0, 275, 90, 40},
      {StateDiagram::Cia402, 6, 120, 275, 90, 40},  {StateDiagram::Cia402, 7, 120, 0, 100, 40},
      {StateDiagram::Cia402, 8, 140, 55, 60, 40},   {StateDiagram::Ecat, 3, 0, 180, 120, 40},
      {StateDiagram::EcatSecond, 2, 0, 120, 120, 40},  {StateDiagram::Modbus, 1, 0, 75, 90, 40},
      {StateDiagram::Modbus, 3, 0, 260, 90, 40},    {StateDiagram::Modbus, 4, 35, 205, 50, 40},
      {StateDiagram::Modbus, 5, 125, 150, 50, 40},  {StateDiagram::Modbus, 6, 150, 0, 100, 40},
      {StateDiagram::Modbus, 7, 170, 65, 60, 40},   {StateDiagram::Profinet, 4, 0, 220, 90, 40},
      {StateDiagram::Profinet, 5, 155, 165, 45, 40}, {StateDiagram::Profinet, 6, 100, 165, 45, 40},
      {StateDiagram::Profinet, 9, 130, 0, 60, 40},  {StateDiagram::Profibus, 4, 0, 275, 90, 40},
      {StateDiagram::Profibus, 5, 155, 165, 45, 40}, {StateDiagram::Profibus, 6, 38, 220, 45, 40},
      {StateDiagram::Profibus, 8, 100, 165, 45, 40}, {StateDiagram::SensorInterface, 12, 20, 70, 130, 40},
      {StateDiagram::SensorInterface, 14, 220, 40, 150, 40}, {StateDiagram::SensorInterface, 13, 390, 40, 150, 40},
      {StateDiagram::SensorInterface, 3, 390, 100, 150, 40}, {StateDiagram::SensorInterface, 11, 20, 200, 160, 40},
      {StateDiagram::SensorInterface, 1, 200, 260, 160, 40}, {StateDiagram::SensorInterface, 4, 380, 200, 160, 40},
      {StateDiagram::SensorInterface, 5, 380, 260, 160, 40}, {StateDiagram::SensorInterface, 7, 200, 330, 160, 40},
  };
  for (const auto& c : cases) {
    PlanStateDiagram(c.d, 600, 500, 0, 0, true);
    const DiagramStateBox* b = BoxOf(c.d, c.key);
    ASSERT_NE(b, nullptr);
    // Origin 0,0 gives the layout's own coordinates, free of the centring in the 600 by 500 image.
    // CiA 402 box 8 at 140,55 must give 140,55 to 200,95; its middle, 170, is also that of box 7
    // above it.
    EXPECT_EQ(StateBoxRect(*b, 0, 0), TRect(c.x, c.y, c.x + c.w, c.y + c.h))
        << "diagram " << int(c.d) << " box " << c.key;
  }
}

TEST_F(StateDiagramsTest, SensorFramesAreSizedByTheFirstDraw) {
  PlanStateDiagram(StateDiagram::SensorInterface, 600, 500, 1, 0, true);
  unsigned n;
  DiagramStateBox* const* l = StateDiagramBoxes(StateDiagram::SensorInterface, n);
  ASSERT_EQ(n, 13u);
  // The frame runs 20 pixels outside the boxes it holds: box 11 starts at 20,200, boxes 4 and 5
  // end at x 540 and box 7 ends at y 370, which gives 0,180 to 560,390. The error frame keeps the
  // same margin around boxes 14, 13 and 3.
  EXPECT_EQ(StateBoxRect(*l[1], 0, 0), TRect(0, 180, 560, 390));   // operation frame
  EXPECT_EQ(StateBoxRect(*l[2], 0, 0), TRect(200, 20, 560, 160));  // error frame
  // State 1000 reaches no box: the frames are never highlighted.
  PlanStateDiagram(StateDiagram::SensorInterface, 600, 500, 1000, 0, true);
  // The pointers fetched after the first plan still serve, because a new plan recolours the same
  // records.
  EXPECT_EQ(l[1]->OuterColor, kStateAmber);
  EXPECT_EQ(l[2]->InnerColor, clWhite);
}

TEST_F(StateDiagramsTest, SensorArrowsRunThroughTheListedPoints) {
  // An image as large as the boxes: offset 0, points as listed.
  const StateDiagramPlan p = PlanStateDiagram(StateDiagram::SensorInterface, 560, 390, 1, 0, true);
  EXPECT_EQ(p.offsetX, 0);
  EXPECT_EQ(p.offsetY, 0);
  using V = std::vector<std::pair<int, int>>;
  // Arrows are compared in drawing order, and a changed kind changes the number of points. Paired
  // arrows sit at thirds of a side, rounded down: boxes 14 and 13 start at y 40 and are 40 high,
  // so their pair runs at 40 + 13 = 53 and 40 + 26 = 66.
  const std::vector<V> want = {
      {{63, 180}, {63, 110}},
      {{85, 70}, {85, 10}, {465, 10}, {465, 40}},
      {{200, 90}, {150, 90}},
      {{465, 180}, {465, 140}},
      {{390, 66}, {370, 66}},
      {{370, 53}, {390, 53}},
      {{269, 100}, {269, 80}},
      {{319, 80}, {319, 100}},
      {{390, 126}, {370, 126}},
      {{370, 113}, {390, 113}},
      {{439, 100}, {439, 80}},
      {{489, 80}, {489, 100}},
      {{73, 260}, {73, 240}},
      {{126, 240}, {126, 260}},
      {{180, 273}, {200, 273}},
      {{180, 286}, {200, 286}},
      {{380, 273}, {360, 273}},
      {{380, 286}, {360, 286}},
      {{222, 260}, {222, 226}, {180, 226}},
      {{180, 213}, {245, 213}, {245, 260}},
      {{337, 260}, {337, 226}, {380, 226}},
      {{380, 213}, {314, 213}, {314, 260}},
      {{106, 110}, {106, 185}, {268, 185}, {268, 260}},
      {{295, 140}, {295, 200}, {291, 200}, {291, 260}},
      {{232, 300}, {232, 315}, {100, 315}, {100, 300}},
      {{328, 300}, {328, 315}, {460, 315}, {460, 300}},
      {{264, 330}, {264, 300}},
      {{295, 300}, {295, 330}},
  };
  EXPECT_EQ(Arrows(p), want);
}

TEST_F(StateDiagramsTest, BoxesAreDrawnInTheirSequenceWithTheArrowsAfterThem) {
  const StateDiagramPlan p = PlanStateDiagram(StateDiagram::Cia402, 300, 400, 0, 0, true);
  std::vector<uint32_t> boxes;
  for (const auto& it : p.items)
    if (it.kind == StateDiagramItem::Box) boxes.push_back(it.box->StateKey);
  EXPECT_EQ(boxes, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  // 16 arrows; the two elbows and the right loop end on box 2's right edge.
  const auto arrows = Arrows(p);
  ASSERT_EQ(arrows.size(), 16u);
  // Plan points include the centring offset, so the box's edges need it too. Box 2 is 90 wide from
  // x 0 and spans y 110 to 150 in the layout; the strict comparisons below leave out arrows that
  // end on a corner.
  const int right2 = 90 + p.offsetX;
  int endOnBox2 = 0;
  for (const auto& a : arrows)
    if (a.back().first == right2 && a.back().second > 110 + p.offsetY && a.back().second < 150 + p.offsetY)
      ++endOnBox2;
  EXPECT_EQ(endOnBox2, 3);
}

TEST_F(StateDiagramsTest, ColoursFollowStateStatusAndEnable) {
  // Profinet state 4 with status bit 3: "Operation Enabled" blue, "Fault" red.
  PlanStateDiagram(StateDiagram::Profinet, 400, 300, 4, 0x0008, true);
  unsigned n;
  DiagramStateBox* const* l = StateDiagramBoxes(StateDiagram::Profinet, n);
  // Counting the red outlines shows that the state and the fault bit light one box each and no
  // third. Both outlines are red; the text colour tells them apart.
  int lit = 0;
  for (unsigned i = 0; i < n; ++i) lit += l[i]->OuterColor == clRed;
  EXPECT_EQ(lit, 2);
  EXPECT_EQ(BoxOf(StateDiagram::Profinet, 4)->TextColor, clBlue);
  EXPECT_EQ(BoxOf(StateDiagram::Profinet, 9)->TextColor, clRed);
  EXPECT_EQ(BoxOf(StateDiagram::Profinet, 9)->InnerColor, kStatePaleYellow);
  // State 9 without the status bit lights nothing.
  PlanStateDiagram(StateDiagram::Profibus, 400, 300, 9, 0, true);
  EXPECT_EQ(BoxOf(StateDiagram::Profibus, 9)->OuterColor, kStateAmber);
  // CiA 402 state 0: the rounded Start box with the info background and blue text.
  PlanStateDiagram(StateDiagram::Cia402, 400, 300, 0, 0, true);
  EXPECT_EQ(BoxOf(StateDiagram::Cia402, 0)->InnerColor, clInfoBk);
  EXPECT_EQ(BoxOf(StateDiagram::Cia402, 0)->TextColor, clBlue);
  EXPECT_EQ(BoxOf(StateDiagram::Cia402, 1)->TextColor, kStateNavy);
  EXPECT_EQ(BoxOf(StateDiagram::Cia402, 7)->TextColor, clBlack);  // rounded, idle
  // Box 8 lights from the state alone, with status 0, whereas state 9 of Profibus above stays idle
  // without its bit.
  PlanStateDiagram(StateDiagram::Cia402, 400, 300, 8, 0, true);
  EXPECT_EQ(BoxOf(StateDiagram::Cia402, 8)->TextColor, clRed);
  // Disabled: grey outside, white panel, grey text, grey arrows, whatever the state.
  const StateDiagramPlan p = PlanStateDiagram(StateDiagram::Profinet, 400, 300, 4, 0x0008, false);
  EXPECT_EQ(p.arrowFill, kStateArrowGrey);
  l = StateDiagramBoxes(StateDiagram::Profinet, n);
  for (unsigned i = 0; i < n; ++i) {
    EXPECT_EQ(l[i]->OuterColor, kStateGrey);
    EXPECT_EQ(l[i]->InnerColor, clWhite);
    EXPECT_EQ(l[i]->TextColor, kStateGrey);
  }
  // An EtherCAT index above 3 highlights nothing.
  PlanStateDiagram(StateDiagram::Ecat, 400, 300, 4, 0, true);
  l = StateDiagramBoxes(StateDiagram::Ecat, n);
  for (unsigned i = 0; i < n; ++i) EXPECT_EQ(l[i]->OuterColor, kStateAmber);
}

TEST_F(StateDiagramsTest, AfeEtherCatKeepsItsOwnRecords) {
  PlanStateDiagram(StateDiagram::Ecat, 400, 300, 3, 0, true);
  // This plan has another state and is disabled, so if the two diagrams shared records it would
  // turn the first one's red box grey before it is read.
  PlanStateDiagram(StateDiagram::EcatSecond, 400, 300, 1, 0, false);
  EXPECT_EQ(BoxOf(StateDiagram::Ecat, 3)->OuterColor, clRed);
  EXPECT_EQ(BoxOf(StateDiagram::EcatSecond, 3)->OuterColor, kStateGrey);
}

TEST_F(StateDiagramsTest, DiagramIsCentredAndOverflowsEquallyWhenTooSmall) {
  StateDiagramPlan p = PlanStateDiagram(StateDiagram::Ecat, 400, 300, 0, 0, true);
  EXPECT_EQ(p.bounds, TRect(0, 0, 120, 220));
  // The offset is half the spare room: (400 - 120) / 2 = 140 and (300 - 220) / 2 = 40. The bounds
  // themselves stay in layout coordinates.
  EXPECT_EQ(p.offsetX, 140);
  EXPECT_EQ(p.offsetY, 40);
  p = PlanStateDiagram(StateDiagram::Ecat, 100, 200, 0, 0, true);
  // The same formula goes below zero, (100 - 120) / 2 = -10, so 10 pixels are lost at each side
  // instead of 20 at one.
  EXPECT_EQ(p.offsetX, -10);
  EXPECT_EQ(p.offsetY, -10);
  // The same arguments give the same drawing.
  const StateDiagramPlan a = PlanStateDiagram(StateDiagram::Modbus, 400, 300, 3, 0, true);
  const StateDiagramPlan b = PlanStateDiagram(StateDiagram::Modbus, 400, 300, 3, 0, true);
  EXPECT_EQ(Arrows(a), Arrows(b));
  ASSERT_EQ(a.items.size(), b.items.size());
  for (size_t i = 0; i < a.items.size(); ++i) EXPECT_EQ(a.items[i].rect, b.items[i].rect);
}

TEST_F(StateDiagramsTest, SensorStateNamesFollowTheLanguage) {
  // 6, 8 and 9 are gaps among the named states, 15 comes just after 14 and 300 is far out; each
  // gives dashes.
  for (uint16_t s : {0, 6, 8, 9, 15, 300}) EXPECT_STREQ(SensorInterfaceStateName(s), L"-----") << s;
  EXPECT_STREQ(SensorInterfaceStateName(11), L"SD11: Measured value in XIST2");
  // The language is read at each call, so changing it here takes effect on the next name.
  Settings.UiLanguage = 0;
  EXPECT_STREQ(SensorInterfaceStateName(2), L"SD02: Acknow Errore");
  Settings.UiLanguage = 2;
  EXPECT_STREQ(SensorInterfaceStateName(6), L"-----");
  EXPECT_STREQ(SensorInterfaceStateName(14), L"SD14: Erreur acknowledgement");
  Settings.UiLanguage = 3;
  EXPECT_STREQ(SensorInterfaceStateName(12), L"SD12: 停车");
}

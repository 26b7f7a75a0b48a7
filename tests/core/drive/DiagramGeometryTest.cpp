// Arrow outlines, side offsets, rotation and block-diagram geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/drive/DiagramGeometry.h"

namespace {

std::vector<TPoint> P(std::initializer_list<std::pair<int, int>> l) {
  std::vector<TPoint> v;
  for (auto& p : l) v.push_back(TPoint(p.first, p.second));
  return v;
}

std::string Show(const std::vector<TPoint>& v) {
  std::string s;
  for (auto& p : v) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  return s;
}

}  // namespace

// ---- Straight arrow ------------------------------------------------------------

TEST(DiagramArrows, StraightArrowFollowsItsDirection) {
  const struct {
    int16_t x0, y0, x1, y1;
    uint16_t w;
    std::vector<TPoint> want;
  } cases[] = {
      {100, 100, 100, 200, 5, P({{102, 100}, {102, 196}, {104, 196}, {100, 200}, {96, 196}, {98, 196}, {98, 100}})},
      // w = 4 has the same half widths as 5.
      {100, 100, 100, 200, 4, P({{102, 100}, {102, 196}, {104, 196}, {100, 200}, {96, 196}, {98, 196}, {98, 100}})},
      {100, 200, 100, 100, 5, P({{102, 200}, {102, 104}, {104, 104}, {100, 100}, {96, 104}, {98, 104}, {98, 200}})},
      {10, 50, 60, 50, 10, P({{10, 45}, {50, 45}, {50, 40}, {60, 50}, {50, 60}, {50, 55}, {10, 55}})},
      {60, 50, 10, 50, 10, P({{60, 45}, {20, 45}, {20, 40}, {10, 50}, {20, 60}, {20, 55}, {60, 55}})},
      // Equal points take the upward case: a small head with its tip on the point.
      {30, 30, 30, 30, 5, P({{32, 30}, {32, 34}, {34, 34}, {30, 30}, {26, 34}, {28, 34}, {28, 30}})},
      // w = 1: a zero-width outline.
      {0, 0, 0, 10, 1, P({{0, 0}, {0, 10}, {0, 10}, {0, 10}, {0, 10}, {0, 10}, {0, 0}})},
      // Points sharing neither coordinate: horizontal, each end offset in y.
      {0, 0, 20, 8, 5, P({{0, -2}, {16, 6}, {16, 4}, {20, 8}, {16, 12}, {16, 10}, {0, 2}})},
  };
  for (const auto& c : cases) {
    const int16_t x[2] = {c.x0, c.x1}, y[2] = {c.y0, c.y1};
    EXPECT_EQ(Show(StraightArrowPolygon(c.w, x, y)), Show(c.want)) << c.x0 << "," << c.y0 << " w " << c.w;
  }
}

TEST(DiagramArrows, DoubleBendArrowHasMitredCornersAndOneHead) {
  const int16_t x[4] = {100, 100, 200, 200}, y[4] = {100, 50, 50, 100};
  EXPECT_EQ(Show(DoubleBendArrowPolygon(5, x, y)),
            Show(P({{102, 100}, {102, 52}, {198, 52}, {198, 96}, {196, 96}, {200, 100}, {204, 96}, {202, 96},
                    {202, 48}, {98, 48}, {98, 100}})));
  // A loop to the left: left, down, right.
  const int16_t lx[4] = {50, 20, 20, 50}, ly[4] = {10, 10, 60, 60};
  EXPECT_EQ(Show(DoubleBendArrowPolygon(5, lx, ly)),
            Show(P({{50, 8}, {18, 8}, {18, 62}, {46, 62}, {46, 64}, {50, 60}, {46, 56}, {46, 58}, {22, 58},
                    {22, 12}, {50, 12}})));
}

// ---- One-bend arrow and band ---------------------------------------------------

TEST(DiagramArrows, ElbowBandMatchesTheExampleAndWritesBackItsPoints) {
  int16_t x[3] = {100, 100, 200}, y[3] = {100, 200, 200};
  EXPECT_EQ(Show(ElbowBandPolygon(10, x, y)),
            Show(P({{95, 101}, {95, 205}, {199, 205}, {199, 195}, {105, 195}, {105, 101}})));
  EXPECT_EQ(y[0], 101);
  EXPECT_EQ(x[2], 199);
  // Horizontal first: the start moves forward along x; the end moves back up.
  int16_t hx[3] = {10, 50, 50}, hy[3] = {20, 20, 80};
  ElbowBandPolygon(8, hx, hy);
  EXPECT_EQ(hx[0], 11);
  EXPECT_EQ(hy[2], 79);
  // Down then left: the start stays.
  int16_t dx[3] = {100, 100, 20}, dy[3] = {10, 50, 50};
  ElbowBandPolygon(8, dx, dy);
  EXPECT_EQ(dy[0], 10);
  EXPECT_EQ(dx[2], 21);
}

TEST(DiagramArrows, ElbowArrowClosesOnItsTipAndFillsFromInside) {
  int16_t x[3] = {10, 60, 60}, y[3] = {20, 20, 80};
  const ElbowArrowShape s = ElbowArrowOutline(10, x, y);
  EXPECT_EQ(x[0], 11);  // horizontal first segment: start one pixel forward
  EXPECT_EQ(y[2], 79);  // end one pixel back toward the bend
  ASSERT_EQ(s.First.size(), 6u);
  ASSERT_EQ(s.Second.size(), 6u);
  EXPECT_EQ(s.First.front(), TPoint(11, 20));
  EXPECT_EQ(s.First.back(), TPoint(60, 79));
  // The head's second line goes on one pixel past the tip: (50,69) -> (60,79) -> (61,80).
  EXPECT_EQ(s.Second[4], TPoint(50, 69));
  EXPECT_EQ(s.Second.back(), TPoint(61, 80));
  EXPECT_EQ(s.Second.front(), s.First[1]);     // across the tail from the first corner
  EXPECT_EQ(s.Seed, TPoint(12, 20));
  // The two sides run h = 5 from the centre line on either side.
  EXPECT_EQ(s.First[1], TPoint(11, 15));
  EXPECT_EQ(s.Second[1], TPoint(11, 25));
}

// ---- Helpers -------------------------------------------------------------------

TEST(DiagramHelpers, SideOffsetPicksThirdHalfTwoThirdsOrNothing) {
  EXPECT_EQ(SideOffset(90, 0), 30);
  EXPECT_EQ(SideOffset(90, 1), 45);
  EXPECT_EQ(SideOffset(90, 2), 60);
  EXPECT_EQ(SideOffset(40, 0), 13);
  EXPECT_EQ(SideOffset(40, 2), 26);
  EXPECT_EQ(SideOffset(40, 3), 0);
  EXPECT_EQ(SideOffset(40, -1), 0);
  EXPECT_EQ(SideOffset(65535, 2), 43690);  // no 16-bit overflow of 2·length
}

TEST(DiagramHelpers, RotatePointIntTruncatesTowardZero) {
  int x, y;
  RotatePointInt(10, 0, M_PI / 2, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, -10);
  RotatePointInt(10, 5, 0.0, x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 5);
  RotatePointInt(7, 0, M_PI / 4, x, y);  // 4.95 and -4.95
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, -4);
}

TEST(DiagramHelpers, FractionPointGivesTheListedStateDiagramPoints) {
  EXPECT_EQ(FractionPoint(220, 150, 2, 3), 319);
  EXPECT_EQ(FractionPoint(200, 160, 3, 5), 295);
  EXPECT_EQ(FractionPoint(20, 130, 1, 3), 63);
  EXPECT_EQ(FractionPoint(200, 160, 1, 7), 222);
}

// ---- Block diagrams ------------------------------------------------------------

TEST(DiagramBlocks, ThreeChoiceSelectorMapsOntoEqualBands) {
  DiagramBlock b{};
  b.Kind = BlockChoice;
  b.Y = 30;
  b.Height = 90;
  b.ValueCount = 3;
  // Bands from y + 21 to y + 85, each 64/3 px.
  EXPECT_EQ(ChoiceIndexAt(b, 30 + 21), -1);
  EXPECT_EQ(ChoiceIndexAt(b, 30 + 22), 0);
  EXPECT_EQ(ChoiceIndexAt(b, 30 + 21 + 21), 0);  // 21 < 21.33
  EXPECT_EQ(ChoiceIndexAt(b, 30 + 21 + 22), 1);
  EXPECT_EQ(ChoiceIndexAt(b, 30 + 21 + 42), 1);  // 42 < 42.67
  EXPECT_EQ(ChoiceIndexAt(b, 30 + 21 + 43), 2);
  EXPECT_EQ(ChoiceIndexAt(b, 30 + 84), 2);
  EXPECT_EQ(ChoiceIndexAt(b, 30 + 85), -1);
  b.ValueCount = 0;
  EXPECT_EQ(ChoiceIndexAt(b, 60), -1);
}

TEST(DiagramBlocks, HitTestIsStrictAndBoundsStartAtTheOrigin) {
  DiagramBlock a{}, c{};
  a.X = 0; a.Y = 0; a.Width = 50; a.Height = 40;
  c.X = 80; c.Y = 10; c.Width = 30; c.Height = 100;
  DiagramBlock* list[4] = {&a, &c, nullptr, nullptr};
  EXPECT_EQ(HitTestBlock(list, 4, 10, 10), &a);
  EXPECT_EQ(HitTestBlock(list, 4, 50, 10), nullptr);  // on the right edge
  EXPECT_EQ(HitTestBlock(list, 4, 0, 10), nullptr);
  EXPECT_EQ(HitTestBlock(list, 4, 90, 11), &c);
  EXPECT_EQ(HitTestBlock(list, 4, 90, 10), nullptr);
  EXPECT_EQ(DiagramBounds(list, 4), TRect(0, 0, 110, 110));
  EXPECT_EQ(BlockRect(c, 10, 20), TRect(90, 30, 120, 130));
  DiagramBlock* none[1] = {nullptr};
  EXPECT_EQ(DiagramBounds(none, 1), TRect(0, 0, 0, 0));
}

TEST(DiagramBlocks, PlacementCentresOrGrowsKeepingTheScrollPosition) {
  // Fits: centred with at least a 10-pixel margin, image fills the client.
  DiagramPlacement p = PlaceDiagram(400, 300, TRect(0, 0, 200, 100), 0, 0);
  EXPECT_TRUE(p.FitsClient);
  EXPECT_EQ(p.OriginX, (400 - 220) / 2 + 10);
  EXPECT_EQ(p.OriginY, (300 - 120) / 2 + 10);
  EXPECT_EQ(p.PictureWidth, 400);
  EXPECT_EQ(p.PictureHeight, 300);
  // Exactly fits: the margin is 10.
  p = PlaceDiagram(220, 120, TRect(0, 0, 200, 100), 0, 0);
  EXPECT_TRUE(p.FitsClient);
  EXPECT_EQ(p.OriginX, 10);
  // Too wide: picture as wide as needed, image moved by the scroll position.
  p = PlaceDiagram(150, 300, TRect(0, 0, 200, 100), 30, 0);
  EXPECT_FALSE(p.FitsClient);
  EXPECT_EQ(p.PictureWidth, 220);
  EXPECT_EQ(p.OriginX, 10);
  EXPECT_EQ(p.PictureHeight, 300);
  EXPECT_EQ(p.OriginY, 100);
  EXPECT_EQ(p.ImageLeft, -30);
  EXPECT_EQ(p.ImageTop, 0);
}

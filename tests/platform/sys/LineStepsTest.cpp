// The line algorithm the canvas and the code-drawn pictures share: a line
// reaches its end one neighbouring pixel a step, never more than half a
// pixel off the ideal line.
#include "platform/sys/LineSteps.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct LineCase {
  int x0, y0, x1, y1;
  int steps;
};

// Every direction, flat and steep, and a line of one point.
constexpr LineCase kLines[] = {
    {0, 0, 0, 0, 0},   {0, 0, 7, 0, 7},    {7, 0, 0, 0, 7},   {0, 0, 0, 5, 5},   {0, 5, 0, 0, 5},
    {0, 0, 9, 4, 9},   {9, 4, 0, 0, 9},    {0, 0, 3, 11, 11}, {3, 11, 0, 0, 11}, {-4, 2, 6, -3, 10},
    {2, -6, -1, 8, 14}, {0, 0, 6, 6, 6},
};

TEST(LineSteps, EveryLineReachesItsEndOnePixelAStepAndStaysNearTheIdealLine) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
    LineSteps line(c.x0, c.y0, c.x1, c.y1);
    ASSERT_EQ(line.Count(), c.steps);
    const double dx = c.x1 - c.x0, dy = c.y1 - c.y0;
    for (int i = 0; i < line.Count(); ++i) {
      const int x = line.X(), y = line.Y();
      line.Next();
      EXPECT_LE(std::abs(line.X() - x), 1);
      EXPECT_LE(std::abs(line.Y() - y), 1);
      EXPECT_NE(line.X() == x && line.Y() == y, true);
      // Within half a pixel of the ideal line, across its run.
      const double cross = (line.X() - c.x0) * dy - (line.Y() - c.y0) * dx;
      const double len = std::abs(dx) > std::abs(dy) ? std::abs(dx) : std::abs(dy);
      EXPECT_LE(std::abs(cross) / len, 0.5 + 1e-9);
    }
    EXPECT_EQ(line.X(), c.x1);
    EXPECT_EQ(line.Y(), c.y1);
  }
}

TEST(LineSteps, TellsTheCanvasWhichRunsItCanDrawAsColumns) {
  EXPECT_TRUE(LineSteps(3, 0, 3, 9).Vertical());
  EXPECT_TRUE(LineSteps(3, 0, 4, 9).Steep());
  EXPECT_FALSE(LineSteps(0, 0, 9, 4).Steep());
  EXPECT_FALSE(LineSteps(0, 0, 9, 9).Steep());
  EXPECT_EQ(LineSteps(0, 5, 0, 0).StepY(), -1);
  static_assert(LineSteps(0, 0, 4, 1).Count() == 4);
}

}  // namespace

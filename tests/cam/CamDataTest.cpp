// The pool arithmetic and the edit buffer: free points, cam starts, taking a
// cam out and storing it back with the later cams moved.
#include <cstring>

#include "cam/CamData.h"
#include "tests/cam/CamFixture.h"

namespace {

TEST_F(CamTest, FreePointsNeverWrapWhenTheCountsClaimMoreThanThePool) {
  struct Case {
    CamData data;
    uint16_t free;
    bool valid;
  };
  const Case cases[] = {
      {Counts({24, 14, 7, 10, 20, 20, 0, 0}), 929, true},
      {Counts({16, 16, 16, 16, 16, 16, 16, 16}), 896, true},
      {Counts({1000, 24}), 0, true},
      {Counts({1000, 50, 50}), 0, false},  // 1100: would be 65460 in 16 bits
      {Counts({65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535}), 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CamFreePoints(c.data), c.free);
    EXPECT_EQ(CamDataValid(c.data), c.valid);
  }
}

TEST_F(CamTest, FirstPointIsTheSumOfTheEarlierCountsBoundedByThePool) {
  const CamData d = Counts({24, 14, 7, 10, 20, 20, 5, 3});
  EXPECT_EQ(CamFirstPoint(d, 0), 0);
  EXPECT_EQ(CamFirstPoint(d, 2), 38);
  EXPECT_EQ(CamFirstPoint(d, 7), 100);
  EXPECT_EQ(CamFirstPoint(d, 9), 100);  // taken as cam 8
  EXPECT_EQ(CamFirstPoint(Counts({1000, 1000, 1000}), 3), 1024);
}

TEST_F(CamTest, GrowingACamMovesTheLaterCamsUpAndTakesFreePoints) {
  AppCamRecord& a = Cam();
  a.WorkCamData = Counts({24, 14, 7, 10, 20, 20, 0, 0});
  const CamData before = a.WorkCamData;
  SelectCamPoints(a, 1);
  ASSERT_EQ(a.CurrentCamStart, 24);
  ASSERT_EQ(a.PointCount, 14);
  EXPECT_EQ(a.EditPoints[0], 1024);
  EXPECT_EQ(a.EditPoints[13], 1037);
  EXPECT_EQ(a.EditPoints[14], 0);  // the buffer beyond the cam is cleared
  a.PointCount = 24;
  for (unsigned i = 14; i < 24; ++i) a.EditPoints[i] = static_cast<uint16_t>(7 * i);

  ASSERT_TRUE(StoreCamEdits(a, 1));
  const CamData& w = a.WorkCamData;
  EXPECT_EQ(w.PointCounts[1], 24);
  EXPECT_EQ(CamFreePoints(w), 919);
  for (unsigned i = 0; i < 14; ++i) EXPECT_EQ(w.PointPool[24 + i], before.PointPool[24 + i]);
  for (unsigned i = 14; i < 24; ++i) EXPECT_EQ(w.PointPool[24 + i], 7 * i);
  // Cams 3..8 (57 points) now start 10 positions later.
  for (unsigned i = 0; i < 57; ++i) EXPECT_EQ(w.PointPool[48 + i], before.PointPool[38 + i]) << i;
  EXPECT_EQ(CamFirstPoint(w, 2), 48);
  // The later cams moved without passing through the edit buffer: growing
  // the cam again finds zeros, not cam 3.
  for (unsigned i = 24; i < kCamPoolPoints; ++i) ASSERT_EQ(a.EditPoints[i], 0) << i;
}

TEST_F(CamTest, ShrinkingACamMovesTheLaterCamsDownAndLeavesTheVacatedEntries) {
  AppCamRecord& a = Cam();
  a.WorkCamData = Counts({24, 14, 7, 10, 20, 20, 0, 0});
  const CamData before = a.WorkCamData;
  SelectCamPoints(a, 1);
  a.PointCount = 9;
  ASSERT_TRUE(StoreCamEdits(a, 1));
  const CamData& w = a.WorkCamData;
  EXPECT_EQ(w.PointCounts[1], 9);
  EXPECT_EQ(CamFreePoints(w), 934);
  for (unsigned i = 0; i < 57; ++i) EXPECT_EQ(w.PointPool[33 + i], before.PointPool[38 + i]) << i;
  for (unsigned i = 90; i < 95; ++i) EXPECT_EQ(w.PointPool[i], before.PointPool[i]) << i;
  // Beyond the count the edit buffer keeps the cam's own cut points.
  for (unsigned i = 9; i < 14; ++i) EXPECT_EQ(a.EditPoints[i], before.PointPool[24 + i]) << i;
  EXPECT_EQ(a.EditPoints[14], 0);
}

TEST_F(CamTest, TheLastCamStoresWithoutMovingAnything) {
  AppCamRecord& a = Cam();
  a.WorkCamData = Counts({16, 16, 16, 16, 16, 16, 16, 16});
  SelectCamPoints(a, 7);
  ASSERT_EQ(a.CurrentCamStart, 112);
  a.PointCount = 1024 - 112;
  a.EditPoints[911] = 4242;
  ASSERT_TRUE(StoreCamEdits(a, 7));
  EXPECT_EQ(a.WorkCamData.PointPool[1023], 4242);
  EXPECT_EQ(CamFreePoints(a.WorkCamData), 0);
}

TEST_F(CamTest, AStoreThatWouldLeaveThePoolIsRefusedWithNothingChanged) {
  AppCamRecord& a = Cam();
  struct Case {
    CamData data;
    unsigned cam;
    uint16_t count;  // edited count; 0 keeps the selected one
  };
  const Case cases[] = {
      {Counts({24, 14, 7, 10, 20, 20, 0, 0}), 1, 1024 - 24 - 57 + 1},  // one more than the room
      {Counts({1000, 50, 50}), 0, 0},                                  // counts beyond the pool
      {Counts({24, 14}), 8, 0},                                        // no such cam
  };
  for (const Case& c : cases) {
    a.WorkCamData = c.data;
    SelectCamPoints(a, c.cam);
    if (c.count) a.PointCount = c.count;
    const CamData before = a.WorkCamData;
    EXPECT_FALSE(StoreCamEdits(a, c.cam));
    EXPECT_EQ(std::memcmp(&before, &a.WorkCamData, sizeof before), 0);
  }
}

TEST_F(CamTest, SelectingACamOfOverlongDataStaysInsideThePool) {
  AppCamRecord& a = Cam();
  a.WorkCamData = Counts({1000, 50, 50});
  SelectCamPoints(a, 1);
  EXPECT_EQ(a.CurrentCamStart, 1000);
  EXPECT_EQ(a.PointCount, 24);
  EXPECT_EQ(a.EditPoints[23], 1000 + 1023);
  SelectCamPoints(a, 2);
  EXPECT_EQ(a.PointCount, 0);

  EXPECT_TRUE(ClampCamData(a.WorkCamData));
  EXPECT_EQ(a.WorkCamData.PointCounts[1], 24);
  EXPECT_EQ(a.WorkCamData.PointCounts[2], 0);
  EXPECT_TRUE(CamDataValid(a.WorkCamData));
  EXPECT_FALSE(ClampCamData(a.WorkCamData));
}

}  // namespace

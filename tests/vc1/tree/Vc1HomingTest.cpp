// The homing-method combo maps of the VC1 homing pages: the reserved CiA
// 402 methods 15, 16, 31 and 32 have no combo row.
#include <gtest/gtest.h>

#include "vc1/model/Vc1Homing.h"

TEST(Vc1Homing, MethodAndComboIndexMapBothWays) {
  struct Case {
    int16_t method, index;
  };
  const Case cases[] = {{1, 1}, {14, 14}, {17, 15}, {18, 16}, {30, 28}, {33, 29}, {35, 31}, {0, 0}, {-1, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(HomingMethodToIndex(c.method), c.index) << "method " << c.method;
    EXPECT_EQ(HomingIndexToMethod(c.index), c.method) << "index " << c.index;
  }
  // Every combo row is a method that maps back to it, and none is reserved.
  for (int16_t i = 1; i <= 31; ++i) {
    const int16_t m = HomingIndexToMethod(i);
    EXPECT_TRUE(m != 15 && m != 16 && m != 31 && m != 32) << "index " << i;
    EXPECT_EQ(HomingMethodToIndex(m), i);
  }
}

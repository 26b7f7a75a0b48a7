// The one current-limit binding every current-limit editor uses: the row
// chosen by control source and the bits of "Setting flags 2", in order.
#include <gtest/gtest.h>

#include "vc2/main/logic/CurrentLimitBinding.h"

namespace {

// Offsets as the drive's documentation gives them.
enum : uint32_t { kOwn = 1376, kCia = 7212, kPrf = 7890 };

struct Case {
  uint16_t source;
  uint16_t flags;
  CurrentLimitField want;
};

TEST(CurrentLimitBindingTest, EachSourceAndFlagCombinationPicksItsRow) {
  const Case cases[] = {
      {5, 0x0000, {kPrf, 0, 250}},    // Profibus whatever the bits
      {5, 0x0280, {kPrf, 0, 250}},   {2, 0x0200, {kCia, 0, 10000}},  // CANopen with 6073h
      {3, 0x0280, {kCia, 0, 10000}},  // EtherCAT: 6073h wins over the precision
      {2, 0x0000, {kOwn, 1, 10000}},  // CANopen with 2006h
      {3, 0x0080, {kOwn, 0, 1000}},  {0, 0x0200, {kOwn, 1, 10000}},  // bit 9 counts only under CANopen/EtherCAT
      {1, 0x0080, {kOwn, 0, 1000}},  {4, 0x0200, {kOwn, 1, 10000}},
      {6, 0x0280, {kOwn, 0, 1000}},  {0xFFFF, 0xFFFF, {kOwn, 0, 1000}},
  };
  for (const Case& c : cases) {
    const CurrentLimitField got = CurrentLimitBinding(c.source, c.flags);
    EXPECT_EQ(got.offset, c.want.offset) << c.source << " " << c.flags;
    EXPECT_EQ(got.decimals, c.want.decimals) << c.source << " " << c.flags;
    EXPECT_EQ(got.maximum, c.want.maximum) << c.source << " " << c.flags;
  }
}

}  // namespace

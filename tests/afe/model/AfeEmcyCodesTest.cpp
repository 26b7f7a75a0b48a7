// The AFE's row of an emergency entry: the whole 32-bit entry against the
// 32 codes in order, so additional information in the upper half finds no
// row and an entry of 0 finds the first alarm that sends none.
#include <gtest/gtest.h>

#include "afe/model/AfeEmcyCodes.h"

TEST(AfeEmcyCodeIndex, FindsTheFirstRowOfTheWholeEntry) {
  const struct {
    uint32_t code;
    int16_t row;
  } cases[] = {{0x2340, 2},  {0xFF14, 31}, {0x1234, -1},     {0, 4},         {0x7600, 0},
               {0x4310, 23}, {0xFF01, 1},  {0x00012340, -1}, {0xFFFF, -1},   {0xFFFFFFFFu, -1}};
  for (const auto& c : cases) EXPECT_EQ(AfeEmcyCodeIndex(c.code), c.row) << std::hex << c.code;
}

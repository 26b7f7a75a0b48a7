// What the alarm memory page tests of the VC2 and AFE lines share: an
// entry of the log and the cells its row shows, checked through the line's
// record of the shared alarm list.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "pages/AlarmMemoryPage.h"

namespace pagetest {

struct AlarmEntryCells {
  uint8_t entry;
  const wchar_t* name;
  const wchar_t* code;
  const wchar_t* type;
  TColor box;
};

// Puts `c.entry` into `block` as the newest of the ring and checks the
// name, code and type of row 1 and the type's box.
inline void ExpectNewestEntryCells(const AlarmMemoryLine& line, uint8_t* block, const AlarmEntryCells& c) {
  block[0] = 0;
  block[1] = c.entry;
  EXPECT_EQ(AlarmLogCellOf(line, 1, 1, block, true).Text, c.name);
  EXPECT_EQ(AlarmLogCellOf(line, 2, 1, block, true).Text, c.code);
  const AlarmLogCell type = AlarmLogCellOf(line, 3, 1, block, true);
  EXPECT_EQ(type.Text, c.type);
  EXPECT_TRUE(type.Box);
  EXPECT_EQ(type.BoxFill, c.box);
}

}  // namespace pagetest

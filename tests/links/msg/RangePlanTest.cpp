// The read plans of polled lists: lists read by image offset that take
// turns (the frame's round robin alternates two, the page polls its own)
// are each covered once, and every poll gets the blocks of its own list;
// each block's reply writes the values inside it, looking at no others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "core/DevWatch.h"
#include "links/msg/RangePoll.h"

namespace {

uint8_t g_readBack[64];

// A list of `n` two-byte variables read by offset from `first` on, `gap`
// bytes apart.
std::vector<WatchItem> List(uint16_t first, uint16_t gap, int n) {
  std::vector<WatchItem> items(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    items[i].route = kWatchByOffset;
    items[i].imageOffset = static_cast<uint16_t>(first + gap * i);
    items[i].readBack = g_readBack + 2 * i;
  }
  return items;
}

bool ByOffset(const WatchItem& item, RangeTarget& t) {
  if (item.route != kWatchByOffset) return false;
  t = {item.imageOffset, 2, item.readBack};
  return true;
}

using Blocks = std::vector<std::pair<uint16_t, uint16_t>>;

// The blocks a fresh plan gives the list.
Blocks FreshBlocks(const std::vector<WatchItem>& items, uint16_t max) {
  RangePoll poll;
  RangePlan plan;
  StartRangePoll(poll, plan, items.data(), static_cast<uint16_t>(items.size()), max, ByOffset);
  return poll.blocks;
}

TEST(RangePlans, ListsTakingTurnsAreCoveredOnceEach) {
  // The round robin's two lists and a page's list, each far apart from the
  // others so that their blocks differ.
  const std::vector<std::vector<WatchItem>> lists = {List(100, 2, 3), List(900, 40, 4), List(2000, 300, 5)};
  RangePoll poll;
  RangePlan plan;
  for (int round = 0; round < 20; ++round) {
    for (const auto& l : lists) {
      ASSERT_TRUE(StartRangePoll(poll, plan, l.data(), static_cast<uint16_t>(l.size()), 64, ByOffset));
      EXPECT_EQ(poll.blocks, FreshBlocks(l, 64)) << "round " << round;
      EXPECT_EQ(poll.items, l.data());
    }
  }
  EXPECT_EQ(plan.builds, lists.size());
}

TEST(RangePlans, AListWhoseOffsetsOrBlockSizeChangedIsCoveredAgain) {
  std::vector<WatchItem> l = List(100, 2, 3);
  RangePoll poll;
  RangePlan plan;
  StartRangePoll(poll, plan, l.data(), 3, 64, ByOffset);
  const unsigned long first = plan.builds;
  // A maker's table moved a variable.
  l[2].imageOffset = 700;
  StartRangePoll(poll, plan, l.data(), 3, 64, ByOffset);
  EXPECT_EQ(poll.blocks, FreshBlocks(l, 64));
  // A link that reads fewer bytes a block.
  StartRangePoll(poll, plan, l.data(), 3, 2, ByOffset);
  EXPECT_EQ(poll.blocks, FreshBlocks(l, 2));
  EXPECT_EQ(plan.builds, first + 2);
}

TEST(RangePlans, MoreListsThanKeptStillEachGetTheirOwnBlocks) {
  std::vector<std::vector<WatchItem>> lists;
  for (std::size_t i = 0; i < RangePlan::kKept + 3; ++i)
    lists.push_back(List(static_cast<uint16_t>(100 + 200 * i), 2, 2));
  RangePoll poll;
  RangePlan plan;
  for (int round = 0; round < 3; ++round)
    for (const auto& l : lists) {
      StartRangePoll(poll, plan, l.data(), static_cast<uint16_t>(l.size()), 64, ByOffset);
      EXPECT_EQ(poll.blocks, FreshBlocks(l, 64));
    }
}

TEST(RangePlans, EachBlockReplyWritesItsOwnValuesAndLooksAtNoOthers) {
  // Nine values out of offset order, three blocks of at most 16 bytes;
  // the replies come in any order.
  std::vector<WatchItem> l = List(100, 6, 9);
  std::swap(l[0].imageOffset, l[7].imageOffset);
  std::swap(l[3].imageOffset, l[5].imageOffset);
  std::fill(std::begin(g_readBack), std::end(g_readBack), uint8_t{0});
  RangePoll poll;
  RangePlan plan;
  ASSERT_TRUE(StartRangePoll(poll, plan, l.data(), static_cast<uint16_t>(l.size()), 16, ByOffset));
  const Blocks blocks = poll.blocks;
  ASSERT_EQ(blocks.size(), 3u);
  const RangePollCounts before = RangePollCountsNow();
  for (auto b = blocks.rbegin(); b != blocks.rend(); ++b) {
    // The image byte at offset o holds o's low byte.
    std::vector<uint8_t> data(b->second);
    for (uint16_t i = 0; i < b->second; ++i) data[i] = static_cast<uint8_t>(b->first + i);
    ASSERT_TRUE(TakeRangeBlock(poll, b->first, b->second, data.data()));
  }
  EXPECT_FALSE(poll.Outstanding());
  const RangePollCounts after = RangePollCountsNow();
  EXPECT_EQ(after.taken - before.taken, l.size());
  EXPECT_EQ(after.visited - before.visited, l.size()) << "values looked at beside those the replies wrote";
  for (const WatchItem& item : l) {
    const auto* got = static_cast<const uint8_t*>(item.readBack);
    EXPECT_EQ(got[0], static_cast<uint8_t>(item.imageOffset)) << "offset " << item.imageOffset;
    EXPECT_EQ(got[1], static_cast<uint8_t>(item.imageOffset + 1)) << "offset " << item.imageOffset;
  }
}

}  // namespace

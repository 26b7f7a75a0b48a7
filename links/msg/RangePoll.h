// Polled variables whose keys the drive does not know are read by image
// offset with CMD_READ_BLOCK: one poll of a list (or one object read) asks
// for the blocks that cover them; each block's reply copies the bytes of
// the variables inside it to their read-back slots, as the drive sends them.
// Shared by the VC2/AFE message layer (links/msg/Comxline) and the VC1 serial
// link (links/serial/sercom). The record is guarded by the caller's line lock,
// like the outstanding read list it goes with.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/DevWatch.h"

struct RangeTarget {
  uint16_t offset;
  uint16_t length;
  void* readBack;
  // A number the drive sends most significant byte first, kept in host
  // order (the VC1 line); false: the bytes as they arrive.
  bool reverse = false;
};

struct RangePoll {
  const WatchItem* items = nullptr;  // whose poll it is
  uint16_t count = 0;
  std::vector<RangeTarget> targets;
  std::vector<std::pair<uint16_t, uint16_t>> blocks;  // (offset, count) not yet answered
  bool Outstanding() const { return !blocks.empty(); }
  // Emptied, its vectors kept for the next poll (a poll a tick allocates
  // nothing once they have grown).
  void Clear() {
    items = nullptr;
    count = 0;
    targets.clear();
    blocks.clear();
  }
};

// Blocks of at most `max` bytes covering the targets (sorted by offset).
std::vector<std::pair<uint16_t, uint16_t>> CoverTargets(std::vector<RangeTarget>& targets, uint16_t max);

// The targets of polled lists and the blocks that cover them, kept from
// one poll to the next: the frame and the pages poll the same few lists in
// turn tick after tick (the frame's round robin alternates two, the page
// has its own), so the targets are taken from the items each time (no
// allocation once the vectors have grown) and sorted and covered again
// only when they match none of the last few lists' (another list, a route
// or an offset the bus or a maker's table changed). Guarded like the poll.
struct RangePlan {
  // One list's plan.
  struct Kept {
    std::vector<RangeTarget> unsorted;  // its targets in item order
    std::vector<RangeTarget> targets;   // the same sorted by offset
    std::vector<std::pair<uint16_t, uint16_t>> blocks;
    uint16_t max = 0;
    unsigned long lastUse = 0;  // 0: never used
  };
  // As many lists as take turns on one line, with room to spare.
  static constexpr std::size_t kKept = 6;
  std::vector<RangeTarget> scratch;  // this poll's targets, in item order
  Kept kept[kKept];
  unsigned long uses = 0;
  // Times the blocks were worked out (a poll that found its plan kept
  // does not count).
  unsigned long builds = 0;
};

// Plans the poll of items[0..count): `targetOf(item, target)` says whether
// the item is read by its image offset and fills its target. Then starts
// `poll` on the plan (its targets and blocks; nothing when no item is read
// by offset) and answers whether there are blocks to read.
// Counts a started poll (RangePollCountsNow below).
void CountRangePoll();

template <class TargetOf>
bool StartRangePoll(RangePoll& poll, RangePlan& plan, const WatchItem* items, uint16_t count, uint16_t max,
                    TargetOf targetOf) {
  plan.scratch.clear();
  for (uint16_t i = 0; i < count; ++i) {
    RangeTarget t{};
    if (targetOf(items[i], t)) plan.scratch.push_back(t);
  }
  if (plan.scratch.empty()) return false;
  const auto same = [](const RangeTarget& a, const RangeTarget& b) {
    return a.offset == b.offset && a.length == b.length && a.readBack == b.readBack && a.reverse == b.reverse;
  };
  RangePlan::Kept* use = nullptr;
  RangePlan::Kept* oldest = &plan.kept[0];
  for (RangePlan::Kept& k : plan.kept) {
    if (k.lastUse != 0 && k.max == max && k.unsorted.size() == plan.scratch.size() &&
        std::equal(plan.scratch.begin(), plan.scratch.end(), k.unsorted.begin(), same)) {
      use = &k;
      break;
    }
    if (k.lastUse < oldest->lastUse) oldest = &k;
  }
  if (!use) {
    use = oldest;
    use->unsorted = plan.scratch;
    use->targets = plan.scratch;
    use->blocks = CoverTargets(use->targets, max);
    use->max = max;
    ++plan.builds;
  }
  use->lastUse = ++plan.uses;
  poll.Clear();
  poll.targets = use->targets;
  poll.blocks = use->blocks;
  poll.items = items;
  poll.count = count;
  CountRangePoll();
  return true;
}

// The reply to the block (offset, count) of a poll: its `count` bytes go to
// the targets inside it and the block is done. False when the poll does not
// wait for that block.
// The poll's targets must be sorted by offset (StartRangePoll's are): only
// the targets the block can hold are looked at.
bool TakeRangeBlock(RangePoll& p, uint16_t offset, uint16_t count, const uint8_t* data);
// What the range polls of every line did so far: polls started, block
// replies taken, targets those replies looked at and targets whose bytes
// they wrote. A block's reply looks at its own targets, not at all of its
// poll's.
struct RangePollCounts {
  uint64_t polls = 0, blocks = 0, visited = 0, taken = 0;
};
RangePollCounts RangePollCountsNow();

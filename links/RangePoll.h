// Polled variables whose keys the drive does not know are read by image
// offset with CMD_READ_BLOCK: one poll of a list (or one object read) asks
// for the blocks that cover them; each block's reply copies the bytes of
// the variables inside it to their read-back slots, as the drive sends them.
// Shared by the VC2/AFE message layer (links/Comxline) and the VC1 serial
// link (links/sercom). The record is guarded by the caller's line lock,
// like the outstanding read list it goes with.
#pragma once
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

struct WatchItem;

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

// The targets of a polled list and the blocks that cover them, kept from
// one poll to the next: the frame and the pages poll the same lists tick
// after tick, so the targets are taken from the items each time (no
// allocation once the vectors have grown) and sorted and covered again
// only when they differ from the last poll's (another list, a route or an
// offset the bus or a maker's table changed). Guarded like the poll.
struct RangePlan {
  std::vector<RangeTarget> scratch;  // this poll's targets, in item order
  std::vector<RangeTarget> unsorted;  // the last plan's, in item order
  std::vector<RangeTarget> targets;   // the same sorted by offset
  std::vector<std::pair<uint16_t, uint16_t>> blocks;
  uint16_t max = 0;
  // Times the blocks were worked out (a poll that found its plan kept
  // does not count).
  unsigned long builds = 0;
};

// Plans the poll of items[0..count): `targetOf(item, target)` says whether
// the item is read by its image offset and fills its target. Then starts
// `poll` on the plan (its targets and blocks; nothing when no item is read
// by offset) and answers whether there are blocks to read.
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
  if (plan.max != max || plan.scratch.size() != plan.unsorted.size() ||
      !std::equal(plan.scratch.begin(), plan.scratch.end(), plan.unsorted.begin(), same)) {
    plan.unsorted = plan.scratch;
    plan.targets = plan.scratch;
    plan.blocks = CoverTargets(plan.targets, max);
    plan.max = max;
    ++plan.builds;
  }
  poll.Clear();
  poll.targets = plan.targets;
  poll.blocks = plan.blocks;
  poll.items = items;
  poll.count = count;
  return true;
}

// The reply to the block (offset, count) of a poll: its `count` bytes go to
// the targets inside it and the block is done. False when the poll does not
// wait for that block.
bool TakeRangeBlock(RangePoll& p, uint16_t offset, uint16_t count, const uint8_t* data);

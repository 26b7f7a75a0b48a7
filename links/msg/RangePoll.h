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
#include <cstring>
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
// the item is read by its image offset and fills its target. The kept plan
// of those targets (a new one when none matches), or null when no item is
// read by offset.
template <class TargetOf>
const RangePlan::Kept* PlanRange(RangePlan& plan, const WatchItem* items, uint16_t count, uint16_t max,
                                 TargetOf targetOf) {
  plan.scratch.clear();
  for (uint16_t i = 0; i < count; ++i) {
    RangeTarget t{};
    if (targetOf(items[i], t)) plan.scratch.push_back(t);
  }
  if (plan.scratch.empty()) return nullptr;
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
  return use;
}

// Counts a started poll (RangePollCountsNow below).
void CountRangePoll();

// PlanRange, then `poll` started on the plan (its targets and blocks;
// nothing when no item is read by offset): whether there are blocks to read.
template <class TargetOf>
bool StartRangePoll(RangePoll& poll, RangePlan& plan, const WatchItem* items, uint16_t count, uint16_t max,
                    TargetOf targetOf) {
  const RangePlan::Kept* use = PlanRange(plan, items, count, max, targetOf);
  if (!use) return false;
  poll.Clear();
  poll.targets = use->targets;
  poll.blocks = use->blocks;
  poll.items = items;
  poll.count = count;
  CountRangePoll();
  return true;
}

// A polled list's whole plan kept from one poll to the next: the bytes of
// its list message after the header, how many entries they hold, and its
// targets and blocks read by image offset. The frame's round robin and the
// pages send the same few lists tick after tick; a list is planned again
// only when it is not one of the last few as they were planned: another
// items pointer or count, another `key` (what else the plan depends on:
// mode, block size, the list's selector) or any byte of its items changed
// (a route, key, sub-index, size, offset or read-back place the bus, the
// model, a maker's table or a field made visible set). A plan is a function
// of those alone, so a kept one is never stale. Guarded like the poll.
struct ListPlan {
  const WatchItem* items = nullptr;
  uint16_t count = 0;
  uint32_t key = 0;
  std::vector<uint8_t> seen;         // the items' bytes it was planned from
  std::vector<uint8_t> entries;      // the list message's bytes after its header
  uint16_t keyed = 0;                // entries the message names (0: no message)
  uint16_t header = 0;               // what the reply to the message is checked against
  bool unreadable = false;           // the list cannot be read at all (too long)
  std::vector<RangeTarget> targets;  // read by image offset, sorted by offset
  std::vector<std::pair<uint16_t, uint16_t>> blocks;
  unsigned long lastUse = 0;         // 0: never used
};

struct ListPlans {
  // As many lists as take turns on one line, with room to spare.
  static constexpr std::size_t kKept = 6;
  ListPlan kept[kKept];
  unsigned long uses = 0;
};

// Counts a list planned (ListPlanBuildsNow below).
void CountListPlanBuild();
// Lists planned so far on every line (a poll that found its plan kept does
// not count).
uint64_t ListPlanBuildsNow();

// The plan of items[0..count) under `key`: a kept one planned from the same
// items, or the least recently used one emptied and filled by `build(plan)`
// (which fills entries, keyed, header, unreadable, targets and blocks).
template <class Build>
const ListPlan& PlanList(ListPlans& plans, const WatchItem* items, uint16_t count, uint32_t key, Build build) {
  const std::size_t bytes = sizeof(WatchItem) * count;
  ListPlan* oldest = &plans.kept[0];
  for (ListPlan& p : plans.kept) {
    // Every byte compared: an item written since, even by an assignment
    // that left its padding otherwise, is planned again.
    if (p.lastUse != 0 && p.items == items && p.count == count && p.key == key &&
        (bytes == 0 || std::memcmp(p.seen.data(), items, bytes) == 0)) {
      p.lastUse = ++plans.uses;
      return p;
    }
    if (p.lastUse < oldest->lastUse) oldest = &p;
  }
  ListPlan& p = *oldest;
  p.items = items;
  p.count = count;
  p.key = key;
  p.seen.resize(bytes);
  if (bytes) std::memcpy(p.seen.data(), items, bytes);
  p.entries.clear();
  p.keyed = 0;
  p.header = 0;
  p.unreadable = false;
  p.targets.clear();
  p.blocks.clear();
  build(p);
  p.lastUse = ++plans.uses;
  CountListPlanBuild();
  return p;
}

// Starts `poll` on the plan's targets and blocks (counted as a started
// poll); false, and nothing started, when the plan reads nothing by offset.
bool StartPlannedPoll(RangePoll& poll, const ListPlan& plan);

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

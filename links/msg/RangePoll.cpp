/*
 * Turns a list of wanted byte ranges into block reads and deals each block's reply out to the
 * ranges inside it. CoverTargets sorts and merges the ranges, StartPlannedPoll loads a kept plan
 * into a poll, and TakeRangeBlock strikes off one block per reply until the poll is empty.
 * Process-wide atomic counters record the work.
 */
#include "links/msg/RangePoll.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "core/DevWatch.h"

std::vector<std::pair<uint16_t, uint16_t>> CoverTargets(std::vector<RangeTarget>& targets, uint16_t max) {
  std::sort(targets.begin(), targets.end(),
            [](const RangeTarget& a, const RangeTarget& b) { return a.offset < b.offset; });
  std::vector<std::pair<uint16_t, uint16_t>> blocks;
  for (const RangeTarget& t : targets) {
    const uint32_t end = static_cast<uint32_t>(t.offset) + t.length;
    if (!blocks.empty()) {
      auto& b = blocks.back();
      const uint32_t start = b.first;
      // Sorted by offset alone, a target may end before the block already does.
      if (end <= start + b.second) continue;
      // Bytes between targets are read too. With max 64, targets (0,4), (10,2), (62,4) give block
      // (0,12); the third would end at 66, so it opens block (62,4).
      if (end - start <= max) {
        b.second = static_cast<uint16_t>(end - start);
        continue;
      }
    }
    blocks.emplace_back(t.offset, t.length);
  }
  return blocks;
}

namespace {
std::atomic<uint64_t> g_polls{0}, g_blocks{0}, g_targetsVisited{0}, g_targetsTaken{0};
}  // namespace

void CountRangePoll() { g_polls.fetch_add(1, std::memory_order_relaxed); }

namespace {
std::atomic<uint64_t> g_listPlanBuilds{0};
}  // namespace

void CountListPlanBuild() { g_listPlanBuilds.fetch_add(1, std::memory_order_relaxed); }

uint64_t ListPlanBuildsNow() { return g_listPlanBuilds.load(std::memory_order_relaxed); }

bool StartPlannedPoll(RangePoll& poll, const ListPlan& plan) {
  // Leaves before Clear, so a poll already under way keeps its state.
  if (plan.blocks.empty()) return false;
  poll.Clear();
  // Copies, because TakeRangeBlock erases answered blocks while the plan must stay whole for the
  // next poll.
  poll.targets = plan.targets;
  poll.blocks = plan.blocks;
  poll.items = plan.items;
  poll.count = plan.count;
  CountRangePoll();
  return true;
}

RangePollCounts RangePollCountsNow() {
  return {g_polls.load(std::memory_order_relaxed), g_blocks.load(std::memory_order_relaxed),
          g_targetsVisited.load(std::memory_order_relaxed), g_targetsTaken.load(std::memory_order_relaxed)};
}

bool TakeRangeBlock(RangePoll& p, uint16_t offset, uint16_t count, const uint8_t* data) {
  if (!p.Outstanding() || !data) return false;
  const auto it = std::find(p.blocks.begin(), p.blocks.end(), std::make_pair(offset, count));
  if (it == p.blocks.end()) return false;
  // The targets are sorted by offset: only those from the block's start to
  // its end are looked at, not the whole poll's at every block.
  const uint32_t end = static_cast<uint32_t>(offset) + count;
  auto t = std::lower_bound(p.targets.begin(), p.targets.end(), offset,
                            [](const RangeTarget& a, uint16_t o) { return a.offset < o; });
  uint64_t visited = 0, taken = 0;
  for (; t != p.targets.end() && t->offset < end; ++t) {
    ++visited;
    // A target running past the end is skipped here; CoverTargets put it whole into another block.
    if (t->readBack && static_cast<uint32_t>(t->offset) + t->length <= end) {
      CopyToReadBack(t->readBack, data + (t->offset - offset), t->length, t->reverse);
      ++taken;
    }
  }
  g_blocks.fetch_add(1, std::memory_order_relaxed);
  g_targetsVisited.fetch_add(visited, std::memory_order_relaxed);
  g_targetsTaken.fetch_add(taken, std::memory_order_relaxed);
  // Once erased, a repeated reply finds no match and returns false.
  p.blocks.erase(it);
  if (p.blocks.empty()) p.Clear();
  return true;
}

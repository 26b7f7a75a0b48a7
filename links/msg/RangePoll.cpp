#include "links/msg/RangePoll.h"

#include <algorithm>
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
      if (end <= start + b.second) continue;
      if (end - start <= max) {
        b.second = static_cast<uint16_t>(end - start);
        continue;
      }
    }
    blocks.emplace_back(t.offset, t.length);
  }
  return blocks;
}

bool TakeRangeBlock(RangePoll& p, uint16_t offset, uint16_t count, const uint8_t* data) {
  if (!p.Outstanding() || !data) return false;
  const auto it = std::find(p.blocks.begin(), p.blocks.end(), std::make_pair(offset, count));
  if (it == p.blocks.end()) return false;
  for (const RangeTarget& t : p.targets) {
    if (t.readBack && t.offset >= offset &&
        static_cast<uint32_t>(t.offset) + t.length <= static_cast<uint32_t>(offset) + count) {
      CopyToReadBack(t.readBack, data + (t.offset - offset), t.length, t.reverse);
    }
  }
  p.blocks.erase(it);
  if (p.blocks.empty()) p.Clear();
  return true;
}

// Polled variables whose keys the drive does not know are read by image
// offset with CMD_READ_BLOCK: one poll of a list (or one object read) asks
// for the blocks that cover them; each block's reply copies the bytes of
// the variables inside it to their read-back slots, as the drive sends them.
// Shared by the VC2/AFE message layer (links/Comxline) and the VC1 serial
// link (links/sercom). The record is guarded by the caller's line lock,
// like the outstanding read list it goes with.
#pragma once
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
  void Clear() { *this = RangePoll{}; }
};

// Blocks of at most `max` bytes covering the targets (sorted by offset).
std::vector<std::pair<uint16_t, uint16_t>> CoverTargets(std::vector<RangeTarget>& targets, uint16_t max);

// The reply to the block (offset, count) of a poll: its `count` bytes go to
// the targets inside it and the block is done. False when the poll does not
// wait for that block.
bool TakeRangeBlock(RangePoll& p, uint16_t offset, uint16_t count, const uint8_t* data);

// Freed blocks kept for the next ones of their size: the VC2/AFE link
// messages (links/msg/LinkMessage, one set a size class) and the VC1
// requests (links/serial/sercom). A frame tick makes several requests and
// the exchanges free them one by one; the next tick's then take the blocks
// these left, so the steady link takes nothing from the allocator. Any
// thread: each slot is taken and filled by one atomic exchange.
#pragma once
#include <atomic>
#include <cstddef>

template <class Block, std::size_t kSlots>
class KeptBlocks {
 public:
  // A kept block, or null when none is kept.
  Block* Take() {
    for (std::atomic<Block*>& s : slots_)
      if (s.load(std::memory_order_relaxed))
        if (Block* b = s.exchange(nullptr)) return b;
    return nullptr;
  }
  // False when every slot holds one already: the caller frees the block.
  bool Keep(Block* b) {
    for (std::atomic<Block*>& s : slots_) {
      Block* empty = nullptr;
      if (!s.load(std::memory_order_relaxed) && s.compare_exchange_strong(empty, b)) return true;
    }
    return false;
  }
  // Hands every kept block to `free` and keeps none.
  template <class Free>
  void FreeAll(Free free) {
    for (std::atomic<Block*>& s : slots_)
      if (Block* b = s.exchange(nullptr)) free(b);
  }

 private:
  std::atomic<Block*> slots_[kSlots] = {};
};

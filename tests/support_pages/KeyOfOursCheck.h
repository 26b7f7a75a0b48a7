// The check of the page walks that no request carries a key the active
// dictionary marks as our own numbering (or inferred): a real drive would
// take it for some other variable. Used by the VC2 and AFE walks (each walks
// its own pages, then hands the recorded requests here); test thread only.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/DevDict.h"
#include "core/VarDescriptor.h"
#include "links/msg/LinkMessage.h"
#include "tests/support_pages/FakeMessageLayer.h"

namespace pagetest {

// The rows of the active dictionary that a request's (column kind, key,
// sub-index) names; false when one of them is not known to the drive.
inline bool AllOnWire(uint8_t kind, uint16_t key, uint8_t sub, int& found) {
  const DictContext& ctx = DictActive();
  const VariableTable* t = kind == 0 ? ctx.extraTable : ctx.table;
  const int col = kind == 0 ? kColModbus : kind - 1;
  found = 0;
  bool ok = true;
  for (uint32_t r = 0; t && r < t->count; ++r) {
    const VarDescriptor& d = t->rows[r];
    if (d.key[col] != key || d.sub[col] != sub) continue;
    ++found;
    ok &= VarKeyOnWire(d, col);
  }
  return ok;
}

// What the walk sent, by kind.
struct KeyRequestCounts {
  int writesByKey = 0;     // CMD_WRITE_VAR
  int entriesByKey = 0;    // CMD_READ_LIST entries
  int objectsByKey = 0;    // CMD_READ_OBJECT
  int writesByOffset = 0;  // CMD_WRITE_BLOCK
  int readsByOffset = 0;   // CMD_READ_BLOCK
};

// Checks every request of `requests` (sent under control source `cs`) and
// counts them. With `modbusPairTails`, the entry after a register pair in a
// Modbus list (its first register) need not name a row of its own.
inline void CheckNoKeyOfOurs(const std::vector<FakeRequest>& requests, uint16_t cs, bool modbusPairTails,
                             KeyRequestCounts& counts) {
  for (const FakeRequest& r : requests) {
    if (r.command == CMD_WRITE_VAR) {
      const uint16_t key = r.pair ? static_cast<uint16_t>(r.key + 1) : r.key;
      int found = 0;
      EXPECT_TRUE(AllOnWire(r.kind, key, r.sub, found)) << "source " << cs << " write of key " << std::hex << key;
      EXPECT_GT(found, 0) << "source " << cs << " write of key " << std::hex << key;
      ++counts.writesByKey;
    }
    if (r.command == CMD_READ_LIST) {
      for (std::size_t i = 0; i < r.keys.size(); ++i) {
        int found = 0;
        const bool ok = AllOnWire(r.mode, r.keys[i].first, r.keys[i].second, found);
        const bool pairTail =
            modbusPairTails && r.mode == 1 && i > 0 && r.keys[i].first + 1 == r.keys[i - 1].first;
        EXPECT_TRUE(ok) << "source " << cs << " poll of key " << std::hex << r.keys[i].first;
        if (!pairTail) { EXPECT_GT(found, 0) << "source " << cs << " poll of key " << std::hex << r.keys[i].first; }
        ++counts.entriesByKey;
      }
    }
    if (r.command == CMD_READ_OBJECT) {
      int found = 0;
      EXPECT_TRUE(AllOnWire(r.mode, r.key, r.sub, found)) << "source " << cs << " object " << std::hex << r.key;
      EXPECT_GT(found, 0) << "source " << cs << " object " << std::hex << r.key;
      ++counts.objectsByKey;
    }
    if (r.command == CMD_WRITE_BLOCK) ++counts.writesByOffset;
    if (r.command == CMD_READ_BLOCK) ++counts.readsByOffset;
  }
}

}  // namespace pagetest

// The rules the three VC1 dictionaries keep (data/dict/README.md, "VC1
// rows"), checked on the generated tables; the counts per dictionary and
// key source are printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "core/Globvar.h"
#include "core/VarDescriptor.h"
#include "core/Vc1VarDescriptor.h"
#include "vc1/model/Vc1Dict.h"

namespace {

struct Dict {
  const Vc1DictTable* table;
  uint32_t max;
};
const Dict kDicts[] = {{&Vc1GenericDictionary, kVc1GenericRowsMax},
                       {&Vc1ModbusDictionary, kVc1ModbusRowsMax},
                       {&Vc1CanOpenDictionary, kVc1CanOpenRowsMax}};

std::string Where(const Vc1DictTable& t, uint32_t i) {
  return std::string(t.name) + " row " + std::to_string(i) + (t.sources ? std::string(" (") + t.sources[i] + ")" : "");
}

uint32_t Bytes(const Vc1VarDescriptor& d) { return d.length ? d.length : d.Size(); }

uint8_t SizeOfType(uint8_t kind) {
  switch (kind) {
    case kTypeI8:
    case kTypeUI8:
    case kTypeVisString:
    case kTypeOctString: return 1;
    case kTypeI16:
    case kTypeUI16: return 2;
    case kTypeI32:
    case kTypeUI32:
    case kTypeF32: return 4;
    default: return 0;
  }
}

TEST(Vc1DictTablesCheck, RowsKeepTheRulesOfTheirDictionary) {
  Vc1InitFixedRanges();
  for (const Dict& dict : kDicts) {
    const Vc1DictTable& t = *dict.table;
    EXPECT_LE(t.count, dict.max) << t.name;
    std::set<uint32_t> keys;
    std::map<uint8_t, unsigned> sources;
    for (uint32_t i = 0; i < t.count; ++i) {
      const Vc1VarDescriptor& d = t.rows[i];
      const std::string at = Where(t, i);
      ++sources[d.src];
      // Inside its region; the generic rows inside the fixed ranges and the
      // others outside them (a lookup would never reach them).
      if (Vc1PlaceIsImage(d.place)) {
        EXPECT_LE(d.place + Bytes(d), kVc1ImageSize) << at;
        EXPECT_EQ(Vc1InFixedRange(d.place), t.number == 0) << at;
      } else {
        EXPECT_NE(t.number, 0) << at;
        EXPECT_LE(d.place - kVc1PlaceBus + Bytes(d), sizeof(Vc1BusObjects)) << at;
      }
      // Ascending, no overlap with the next row.
      if (i + 1 < t.count) {
        const Vc1VarDescriptor& n = t.rows[i + 1];
        EXPECT_LE(d.place + Bytes(d), n.place) << at;
        if (d.PairRole() == 1) {
          // Its second register follows at once, with the next index.
          EXPECT_EQ(n.PairRole(), 2) << at;
          EXPECT_EQ(n.place, d.place + 2) << at;
          EXPECT_EQ(n.index, d.index + 1) << at;
          EXPECT_EQ(n.src, d.src) << at;
        }
      }
      if (d.PairRole() == 2) EXPECT_TRUE(i > 0 && t.rows[i - 1].PairRole() == 1) << at;
      if (d.PairRole() != 0) EXPECT_EQ(t.number, 1) << at;  // register pairs are Modbus registers
      // Type and size agree; a pair's registers are halves of a 32-bit value.
      const uint8_t kind = d.type & 31;
      const uint8_t typeSize = SizeOfType(kind);
      EXPECT_NE(typeSize, 0) << at;
      EXPECT_EQ(d.PairRole() ? 4 : d.Size(), typeSize) << at;
      EXPECT_EQ(d.length != 0, kind == kTypeVisString || kind == kTypeOctString) << at;
      const bool typeSigned = kind == kTypeI8 || kind == kTypeI16 || kind == kTypeI32 || kind == kTypeF32;
      EXPECT_EQ(d.Signed(), typeSigned) << at;
      // Limits in the row's signedness, within its size.
      if (d.Signed()) {
        EXPECT_LE(static_cast<int32_t>(d.min), static_cast<int32_t>(d.max)) << at;
      } else {
        EXPECT_LE(d.min, d.max) << at;
      }
      if (!d.PairRole() && typeSize < 4 && !d.length) {
        const int64_t lo = d.Signed() ? -(int64_t{1} << (8 * typeSize - 1)) : 0;
        const int64_t hi = d.Signed() ? (int64_t{1} << (8 * typeSize - 1)) - 1 : (int64_t{1} << (8 * typeSize)) - 1;
        const int64_t mn = d.Signed() ? static_cast<int32_t>(d.min) : static_cast<int64_t>(d.min);
        const int64_t mx = d.Signed() ? static_cast<int32_t>(d.max) : static_cast<int64_t>(d.max);
        EXPECT_GE(mn, lo) << at;
        EXPECT_LE(mx, hi) << at;
      }
      // One row per index and sub-index; sub-indices only on CANopen objects.
      EXPECT_TRUE(keys.insert(static_cast<uint32_t>(d.index) << 8 | d.sub).second) << at;
      if (t.number != 2) EXPECT_EQ(d.sub, 0) << at;
      // A source for every index.
      EXPECT_TRUE(d.src == kKeyGiven || d.src == kKeyInferred || d.src == kKeyOurs) << at;
      // Names in all four languages, or none (a text, a pair's second register).
      if (d.names)
        for (int l = 0; l < 4; ++l) EXPECT_TRUE(d.names[l] && d.names[l][0]) << at << " language " << l;
      if (d.unit2) EXPECT_NE(d.unit, nullptr) << at;
    }
    std::printf("%-22s %3u rows (at most %3u): given %u, inferred %u, ours %u\n", t.name, t.count, dict.max,
                sources[kKeyGiven], sources[kKeyInferred], sources[kKeyOurs]);
  }
}

}  // namespace

// The rules the three VC1 dictionaries keep (data/dict/README.md, "VC1
// rows"), checked on the generated tables; the counts per dictionary and
// key source are printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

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

// A place of the image layout under CANopen control and the object it holds.
struct CanOpenPlace {
  uint16_t offset;
  uint16_t object;
  uint8_t sub;
};

// Each place resolves under CANopen control to its object and sub-index;
// with `given`, from a row whose key the documentation gives.
void ExpectCanOpenPlaces(std::span<const CanOpenPlace> places, bool given) {
  for (const CanOpenPlace& f : places) {
    const Vc1VarDescriptor* d = Vc1FindPlace(2, f.offset).Row();
    ASSERT_NE(d, nullptr) << f.offset;
    EXPECT_EQ(d->index, f.object) << f.offset;
    EXPECT_EQ(d->sub, f.sub) << f.offset;
    if (given) { EXPECT_EQ(d->src, kKeyGiven) << f.offset; }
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
      if (d.PairRole() == 2) { EXPECT_TRUE(i > 0 && t.rows[i - 1].PairRole() == 1) << at; }
      if (d.PairRole() != 0) { EXPECT_EQ(t.number, 1) << at; }  // register pairs are Modbus registers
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
      if (t.number != 2) { EXPECT_EQ(d.sub, 0) << at; }
      // A source for every index.
      EXPECT_TRUE(d.src == kKeyGiven || d.src == kKeyInferred || d.src == kKeyOurs) << at;
      // Names in all four languages, or none (a text, a pair's second register).
      if (d.names) {
        for (int l = 0; l < 4; ++l) EXPECT_TRUE(d.names[l] && d.names[l][0]) << at << " language " << l;
      }
      if (d.unit2) { EXPECT_NE(d.unit, nullptr) << at; }
    }
    std::printf("%-22s %3u rows (at most %3u): given %u, inferred %u, ours %u\n", t.name, t.count, dict.max,
                sources[kKeyGiven], sources[kKeyInferred], sources[kKeyOurs]);
  }
}

// The Modbus section of the image layout (offset, width, register): each
// field resolves under I/O and Modbus control to its register, a 32-bit one
// to the first of its register pair.
TEST(Vc1DictTablesCheck, TheModbusSectionOfTheLayoutResolvesToItsRegisters) {
  GlobvarInit();
  Vc1InitFixedRanges();
  struct Field {
    uint16_t offset;
    uint8_t width;
    uint16_t reg;
  };
  const Field fields[] = {
      {464, 2, 0x0400}, {466, 2, 0x0401}, {468, 4, 0x0402}, {472, 4, 0x0404}, {476, 4, 0x0406}, {480, 4, 0x0408},
      {484, 4, 0x040A}, {488, 4, 0x040C}, {492, 4, 0x040E}, {496, 2, 0x0410}, {498, 2, 0x0411}, {500, 4, 0x0412},
      {504, 2, 0x0414}, {506, 2, 0x0415}, {508, 4, 0x0416}, {512, 2, 0x0418}, {514, 2, 0x0419}, {516, 4, 0x041A},
      {520, 2, 0x041C}, {548, 4, 0x0503}, {552, 4, 0x0505}, {556, 4, 0x0508}, {560, 4, 0x050B}, {564, 4, 0x050D},
      {568, 4, 0x050F}, {572, 4, 0x0513}, {576, 4, 0x0515}, {580, 4, 0x0517}, {584, 4, 0x0519}, {588, 4, 0x051B},
      {592, 2, 0x050A}, {594, 2, 0x0500}, {596, 2, 0x0501}, {598, 2, 0x0502}, {600, 2, 0x0507}, {602, 2, 0x0511},
      {604, 2, 0x0512}, {616, 4, 0x0601}, {620, 4, 0x0603}, {624, 4, 0x0605}, {628, 4, 0x0607}, {632, 4, 0x0609},
      {636, 4, 0x060B}, {640, 4, 0x060D}, {644, 4, 0x0618}, {648, 4, 0x061A}, {652, 4, 0x0614}, {656, 4, 0x0616},
      {660, 4, 0x060F}, {664, 4, 0x0612}, {668, 2, 0x0611}, {670, 2, 0x0600}, {672, 2, 0x061E}, {676, 4, 0x061F},
      {700, 4, 0x0641}, {704, 4, 0x0643}, {708, 4, 0x0645}, {712, 2, 0x0640}, {728, 2, 0x0700}, {730, 2, 0x0701},
      {732, 2, 0x0702}, {734, 2, 0x0703}, {736, 2, 0x0704}, {738, 2, 0x0705}, {740, 4, 0x0706}, {744, 4, 0x0708},
      {748, 4, 0x070A}, {752, 4, 0x070C}, {756, 4, 0x070E}, {760, 4, 0x0710}, {764, 2, 0x0714}, {766, 2, 0x0715},
      {768, 4, 0x0712}, {772, 2, 0x0718}, {774, 2, 0x071B}, {776, 4, 0x0719}, {780, 2, 0x071C}, {792, 2, 0x0800},
      {794, 2, 0x0801}, {796, 2, 0x0802}, {798, 2, 0x0803}};
  for (uint16_t type : {0, 1}) {
    for (const Field& f : fields) {
      const Vc1VarDescriptor* d = Vc1FindPlace(type, f.offset).Row();
      ASSERT_NE(d, nullptr) << f.offset;
      EXPECT_EQ(d->index, f.reg) << f.offset;
      EXPECT_EQ(d->PairRole(), f.width == 4 ? 1 : 0) << f.offset;
      EXPECT_EQ(d->src, kKeyGiven) << f.offset;
    }
  }
  GlobvarDone();
}

// The CiA 301 section of the image layout: every object resolves under
// CANopen control to its row (offset, object, sub-index).
TEST(Vc1DictTablesCheck, TheCia301SectionOfTheLayoutResolvesToItsObjects) {
  GlobvarInit();
  Vc1InitFixedRanges();
  std::vector<CanOpenPlace> fields{{1536, 0x1001, 0}, {1572, 0x1003, 0}, {1576, 0x100C, 0}, {1578, 0x100D, 0},
                            {1580, 0x1014, 0}, {1584, 0x1200, 1}, {1588, 0x1200, 2}, {1592, 0x1200, 0}};
  for (uint8_t i = 0; i < 8; ++i)
    fields.push_back({static_cast<uint16_t>(1540 + 4 * i), 0x1003, static_cast<uint8_t>(i + 1)});
  for (uint16_t k = 0; k < 4; ++k) {
    fields.push_back({static_cast<uint16_t>(1596 + 8 * k), static_cast<uint16_t>(0x1400 + k), 1});
    fields.push_back({static_cast<uint16_t>(1600 + 8 * k), static_cast<uint16_t>(0x1400 + k), 2});
    fields.push_back({static_cast<uint16_t>(1601 + 8 * k), static_cast<uint16_t>(0x1400 + k), 0});
    fields.push_back({static_cast<uint16_t>(1660 + 36 * k), static_cast<uint16_t>(0x1600 + k), 0});
    fields.push_back({static_cast<uint16_t>(1868 + 36 * k), static_cast<uint16_t>(0x1A00 + k), 0});
    for (uint8_t i = 0; i < 8; ++i) {
      fields.push_back({static_cast<uint16_t>(1628 + 36 * k + 4 * i), static_cast<uint16_t>(0x1600 + k),
                        static_cast<uint8_t>(i + 1)});
      fields.push_back({static_cast<uint16_t>(1836 + 36 * k + 4 * i), static_cast<uint16_t>(0x1A00 + k),
                        static_cast<uint8_t>(i + 1)});
    }
    const uint8_t tpdoSubs[6] = {1, 2, 3, 4, 5, 0};
    const uint8_t tpdoAt[6] = {0, 4, 6, 8, 10, 12};
    for (int j = 0; j < 6; ++j)
      fields.push_back(
          {static_cast<uint16_t>(1772 + 16 * k + tpdoAt[j]), static_cast<uint16_t>(0x1800 + k), tpdoSubs[j]});
  }
  EXPECT_EQ(fields.size(), 124u);
  ExpectCanOpenPlaces(fields, true);
  GlobvarDone();
}

// The CiA 402 section of the image layout: every object resolves under
// CANopen control to its row (offset, object, sub-index).
TEST(Vc1DictTablesCheck, TheCia402SectionOfTheLayoutResolvesToItsObjects) {
  GlobvarInit();
  Vc1InitFixedRanges();
  const CanOpenPlace fields[] = {
      {2000, 0x6007, 0}, {2002, 0x603F, 0}, {2004, 0x6042, 0}, {2006, 0x6043, 0}, {2008, 0x6044, 0}, {2012, 0x6046, 0},
      {2016, 0x6046, 1}, {2020, 0x6046, 2}, {2024, 0x6048, 1}, {2028, 0x6048, 2}, {2030, 0x6048, 0}, {2032, 0x6049, 1},
      {2036, 0x6049, 2}, {2038, 0x6049, 0}, {2040, 0x6050, 0}, {2044, 0x6051, 0}, {2048, 0x605A, 0}, {2050, 0x605D, 0},
      {2052, 0x6060, 0}, {2056, 0x6062, 0}, {2060, 0x6063, 0}, {2064, 0x6064, 0}, {2068, 0x6065, 0}, {2072, 0x6066, 0},
      {2076, 0x6069, 0}, {2080, 0x606B, 0}, {2084, 0x606C, 0}, {2088, 0x606D, 0}, {2090, 0x606E, 0}, {2092, 0x606F, 0},
      {2094, 0x6070, 0}, {2096, 0x6071, 0}, {2098, 0x6077, 0}, {2100, 0x607A, 0}, {2104, 0x607D, 1}, {2108, 0x607D, 2},
      {2112, 0x607D, 0}, {2116, 0x6081, 0}, {2120, 0x6083, 0}, {2124, 0x6084, 0}, {2128, 0x6086, 0}, {2132, 0x6087, 0},
      {2136, 0x6088, 0}, {2138, 0x6089, 0}, {2139, 0x608A, 0}, {2140, 0x608B, 0}, {2141, 0x608C, 0}, {2142, 0x608D, 0},
      {2143, 0x608E, 0}, {2144, 0x6093, 1}, {2148, 0x6093, 2}, {2152, 0x6093, 0}, {2156, 0x6094, 1}, {2160, 0x6094, 2},
      {2164, 0x6094, 0}, {2168, 0x6097, 1}, {2172, 0x6097, 2}, {2176, 0x6097, 0}, {2180, 0x607C, 0}, {2184, 0x6098, 0},
      {2185, 0x607E, 0}, {2188, 0x6099, 1}, {2192, 0x6099, 2}, {2196, 0x6099, 0}, {2200, 0x609A, 0}, {2204, 0x60C0, 0},
      {2208, 0x60C1, 1}, {2212, 0x60C1, 2}, {2216, 0x60C1, 0}, {2220, 0x60C2, 0}, {2221, 0x60C2, 1}, {2222, 0x60C2, 2},
      {2224, 0x60F4, 0}, {2228, 0x60FC, 0}, {2232, 0x60FD, 0}, {2236, 0x60FF, 0}, {2240, 0x604C, 1}, {2244, 0x604C, 2},
      {2248, 0x604C, 0}, {2252, 0x604E, 0}, {2256, 0x2011, 0}, {2260, 0x2019, 0}, {2265, 0x201A, 0}, {2266, 0x201B, 0},
      {2268, 0x2200, 0}, {2270, 0x2201, 0}, {2272, 0x2202, 0}, {2273, 0x2203, 0}, {2274, 0x2204, 0}, {2275, 0x2205, 0},
      {2276, 0x2206, 0}, {2280, 0x2207, 0}, {2284, 0x2208, 0}, {2288, 0x2209, 0}, {2292, 0x220A, 0}, {2296, 0x220B, 0},
      {2298, 0x220C, 0}, {2300, 0x220D, 0}, {2304, 0x220F, 0}, {2308, 0x605E, 0}, {2310, 0x201D, 0}, {2312, 0x2021, 0},
      {2314, 0x204C, 0}, {2316, 0x2050, 0}, {2320, 0x2051, 0}, {2322, 0x2211, 0}, {2324, 0x2210, 0}, {2328, 0x2212, 0}};
  ExpectCanOpenPlaces(fields, false);
  GlobvarDone();
}

// The generic dictionary's ranges as the documentation gives them: the I2t
// and threshold words 0x0020..0x002C at offsets 28..52, one index per word
// (the range's count and both ends give each of them), and 0x0032 the word
// at 64, the range's first offset before the serial address 0x0040 at 94;
// all given, so written by their index. Under every control type, since
// the generic rows serve them all.
TEST(Vc1DictTablesCheck, TheGenericRangesGiveEachWordItsIndex) {
  GlobvarInit();
  Vc1InitFixedRanges();
  for (uint16_t type : {0, 1, 2}) {
    for (uint16_t offset = 28; offset <= 52; offset += 2) {
      const Vc1VarDescriptor* d = Vc1FindPlace(type, offset).Row();
      ASSERT_NE(d, nullptr) << offset;
      EXPECT_EQ(d->index, 0x0020 + (offset - 28) / 2) << offset;
      EXPECT_EQ(d->src, kKeyGiven) << offset;
    }
    const Vc1VarDescriptor* v = Vc1FindPlace(type, 64).Row();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->index, 0x0032);
    EXPECT_EQ(v->src, kKeyGiven);
  }
  GlobvarDone();
}

}  // namespace

// Consistency of the four dictionary tables built from data/dict. Rows are
// added by hand from page and file descriptions; these checks catch the
// mistakes that would otherwise show up as wrong captions, lost writes or
// fields a lookup can never reach. Failures name the row's source line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "core/DevDict.h"
#include "core/DictFields.h"
#include "dict/AfeFields.h"
#include "dict/Vc2Fields.h"

namespace {

struct Line {
  const VariableTable* main;
  const VariableTable* extra;
  uint32_t mainMax;
  uint32_t extraMax;
  const ExtraAddressRange* ranges;
  uint32_t liveSize;
};

std::vector<Line> Lines() {
  DevInitExtraRanges();
  return {{&Vc2VariableTable, &Vc2ExtraTable, kVc2MainRowsMax, kVc2ExtraRowsMax, Vc2ExtraRanges, kVc2LiveBlockSize},
          {&AfeVariableTable, &AfeExtraTable, kAfeMainRowsMax, kAfeExtraRowsMax, AfeExtraRanges, kAfeLiveBlockSize}};
}

std::string Where(const VariableTable& t, uint32_t r) {
  std::ostringstream o;
  o << t.name << " row " << r;
  if (t.sources && t.sources[r]) o << " (" << t.sources[r] << ")";
  return o.str();
}

bool InRanges(const Line& l, uint32_t place) {
  for (uint32_t i = 0; i < kExtraRangeCount; ++i)
    if (l.ranges[i].start <= place && place < l.ranges[i].end) return true;
  return false;
}

uint32_t TypeSize(uint8_t type) {
  switch (type) {
    case kTypeI8:
    case kTypeUI8: return 1;
    case kTypeI16:
    case kTypeUI16:
    case kTypeN2: return 2;
    case kTypeI32:
    case kTypeUI32:
    case kTypeF32:
    case kTypeN4: return 4;
    default: return 0;  // strings: any
  }
}

bool KnownType(uint8_t t) { return (t >= 2 && t <= 10) || t == kTypeN2 || t == kTypeN4; }

void CheckRows(const Line& l, const VariableTable& t, bool extra) {
  ASSERT_EQ(t.extra, extra) << t.name;
  ASSERT_TRUE(t.count == 0 || t.rows) << t.name;
  for (uint32_t r = 0; r < t.count; ++r) {
    const VarDescriptor& d = t.rows[r];
    const std::string w = Where(t, r);
    const uint32_t size = VarSize(d.attr), span = VarSpan(d.attr);
    EXPECT_TRUE(size == 1 || size == 2 || size == 4) << w << ": size " << size;
    EXPECT_EQ(d.attr & ~attr::kUsedMask, 0u) << w << ": unused attribute bits set";
    EXPECT_LE(VarKind(d.attr), 2u) << w;
    EXPECT_LE(VarLevel(d.attr), 2u) << w;
    EXPECT_LE(VarPnMap(d.attr), 2u) << w;
    EXPECT_LE(VarEipMap(d.attr), 2u) << w;
    EXPECT_TRUE(KnownType(d.type)) << w << ": type " << int(d.type);
    if (TypeSize(d.type)) { EXPECT_EQ(TypeSize(d.type), size) << w << ": type and size disagree"; }
    if (d.type == kTypeI8 || d.type == kTypeI16 || d.type == kTypeI32) {
      EXPECT_TRUE(VarSigned(d.attr)) << w << ": signed type without the signed bit";
    }
    if (d.type == kTypeUI8 || d.type == kTypeUI16 || d.type == kTypeUI32) {
      EXPECT_FALSE(VarSigned(d.attr)) << w << ": unsigned type with the signed bit";
    }
    EXPECT_LE(VarMinValue(d), VarMaxValue(d)) << w << ": min above max";
    if (span == 0 && size < 4 && d.type != kTypeF32) {
      const int64_t lo = VarSigned(d.attr) ? -(int64_t(1) << (8 * size - 1)) : 0;
      const int64_t hi = VarSigned(d.attr) ? (int64_t(1) << (8 * size - 1)) - 1 : (int64_t(1) << (8 * size)) - 1;
      EXPECT_TRUE(VarMinValue(d) >= lo && VarMaxValue(d) <= hi) << w << ": limits do not fit " << size << " bytes";
    }
    if (span == 1) {
      EXPECT_EQ(size, 2u) << w << ": a first-register row is 16 bits";
      for (int c = 1; c < kBusColumns; ++c) EXPECT_EQ(d.key[c], 0u) << w << ": a first-register row is Modbus only";
      EXPECT_NE(d.key[0], 0u) << w;
    }
    if (span >= 2) { EXPECT_EQ(size, 4u) << w << ": register pairs hold 32-bit values"; }
    if (span >= 2 && d.key[0] != 0) { EXPECT_GE(d.key[0], span == 3 ? 3u : 1u) << w; }
    // Names in all four languages.
    ASSERT_NE(d.names, nullptr) << w;
    for (int lang = 0; lang < 4; ++lang)
      EXPECT_TRUE(d.names[lang] && d.names[lang][0]) << w << ": name missing in language " << lang;
    if (d.unit) { EXPECT_NE(d.unit[0], L'\0') << w; }
    if (d.unit2) { EXPECT_NE(d.unit2[0], L'\0') << w; }
    // Place.
    if (PlaceIsImage(d.var)) {
      EXPECT_LE(d.var + size, kDictImageSize) << w << ": outside the image";
    } else if (PlaceIsLive(d.var)) {
      EXPECT_LE(d.var - kPlaceLive + size, l.liveSize) << w << ": outside the block of live values";
    } else {
      ASSERT_TRUE(PlaceIsConst(d.var)) << w;
      EXPECT_EQ(d.min, d.max) << w << ": a number-of-entries row holds one count";
      EXPECT_TRUE(VarKind(d.attr) == 1 || VarKind(d.attr) == 2) << w;
      EXPECT_EQ(d.sub[kColCanOpen], 0) << w;
      EXPECT_NE(d.key[kColCanOpen], 0u) << w;
      EXPECT_FALSE(VarWritable(d.attr)) << w << ": a count is constant";
    }
    const bool inRanges = !PlaceIsConst(d.var) && InRanges(l, d.var);
    if (extra) {
      EXPECT_TRUE(inRanges) << w << ": an extra row outside the extra ranges is never looked up";
      EXPECT_NE(d.key[0], 0u) << w;
      EXPECT_EQ(d.sub[0], 0) << w;
      for (int c = 1; c < kBusColumns; ++c) EXPECT_EQ(d.key[c], 0u) << w << ": extra rows have a Modbus key only";
    } else {
      EXPECT_FALSE(inRanges) << w << ": a main row inside an extra range is never looked up";
      bool anyKey = false;
      for (int c = 0; c < kBusColumns; ++c) anyKey |= d.key[c] != 0;
      EXPECT_TRUE(anyKey) << w << ": a row without any bus key is never found";
    }
  }
}

// No two variables share bytes, except the first-register row placed on
// the upper half of a register pair whose Modbus key is one higher.
void CheckOverlaps(const VariableTable& main, const VariableTable& extra) {
  struct Item {
    uint32_t start, end;
    const VariableTable* t;
    uint32_t r;
  };
  std::vector<Item> items;
  for (const VariableTable* t : {&main, &extra}) {
    for (uint32_t r = 0; r < t->count; ++r) {
      const VarDescriptor& d = t->rows[r];
      if (PlaceIsConst(d.var)) continue;
      items.push_back({d.var, d.var + VarSize(d.attr), t, r});
    }
  }
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
  for (size_t i = 0; i < items.size(); ++i) {
    for (size_t j = i + 1; j < items.size() && items[j].start < items[i].end; ++j) {
      const VarDescriptor& a = items[i].t->rows[items[i].r];
      const VarDescriptor& b = items[j].t->rows[items[j].r];
      const bool allowed = items[i].t == &main && items[j].t == &main && VarSpan(a.attr) >= 2 &&
                           VarSpan(b.attr) == 1 && b.var == a.var + 2 && VarSize(a.attr) == 4 &&
                           b.key[0] + 1 == a.key[0];
      EXPECT_TRUE(allowed) << Where(*items[i].t, items[i].r) << " and " << Where(*items[j].t, items[j].r)
                           << " overlap";
    }
  }
}

// A key and sub-index name one row per column; the Modbus registers of
// register pairs do not collide with other rows' registers.
void CheckKeys(const VariableTable& t) {
  for (int c = 0; c < kBusColumns; ++c) {
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> seen;
    for (uint32_t r = 0; r < t.count; ++r) {
      const VarDescriptor& d = t.rows[r];
      if (!d.key[c]) continue;
      const auto k = std::make_pair(d.key[c], uint32_t(d.sub[c]));
      const auto [it, fresh] = seen.emplace(k, r);
      EXPECT_TRUE(fresh) << Where(t, r) << " and " << Where(t, it->second) << " share key " << std::hex << d.key[c]
                         << " sub " << std::dec << int(d.sub[c]) << " in column " << c;
    }
  }
  std::map<uint32_t, uint32_t> regs;  // register -> row
  for (uint32_t r = 0; r < t.count; ++r) {
    const VarDescriptor& d = t.rows[r];
    if (!d.key[0]) continue;
    const uint32_t span = VarSpan(d.attr);
    const uint32_t first = span == 3 ? d.key[0] - 3 : span == 2 ? d.key[0] - 1 : d.key[0];
    for (uint32_t reg = first; reg <= d.key[0]; ++reg) {
      const auto it = regs.find(reg);
      if (it != regs.end()) {
        const VarDescriptor& o = t.rows[it->second];
        const bool partner = (VarSpan(d.attr) == 1 && VarSpan(o.attr) >= 2 && d.key[0] + 1 == o.key[0]) ||
                             (VarSpan(o.attr) == 1 && VarSpan(d.attr) >= 2 && o.key[0] + 1 == d.key[0]);
        EXPECT_TRUE(partner) << Where(t, r) << " and " << Where(t, it->second) << " share Modbus register "
                             << std::hex << reg;
      } else {
        regs[reg] = r;
      }
    }
  }
}

// CANopen arrays and records start at sub-index 0; a number-of-entries row
// counts up to the highest sub-index.
void CheckObjects(const VariableTable& t) {
  std::map<uint32_t, std::vector<uint32_t>> objects;  // index -> rows
  for (uint32_t r = 0; r < t.count; ++r) {
    const VarDescriptor& d = t.rows[r];
    if (d.key[kColCanOpen] && VarKind(d.attr) != 0) objects[d.key[kColCanOpen]].push_back(r);
  }
  for (const auto& [index, rows] : objects) {
    uint32_t highest = 0;
    const VarDescriptor* zero = nullptr;
    for (uint32_t r : rows) {
      highest = std::max<uint32_t>(highest, t.rows[r].sub[kColCanOpen]);
      if (t.rows[r].sub[kColCanOpen] == 0) zero = &t.rows[r];
    }
    ASSERT_NE(zero, nullptr) << t.name << ": object " << std::hex << index << " has no sub-index 0";
    if (PlaceIsConst(zero->var)) {
      EXPECT_EQ(zero->max, highest) << t.name << ": count of object " << std::hex << index;
    }
  }
}

TEST(DictTables, RowCountsWithinTheMaxima) {
  for (const Line& l : Lines()) {
    EXPECT_LE(l.main->count, l.mainMax) << l.main->name;
    EXPECT_LE(l.extra->count, l.extraMax) << l.extra->name;
  }
}

TEST(DictTables, RowsAreWellFormed) {
  for (const Line& l : Lines()) {
    CheckRows(l, *l.main, false);
    CheckRows(l, *l.extra, true);
  }
}

TEST(DictTables, VariablesDoNotOverlap) {
  for (const Line& l : Lines()) CheckOverlaps(*l.main, *l.extra);
}

TEST(DictTables, KeysAreUnique) {
  for (const Line& l : Lines()) {
    CheckKeys(*l.main);
    CheckKeys(*l.extra);
  }
}

TEST(DictTables, CanOpenObjectsAreComplete) {
  for (const Line& l : Lines()) CheckObjects(*l.main);
}

// The search lists come out sorted and every keyed row is found by its own
// place through them.
TEST(DictTables, SearchListsAreSortedAndFindEveryRow) {
  for (const Line& l : Lines()) {
    VarTableIndex index;
    DevBuildVariableIndexLists(*l.main, index);
    for (int c = 0; c < kBusColumns; ++c) {
      const auto& a = index.address[c];
      const auto& k = index.keys[c];
      EXPECT_TRUE(std::is_sorted(a.begin(), a.end(),
                                 [](const VarAddressEntry& x, const VarAddressEntry& y) { return x.place < y.place; }));
      EXPECT_TRUE(std::is_sorted(k.begin(), k.end(), [](const VarKeyEntry& x, const VarKeyEntry& y) {
        return x.key != y.key ? x.key < y.key : x.sub < y.sub;
      }));
      for (const VarAddressEntry& e : a) {
        EXPECT_EQ(DevFindByPlace(e.place, l.main, a.data(), static_cast<uint32_t>(a.size())), e.row)
            << Where(*l.main, e.row) << " column " << c;
      }
    }
    ExtraIndex extra;
    DevBuildExtraIndexList(*l.extra, extra);
    EXPECT_EQ(extra.count(), l.extra->count);
    for (const VarAddressEntry& e : extra.address) {
      EXPECT_EQ(DevFindByPlace(e.place, l.extra, extra.address.data(), extra.count()), e.row)
          << Where(*l.extra, e.row);
    }
  }
}

// Every bus key says where it comes from, and the two halves of a register
// pair agree. The counts per table, column and source are printed so that a
// review sees how much of a table a real drive would not understand.
TEST(DictTables, EveryKeyHasItsSource) {
  static const char* const kCol[kBusColumns] = {"mb", "co", "pn", "pb", "eip"};
  static const char* const kSrc[5] = {"none", "given", "inferred", "ours", "user"};
  for (const Line& l : Lines()) {
    for (const VariableTable* t : {l.main, l.extra}) {
      uint32_t counts[kBusColumns][5] = {};
      std::map<uint32_t, const VarDescriptor*> byPlace;
      for (uint32_t r = 0; r < t->count; ++r) byPlace[t->rows[r].var] = &t->rows[r];
      for (uint32_t r = 0; r < t->count; ++r) {
        const VarDescriptor& d = t->rows[r];
        for (int c = 0; c < kBusColumns; ++c) {
          if (d.key[c] == 0) {
            EXPECT_EQ(d.src[c], kKeyNone) << Where(*t, r) << ": a source without a key in column " << kCol[c];
            continue;
          }
          EXPECT_TRUE(d.src[c] == kKeyGiven || d.src[c] == kKeyInferred || d.src[c] == kKeyOurs)
              << Where(*t, r) << ": key source " << int(d.src[c]) << " in column " << kCol[c];
          if (d.src[c] < 5) ++counts[c][d.src[c]];
        }
        // The first register of a pair is numbered like the pair.
        if (VarSpan(d.attr) == 1 && byPlace.count(d.var - 2)) {
          const VarDescriptor& pair = *byPlace[d.var - 2];
          if (pair.key[0] == d.key[0] + 1) {
            EXPECT_EQ(d.src[0], pair.src[0]) << Where(*t, r) << ": the halves of a register pair differ in source";
          }
        }
        // Registers from 0x4000 on are the numbering of our own in the VC2
        // main table (0x4000 + offset, 0x6000 + live offset).
        if (t == &Vc2VariableTable && d.key[0] >= 0x4000) {
          EXPECT_EQ(d.src[0], kKeyOurs) << Where(*t, r) << ": register " << std::hex << d.key[0];
        }
      }
      std::ostringstream o;
      o << t->name << ":";
      for (int c = 0; c < kBusColumns; ++c) {
        o << " " << kCol[c];
        for (int s = 1; s < 4; ++s) o << " " << kSrc[s] << "=" << counts[c][s];
        o << ";";
      }
      std::printf("%s\n", o.str().c_str());
    }
  }
}

// Rows corrected against the AFE's field table: the control source reaches
// EtherNet/IP (6), and the inputs over bus carry the AFE's EtherNet/IP
// elements (316 element 0, then 2..8).
TEST(DictTables, AfeRowsCarryTheAfesLimitsAndKeys) {
  const VarDescriptor* source = DictRow(AfeFields::kControlSource);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(VarMinValue(*source), 0);
  EXPECT_EQ(VarMaxValue(*source), 6);
  EXPECT_EQ(AfeFields::kControlSource.offset, 94u);
  struct Element {
    DictImageField field;
    uint8_t sub;
  } elements[] = {{AfeFields::kFieldbusInputIN0Function, 0}, {AfeFields::kFieldbusInputIN1Function, 2},
                  {AfeFields::kFieldbusInputIN2Function, 3}, {AfeFields::kFieldbusInputIN3Function, 4},
                  {AfeFields::kFieldbusInputIN4Function, 5}, {AfeFields::kFieldbusInputIN5Function, 6},
                  {AfeFields::kFieldbusInputIN6Function, 7}, {AfeFields::kFieldbusInputIN7Function, 8}};
  for (const Element& e : elements) {
    const VarDescriptor* row = DictRow(e.field);
    ASSERT_NE(row, nullptr) << e.field.offset;
    EXPECT_EQ(row->key[kColEip], 0x658Du) << e.field.offset;
    EXPECT_EQ(row->sub[kColEip], e.sub) << e.field.offset;
  }
}

// The keys the drive's documentation gives for the Profinet default
// telegram (the PNUs of both lists with their sizes) and for the
// EtherNet/IP assembly map (the auxiliary table's 0x224..0x227): each names
// one row of the size the documentation gives, at the place of the field it
// describes, as a given key, so that it goes on the wire and a drive
// knowing only the documented keys answers it.
TEST(DictTables, Vc2RowsCarryTheDocumentedTelegramAndAssemblyKeys) {
  auto byKey = [](const VariableTable& t, int col, uint32_t key) -> const VarDescriptor* {
    for (uint32_t r = 0; r < t.count; ++r)
      if (t.rows[r].key[col] == key && t.rows[r].sub[col] == 0) return &t.rows[r];
    return nullptr;
  };
  struct Pnu {
    uint32_t pnu;
    uint32_t size;
    uint32_t place;  // kPlaceNone: the documented variable has no field
  } pnus[] = {
      // set-point list
      {967, 2, kPlaceLive + 1166}, {802, 2, 7330}, {800, 2, kPlaceLive + 1174}, {80, 4, 1728}, {81, 4, 1732},
      {804, 2, kPlaceLive + 1182}, {127, 4, 1552},
      // The documented 2-byte acceleration and deceleration match no field
      // (1736 and 1740 are 4 bytes): no row carries them yet.
      {82, 2, kPlaceNone}, {83, 2, kPlaceNone},
      // The parameter list's special names of PNUs 664, 675, 679, 685, 701
      // and 702 (winder and wire guide) are tied to no field by the
      // documentation, only by a like caption: a guessed PNU would write
      // another parameter of the drive, so none is given.
      {675, 4, kPlaceNone}, {701, 4, kPlaceNone}, {702, 2, kPlaceNone}, {685, 2, kPlaceNone}, {679, 2, kPlaceNone},
      // actual-value list: the selection index check, the PROFIdrive
      // position of its own, the filtered speed and current, the alarm bits
      {968, 2, kPlaceLive + 1170}, {803, 2, kPlaceLive + 768}, {801, 2, kPlaceLive + 1178},
      {88, 4, DictPlace(Vc2Fields::kPrfMeasuredPosition)}, {230, 2, kPlaceLive + 2524}, {231, 2, kPlaceLive + 2528},
      {12, 4, kPlaceLive + 752}};
  for (const Pnu& p : pnus) {
    const VarDescriptor* d = byKey(Vc2VariableTable, kColProfinet, p.pnu);
    if (p.place == kPlaceNone) {
      EXPECT_EQ(d, nullptr) << "PNU " << p.pnu;
      continue;
    }
    ASSERT_NE(d, nullptr) << "PNU " << p.pnu;
    EXPECT_EQ(d->var, p.place) << "PNU " << p.pnu;
    EXPECT_EQ(VarSize(d->attr), p.size) << "PNU " << p.pnu;
    EXPECT_EQ(d->src[kColProfinet], kKeyGiven) << "PNU " << p.pnu;
  }
  // The PROFIdrive position is also Profibus parameter 88.
  const VarDescriptor* pb88 = byKey(Vc2VariableTable, kColProfibus, 88);
  ASSERT_NE(pb88, nullptr);
  EXPECT_EQ(pb88->var, DictPlace(Vc2Fields::kPrfMeasuredPosition));

  struct Aux {
    uint32_t key;
    uint32_t place;
  } aux[] = {{0x224, 5976}, {0x225, 5880}, {0x226, 5978}, {0x227, 5928}};
  for (const Aux& a : aux) {
    const VarDescriptor* d = byKey(Vc2ExtraTable, kColModbus, a.key);
    ASSERT_NE(d, nullptr) << std::hex << a.key;
    EXPECT_EQ(d->var, a.place) << std::hex << a.key;
    EXPECT_EQ(d->src[kColModbus], kKeyGiven) << std::hex << a.key;
  }
}

}  // namespace

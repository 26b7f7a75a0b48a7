/*
 * Turns the address of a parameter value in memory, or a bus key, into a row of the selected
 * line's descriptor tables. Selecting a line rebuilds its sorted search lists and then points the
 * active context at them, so a selection must come before lookups through that context. A lookup
 * first reduces the address to a place, a number shared by both images, then searches the extra
 * table if the place lies in an extra range, and otherwise the main table through one bus column's
 * list. The context, the lists and the mask of shown warnings are shared state.
 */
#include "core/DevDict.h"
#include "core/DevUserDict.h"
#include "core/DictWarningHold.h"

#include <algorithm>
#include <bit>
#include <cstring>

// DevVarValue copies 1 or 2 bytes into the start of a zeroed 32-bit word; on a big-endian machine
// they would land in the high bytes and give a wrong number.
static_assert(std::endian::native == std::endian::little, "image values are read as little-endian");

namespace {

// Constant defaults from which DevInitExtraRanges restores the writable arrays below. Ranges are
// half-open, and a range's position in the array is the index DevInExtraRange reports, so the
// order matters.
constexpr ExtraAddressRange kVc2Ranges[kExtraRangeCount] = {
    {28, 196}, {0, 28}, {7740, 7772}, {7772, 7872}, {5880, 5980}, {7384, 7740},
    {kPlaceLive, kPlaceLive + kVc2LiveExtraBytes}};
constexpr ExtraAddressRange kAfeRanges[kExtraRangeCount] = {
    {28, 212}, {0, 28}, {3292, 3324}, {3324, 3424}, {3536, 3636}, {2936, 3292},
    {kPlaceLive, kPlaceLive + kAfeLiveExtraBytes}};

// Slot 0 is VC2, slot 1 AFE; a slot counts only once its flag in g_lineImagesSet is true.
DictImages g_lineImages[2];
bool g_lineImagesSet[2] = {false, false};
uint32_t g_warningMask = 0;

// Answers -1 for an unknown bus type and leaves the reaction to the caller: DevBusColumn falls
// back to Modbus, DevBusKind answers 0 and DevLookup gives up.
int ColumnOfBus(uint16_t busType) {
  switch (busType) {
    case 0:
    case 1: return kColModbus;
    case 2:
    case 3: return kColCanOpen;
    case 4: return kColProfinet;
    case 5: return kColProfibus;
    case 6: return kColEip;
    default: return -1;
  }
}

// Halves a sorted list until one end equals a or the ends are neighbours. It does not say whether
// a was found, so the caller must test both lo and hi. n must be at least 1, since n - 1 would
// wrap. With values 10, 20, 30, 40 and a = 20, half is 1, the entry at 1 is not below 20, so hi
// becomes 1 and the next pass stops with lo = 0, hi = 1. Among equal values the hit need not be
// the first.
template <typename Entry, typename Get>
void BracketSearch(const Entry* list, uint32_t n, uint32_t a, Get get, uint32_t& lo, uint32_t& hi) {
  lo = 0;
  hi = n - 1;
  uint32_t half;
  do {
    if (get(list[hi]) == a || get(list[lo]) == a) break;
    half = (hi - lo) / 2;
    if (get(list[lo + half]) < a) {
      lo = lo + half;
    } else {
      hi = lo + half;
    }
  } while (half != 0);
}

}  // namespace

// A selected context keeps a pointer to these arrays, not a copy, so a change here affects its
// lookups at once.
ExtraAddressRange Vc2ExtraRanges[kExtraRangeCount] = {
    {28, 196}, {0, 28}, {7740, 7772}, {7772, 7872}, {5880, 5980}, {7384, 7740},
    {kPlaceLive, kPlaceLive + kVc2LiveExtraBytes}};
ExtraAddressRange AfeExtraRanges[kExtraRangeCount] = {
    {28, 212}, {0, 28}, {3292, 3324}, {3324, 3424}, {3536, 3636}, {2936, 3292},
    {kPlaceLive, kPlaceLive + kAfeLiveExtraBytes}};

MapEntryCounts Vc2PnMapCounts;
MapEntryCounts Vc2EipMapCounts;
MapEntryCounts AfePnMapCounts;
MapEntryCounts AfeEipMapCounts;

// ---- Selection ---------------------------------------------------------------

void DevSetLineImages(DictLine line, const DictImages& images) {
  const int i = line == DictLine::Vc2 ? 0 : 1;
  g_lineImages[i] = images;
  g_lineImagesSet[i] = true;
}

// Falls back to the global record's images until DevSetLineImages has been called for the line.
DictImages DevLineImages(DictLine line) {
  const int i = line == DictLine::Vc2 ? 0 : 1;
  return g_lineImagesSet[i] ? g_lineImages[i] : DevGlobalLineImages(line);
}

void DevInitExtraRanges() {
  std::copy(std::begin(kVc2Ranges), std::end(kVc2Ranges), Vc2ExtraRanges);
  std::copy(std::begin(kAfeRanges), std::end(kAfeRanges), AfeExtraRanges);
}

// The static object keeps its address for the whole run, so a context may hold a pointer to it
// while the lists inside are rebuilt.
VarTableIndex& Vc2Index() {
  static VarTableIndex index;
  return index;
}
VarTableIndex& AfeIndex() {
  static VarTableIndex index;
  return index;
}
ExtraIndex& Vc2ExtraIndex() {
  static ExtraIndex index;
  return index;
}
ExtraIndex& AfeExtraIndex() {
  static ExtraIndex index;
  return index;
}

// Builds, per bus column, one list sorted by place and one sorted by key. The binary searches
// depend on this order, so the lists must be rebuilt when the table changes.
void DevBuildVariableIndexLists(const VariableTable& table, VarTableIndex& index) {
  for (int c = 0; c < kBusColumns; ++c) {
    index.address[c].clear();
    index.keys[c].clear();
    index.address[c].reserve(table.count);
    index.keys[c].reserve(table.count);
  }
  // Row numbers travel as 16 bits.
  const uint32_t rows = std::min<uint32_t>(table.rows ? table.count : 0, 0x10000);
  for (uint32_t r = 0; r < rows; ++r) {
    const VarDescriptor& d = table.rows[r];
    for (int c = 0; c < kBusColumns; ++c) {
      // Key 0 means the row does not exist on this bus. Leaving it out is why a field can be
      // missing from one column and still be found through another.
      if (d.key[c] == 0) continue;
      index.address[c].push_back({d.var, static_cast<uint16_t>(r)});
      index.keys[c].push_back({static_cast<uint16_t>(r), d.key[c], d.sub[c]});
    }
  }
  for (int c = 0; c < kBusColumns; ++c) {
    std::stable_sort(index.address[c].begin(), index.address[c].end(),
                     [](const VarAddressEntry& a, const VarAddressEntry& b) { return a.place < b.place; });
    // Sorting by sub within a key puts an object's entries side by side in element order, which
    // DevLookupArrayEntry relies on when it steps from the first entry to element e.
    std::stable_sort(index.keys[c].begin(), index.keys[c].end(), [](const VarKeyEntry& a, const VarKeyEntry& b) {
      return a.key != b.key ? a.key < b.key : a.sub < b.sub;
    });
  }
}

void DevBuildExtraIndexList(const VariableTable& table, ExtraIndex& index) {
  index.address.clear();
  index.address.reserve(table.count);
  // The extra list counts in 16 bits.
  const uint32_t rows = std::min<uint32_t>(table.rows ? table.count : 0, 0xFFFF);
  for (uint32_t r = 0; r < rows; ++r) {
    // Extra rows are reached by their Modbus key alone, so one list is enough and a row without
    // that key cannot be found.
    if (table.rows[r].key[kColModbus] != 0) index.address.push_back({table.rows[r].var, static_cast<uint16_t>(r)});
  }
  std::stable_sort(index.address.begin(), index.address.end(),
                   [](const VarAddressEntry& a, const VarAddressEntry& b) { return a.place < b.place; });
}

void Vc2BuildAuxVariableIndexList() { DevBuildExtraIndexList(Vc2ExtraTableInUse(), Vc2ExtraIndex()); }
void Vc2BuildVariableIndexLists() { DevBuildVariableIndexLists(Vc2MainTableInUse(), Vc2Index()); }
void AfeBuildExtraIndex() { DevBuildExtraIndexList(AfeExtraTableInUse(), AfeExtraIndex()); }
void AfeBuildParamIndex() { DevBuildVariableIndexLists(AfeMainTableInUse(), AfeIndex()); }

// The context stores the pointers to tables, ranges and indexes, so what they point at must
// outlive it. The DictLineTables struct itself may be a local, as its members are copied out.
void DevSelectDictionary(DictContext& ctx, const DictLineTables& tables, const DictImages& images,
                         VarTableIndex& index, ExtraIndex& extraIndex) {
  DevBuildExtraIndexList(*tables.extra, extraIndex);
  DevBuildVariableIndexLists(*tables.main, index);
  // Clears leftovers of the previous line before the fields are filled.
  ctx = DictContext{};
  ctx.images = images;
  ctx.imageSize = kDictImageSize;
  ctx.busFlagOffset = tables.busFlagOffset;
  ctx.controlSourceOffset = tables.controlSourceOffset;
  ctx.extraRanges = tables.ranges;
  ctx.extraRangeCount = tables.rangeCount;
  ctx.index = &index;
  ctx.table = tables.main;
  ctx.extraIndex = &extraIndex;
  ctx.extraTable = tables.extra;
  ctx.line = tables.line;
}

void DevSelectVc2Dictionary() {
  const DictLineTables t{&Vc2MainTableInUse(), &Vc2ExtraTableInUse(), Vc2ExtraRanges, kExtraRangeCount,
                         kVc2BusFlagOffset, kVc2ControlSourceOffset, 1};
  DevSelectDictionary(DictActive(), t, DevLineImages(DictLine::Vc2), Vc2Index(), Vc2ExtraIndex());
}

void DevSelectAfeDictionary() {
  const DictLineTables t{&AfeMainTableInUse(), &AfeExtraTableInUse(), AfeExtraRanges, kExtraRangeCount,
                         kAfeBusFlagOffset, kAfeControlSourceOffset, 3};
  DevSelectDictionary(DictActive(), t, DevLineImages(DictLine::Afe), AfeIndex(), AfeExtraIndex());
}

// ---- Small mappings ------------------------------------------------------------

int DevBusColumn(const VariableTable* table, uint16_t busType) {
  // Extra tables are indexed in the Modbus column alone, whatever bus is in use.
  if (table && table->extra) return kColModbus;
  const int c = ColumnOfBus(busType);
  return c < 0 ? kColModbus : c;
}

uint8_t DevBusKind(uint16_t busType) {
  const int c = ColumnOfBus(busType);
  return c < 0 ? 0 : static_cast<uint8_t>(c + 1);
}

uint16_t DevBusTypeOfSlot(int viewIndex) {
  const DictContext& ctx = DictActive();
  // Checks that both bytes of the word lie inside the image before they are read.
  if (ctx.imageSize == 0 || ctx.controlSourceOffset + 2 > ctx.imageSize) return 0xFFFF;
  const uint8_t* img = viewIndex == 0 ? ctx.images.image0 : viewIndex == 1 ? ctx.images.image1 : nullptr;
  if (!img) return 0xFFFF;
  uint16_t v;
  std::memcpy(&v, img + ctx.controlSourceOffset, 2);
  return v;
}

// The same field gives the same place from either image: image 1 + 90 and image 0 + 90 both answer
// 90. Live values get kPlaceLive added, which keeps them apart from image offsets.
uint32_t DevPlaceOf(const DictContext& ctx, const void* address) {
  if (!address || ctx.imageSize == 0) return kPlaceNone;
  const auto a = reinterpret_cast<uintptr_t>(address);
  auto inside = [a](const uint8_t* base, uint32_t size, uint32_t& off) {
    if (!base) return false;
    const auto b = reinterpret_cast<uintptr_t>(base);
    // Comparing the difference with the size avoids forming base + size, which could overflow.
    if (a < b || a - b >= size) return false;
    off = static_cast<uint32_t>(a - b);
    return true;
  };
  uint32_t off;
  if (inside(ctx.images.image1, ctx.imageSize, off)) return off;
  if (inside(ctx.images.image0, ctx.imageSize, off)) return off;
  if (inside(ctx.images.live, ctx.images.liveSize, off)) return kPlaceLive + off;
  return kPlaceNone;
}

// The start belongs to a range, the end does not: with the VC2 ranges, place 7772 is outside
// {7740, 7772} and answers index 3. rangeIndex is left untouched on false.
bool DevInExtraRange(const DictContext& ctx, uint32_t place, int& rangeIndex) {
  if (place == kPlaceNone || !ctx.extraRanges) return false;
  for (uint32_t i = 0; i < ctx.extraRangeCount; ++i) {
    if (ctx.extraRanges[i].start <= place && place < ctx.extraRanges[i].end) {
      rangeIndex = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

bool DevInExtraRange(const void* address, int& rangeIndex) {
  const DictContext& ctx = DictActive();
  return DevInExtraRange(ctx, DevPlaceOf(ctx, address), rangeIndex);
}

const uint8_t* DevVarData(const DictContext& ctx, const VarDescriptor& d, uint32_t bytes) {
  // A constant has no more than 4 bytes to point at.
  if (bytes > 4 && PlaceIsConst(d.var)) return nullptr;
  if (PlaceIsImage(d.var)) {
    if (!ctx.images.image0 || d.var + bytes > ctx.imageSize) return nullptr;
    return ctx.images.image0 + d.var;
  }
  if (PlaceIsLive(d.var)) {
    const uint32_t n = d.var - kPlaceLive;
    if (!ctx.images.live || n + bytes > ctx.images.liveSize) return nullptr;
    return ctx.images.live + n;
  }
  // The pointer leads into the descriptor itself, so it is valid only as long as d is.
  if (PlaceIsConst(d.var)) return reinterpret_cast<const uint8_t*>(&d.min);
  return nullptr;
}

int64_t DevVarValue(const DictContext& ctx, const VarDescriptor& d) {
  const uint32_t size = VarSize(d.attr);
  if (size != 1 && size != 2 && size != 4) return 0;
  const uint8_t* p = DevVarData(ctx, d, size);
  if (!p) return 0;
  uint32_t raw = 0;
  std::memcpy(&raw, p, size);
  // Narrowing to the signed type of the row's size extends the sign: a byte 0xFE reads as -2 when
  // signed and as 254 otherwise.
  if (VarSigned(d.attr)) {
    if (size == 1) return static_cast<int8_t>(raw);
    if (size == 2) return static_cast<int16_t>(raw);
    return static_cast<int32_t>(raw);
  }
  return raw;
}

const VarDescriptor* DevRow(const VariableTable* table, int row) {
  if (!table || !table->rows || row < 0 || static_cast<uint32_t>(row) >= table->count) return nullptr;
  return &table->rows[row];
}

// ---- Lookups ------------------------------------------------------------------------

int DevFindByPlace(uint32_t place, const VariableTable* table, const VarAddressEntry* list, uint32_t n) {
  if (!table || !list || n == 0 || place == kPlaceNone) return -1;
  uint32_t lo, hi;
  BracketSearch(list, n, place, [](const VarAddressEntry& e) { return e.place; }, lo, hi);
  // The hit is confirmed against the row itself.
  for (uint32_t i : {lo, hi}) {
    // The bracket also comes back for a place the list lacks, so the ends prove nothing until
    // compared.
    const VarDescriptor* d = DevRow(table, list[i].row);
    if (d && d->var == place) return list[i].row;
  }
  return -1;
}

// The address is resolved in the active dictionary, so table and list must belong to it too.
int DevFindByAddress(const void* address, const VariableTable* table, const VarAddressEntry* list, uint32_t n) {
  return DevFindByPlace(DevPlaceOf(DictActive(), address), table, list, n);
}

// The extra ranges are tested before the bus type: VC2 place 30 goes to the extra table on any
// bus, and a miss there is not retried in the main table. A result can therefore carry a table
// with row -1; callers must test the row.
DictLookupResult DevLookup(const DictContext& ctx, uint16_t busType, const void* address, uint8_t kind) {
  DictLookupResult r;
  r.kind = kind;
  const uint32_t place = DevPlaceOf(ctx, address);
  int range;
  if (DevInExtraRange(ctx, place, range)) {
    r.table = ctx.extraTable;
    r.kind = 0;
    if (ctx.extraIndex && ctx.extraTable) {
      r.count = ctx.extraIndex->count();
      r.row = DevFindByPlace(place, ctx.extraTable, ctx.extraIndex->address.data(), r.count);
    }
    return r;
  }
  const int c = ColumnOfBus(busType);
  if (c < 0 || !ctx.table || !ctx.index) {
    r.table = nullptr;
    return r;
  }
  r.table = ctx.table;
  r.kind = static_cast<uint8_t>(c + 1);
  r.count = static_cast<uint32_t>(ctx.index->address[c].size());
  if (r.count != 0) r.row = DevFindByPlace(place, ctx.table, ctx.index->address[c].data(), r.count);
  return r;
}

DictLookupResult DevLookup(uint16_t busType, const void* address, uint8_t kind) {
  return DevLookup(DictActive(), busType, address, kind);
}

DictLookupResult DevLookupHeld(const DictContext& ctx, uint16_t busType, const void* address) {
  DictLookupResult r = DevLookup(ctx, busType, address);
  // Stops on a hit, on a miss in the extra table and on an unknown bus type, whose table is null.
  // Past this point the field belongs to the main table.
  if (r.row >= 0 || r.table != ctx.table || !ctx.table || !ctx.index) return r;
  // The row is in the address list of every bus it has a key on: any of
  // them finds it.
  const uint32_t place = DevPlaceOf(ctx, address);
  for (int c = 0; c < kBusColumns; ++c) {
    const auto& list = ctx.index->address[c];
    const int row = DevFindByPlace(place, ctx.table, list.data(), static_cast<uint32_t>(list.size()));
    if (row >= 0) {
      // Only the row is replaced; count and kind still describe the bus that was asked for.
      r.row = row;
      break;
    }
  }
  return r;
}

bool DevHoldsField(const void* address) {
  const DictContext& ctx = DictActive();
  // Bus type 1 merely gets past the unknown-type exit of DevLookupHeld, which then tries the other
  // columns.
  return DevLookupHeld(ctx, 1, address).row >= 0;
}

const VariableTable* DevLookupVar(const void* address, int viewIndex, int& row) {
  const DictContext& ctx = DictActive();
  row = -1;
  const uint32_t place = DevPlaceOf(ctx, address);
  int range;
  if (DevInExtraRange(ctx, place, range)) {
    if (ctx.extraIndex && ctx.extraTable)
      row = DevFindByPlace(place, ctx.extraTable, ctx.extraIndex->address.data(), ctx.extraIndex->count());
    // The table is returned even when row is -1, so the row, not the pointer, tells whether the
    // field was found.
    return ctx.extraTable;
  }
  if (!ctx.table || !ctx.index) return nullptr;
  const int c = DevBusColumn(ctx.table, DevBusTypeOfSlot(viewIndex));
  const auto& list = ctx.index->address[c];
  row = DevFindByPlace(place, ctx.table, list.data(), static_cast<uint32_t>(list.size()));
  // A field with no key on this bus still has its limits and rights in the
  // row another bus finds.
  if (row < 0) row = DevLookupHeld(ctx, 1, address).row;
  return ctx.table;
}

const VariableTable* DevLookupForSlot(const void* address, int viewIndex, int& row) {
  const DictLookupResult r = DevLookup(DevBusTypeOfSlot(viewIndex), address);
  row = r.row;
  if (r.row < 0 || !r.table) {
    row = -1;
    // A field held with no key on this bus simply has no address on it.
    if (!DevHoldsField(address)) DevWarnIndexOnce(1);
    return nullptr;
  }
  return r.table;
}

const VariableTable* DevLookupEntry(const void* address, uint16_t busType, int& row) {
  // A field with no key on this bus is still listed, from the row another
  // bus finds (its code there shows no address); only a field no bus holds
  // is a fault worth the box.
  const DictLookupResult r = DevLookupHeld(DictActive(), busType, address);
  row = r.row;
  if (r.row < 0 || !r.table) {
    row = -1;
    DevWarnIndexOnce(2);
    return nullptr;
  }
  return r.table;
}

// Finds the object's first entry and steps e entries on in the sorted key list. For key 100 with
// subs 0, 1, 2 at positions 4 to 6, e = 2 answers the row at position 6. e counts entries, not
// subs: with subs 0, 1, 3 it would reach sub 3.
int DevLookupArrayEntry(uint32_t k, uint32_t e, const VariableTable* table, const VarKeyEntry* list, uint32_t n) {
  if (!table || !list || n == 0) return -1;
  uint32_t lo, hi;
  BracketSearch(list, n, k, [](const VarKeyEntry& x) { return x.key; }, lo, hi);
  uint32_t p;
  if (list[hi].key == k) {
    p = hi;
  } else if (list[lo].key == k) {
    p = lo;
  } else {
    return -1;
  }
  // Back to the object's first entry. Stepping back by the hit's sub-index
  // gives the same entry for objects numbered without gaps; walking the key
  // never lands on a neighbouring object when they are not.
  while (p > 0 && list[p - 1].key == k) --p;
  const VarDescriptor* first = DevRow(table, list[p].row);
  if (!first) return -1;
  if (e == 0) return list[p].row;
  // The first row's maximum is the upper limit for e; element 0 has already returned and is not
  // held to it.
  if (static_cast<int64_t>(e) > VarMaxValue(*first)) return -1;
  // An element past the object's last entry would name another object.
  if (e >= n - p || list[p + e].key != k) return -1;
  return DevRow(table, list[p + e].row) ? list[p + e].row : -1;
}

int DevLookupArrayEntry(uint32_t k, uint32_t e, const VariableTable* table, const std::vector<VarKeyEntry>& list) {
  return DevLookupArrayEntry(k, e, table, list.data(), static_cast<uint32_t>(list.size()));
}

// column must be the one the list was built for, since the address test is made against that
// column.
int DevLookupBusAddress(uint32_t k, int column, const VariableTable* table, const std::vector<VarKeyEntry>& list) {
  const auto first =
      std::lower_bound(list.begin(), list.end(), k, [](const VarKeyEntry& x, uint32_t key) { return x.key < key; });
  // A key of ours may share its number with a given one (a user table's row
  // at another place): only an address the drive knows counts.
  for (auto it = first; it != list.end() && it->key == k; ++it) {
    const VarDescriptor* d = DevRow(table, it->row);
    if (d && VarKeyIsBusAddress(*d, column)) return it->row;
  }
  return -1;
}

int DevFindByAddress(const void* address, const VariableTable* table, const std::vector<VarAddressEntry>& list) {
  return DevFindByAddress(address, table, list.data(), static_cast<uint32_t>(list.size()));
}

// ---- Warnings --------------------------------------------------------------------------

void DevWarnIndexOnce(int code) {
  // The mask has 32 bits, hence codes 0 to 31. While warnings are held the bit stays clear, so the
  // same code can still be shown later.
  if (code < 0 || code > 31 || DictWarningsHeld()) return;
  const uint32_t bit = 1u << code;
  if (g_warningMask & bit) return;
  // Set before the callback runs, so a nested call with the same code returns without showing a
  // second text.
  g_warningMask |= bit;
  if (DevHost().warning) DevHost().warning(L"INDEX NOT EXIST " + std::to_wstring(code));
}

uint32_t DevWarningMask() { return g_warningMask; }
void DevResetWarningMaskForTest() { g_warningMask = 0; }

// ---- Map candidate counts --------------------------------------------------------------

MapEntryCounts DevCountMapEntries(const VariableTable& table, const VarTableIndex& index, int column) {
  MapEntryCounts counts;
  if (column < 0 || column >= kBusColumns) return counts;
  for (const VarKeyEntry& e : index.keys[column]) {
    const VarDescriptor* d = DevRow(&table, e.row);
    if (!d) continue;
    const uint32_t cls = column == kColEip ? VarEipMap(d->attr) : VarPnMap(d->attr);
    if (cls == 1) ++counts.class1;
    if (cls == 2) ++counts.class2;
  }
  return counts;
}

// These store totals from the lists as they stand, and selecting a dictionary does not call them;
// run them again after the line's lists are rebuilt.
void DevCountMapEntriesA() { Vc2PnMapCounts = DevCountMapEntries(Vc2MainTableInUse(), Vc2Index(), kColProfinet); }
void DevCountMapEntriesB() { Vc2EipMapCounts = DevCountMapEntries(Vc2MainTableInUse(), Vc2Index(), kColEip); }
void DevCountMapEntriesAfeA() { AfePnMapCounts = DevCountMapEntries(AfeMainTableInUse(), AfeIndex(), kColProfinet); }
void DevCountMapEntriesAfeB() { AfeEipMapCounts = DevCountMapEntries(AfeMainTableInUse(), AfeIndex(), kColEip); }

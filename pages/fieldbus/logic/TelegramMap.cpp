#include "pages/fieldbus/logic/TelegramMap.h"

#include <algorithm>

#include "core/ByteOrder.h"
#include "core/DevDict.h"

namespace {

int Lookup(uint16_t id, const MapDictionary& dict) {
  if (id == 0) return -1;
  return DevLookupBusAddress(id, dict.column, &dict.table(), dict.index().keys[dict.column]);
}

uint8_t SizeOf(uint16_t id, const MapDictionary& dict) {
  const int row = Lookup(id, dict);
  const VarDescriptor* d = row < 0 ? nullptr : DevRow(&dict.table(), row);
  return d ? static_cast<uint8_t>(VarSize(d->attr)) : 0;
}

uint32_t MapClass(const VarDescriptor& d, int column) {
  return column == kColEip ? VarEipMap(d.attr) : VarPnMap(d.attr);
}

uint16_t RecordId(const uint8_t* record, int list, int slot) {
  return byteorder::Le16(record + list * 2 * kMapSlots + slot * 2);
}

}  // namespace

TelegramMapConfig PinnedMapConfig(const EipMapLine& line, uint16_t maxBytes) {
  TelegramMapConfig c;
  c.dict = line.dict;
  c.pinnedFirst = true;
  // A map whose first entry is not the default's opens as the default
  // only: what stood behind it cannot be trusted to match its count.
  c.defaultReplacesList = true;
  for (int list = 0; list < 2; ++list) {
    c.defaults[list] = line.defaults[list];
    c.defaultCounts[list] = line.defaultCounts[list];
    c.maxBytes[list] = maxBytes;
  }
  c.counts = line.counts;
  c.countEntries = line.countEntries;
  return c;
}

TelegramMapConfig EipAssemblyMapConfig(const EipMapLine& line) { return PinnedMapConfig(line, kEipMaxBytes); }

int16_t EipMapListBytes(const uint8_t* record, int list, const MapDictionary& dict) {
  const uint16_t count = byteorder::Le16(record + 96 + (list & 1) * 2);
  const uint16_t n = count < kMapSlots ? count : kMapSlots;
  const VariableTable& table = dict.table();
  const VarTableIndex& index = dict.index();
  int sum = 0;
  for (uint16_t i = 0; i < n; ++i) {
    const int row = DevLookupArrayEntry(RecordId(record, list & 1, i), 0, &table, index.keys[kColEip]);
    if (const VarDescriptor* d = DevRow(&table, row)) sum += static_cast<int>(VarSize(d->attr));
  }
  return static_cast<int16_t>(sum);
}

std::wstring EipIdText(uint16_t id) { return std::to_wstring(id >> 8) + L",1," + std::to_wstring(id & 0xFF); }

TelegramMapConfig AddTelegramConfig(const MapDictionary& dict, uint8_t type) {
  TelegramMapConfig c;
  c.dict = dict;
  c.emptyWhenFirstUnknown = true;
  // The page keeps the stored counts at what the type carries; the editor
  // counts alike, so that a send without an edit leaves them so.
  c.countsFit = true;
  const MapLimits l = AddTelegramLimits(type);
  c.maxBytes[kMapSetList] = l.set;
  c.maxBytes[kMapActList] = l.act;
  return c;
}

MapLimits AddTelegramLimits(uint8_t type) {
  switch (type) {
    case 1: return {4, 8};
    case 2: return {4, 12};
    case 3: return {16, 16};
    default: return {4, 4};
  }
}

TelegramMapModel::TelegramMapModel(const TelegramMapConfig& config) : config_(config) {}

void TelegramMapModel::Load(const uint8_t* record) {
  for (int list = 0; list < 2; ++list) {
    uint16_t* ids = ids_[list];
    for (int i = 0; i < kMapSlots; ++i) ids[i] = RecordId(record, list, i);
    const uint16_t* def = config_.defaults[list];
    if (def && config_.defaultCounts[list] > 0 && ids[0] != def[0]) {
      // Written over the front; what stood after stays, as on the drive
      // (or, for a map that says so, is cleared).
      if (config_.defaultReplacesList) std::fill_n(ids, kMapSlots, 0);
      std::copy_n(def, std::min<int>(config_.defaultCounts[list], kMapSlots), ids);
    }
    if (config_.emptyWhenFirstUnknown && RowOf(ids[0]) < 0) std::fill_n(ids, kMapSlots, 0);
    // Used entries first, in their order: every edit relies on a packed list
    // (an add shifts into the first empty slot at the end).
    std::stable_partition(ids, ids + kMapSlots, [](uint16_t id) { return id != 0; });
    // The record's count is not trusted (a drive or a file may say 30, or 0
    // over a full list): it is what the slots hold.
    Recount(list);
  }
}

void TelegramMapModel::Store(uint8_t* record) const {
  for (int list = 0; list < 2; ++list)
    for (int i = 0; i < kMapSlots; ++i) byteorder::PutLe16(record + list * 2 * kMapSlots + i * 2, ids_[list][i]);
  byteorder::PutLe16(record + 4 * kMapSlots, counts_[kMapSetList]);
  byteorder::PutLe16(record + 4 * kMapSlots + 2, counts_[kMapActList]);
}

int TelegramMapModel::UsedSlots(int list) const {
  return static_cast<int>(std::count_if(ids_[list], ids_[list] + kMapSlots, [](uint16_t id) { return id != 0; }));
}

void TelegramMapModel::Recount(int list) {
  counts_[list] = config_.countsFit ? MapFitCount(ids_[list], MaxBytes(list), config_.dict)
                                    : static_cast<uint16_t>(UsedSlots(list));
}

int TelegramMapModel::RowOf(uint16_t id) const { return Lookup(id, config_.dict); }
uint8_t TelegramMapModel::BytesOf(uint16_t id) const { return SizeOf(id, config_.dict); }

uint16_t TelegramMapModel::Bytes(int list) const {
  unsigned sum = 0;
  for (uint16_t id : ids_[list & 1]) sum += BytesOf(id);
  return static_cast<uint16_t>(sum);
}

uint16_t TelegramMapModel::CandidateLength(int list) const {
  const MapEntryCounts* c = config_.counts;
  if (!c) return 0;
  return (list & 1) == kMapSetList ? c->class1 : c->class2;
}

std::vector<MapCandidate> TelegramMapModel::Candidates(int list) const {
  std::vector<MapCandidate> out;
  // Counted again for the dictionary in force (a maker's table may have
  // replaced the one counted at start-up): the lists are sized by it.
  if (config_.counts && config_.countEntries) config_.countEntries();
  const bool bounded = config_.counts != nullptr;
  const std::size_t length = CandidateLength(list);
  if (bounded) out.reserve(length);
  const MapDictionary& dict = config_.dict;
  const VariableTable& table = dict.table();
  const uint32_t wanted = static_cast<uint32_t>((list & 1) + 1);
  uint32_t lastKey = 0;
  for (const VarKeyEntry& e : dict.index().keys[dict.column]) {
    // The lists are sized by the count: never past it.
    if (bounded && out.size() >= length) break;
    if (e.key == 0 || e.key > 0xFFFF || e.key == lastKey) continue;
    const VarDescriptor* d = DevRow(&table, e.row);
    if (!d || MapClass(*d, dict.column) != wanted || !VarKeyOnWire(*d, dict.column)) continue;
    lastKey = e.key;
    const uint16_t id = static_cast<uint16_t>(e.key);
    const bool mapped = std::find(ids_[list & 1], ids_[list & 1] + kMapSlots, id) != ids_[list & 1] + kMapSlots;
    out.push_back({id, e.row, static_cast<uint8_t>(VarSize(d->attr)), mapped});
  }
  return out;
}

MapAddResult TelegramMapModel::Add(int list, uint16_t id, int& slot) {
  list &= 1;
  uint16_t* ids = ids_[list];
  if (id == 0 || slot < 0 || slot >= kMapSlots) return MapAddResult::NoSelection;
  // Slots, not the count: a count of what fits may be short of them.
  if (UsedSlots(list) >= kMapSlots) return MapAddResult::Full;
  if (std::find(ids, ids + kMapSlots, id) != ids + kMapSlots) return MapAddResult::Mapped;
  if (Bytes(list) + BytesOf(id) > MaxBytes(list)) return MapAddResult::Overflow;
  const int first = FirstMovable();
  int p = std::max(slot, first);
  if (ids[p] != 0) {
    // The list is packed and holds fewer than 24 entries: slot 23 is empty.
    for (int k = kMapSlots - 1; k > p; --k) ids[k] = ids[k - 1];
  } else {
    while (p > first && ids[p - 1] == 0) --p;
  }
  ids[p] = id;
  Recount(list);
  slot = p;
  return MapAddResult::Added;
}

int TelegramMapModel::MoveUp(int list, int slot) {
  uint16_t* ids = ids_[list & 1];
  if (slot < 0 || slot >= kMapSlots) return -1;
  if (slot - 1 >= FirstMovable() && ids[slot] != 0) {
    std::swap(ids[slot - 1], ids[slot]);
    Recount(list & 1);  // what fits may change with the order
  }
  return slot >= 1 ? slot - 1 : -1;
}

int TelegramMapModel::MoveDown(int list, int slot) {
  uint16_t* ids = ids_[list & 1];
  if (slot < 0 || slot >= kMapSlots) return -1;
  if (slot >= FirstMovable() && slot + 1 < kMapSlots && ids[slot] != 0 && ids[slot + 1] != 0) {
    std::swap(ids[slot], ids[slot + 1]);
    Recount(list & 1);
  }
  return slot + 1 < kMapSlots ? slot + 1 : -1;
}

bool TelegramMapModel::Remove(int list, int slot) {
  list &= 1;
  uint16_t* ids = ids_[list];
  if (slot < FirstMovable() || slot >= kMapSlots || ids[slot] == 0) return false;
  int k = slot;
  while (k < kMapSlots - 1 && ids[k] != 0) {
    ids[k] = ids[k + 1];
    ++k;
  }
  ids[k] = 0;
  Recount(list);
  return true;
}

void TelegramMapModel::LoadDefault(int list) {
  list &= 1;
  const uint16_t* def = config_.defaults[list];
  if (!def) return;
  std::fill_n(ids_[list], kMapSlots, 0);
  std::copy_n(def, std::min<int>(config_.defaultCounts[list], kMapSlots), ids_[list]);
  Recount(list);
}

uint16_t MapFitCount(const uint16_t* ids, unsigned maxBytes, const MapDictionary& dict) {
  uint16_t n = 0;
  unsigned total = 0;
  for (int i = 0; i < kMapSlots && total <= maxBytes; ++i) {
    const uint8_t size = SizeOf(ids[i], dict);
    if (size == 0) continue;
    total += size;
    if (total <= maxBytes) ++n;
  }
  return n;
}

MapFitCounts AddTelegramFitCounts(const uint8_t* record, uint8_t type, const MapDictionary& dict) {
  const MapLimits limits = AddTelegramLimits(type);
  auto fit = [&](int list, unsigned max) {
    uint16_t ids[kMapSlots];
    for (int i = 0; i < kMapSlots; ++i) ids[i] = RecordId(record, list, i);
    return MapFitCount(ids, max, dict);
  };
  MapFitCounts c{fit(kMapSetList, limits.set), fit(kMapActList, limits.act), false};
  c.differ = c.set != byteorder::Le16(record + 4 * kMapSlots) || c.act != byteorder::Le16(record + 4 * kMapSlots + 2);
  return c;
}

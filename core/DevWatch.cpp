/*
 * Decides how a variable travels to or from the drive: by its bus key, by its image offset, or not
 * at all. The watch functions resolve entries through Resolve, for the bus the host reports as
 * active, or 0 when the host has no such hook. DevWriteRouteOf and DevBuildWriteDescriptor apply
 * the same VarKeyOnWire test, so a field routed ByOffset or None gets no descriptor.
 * CopyToReadBack stores values and moves the change counter.
 */
#include "core/DevWatch.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "core/DevDict.h"

namespace {

std::atomic<uint32_t> g_readBackChanges{0};

uint16_t ActiveBus() { return DevHost().activeControlSource ? DevHost().activeControlSource() : 0; }

// Writes to the entry once the row is found, not before, so a false return leaves it exactly as it
// was.
bool Resolve(WatchItem& item, uint16_t bus) {
  // A field without a key on this bus is routed as one whose key the drive
  // does not know.
  const DictLookupResult r = DevLookupHeld(DictActive(), bus, item.field);
  const VarDescriptor* d = DevRow(r.table, r.row);
  if (!d) return false;
  const int col = DevBusColumn(r.table, bus);
  item.busKey = static_cast<uint16_t>(d->key[col] & 0xFFFF);
  item.sub = d->sub[col];
  item.attr = d->attr;
  item.kind = r.kind;
  item.route = kWatchByKey;
  item.imageOffset = 0;
  if (!VarKeyOnWire(*d, col)) {
    // The drive would not know this key: it never goes out.
    item.busKey = 0;
    item.sub = 0;
    // At least one byte is demanded, so a row of size 0 cannot be placed at the very end of the
    // image.
    if (PlaceIsImage(d->var) && d->var + std::max<uint32_t>(VarSize(d->attr), 1) <= kDictImageSize) {
      item.route = kWatchByOffset;
      item.imageOffset = static_cast<uint16_t>(d->var);
    } else {
      item.route = kWatchLeftOut;
    }
  }
  return true;
}

}  // namespace

void DevResolveWatchList(WatchItem* items, uint16_t count) {
  if (!items) return;
  // Read once, so that the whole list is resolved for the same bus.
  const uint16_t bus = ActiveBus();
  for (uint16_t i = 0; i < count; ++i) {
    if (!Resolve(items[i], bus)) {
      DevWarnIndexOnce(4);
      return;
    }
  }
}

void DevResolveWatchItem(WatchItem& item) {
  if (!Resolve(item, ActiveBus())) DevWarnIndexOnce(5);
}

bool DevResolveWatchItemOrLeaveOut(WatchItem& item) {
  if (Resolve(item, ActiveBus())) return true;
  // Kind, attribute word and image offset keep their earlier values; the route tells the reader to
  // ignore them.
  item.busKey = 0;
  item.sub = 0;
  item.route = kWatchLeftOut;
  return false;
}

DevWriteRoute DevWriteRouteOf(const void* address, uint16_t busType, uint32_t& offset, uint32_t& length) {
  offset = 0;
  length = 0;
  const DictLookupResult r = DevLookupHeld(DictActive(), busType, address);
  const VarDescriptor* d = DevRow(r.table, r.row);
  if (!d) return DevWriteRoute::ByKey;
  const int col = DevBusColumn(r.table, busType);
  if (VarKeyOnWire(*d, col)) return DevWriteRoute::ByKey;
  if (!PlaceIsImage(d->var)) return DevWriteRoute::None;
  const uint32_t size = VarSize(d->attr);
  // A range write carries 1 to 4 bytes that end inside the image: four bytes can start at
  // kDictImageSize - 4 at the latest.
  if (size == 0 || size > 4 || d->var + size > kDictImageSize) return DevWriteRoute::None;
  offset = d->var;
  length = size;
  return DevWriteRoute::ByOffset;
}

bool DevBuildWriteDescriptor(const void* address, VarWriteDescriptor& desc, uint16_t busType) {
  const DictContext& ctx = DictActive();
  const DictLookupResult r = DevLookup(ctx, busType, address);
  const VarDescriptor* d = DevRow(r.table, r.row);
  if (!d) {
    DevWarnIndexOnce(3);
    return false;
  }
  const int col = DevBusColumn(r.table, busType);
  // A key the drive does not know would change some other variable of the
  // drive: such a variable is written by its image offset (DevWriteRouteOf).
  if (!VarKeyOnWire(*d, col)) return false;
  const uint32_t size = VarSize(d->attr);
  const uint32_t span = VarSpan(d->attr);
  const bool pair = r.kind == 1 && (span == 2 || span == 3);
  const uint32_t bytes = pair ? 4 : (size > 4 ? 4 : size);
  // A row whose variable lies outside its block gives nothing to send.
  const uint8_t* value = DevVarData(ctx, *d, bytes);
  if (!value) return false;

  desc.bytes[2] = d->sub[col];
  // The top two bits are kept, so a store flag set beforehand survives. Size 2 with kind 1 gives
  // (2 << 3) | 1 = 0x11; a register pair then adds 0x40, giving 0x51.
  desc.bytes[3] = static_cast<uint8_t>((desc.bytes[3] & 0xC0) | ((size & 7) << 3) | (r.kind & 7));
  std::memset(desc.bytes + 4, 0, 4);
  // A register pair is addressed one key below the row's own: 101 goes out as 100.
  const uint32_t key = pair ? d->key[col] - 1 : d->key[col];
  desc.bytes[0] = static_cast<uint8_t>(key & 0xFF);
  desc.bytes[1] = static_cast<uint8_t>((key >> 8) & 0xFF);
  if (pair) {
    desc.bytes[3] |= 0x40;
  } else {
    desc.bytes[3] &= static_cast<uint8_t>(~0x40);
  }
  std::memcpy(desc.bytes + 4, value, bytes);
  return true;
}

uint32_t ReadBackChanges() { return g_readBackChanges.load(std::memory_order_relaxed); }

void CountReadBackChange() { g_readBackChanges.fetch_add(1, std::memory_order_relaxed); }

void CopyToReadBack(void* readBack, const void* bytes, std::size_t n, bool reversed) {
  auto* out = static_cast<uint8_t*>(readBack);
  const auto* in = static_cast<const uint8_t*>(bytes);
  if (!out || !in || n == 0) return;
  bool same = true;
  // Compares in the order of storing: reversed input 12 34 matches a place holding 34 12, and
  // nothing is counted.
  for (std::size_t i = 0; i < n && same; ++i) same = out[i] == in[reversed ? n - 1 - i : i];
  if (same) return;
  // The plain copy tolerates overlapping ranges; the reversed one needs them separate.
  if (reversed)
    std::reverse_copy(in, in + n, out);
  else
    std::memmove(out, in, n);
  CountReadBackChange();
}

// Polled-list entries (WatchItem) and the 8-byte variable reference of a
// CMD_WRITE_VAR (VarWriteDescriptor), both resolved through the active
// dictionary.
#pragma once
#include <cstddef>
#include <cstdint>

// How a polled variable reaches the drive. A key the drive does not know
// (one of our own numbering, or inferred, or none on the bus in use for a
// field the dictionary holds under other buses) never goes on the wire: an
// image variable is read by its image offset instead (CMD_READ_BLOCK), a
// value outside the image is left out and its page shows "-----".
enum : uint8_t {
  kWatchByKey = 0,     // in the read list / object read by its bus key
  kWatchByOffset = 1,  // range read of imageOffset, size bytes (object length for object reads)
  kWatchLeftOut = 2,   // not read at all
};

// One entry of a page's WatchList. The page sets the field, the read-back
// address and, for object reads, the object length; the resolution sets
// the bus key, sub-index, column kind, attribute word and the route.
struct WatchItem {
  uint16_t busKey = 0;
  uint8_t sub = 0;
  void* field = nullptr;     // the polled field (image 0 or the live block)
  void* readBack = nullptr;  // where the reply's value is stored
  uint8_t kind = 0;          // column kind, 0 for an extra-table variable
  uint16_t objectLength = 0; // CMD_READ_OBJECT only
  uint32_t attr = 0;
  uint8_t route = kWatchByKey;
  uint16_t imageOffset = 0;  // kWatchByOffset: where the variable lies in the image
};

// The read-back places (WatchItem::readBack: a line's image 4, the
// received slots of its live block) are written by the link's replies and,
// rarely, by the program itself. Every write that changes one is counted,
// under the line's image lock and after the bytes, so that a page's tick
// that finds the count where it was at its last copy of them needs no new
// copy (pages/PagePattern.h). A write that may change one without being
// compared counts too (CountReadBackChange).
uint32_t ReadBackChanges();
void CountReadBackChange();
// Copies n bytes into a read-back place (in reverse order when `reversed`:
// a number sent most significant byte first), counting a change when the
// place held other bytes.
void CopyToReadBack(void* readBack, const void* bytes, std::size_t n, bool reversed = false);

// Wire format, message bytes 2..9 of a CMD_WRITE_VAR.
struct VarWriteDescriptor {
  uint8_t bytes[8] = {};

  uint16_t key() const { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }
  uint8_t sub() const { return bytes[2]; }
  uint8_t flags() const { return bytes[3]; }
  uint8_t kind() const { return bytes[3] & 0x07; }
  uint8_t size() const { return (bytes[3] >> 3) & 0x07; }
  bool registerPair() const { return (bytes[3] & 0x40) != 0; }
  bool storeFlag() const { return (bytes[3] & 0x80) != 0; }
  void setStoreFlag(bool on) { bytes[3] = on ? (bytes[3] | 0x80) : (bytes[3] & 0x7F); }
};
static_assert(sizeof(VarWriteDescriptor) == 8);

// Resolve with the ActiveControlSource as bus type. The list stops at the
// first field the dictionary does not hold under any bus (warning 4); a
// single item is left unchanged on failure (warning 5).
void DevResolveWatchList(WatchItem* items, uint16_t count);
void DevResolveWatchItem(WatchItem& item);
// The same without the warning: a value the dictionary does not hold is
// left out of the poll (false), for pages that show "-----" then.
bool DevResolveWatchItemOrLeaveOut(WatchItem& item);

// How a write of the field at `address` goes out under a bus type:
// by its key (CMD_WRITE_VAR, DevBuildWriteDescriptor), by its image offset
// (a range write of `length` bytes from `offset`: the variable, or the
// whole register pair) or not at all (a value outside the image whose key
// the drive does not know). A field the dictionary does not hold answers
// by key, so that the descriptor builder reports it (warning 3).
enum class DevWriteRoute : uint8_t { ByKey, ByOffset, None };
DevWriteRoute DevWriteRouteOf(const void* address, uint16_t busType, uint32_t& offset, uint32_t& length);

// Builds the descriptor of the field at `address` (image 0 or 1 or the live
// block) for a bus type; the value always comes from image 0. False (no
// write to send) when the dictionary does not hold the field (warning 3).
bool DevBuildWriteDescriptor(const void* address, VarWriteDescriptor& desc, uint16_t busType);

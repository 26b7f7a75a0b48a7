/*
 * Splits the identity block into its fields and finds the two places where a line's live block
 * keeps it. The overload taking a line decodes the shown copy, while PnIdentityItem pairs the
 * shown and received copies for an object read. Nothing here takes the line's lock.
 */
#include "links/msg/PnIdentity.h"

#include <cstring>

#include "core/ByteCursor.h"

// 109 + 6 * 3 + 1 = 128.
static_assert(kPnAtMacs + 6 * kPnMacCount + 1 == kPnIdentityBytes, "the fields fill the block but its last byte");

namespace {
// A text field: its bytes up to the first zero; `out` holds size + 1.
void TakeText(std::span<const uint8_t> field, char* out) {
  // No terminator is written: `out` must arrive zeroed, as the reset in ReadPnIdentity leaves it.
  // A station name of 32 nonzero bytes ends at the zero in out[32].
  for (std::size_t i = 0; i < field.size() && field[i] != 0; ++i) out[i] = static_cast<char>(field[i]);
}
}  // namespace

bool ReadPnIdentity(const uint8_t* block, std::size_t length, PnIdentity& out) {
  out = PnIdentity{};
  if (!block || length != kPnIdentityBytes) return false;
  ByteCursor c(block, length);
  // The cursor moves on with each read, so the order of these reads is the layout: the name starts
  // at 16, the type at 48, the serial number at 73.
  const std::span<const uint8_t> ip = c.bytes(4);
  const std::span<const uint8_t> mask = c.bytes(4);
  const std::span<const uint8_t> gateway = c.bytes(4);
  const uint16_t vendor = c.le16();
  const uint16_t device = c.le16();
  const std::span<const uint8_t> name = c.bytes(kPnStationNameBytes);
  const std::span<const uint8_t> type = c.bytes(kPnDeviceTypeBytes);
  const std::span<const uint8_t> serial = c.bytes(kPnSerialNumberBytes);
  const std::span<const uint8_t> order = c.bytes(kPnOrderIdBytes);
  std::span<const uint8_t> macs[kPnMacCount];
  for (auto& m : macs) m = c.bytes(6);
  // Tested before the first copy, so that a failed read leaves `out` cleared rather than half
  // filled.
  if (c.failed()) return false;
  std::memcpy(out.Ip, ip.data(), 4);
  std::memcpy(out.Mask, mask.data(), 4);
  std::memcpy(out.Gateway, gateway.data(), 4);
  out.VendorId = vendor;
  out.DeviceId = device;
  TakeText(name, out.StationName);
  TakeText(type, out.DeviceType);
  TakeText(serial, out.SerialNumber);
  TakeText(order, out.OrderId);
  for (uint32_t i = 0; i < kPnMacCount; ++i) std::memcpy(out.Mac[i], macs[i].data(), 6);
  return true;
}

bool ReadPnIdentity(const PageLine& line, PnIdentity& out) {
  const uint8_t* shown = PnIdentityShown(line);
  if (!shown) {
    out = PnIdentity{};
    return false;
  }
  return ReadPnIdentity(shown, kPnIdentityBytes, out);
}

namespace {
// A place of the line's live block; null when the line keeps no block or
// the block would not lie whole in it.
uint8_t* LivePlace(const PageLine& line, uint32_t at) {
  // Offset 0 stands for no block, so a line cannot keep one at the very start of its live block.
  if (at == 0 || !line.liveBytes || at + kPnIdentityBytes > line.liveSize) return nullptr;
  return line.liveBytes() + at;
}
}  // namespace

uint8_t* PnIdentityShown(const PageLine& line) { return LivePlace(line, line.pnIdentityShownAt); }

uint8_t* PnIdentityReceived(const PageLine& line) { return LivePlace(line, line.pnIdentityReceivedAt); }

// For a line without the block both pointers are null while the length is still 128; callers have
// to check the pointers.
WatchItem PnIdentityItem(const PageLine& line) {
  WatchItem item{};
  item.field = PnIdentityShown(line);
  item.readBack = PnIdentityReceived(line);
  item.objectLength = static_cast<uint16_t>(kPnIdentityBytes);
  return item;
}

/*
 * Locates and decodes the block holding a drive's IP address and station name. Each line keeps two
 * copies in its live bytes, one shown and one received. PnIdentityItem pairs them for a read, and
 * ReadPnIdentity decodes the shown one.
 */
#include "links/PnIdentity.h"

#include <cstring>

#include "core/AfeLiveValues.h"
#include "core/ByteCursor.h"
#include "core/Globvar.h"
#include "core/Vc2LiveValues.h"

static_assert(kVc2LivePnComDat + kPnIdentityBytes <= kVc2LiveExtraBytes, "the shown block lies in the extra part");
static_assert(kVc2LivePnComDatReceived + kPnIdentityBytes <= sizeof(Vc2LiveValues));
static_assert(kAfeLiveNetStation + kPnIdentityBytes <= kAfeLiveNetStationReceived, "the AFE copies do not overlap");
static_assert(kAfeLiveNetStationReceived + kPnIdentityBytes <= sizeof(AfeLiveValues));

bool ReadPnIdentity(const uint8_t* block, std::size_t length, PnIdentity& out) {
  // Cleared first, so a failed read never leaves an earlier identity in out.
  out = PnIdentity{};
  if (length != kPnIdentityBytes) return false;
  ByteCursor c(block, length);
  const std::span<const uint8_t> ip = c.bytes(4);
  c.skip(12);  // mask, gateway, vendor and device id
  const std::span<const uint8_t> name = c.bytes(kPnStationNameBytes);
  // The spans are used only after this check has covered every cursor step.
  if (c.failed()) return false;
  std::memcpy(out.Ip, ip.data(), 4);
  // The name ends at its first zero byte or at the full field width.
  for (std::size_t i = 0; i < name.size() && name[i] != 0; ++i) out.StationName[i] = static_cast<char>(name[i]);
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

// Lines are told apart by address, so a copy of a PageLine record gets null.
uint8_t* PnIdentityShown(const PageLine& line) {
  if (&line == &kVc2PageLine) return _VC2.Live.Bytes + kVc2LivePnComDat;
  if (&line == &kAfePageLine) return _AFE.Live.Bytes + kAfeLiveNetStation;
  return nullptr;
}

uint8_t* PnIdentityReceived(const PageLine& line) {
  if (&line == &kVc2PageLine) return _VC2.Live.Bytes + kVc2LivePnComDatReceived;
  if (&line == &kAfePageLine) return _AFE.Live.Bytes + kAfeLiveNetStationReceived;
  return nullptr;
}

WatchItem PnIdentityItem(const PageLine& line) {
  WatchItem item{};
  item.field = PnIdentityShown(line);
  item.readBack = PnIdentityReceived(line);
  item.objectLength = static_cast<uint16_t>(kPnIdentityBytes);
  return item;
}

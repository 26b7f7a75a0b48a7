/*
 * Writes default values into a drive image as raw little-endian fields. Table entries, floats,
 * COB-IDs and PDO maps all go through PutImageValue, which does the bounds check, so callers pass
 * offsets unchecked. SetDefaultCanOpenSection works in layers: a later step overwrites what the
 * fixed table put at the same place, and the sync manager copy comes last so that it picks up the
 * table's values. PutCiA301Identity targets a separate block and checks against that block's own
 * size.
 */
#include "core/ImageDefaults.h"

#include <cstring>

#include "core/ByteOrder.h"

void PutImageValue(uint8_t* image, uint32_t offset, uint8_t width, int64_t value) {
  // Subtracting the width from the image size, rather than adding it to offset, keeps a huge
  // offset from wrapping past the check.
  if (width == 0 || width > 4 || offset > kDictImageSize - width) return;
  switch (width) {
    case 1: image[offset] = static_cast<uint8_t>(value); break;
    case 2: byteorder::PutLe16(image + offset, static_cast<uint16_t>(value)); break;
    default: byteorder::PutLe32(image + offset, static_cast<uint32_t>(value)); break;
  }
}

void PutImageFloat(uint8_t* image, uint32_t offset, float value) {
  uint32_t u;
  // Copies the bit pattern; a cast would convert the number instead, so 1.0f is stored as
  // 0x3F800000, not 1.
  std::memcpy(&u, &value, 4);
  PutImageValue(image, offset, 4, u);
}

void ApplyDefaults(uint8_t* image, std::span<const FieldDefault> table) {
  for (const FieldDefault& d : table) PutImageValue(image, d.Offset, d.Width, d.Value);
}

void ClearImageBytes(uint8_t* image, uint32_t offset, uint32_t length) {
  if (offset < kDictImageSize && length <= kDictImageSize - offset) std::memset(image + offset, 0, length);
}

namespace {

void PutMaps(uint8_t* image, uint32_t base, const PdoMapDefault* maps) {
  for (uint32_t k = 0; k < 4; ++k) {
    const uint32_t at = base + kCanMapStep * k;
    ClearImageBytes(image, at, 8 * 4);
    // Entries holds three values, so a larger Count is cut to 3, both for the loop and for the
    // stored count.
    const uint8_t count = maps[k].Count <= 3 ? maps[k].Count : 3;
    for (uint32_t e = 0; e < count; ++e) PutImageValue(image, at + 4 * e, 4, maps[k].Entries[e]);
    PutImageValue(image, at + kCanMapCountAt, 1, count);
  }
}

}  // namespace

void SetDefaultCanOpenSection(uint8_t* image, const CanOpenSectionDefaults& line, uint8_t node) {
  // The whole section must lie in the image; a misplaced one writes nothing.
  if (line.Base > kDictImageSize - kCanSectionBytes) return;
  const uint32_t b = line.Base;
  ClearImageBytes(image, b + kCanErrorHistoryAt, kCanErrorHistoryBytes);
  ApplyDefaults(image, line.Fixed);
  PutImageValue(image, b + kCanCobIdEmergencyAt, 4, node + 0x80);
  PutImageValue(image, b + kCanCobIdSdoClientAt, 4, node + 0x600);
  PutImageValue(image, b + kCanCobIdSdoServerAt, 4, node + 0x580);
  for (uint32_t k = 0; k < 4; ++k) {
    const uint32_t r = b + kCanRpdoCommAt + kCanRpdoCommStep * k;
    // Node 5, k = 3: 0x505 at b + 80.
    PutImageValue(image, r, 4, node + 0x200 + 0x100 * k);
    PutImageValue(image, r + 4, 1, 0);  // transmission type
    const uint32_t t = b + kCanTpdoCommAt + kCanTpdoCommStep * k;
    PutImageValue(image, t, 4, node + 0x180 + 0x100 * k);
    PutImageValue(image, t + 4, 2, 0);  // inhibit time
    PutImageValue(image, t + 6, 2, 0);  // event timer
    PutImageValue(image, t + 8, 1, 0);  // transmission type
    PutImageValue(image, t + 9, 1, 0);  // sub-index 4
  }
  // A null map pointer leaves those map bytes as they were.
  if (line.Rpdo) PutMaps(image, b + kCanRpdoMapAt, line.Rpdo);
  if (line.Tpdo) PutMaps(image, b + kCanTpdoMapAt, line.Tpdo);
  // Sync manager 3 takes the parameters of sync manager 2.
  std::memcpy(image + b + kCanSync3At, image + b + kCanSync2At, kCanSyncBytes);
}

void PutCiA301Identity(uint8_t* live, std::size_t liveSize, const CiA301IdentityPlaces& at, const CiA301Identity& v) {
  const auto put = [&](uint32_t place, uint32_t value) {
    // Without the first test, a block under 4 bytes would make the unsigned subtraction wrap and
    // let the write through.
    if (liveSize >= 4 && place <= liveSize - 4) byteorder::PutLe32(live + place, value);
  };
  put(at.DeviceType, v.DeviceType);
  put(at.CobIdSync, v.CobIdSync);
  put(at.VendorId, v.VendorId);
  put(at.ProductCode, v.ProductCode);
  put(at.Revision, v.Revision);
  put(at.SerialNumber, v.SerialNumber);
}

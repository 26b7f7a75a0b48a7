// A VC1 image whose fields hold their type's widest value (SimVc1.h).
#include <vector>

#include "core/ByteOrder.h"
#include "core/VarDescriptor.h"
#include "core/Vc1VarDescriptor.h"
#include "sim/vc1/SimVc1.h"

namespace simvc1 {

namespace {

// The control type's field in the generic range (what the drive is
// commanded by, not a value the pages show as a number).
constexpr uint32_t kControlTypeAt = 110;

void FillFrom(const Vc1DictTable& table, uint8_t* image, std::vector<bool>& filled) {
  for (uint32_t r = 0; r < table.count; ++r) {
    const Vc1VarDescriptor& d = table.rows[r];
    const uint8_t kind = d.type & 31;
    if (!Vc1PlaceIsImage(d.place) || d.length != 0 || d.PairRole() == 2 || kind == kTypeF32 ||
        kind == kTypeVisString || kind == kTypeOctString)
      continue;
    const std::size_t size = d.PairRole() == 1 ? 4 : d.Size();
    if (size != 1 && size != 2 && size != 4) continue;
    if (d.place > kImageSize || size > kImageSize - d.place) continue;
    bool taken = false;
    for (std::size_t i = 0; i < size; ++i) taken = taken || filled[d.place + i];
    if (taken) continue;
    const bool sign = d.Signed() || kind == kTypeI8 || kind == kTypeI16 || kind == kTypeI32;
    const uint32_t raw = size == 1 ? (sign ? 0x80u : 0xFFu)
                         : size == 2 ? (sign ? 0x8000u : 0xFFFFu)
                                     : (sign ? 0x80000000u : 0xFFFFFFFFu);
    uint8_t b[4];
    byteorder::PutLe32(b, raw);
    for (std::size_t i = 0; i < size; ++i) image[d.place + i] = b[i], filled[d.place + i] = true;
  }
}

}  // namespace

void FillWidestValues(uint8_t* hostImage, uint16_t controlType) {
  std::vector<bool> filled(kImageSize, false);
  FillFrom(Vc1GenericDictionary, hostImage, filled);
  FillFrom(controlType == 2 ? Vc1CanOpenDictionary : Vc1ModbusDictionary, hostImage, filled);
  byteorder::PutLe16(hostImage + kControlTypeAt, controlType);
}

}  // namespace simvc1

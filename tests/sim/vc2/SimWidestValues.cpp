// A drive whose fields hold their type's widest value (SimVc2Drive.h).
#include <vector>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/VarDescriptor.h"
#include "tests/sim/SimLocked.h"
#include "tests/sim/vc2/SimVc2Drive.h"

namespace {

// The image's first bytes: its check, size code and data version.
constexpr std::size_t kIdentityBytes = 5;

// The widest value of a row's type as raw bytes (little-endian), or none
// for a type that shows no plain number.
bool WidestValue(const VarDescriptor& d, uint32_t& raw, std::size_t& size) {
  if (d.type == kTypeF32 || d.type == kTypeVisString || d.type == kTypeOctString) return false;
  size = VarSize(d.attr);
  if (size != 1 && size != 2 && size != 4) return false;
  const bool sign = VarSigned(d.attr);
  switch (size) {
    case 1: raw = sign ? 0x80u : 0xFFu; break;
    case 2: raw = sign ? 0x8000u : 0xFFFFu; break;
    default: raw = sign ? 0x80000000u : 0xFFFFFFFFu; break;
  }
  return true;
}

void Put(std::vector<uint8_t>& bytes, std::vector<bool>& filled, std::size_t at, uint32_t raw, std::size_t size) {
  if (at > bytes.size() || size > bytes.size() - at) return;
  for (std::size_t i = 0; i < size; ++i)
    if (filled[at + i]) return;  // an earlier row holds these bytes
  uint8_t b[4];
  byteorder::PutLe32(b, raw);
  for (std::size_t i = 0; i < size; ++i) bytes[at + i] = b[i], filled[at + i] = true;
}

}  // namespace

void TSimVc2Drive::FillWidestValues() {
  const VariableTable& main = IsVc2() ? Vc2VariableTable : AfeVariableTable;
  const VariableTable& extra = IsVc2() ? Vc2ExtraTable : AfeExtraTable;
  std::vector<uint8_t> image = drive_->ReadImage(0, kDictImageSize);
  std::vector<bool> imageFilled(image.size(), false);
  // What says which drive this is stays: the size code and the data version.
  for (std::size_t i = 0; i < kIdentityBytes && i < imageFilled.size(); ++i) imageFilled[i] = true;
  std::lock_guard<std::mutex> lk(m_);
  std::vector<bool> liveFilled(live_.size(), false);
  std::vector<const VarDescriptor*> rows;
  for (uint32_t r = 0; r < main.count; ++r) rows.push_back(&main.rows[r]);
  for (uint32_t r = 0; r < extra.count; ++r) rows.push_back(&extra.rows[r]);
  for (const VarDescriptor* row : rows) {
    const VarDescriptor& d = *row;
    uint32_t raw = 0;
    std::size_t size = 0;
    // The Modbus-only row of a 32-bit value's upper half is part of that value.
    if (VarSpan(d.attr) == 1 || !WidestValue(d, raw, size)) continue;
    if (PlaceIsImage(d.var))
      Put(image, imageFilled, d.var, raw, size);
    else if (PlaceIsLive(d.var))
      Put(live_, liveFilled, d.var - kPlaceLive, raw, size);
  }
  drive_->WriteImage(0, image.data(), image.size());
  saved_ = image;
}

// The image a default-data fill of the VC2 or AFE line writes into: its
// bytes all read 0xEE first, so that untouched bytes show. Values are read
// and expected as little-endian numbers of one to four bytes at a place.
#pragma once
#include <cstdint>
#include <vector>

#include "core/Globvar.h"

inline uint32_t LeValueAt(const std::vector<uint8_t>& img, uint32_t off, unsigned width) {
  uint32_t v = 0;
  for (unsigned i = 0; i < width; ++i) v |= static_cast<uint32_t>(img[off + i]) << (8 * i);
  return v;
}

// What a place of the image should hold: offset, width in bytes, value.
struct PlacedValue {
  uint32_t Offset;
  unsigned Width;
  uint32_t Value;
};

struct MarkedImage {
  std::vector<uint8_t> img = std::vector<uint8_t>(kDriveImageSize, 0xEE);
  uint32_t U(uint32_t off, unsigned width) const { return LeValueAt(img, off, width); }
};

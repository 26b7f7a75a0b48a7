// Dictionary rows for the .cdi tests: a row's attribute word from its size,
// sign, span, level and decimals, and a Modbus row by key and image place,
// its key given.
#pragma once
#include <cstdint>

#include "core/DevDict.h"
#include "tests/support/DescriptorRows.h"

namespace cdi_test {

inline uint32_t Attr(uint32_t size, bool isSigned, uint32_t span = 0, uint32_t level = 0, uint32_t dec = 0) {
  return (size << attr::kSizeShift) | (span << attr::kSpanShift) | (level << attr::kLevelShift) |
         (isSigned ? attr::kSigned : 0) | (dec << attr::kDecShift) | attr::kWritable;
}

inline VarDescriptor Row(uint32_t key, uint32_t place, uint32_t a, int64_t min, int64_t max,
                         const wchar_t* const* names, const wchar_t* unit = nullptr) {
  VarDescriptor d =
      DescriptorRow(kColModbus, key, 0, place, static_cast<uint32_t>(min), static_cast<uint32_t>(max), a, 0, names, unit);
  d.src[kColModbus] = kKeyGiven;
  return d;
}

}  // namespace cdi_test

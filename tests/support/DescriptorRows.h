// A row of a test's own dictionary table: its address on one bus column
// (key and sub-index), its place, limits as the table stores them,
// attribute word, type, names and unit; the rest zero. Tests that need a
// second address or a key source set them on the row it returns.
#pragma once
#include <cstdint>

#include "core/VarDescriptor.h"

inline VarDescriptor DescriptorRow(int column, uint32_t key, uint8_t sub, uint32_t place, uint32_t min, uint32_t max,
                                   uint32_t attrWord, uint8_t type = 0, const wchar_t* const* names = nullptr,
                                   const wchar_t* unit = nullptr) {
  VarDescriptor d{};
  d.key[column] = key;
  d.sub[column] = sub;
  d.var = place;
  d.min = min;
  d.max = max;
  d.attr = attrWord;
  d.type = type;
  d.names = names;
  d.unit = unit;
  return d;
}

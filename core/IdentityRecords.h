// Building the static identity records of the lines' data files (the VC2
// family records, the AFE identity). Compile-time only; no state.
#pragma once
#include <cstdint>

#include "core/FileRecords.h"

// A static identity record: family code, model name (at most 15
// characters), kind (1 unless the line's records carry their file kind).
constexpr IdentityRecord MakeIdentityRecord(uint8_t family, const char* name, uint8_t kind = 1) {
  IdentityRecord r{};
  r.FamilyCode = family;
  for (unsigned i = 0; i < 15 && name[i]; ++i) r.ModelName[i] = name[i];
  r.Kind = kind;
  return r;
}

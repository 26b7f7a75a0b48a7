// The active line's parameter dictionary: image bases, the words that name
// the bus in use, the tables and their search lists. Set by the VC2 or AFE
// main frame when it is created (DevSelectVc2Dictionary /
// DevSelectAfeDictionary in core/DevDict.h); empty until then.
#pragma once
#include <cstdint>
#include <vector>

#include "core/VarDescriptor.h"

// Search-list entries. An address entry names a row by the place of its
// variable; a key entry by its bus key and sub-index.
struct VarAddressEntry {
  uint32_t place;
  uint16_t row;
};
struct VarKeyEntry {
  uint16_t row;
  uint32_t key;
  uint8_t sub;
};

// The search lists of one main table, per bus column: addresses ascending,
// keys ascending then sub-index ascending.
struct VarTableIndex {
  std::vector<VarAddressEntry> address[kBusColumns];
  std::vector<VarKeyEntry> keys[kBusColumns];
};

// The address list of an extra table (rows with a column-0 key).
struct ExtraIndex {
  std::vector<VarAddressEntry> address;
  uint16_t count() const { return static_cast<uint16_t>(address.size()); }
};

// A half-open range [start, end) of places; an address inside one of the
// line's ranges is looked up in the extra table.
struct ExtraAddressRange {
  uint32_t start;
  uint32_t end;
};

// The line's images as the dictionary sees them. image1 is the offline copy
// (its addresses find the same rows as image 0); live is the block of live
// values kept in the line's global record.
struct DictImages {
  uint8_t* image0 = nullptr;
  uint8_t* image1 = nullptr;
  uint8_t* live = nullptr;
  uint32_t liveSize = 0;
};

struct DictContext {
  DictImages images;
  uint32_t imageSize = 0;            // 8184 once selected, 0 while empty
  uint32_t busFlagOffset = 0;        // bus-flag word in image 0 and 1
  uint32_t controlSourceOffset = 0;  // ControlSource word in image 0 and 1
  const ExtraAddressRange* extraRanges = nullptr;
  uint32_t extraRangeCount = 0;
  const VarTableIndex* index = nullptr;
  const VariableTable* table = nullptr;
  const ExtraIndex* extraIndex = nullptr;
  const VariableTable* extraTable = nullptr;
  uint8_t line = 0;  // 0 none, 1 VC2, 3 AFE (DeviceType of the line)
};

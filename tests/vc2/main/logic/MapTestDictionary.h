// A dictionary of a map test's own: one row per id, with its size, map
// class and key source, keyed in one bus column (Profinet or EtherNet/IP),
// as a table, its index and the MapDictionary a map configuration names.
#pragma once
#include <cstdint>
#include <vector>

#include "core/DevDict.h"
#include "pages/fieldbus/logic/TelegramMap.h"

struct MapTestRow {
  uint16_t id;
  uint8_t size;
  uint8_t cls;  // map class: 1 set-point / output, 2 actual value / input
  uint8_t src;  // kKeyGiven, kKeyOurs ...
};

template <std::vector<MapTestRow> (*Rows)(), int Column>
struct MapTestDictionary {
  static std::vector<VarDescriptor>& Descriptors() {
    static std::vector<VarDescriptor> v = [] {
      std::vector<VarDescriptor> out;
      const uint32_t shift = Column == kColEip ? attr::kEipMapShift : attr::kPnMapShift;
      uint32_t place = 100;
      for (const MapTestRow& r : Rows()) {
        VarDescriptor d{};
        d.key[Column] = r.id;
        d.src[Column] = r.src;
        d.var = place;
        place += 4;
        d.attr = (static_cast<uint32_t>(r.cls) << shift) | (static_cast<uint32_t>(r.size) << attr::kSizeShift);
        out.push_back(d);
      }
      return out;
    }();
    return v;
  }
  static const VariableTable& Table() {
    static const VariableTable t{Descriptors().data(), static_cast<uint32_t>(Descriptors().size()), false, nullptr,
                                 "test"};
    return t;
  }
  static VarTableIndex& Index() {
    static VarTableIndex index = [] {
      VarTableIndex i;
      DevBuildVariableIndexLists(Table(), i);
      return i;
    }();
    return index;
  }
  static MapDictionary Dict() { return {&Table, &Index, Column}; }
};

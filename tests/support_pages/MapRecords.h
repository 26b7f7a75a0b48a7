// What the map page tests share: a 100-byte map record (two lists of 24
// ids, then the two counts, little-endian), the row of a grid holding a
// text, and the message boxes routed as the main form routes them.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/ByteOrder.h"
#include "core/UiHooks.h"
#include "platform/sys/NonCopyable.h"
#include "platform/ui/Vcl.h"

namespace maptest {

// Counts default to the lists' lengths.
inline std::vector<uint8_t> MapRecord(const std::vector<uint16_t>& first, const std::vector<uint16_t>& second,
                                      int firstCount = -1, int secondCount = -1) {
  std::vector<uint8_t> r(100, 0);
  for (size_t i = 0; i < first.size() && i < 24; ++i) byteorder::PutLe16(&r[i * 2], first[i]);
  for (size_t i = 0; i < second.size() && i < 24; ++i) byteorder::PutLe16(&r[48 + i * 2], second[i]);
  byteorder::PutLe16(&r[96], static_cast<uint16_t>(firstCount < 0 ? first.size() : firstCount));
  byteorder::PutLe16(&r[98], static_cast<uint16_t>(secondCount < 0 ? second.size() : secondCount));
  return r;
}

inline void PutMap(uint8_t* at, const std::vector<uint16_t>& first, const std::vector<uint16_t>& second,
                   uint16_t firstCount, uint16_t secondCount) {
  const std::vector<uint8_t> r = MapRecord(first, second, firstCount, secondCount);
  std::memcpy(at, r.data(), r.size());
}

// The first row (from 1) whose cell in the column holds the text; -1 none.
inline int RowWith(TStringGrid* g, int col, const UnicodeString& text) {
  for (int r = 1; r < g->RowCount(); ++r)
    if (g->Cells[col][r] == text) return r;
  return -1;
}

// The program's boxes, as the main form routes them, while it lives.
struct RouteBoxes : NonCopyable {
  MessageBoxFn saved = g_MessageBoxHook;
  RouteBoxes() {
    g_MessageBoxHook = [](const UnicodeString& t, const UnicodeString& c, unsigned flags) {
      return Application->MessageBox(t, c, static_cast<int>(flags));
    };
  }
  ~RouteBoxes() { g_MessageBoxHook = saved; }
};

}  // namespace maptest

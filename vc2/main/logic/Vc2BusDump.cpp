// Dictionary dumps per bus (see the header).
#include "vc2/main/logic/Vc2BusDump.h"

#include <cinttypes>
#include <cstdio>

#include "platform/sys/Str.h"

namespace {

// Takes the first entry of the name list; a missing list, a null entry and an empty text all print
// as "-----".
std::string ItalianName(const VarDescriptor& d) {
  if (!d.names || !d.names[0] || !d.names[0][0]) return "-----";
  return WideToUtf8(d.names[0]);
}

template <typename... A>
void Append(std::string& out, const char* format, A... args) {
  char line[512];
  const int n = std::snprintf(line, sizeof line, format, args...);
  // snprintf returns the length the whole line would have had, so a longer line is appended cut to
  // 511 characters; a negative result (a format error) appends nothing.
  if (n > 0) out.append(line, static_cast<std::size_t>(n) < sizeof line ? static_cast<std::size_t>(n) : sizeof line - 1);
}

}  // namespace

const wchar_t* Vc2BusDumpFileName(int column) {
  static const wchar_t* const kNames[kBusColumns] = {L"DrvDizMdBus.txt", L"DrvDizCanOpen.txt", L"DrvDizPrfNet.txt",
                                                     L"DrvDizPrfBus.txt", L"DrvDizEipBus.txt"};
  return column >= 0 && column < kBusColumns ? kNames[column] : L"";
}

std::string Vc2BusDictionaryDump(const VariableTable& table, const std::vector<VarKeyEntry>& keys, int column) {
  std::string out;
  if (column < 0 || column >= kBusColumns || !table.rows) return out;
  std::vector<const VarKeyEntry*> entries;
  // Rows are filtered before the loop so that gaps are measured between printed neighbours: with
  // keys 5, 6, 7 and the row of 6 outside the table, a gap of 1 is reported.
  for (const VarKeyEntry& e : keys)
    if (e.row < table.count) entries.push_back(&e);
  const bool eip = column == kColEip;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const VarKeyEntry& e = *entries[i];
    const VarDescriptor& d = table.rows[e.row];
    const uint32_t key = e.key;
    if (i > 0) {
      const uint32_t prev = entries[i - 1]->key;
      if (column == kColModbus && key != prev + 1) out += "\n";
      // The key holds the class above the low byte and the attribute in it: 0x6405 prints as class
      // 100, attribute 5. An empty line separates classes.
      if (eip && (key >> 8) != (prev >> 8)) out += "\n";
    }
    const long long max = VarMaxValue(d), min = VarMinValue(d);
    const std::string name = ItalianName(d);
    if (eip) {
      // These rows print their sub-index counted from 1, so a stored 0 appears as 1.
      const unsigned sub = e.sub + (((d.attr & attr::kKindMask) == 1 || d.eipArray != 0) ? 1u : 0u);
      Append(out, "%4d)Cl: %3u;Ist 1;Attrib: %3u;Sub: %2u;Max: %12lld;Min: %12lld;str %s\n", static_cast<int>(i + 1),
             static_cast<unsigned>((key >> 8) & 0xFF), static_cast<unsigned>(key & 0xFF), sub, max, min, name.c_str());
    } else {
      Append(out, "%4d)Idx: 0x%04X,%6u;Sub: %2u;Max: %12lld;Min: %12lld;str %s\n", static_cast<int>(i + 1),
             static_cast<unsigned>(key), static_cast<unsigned>(key), static_cast<unsigned>(e.sub), max, min,
             name.c_str());
      if (i + 1 < entries.size()) {
        const uint32_t next = entries[i + 1]->key;
        // Keys 100 and 105 give 4 unused addresses; equal or consecutive keys give no line.
        if (next > key + 1) Append(out, "\n-ParAddressNull: %6d\n\n", static_cast<int>(next - key - 1));
      }
    }
  }
  return out;
}

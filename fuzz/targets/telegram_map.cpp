// The telegram map model: a 100-byte map record as a drive or a file gives
// it, loaded under one of the map configurations of the VC2 and AFE lines,
// then edited by the operations the input names. Input: byte 0 the
// configuration (bits 3..4: 0 the VC2 Profinet maps, with bit 0 the
// additional telegram and bits 1..2 its type; 1 the VC2 EtherNet/IP
// assembly map; 2 the AFE's; 3 the AFE Profinet map), 100 record bytes,
// then operations of 4 bytes each (op, list, slot, candidate index).
//
// Checks after the load and after every operation: each list is packed
// (used slots first), its count is the number of used slots (the additional
// telegram's: of the leading known ids within the type's limit), so never
// above 24 whatever the record said, the length is the sum of the known ids'
// sizes; an add that succeeded kept the list within its limit and put an id
// that was not yet there; a pinned slot 0 holds the default's first id; a
// list whose default replaces it whole opened as exactly the default; the
// candidates are known ids of the list's size, no more than the line's
// count; the stored record reads back as the same map (a list the opening
// rules empty excepted); the fit counts of the additional telegram never
// exceed the 24 slots.
#include <cstring>
#include <vector>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "fuzz/support/FuzzSupport.h"
#include "afe/main/logic/AfeTelegramMap.h"
#include "vc2/main/logic/Vc2TelegramMap.h"

namespace {

void CheckModel(const TelegramMapModel& m) {
  const TelegramMapConfig& config = m.Config();
  for (int list = 0; list < 2; ++list) {
    int used = 0;
    int fit = 0;
    bool seenEmpty = false;
    bool overLimit = false;
    unsigned bytes = 0;
    for (int i = 0; i < kMapSlots; ++i) {
      const uint16_t id = m.Id(list, i);
      if (id == 0) {
        seenEmpty = true;
        continue;
      }
      FUZZ_CHECK(!seenEmpty);
      ++used;
      bytes += m.BytesOf(id);
      if (m.BytesOf(id) == 0 || overLimit) continue;
      if (bytes > m.MaxBytes(list))
        overLimit = true;
      else
        ++fit;
    }
    FUZZ_CHECK(m.Count(list) == (m.Config().countsFit ? fit : used));
    FUZZ_CHECK(m.Bytes(list) == bytes);
  }
  if (config.pinnedFirst)
    for (int list = 0; list < 2; ++list) FUZZ_CHECK(m.Id(list, 0) == config.defaults[list][0]);
  uint8_t record[kMapRecordBytes];
  m.Store(record);
  TelegramMapModel again(m.Config());
  again.Load(record);
  for (int list = 0; list < 2; ++list) {
    // A stored list whose first id the dictionary does not know opens empty
    // where the configuration says so; any other comes back as it was.
    const bool emptied = config.emptyWhenFirstUnknown && m.RowOf(m.Id(list, 0)) < 0;
    for (int i = 0; i < kMapSlots; ++i) FUZZ_CHECK(again.Id(list, i) == (emptied ? 0 : m.Id(list, i)));
  }
}

// A list loaded under a configuration whose default replaces the whole
// list: as recorded when its first id is the default's, else the default
// and nothing behind it.
void CheckOpening(const TelegramMapModel& m, const uint8_t* record) {
  const TelegramMapConfig& config = m.Config();
  if (!config.defaultReplacesList) return;
  for (int list = 0; list < 2; ++list) {
    const uint16_t* def = config.defaults[list];
    const int n = config.defaultCounts[list];
    if (byteorder::Le16(record + list * 2 * kMapSlots) == def[0]) continue;
    for (int i = 0; i < kMapSlots; ++i) FUZZ_CHECK(m.Id(list, i) == (i < n ? def[i] : 0));
  }
}

void CheckCandidates(const TelegramMapModel& m) {
  for (int list = 0; list < 2; ++list) {
    const std::vector<MapCandidate> c = m.Candidates(list);
    if (m.Config().counts) FUZZ_CHECK(c.size() <= m.CandidateLength(list));
    uint16_t last = 0;
    for (const MapCandidate& k : c) {
      FUZZ_CHECK(k.id > last);  // ascending, each once
      last = k.id;
      FUZZ_CHECK(m.RowOf(k.id) == k.row && k.row >= 0);
      FUZZ_CHECK(k.size == m.BytesOf(k.id) && k.size > 0);
      bool there = false;
      for (int i = 0; i < kMapSlots; ++i) there = there || m.Id(list, i) == k.id;
      FUZZ_CHECK(k.mapped == there);
    }
  }
}

TelegramMapConfig ConfigOf(uint8_t mode) {
  switch ((mode >> 3) & 3) {
    case 1: return Vc2EipMapConfig();
    case 2: return AfeEipMapConfig();
    case 3: return AfeProfinetMapConfig();
    default:
      return (mode & 1) ? Vc2AddTelegramConfig(static_cast<uint8_t>((mode >> 1) & 3)) : Vc2CustomTelegramConfig();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzHome();
  GlobvarInit();
  std::memset(&Settings, 0, sizeof(Settings));
  // Both lines' indexes are built; the maps read each through its own.
  DevSelectAfeDictionary();
  DevSelectVc2Dictionary();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  const uint8_t mode = in.Byte();
  uint8_t record[kMapRecordBytes] = {};
  for (uint8_t& b : record) b = in.Byte();
  const uint8_t type = static_cast<uint8_t>((mode >> 1) & 3);

  const MapFitCounts fit = AddTelegramFitCounts(record, type, kVc2ProfinetMapDictionary);
  FUZZ_CHECK(fit.set <= kMapSlots && fit.act <= kMapSlots);

  TelegramMapModel m(ConfigOf(mode));
  m.Load(record);
  CheckModel(m);
  CheckOpening(m, record);
  CheckCandidates(m);
  for (int ops = 0; in.Left() >= 4 && ops < 64; ++ops) {
    const uint8_t op = in.Byte();
    const int list = in.Byte() & 1;
    int slot = static_cast<int8_t>(in.Byte());
    const uint8_t pick = in.Byte();
    switch (op % 5) {
      case 0: {
        const std::vector<MapCandidate> c = m.Candidates(list);
        const uint16_t id = c.empty() ? pick : c[pick % c.size()].id;
        const uint16_t before = m.Count(list);
        bool there = false;
        for (int i = 0; i < kMapSlots; ++i) there = there || m.Id(list, i) == id;
        const int selected = slot;
        if (m.Add(list, id, slot) == MapAddResult::Added) {
          FUZZ_CHECK(!there);
          // An id the dictionary does not know adds nothing a count of what
          // fits counts.
          const bool counted = !m.Config().countsFit || m.BytesOf(id) != 0;
          FUZZ_CHECK(m.Count(list) == before + (counted ? 1 : 0));
          FUZZ_CHECK(m.Bytes(list) <= m.MaxBytes(list));
          FUZZ_CHECK(m.Id(list, slot) == id);
        } else {
          FUZZ_CHECK(slot == selected);
          FUZZ_CHECK(m.Count(list) == before);
        }
        break;
      }
      case 1: m.MoveUp(list, slot); break;
      case 2: m.MoveDown(list, slot); break;
      case 3: {
        const int before = m.Count(list);
        const int removed = m.Remove(list, slot) ? 1 : 0;
        // A count of what fits follows the entries left (CheckModel).
        if (!m.Config().countsFit) FUZZ_CHECK(m.Count(list) == before - removed);
        break;
      }
      default: m.LoadDefault(list); break;
    }
    CheckModel(m);
  }
  CheckCandidates(m);
  return 0;
}

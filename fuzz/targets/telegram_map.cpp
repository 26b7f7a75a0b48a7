// The telegram map model: a 100-byte map record as a drive or a file gives
// it, loaded under the custom or the additional telegram's configuration,
// then edited by the operations the input names. Input: byte 0 the
// configuration (bit 0 additional, bits 1..2 its type), 100 record bytes,
// then operations of 4 bytes each (op, list, slot, candidate index).
//
// Checks after the load and after every operation: each list is packed
// (used slots first), its count is the number of used slots (the additional
// telegram's: of the leading known ids within the type's limit), so never
// above 24 whatever the record said, the length is the sum of the known ids'
// sizes; an add that succeeded kept the list within its limit and put an id
// that was not yet there; the custom map's slot 0 holds the default's first
// id; the stored record reads back as the same map (a list the opening
// rules empty excepted); the fit counts of the additional telegram never
// exceed the 24 slots.
#include <cstring>
#include <vector>

#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "fuzz/support/FuzzSupport.h"
#include "vc2/main/logic/TelegramMap.h"
#include "vc2/main/logic/Vc2BusDefaults.h"

namespace {

void CheckModel(const TelegramMapModel& m, bool pinned) {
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
  if (pinned) {
    FUZZ_CHECK(m.Id(kMapSetList, 0) == PnSetPointDefault[0]);
    FUZZ_CHECK(m.Id(kMapActList, 0) == PnActualDefault[0]);
  }
  uint8_t record[kMapRecordBytes];
  m.Store(record);
  TelegramMapModel again(m.Config());
  again.Load(record);
  for (int list = 0; list < 2; ++list) {
    // A stored list whose first id the dictionary does not know opens empty
    // where the configuration says so; any other comes back as it was.
    const bool emptied = m.Config().emptyWhenFirstUnknown && m.RowOf(m.Id(list, 0)) < 0;
    for (int i = 0; i < kMapSlots; ++i) FUZZ_CHECK(again.Id(list, i) == (emptied ? 0 : m.Id(list, i)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzHome();
  GlobvarInit();
  std::memset(&Settings, 0, sizeof(Settings));
  DevSelectVc2Dictionary();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  const uint8_t mode = in.Byte();
  uint8_t record[kMapRecordBytes] = {};
  for (uint8_t& b : record) b = in.Byte();
  const bool additional = (mode & 1) != 0;
  const uint8_t type = static_cast<uint8_t>((mode >> 1) & 3);

  const MapFitCounts fit = AddTelegramFitCounts(record, type, kVc2ProfinetMapDictionary);
  FUZZ_CHECK(fit.set <= kMapSlots && fit.act <= kMapSlots);

  TelegramMapModel m(additional ? Vc2AddTelegramConfig(type) : Vc2CustomTelegramConfig());
  m.Load(record);
  CheckModel(m, !additional);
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
    CheckModel(m, !additional);
  }
  return 0;
}

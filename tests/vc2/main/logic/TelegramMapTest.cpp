// The telegram map model against a small dictionary of its own: the rows a
// drive maker's table gives the default PNUs, a few more candidates, and one
// row whose Profinet key is of our own numbering.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "MapTestDictionary.h"
#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "vc2/main/logic/Vc2TelegramMap.h"
#include "vc2/main/logic/Vc2BusDefaults.h"

namespace {

std::vector<MapTestRow> Rows() {
  return {
    {967, 2, 1, kKeyGiven}, {802, 2, 1, kKeyGiven}, {800, 2, 1, kKeyGiven}, {80, 4, 1, kKeyGiven},
    {81, 4, 1, kKeyGiven},  {82, 2, 1, kKeyGiven},  {83, 2, 1, kKeyGiven},  {804, 2, 1, kKeyGiven},
    {127, 4, 1, kKeyGiven}, {311, 4, 1, kKeyGiven}, {312, 2, 1, kKeyUser},  {313, 4, 1, kKeyGiven},
    {500, 2, 1, kKeyOurs},  {968, 2, 2, kKeyGiven}, {803, 2, 2, kKeyGiven}, {801, 2, 2, kKeyGiven},
    {88, 4, 2, kKeyGiven},  {230, 2, 2, kKeyGiven}, {231, 2, 2, kKeyGiven}, {12, 4, 2, kKeyGiven},
    {600, 4, 2, kKeyGiven}, {602, 2, 2, kKeyGiven}, {603, 2, 2, kKeyGiven}, {604, 4, 2, kKeyGiven},
    {605, 4, 2, kKeyGiven}, {601, 2, 0, kKeyGiven}
  };
}
using Dictionary = MapTestDictionary<&Rows, kColProfinet>;
const MapDictionary kDict = Dictionary::Dict();

TelegramMapConfig Custom() {
  TelegramMapConfig c = Vc2CustomTelegramConfig();
  c.dict = kDict;
  return c;
}
TelegramMapConfig Additional(uint8_t type) {
  TelegramMapConfig c = Vc2AddTelegramConfig(type);
  c.dict = kDict;
  return c;
}

using Record = std::array<uint8_t, kMapRecordBytes>;
Record MakeRecord(std::vector<uint16_t> set, std::vector<uint16_t> act, uint16_t setCount = 0xFFFF,
                  uint16_t actCount = 0xFFFF) {
  Record r{};
  for (size_t i = 0; i < set.size(); ++i) byteorder::PutLe16(&r[i * 2], set[i]);
  for (size_t i = 0; i < act.size(); ++i) byteorder::PutLe16(&r[48 + i * 2], act[i]);
  byteorder::PutLe16(&r[96], setCount == 0xFFFF ? static_cast<uint16_t>(set.size()) : setCount);
  byteorder::PutLe16(&r[98], actCount == 0xFFFF ? static_cast<uint16_t>(act.size()) : actCount);
  return r;
}
std::vector<uint16_t> Ids(const TelegramMapModel& m, int list) {
  std::vector<uint16_t> v;
  for (int i = 0; i < kMapSlots; ++i) v.push_back(m.Id(list, i));
  while (!v.empty() && v.back() == 0) v.pop_back();
  return v;
}

}  // namespace

TEST(TelegramMapTest, AnEmptyCustomMapOpensWithTheDefaultLists) {
  TelegramMapModel m(Custom());
  const Record zero{};
  m.Load(zero.data());
  EXPECT_EQ(Ids(m, kMapSetList), std::vector<uint16_t>(std::begin(PnSetPointDefault), std::end(PnSetPointDefault)));
  EXPECT_EQ(Ids(m, kMapActList), std::vector<uint16_t>(std::begin(PnActualDefault), std::end(PnActualDefault)));
  EXPECT_EQ(m.Count(kMapSetList), 9);
  EXPECT_EQ(m.Count(kMapActList), 7);
  EXPECT_EQ(m.Bytes(kMapSetList), 24);
  EXPECT_EQ(m.Bytes(kMapActList), 18);
  EXPECT_EQ(m.MaxBytes(kMapSetList), 32);
  EXPECT_EQ(m.MaxBytes(kMapActList), 32);

  Record out{};
  m.Store(out.data());
  EXPECT_EQ(byteorder::Le16(&out[0]), 967);
  EXPECT_EQ(byteorder::Le16(&out[48]), 968);
  EXPECT_EQ(byteorder::Le16(&out[96]), 9);
  EXPECT_EQ(byteorder::Le16(&out[98]), 7);
}

// Counts from the drive or a file are never taken: 30 over 24 used slots is
// 24, 0 over three used slots is 3, and a list with holes is packed.
TEST(TelegramMapTest, LoadRecountsClampsAndPacks) {
  TelegramMapModel m(Custom());
  std::vector<uint16_t> full(24, 0);
  full[0] = 967;
  for (int i = 1; i < 24; ++i) full[i] = (i % 2) ? 80 : 802;  // 4 and 2 bytes
  m.Load(MakeRecord(full, {968, 0, 801, 0, 12}, 30, 0).data());
  EXPECT_EQ(m.Count(kMapSetList), 24);
  EXPECT_EQ(m.Bytes(kMapSetList), 2 + 12 * 4 + 11 * 2);
  EXPECT_EQ(Ids(m, kMapActList), (std::vector<uint16_t>{968, 801, 12}));
  EXPECT_EQ(m.Count(kMapActList), 3);
}

// The additional telegram's counts say how many leading entries its type
// carries, from the load on and after every edit, whatever the record or
// the used slots say: a send without an edit keeps what the page stored.
TEST(TelegramMapTest, AdditionalCountsAreTheEntriesTheTypeCarries) {
  struct Case {
    const char* what;
    uint8_t type;
    std::vector<uint16_t> set;
    uint16_t recordCount;
    char op;  // - none, r remove, u up, d down
    int slot;
    uint16_t count;
  } cases[] = {
      {"type 0: 967, 802 and 311 carry two", 0, {967, 802, 311}, 2, '-', 0, 2},
      {"whatever the record said", 0, {967, 802, 311}, 3, '-', 0, 2},
      {"type 3 carries all three", 3, {967, 802, 311}, 0, '-', 0, 3},
      {"an unknown id counts nothing", 0, {967, 9999, 802}, 3, '-', 0, 2},
      {"removing one that fits lets none more in", 0, {967, 802, 311}, 2, 'r', 1, 1},
      {"removing the one that did not fit", 0, {967, 802, 311}, 2, 'r', 2, 2},
      {"4 bytes in front leave the rest out", 0, {967, 802, 311}, 2, 'u', 2, 1},
      {"moved behind, the 2-byte ids fit again", 0, {967, 311, 802}, 1, 'd', 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TelegramMapModel m(Additional(c.type));
    m.Load(MakeRecord(c.set, {968}, c.recordCount, 1).data());
    if (c.op == 'r') { ASSERT_TRUE(m.Remove(kMapSetList, c.slot)); }
    if (c.op == 'u') m.MoveUp(kMapSetList, c.slot);
    if (c.op == 'd') m.MoveDown(kMapSetList, c.slot);
    EXPECT_EQ(m.Count(kMapSetList), c.count);
    Record out{};
    m.Store(out.data());
    EXPECT_EQ(byteorder::Le16(&out[96]), c.count);
    EXPECT_FALSE(AddTelegramFitCounts(out.data(), c.type, kDict).differ);
  }
  // Type 0: 967, 802 and 311 hold 8 bytes against a limit of 4.
  TelegramMapModel m(Additional(0));
  m.Load(MakeRecord({967, 802, 311}, {968}, 2, 1).data());
  EXPECT_EQ(m.Bytes(kMapSetList), 8);
  EXPECT_EQ(m.MaxBytes(kMapSetList), 4);

  // All 24 slots used, one id known: the count is 1, yet the list is full
  // (an add would push the last entry out).
  std::vector<uint16_t> full{802};
  for (int i = 1; i < 24; ++i) full.push_back(static_cast<uint16_t>(1000 + i));
  TelegramMapModel f(Additional(3));
  f.Load(MakeRecord(full, {968}).data());
  ASSERT_EQ(f.Count(kMapSetList), 1);
  int slot = 1;
  EXPECT_EQ(f.Add(kMapSetList, 311, slot), MapAddResult::Full);
  EXPECT_EQ(f.Id(kMapSetList, 23), 1023);
}

TEST(TelegramMapTest, AddFollowsTheSelectionTheLimitAndTheList) {
  struct Case {
    const char* what;
    TelegramMapConfig config;
    std::vector<uint16_t> ids;  // the list under test
    int list;
    uint16_t id;
    int selected;
    MapAddResult result;
    std::vector<uint16_t> after;  // the list after
  } cases[] = {
      {"slot 0 selected inserts at slot 1",
       Custom(),
       {967, 802, 800},
       kMapSetList,
       311,
       0,
       MapAddResult::Added,
       {967, 311, 802, 800}},
      {"a used slot shifts the rest",
       Custom(),
       {967, 802, 800},
       kMapSetList,
       311,
       2,
       MapAddResult::Added,
       {967, 802, 311, 800}},
      {"an empty slot appends after the last used",
       Custom(),
       {967, 802},
       kMapSetList,
       311,
       10,
       MapAddResult::Added,
       {967, 802, 311}},
      {"a mapped id is not added twice", Custom(), {967, 802}, kMapSetList, 802, 1, MapAddResult::Mapped, {967, 802}},
      {"no selection", Custom(), {967}, kMapSetList, 311, -1, MapAddResult::NoSelection, {967}},
      {"at 30 bytes a 4-byte id overflows",
       Custom(),
       {967, 80, 81, 127, 311, 82, 83, 804, 800, 802, 312},
       kMapSetList,
       313,
       3,
       MapAddResult::Overflow,
       {967, 80, 81, 127, 311, 82, 83, 804, 800, 802, 312}},
      {"the actual list refuses the same",
       Custom(),
       {968, 88, 12, 600, 803, 801, 230, 231, 602, 603, 604},
       kMapActList,
       605,
       3,
       MapAddResult::Overflow,
       {968, 88, 12, 600, 803, 801, 230, 231, 602, 603, 604}},
      {"additional: slot 0 is not pinned", Additional(3), {802}, kMapSetList, 311, 0, MapAddResult::Added, {311, 802}},
      {"additional: an empty list fills slot 0", Additional(3), {}, kMapSetList, 311, 5, MapAddResult::Added, {311}},
      {"type 0: 4 bytes fill the set-point list",
       Additional(0),
       {311},
       kMapSetList,
       802,
       1,
       MapAddResult::Overflow,
       {311}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    TelegramMapModel m(c.config);
    const std::vector<uint16_t> other{static_cast<uint16_t>(c.list == kMapSetList ? 968 : 967)};
    m.Load((c.list == kMapSetList ? MakeRecord(c.ids, other) : MakeRecord(other, c.ids)).data());
    int slot = c.selected;
    EXPECT_EQ(m.Add(c.list, c.id, slot), c.result);
    EXPECT_EQ(Ids(m, c.list), c.after);
    EXPECT_EQ(m.Count(c.list), c.after.size());
    if (c.result == MapAddResult::Added) {
      EXPECT_EQ(m.Id(c.list, slot), c.id);
    } else {
      EXPECT_EQ(slot, c.selected);
    }
  }
  // The user is told of an overflow on the set-point list only.
  EXPECT_TRUE(TelegramMapModel::TellsOverflow(kMapSetList));
  EXPECT_FALSE(TelegramMapModel::TellsOverflow(kMapActList));
}

TEST(TelegramMapTest, AFullListRefusesAndRemovingFromItKeepsTheOtherList) {
  TelegramMapModel m(Additional(3));
  std::vector<uint16_t> full;
  for (int i = 0; i < 24; ++i) full.push_back(static_cast<uint16_t>(1000 + i));  // unknown: 0 bytes
  m.Load(MakeRecord({802}, full).data());
  // The additional map takes a list whose first id is unknown as empty.
  EXPECT_EQ(m.Count(kMapActList), 0);
  EXPECT_EQ(m.Count(kMapSetList), 1);

  TelegramMapModel c(Custom());
  full[0] = 968;
  c.Load(MakeRecord({967, 802}, full).data());
  ASSERT_EQ(c.Count(kMapActList), 24);
  int slot = 3;
  EXPECT_EQ(c.Add(kMapActList, 600, slot), MapAddResult::Full);
  EXPECT_TRUE(c.Remove(kMapActList, 5));
  EXPECT_EQ(c.Count(kMapActList), 23);
  EXPECT_EQ(c.Id(kMapActList, 23), 0);
  EXPECT_EQ(c.Id(kMapActList, 5), 1006);
  EXPECT_EQ(Ids(c, kMapSetList), (std::vector<uint16_t>{967, 802}));
}

TEST(TelegramMapTest, MovesAndRemovesKeepThePinnedSlot) {
  struct Case {
    const char* what;
    bool additional;
    char op;  // u up, d down, r remove
    int slot;
    std::vector<uint16_t> after;
    int next;  // slot selected next (-1 unchanged); for r: 1 removed, 0 not
  } cases[] = {
      {"pinned: slot 1 does not move above slot 0", false, 'u', 1, {967, 802, 800, 80}, 0},
      {"pinned: slot 2 moves up", false, 'u', 2, {967, 800, 802, 80}, 1},
      {"pinned: slot 0 does not move down", false, 'd', 0, {967, 802, 800, 80}, 1},
      {"pinned: slot 1 moves down", false, 'd', 1, {967, 800, 802, 80}, 2},
      {"an empty slot does not move", false, 'u', 6, {967, 802, 800, 80}, 5},
      {"the last used does not move onto an empty one", false, 'd', 3, {967, 802, 800, 80}, 4},
      {"pinned: slot 0 is not removed", false, 'r', 0, {967, 802, 800, 80}, 0},
      {"pinned: slot 1 is removed", false, 'r', 1, {967, 800, 80}, 1},
      {"an empty slot is not removed", false, 'r', 9, {967, 802, 800, 80}, 0},
      {"additional: slot 1 moves into slot 0", true, 'u', 1, {802, 967, 800, 80}, 0},
      {"additional: slot 0 moves down", true, 'd', 0, {802, 967, 800, 80}, 1},
      {"additional: slot 0 is removed", true, 'r', 0, {802, 800, 80}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TelegramMapModel m(c.additional ? Additional(3) : Custom());
    m.Load(MakeRecord({967, 802, 800, 80}, {968}).data());
    int next = 0;
    if (c.op == 'u') next = m.MoveUp(kMapSetList, c.slot);
    if (c.op == 'd') next = m.MoveDown(kMapSetList, c.slot);
    if (c.op == 'r') next = m.Remove(kMapSetList, c.slot) ? 1 : 0;
    EXPECT_EQ(Ids(m, kMapSetList), c.after);
    EXPECT_EQ(next, c.next);
    EXPECT_EQ(m.Count(kMapSetList), c.after.size());
  }
}

TEST(TelegramMapTest, LoadDefaultClearsTheWholeList) {
  TelegramMapModel m(Custom());
  m.Load(MakeRecord({967, 311, 312}, {968, 600}).data());
  m.LoadDefault(kMapSetList);
  EXPECT_EQ(Ids(m, kMapSetList), std::vector<uint16_t>(std::begin(PnSetPointDefault), std::end(PnSetPointDefault)));
  EXPECT_EQ(Ids(m, kMapActList), (std::vector<uint16_t>{968, 600}));
  // A wrong first entry is replaced by the default over the front; what
  // stood behind the default stays.
  std::vector<uint16_t> set(12, 0);
  set[0] = 311;
  set[10] = 312;
  m.Load(MakeRecord(set, {968}).data());
  EXPECT_EQ(m.Id(kMapSetList, 0), 967);
  EXPECT_EQ(m.Id(kMapSetList, 9), 312);
  EXPECT_EQ(m.Count(kMapSetList), 10);
}

// Candidates: the list's class only, ascending, with keys that go on the
// wire (given or user), never a number of our own.
TEST(TelegramMapTest, CandidatesAreTheClassesRowsWhoseKeysTheDriveKnows) {
  TelegramMapModel m(Custom());
  m.Load(MakeRecord({967, 802}, {968}).data());
  std::vector<uint16_t> ids;
  std::vector<uint16_t> mapped;
  for (const MapCandidate& c : m.Candidates(kMapSetList)) {
    ids.push_back(c.id);
    if (c.mapped) mapped.push_back(c.id);
    EXPECT_EQ(c.size, m.BytesOf(c.id));
  }
  EXPECT_EQ(ids, (std::vector<uint16_t>{80, 81, 82, 83, 127, 311, 312, 313, 800, 802, 804, 967}));
  EXPECT_EQ(mapped, (std::vector<uint16_t>{802, 967}));
  ids.clear();
  for (const MapCandidate& c : m.Candidates(kMapActList)) ids.push_back(c.id);
  EXPECT_EQ(ids, (std::vector<uint16_t>{12, 88, 230, 231, 600, 602, 603, 604, 605, 801, 803, 968}));
  // A row of our own numbering counts nothing even when a map names it.
  EXPECT_EQ(m.RowOf(500), -1);
  EXPECT_EQ(m.BytesOf(500), 0);
}

TEST(TelegramMapTest, AdditionalTelegramLimitsAndFitCounts) {
  const struct {
    uint8_t type;
    uint16_t set, act;
  } limits[] = {{0, 4, 4}, {1, 4, 8}, {2, 4, 12}, {3, 16, 16}, {4, 4, 4}, {255, 4, 4}};
  for (const auto& l : limits) {
    EXPECT_EQ(AddTelegramLimits(l.type).set, l.set) << int(l.type);
    EXPECT_EQ(AddTelegramLimits(l.type).act, l.act) << int(l.type);
  }

  const struct {
    uint8_t type;
    std::vector<uint16_t> set, act;
    uint16_t n, m;
  } fits[] = {
      {0, {967, 802, 80}, {968}, 2, 1},
      {3, {967, 802, 80}, {968}, 3, 1},
      // Empty slots and unknown ids are skipped; the walk stops after the
      // first id that does not fit.
      {0, {967, 0, 9999, 802, 80, 800}, {}, 2, 0},
      {1, {}, {88, 968, 801, 12}, 0, 3},
  };
  for (const auto& f : fits) {
    const Record r = MakeRecord(f.set, f.act, 7, 7);
    const MapFitCounts c = AddTelegramFitCounts(r.data(), f.type, kDict);
    EXPECT_EQ(c.set, f.n) << int(f.type);
    EXPECT_EQ(c.act, f.m) << int(f.type);
    EXPECT_TRUE(c.differ);
    const Record same = MakeRecord(f.set, f.act, f.n, f.m);
    EXPECT_FALSE(AddTelegramFitCounts(same.data(), f.type, kDict).differ);
  }
}

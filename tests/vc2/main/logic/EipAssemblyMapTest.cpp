// The map model in its EtherNet/IP assembly configuration: on the VC2
// dictionary (the default lists, an unknown id, the opening rules), on a
// small dictionary of its own (the 56-byte limit, a full list). Each line's
// own maps and candidate counts:
// tests/pages/fieldbus/logic/lines/LineTelegramMapTest.cpp.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "MapTestDictionary.h"
#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/DevUserDict.h"
#include "vc2/main/logic/Vc2TelegramMap.h"
#include "vc2/main/logic/Vc2BusDefaults.h"

namespace {

using Record = std::array<uint8_t, kMapRecordBytes>;
Record MakeRecord(std::vector<uint16_t> out, std::vector<uint16_t> in, uint16_t outCount, uint16_t inCount) {
  Record r{};
  for (size_t i = 0; i < out.size(); ++i) byteorder::PutLe16(&r[i * 2], out[i]);
  for (size_t i = 0; i < in.size(); ++i) byteorder::PutLe16(&r[48 + i * 2], in[i]);
  byteorder::PutLe16(&r[96], outCount);
  byteorder::PutLe16(&r[98], inCount);
  return r;
}

std::vector<uint16_t> Ids(const TelegramMapModel& m, int list) {
  std::vector<uint16_t> v;
  for (int i = 0; i < kMapSlots; ++i) v.push_back(m.Id(list, i));
  return v;
}

// A dictionary of its own: the two pinned ids and enough 4- and 2-byte
// candidates to fill both lists, one row whose key is of our own numbering.
std::vector<MapTestRow> OwnRows() {
  std::vector<MapTestRow> rows{{0x6664, 2, 1, kKeyGiven}, {0x6665, 2, 2, kKeyGiven}, {0x7000, 4, 1, kKeyOurs}};
  for (uint16_t i = 0; i < 30; ++i) {
    rows.push_back({static_cast<uint16_t>(0x6900 + i), static_cast<uint8_t>(i % 3 == 2 ? 2 : 4), 1, kKeyGiven});
    rows.push_back({static_cast<uint16_t>(0x6A00 + i), 2, 2, kKeyGiven});
  }
  return rows;
}
using Own = MapTestDictionary<&OwnRows, kColEip>;
MapEntryCounts g_ownCounts;
void CountOwn() { g_ownCounts = DevCountMapEntries(Own::Table(), Own::Index(), kColEip); }
const uint16_t kOwnOut[] = {0x6664, 0x6900, 0x6901};  // 10 bytes
const uint16_t kOwnIn[] = {0x6665};
const EipMapLine kOwnLine{Own::Dict(), &g_ownCounts, &CountOwn, {kOwnOut, kOwnIn}, {3, 1}};

class EipAssemblyMapTest : public ::testing::Test {
 protected:
  void SetUp() override { DevSelectVc2Dictionary(); }
};

}  // namespace

// The lengths the map pages show under the lists: the first count ids'
// sizes, on the line's dictionary.
TEST_F(EipAssemblyMapTest, ListBytesAddTheSizesOfTheCountedIds) {
  // Control word 2, target position 4, an unknown id 0; the fourth stands
  // beyond the count.
  const Record r = MakeRecord({0x6664, 0x6965, 0x7FFF, 0x6965}, {0x6668}, 3, 1);
  EXPECT_EQ(EipMapListBytes(r.data(), kMapSetList, kVc2EipMapDictionary), 6);
  EXPECT_EQ(EipMapListBytes(r.data(), kMapActList, kVc2EipMapDictionary), 4);
  // A count from the drive beyond the 24 slots stops at the slots.
  const Record full = MakeRecord({}, std::vector<uint16_t>(kMapSlots, 0x6668), 0, 0xFFFF);
  EXPECT_EQ(EipMapListBytes(full.data(), kMapActList, kVc2EipMapDictionary), kMapSlots * 4);
  EXPECT_EQ(EipMapListBytes(full.data(), kMapSetList, kVc2EipMapDictionary), 0);
  // Another dictionary gives its own sizes.
  const Record own = MakeRecord({0x6664, 0x6900, 0x6902}, {0x6665}, 3, 1);
  EXPECT_EQ(EipMapListBytes(own.data(), kMapSetList, Own::Dict()), 2 + 4 + 2);
  EXPECT_EQ(EipMapListBytes(own.data(), kMapActList, Own::Dict()), 2);
}

TEST_F(EipAssemblyMapTest, AnAllZeroMapOpensWithTheDefaultLists) {
  TelegramMapModel m(Vc2EipMapConfig());
  const Record zero{};
  m.Load(zero.data());
  EXPECT_EQ(m.Count(kMapSetList), 13);
  EXPECT_EQ(m.Count(kMapActList), 9);
  EXPECT_EQ(m.Bytes(kMapSetList), 46);
  EXPECT_EQ(m.Bytes(kMapActList), 24);
  EXPECT_EQ(m.MaxBytes(kMapSetList), 56);
  EXPECT_EQ(m.MaxBytes(kMapActList), 56);
  EXPECT_EQ(m.Id(kMapSetList, 0), 0x6664);
  EXPECT_EQ(m.Id(kMapActList, 8), 0x6678);
  Record stored{};
  m.Store(stored.data());
  EXPECT_EQ(byteorder::Le16(&stored[96]), 13);
  EXPECT_EQ(byteorder::Le16(&stored[98]), 9);
}

// A list whose first id is not the control (status) word is replaced
// whole: what stood behind the defaults is cleared. A list that starts
// right keeps its entries, packed, and its count is what its slots hold,
// whatever the record said.
TEST_F(EipAssemblyMapTest, OpeningReplacesAWrongListWholeAndRecountsTheRest) {
  std::vector<uint16_t> out(24, 0);
  out[0] = 0x6984;
  out[1] = 0x6965;
  out[20] = 0x646F;
  const Record r = MakeRecord(out, {0x6665, 0x6668, 0, 0x6669}, 30, 0xFFFF);
  TelegramMapModel m(Vc2EipMapConfig());
  m.Load(r.data());
  std::vector<uint16_t> want(std::begin(EipDefaultOutputMap), std::end(EipDefaultOutputMap));
  want.resize(24, 0);
  EXPECT_EQ(Ids(m, kMapSetList), want);
  EXPECT_EQ(m.Count(kMapSetList), 13);
  EXPECT_EQ(m.Count(kMapActList), 3);
  EXPECT_EQ(m.Id(kMapActList, 2), 0x6669);
  EXPECT_EQ(m.Bytes(kMapActList), 10);
  Record stored{};
  m.Store(stored.data());
  EXPECT_EQ(byteorder::Le16(&stored[96]), 13);
  EXPECT_EQ(byteorder::Le16(&stored[98]), 3);
}

// An id the dictionary does not know stays where it is, counts as an entry
// and adds no bytes.
TEST_F(EipAssemblyMapTest, AnUnknownIdStaysAndAddsNoBytes) {
  const Record r = MakeRecord({0x6664, 0x1234, 0x6965}, {0x6665}, 3, 1);
  TelegramMapModel m(Vc2EipMapConfig());
  m.Load(r.data());
  EXPECT_EQ(m.Id(kMapSetList, 1), 0x1234);
  EXPECT_LT(m.RowOf(0x1234), 0);
  EXPECT_EQ(m.Count(kMapSetList), 3);
  EXPECT_EQ(m.Bytes(kMapSetList), 6);
  EXPECT_EQ(EipIdText(0x6664), L"102,1,100");
  EXPECT_EQ(EipIdText(0x0107), L"1,1,7");
}

// The limit is 56 bytes: a total of exactly 56 is taken, one byte more is
// refused on either list; slot 0 is never displaced; 24 entries fill a list.
TEST_F(EipAssemblyMapTest, FiftySixBytesAreTakenAndNoMore) {
  TelegramMapModel m(EipAssemblyMapConfig(kOwnLine));
  const Record zero{};
  m.Load(zero.data());
  ASSERT_EQ(m.Bytes(kMapSetList), 10);
  // 0x6903.. are 4 bytes, every third 2: 10 + 4 + 4 + 2 (0x6905) ... up to 56.
  struct Step {
    uint16_t id;
    uint16_t total;
    MapAddResult result;
  };
  const Step steps[] = {
      {0x6903, 14, MapAddResult::Added},    {0x6904, 18, MapAddResult::Added},
      {0x6906, 22, MapAddResult::Added},    {0x6907, 26, MapAddResult::Added},
      {0x6909, 30, MapAddResult::Added},    {0x690A, 34, MapAddResult::Added},
      {0x690C, 38, MapAddResult::Added},    {0x690D, 42, MapAddResult::Added},
      {0x690F, 46, MapAddResult::Added},    {0x6910, 50, MapAddResult::Added},
      {0x6912, 54, MapAddResult::Added},    {0x6905, 56, MapAddResult::Added},
      {0x6908, 56, MapAddResult::Overflow}, {0x6901, 56, MapAddResult::Mapped},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.id);
    int slot = 0;  // slot 0 selected: the add goes to slot 1
    EXPECT_EQ(m.Add(kMapSetList, s.id, slot), s.result);
    EXPECT_EQ(m.Bytes(kMapSetList), s.total);
    if (s.result == MapAddResult::Added) { EXPECT_EQ(slot, 1); }
    EXPECT_EQ(m.Id(kMapSetList, 0), 0x6664);
  }
  // The input list: 2-byte ids; 24 entries (48 bytes) fill it before 56.
  for (uint16_t i = 0; i < 23; ++i) {
    int slot = 23;
    EXPECT_EQ(m.Add(kMapActList, static_cast<uint16_t>(0x6A00 + i), slot), MapAddResult::Added);
  }
  int slot = 1;
  EXPECT_EQ(m.Add(kMapActList, 0x6A17, slot), MapAddResult::Full);
  EXPECT_EQ(m.Count(kMapActList), 24);
  EXPECT_EQ(m.Bytes(kMapActList), 48);
  EXPECT_FALSE(m.Remove(kMapActList, 0));
  EXPECT_TRUE(m.Remove(kMapActList, 23));
  EXPECT_EQ(m.Id(kMapActList, 23), 0);
}

// The candidates are the class's rows whose keys go on the wire, as many
// as the line's count; a key of our own numbering is not among them.
TEST_F(EipAssemblyMapTest, CandidatesAreBoundedByTheLinesCounts) {
  g_ownCounts = {};
  TelegramMapModel m(EipAssemblyMapConfig(kOwnLine));
  const std::vector<MapCandidate> out = m.Candidates(kMapSetList);
  EXPECT_EQ(g_ownCounts.class1, 32);  // every class-1 row, the one of ours too
  EXPECT_EQ(g_ownCounts.class2, 31);
  EXPECT_EQ(out.size(), 31u);
  for (const MapCandidate& c : out) EXPECT_NE(c.id, 0x7000);
  EXPECT_EQ(m.Candidates(kMapActList).size(), 31u);
}

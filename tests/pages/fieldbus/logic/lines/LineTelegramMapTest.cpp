// The one map model under each line's pinned maps (the VC2 and the AFE
// EtherNet/IP assembly maps, the AFE Profinet telegram): each counts its
// candidates in its own dictionary column and with its own counts, leaves
// the other lines' counts alone, and opens an empty record as its defaults
// within its byte limit.
#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "afe/main/logic/AfeTelegramMap.h"
#include "core/DevDict.h"
#include "core/DevUserDict.h"
#include "core/Globvar.h"
#include "vc2/main/logic/Vc2TelegramMap.h"
#include "vc2/main/logic/Vc2BusDefaults.h"

namespace {

struct MapLineCase {
  const char* name;
  void (*selectDictionary)();
  const EipMapLine* line;
  TelegramMapConfig (*config)();
  MapEntryCounts* counts;         // the line's own
  MapEntryCounts* otherCounts[2];  // counts of the other maps
  uint16_t maxBytes;
  std::vector<uint16_t> defaults[2];
};

const MapLineCase kLines[] = {
    {"Vc2Eip",
     &DevSelectVc2Dictionary,
     &kVc2EipMapLine,
     &Vc2EipMapConfig,
     &Vc2EipMapCounts,
     {&AfeEipMapCounts, &AfePnMapCounts},
     56,
     {{std::begin(EipDefaultOutputMap), std::end(EipDefaultOutputMap)},
      {std::begin(EipDefaultInputMap), std::end(EipDefaultInputMap)}}},
    {"AfeEip",
     &DevSelectAfeDictionary,
     &kAfeEipMapLine,
     &AfeEipMapConfig,
     &AfeEipMapCounts,
     {&Vc2EipMapCounts, &AfePnMapCounts},
     56,
     {{0x6464}, {0x6465, 0x646D}}},
    {"AfeProfinet",
     &DevSelectAfeDictionary,
     &kAfeProfinetMapLine,
     &AfeProfinetMapConfig,
     &AfePnMapCounts,
     {&Vc2EipMapCounts, &AfeEipMapCounts},
     32,
     {{100}, {101, 109}}},
};

class LineTelegramMapTest : public ::testing::TestWithParam<MapLineCase> {
 protected:
  void SetUp() override { GlobvarInit(); }
  void TearDown() override {
    DevSelectVc2Dictionary();
    GlobvarDone();
  }
};

}  // namespace

// The candidates come from the line's column and number as its counts say,
// which the model takes from the line's dictionary; every candidate's key
// goes on the wire.
TEST_P(LineTelegramMapTest, CountsItsCandidatesWithTheLinesOwnCounts) {
  const MapLineCase& c = GetParam();
  c.selectDictionary();
  const MapEntryCounts other0 = *c.otherCounts[0], other1 = *c.otherCounts[1];
  *c.counts = {};
  TelegramMapModel m(c.config());
  const std::vector<MapCandidate> in = m.Candidates(kMapActList);
  const MapDictionary& dict = c.line->dict;
  const MapEntryCounts want = DevCountMapEntries(dict.table(), dict.index(), dict.column);
  EXPECT_GT(want.class2, 0);
  EXPECT_EQ(c.counts->class1, want.class1);
  EXPECT_EQ(c.counts->class2, want.class2);
  EXPECT_EQ(m.CandidateLength(kMapActList), want.class2);
  EXPECT_EQ(c.otherCounts[0]->class1, other0.class1);
  EXPECT_EQ(c.otherCounts[0]->class2, other0.class2);
  EXPECT_EQ(c.otherCounts[1]->class1, other1.class1);
  EXPECT_EQ(c.otherCounts[1]->class2, other1.class2);
  ASSERT_FALSE(in.empty());
  EXPECT_LE(in.size(), want.class2);
  for (const MapCandidate& k : in) {
    const VarDescriptor* d = DevRow(&dict.table(), k.row);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->key[dict.column], k.id);
    EXPECT_TRUE(VarKeyOnWire(*d, dict.column));
  }
}

// An all-zero record opens as the line's default lists, slot 0 pinned to
// their first ids; a list whose first id is another is replaced whole.
TEST_P(LineTelegramMapTest, OpensAsTheLinesDefaultsWithinItsLimit) {
  const MapLineCase& c = GetParam();
  c.selectDictionary();
  TelegramMapModel m(c.config());
  std::array<uint8_t, kMapRecordBytes> record{};
  m.Load(record.data());
  for (int list = 0; list < 2; ++list) {
    SCOPED_TRACE(list);
    EXPECT_EQ(m.MaxBytes(list), c.maxBytes);
    EXPECT_EQ(m.Count(list), static_cast<int>(c.defaults[list].size()));
    for (size_t i = 0; i < c.defaults[list].size(); ++i) EXPECT_EQ(m.Id(list, static_cast<int>(i)), c.defaults[list][i]);
    EXPECT_EQ(m.Id(list, static_cast<int>(c.defaults[list].size())), 0);
  }
  // A wrong first id with entries behind it: the default replaces it all.
  record.fill(0);
  for (int slot = 0; slot < 5; ++slot) record[static_cast<size_t>(slot) * 2] = static_cast<uint8_t>(0x11 + slot);
  m.Load(record.data());
  EXPECT_EQ(m.Count(kMapSetList), static_cast<int>(c.defaults[kMapSetList].size()));
  EXPECT_EQ(m.Id(kMapSetList, 0), c.defaults[kMapSetList][0]);
}

INSTANTIATE_TEST_SUITE_P(Lines, LineTelegramMapTest, ::testing::ValuesIn(kLines),
                         [](const ::testing::TestParamInfo<MapLineCase>& i) { return std::string(i.param.name); });

// Lookups of the parameter dictionary by image address and by bus key.
#include <algorithm>
#include <random>

#include "DictTestSupport.h"

namespace {

class DictLookup : public DictTest {};

TEST_F(DictLookup, ImageOneFindsTheImageZeroRowButCopiesDoNot) {
  const VarDescriptor* braking = MainRowAt(1292);
  ASSERT_NE(braking, nullptr);
  for (uint16_t bus : {0, 1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(bus);
    const DictLookupResult r0 = DevLookup(bus, At(0, 1292));
    const DictLookupResult r1 = DevLookup(bus, At(1, 1292));
    EXPECT_EQ(r0.table, &Vc2VariableTable);
    EXPECT_EQ(r0.row, MainRowNumber(braking));
    EXPECT_EQ(r1.row, r0.row);
    EXPECT_EQ(r1.kind, r0.kind);
    EXPECT_EQ(r0.kind, DevBusKind(bus));
    // A saved copy of the image is not a view the dictionary knows.
    const DictLookupResult rs = DevLookup(bus, At(2, 1292));
    EXPECT_EQ(rs.row, -1);
  }
  // The search the PROFIdrive pages make on the Profinet address list.
  EXPECT_EQ(DevFindByAddress(At(1, 1292), &Vc2VariableTable, Vc2Index().address[kColProfinet]),
            MainRowNumber(braking));
  EXPECT_EQ(Vc2VariableTable.rows[MainRowNumber(braking)].key[kColProfinet], 417u);
}

TEST_F(DictLookup, BusPairsShareTheirColumn) {
  const DictLookupResult io = DevLookup(0, At(0, 1292));
  const DictLookupResult mb = DevLookup(1, At(0, 1292));
  const DictLookupResult co = DevLookup(2, At(0, 1292));
  const DictLookupResult ec = DevLookup(3, At(0, 1292));
  EXPECT_EQ(io.kind, 1);
  EXPECT_EQ(mb.kind, 1);
  EXPECT_EQ(co.kind, 2);
  EXPECT_EQ(ec.kind, 2);
  EXPECT_EQ(io.count, mb.count);
  EXPECT_EQ(co.count, ec.count);
  EXPECT_EQ(io.row, co.row);
}

TEST_F(DictLookup, UnknownBusTypeGivesNoTableButLookupVarSearchesColumnZero) {
  const DictLookupResult r = DevLookup(7, At(0, 1292), 9);
  EXPECT_EQ(r.table, nullptr);
  EXPECT_EQ(r.row, -1);
  EXPECT_EQ(r.count, 0u);
  EXPECT_EQ(r.kind, 9);  // left as the caller set it

  SetBothViewsBus(7);
  int row = -2;
  // 206 is the Modbus-only first register of "Encoder impulses".
  EXPECT_EQ(DevLookupVar(At(0, 206), 0, row), &Vc2VariableTable);
  EXPECT_EQ(row, MainRowNumber(MainRowAt(206)));
  // The TPDO COB-ID has no Modbus register: its row (limits and rights
  // for an editor) comes from the bus that has a key for it.
  EXPECT_EQ(DevLookupVar(At(1, 6704), 1, row), &Vc2VariableTable);
  EXPECT_EQ(row, MainRowNumber(MainRowAt(6704)));
  // A field no bus holds has no row.
  DevLookupVar(At(0, 7228), 0, row);
  EXPECT_EQ(row, -1);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(DictLookup, ExtraRangesNeverReachTheMainTable) {
  // Every offset of the image ranges and the live block, on every bus type:
  // the extra table answers with column kind 0.
  for (uint16_t bus : {0, 1, 2, 4, 5, 6, 7, 0xFFFF}) {
    for (const ExtraAddressRange& rg : Vc2ExtraRanges) {
      for (uint32_t p = rg.start; p < rg.end; ++p) {
        const void* a = PlaceIsLive(p) ? static_cast<const void*>(live.data() + (p - kPlaceLive)) : At(0, p);
        const DictLookupResult r = DevLookup(bus, a, 5);
        ASSERT_EQ(r.table, &Vc2ExtraTable) << "bus " << bus << " place " << p;
        ASSERT_EQ(r.kind, 0);
        if (r.row >= 0) { ASSERT_EQ(Vc2ExtraTable.rows[r.row].var, p); }
      }
    }
  }
  // The named fields are found there.
  const DictLookupResult ip = DevLookup(2, At(1, 116));
  ASSERT_GE(ip.row, 0);
  EXPECT_EQ(Vc2ExtraTable.rows[ip.row].key[0], 58u);
  const DictLookupResult act = DevLookup(6, live.data() + 4);
  ASSERT_GE(act.row, 0);
  EXPECT_EQ(Vc2ExtraTable.rows[act.row].var, kPlaceLive + 4);
  int range = -1;
  EXPECT_TRUE(DevInExtraRange(live.data() + 10, range));
  EXPECT_EQ(range, 6);
  EXPECT_TRUE(DevInExtraRange(At(0, 0), range));
  EXPECT_EQ(range, 1);
  EXPECT_FALSE(DevInExtraRange(At(0, 196), range));
}

TEST_F(DictLookup, ThirtyTwoBitValueAndItsFirstRegister) {
  const int full = MainRowNumber(MainRowAt(204));
  const int upper = MainRowNumber(MainRowAt(206));
  ASSERT_GE(full, 0);
  ASSERT_GE(upper, 0);
  for (uint16_t bus : {0, 1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(bus);
    EXPECT_EQ(DevLookup(bus, At(0, 204)).row, full);
    EXPECT_EQ(DevLookup(bus, At(0, 206)).row, bus <= 1 ? upper : -1);
  }
}

TEST_F(DictLookup, ArrayEntriesStepBackToTheFirstRow) {
  const VarTableIndex& idx = Vc2Index();
  auto entry = [&](int col, uint32_t k, uint32_t e) {
    return DevLookupArrayEntry(k, e, &Vc2VariableTable, idx.keys[col]);
  };
  auto placeOf = [&](int row) { return row < 0 ? kPlaceNone : Vc2VariableTable.rows[row].var; };

  // CANopen array with a number-of-entries row.
  const int count = entry(kColCanOpen, 0x2059, 0);
  ASSERT_GE(count, 0);
  EXPECT_TRUE(PlaceIsConst(placeOf(count)));
  EXPECT_EQ(Vc2VariableTable.rows[count].max, 12u);
  EXPECT_EQ(placeOf(entry(kColCanOpen, 0x2059, 1)), 1280u);
  EXPECT_EQ(placeOf(entry(kColCanOpen, 0x2059, 12)), 1291u);
  EXPECT_EQ(entry(kColCanOpen, 0x2059, 13), -1);
  // A record (TPDO communication): element 5 is the event timer.
  EXPECT_EQ(placeOf(entry(kColCanOpen, 0x1800, 5)), 6710u);
  EXPECT_EQ(entry(kColCanOpen, 0x1800, 6), -1);
  // 0-based columns: element 0 is the first element.
  EXPECT_EQ(placeOf(entry(kColProfinet, 337, 0)), 554u);
  EXPECT_EQ(placeOf(entry(kColProfinet, 337, 3)), 560u);
  EXPECT_EQ(placeOf(entry(kColEip, 0x648C, 2)), 558u);
  // Past the last element (the row's max is a value limit there): nothing,
  // not the next parameter of the list.
  EXPECT_EQ(entry(kColProfinet, 337, 4), -1);
  // Keys that are not in the list, and empty lists.
  EXPECT_EQ(entry(kColCanOpen, 0x2058, 0), -1);
  EXPECT_EQ(entry(kColCanOpen, 0xFFFF, 0), -1);
  EXPECT_EQ(entry(kColCanOpen, 1, 0), -1);
  EXPECT_EQ(DevLookupArrayEntry(0x2059, 0, &Vc2VariableTable, nullptr, 0), -1);
}

// The bracketing search against a plain scan, on lists of every length
// from 1 to 40 with gaps between the places.
TEST(DictFindByPlace, FindsEveryPresentPlaceAndNothingElse) {
  std::mt19937 rng(7);
  for (uint32_t n = 1; n <= 40; ++n) {
    std::vector<VarDescriptor> rows(n);
    std::vector<uint32_t> places;
    uint32_t p = rng() % 5;
    for (uint32_t i = 0; i < n; ++i) {
      places.push_back(p);
      p += 1 + rng() % 4;
    }
    std::shuffle(places.begin(), places.end(), rng);
    for (uint32_t i = 0; i < n; ++i) {
      rows[i] = VarDescriptor{};
      rows[i].var = places[i];
      rows[i].key[0] = 1 + i;
    }
    const VariableTable t{rows.data(), n, false, nullptr, "fixture"};
    VarTableIndex idx;
    DevBuildVariableIndexLists(t, idx);
    const auto& list = idx.address[0];
    ASSERT_TRUE(std::is_sorted(list.begin(), list.end(),
                               [](const VarAddressEntry& a, const VarAddressEntry& b) { return a.place < b.place; }));
    for (uint32_t q = 0; q <= p + 2; ++q) {
      const auto it = std::find(places.begin(), places.end(), q);
      const int want = it == places.end() ? -1 : static_cast<int>(it - places.begin());
      ASSERT_EQ(DevFindByPlace(q, &t, list.data(), n), want) << "n " << n << " place " << q;
    }
  }
}

TEST(DictFindByPlace, EmptyListsAndEmptyDictionaryFindNothing) {
  EXPECT_EQ(DevFindByPlace(0, nullptr, nullptr, 0), -1);
  const DictContext empty;
  const uint8_t byte = 0;
  const DictLookupResult r = DevLookup(empty, 1, &byte);
  EXPECT_EQ(r.table, nullptr);
  EXPECT_EQ(r.row, -1);
}

TEST_F(DictLookup, WarningShownOncePerCode) {
  int row;
  EXPECT_EQ(DevLookupForSlot(At(0, 7228), 0, row), nullptr);
  EXPECT_EQ(row, -1);
  EXPECT_EQ(DevLookupForSlot(At(0, 7230), 1, row), nullptr);
  EXPECT_EQ(DevLookupEntry(At(0, 7228), 1, row), nullptr);
  EXPECT_EQ(DevLookupEntry(At(0, 7228), 2, row), nullptr);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0], L"INDEX NOT EXIST 1");
  EXPECT_EQ(warnings[1], L"INDEX NOT EXIST 2");
  EXPECT_EQ(DevWarningMask(), (1u << 1) | (1u << 2));
  // A found entry raises nothing and returns the row as the caller's index.
  SetBothViewsBus(1);
  EXPECT_EQ(DevLookupForSlot(At(1, 1292), 1, row), &Vc2VariableTable);
  EXPECT_EQ(row, MainRowNumber(MainRowAt(1292)));
  EXPECT_EQ(warnings.size(), 2u);
}

// A print line's lookup: a field with no key on the bus asked for (the TPDO
// COB-ID has no Modbus register) is listed from the row another bus finds,
// with no box; only a field no bus holds warns.
TEST_F(DictLookup, EntryOfAFieldHeldOnAnotherBusIsFoundWithoutAWarning) {
  int row = -2;
  for (uint16_t bus : {0, 1, 4, 5, 6}) {
    SCOPED_TRACE(bus);
    EXPECT_EQ(DevLookupEntry(At(0, 6704), bus, row), &Vc2VariableTable);
    EXPECT_EQ(row, MainRowNumber(MainRowAt(6704)));
  }
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(DevLookupEntry(At(0, 7228), 1, row), nullptr);
  EXPECT_EQ(row, -1);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], L"INDEX NOT EXIST 2");
}

TEST_F(DictLookup, ViewBusTypeComesFromEachImage) {
  SetViewBus(0, 2);
  SetViewBus(1, 5);
  EXPECT_EQ(DevBusTypeOfSlot(0), 2);
  EXPECT_EQ(DevBusTypeOfSlot(1), 5);
  EXPECT_EQ(DevBusTypeOfSlot(2), 0xFFFF);
  // The offline view under Profibus does not find the Modbus-only row.
  int row;
  EXPECT_EQ(DevLookupForSlot(At(1, 206), 1, row), nullptr);
  EXPECT_NE(DevLookupForSlot(At(0, 204), 0, row), nullptr);
}

TEST_F(DictLookup, SelectingAgainGivesTheSameListsAndTheAfeLineItsOwn) {
  const VarTableIndex before = Vc2Index();
  DevSelectVc2Dictionary();
  for (int c = 0; c < kBusColumns; ++c) {
    ASSERT_EQ(Vc2Index().address[c].size(), before.address[c].size());
    ASSERT_EQ(Vc2Index().keys[c].size(), before.keys[c].size());
  }
  EXPECT_EQ(DictActive().controlSourceOffset, 90u);
  SelectAfe();
  EXPECT_EQ(DictActive().table, &AfeVariableTable);
  EXPECT_EQ(DictActive().busFlagOffset, 92u);
  // The AFE bus-flag word is an AFE extra row; VC2 offsets mean nothing here.
  const DictLookupResult r = DevLookup(1, At(0, 92));
  EXPECT_EQ(r.table, &AfeExtraTable);
  EXPECT_GE(r.row, 0);
  EXPECT_EQ(DevLookup(1, At(0, 1292)).row, -1);
}

TEST_F(DictLookup, MapCandidateCounts) {
  DevCountMapEntriesA();
  DevCountMapEntriesB();
  // The counters hold the rows keyed on each bus by their map class; the
  // table has candidates of both classes on both maps.
  uint32_t pn[4] = {}, eip[4] = {};
  for (uint32_t r = 0; r < Vc2VariableTable.count; ++r) {
    const VarDescriptor& d = Vc2VariableTable.rows[r];
    if (d.key[kColProfinet]) ++pn[VarPnMap(d.attr)];
    if (d.key[kColEip]) ++eip[VarEipMap(d.attr)];
  }
  EXPECT_EQ(Vc2PnMapCounts.class1, pn[1]);
  EXPECT_EQ(Vc2PnMapCounts.class2, pn[2]);
  EXPECT_EQ(Vc2EipMapCounts.class1, eip[1]);
  EXPECT_EQ(Vc2EipMapCounts.class2, eip[2]);
  EXPECT_GT(pn[1], 0u);
  EXPECT_GT(pn[2], 0u);
  EXPECT_GT(eip[1], 0u);
  EXPECT_GT(eip[2], 0u);
}

}  // namespace

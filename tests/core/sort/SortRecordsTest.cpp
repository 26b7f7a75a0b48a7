// The in-place stable sorts of the search lists and of the discovered-drive
// list.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "core/SortRecords.h"

namespace {

// Each pair is a key and a row. The row is the input position in most tests, so the rows after a
// sort show how equal keys were ordered.
std::vector<AddressIndexRecord> Addr(std::initializer_list<std::pair<uint32_t, uint32_t>> v) {
  std::vector<AddressIndexRecord> r;
  for (auto [k, row] : v) r.push_back({k, row});
  return r;
}

std::vector<uint32_t> Rows8(const std::vector<AddressIndexRecord>& v) {
  std::vector<uint32_t> r;
  for (const auto& e : v) r.push_back(e.Row);
  return r;
}

// b9 fills the first unused byte after the sub-index; it must not influence the order but has to
// travel with the record.
KeyIndexRecord KeyRec(uint32_t row, uint32_t key, uint8_t sub, uint8_t b9 = 0) {
  KeyIndexRecord r{};
  r.Row = row;
  r.Key = key;
  r.Sub = sub;
  r.Unused[0] = b9;
  return r;
}

// Builds a 24-byte entry with the tag in byte 0, the MAC in bytes 4 to 9 and zeros elsewhere.
std::array<uint8_t, 24> Drive(std::array<uint8_t, 6> mac, uint8_t tag) {
  std::array<uint8_t, 24> e{};
  e[0] = tag;  // the IPv4 address is not compared; it tells the entries apart here
  std::memcpy(e.data() + 4, mac.data(), 6);
  return e;
}

}  // namespace

TEST(SortRecords, ShortArraysAndNullAreLeftAlone) {
  // A null array with a non-zero count must return before any record is touched.
  SortRecords8(static_cast<void*>(nullptr), 5);
  SortRecords12(static_cast<void*>(nullptr), 5);
  SortDiscoveredDrives(nullptr, 5);
  auto one = Addr({{9, 1}});
  SortRecords8(one.data(), 1);
  EXPECT_EQ(one[0].Key, 9u);
  auto two = Addr({{9, 1}, {3, 2}});
  // The two records are out of order, so a sort that ignored the count of 0 would swap them.
  SortRecords8(two.data(), 0);
  EXPECT_EQ(Rows8(two), (std::vector<uint32_t>{1, 2}));
}

TEST(SortRecords, Records8AscendingUnsignedAndStable) {
  // Compared as signed numbers, 0x80000000 and 0xFFFFFFFF would come first. Unsigned, they come
  // last, and the three records with key 5 keep the row order 2, 3, 5.
  auto v = Addr({{0x80000000u, 0}, {0x7FFFFFFFu, 1}, {5, 2}, {5, 3}, {0, 4}, {5, 5}, {0xFFFFFFFFu, 6}});
  SortRecords8(v.data(), static_cast<uint32_t>(v.size()));
  EXPECT_EQ(Rows8(v), (std::vector<uint32_t>{4, 2, 3, 5, 1, 0, 6}));
}

TEST(SortRecords, Records12ByKeyThenSubIndexByteOnly) {
  std::vector<KeyIndexRecord> v = {
      KeyRec(0, 0x2000, 3), KeyRec(1, 0x1000, 1, 1),  // sub-index 0x101 in a wider field
      KeyRec(2, 0x1000, 1), KeyRec(3, 0x1000, 0), KeyRec(4, 0x1000, 1),
      KeyRec(5, 0x80000000u, 0), KeyRec(6, 0x0FFF, 9),
  };
  SortRecords12(v.data(), static_cast<uint32_t>(v.size()));
  std::vector<uint32_t> rows;
  for (const auto& e : v) rows.push_back(e.Row);
  // 0x101 compares as 1: rows 1, 2 and 4 keep their input order.
  EXPECT_EQ(rows, (std::vector<uint32_t>{6, 3, 1, 2, 4, 0, 5}));
  // Position 2 holds row 1, the only record built with a non-zero unused byte.
  EXPECT_EQ(v[2].Unused[0], 1);  // the whole record moved with its key
}

// Entries 2, 3 and 4 end in 01 and so precede entry 1, which ends in 02. The byte before the last
// then puts 3 behind 2 and 4, which are equal and keep their input order.
TEST(SortRecords, DiscoveredDrivesByLastMacByteFirst) {
  std::vector<std::array<uint8_t, 24>> v = {
      Drive({0x01, 0, 0, 0, 0, 0x02}, 1),
      Drive({0x02, 0, 0, 0, 0, 0x01}, 2),
      Drive({0x00, 0, 0, 0, 0x01, 0x01}, 3),
      Drive({0x02, 0, 0, 0, 0, 0x01}, 4),  // same MAC as entry 2
  };
  SortDiscoveredDrives(v.data(), static_cast<uint32_t>(v.size()));
  std::vector<uint8_t> tags;
  for (const auto& e : v) tags.push_back(e[0]);
  EXPECT_EQ(tags, (std::vector<uint8_t>{2, 4, 3, 1}));
}

TEST(SortRecords, MatchesAStableSortForManySizes) {
  // The fixed seed repeats the same data on each run, so a failure can be reproduced.
  std::mt19937 rng(1234);
  for (uint32_t n : {2u, 3u, 5u, 7u, 8u, 9u, 17u, 31u, 100u, 257u, 1000u}) {
    std::vector<AddressIndexRecord> v(n);
    // At most n / 2 + 1 different keys are drawn, so duplicates are certain from n = 3 on. The
    // product wraps at 32 bits and spreads keys over the whole range: 8 becomes 0x80000008, 16
    // becomes 0x00000010.
    for (uint32_t i = 0; i < n; ++i) v[i] = {static_cast<uint32_t>(rng() % (n / 2 + 1)) * 0x10000001u, i};
    auto want = v;
    std::stable_sort(want.begin(), want.end(), [](auto& a, auto& b) { return a.Key < b.Key; });
    SortRecords8(v.data(), n);
    ASSERT_EQ(Rows8(v), Rows8(want)) << "n=" << n;

    std::vector<KeyIndexRecord> k(n);
    // Seven keys times three sub-indexes give 21 combinations, so larger arrays must contain full
    // duplicates.
    for (uint32_t i = 0; i < n; ++i) k[i] = KeyRec(i, rng() % 7, static_cast<uint8_t>(rng() % 3));
    auto wantK = k;
    std::stable_sort(wantK.begin(), wantK.end(), [](auto& a, auto& b) {
      return a.Key != b.Key ? a.Key < b.Key : a.Sub < b.Sub;
    });
    SortRecords12(k.data(), n);
    // Rows are unique, so equal rows at each position prove the same order, ties included.
    for (uint32_t i = 0; i < n; ++i) ASSERT_EQ(k[i].Row, wantK[i].Row) << "n=" << n << " i=" << i;
  }
}

TEST(SortRecords, DictionaryEntriesSortInPlace) {
  std::vector<VarAddressEntry> a = {{300, 0}, {100, 1}, {300, 2}, {200, 3}};
  SortRecords8(a.data(), static_cast<uint32_t>(a.size()));
  EXPECT_EQ(a[0].row, 1);
  EXPECT_EQ(a[1].row, 3);
  EXPECT_EQ(a[2].row, 0);
  EXPECT_EQ(a[3].row, 2);

  // Here the row comes first, then key and sub-index. Row 2 has the smallest key; rows 1 and 0
  // share 0x6040 and are ordered by sub-index.
  std::vector<VarKeyEntry> k = {{0, 0x6040, 1}, {1, 0x6040, 0}, {2, 0x1000, 0}};
  SortRecords12(k.data(), static_cast<uint32_t>(k.size()));
  EXPECT_EQ(k[0].row, 2);
  EXPECT_EQ(k[1].row, 1);
  EXPECT_EQ(k[2].row, 0);
}

TEST(SortRecords, TypedSortKeepsEqualKeysInOrder) {
  struct R {
    int32_t k;
    uint8_t tag;
  };
  // The key is signed and the comparison is the caller's, so -1 sorts first. Tags 0, 1 and 4, 5
  // show the input order within equal keys.
  std::vector<R> v = {{846, 4}, {212, 0}, {846, 5}, {-1, 9}, {212, 1}};
  SortRecordsStable(v.data(), static_cast<uint32_t>(v.size()), [](const R& a, const R& b) { return a.k < b.k; });
  std::vector<uint8_t> tags;
  for (const auto& r : v) tags.push_back(r.tag);
  EXPECT_EQ(tags, (std::vector<uint8_t>{9, 0, 1, 4, 5}));
}

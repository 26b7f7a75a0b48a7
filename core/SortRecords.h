// In-place stable sorts of small arrays of fixed-size records: the
// dictionaries' address and bus-key search lists (searched by bisection)
// and the list of drives found on the network. The arrays are a few
// thousand records at most and sorted once or seldom, so the sort needs no
// memory beyond one record and accepts a quadratic number of moves; what
// matters is the order: ascending keys, equal keys in their input order.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/DictContext.h"

#pragma pack(push, 1)
// Address search-list record: the variable's place in the image, its row.
struct AddressIndexRecord {
  uint32_t Key;
  uint32_t Row;
};
static_assert(sizeof(AddressIndexRecord) == 8);

// Bus-key search-list record: row, bus key, sub-index, 3 bytes not compared.
struct KeyIndexRecord {
  uint32_t Row;
  uint32_t Key;
  uint8_t Sub;
  uint8_t Unused[3];
};
static_assert(sizeof(KeyIndexRecord) == 12);
#pragma pack(pop)

namespace sortrecords_detail {

constexpr std::size_t kMaxRecordSize = 64;

// Bottom-up merge of runs 1, 2, 4, ... wide. Within a merge a record of the
// right run is moved in front of the current left record (the records in
// between shift one place) only when its key is strictly smaller, which
// keeps equal keys in input order.
template <class Less>
void MergeSortRaw(unsigned char* base, uint32_t n, std::size_t size, Less less) {
  if (!base || n < 2 || size == 0 || size > kMaxRecordSize) return;
  std::array<unsigned char, kMaxRecordSize> held{};
  for (uint64_t w = 1; w < n; w *= 2) {
    for (uint64_t lo = 0; lo < n; lo += 2 * w) {
      const uint64_t mid = lo + w;
      if (mid >= n) break;  // no right run
      const uint64_t hi = lo + 2 * w < n ? lo + 2 * w : n;
      uint64_t i = lo;
      uint64_t j = mid;
      while (j < hi) {
        if (less(base + j * size, base + i * size)) {
          std::memcpy(held.data(), base + j * size, size);
          std::memmove(base + (i + 1) * size, base + i * size, (j - i) * size);
          std::memcpy(base + i * size, held.data(), size);
          ++j;
        }
        ++i;
        if (i == j) ++j;
      }
    }
  }
}

}  // namespace sortrecords_detail

// The same stable in-place sort on typed records; less(a, b) is the strict
// order of the keys.
template <class T, class Less>
void SortRecordsStable(T* records, uint32_t count, Less less) {
  static_assert(std::is_trivially_copyable_v<T>, "records are moved as bytes");
  static_assert(sizeof(T) <= sortrecords_detail::kMaxRecordSize, "record too large");
  sortrecords_detail::MergeSortRaw(reinterpret_cast<unsigned char*>(records), count, sizeof(T),
                                   [&less](const unsigned char* a, const unsigned char* b) {
                                     T x, y;
                                     std::memcpy(&x, a, sizeof(T));
                                     std::memcpy(&y, b, sizeof(T));
                                     return less(x, y);
                                   });
}

// 8-byte records ordered by the unsigned 32-bit key at byte 0.
void SortRecords8(void* records, uint32_t count);
// 12-byte records ordered by the unsigned 32-bit key at byte 4, then by the
// byte at byte 8 (only that byte: the three after it are not compared).
void SortRecords12(void* records, uint32_t count);
// 24-byte discovered-drive entries (IPv4 address, MAC address, 12-byte
// name, 2 zero bytes) ordered by the MAC read as one 48-bit little-endian
// number: bytes 4..7 the low part, bytes 8..9 the high part, so the last
// MAC byte weighs most.
constexpr std::size_t kDriveListEntrySize = 24;
void SortDiscoveredDrives(void* entries, uint32_t count);

inline void SortRecords8(AddressIndexRecord* r, uint32_t n) { SortRecords8(static_cast<void*>(r), n); }
inline void SortRecords12(KeyIndexRecord* r, uint32_t n) { SortRecords12(static_cast<void*>(r), n); }

// The dictionary's own search-list entries share these layouts (key at
// byte 0 of an address entry; key at 4 and sub-index at 8 of a key entry).
static_assert(sizeof(VarAddressEntry) == 8 && offsetof(VarAddressEntry, place) == 0);
static_assert(sizeof(VarKeyEntry) == 12 && offsetof(VarKeyEntry, key) == 4 && offsetof(VarKeyEntry, sub) == 8);
inline void SortRecords8(VarAddressEntry* r, uint32_t n) { SortRecords8(static_cast<void*>(r), n); }
inline void SortRecords12(VarKeyEntry* r, uint32_t n) { SortRecords12(static_cast<void*>(r), n); }
